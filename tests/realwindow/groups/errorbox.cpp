// The error box: a broken wall picture is named in a box over the board, centred across it and
// with no maximise, which Return or OK answers, and the board goes on as it was.

#include "groups.h"
#include "imagemeasures.h"
#include "polling.h"
#include "testpictures.h"

#include <QtTest>

void BehaviourGroups::badWallPictureShowsAnErrorBox_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<bool>("firstTurnWorks");
    QTest::addColumn<QString>("dismiss");

    const Files corrupt02 { { QStringLiteral("02.png"), truncatedPicture() } };
    const Files corrupt01 { { QStringLiteral("01.png"), truncatedPicture() },
        { QStringLiteral("02.png"), stripedWall(Qt::Vertical) } };
    QTest::newRow("Return dismisses") << corrupt02 << false << QStringLiteral("Return");
    QTest::newRow("OK dismisses") << corrupt02 << false << QStringLiteral("OK");
    QTest::newRow("corrupt 01.png on the way back")
        << corrupt01 << true << QStringLiteral("Return");
}

void BehaviourGroups::badWallPictureShowsAnErrorBox()
{
    QFETCH(Files, files);
    QFETCH(bool, firstTurnWorks);
    QFETCH(QString, dismiss);
    if (widerRow())
        NEEDS(m_facts.widerRows);
    SceneModel scene;
    int wall = -1;
    DesktopWindow box;
    STARTED(openErrorBox(&scene, &wall, &box, files, firstTurnWorks));
    // A window of its own, with the program's name as its caption, that the desktop knows
    // belongs to the main one.
    if (m_facts.titlesTold.offered)
        QCOMPARE(box.title, m_facts.errorBoxTitle);
    if (box.ownedByMain)
        QVERIFY(*box.ownedByMain);

    // Clicks on the board beside the box do not hide the box behind the board: each time it
    // comes back in front of it, active. Three places on the board where the box is not.
    QList<QPoint> beside;
    for (const QPoint place :
        { QPoint(60, 60), QPoint(120, 400), QPoint(30, 500), QPoint(650, 500), QPoint(690, 60) }) {
        if (!box.frame.contains(m_session.onScreen(place)) && beside.size() < 3)
            beside << place;
    }
    QCOMPARE(beside.size(), 3);
    for (const QPoint place : beside) {
        SENT(click(place));
        m_session.park();
        QVERIFY2(
            boxSettlesInFront(&box), "the error box went behind the main window or lost the focus");
    }
    // And the box is what the screen shows there, where it lies over the board.
    if (m_facts.errorBoxWithinMain) {
        const QImage shown = m_session.grabScreen().copy(box.client);
        const QRect underBox = box.client.translated(-m_session.mainWindow()->client.topLeft());
        QVERIFY(mismatch(shown, scene.render().copy(underBox)).pixels
            > shown.width() * shown.height() / 2);
    }

    if (dismiss == QStringLiteral("Return")) {
        SENT(m_session.key(Qt::Key_Return));
    } else {
        // OK is the box's only button, at its lower right corner.
        SENT(clickScreen(box.client.bottomRight() - (QPointF(30, 22) * density()).toPoint()));
    }
    m_session.park();
    QVERIFY2(waitUntil([&] { return m_session.otherWindows().isEmpty(); }), "the error box stayed");

    // The wall is exactly as it was, and the board goes on working.
    SHOWS(scene);
    QVERIFY2(focusMain(), "a click did not make the main window active");
    const QRect before = scene.bounds(wall);
    const QPoint grab = before.center();
    SENT(drag(grab, { QPoint(120, 100) }));
    scene.moveTo(wall, before.topLeft() + QPoint(120, 100) - grab);
    SHOWS(scene);
}

void BehaviourGroups::errorBoxOpensCentredOverTheBoardAndNothingMaximisesIt()
{
    SceneModel scene;
    int wall = -1;
    DesktopWindow box;
    STARTED(
        openErrorBox(&scene, &wall, &box, { { QStringLiteral("02.png"), truncatedPicture() } }));
    const std::optional<DesktopWindow> main = m_session.mainWindow();
    QVERIFY(main);
    const QPoint offset = box.frame.center() - main->client.center();
    qInfo("the box's centre is %d,%d device pixels from the board's", offset.x(), offset.y());
    if (std::abs(offset.x()) > 3 || !main->client.contains(box.frame))
        keep(QStringLiteral("screen"), m_session.grabScreen());
    if (m_facts.errorBoxCentred.offered) {
        QVERIFY2(std::abs(box.frame.center().x() - main->frame.center().x()) <= 3,
            "the box is not centred across the main window");
    } else {
        qInfo("not checked for being centred: %s", qPrintable(m_facts.errorBoxCentred.whyNot));
    }
    if (m_facts.errorBoxWithinMain)
        QVERIFY2(main->client.contains(box.frame), "the box is not over the board");

    // Where the program draws the main window's frame it draws the box's too: close alone.
    NEEDS(m_facts.titleBarButtons);
    if (m_facts.frame == FrameDrawer::Program) {
        const QList<TitleButton> buttons = m_session.titleBarButtons(box);
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.first().kind, TitleButton::Close);
    }
    // A double-click on its title bar, which maximises a window that can be, leaves it as it is.
    QVERIFY(box.frame.top() < box.client.top());
    SENT(clickScreen(QPoint(box.client.left() + box.client.width() / 4,
                         (box.frame.top() + box.client.top()) / 2),
        2));
    m_session.park();
    QTest::qWait(500);
    DesktopWindow after;
    QVERIFY2(boxSettlesInFront(&after), "the error box went behind the main window");
    QCOMPARE(after.frame, box.frame);
}
