// The desktop's window menu: what its actions leave of the window, and the right-click on the
// title bar the program draws that opens it.

#include "groups.h"
#include "polling.h"
#include "testpictures.h"

#include <QScopeGuard>
#include <QtTest>

#include <cmath>
#include <optional>

void BehaviourGroups::windowMenuLeavesItWholeAndMovable_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("slowDesktop");
    const QStringList actions = m_session.windowMenuActions();
    for (const QString& action : actions) {
        QTest::newRow(qPrintable(action)) << action << false;
        // As on a loaded machine: what the program sends in answer reaches the desktop in one go.
        if (m_facts.slowReads.offered)
            QTest::addRow("%s, the desktop slow to read", qPrintable(action)) << action << true;
    }
    if (actions.isEmpty())
        QTest::newRow("no window menu") << QString() << false;
}

// The desktop's window menu offers to make any window full screen or frameless (KWin's "More
// Actions"). The window of a fixed size keeps its size, its place and its frame, drawn whole at
// once, and its board as it was; it stays so when it is next repainted (a pawn drag: KWin
// applied the change it held then, full screen and frameless at the screen's corner), and its
// title bar moves it at once. It is moved before, off the place the desktop gave it, and a pawn
// is moved on it: a window made anew would be placed there again, with a board laid out anew.
// So too with the desktop slow to read, where the program's answer to the change and the
// frames after it reach the desktop together (KWin then set the window back from full screen
// at the screen's corner).
void BehaviourGroups::windowMenuLeavesItWholeAndMovable()
{
    QFETCH(QString, action);
    QFETCH(bool, slowDesktop);
    NEEDS(m_facts.windowMenu);
    SceneModel scene;
    STARTED(launch(&scene));
    const std::optional<DesktopWindow> placed = m_session.mainWindow();
    QVERIFY(placed);
    std::optional<DesktopWindow> before;
    QVERIFY2(dragByTitleBar(*placed, QPoint(int(-100 * density()), int(-60 * density())), &before),
        qPrintable(m_why));
    const QPoint shiftedFrom = Layout::pawns[1].box.center();
    const QPoint shift(-350, 100);
    SENT(drag(shiftedFrom, { shiftedFrom + shift / 2, shiftedFrom + shift }));
    scene.moveTo(1, scene.position(1) + shift);
    SHOWS(scene);

    const auto quickAgain = qScopeGuard([&] {
        if (slowDesktop)
            m_session.slowDesktopReads(false);
    });
    if (slowDesktop)
        SENT(m_session.slowDesktopReads(true));
    SENT(m_session.chooseFromWindowMenu(action));
    // Give the desktop the time the change takes to show, then look.
    QTest::qWait(400);
    SHOWS(scene);
    const std::optional<DesktopWindow> chosen = m_session.mainWindow();
    QVERIFY2(chosen, "the window left the screen");
    QCOMPARE(chosen->client.size(), before->client.size());
    QVERIFY2(!chosen->fullScreen, "the window is full screen");

    // Repainted, it changes no further.
    const QPoint pawnFrom = Layout::pawns[0].box.center();
    const QPoint pawnMove(-300, 60);
    SENT(drag(pawnFrom, { pawnFrom + pawnMove / 2, pawnFrom + pawnMove }));
    scene.moveTo(0, scene.position(0) + pawnMove);
    SHOWS(scene);
    const std::optional<DesktopWindow> repainted = m_session.mainWindow();
    QVERIFY2(repainted, "the window left the screen");
    QCOMPARE(repainted->client, chosen->client);
    QVERIFY2(!repainted->fullScreen, "the window turned full screen when it was repainted");

    // Its frame, where it was.
    if (action == QStringLiteral("No Titlebar and Frame") && !m_facts.menuTakesTheFrame.isEmpty())
        QEXPECT_FAIL("", qPrintable(m_facts.menuTakesTheFrame), Abort);
    QVERIFY2(repainted->frame.top() < repainted->client.top(), "the window has no title bar");
    QCOMPARE(repainted->frame, before->frame);

    // A drag on the title bar moves it, at once.
    QVERIFY2(dragByTitleBar(*before, QPoint(int(120 * density()), int(80 * density()))),
        qPrintable(m_why));
    SHOWS(scene);
}

void BehaviourGroups::rightClickOnTheTitleBarOpensTheWindowMenu_data()
{
    QTest::addColumn<bool>("slowProgram");
    QTest::newRow("at once") << false;
    // As on a loaded machine: the press, its release and the pointer leaving reach the program
    // together, and Qt has read them all before the press is handled.
    QTest::newRow("the program slow to read input") << true;
}

// The menu is asked for with the press's own serial, the press mutter holds the pointer for.
void BehaviourGroups::rightClickOnTheTitleBarOpensTheWindowMenu()
{
    QFETCH(bool, slowProgram);
    NEEDS(m_facts.windowMenuTold);
    SceneModel opening;
    STARTED(launch(&opening));
    const std::optional<DesktopWindow> before = m_session.mainWindow();
    QVERIFY(before);
    // On the title, away from its buttons: logical pixels of the window, the title bar above it.
    const int titleMiddle = (before->frame.top() + before->client.top()) / 2;
    const QPoint at(before->client.left() + int(200 * density()), titleMiddle);
    const QPoint expected(200, int(std::floor((titleMiddle - before->client.top()) / density())));
    // The pointer rests on the title a moment before the press, as a hand's does.
    SENT(m_session.pointer({ { PointerStep::Move, at }, { PointerStep::Wait, {}, 1, 50 } }));
    const auto goesOn = qScopeGuard([&] {
        if (slowProgram)
            m_session.holdProgram(false);
    });
    if (slowProgram)
        SENT(m_session.holdProgram(true));
    SENT(m_session.pointer({ { PointerStep::Press, {}, 3 }, { PointerStep::Wait, {}, 1, 50 },
        { PointerStep::Release, {}, 3 } }));
    m_session.park();
    if (slowProgram)
        SENT(m_session.holdProgram(false));
    std::optional<QPoint> asked;
    // A loaded machine may take seconds to hand the press on; the wait ends once it is seen.
    QVERIFY2(waitUntil([&] { return (asked = m_session.windowMenuAskedAt()).has_value(); }, 20000),
        qPrintable(QStringLiteral("the desktop was not asked for the window menu of the press (%1)")
                       .arg(m_session.lastFailure())));
    QVERIFY2((*asked - expected).manhattanLength() <= 2,
        qPrintable(QStringLiteral("asked for at %1,%2, not at the pointer (%3,%4)")
                       .arg(asked->x())
                       .arg(asked->y())
                       .arg(expected.x())
                       .arg(expected.y())));
    // The press neither moved the window nor did anything else to it.
    const std::optional<DesktopWindow> after = m_session.mainWindow();
    QVERIFY(after);
    QCOMPARE(after->frame, before->frame);
}
