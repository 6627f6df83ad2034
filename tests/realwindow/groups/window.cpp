// The window: placed, active and whole at every start; what it tells the desktop; its title
// bar and what it refuses; closing it ends the program. (The window menu is windowmenu.cpp.)

#include "groups.h"
#include "polling.h"
#include "testpictures.h"

#include <QtTest>

#include <cmath>
#include <optional>

namespace {

QSize deviceSize(QSize logical, qreal density)
{
    return (QSizeF(logical) * density).toSize();
}

// A copy, so that it outlives the list it was found in.
std::optional<TitleButton> buttonOf(const QList<TitleButton>& buttons, TitleButton::Kind kind)
{
    for (const TitleButton& button : buttons) {
        if (button.kind == kind)
            return button;
    }
    return std::nullopt;
}

} // namespace

void BehaviourGroups::opensPlacedActiveAndWholeEveryTime()
{
    // A fault of some starts once left the window at the screen's corner, inactive, until
    // something in it was repainted: it is started several times, each placed as the first.
    QRect firstFrame;
    const QRect screen(QPoint(), m_session.grabScreen().size());
    for (int start = 0; start < 5; ++start) {
        const QString at = QStringLiteral("start %1: ").arg(start);
        SceneModel opening;
        QVERIFY2(launch(&opening), qPrintable(at + m_why));
        const std::optional<DesktopWindow> main = m_session.mainWindow();
        if (!main)
            keep(QStringLiteral("screen"), m_session.grabScreen());
        QVERIFY2(main, qPrintable(at + QStringLiteral("the window is not shown whole")));
        if (m_facts.titlesTold.offered)
            QCOMPARE(main->title, QStringLiteral("Brevanta"));
        if (!main->appId.isEmpty())
            QCOMPARE(main->appId, QStringLiteral("org.brevanta.Brevanta"));
        QVERIFY2(main->active, qPrintable(at + QStringLiteral("not active")));
        // Whole: the client area at its size (its edges blend where a compositor scales it).
        const QSize expected = deviceSize(Layout::client, density());
        const QSize client = main->client.size();
        QVERIFY2(std::abs(client.width() - expected.width()) <= m_facts.clientAreaSlack
                && std::abs(client.height() - expected.height()) <= m_facts.clientAreaSlack,
            qPrintable(at
                + QStringLiteral("the client area is %1x%2")
                      .arg(client.width())
                      .arg(client.height())));
        QVERIFY2(screen.contains(main->frame),
            qPrintable(at + QStringLiteral("the frame is not wholly on the screen")));
        // A title bar above the client area, whoever draws it.
        QVERIFY(main->frame.top() < main->client.top());
        if (m_facts.placementWithNextFrame) {
            QVERIFY2(main->frame.topLeft() != QPoint(0, 0),
                qPrintable(at + QStringLiteral("the window stayed at the corner")));
        } else {
            if (start == 0)
                firstFrame = main->frame;
            QCOMPARE(main->frame, firstFrame);
        }
        if (!fractional())
            QCOMPARE(m_session.shot().size(), expected);
        // Closed as the desktop closes it, it ends with 0; where no way is offered, ended.
        const QStringList closings = m_session.closings();
        if (!closings.isEmpty()) {
            SENT(m_session.close(closings.first()));
            int exitCode = -1;
            QVERIFY2(ends(&exitCode), qPrintable(at + m_why));
            QCOMPARE(exitCode, 0);
        }
        cleanup();
    }
}

