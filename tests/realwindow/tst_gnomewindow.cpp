#include "framedwindows.h"
#include "imagemeasures.h"
#include "mutterprogram.h"
#include "muttersession.h"
#include "scene.h"
#include "screenwaits.h"
#include "sharedrows.h"
#include "testpictures.h"

#include <QRegularExpression>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

constexpr QPoint addWall { 241, 484 }; // the middle of "Добавить перегородку"
constexpr QPoint showRules { 486, 484 }; // the middle of "Правила"
constexpr QPoint closeRules { 700, 11 }; // the middle of "X"
// The program draws the frame, and a new wall lands at half the framed window's size.
constexpr QPoint newWallPlace { 360, 283 };
constexpr int returnKey = 0xff0d;

} // namespace

// The built program on Qt's Wayland platform under a headless mutter, the compositor of GNOME,
// which draws no frames: the program's frame and title bar are drawn on the client's side. The
// monitor is at the scale that BREVANTA_GNOME_SCALE gives (1 unless set). Real pointer and key
// events reach the program through mutter's remote desktop, and every result is read off
// mutter's screen cast.
class GnomeWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void windowOpensPlacedActiveAndWholeEveryTime();
    void newWallLandsInTheMiddle();
    void windowIsSharpAtAFractionalScale();

    void titleBarHasMinimiseAndCloseButNoMaximise();
    void titleBarClicks_data();
    void titleBarClicks();
    void rightClickOnTheTitleBarAsksForTheWindowMenu();

    void pawnFollowsTheMouse_data();
    void pawnFollowsTheMouse();
    void pawnDraggedOffTheWindow_data();
    void pawnDraggedOffTheWindow();
    void fiveWallsStackAndEachDragTakesTheTopOne();

    void doubleClickTurnsAWall_data();
    void doubleClickTurnsAWall();
    void badWallPictureShowsAnErrorBox_data();
    void badWallPictureShowsAnErrorBox();
    void errorBoxIsADialogOverTheBoardThatNothingMaximises();
    void rulesCoverTheWindowUntilXClosesThem();

    void picturesAreDrawnAgainWhenTheScaleChanges();
    void errorBoxStaysOverTheBoardWhenTheScaleChanges();

private:
    qreal scale() const { return m_session->scale(); }
    bool emptyScreen() const;
    bool fractional() const;
    void focusMain();
    void expectStaleScale();
    bool launch(SceneModel* opening, const Files& files = {});
    void dragsAPawn(PawnDrag (*fromRow)(const SceneModel& opening));
    bool shows(const QImage& expected, const QImage& ignored = QImage());
    bool shows(const SceneModel& scene) { return shows(scene.render(), scene.blendedEdges()); }
    bool boxInFront(FramedWindow* box) const;
    bool boxSettlesInFront(FramedWindow* box) const;
    bool openErrorBox(SceneModel* scene, int* wall, FramedWindow* box);
    bool drawnAgainAt(qreal next, QPoint lightPawnAt);
    QImage rulesIgnoringX() const
    {
        return ignoring(
            rulesOverlay(scale()).size(), { scaledRect(Layout::closeRulesButton, scale()) });
    }

    qreal m_sessionScale = 1;
    std::unique_ptr<MutterSession> m_session;
    std::unique_ptr<MutterProgram> m_program;
    QImage m_lastShot;
    QString m_why;
};

#define SHOWS(...) QVERIFY2(shows(__VA_ARGS__), qPrintable(m_why))
#define SENT(...) QVERIFY2(__VA_ARGS__, qPrintable(m_session->lastFailure()))

void GnomeWindowTest::initTestCase()
{
    if (qEnvironmentVariableIsSet("BREVANTA_GNOME_SCALE"))
        m_sessionScale = qEnvironmentVariable("BREVANTA_GNOME_SCALE").toDouble();
    m_session = std::make_unique<MutterSession>();
    QString error;
    QVERIFY2(m_session->start(m_sessionScale, &error), qPrintable(error));
}

