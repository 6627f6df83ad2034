/*
 * Polls shots of the window until they match an expected scene or picture, with the pointer parked
 * first so that it does not disturb them. When the time runs out, the pictures and the program's
 * output are kept for whoever reads the failure.
 */
#include "screenwaits.h"

#include "imagemeasures.h"
#include "polling.h"
#include "testpictures.h"

bool waitForOpening(DesktopSession& session, qreal density, SceneModel* opening, QString* why)
{
    session.park();
    const QRect button = scaledRect(Layout::addWallButton, density);
    // The expected scene is built from the very shot it is compared with, so a match alone does
    // not prove that captions are drawn. The button must also differ from this one, rendered
    // without a caption.
    const QImage uncaptioned = SceneModel(QImage(), density).render().copy(button);
    QImage first;
    Mismatch last;
    const bool drawn = waitUntil([&] {
        first = session.shot();
        const SceneModel expected = SceneModel::opening(first, density);
        last = mismatch(first, expected.render(), 3, expected.blendedEdges());
        return last.pixels == 0 && mismatch(first.copy(button), uncaptioned).pixels > 0;
    });
    if (!drawn) {
        keep(QStringLiteral("opening"), first);
        keep(QStringLiteral("opening-expected"), SceneModel::opening(first, density).render());
        keepText(QStringLiteral("output"), session.programOutput());
        *why = QStringLiteral("the window never showed its opening scene: %1 (kept in %2)")
                   .arg(last.describe(), keptFolder());
        return false;
    }
    *opening = SceneModel::opening(first, density);
    return true;
}

bool waitUntilShown(DesktopSession& session, const QImage& expected, const QImage& ignored,
    QImage* lastShot, QString* why)
{
    session.park();
    Mismatch last;
    const bool alike = waitUntil([&] {
        *lastShot = session.shot();
        // *lastShot is overwritten at each try, so afterwards it is the shot that `last`
        // describes.
        last = mismatch(*lastShot, expected, 3, ignored);
        return last.pixels == 0;
    });
    if (!alike) {
        keep(QStringLiteral("shown"), *lastShot);
        keep(QStringLiteral("expected"), expected);
        keepText(QStringLiteral("output"), session.programOutput());
        *why = QStringLiteral("the window does not show what it should: %1 (pictures kept in %2)")
                   .arg(last.describe(), keptFolder());
    }
    return alike;
}
