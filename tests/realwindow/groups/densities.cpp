// Densities: the output's scale changed while the program runs, an output of another scale, and
// the window at a fractional scale. (Starting at each density is densescenes.cpp.)

#include "groups.h"
#include "imagemeasures.h"
#include "polling.h"
#include "testpictures.h"

#include <QLibraryInfo>
#include <QVersionNumber>
#include <QtTest>

#include <cmath>

namespace {

qreal otherScale(qreal scale)
{
    return scale > 1 ? 1.0 : 2.0;
}

} // namespace

bool BehaviourGroups::drawnAgainAt(qreal next, QPoint lightPawnAt)
{
    if (!m_session.bringWindowOnScreen()) {
        m_why = QStringLiteral("the window is not on the output at scale %1: %2")
                    .arg(next)
                    .arg(m_session.lastFailure());
        return false;
    }
    m_session.park();
    // The captions are text, drawn as the fonts are at that density: taken from the shot, once
    // it shows them.
    const QRect button = scaledRect(Layout::addWallButton, next);
    const QImage uncaptioned = SceneModel(QImage(), next).render().copy(button);
    Mismatch last;
    SceneModel rescaled;
    const bool redrawn = waitUntil([&] {
        m_lastShot = m_session.shot();
        if (m_lastShot.isNull())
            return false;
        rescaled = SceneModel::opening(m_lastShot, next);
        rescaled.add(wallPicture(rescaled), newWallPlace());
        rescaled.moveTo(0, lightPawnAt);
        last = mismatch(m_lastShot, rescaled.render(), 3, rescaled.blendedEdges());
        return last.pixels == 0 && mismatch(m_lastShot.copy(button), uncaptioned).pixels > 0;
    });
    if (!redrawn) {
        keep(QStringLiteral("shown-at-%1").arg(next), m_lastShot);
        keep(QStringLiteral("screen-at-%1").arg(next), m_session.grabScreen());
        keepText(QStringLiteral("output"), m_session.programOutput());
        m_why = QStringLiteral("not drawn again at scale %1: %2 (kept in %3)")
                    .arg(next)
                    .arg(last.describe(), keptFolder());
        return false;
    }
    const std::optional<DesktopWindow> main = m_session.mainWindow();
    if (!main || main->client.size() != (QSizeF(Layout::client) * next).toSize()) {
        m_why = QStringLiteral("the window's size changed");
        return false;
    }
    // Sharp: the board holds the detail of the photograph at this density.
    const QRect area = scaledRect(QRect(20, 20, 320, 240), next);
    if (meanDifference(m_lastShot, area, rescaled.render(), area) >= 0.5) {
        m_why = QStringLiteral("the board is blurred at scale %1").arg(next);
        return false;
    }
    return true;
}

// Starts the program afresh at the output's scale now and compares its opening window with
// `shown` pixel for pixel, leaving out what `ignored` marks (the pieces moved before).
bool BehaviourGroups::sameAsAFreshStart(const QImage& shown, const QImage& ignored)
{
    SceneModel fresh;
    if (!launch(&fresh))
        return false;
    const QImage started = m_session.shot();
    const Mismatch difference = mismatch(shown, started, 3, ignored);
    if (difference.pixels == 0)
        return true;
    keep(QStringLiteral("drawn-again"), shown);
    keep(QStringLiteral("fresh-start"), started);
    m_why = QStringLiteral("the window drawn again differs from a fresh start: %1 (kept in %2)")
                .arg(difference.describe(), keptFolder());
    return false;
}

void BehaviourGroups::picturesAreDrawnAgainWhenTheScaleChanges()
{
    NEEDS(m_facts.liveScaleChange);
    SceneModel scene;
    STARTED(launch(&scene));
    SENT(click(Press::addWall));
    scene.add(wallPicture(scene), newWallPlace());
    constexpr int light = 0;
    const QPoint pawnFrom = Layout::pawns[light].box.topLeft() + QPoint(25, 25);
    const QPoint pawnMove(-300, 60);
    SENT(drag(pawnFrom, { pawnFrom + pawnMove }));
    scene.moveTo(light, scene.position(light) + pawnMove);
    SHOWS(scene);

    // To the other scale and back: each time every picture is drawn at the new density,
    // exactly as a program started there draws it, and the layout and the pieces stay.
    const qreal started = m_session.scale();
    for (const qreal next : { otherScale(started), started }) {
        SENT(m_session.setScale(next));
        QVERIFY2(drawnAgainAt(next, scene.position(light)), qPrintable(m_why));
    }
}

