/*
 * Runs the behaviour checks against a live desktop session: a check starts the program, sends
 * pointer input, changes a SceneModel in the same way, and waits until the window looks like that
 * scene. Points within the window are logical and go through onScreen() to become device pixels;
 * window frames, grabs and title bar positions are device pixels already. Launches and picture
 * waits put the reason for a failure in m_why, while the plain pointer helpers leave it in the
 * session's lastFailure(). Each launch stops the program before, so checks share the session but
 * not a running program.
 */
#include "groups.h"
#include "imagemeasures.h"
#include "polling.h"
#include "rungroups.h"
#include "screenwaits.h"
#include "testpictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QtTest>

#include <cmath>

BehaviourGroups::BehaviourGroups(DesktopSession& session)
    : m_session(session)
    , m_facts(session.facts())
{
}

int runGroupsWith(
    const std::function<std::unique_ptr<DesktopSession>()>& makeSession, int argc, char** argv)
{
    // As QTEST_MAIN does, on the platform CTest names (offscreen: the test draws nothing).
    QGuiApplication application(argc, argv);
    // Made after the application object and before the groups, so it is destroyed in between: the
    // groups go first, then the session, while the application still stands.
    const std::unique_ptr<DesktopSession> session = makeSession();
    BehaviourGroups groups(*session);
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&groups, argc, argv);
}

void BehaviourGroups::initTestCase()
{
    QString error;
    // QtTest runs no check at all when this fails, so a desktop that does not start gives one
    // failure with its reason.
    QVERIFY2(m_session.start(DesktopSession::requestedScale(), &error), qPrintable(error));
}

// QtTest calls this after every test function and data row, and the repeated-start check calls it
// between starts. The program may have ended by then, so stopping it must also work when nothing
// runs.
void BehaviourGroups::cleanup()
{
    m_session.stopProgram();
    // A check that changed the scale may have failed before setting it back; without this the next
    // ones would run at the wrong density.
    if (m_facts.liveScaleChange.offered && m_session.scale() != DesktopSession::requestedScale())
        QVERIFY2(m_session.setScale(DesktopSession::requestedScale()),
            qPrintable(m_session.lastFailure()));
    // The next check starts on an empty desktop.
    QVERIFY(waitUntil([this] { return m_session.desktopEmpty(); }));
}

bool BehaviourGroups::fractional() const
{
    // The margin absorbs inexact scales: 1.25 is 0.25 from 1 and counts as fractional, 1.995 is
    // 0.005 from 2 and does not.
    return std::abs(density() - std::round(density())) > 0.01;
}

bool BehaviourGroups::launch(SceneModel* opening, const ProgramStart& how)
{
    m_session.stopProgram();
    if (!m_session.startProgram(how, &m_why))
        return false;
    // Only a start that asks for no density of its own (0) comes here. The scene is then built
    // from one shot and not compared with it, so success does not say that the picture is right.
    if (fractional() && how.density == 0) {
        if (m_facts.wholeDevicePixelPlacement && !m_session.placeOnWholeDevicePixels()) {
            m_why = m_session.lastFailure();
            return false;
        }
        // Drawn at the output's scale: exactly as the scene only where the toolkit speaks the
        // compositor's fractional scale (the fractional sharpness checks tell).
        m_session.park();
        *opening = SceneModel::opening(m_session.shot(), density());
        return true;
    }
    return waitForOpening(m_session, density(), opening, &m_why);
}

bool BehaviourGroups::launch(SceneModel* opening, const Files& files)
{
    ProgramStart how;
    how.filesInFolder = files;
    return launch(opening, how);
}

bool BehaviourGroups::click(QPointF at, int button)
{
    // Press and release carry no position: they act where the Move before them left the pointer.
    const QPoint device = m_session.onScreen(at);
    return m_session.pointer({ { PointerStep::Move, device }, { PointerStep::Press, {}, button },
        { PointerStep::Release, {}, button } });
}

bool BehaviourGroups::clickScreen(QPoint device, int clicks)
{
    // Two clicks 40 ms apart: well inside any double-click time, whatever the machine's load,
    // as the events carry the times they were sent at.
    QList<PointerStep> steps { { PointerStep::Move, device } };
    for (int i = 0; i < clicks; ++i) {
        // The wait goes between clicks only: two clicks give Move, Press, Release, Wait, Press,
        // Release.
        if (i > 0)
            steps.append({ PointerStep::Wait, {}, 1, 40 });
        steps.append({ PointerStep::Press, {}, 1 });
        steps.append({ PointerStep::Release, {}, 1 });
    }
    return m_session.pointer(steps);
}