void GnomeWindowTest::cleanup()
{
    m_program.reset();
    if (scale() != m_sessionScale)
        QVERIFY2(m_session->setScale(m_sessionScale), qPrintable(m_session->lastFailure()));
    // The next test starts on an empty desktop, and finds no window but its own.
    QVERIFY(waitUntil([this] { return emptyScreen(); }));
}

// Qt 6.4 under mutter 43 goes on drawing at the scale it started with when the monitor's scale
// changes while an error box is open: mutter scales its frames, and the window looks blurred
// (or coarse) until it is opened again. Without the box the program draws its window again.
void GnomeWindowTest::expectStaleScale()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    QEXPECT_FAIL("", "Qt 6.4 keeps its first scale under mutter", Abort);
#endif
}

void GnomeWindowTest::focusMain()
{
    const auto active = [this] {
        const std::optional<FramedWindow> main = m_program->main();
        return main && main->active;
    };
    if (!waitUntil(active, 2000)) {
        qInfo("the main window was not active again after the box went; clicked into it");
        QVERIFY(m_program->click(QPoint(30, 500)));
        m_program->park();
        QVERIFY2(waitUntil(active), "a click did not make the main window active");
    }
}

bool GnomeWindowTest::emptyScreen() const
{
    const QImage screen = m_session->grab();
    return !findFramedWindow(screen, Layout::client, scale());
}

bool GnomeWindowTest::launch(SceneModel* opening, const Files& files)
{
    m_program = std::make_unique<MutterProgram>(*m_session);
    if (!m_program->start(files, &m_why))
        return false;
    if (fractional()) {
        // Drawn at the scale the program is given: exactly as the scene only where Qt speaks
        // the compositor's fractional scale (windowIsSharpAtAFractionalScale tells).
        m_program->park();
        *opening = SceneModel::opening(m_program->shot(), scale());
        return true;
    }
    return waitForOpening(*m_program, scale(), opening, &m_why);
}

bool GnomeWindowTest::fractional() const
{
    return std::abs(scale() - std::round(scale())) > 0.01;
}

bool GnomeWindowTest::shows(const QImage& expected, const QImage& ignored)
{
    return waitUntilShown(*m_program, expected, ignored, &m_lastShot, &m_why);
}

// The program's error box: a window in front of the main one, whole, active while the main one
// is not. mutter places it where it finds room, over the main window or beside it.
bool GnomeWindowTest::boxInFront(FramedWindow* box) const
{
    const std::optional<FramedWindow> main = m_program->main();
    const std::optional<FramedWindow> over = m_program->other();
    if (!main || !over)
        return false;
    *box = *over;
    return box->active && !main->active;
}

// The box in front of the main window, where it stays. A click on the board makes the main
// window active for a moment, and the box is brought back over it: a screenshot taken just
// after the click may still show the box as it was before.
bool GnomeWindowTest::boxSettlesInFront(FramedWindow* box) const
{
    return waitUntil([&] {
        FramedWindow first;
        if (!boxInFront(&first))
            return false;
        QTest::qWait(300);
        return boxInFront(box) && box->frame == first.frame;
    });
}

bool GnomeWindowTest::openErrorBox(SceneModel* scene, int* wall, FramedWindow* box)
{
    if (!launch(scene, { { QStringLiteral("02.png"), truncatedPicture() } }))
        return false;
    if (!m_program->click(addWall)) {
        m_why = m_session->lastFailure();
        return false;
    }
    *wall = scene->add(
        scene->picture(assetPath(QStringLiteral("wall.png")), Layout::wall), newWallPlace);
    if (!shows(*scene))
        return false;
    if (!m_program->doubleClick(newWallPlace + QPoint(40, 5))) {
        m_why = m_session->lastFailure();
        return false;
    }
    if (!waitUntil([&] { return boxInFront(box); })) {
        keep(QStringLiteral("screen"), m_session->grab());
        m_why = QStringLiteral("no active error box in front of the main window (kept in %1)")
                    .arg(keptFolder());
        return false;
    }
    return true;
}