void BehaviourGroups::errorBoxStaysOverTheBoardWhenTheScaleChanges()
{
    NEEDS(m_facts.liveScaleChange);
    SceneModel scene;
    int wall = -1;
    DesktopWindow box;
    STARTED(
        openErrorBox(&scene, &wall, &box, { { QStringLiteral("02.png"), truncatedPicture() } }));

    // The box stays in front of the board, active, and still blocks it.
    const qreal started = m_session.scale();
    const qreal next = otherScale(started);
    SENT(m_session.setScale(next));
    if (!waitUntil([&] { return boxInFront(&box); }))
        keep(QStringLiteral("screen"), m_session.grabScreen());
    QVERIFY2(boxInFront(&box),
        "the error box went away or behind the main window when the scale changed");
    SENT(m_session.key(Qt::Key_Return));
    QVERIFY2(waitUntil([&] { return m_session.otherWindows().isEmpty(); }), "the error box stayed");

    // Answered, the board is drawn again at the new density, as it was, and goes on working.
    if (!m_facts.staleScaleWithTheBox.isEmpty())
        QEXPECT_FAIL("", qPrintable(m_facts.staleScaleWithTheBox), Abort);
    QVERIFY2(drawnAgainAt(next, scene.position(0)), qPrintable(m_why));
    SENT(m_session.setScale(started));
    QVERIFY2(drawnAgainAt(started, scene.position(0)), qPrintable(m_why));
    SHOWS(scene);
    const QRect before = scene.bounds(wall);
    SENT(drag(before.center(), { QPoint(120, 100) }));
    scene.moveTo(wall, before.topLeft() + QPoint(120, 100) - before.center());
    SHOWS(scene);
}

void BehaviourGroups::picturesAreDrawnAgainWhenModeAndScaleChangeTogether()
{
    NEEDS(m_facts.modeAndScaleTogether);
    // 1280 x 720 at scale 1, then 2560 x 1440 at scale 2: the output's logical size stays, and
    // Qt sends no signal of its own. Qt 6.5 and later hear the new scale from the compositor
    // and draw the window again themselves; on Qt 6.4 the program hears it on a Wayland
    // connection of its own and gives the window a new platform window.
    const QSize mode = m_session.mode();
    const qreal started = m_session.scale();
    SENT(m_session.setMode(QSize(1280, 720), 1));
    SceneModel scene;
    STARTED(launch(&scene));
    SENT(click(Press::addWall));
    scene.add(wallPicture(scene), newWallPlace());
    SHOWS(scene);
    SENT(m_session.setMode(QSize(2560, 1440), 2));
    QVERIFY2(drawnAgainAt(2, scene.position(0)), qPrintable(m_why));
    m_session.stopProgram();
    SENT(m_session.setMode(mode, started));
}

void BehaviourGroups::picturesAreDrawnAgainOnAnOutputOfAnotherScale()
{
    NEEDS(m_facts.outputOfAnotherScale);
    SceneModel scene;
    STARTED(launch(&scene));
    SENT(click(Press::addWall));
    scene.add(wallPicture(scene), newWallPlace());
    SHOWS(scene);

    // A second output beside the first, at the other scale; the window goes there and back.
    const qreal started = m_session.scale();
    const qreal other = otherScale(started);
    SENT(m_session.moveToOutputAt(other));
    QVERIFY2(drawnAgainAt(other, scene.position(0)), qPrintable(m_why));
    SENT(m_session.moveToOutputAt(std::nullopt));
    QVERIFY2(drawnAgainAt(started, scene.position(0)), qPrintable(m_why));
}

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