bool BehaviourGroups::doubleClick(QPointF at)
{
    return clickScreen(m_session.onScreen(at), 2);
}

// The button is let go at the last point of the path, or at `from` when the path is empty. Points
// may lie outside the window, even at negative coordinates.
bool BehaviourGroups::drag(QPointF from, const QList<QPointF>& path, int button)
{
    QList<PointerStep> steps { { PointerStep::Move, m_session.onScreen(from) },
        { PointerStep::Press, {}, button } };
    for (QPointF point : path)
        steps.append({ PointerStep::Move, m_session.onScreen(point) });
    steps.append({ PointerStep::Release, {}, button });
    return m_session.pointer(steps);
}

bool BehaviourGroups::shows(const QImage& expected, const QImage& ignored)
{
    // The last shot stays in m_lastShot on success too, so that a check can go on to measure the
    // parts `ignored` left out, as the rules check does with the "X".
    return waitUntilShown(m_session, expected, ignored, &m_lastShot, &m_why);
}

// Whether the window shows the scene whole, within two pixels of its place: where a window is
// smaller than the area a compositor gives it, sway 1.7 draws it a pixel off that area's middle.
bool BehaviourGroups::showsNearItsPlace(const SceneModel& scene)
{
    m_session.park();
    const QImage expected = scene.render();
    // At density 1.5 the reach is 3: the grab is 3 pixels larger on each side, and offsets 0 to 6
    // are tried both ways, 3,3 being the exact place.
    const int reach = qRound(2 * density());
    Mismatch last;
    const bool shown = waitUntil([&] {
        const std::optional<DesktopWindow> main = m_session.mainWindow();
        if (!main)
            return false;
        m_lastShot
            = m_session.grabScreen().copy(main->client.adjusted(-reach, -reach, reach, reach));
        for (int dy = 0; dy <= 2 * reach; ++dy) {
            for (int dx = 0; dx <= 2 * reach; ++dx) {
                last = mismatch(m_lastShot.copy(QRect(QPoint(dx, dy), expected.size())), expected,
                    3, scene.blendedEdges());
                if (last.pixels == 0)
                    return true;
            }
        }
        return false;
    });
    if (!shown) {
        keep(QStringLiteral("shown"), m_lastShot);
        m_why = QStringLiteral("the window is not shown whole: %1 (kept in %2)")
                    .arg(last.describe(), keptFolder());
    }
    return shown;
}

bool BehaviourGroups::widerRow()
{
    // These must equal the data tags of the rows letter for letter: a row renamed only where it is
    // added is no longer held back where wider rows are not offered. In a function without rows
    // the tag is empty and nothing matches.
    static const QList<QByteArray> rows { "Image4, left button",
        "let go past the lower right corner", "let go over the title bar, up and left",
        "corrupt 01.png on the way back" };
    return rows.contains(QByteArray(QTest::currentDataTag()));
}

QImage BehaviourGroups::rulesIgnoringX() const
{
    return ignoring(
        rulesOverlay(density()).size(), { scaledRect(Layout::closeRulesButton, density()) });
}

QPoint BehaviourGroups::newWallPlace() const
{
    // Half the client area plus its frame: with no frame 356,265; a title bar of 30 and no other
    // margins moves it down by 15, to 356,280.
    const QMargins frame = m_session.frameTheProgramKnows();
    return QPoint((Layout::client.width() + frame.left() + frame.right()) / 2,
        (Layout::client.height() + frame.top() + frame.bottom()) / 2);
}

QImage BehaviourGroups::wallPicture(const SceneModel& scene) const
{
    return scene.picture(assetPath(QStringLiteral("wall.png")), Layout::wall);
}

bool BehaviourGroups::dragByTitleBar(
    const DesktopWindow& from, QPoint move, std::optional<DesktopWindow>* moved)
{
    // Half way down the title bar: with the frame's top at 100 and the client's at 130, y is 115.
    // The 150 is logical, so at density 1.5 it is 225 pixels from the left edge.
    const QPoint title(
        from.frame.left() + int(150 * density()), (from.frame.top() + from.client.top()) / 2);
    if (!m_session.pointer({ { PointerStep::Move, title }, { PointerStep::Press, {}, 1 },
            { PointerStep::Move, title + move / 2 }, { PointerStep::Move, title + move },
            { PointerStep::Release, {}, 1 } })) {
        m_why = m_session.lastFailure();
        return false;
    }
    std::optional<DesktopWindow> now;
    const bool done = waitUntil(
        [&] {
            now = m_session.mainWindow();
            // Two pixels off in all, both directions added: for a move of 100,50 a window that
            // went 101,49 passes, one that went 102,49 does not.
            return now
                && (now->client.topLeft() - from.client.topLeft() - move).manhattanLength() <= 2;
        },
        2000);
    // Filled after a timeout too, with the window as last seen, or empty if there was none;
    // untouched when the input could not be sent.
    if (moved)
        *moved = now;
    if (!done)
        m_why = QStringLiteral("a drag on the title bar did not move the window");
    return done;
}