bool GnomeWindowTest::drawnAgainAt(qreal next, QPoint lightPawnAt)
{
    m_program->park();
    const QRect button = scaledRect(Layout::addWallButton, next);
    const QImage uncaptioned = SceneModel(QImage(), next).render().copy(button);
    Mismatch last;
    SceneModel rescaled;
    const bool redrawn = waitUntil([&] {
        m_lastShot = m_program->shot();
        if (m_lastShot.isNull())
            return false;
        rescaled = SceneModel::opening(m_lastShot, next);
        rescaled.add(
            rescaled.picture(assetPath(QStringLiteral("wall.png")), Layout::wall), newWallPlace);
        rescaled.moveTo(0, lightPawnAt);
        last = mismatch(m_lastShot, rescaled.render(), 3, rescaled.blendedEdges());
        return last.pixels == 0 && mismatch(m_lastShot.copy(button), uncaptioned).pixels > 0;
    });
    if (!redrawn) {
        keep(QStringLiteral("shown-at-%1").arg(next), m_lastShot);
        keep(QStringLiteral("screen-at-%1").arg(next), m_session->grab());
        keepText(QStringLiteral("output"), m_program->output());
        m_why = QStringLiteral("not drawn again at scale %1: %2 (kept in %3)")
                    .arg(next)
                    .arg(last.describe(), keptFolder());
        return false;
    }
    const QRect area = scaledRect(QRect(20, 20, 320, 240), next);
    if (meanDifference(m_lastShot, area, rescaled.render(), area) >= 0.5) {
        m_why = QStringLiteral("the board is blurred at scale %1").arg(next);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Start-up and layout

void GnomeWindowTest::windowOpensPlacedActiveAndWholeEveryTime()
{
    // The window once stayed at the screen's corner, inactive, until something in it was
    // repainted: a fault of some starts, so it is started several times.
    constexpr int starts = 5;
    for (int start = 0; start < starts; ++start) {
        SceneModel opening;
        QVERIFY2(
            launch(&opening), qPrintable(QStringLiteral("start %1: %2").arg(start).arg(m_why)));
        const std::optional<FramedWindow> main = m_program->main();
        if (!main)
            keep(QStringLiteral("screen"), m_session->grab());
        QVERIFY(main);
        QVERIFY2(main->frame.topLeft() != QPoint(0, 0),
            qPrintable(QStringLiteral("start %1: the window stayed at the corner").arg(start)));
        QVERIFY2(main->active, qPrintable(QStringLiteral("start %1: not active").arg(start)));
        // Whole: the client area at its size (its edges blend where mutter scales it).
        const QSize client = clientArea(*main, scale()).size();
        const QSize expected = scaledRect(QRect(QPoint(), Layout::client), scale()).size();
        const int slack = fractional() ? 4 : 0;
        QVERIFY2(std::abs(client.width() - expected.width()) <= slack
                && std::abs(client.height() - expected.height()) <= slack,
            qPrintable(QStringLiteral("start %1: the client area is %2x%3")
                           .arg(start)
                           .arg(client.width())
                           .arg(client.height())));
        QVERIFY(QRect(QPoint(), m_session->monitor()).contains(main->frame));
        m_program.reset();
        QVERIFY(waitUntil(
            [this] { return !findFramedWindow(m_session->grab(), Layout::client, scale()); }));
    }
}

void GnomeWindowTest::newWallLandsInTheMiddle()
{
    SceneModel scene;
    QVERIFY2(launch(&scene), qPrintable(m_why));
    SENT(m_program->click(addWall));
    scene.add(scene.picture(assetPath(QStringLiteral("wall.png")), Layout::wall), newWallPlace);
    SHOWS(scene);
}

void GnomeWindowTest::windowIsSharpAtAFractionalScale()
{
    if (!fractional())
        QSKIP("the monitor is at a whole scale");
    SceneModel opening;
    QVERIFY2(launch(&opening), qPrintable(m_why));
    // The board holds the detail of the photograph at this density, as a program drawing at it
    // shows it; one drawn at the next whole scale and scaled down by mutter holds less. Detail,
    // not the pixels themselves: where the compositor scales the window its edges blend, and
    // the client area is found only to a pixel or two.
    const QRect area = scaledRect(QRect(20, 20, 320, 240), scale());
    const double drawnDetail = detailEnergy(opening.render(), area);
    bool sharp = false;
    double ratio = 0;
    waitUntil(
        [&] {
            const QImage shot = m_program->shot();
            if (shot.isNull())
                return false;
            ratio = detailEnergy(shot, area) / drawnDetail;
            sharp = ratio > 0.9;
            return sharp;
        },
        3000);
    qInfo("at scale %g the board holds %.0f%% of the detail of its drawing at that density",
        scale(), 100 * ratio);
    if (!sharp) {
        keep(QStringLiteral("shown"), m_program->shot());
        keep(QStringLiteral("expected"), opening.render());
    }
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    QEXPECT_FAIL("", "Qt 6.4 draws at the next whole scale, and mutter scales it down", Abort);
#endif
    QVERIFY(sharp);
}

// ---------------------------------------------------------------------------------------------
// The title bar

void GnomeWindowTest::titleBarHasMinimiseAndCloseButNoMaximise()
{
    SceneModel opening;
    QVERIFY2(launch(&opening), qPrintable(m_why));
    const std::optional<FramedWindow> main = m_program->main();
    QVERIFY(main);
    if (main->titleButtons != 2)
        keep(QStringLiteral("title-bar"), m_session->grab().copy(main->titleBar));
    QCOMPARE(main->titleButtons, 2);
}

void GnomeWindowTest::titleBarClicks_data()
{
    // Where on the title bar, logical pixels from its right-hand end; how many clicks; and
    // what follows: the window stays as it is, goes off the screen, or the program ends.
    QTest::addColumn<int>("fromRight");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("then");
    QTest::newRow("close") << 17 << 1 << QStringLiteral("ends");
    QTest::newRow("minimise") << 40 << 1 << QStringLiteral("hidden");
    // Where Qt's own title bar has its maximise and minimise buttons.
    QTest::newRow("beside the buttons") << 63 << 1 << QStringLiteral("stays");
    QTest::newRow("double-click on the title") << 359 << 2 << QStringLiteral("stays");
}

void GnomeWindowTest::titleBarClicks()
{
    QFETCH(int, fromRight);
    QFETCH(int, clicks);
    QFETCH(QString, then);
    SceneModel opening;
    QVERIFY2(launch(&opening), qPrintable(m_why));
    const std::optional<FramedWindow> before = m_program->main();
    if (!before)
        keep(QStringLiteral("screen"), m_session->grab());
    QVERIFY(before);
    const QPoint at(
        before->frame.right() - int(fromRight * scale()), before->titleBar.center().y());
    SENT(m_program->clickScreen(at, clicks));
    m_program->park();
    if (then == QStringLiteral("ends")) {
        int exitCode = -1;
        QVERIFY2(m_program->waitForExit(10000, &exitCode), "the program is still running");
        QCOMPARE(exitCode, 0);
    } else if (then == QStringLiteral("hidden")) {
        QVERIFY2(
            waitUntil([this] { return !m_program->main(); }), "the window stayed on the screen");
        QVERIFY(m_program->running());
    } else {
        // Neither maximised nor moved: give the compositor time to do what it would.
        QTest::qWait(500);
        const std::optional<FramedWindow> after = m_program->main();
        QVERIFY2(after, "the window changed its size or left the screen");
        QCOMPARE(after->frame, before->frame);
        if (!fractional())
            SHOWS(opening);
    }
}

void GnomeWindowTest::rightClickOnTheTitleBarAsksForTheWindowMenu()
{
    SceneModel opening;
    QVERIFY2(launch(&opening), qPrintable(m_why));
    const std::optional<FramedWindow> before = m_program->main();
    QVERIFY(before);
    const QPoint inWindow(200, 16); // logical pixels, on the title, away from the buttons
    const QPoint at = before->frame.topLeft() + (QPointF(inWindow) * scale()).toPoint();
    const qsizetype seen = m_session->protocolLog().size();
    SENT(m_session->send(MutterSession::pointerTo(at)
        + QStringList { QStringLiteral("down"), QStringLiteral("3"), QStringLiteral("wait"),
            QStringLiteral("50"), QStringLiteral("up"), QStringLiteral("3") }));
    m_program->park();

    // mutter is asked for the window's menu, with the serial of the right button's press (the
    // grab it opens the menu for) and at the pointer. mutter alone draws no window menu (GNOME
    // Shell does), so what it was asked is read from its log of the messages (libwayland 1.21
    // names an object wl_seat@5, 1.23 wl_seat#5).
    static const QRegularExpression press(
        QStringLiteral(R"(-> wl_pointer[@#]\d+\.button\((\d+), \d+, 273, 1\))"));
    static const QRegularExpression menu(QStringLiteral(
        R"(xdg_toplevel[@#]\d+\.show_window_menu\(wl_seat[@#]\d+, (\d+), (-?\d+), (-?\d+)\))"));
    QString log;
    const bool asked = waitUntil(
        [&] {
            log = m_session->protocolLog().mid(seen);
            return log.contains(menu);
        },
        5000);
    if (!asked)
        keepText(QStringLiteral("protocol"), log);
    QVERIFY2(asked, "mutter was not asked for the window menu");
    const QRegularExpressionMatch request = menu.match(log);
    QString pressSerial;
    for (auto presses = press.globalMatch(log.left(request.capturedStart())); presses.hasNext();)
        pressSerial = presses.next().captured(1);
    QCOMPARE(request.captured(1), pressSerial);
    QVERIFY2(std::abs(request.captured(2).toInt() - inWindow.x()) <= 1
            && std::abs(request.captured(3).toInt() - inWindow.y()) <= 1,
        qPrintable(QStringLiteral("asked at %1,%2").arg(request.captured(2), request.captured(3))));
    // The press neither moved the window nor did anything else to it.
    const std::optional<FramedWindow> after = m_program->main();
    QVERIFY(after);
    QCOMPARE(after->frame, before->frame);
}

// ---------------------------------------------------------------------------------------------
// Dragging the pieces

void GnomeWindowTest::dragsAPawn(PawnDrag (*fromRow)(const SceneModel& opening))
{
    SceneModel scene;
    QVERIFY2(launch(&scene), qPrintable(m_why));
    const PawnDrag drag = fromRow(scene);
    SENT(m_program->drag(drag.from, drag.path, drag.button));
    scene.moveTo(drag.pawn, drag.landsAt);
    SHOWS(scene);
}

void GnomeWindowTest::pawnFollowsTheMouse_data()
{
    addPawnFollowsTheMouseRows();
}

void GnomeWindowTest::pawnFollowsTheMouse()
{
    dragsAPawn(pawnFollowsTheMouseRow);
}

void GnomeWindowTest::pawnDraggedOffTheWindow_data()
{
    addPawnDraggedOffTheWindowRows({ { 760, 228 }, { 760, 560 }, { 300, 400 } });
}

void GnomeWindowTest::pawnDraggedOffTheWindow()
{
    dragsAPawn(pawnDraggedOffTheWindowRow);
}

void GnomeWindowTest::fiveWallsStackAndEachDragTakesTheTopOne()
{
    SceneModel scene;
    QVERIFY2(launch(&scene), qPrintable(m_why));
    const QImage wall = scene.picture(assetPath(QStringLiteral("wall.png")), Layout::wall);
    QStringList clicks = MutterSession::pointerTo(m_program->onScreen(addWall));
    for (int i = 0; i < 5; ++i)
        clicks << QStringLiteral("click") << QStringLiteral("1") << QStringLiteral("wait")
               << QStringLiteral("120");
    SENT(m_session->send(clicks));
    QList<int> walls;
    for (int i = 0; i < 5; ++i)
        walls << scene.add(wall, newWallPlace);
    SHOWS(scene);

    const QPoint grab = newWallPlace + QPoint(40, 5);
    for (int i = 0; i < 5; ++i) {
        const QPoint to(150, 60 + 40 * i);
        SENT(m_program->drag(grab, { to }));
        scene.moveTo(walls[4 - i], newWallPlace + to - grab);
        SHOWS(scene);
    }
}

// ---------------------------------------------------------------------------------------------
// Turning walls

void GnomeWindowTest::doubleClickTurnsAWall_data()
{
    addWallPictureRows();
}

void GnomeWindowTest::doubleClickTurnsAWall()
{
    QFETCH(Files, files);
    SceneModel scene;
    QVERIFY2(launch(&scene, files), qPrintable(m_why));
    const QString folder = m_program->folder();
    SENT(m_program->click(addWall));
    const int wall = scene.add(
        scene.picture(assetPath(QStringLiteral("wall.png")), Layout::wall), newWallPlace);
    SHOWS(scene);

    SENT(m_program->doubleClick(newWallPlace + QPoint(40, 5)));
    scene.replace(wall,
        scene.picture(folderOrShipped(folder, files, QStringLiteral("02.png")), { 10, 80 }),
        newWallPlace + QPoint(40, -40));
    SHOWS(scene);

    SENT(m_program->doubleClick(newWallPlace + QPoint(45, 0)));
    scene.replace(wall,
        scene.picture(folderOrShipped(folder, files, QStringLiteral("01.png")), Layout::wall),
        newWallPlace);
    SHOWS(scene);
}

void GnomeWindowTest::badWallPictureShowsAnErrorBox_data()
{
    QTest::addColumn<QString>("dismiss");
    QTest::newRow("Return dismisses") << QStringLiteral("Return");
    QTest::newRow("OK dismisses") << QStringLiteral("OK");
}

void GnomeWindowTest::badWallPictureShowsAnErrorBox()
{
    QFETCH(QString, dismiss);
    SceneModel scene;
    int wall = -1;
    FramedWindow box;
    QVERIFY2(openErrorBox(&scene, &wall, &box), qPrintable(m_why));

    // Clicks on the board beside the box do not hide the box behind the board: each time it
    // comes back over it, active.
    // Three of these places on the board, where the box is not.
    QList<QPoint> beside;
    for (const QPoint place :
        { QPoint(60, 60), QPoint(120, 400), QPoint(30, 500), QPoint(650, 500), QPoint(690, 60) }) {
        if (!box.frame.contains(m_program->onScreen(place)) && beside.size() < 3)
            beside << place;
    }
    QCOMPARE(beside.size(), 3);
    for (const QPoint place : beside) {
        SENT(m_program->click(place));
        m_program->park();
        QVERIFY2(
            boxSettlesInFront(&box), "the error box went behind the main window or lost the focus");
    }

    if (dismiss == QStringLiteral("Return")) {
        SENT(m_session->key(returnKey));
    } else {
        // OK is the box's only button, at its lower right corner.
        const QRect client = clientArea(box, scale());
        SENT(m_program->clickScreen(client.bottomRight() - (QPointF(30, 22) * scale()).toPoint()));
    }
    m_program->park();
    QVERIFY2(waitUntil([&] { return !m_program->other(); }), "the error box stayed");

    // The wall is exactly as it was, and the board goes on working. mutter 43 gives the focus
    // to no window when the box goes: the player clicks the board first, as one would.
    SHOWS(scene);
    focusMain();
    const QRect before = scene.bounds(wall);
    const QPoint grab = before.center();
    SENT(m_program->drag(grab, { QPoint(120, 100) }));
    scene.moveTo(wall, before.topLeft() + QPoint(120, 100) - grab);
    SHOWS(scene);
}

void GnomeWindowTest::errorBoxIsADialogOverTheBoardThatNothingMaximises()
{
    SceneModel scene;
    int wall = -1;
    FramedWindow box;
    QVERIFY2(openErrorBox(&scene, &wall, &box), qPrintable(m_why));
    const std::optional<FramedWindow> main = m_program->main();
    QVERIFY(main);
    // mutter places a dialog across the middle of its parent, a third of the way down.
    const QRect board = clientArea(*main, scale());
    const QPoint offset = box.frame.center() - board.center();
    qInfo("the box's centre is %d,%d device pixels from the board's", offset.x(), offset.y());
    if (std::abs(offset.x()) > 2 || !board.contains(box.frame))
        keep(QStringLiteral("screen"), m_session->grab());
    QVERIFY2(std::abs(offset.x()) <= 2, "the box is not centred across the board");
    QVERIFY2(board.contains(box.frame), "the box is not over the board");
    // Its title bar offers close alone, and a double-click on it maximises nothing.
    QCOMPARE(box.titleButtons, 1);
    SENT(m_program->clickScreen(
        QPoint(box.titleBar.left() + box.titleBar.width() / 4, box.titleBar.center().y()), 2));
    m_program->park();
    QTest::qWait(500);
    FramedWindow after;
    QVERIFY2(boxSettlesInFront(&after), "the error box went behind the main window");
    QCOMPARE(after.frame, box.frame);
}

// ---------------------------------------------------------------------------------------------
// The rules

void GnomeWindowTest::rulesCoverTheWindowUntilXClosesThem()
{
    SceneModel opening;
    QVERIFY2(launch(&opening), qPrintable(m_why));
    SENT(m_program->click(showRules));
    const QImage overlay = rulesOverlay(scale());
    SHOWS(overlay, rulesIgnoringX());
    const QRect x = scaledRect(Layout::closeRulesButton, scale());
    QVERIFY(mismatch(m_lastShot.copy(x), overlay.copy(x)).pixels > 0);

    SENT(m_program->drag(Layout::pawns[0].box.center(), { QPoint(300, 300) }));
    SHOWS(overlay, rulesIgnoringX());

    SENT(m_program->click(closeRules));
    SHOWS(opening);
}

// ---------------------------------------------------------------------------------------------
// The monitor's scale changes while the program runs

void GnomeWindowTest::picturesAreDrawnAgainWhenTheScaleChanges()
{
    SceneModel scene;
    QVERIFY2(launch(&scene), qPrintable(m_why));
    SENT(m_program->click(addWall));
    const QImage wall = scene.picture(assetPath(QStringLiteral("wall.png")), Layout::wall);
    scene.add(wall, newWallPlace);
    constexpr int light = 0;
    const QPoint pawnFrom = Layout::pawns[light].box.topLeft() + QPoint(25, 25);
    const QPoint pawnMove(-300, 60);
    SENT(m_program->drag(pawnFrom, { pawnFrom + pawnMove }));
    scene.moveTo(light, scene.position(light) + pawnMove);
    SHOWS(scene);

    const qreal started = scale();
    for (const qreal next : { started > 1 ? 1.0 : 2.0, started }) {
        SENT(m_session->setScale(next));
        // Qt 6.4 under mutter 43 keeps its first scale; the program's density watch sees the
        // screen's new ratio and gives the window a new platform window at it.
        QVERIFY2(drawnAgainAt(next, scene.position(light)), qPrintable(m_why));
    }
}

void GnomeWindowTest::errorBoxStaysOverTheBoardWhenTheScaleChanges()
{
    SceneModel scene;
    int wall = -1;
    FramedWindow box;
    QVERIFY2(openErrorBox(&scene, &wall, &box), qPrintable(m_why));

    const qreal started = scale();
    const qreal next = started > 1 ? 1.0 : 2.0;
    SENT(m_session->setScale(next));
    if (!waitUntil([&] { return boxInFront(&box); }))
        keep(QStringLiteral("screen"), m_session->grab());
    QVERIFY2(boxInFront(&box),
        "the error box went away or behind the main window when the scale changed");
    SENT(m_session->key(returnKey));
    QVERIFY2(waitUntil([&] { return !m_program->other(); }), "the error box stayed");

    expectStaleScale();
    QVERIFY2(drawnAgainAt(next, scene.position(0)), qPrintable(m_why));
    SENT(m_session->setScale(started));
    QVERIFY2(drawnAgainAt(started, scene.position(0)), qPrintable(m_why));
    const QRect before = scene.bounds(wall);
    SENT(m_program->drag(before.center(), { QPoint(120, 100) }));
    scene.moveTo(wall, before.topLeft() + QPoint(120, 100) - before.center());
    SHOWS(scene);
}

QTEST_MAIN(GnomeWindowTest)
#include "tst_gnomewindow.moc"