void BehaviourGroups::windowIsFixedAndTitledBrevanta()
{
    SceneModel opening;
    STARTED(launch(&opening));
    const std::optional<DesktopWindow> main = m_session.mainWindow();
    QVERIFY(main);
    if (m_facts.titlesTold.offered)
        QCOMPARE(main->title, QStringLiteral("Brevanta"));
    // The desktop entry's name, which Qt gives as the app id.
    if (!main->appId.isEmpty())
        QCOMPARE(main->appId, QStringLiteral("org.brevanta.Brevanta"));
    QVERIFY(main->floating);
    QVERIFY(main->active);
    QCOMPARE(main->client.size(), deviceSize(Layout::client, density()));
    QCOMPARE(m_session.shot().size(), deviceSize(Layout::client, density()));

    // What the desktop was told of the window's size and actions, where it tells it.
    const WindowOffers offers = m_session.offers();
    const QSize fixed = deviceSize(Layout::client, density());
    if (offers.minimumSize)
        QCOMPARE(*offers.minimumSize, fixed);
    if (offers.maximumSize)
        QCOMPARE(*offers.maximumSize, fixed);
    if (offers.maximisable)
        QVERIFY2(!*offers.maximisable, qPrintable(offers.detail));
    if (offers.resizable)
        QVERIFY2(!*offers.resizable, qPrintable(offers.detail));
    if (offers.minimisable)
        QVERIFY2(*offers.minimisable, qPrintable(offers.detail));
    if (offers.closable)
        QVERIFY2(*offers.closable, qPrintable(offers.detail));
    for (const auto& [what, holds] : offers.told)
        QVERIFY2(holds, qPrintable(what));
    // The program's icon at every size built into it.
    if (!offers.iconSizes.isEmpty()) {
        for (const int size : { 16, 32, 48, 64, 128 })
            QVERIFY2(offers.iconSizes.contains(size), qPrintable(QString::number(size)));
    }
}

void BehaviourGroups::titleBarShowsMinimiseAndCloseOnly()
{
    NEEDS(m_facts.titleBarButtons);
    SceneModel opening;
    STARTED(launch(&opening));
    const std::optional<DesktopWindow> main = m_session.mainWindow();
    QVERIFY(main);
    const WindowOffers offers = m_session.offers();
    if (offers.maximisable)
        QVERIFY2(!*offers.maximisable, qPrintable(offers.detail));
    const QList<TitleButton> buttons = m_session.titleBarButtons(*main);
    QVERIFY(buttonOf(buttons, TitleButton::Close).has_value());
    if (m_facts.titleBarDrawsMaximiseAnyway)
        QSKIP(qPrintable(m_facts.name
            + QStringLiteral(": the title bar shows maximise for every window (pressing it is "
                             "among the refusals)")));
    QCOMPARE(buttons.size(), 2);
    QVERIFY(buttonOf(buttons, TitleButton::Minimise).has_value());
}

void BehaviourGroups::nothingMaximisesOrResizesIt_data()
{
    QTest::addColumn<QString>("refusal");
    for (const QString& refusal : m_session.refusals())
        QTest::newRow(qPrintable(refusal)) << refusal;
}

void BehaviourGroups::nothingMaximisesOrResizesIt()
{
    QFETCH(QString, refusal);
    SceneModel opening;
    STARTED(launch(&opening));
    const std::optional<DesktopWindow> before = m_session.mainWindow();
    QVERIFY(before);
    SENT(m_session.attempt(refusal));
    // Give the desktop the time a maximise takes to show, then look.
    QTest::qWait(400);
    const std::optional<DesktopWindow> after = m_session.mainWindow();
    QVERIFY2(after, "the window changed its size or left the screen");
    QCOMPARE(after->client.size(), before->client.size());
    QVERIFY(!after->maximised);
    if (m_facts.refusedResizeKeepsThePlace) {
        QCOMPARE(after->frame, before->frame);
        QCOMPARE(after->client, before->client);
        if (!fractional())
            SHOWS(opening);
    } else {
        // The compositor gives the window the area asked for, and draws it in its middle.
        QVERIFY2(showsNearItsPlace(opening), qPrintable(m_why));
    }
    // Where the attempt changed how the desktop lays the window out (tiled), it is undone, and
    // the window shows the same scene.
    if (m_session.undoAttempt(refusal)) {
        QCOMPARE(m_session.mainWindow()->client.size(), before->client.size());
        SHOWS(opening);
    }
}

