// Densities: the output's scale changed while the program runs, and an output of another scale.
// (Starting at each density is densescenes.cpp, the window at a fractional scale
// fractionalscales.cpp.)

#include "groups.h"
#include "imagemeasures.h"
#include "polling.h"
#include "testpictures.h"

#include <QtTest>

#include <algorithm>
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

bool BehaviourGroups::sameAsAFreshStart(const QImage& shown, const SceneModel& scene)
{
    SceneModel fresh;
    if (!launch(&fresh))
        return false;
    const QImage started = m_session.shot();
    // Left out: every piece added since the opening, and each pawn's place then and now.
    QList<QRect> moved;
    const SceneModel opening = SceneModel::opening(QImage());
    for (int piece = 0; piece < scene.count(); ++piece) {
        const bool pawn = piece < 4;
        if (pawn && scene.position(piece) == opening.position(piece))
            continue;
        moved << scaledRect(scene.bounds(piece), density());
        if (pawn)
            moved << scaledRect(opening.bounds(piece), density());
    }
    const Mismatch difference = mismatch(shown, started, 3, ignoring(started.size(), moved));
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
    SENT(m_session.addOutputAt(other));
    SENT(m_session.moveToOutputAt(other));
    QVERIFY2(drawnAgainAt(other, scene.position(0)), qPrintable(m_why));
    SENT(m_session.moveToOutputAt(std::nullopt));
    QVERIFY2(drawnAgainAt(started, scene.position(0)), qPrintable(m_why));
}

void BehaviourGroups::wholeWindowIsDrawnAtANewDensity_data()
{
    QTest::addColumn<qreal>("from");
    QTest::addColumn<qreal>("to");
    QTest::addColumn<bool>("toAnotherOutput");
    QTest::newRow("scale 1 to 2") << 1.0 << 2.0 << false;
    QTest::newRow("scale 2 to 1") << 2.0 << 1.0 << false;
    QTest::newRow("scale 1 to 1.5") << 1.0 << 1.5 << false;
    QTest::newRow("to an output at 2") << 1.0 << 2.0 << true;
}

// The whole window as the player sees it once the density changed, with nothing done to bring
// it back: each quarter of its client area as a program started afresh at that density shows
// it. (drawnAgainAt puts the window on the output first, and looks at the pictures.) A window
// left with three quarters off the output, as sway left Qt 6.8's at 2, differs by some 50 there.
void BehaviourGroups::wholeWindowIsDrawnAtANewDensity()
{
    QFETCH(qreal, from);
    QFETCH(qreal, to);
    QFETCH(bool, toAnotherOutput);
    NEEDS(toAnotherOutput ? m_facts.outputOfAnotherScale : m_facts.liveScaleChange);
    if (from != std::floor(from) || to != std::floor(to))
        NEEDS(m_facts.liveFractionalScale);
    if (DesktopSession::requestedScale() != 1)
        QSKIP("each row sets the scales it starts from and goes to: run in the session at 1");
    // What a program started at the new density shows, placed by the desktop as any new
    // window is (not moved to whole device pixels at 1.5, as launch() moves it).
    SENT(m_session.setScale(to));
    STARTED(m_session.startProgram({}, &m_why));
    m_session.park();
    QImage started;
    QVERIFY2(waitUntil([&] {
        const QImage before = started;
        started = m_session.shot();
        return !started.isNull() && started == before
            && started.size() == (QSizeF(Layout::client) * to).toSize();
    }),
        "a fresh start at the new density is not drawn");
    m_session.stopProgram();

    SENT(m_session.setScale(from));
    SceneModel opening;
    STARTED(launch(&opening));
    if (toAnotherOutput)
        SENT(m_session.moveToOutputAt(to));
    else
        SENT(m_session.setScale(to));
    m_session.park();
    constexpr double tolerance = 8;
    // Bands of rows too: a strip of some 25 pixels left black along the bottom edge moves
    // the bottom quarters' means by less than the tolerance. And only a settled picture is
    // judged (the same in two looks in a row): the window mapped anew at 1.5 can show a frame
    // in passing, partly black, that the next look no longer shows.
    const int bandRows = int(std::lround(10 * to));
    QList<double> quarters;
    QList<double> bands;
    const auto below = [&](const QList<double>& differences) {
        return std::all_of(differences.begin(), differences.end(),
            [&](double difference) { return difference < tolerance; });
    };
    QImage previous;
    m_lastShot = QImage();
    const bool whole = waitUntil(
        [&] {
            previous = m_lastShot;
            m_lastShot = m_session.shot();
            quarters = quarterDifferences(m_lastShot, started);
            bands = bandDifferences(m_lastShot, started, bandRows);
            return m_lastShot == previous && below(quarters) && below(bands);
        },
        5000);
    QStringList figures;
    for (const double difference : quarters)
        figures << QString::number(difference, 'f', 2);
    const auto worst = std::max_element(bands.begin(), bands.end());
    const QString measured
        = QStringLiteral("from %1 to %2%3: each quarter against a fresh start "
                         "(top left, top right, bottom left, bottom right) %4; the worst band "
                         "of %5 rows, from row %6, %7")
              .arg(from)
              .arg(to)
              .arg(toAnotherOutput ? QStringLiteral(" on another output") : QString())
              .arg(figures.join(QStringLiteral(", ")))
              .arg(bandRows)
              .arg(worst == bands.end() ? -1 : int(worst - bands.begin()) * bandRows)
              .arg(worst == bands.end() ? 255.0 : *worst, 0, 'f', 2);
    qInfo("%s", qPrintable(measured));
    if (!whole) {
        keep(QStringLiteral("shown"), m_lastShot);
        keep(QStringLiteral("fresh-start"), started);
        keep(QStringLiteral("screen"), m_session.grabScreen());
        keepText(QStringLiteral("output"), m_session.programOutput());
    }
    QVERIFY2(whole,
        qPrintable(measured
            + QStringLiteral(" (at most %1; kept in %2)").arg(tolerance).arg(keptFolder())));
    if (toAnotherOutput)
        SENT(m_session.moveToOutputAt(std::nullopt));
}
