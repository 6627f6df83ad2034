#ifndef BREVANTA_TESTS_REALWINDOW_SCREENWAITS_H
#define BREVANTA_TESTS_REALWINDOW_SCREENWAITS_H

#include "imagemeasures.h"
#include "polling.h"
#include "scene.h"
#include "testpictures.h"

#include <QImage>
#include <QString>

// Waits for what the started program's window shows, under X or Wayland alike. The program
// offers park(), shot() (its client area in device pixels) and output().

// Until the board and the pawns show and the buttons have their captions; *opening is then
// the opening scene as drawn at that scale. On failure the last shot is kept and *why says so.
template <class Program>
bool waitForOpening(const Program& program, qreal scale, SceneModel* opening, QString* why)
{
    program.park();
    const QRect button = scaledRect(Layout::addWallButton, scale);
    const QImage uncaptioned = SceneModel(QImage(), scale).render().copy(button);
    QImage first;
    Mismatch last;
    const bool drawn = waitUntil([&] {
        first = program.shot();
        const SceneModel expected = SceneModel::opening(first, scale);
        last = mismatch(first, expected.render(), 3, expected.blendedEdges());
        return last.pixels == 0 && mismatch(first.copy(button), uncaptioned).pixels > 0;
    });
    if (!drawn) {
        keep(QStringLiteral("opening"), first);
        keep(QStringLiteral("opening-expected"), SceneModel::opening(first, scale).render());
        keepText(QStringLiteral("output"), program.output());
        *why = QStringLiteral("the window never showed its opening scene: %1 (kept in %2)")
                   .arg(last.describe(), keptFolder());
        return false;
    }
    *opening = SceneModel::opening(first, scale);
    return true;
}

// Until the window shows `expected`, leaving out what `ignored` marks; *lastShot is what it
// showed last. On failure both pictures are kept and *why says how they differ.
template <class Program>
bool waitUntilShown(const Program& program, const QImage& expected, const QImage& ignored,
    QImage* lastShot, QString* why)
{
    program.park();
    Mismatch last;
    const bool alike = waitUntil([&] {
        *lastShot = program.shot();
        last = mismatch(*lastShot, expected, 3, ignored);
        return last.pixels == 0;
    });
    if (!alike) {
        keep(QStringLiteral("shown"), *lastShot);
        keep(QStringLiteral("expected"), expected);
        keepText(QStringLiteral("output"), program.output());
        *why = QStringLiteral("the window does not show what it should: %1 (pictures kept in %2)")
                   .arg(last.describe(), keptFolder());
    }
    return alike;
}

#endif // BREVANTA_TESTS_REALWINDOW_SCREENWAITS_H