void BehaviourGroups::minimiseButtonHidesTheWindowUntilRestored()
{
    NEEDS(m_facts.titleBarButtons);
    SceneModel opening;
    STARTED(launch(&opening));
    const std::optional<DesktopWindow> main = m_session.mainWindow();
    QVERIFY(main);
    const std::optional<TitleButton> minimise
        = buttonOf(m_session.titleBarButtons(*main), TitleButton::Minimise);
    QVERIFY(minimise.has_value());
    SENT(clickScreen(minimise->at));
    m_session.park();
    QVERIFY2(waitUntil([&] {
        const std::optional<DesktopWindow> now = m_session.mainWindow();
        return !now || now->minimised;
    }),
        "the window is not minimised");
    QVERIFY(m_session.programRunning());
    // Restored as the task bar does, it is back where it was, whole, and takes input.
    NEEDS(m_facts.restore);
    SENT(m_session.restore());
    QVERIFY(waitUntil([&] {
        const std::optional<DesktopWindow> now = m_session.mainWindow();
        return now && now->active;
    }));
    // Where it was, once the desktop's animation of it is over.
    QVERIFY2(waitUntil([&] {
        const std::optional<DesktopWindow> now = m_session.mainWindow();
        return now && now->frame == main->frame;
    }),
        "the window did not come back where it was");
    SHOWS(opening);
    SENT(click(Press::addWall));
    opening.add(wallPicture(opening), newWallPlace());
    SHOWS(opening);
}

void BehaviourGroups::closingTheWindowEndsTheProgram_data()
{
    QTest::addColumn<QString>("closing");
    QTest::addColumn<bool>("slowWake");
    if (m_facts.titleBarButtons.offered)
        QTest::newRow("close button of the title bar") << QStringLiteral("button") << false;
    const QStringList closings = m_session.closings();
    for (const QString& closing : closings)
        QTest::newRow(qPrintable(closing)) << closing << false;
    // As on a loaded machine, where Qt's Wayland plugin could hang as it closed its connection.
    if (!m_facts.slowWakeLibrary.isEmpty() && !closings.isEmpty())
        QTest::newRow(qPrintable(closings.first()
            + QStringLiteral(", Qt's Wayland threads slow "
                             "to wake")))
            << closings.first() << true;
}

void BehaviourGroups::closingTheWindowEndsTheProgram()
{
    QFETCH(QString, closing);
    QFETCH(bool, slowWake);
    ProgramStart how;
    if (slowWake)
        how.environment.insert(QStringLiteral("LD_PRELOAD"), m_facts.slowWakeLibrary);
    SceneModel opening;
    STARTED(launch(&opening, how));
    if (closing == QStringLiteral("button")) {
        const std::optional<DesktopWindow> main = m_session.mainWindow();
        QVERIFY(main);
        const std::optional<TitleButton> close
            = buttonOf(m_session.titleBarButtons(*main), TitleButton::Close);
        QVERIFY(close.has_value());
        SENT(clickScreen(close->at));
        m_session.park();
    } else {
        SENT(m_session.close(closing));
    }
    int exitCode = -1;
    QVERIFY2(ends(&exitCode), qPrintable(m_why));
    QCOMPARE(exitCode, 0);
}

void BehaviourGroups::newWallLandsInTheMiddle()
{
    SceneModel scene;
    STARTED(launch(&scene));
    // At half the framed window's size: right of and below the client area's middle by half
    // the frame's sizes, where the program knows of a frame.
    const QPoint place = newWallPlace();
    const QMargins frame = m_session.frameTheProgramKnows();
    QCOMPARE(place,
        QPoint(356 + (frame.left() + frame.right()) / 2, 265 + (frame.top() + frame.bottom()) / 2));
    SENT(click(Press::addWall));
    scene.add(wallPicture(scene), place);
    SHOWS(scene);
}