bool BehaviourGroups::ends(int* exitCode)
{
    if (m_session.waitForExit(10000, exitCode))
        return true;
    const std::optional<DesktopWindow> main = m_session.mainWindow();
    m_why = QStringLiteral("the program is still running, its window %1")
                .arg(!main             ? QStringLiteral("gone")
                        : main->active ? QStringLiteral("shown and active")
                                       : QStringLiteral("shown, not active"));
    // Whether it hangs or waits for events that never came.
    const QString stacks = m_session.programStacks();
    if (!stacks.isEmpty()) {
        keepText(QStringLiteral("stacks"), stacks);
        m_why += QStringLiteral(" (its threads' stacks kept in %1)").arg(keptFolder());
    }
    return false;
}

bool BehaviourGroups::boxInFront(DesktopWindow* box) const
{
    const std::optional<DesktopWindow> main = m_session.mainWindow();
    const QList<DesktopWindow> others = m_session.otherWindows();
    // Exactly one other window may be there. Up to here *box is untouched; after it, it is filled
    // even when the answer is false.
    if (!main || others.size() != 1)
        return false;
    *box = others.first();
    // What a desktop does not tell or does not promise counts as met, leaving the active states to
    // decide.
    const bool inFront = !m_facts.stackingTold.offered || box->stacking > main->stacking;
    const bool placed = !m_facts.errorBoxWithinMain || main->frame.contains(box->frame);
    return box->active && !main->active && inFront && placed;
}

bool BehaviourGroups::boxSettlesInFront(DesktopWindow* box) const
{
    return waitUntil([&] {
        DesktopWindow first;
        if (!boxInFront(&first))
            return false;
        // One look could catch the box still moving. If its frame differs 300 ms later, the next
        // try starts again with a new first look.
        QTest::qWait(300);
        return boxInFront(box) && box->frame == first.frame;
    });
}

// `files` has to make the last turn fail: the second one, back to horizontal, when firstTurnWorks
// is set, otherwise the first. The scene is left as it was before that turn, which is what should
// still show behind the box.
bool BehaviourGroups::openErrorBox(
    SceneModel* scene, int* wall, DesktopWindow* box, const Files& files, bool firstTurnWorks)
{
    if (!launch(scene, files))
        return false;
    const QPoint place = newWallPlace();
    if (!click(Press::addWall)) {
        m_why = m_session.lastFailure();
        return false;
    }
    *wall = scene->add(wallPicture(*scene), place);
    if (!shows(*scene))
        return false;
    QPoint middle = place + QPoint(40, 5);
    if (firstTurnWorks) {
        if (!doubleClick(middle)) {
            m_why = m_session.lastFailure();
            return false;
        }
        scene->replace(*wall,
            scene->picture(
                QDir(m_session.programFolder()).filePath(QStringLiteral("02.png")), { 10, 80 }),
            place + QPoint(40, -40));
        // The second double-click aims at the turned wall, so the turn has to be on the screen
        // first.
        if (!shows(*scene))
            return false;
        // The turned wall is 10 by 80 at 40,-40 from the place, so its middle is at 40+5,-40+40.
        middle = place + QPoint(45, 0);
    }
    if (!doubleClick(middle)) {
        m_why = m_session.lastFailure();
        return false;
    }
    if (!waitUntil([&] { return boxInFront(box); })) {
        keep(QStringLiteral("screen"), m_session.grabScreen());
        m_why = QStringLiteral("no active error box in front of the main window (kept in %1)")
                    .arg(keptFolder());
        return false;
    }
    return true;
}

bool BehaviourGroups::focusMain()
{
    const auto active = [this] {
        const std::optional<DesktopWindow> main = m_session.mainWindow();
        return main && main->active;
    };
    // Where the desktop is known to give the focus back, this returns at once without looking.
    if (m_facts.focusReturnsAfterTheBox || waitUntil(active, 2000))
        return true;
    qInfo("the main window was not active again after the box went; clicked into it");
    return click(QPoint(30, 500)) && m_session.park() && waitUntil(active);
}
