// The window at a fractional output scale: drawn at the output's own density where Qt can, and
// every picture as sharp as a program drawing at that density shows it.

#include "groups.h"
#include "imagemeasures.h"
#include "polling.h"
#include "testpictures.h"

#include <QLibraryInfo>
#include <QVersionNumber>
#include <QtTest>

#include <cmath>

// Run at a fractional output scale (1.5): how the program's buffers are drawn there (from its
// traced start), and that every picture holds more detail than the 96-dpi scene blown up.
void BehaviourGroups::picturesAreSharpAtAFractionalScale()
{
    NEEDS(m_facts.tracedBuffers);
    QVERIFY2(fractional(), "needs a fractional output scale");
    const qreal scale = density();
    ProgramStart traced;
    traced.traced = true;
    m_session.stopProgram();
    STARTED(m_session.startProgram(traced, &m_why));
    SENT(m_session.placeOnWholeDevicePixels());
    m_session.park();

    // The layout is the same in logical pixels, drawn at the output's density.
    const QImage plain = SceneModel::opening(QImage(), 1).render();
    const QImage model = SceneModel(QImage(), scale).render();
    const QRect boardArea = scaledRect(QRect(20, 20, 320, 240), scale);
    // Drawn: at 1.5 the board photograph is scaled by another filter than the model's, some two
    // levels apart on average (it is pixel for pixel alike at whole scales).
    const auto boardDrawn = [&] {
        m_lastShot = m_session.shot();
        return m_lastShot.size() == model.size()
            && meanDifference(m_lastShot, boardArea, model, boardArea) < 4;
    };
    QVERIFY(waitUntil(boardDrawn));
    QCOMPARE(m_session.mainWindow()->client.size(), model.size());

    // Qt 6.5 and later draw at the output's own scale (wp_fractional_scale_v1): 1068 x 795
    // device pixels. Qt 6.4 knows whole buffer scales only: it draws at 2, 1424 x 1060, and
    // the compositor scales that down to the output.
    const bool fractionalBuffers = QLibraryInfo::version() >= QVersionNumber(6, 5);
    const QSize buffer
        = (QSizeF(Layout::client) * (fractionalBuffers ? scale : std::ceil(scale))).toSize();
    QCOMPARE(m_session.lastBufferSize(), buffer);
    // Placed again now that it is drawn at the output's ratio: the window first shown at the
    // ratio Qt starts with can end a logical pixel off the place it was moved to, half a
    // device pixel, where the compositor filters every picture across two pixels.
    SENT(m_session.placeOnWholeDevicePixels());
    QVERIFY(waitUntil(boardDrawn));

    // Every picture holds more fine detail than the 96-dpi scene blown up to this density.
    const QImage plainUp = scaledUp(plain, scale);
    QList<DetailRegion> regions
        = { { QStringLiteral("board"), m_lastShot, boardArea, plainUp, boardArea, 1.3 } };
    for (const Layout::Pawn& pawn : Layout::pawns) {
        const QString picture = assetPath(QString::fromLatin1(pawn.picture));
        const QRect drawn = fitProportionally(pictureSize(picture), pawn.box);
        const QRect inside
            = scaledRect(QRect(drawn.topLeft() + QPoint(12, 12), QSize(28, 28)), scale);
        regions.append(
            { QString::fromLatin1(pawn.picture), m_lastShot, inside, plainUp, inside, 1.3 });
    }
    SENT(click(Press::showRules));
    const QImage board = m_lastShot;
    const QRect rulesArea = scaledRect(QRect(60, 60, 560, 380), scale);
    // Shown: the white sheet has covered the board, and stays as it is.
    QVERIFY(waitUntil([&] {
        const QImage before = m_lastShot;
        m_lastShot = m_session.shot();
        return meanDifference(m_lastShot, rulesArea, board, rulesArea) > 40 && m_lastShot == before;
    }));
    // The rules come from their rendering at twice the resolution, scaled down, as under X11
    // at 1.5. Measured on this machine under sway: 5.8 on Qt 6.4 (drawn at 2, scaled down), 3.1
    // on Qt 6.8 (drawn at 1.5 by the program), 3.1 under X11; 2.0 with the window on half a
    // device pixel.
    regions.append({ QStringLiteral("rules"), m_lastShot, rulesArea,
        scaledUp(rulesOverlay(1), scale), rulesArea, 2.0 });
    // Still where every device pixel of the window is one of the output's.
    QVERIFY2(m_session.cornerOnWholeDevicePixel(), "the window moved off whole device pixels");
    const QStringList tooBlurred = tooLittleDetail(regions, scale);
    QVERIFY2(tooBlurred.isEmpty(), qPrintable(tooBlurred.join(QStringLiteral("; "))));
}

// At a fractional scale: the board holds the detail of the photograph at this density, as a
// program drawing at it shows it; one drawn at the next whole scale and scaled down holds less.
void BehaviourGroups::windowIsSharpAtAFractionalScale()
{
    if (!fractional())
        QSKIP("the output is at a whole scale");
    SceneModel opening;
    STARTED(launch(&opening));
    // Detail, not the pixels themselves: where the compositor scales the window its edges
    // blend, and the client area is found only to a pixel or two.
    const QRect area = scaledRect(QRect(20, 20, 320, 240), density());
    const double drawnDetail = detailEnergy(opening.render(), area);
    bool sharp = false;
    double ratio = 0;
    waitUntil(
        [&] {
            const QImage shot = m_session.shot();
            if (shot.isNull())
                return false;
            ratio = detailEnergy(shot, area) / drawnDetail;
            sharp = ratio > 0.9;
            return sharp;
        },
        3000);
    qInfo("at scale %g the board holds %.0f%% of the detail of its drawing at that density",
        density(), 100 * ratio);
    if (!sharp) {
        keep(QStringLiteral("shown"), m_session.shot());
        keep(QStringLiteral("expected"), opening.render());
    }
    if (!m_facts.softAtFractionalScale.isEmpty())
        QEXPECT_FAIL("", qPrintable(m_facts.softAtFractionalScale), Abort);
    QVERIFY(sharp);
}
