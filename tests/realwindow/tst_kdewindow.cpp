/*
 * Starts the built program inside a KWin session, sends it pointer and key input, and compares
 * what the compositor shows with a model of the expected scene. A test launches the program, which
 * fills a SceneModel from the opening screen; after each input it makes the same change in the
 * model and waits until the screenshot agrees. The session lives for the whole run, while the
 * program is replaced at every launch and dropped in cleanup. Model and input use the window's
 * logical pixels, whereas screenshots are in device pixels, so areas cut from shots go through
 * scaledRect first.
 */
#include "imagemeasures.h"
#include "kwinprogram.h"
#include "kwinsession.h"
#include "scene.h"
#include "screenwaits.h"
#include "sharedrows.h"
#include "testpictures.h"

#include <QtTest>

#include <memory>

namespace {

// These points are logical pixels of the client area, not of the screen: the program wrapper's
// click and onScreen add the window's place. They hold at every output scale, but only for this
// window layout.
constexpr QPoint addWall { 241, 484 }; // the middle of "Добавить перегородку"
constexpr QPoint showRules { 486, 484 }; // the middle of "Правила"
constexpr QPoint closeRules { 700, 11 }; // the middle of "X"
// KWin draws the frame: the program sees none, so a new wall lands in the client area's middle.
constexpr QPoint newWallPlace { 356, 265 };
// A Linux input event code, which is what the session's "key" command is given here; a Qt::Key
// value would not do in its place.
constexpr int linuxKeyReturn = 28;

// The title bar as drawn, in device pixels: the columns right of the title that hold a
// button's symbol, as runs of columns, each [first, last]. The title is centred, the
// buttons are at the right end.
QList<QPair<int, int>> buttonsRightOfTheTitle(const QImage& titleBar, qreal scale)
{
    // The bar's own colour is the one most of it has; the top and bottom rows may be edges.
    QHash<QRgb, int> counts;
    // Counting along the middle row alone is enough, because plain bar outnumbers the pixels of
    // title and symbols there.
    for (int x = 0; x < titleBar.width(); ++x)
        counts[titleBar.pixel(x, titleBar.height() / 2)]++;
    // An absent colour counts as 0, so the first colour met replaces this start value and the most
    // frequent one wins in the end.
    QRgb bar = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > counts.value(bar))
            bar = it.key();
    }
    // A column has ink when one pixel differs from the bar by more than 60, summed over red, green
    // and blue. With a bar of (40, 44, 52), a pixel of (60, 64, 72) differs by exactly 60 and
    // still counts as bar, while (61, 64, 72) is ink.
    const auto inked = [&](int x) {
        // The top and bottom 4 logical pixels are left out, so that a border line running along
        // the bar does not mark every column as ink.
        for (int y = int(4 * scale); y < titleBar.height() - int(4 * scale); ++y) {
            const QRgb pixel = titleBar.pixel(x, y);
            if (qAbs(qRed(pixel) - qRed(bar)) + qAbs(qGreen(pixel) - qGreen(bar))
                    + qAbs(qBlue(pixel) - qBlue(bar))
                > 60)
                return true;
        }
        return false;
    };
    // From a little right of the title "Brevanta" to the right end.
    QList<QPair<int, int>> runs;
    // Inked columns at most 3 logical pixels apart join into one run, so a symbol with thin gaps
    // stays whole. At scale 1, columns 10 and 13 join, while 10 and 14 start separate runs. The
    // filter below then keeps a run from 10 to 14 and drops one from 10 to 13.
    const int gap = int(3 * scale);
    for (int x = titleBar.width() / 2 + int(60 * scale); x < titleBar.width(); ++x) {
        if (!inked(x))
            continue;
        // Columns are visited from left to right, so only the last run can grow and the result is
        // ordered by position. Callers rely on that order to tell the buttons apart.
        if (!runs.isEmpty() && x - runs.last().second <= gap)
            runs.last().second = x;
        else
            runs.append({ x, x });
    }
    // A symbol is some pixels wide; a column or two is the frame's edge.
    runs.removeIf([&](const QPair<int, int>& run) { return run.second - run.first < 4 * scale; });
    return runs;
}

} // namespace

// The built program on Qt's Wayland platform under KWin, Plasma's compositor, with its Breeze
// frames, at the output scale that BREVANTA_KDE_SCALE gives (1 unless set): real pointer and
// key events reach it through the compositor, and every result is read off the compositor's
// screenshots and its own view of the windows.
class KdeWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void opensPlacedActiveAndWholeEveryTime();
    void titleBarShowsMinimiseAndCloseOnly();
    void nothingMaximisesOrResizesIt_data();
    void nothingMaximisesOrResizesIt();
    void minimiseButtonHidesTheWindowUntilRestored();
    void closingTheWindowEndsTheProgram_data();
    void closingTheWindowEndsTheProgram();
    void newWallLandsInTheMiddle();

    void pawnFollowsTheMouse_data();
    void pawnFollowsTheMouse();
    void pawnDraggedOffTheWindow_data();
    void pawnDraggedOffTheWindow();
    void fiveWallsStackAndEachDragTakesTheTopOne();

    void doubleClickTurnsAWall_data();
    void doubleClickTurnsAWall();
    void badWallPictureShowsAnErrorBox_data();
    void badWallPictureShowsAnErrorBox();
    void rulesCoverTheWindowUntilXClosesThem();

    void picturesAreDrawnAgainWhenTheScaleChanges();
    void errorBoxStaysOverTheBoardWhenTheScaleChanges();

private:
    // Asks the session each time, so it follows a setScale made during a test; m_sessionScale
    // keeps the value the run began with.
    qreal scale() const { return m_kwin->scale(); }
    bool launch(SceneModel* opening, const Files& files = {});
    void dragsAPawn(PawnDrag (*fromRow)(const SceneModel& opening));
    bool shows(const QImage& expected, const QImage& ignored = QImage());
    // The scene's own blended edges serve as the ignored mask, because pixels mixed from two
    // pictures need not come out the same in the model and on the screen.
    bool shows(const SceneModel& scene) { return shows(scene.render(), scene.blendedEdges()); }
    bool boxOverMain(KWinView* box) const;
    bool openErrorBox(SceneModel* scene, int* wall, KWinView* box);
    bool drawnAgainAt(qreal next, QPoint lightPawnAt);
    // Whether the program ends, with 0, once its window was closed; m_why says why not.
    bool endsOnClose();
    // The middle of the title bar's button symbols right of the title, in logical pixels of the
    // output.
    QList<QPointF> titleBarButtons(const KWinView& main) const;
    // A mask for comparing the rules overlay everywhere but on the close button, which
    // rulesOverlay does not draw. A test that uses it has to check the button's area separately.
    QImage rulesIgnoringX() const
    {
        return ignoring(
            rulesOverlay(scale()).size(), { scaledRect(Layout::closeRulesButton, scale()) });
    }

    qreal m_sessionScale = 1;
    // Declared before m_program, so it is destroyed after it: the program runs under this
    // compositor and is constructed from it.
    std::unique_ptr<KWinSession> m_kwin;
    std::unique_ptr<KWinProgram> m_program;
    // The shot of the latest comparison. Tests read it straight after SHOWS to look at an area
    // which that comparison ignored.
    QImage m_lastShot;
    // Filled by the helpers that return false, and printed by the check around them. It says
    // nothing useful after a success.
    QString m_why;
};

// Both macros end in QVERIFY2, which returns from the enclosing function on failure, so they fit
// only functions returning void. The bool helpers set m_why and return false instead. The variable
// arguments let calls containing commas and braces through.
#define SHOWS(...) QVERIFY2(shows(__VA_ARGS__), qPrintable(m_why))
#define SENT(...) QVERIFY2(__VA_ARGS__, qPrintable(m_kwin->lastFailure()))

// A failure here makes Qt Test skip every test function, so the tests can take a running session
// for granted.
void KdeWindowTest::initTestCase()
{
    if (qEnvironmentVariableIsSet("BREVANTA_KDE_SCALE"))
        m_sessionScale = qEnvironmentVariable("BREVANTA_KDE_SCALE").toDouble();
    m_kwin = std::make_unique<KWinSession>();
    QString error;
    QVERIFY2(m_kwin->start(m_sessionScale, &error), qPrintable(error));
}

// Qt Test calls this after each test function and each data row, also after a failed one, so a
// test that stops halfway leaves neither its program nor a changed scale behind.
void KdeWindowTest::cleanup()
{
    // The program goes first, so it does not have to redraw for the scale change that may follow.
    m_program.reset();
    if (scale() != m_sessionScale)
        QVERIFY(m_kwin->setScale(m_sessionScale));
    // The next test starts on an empty desktop.
    QVERIFY(waitUntil([this] {
        const QList<KWinView> views = m_kwin->views();
        return std::none_of(views.begin(), views.end(), [](const KWinView& view) {
            return view.resourceClass.startsWith(QStringLiteral("org.brevanta"));
        });
    }));
}

// Starts a fresh program with the given picture files and waits until its opening scene is on the
// screen, which also fills the model that the test changes later. On false, m_why holds the
// reason.
bool KdeWindowTest::launch(SceneModel* opening, const Files& files)
{
    m_program = std::make_unique<KWinProgram>(*m_kwin);
    if (!m_program->start(files, &m_why))
        return false;
    return waitForOpening(*m_program, scale(), opening, &m_why);
}

// Waits for a match instead of comparing once, since input reaches the screen only after the
// program and the compositor have both drawn. It can therefore be called right after sending
// input.
bool KdeWindowTest::shows(const QImage& expected, const QImage& ignored)
{
    return waitUntilShown(*m_program, expected, ignored, &m_lastShot, &m_why);
}

// The program's one other window over the main one: above it, within it, active.
bool KdeWindowTest::boxOverMain(KWinView* box) const
{
    // The result is false unless exactly one other window exists, and in that case box is left
    // untouched. Otherwise box is refreshed even when the checks below fail, so a caller polling
    // this ends up with the latest geometry.
    const QList<KWinView> others = m_program->others();
    const KWinView main = m_program->main();
    if (others.size() != 1 || main.id.isEmpty())
        return false;
    *box = others.first();
    return box->active && !main.active && box->stacking > main.stacking
        && main.frame.contains(box->frame);
}

// Provokes the box by turning a wall while 02.png, the picture a turned wall takes, is cut short.
// On success scene holds the wall still unturned at newWallPlace, wall is its index, and box
// describes the open window.
bool KdeWindowTest::openErrorBox(SceneModel* scene, int* wall, KWinView* box)
{
    if (!launch(scene, { { QStringLiteral("02.png"), truncatedPicture() } }))
        return false;
    if (!m_program->click(addWall)) {
        m_why = m_kwin->lastFailure();
        return false;
    }
    *wall = scene->add(
        scene->picture(assetPath(QStringLiteral("wall.png")), Layout::wall), newWallPlace);
    // The wall must be on the screen before the double-click, which would otherwise land on the
    // bare board and open no box.
    if (!shows(*scene))
        return false;
    if (!m_program->doubleClick(newWallPlace + QPoint(40, 5))) {
        m_why = m_kwin->lastFailure();
        return false;
    }
    if (!waitUntil([&] { return boxOverMain(box); })) {
        m_why = QStringLiteral("no error box over the main window");
        return false;
    }
    return true;
}

// Call it after setScale. It expects exactly one unturned wall at newWallPlace, piece 0 at
// lightPawnAt and every other piece where it started; a scene arranged differently will not match.
bool KdeWindowTest::drawnAgainAt(qreal next, QPoint lightPawnAt)
{
    // Wholly on the output, whose logical size changed: where KWin left it partly outside,
    // it is put in the middle, as a user would drag it back.
    const bool onOutput = waitUntil([&] {
        const KWinView main = m_program->main();
        if (main.id.isEmpty())
            return false;
        const QRectF output = m_kwin->output();
        if (output.contains(main.frame))
            return true;
        // Centres the frame on the output: a frame of 720 by 500 on an output of 960 by 540 goes
        // to (120, 20).
        const QPoint at
            = (output.center() - QPointF(main.frame.width(), main.frame.height()) / 2).toPoint();
        m_kwin->act(main.id,
            QStringLiteral("w.frameGeometry = { x: %1, y: %2, width: %3, height: %4 };")
                .arg(at.x())
                .arg(at.y())
                .arg(main.frame.width())
                .arg(main.frame.height()));
        // Moving the window does not count as success. The next round reads the geometry again,
        // and returns true only once KWin reports the frame inside the output.
        return false;
    });
    if (!onOutput) {
        m_why = QStringLiteral("the window is not on the output at scale %1").arg(next);
        return false;
    }
    m_program->park();
    const QRect button = scaledRect(Layout::addWallButton, next);
    // The add-wall button as the model draws it when it has no screenshot to take the caption
    // from.
    const QImage uncaptioned = SceneModel(QImage(), next).render().copy(button);
    Mismatch last;
    SceneModel rescaled;
    // Both shot and model are made anew in each round, because the opening model takes the shot as
    // input. For the same reason a match alone does not prove that the caption was drawn, so the
    // button must also differ from the uncaptioned one.
    const bool redrawn = waitUntil([&] {
        m_lastShot = m_program->shot();
        rescaled = SceneModel::opening(m_lastShot, next);
        rescaled.add(
            rescaled.picture(assetPath(QStringLiteral("wall.png")), Layout::wall), newWallPlace);
        rescaled.moveTo(0, lightPawnAt);
        last = mismatch(m_lastShot, rescaled.render(), 3, rescaled.blendedEdges());
        return last.pixels == 0 && mismatch(m_lastShot.copy(button), uncaptioned).pixels > 0;
    });
    if (!redrawn) {
        keep(QStringLiteral("shown-at-%1").arg(next), m_lastShot);
        keepText(QStringLiteral("output"), m_program->output());
        m_why = QStringLiteral("not drawn again at scale %1: %2 (kept in %3)")
                    .arg(next)
                    .arg(last.describe(), keptFolder());
        return false;
    }
    // Sizes are compared in logical pixels, which must stay the same across scales; only the
    // number of device pixels behind them changes.
    if (m_program->main().client.size().toSize() != Layout::client) {
        m_why = QStringLiteral("the window's size changed");
        return false;
    }
    // A picture stretched from the old scale can come close enough pixel by pixel, yet it raises
    // the average difference over a large area. At scale 2 this area is 640 by 480 device pixels.
    const QRect area = scaledRect(QRect(20, 20, 320, 240), next);
    if (meanDifference(m_lastShot, area, rescaled.render(), area) >= 0.5) {
        m_why = QStringLiteral("the board is blurred at scale %1").arg(next);
        return false;
    }
    return true;
}

bool KdeWindowTest::endsOnClose()
{
    // Stays at -1 unless the program reports its own code, so an unset value cannot pass for a
    // clean exit.
    int exitCode = -1;
    if (!m_program->waitForExit(10000, &exitCode)) {
        const KWinView main = m_program->main();
        m_why = QStringLiteral("the program is still running, its window %1")
                    .arg(main.id.isEmpty() ? QStringLiteral("gone")
                            : main.active  ? QStringLiteral("shown and active")
                                           : QStringLiteral("shown, not active"));
        return false;
    }
    if (exitCode != 0) {
        m_why = QStringLiteral("the program ended with %1").arg(exitCode);
        return false;
    }
    return true;
}

// Takes the strip between the top of the frame and the top of the client area, finds the symbols
// in it and turns their columns back into output positions. At scale 2, columns 600 to 609 give a
// middle 302.25 logical pixels right of the frame's left edge. Results run from left to right:
// minimise, then close.
QList<QPointF> KdeWindowTest::titleBarButtons(const KWinView& main) const
{
    const QRectF bar(
        main.frame.topLeft(), QSizeF(main.frame.width(), main.client.top() - main.frame.top()));
    const QImage shot = m_kwin->grab(bar);
    QList<QPointF> middles;
    for (const auto& [first, last] : buttonsRightOfTheTitle(shot, scale()))
        middles << QPointF(bar.left() + (first + last) / 2.0 / scale(), bar.center().y());
    // Every caller expects two buttons, so any other number keeps the picture to show what was
    // found.
    if (middles.size() != 2)
        keep(QStringLiteral("title-bar"), shot);
    return middles;
}

// ---------------------------------------------------------------------------------------------
// The window and its frame

void KdeWindowTest::opensPlacedActiveAndWholeEveryTime()
{
    // Placed the same each time, wholly on the output, active, drawn whole (launch waits for
    // the whole opening scene), its title and app id right.
    QRectF firstFrame;
    for (int start = 0; start < 5; ++start) {
        SceneModel opening;
        QVERIFY2(
            launch(&opening), qPrintable(QStringLiteral("start %1: %2").arg(start).arg(m_why)));
        const KWinView main = m_program->main();
        QCOMPARE(main.caption, QStringLiteral("Brevanta"));
        QCOMPARE(main.resourceClass, QStringLiteral("org.brevanta.Brevanta"));
        QVERIFY2(main.active, qPrintable(QStringLiteral("start %1: not active").arg(start)));
        QCOMPARE(main.client.size().toSize(), Layout::client);
        QVERIFY2(QRectF(m_kwin->output()).contains(main.frame),
            qPrintable(
                QStringLiteral("start %1: the frame is not wholly on the output").arg(start)));
        // KWin draws a title bar above the client area.
        QVERIFY(main.frame.top() < main.client.top());
        if (start == 0)
            firstFrame = main.frame;
        // Trivially true on the first start; the later four must open at exactly the same place
        // and size.
        QCOMPARE(main.frame, firstFrame);
        QCOMPARE(
            m_program->shot().size(), scaledRect(QRect(QPoint(), Layout::client), scale()).size());
        QVERIFY(m_kwin->act(main.id, QStringLiteral("w.closeWindow();")));
        QVERIFY2(endsOnClose(), qPrintable(m_why));
        // Qt Test runs cleanup only once the whole function is over, so each start clears up by
        // itself and the next one meets an empty desktop.
        cleanup();
    }
}

void KdeWindowTest::titleBarShowsMinimiseAndCloseOnly()
{
    SceneModel opening;
    QVERIFY2(launch(&opening), qPrintable(m_why));
    const KWinView main = m_program->main();
    QVERIFY(!main.maximizable);
    QCOMPARE(titleBarButtons(main).size(), 2);
}

void KdeWindowTest::nothingMaximisesOrResizesIt_data()
{
    QTest::addColumn<QString>("attempt");
    // The word "title" selects real pointer input in the test; the other rows are KWin script, run
    // with w as the program's window.
    QTest::newRow("double-click on the title bar") << QStringLiteral("title");
    QTest::newRow("the compositor maximises it") << QStringLiteral("w.setMaximize(true, true);");
    QTest::newRow("the compositor resizes it")
        << QStringLiteral("w.frameGeometry = { x: w.frameGeometry.x, y: w.frameGeometry.y, "
                          "width: 900, height: 700 };");
}

void KdeWindowTest::nothingMaximisesOrResizesIt()
{
    QFETCH(QString, attempt);
    SceneModel opening;
    QVERIFY2(launch(&opening), qPrintable(m_why));
    const KWinView before = m_program->main();
    if (attempt == QStringLiteral("title")) {
        // A point on the bar away from its buttons, halfway down: with the frame's top at 100 and
        // the client area's top at 128, y is 114. The short wait between the two clicks below
        // keeps them a double-click.
        const QPointF title(
            before.frame.left() + 150, (before.frame.top() + before.client.top()) / 2.0);
        SENT(m_kwin->input(KWinSession::pointerTo(title)
            + QStringList { QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("wait"),
                QStringLiteral("40"), QStringLiteral("click"), QStringLiteral("1") }));
    } else {
        SENT(m_kwin->act(before.id, attempt));
    }
    // Give KWin the time a maximise takes to show, then look.
    QTest::qWait(300);
    const KWinView after = m_program->main();
    QCOMPARE(after.client.size().toSize(), Layout::client);
    QCOMPARE(after.frame, before.frame);
    SHOWS(opening);
}

// Minimises by a real click, then restores through a KWin script. The script assigns to
// workspace.activeClient or workspace.activeWindow, whichever this KWin offers, as the name
// differs between its releases.
void KdeWindowTest::minimiseButtonHidesTheWindowUntilRestored()
{
    SceneModel opening;
    QVERIFY2(launch(&opening), qPrintable(m_why));
    const KWinView main = m_program->main();
    const QList<QPointF> buttons = titleBarButtons(main);
    QCOMPARE(buttons.size(), 2);
    SENT(m_kwin->input(KWinSession::pointerTo(buttons[0])
        + QStringList { QStringLiteral("click"), QStringLiteral("1") }));
    QVERIFY2(waitUntil([&] { return m_program->main().minimized; }), "the window is not minimised");
    QVERIFY(m_program->running());
    // Restored as the task bar does, it is back where it was, whole, and takes input.
    SENT(m_kwin->act(main.id,
        QStringLiteral("w.minimized = false; workspace.activeClient !== undefined ? "
                       "(workspace.activeClient = w) : (workspace.activeWindow = w);")));
    QVERIFY(waitUntil([&] { return m_program->main().active; }));
    // An equal frame shows that restoring did not place the window anew; the wall added afterwards
    // shows that clicks still arrive at the right spot.
    QCOMPARE(m_program->main().frame, main.frame);
    SHOWS(opening);
    SENT(m_program->click(addWall));
    opening.add(opening.picture(assetPath(QStringLiteral("wall.png")), Layout::wall), newWallPlace);
    SHOWS(opening);
}

void KdeWindowTest::closingTheWindowEndsTheProgram_data()
{
    QTest::addColumn<bool>("button");
    QTest::newRow("close button of the title bar") << true;
    QTest::newRow("the compositor closes it") << false;
}

void KdeWindowTest::closingTheWindowEndsTheProgram()
{
    QFETCH(bool, button);
    SceneModel opening;
    QVERIFY2(launch(&opening), qPrintable(m_why));
    const KWinView main = m_program->main();
    if (button) {
        const QList<QPointF> buttons = titleBarButtons(main);
        QCOMPARE(buttons.size(), 2);
        // The second symbol from the left is the close button.
        SENT(m_kwin->input(KWinSession::pointerTo(buttons[1])
            + QStringList { QStringLiteral("click"), QStringLiteral("1") }));
    } else {
        // What the window menu's Close and Alt+F4 do: xdg_toplevel.close.
        SENT(m_kwin->act(main.id, QStringLiteral("w.closeWindow();")));
    }
    QVERIFY2(endsOnClose(), qPrintable(m_why));
}

void KdeWindowTest::newWallLandsInTheMiddle()
{
    SceneModel scene;
    QVERIFY2(launch(&scene), qPrintable(m_why));
    SENT(m_program->click(addWall));
    scene.add(scene.picture(assetPath(QStringLiteral("wall.png")), Layout::wall), newWallPlace);
    SHOWS(scene);
}

// ---------------------------------------------------------------------------------------------
// Dragging the pieces

void KdeWindowTest::dragsAPawn(PawnDrag (*fromRow)(const SceneModel& opening))
{
    SceneModel scene;
    QVERIFY2(launch(&scene), qPrintable(m_why));
    const PawnDrag drag = fromRow(scene);
    SENT(m_program->drag(drag.from, drag.path, drag.button));
    scene.moveTo(drag.pawn, drag.landsAt);
    SHOWS(scene);
}

void KdeWindowTest::pawnFollowsTheMouse_data()
{
    addPawnFollowsTheMouseRows();
}

void KdeWindowTest::pawnFollowsTheMouse()
{
    dragsAPawn(pawnFollowsTheMouseRow);
}

void KdeWindowTest::pawnDraggedOffTheWindow_data()
{
    addPawnDraggedOffTheWindowRows({ { 760, 228 }, { 760, 560 }, { 300, 400 } });
}

void KdeWindowTest::pawnDraggedOffTheWindow()
{
    dragsAPawn(pawnDraggedOffTheWindowRow);
}

void KdeWindowTest::fiveWallsStackAndEachDragTakesTheTopOne()
{
    SceneModel scene;
    QVERIFY2(launch(&scene), qPrintable(m_why));
    const QImage wall = scene.picture(assetPath(QStringLiteral("wall.png")), Layout::wall);
    // The pointer moves to the button once, and all five clicks go out in a single batch with a
    // pause after each.
    QStringList clicks = KWinSession::pointerTo(m_program->onScreen(addWall));
    for (int i = 0; i < 5; ++i)
        clicks << QStringLiteral("click") << QStringLiteral("1") << QStringLiteral("wait")
               << QStringLiteral("120");
    SENT(m_kwin->input(clicks));
    QList<int> walls;
    for (int i = 0; i < 5; ++i)
        walls << scene.add(wall, newWallPlace);
    SHOWS(scene);

    // This point lies on every wall still in the stack, so the same grab works for each round.
    const QPoint grab = newWallPlace + QPoint(40, 5);
    for (int i = 0; i < 5; ++i) {
        const QPoint to(150, 60 + 40 * i);
        SENT(m_program->drag(grab, { to }));
        // The wall added last lies on top, so round 0 moves walls[4] and round 4 moves walls[0].
        // The offset of the grab within the wall is kept: dropping at (150, 60) puts the corner at
        // (110, 55), and the last wall ends at (110, 215).
        scene.moveTo(walls[4 - i], newWallPlace + to - grab);
        SHOWS(scene);
    }
}

// ---------------------------------------------------------------------------------------------
// Turning walls

void KdeWindowTest::doubleClickTurnsAWall_data()
{
    addWallPictureRows();
}

void KdeWindowTest::doubleClickTurnsAWall()
{
    QFETCH(Files, files);
    SceneModel scene;
    QVERIFY2(launch(&scene, files), qPrintable(m_why));
    const QString folder = m_program->folder();
    SENT(m_program->click(addWall));
    const int wall = scene.add(
        scene.picture(assetPath(QStringLiteral("wall.png")), Layout::wall), newWallPlace);
    SHOWS(scene);

    // The turned wall is 10 by 80 with its corner at (396, 225), so the next double-click, at
    // (401, 265), hits its middle. Waiting for the screen in between also keeps the two
    // double-clicks from running together.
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

void KdeWindowTest::badWallPictureShowsAnErrorBox_data()
{
    QTest::addColumn<QString>("dismiss");
    QTest::newRow("Return dismisses") << QStringLiteral("Return");
    QTest::newRow("OK dismisses") << QStringLiteral("OK");
}

void KdeWindowTest::badWallPictureShowsAnErrorBox()
{
    QFETCH(QString, dismiss);
    SceneModel scene;
    int wall = -1;
    KWinView box;
    QVERIFY2(openErrorBox(&scene, &wall, &box), qPrintable(m_why));

    // Clicks on the board beside the box do not hide the box behind the board: each time it
    // stays over it, active.
    const QRectF inWindow = m_program->main().client;
    for (const QPoint beside : { QPoint(60, 60), QPoint(120, 400), QPoint(60, 60) }) {
        // A click inside the box would prove nothing about the stacking, so each point is first
        // checked to lie outside it.
        QVERIFY(!box.frame.contains(inWindow.topLeft() + beside));
        SENT(m_program->click(beside));
        QVERIFY2(waitUntil([&] { return boxOverMain(&box); }),
            "the error box went behind the main window");
    }
    // And the box is what the screen shows there.
    const QImage shown = m_kwin->grab(box.client);
    // The box's area relative to the window, widened to whole logical pixels and then scaled, cuts
    // out the piece of board that would show if the box were hidden. More than half of the pixels
    // must differ from it.
    const QRect underBox
        = scaledRect(box.client.translated(-inWindow.topLeft()).toAlignedRect(), scale());
    QVERIFY(
        mismatch(shown, scene.render().copy(underBox)).pixels > shown.width() * shown.height() / 2);

    if (dismiss == QStringLiteral("Return")) {
        SENT(m_kwin->input({ QStringLiteral("key"), QString::number(linuxKeyReturn) }));
    } else {
        // OK is the box's only button, at its lower right corner.
        const QPointF ok = box.client.bottomRight() - QPointF(30, 22);
        SENT(m_kwin->input(KWinSession::pointerTo(ok)
            + QStringList { QStringLiteral("click"), QStringLiteral("1") }));
    }
    QVERIFY2(waitUntil([&] { return m_program->others().isEmpty(); }), "the error box stayed");

    // The wall is exactly as it was, and the board goes on working.
    SHOWS(scene);
    // Bounds come from the model, which was never told of a turn, so the drag works only if the
    // failed double-click left the wall where it was.
    const QRect before = scene.bounds(wall);
    const QPoint grab = before.center();
    SENT(m_program->drag(grab, { QPoint(120, 100) }));
    scene.moveTo(wall, before.topLeft() + QPoint(120, 100) - grab);
    SHOWS(scene);
}

// ---------------------------------------------------------------------------------------------
// The rules

void KdeWindowTest::rulesCoverTheWindowUntilXClosesThem()
{
    SceneModel opening;
    QVERIFY2(launch(&opening), qPrintable(m_why));
    SENT(m_program->click(showRules));
    const QImage overlay = rulesOverlay(scale());
    SHOWS(overlay, rulesIgnoringX());
    const QRect x = scaledRect(Layout::closeRulesButton, scale());
    // The comparison above ignored the close button, so this makes sure something is drawn there
    // on top of the plain overlay.
    QVERIFY(mismatch(m_lastShot.copy(x), overlay.copy(x)).pixels > 0);

    // Tries to drag a pawn through the rules. If the pawn moved underneath, the comparison with
    // the untouched opening scene after closing would fail.
    SENT(m_program->drag(Layout::pawns[0].box.center(), { QPoint(300, 300) }));
    SHOWS(overlay, rulesIgnoringX());

    SENT(m_program->click(closeRules));
    SHOWS(opening);
}

// ---------------------------------------------------------------------------------------------
// The output's scale changes while the program runs

void KdeWindowTest::picturesAreDrawnAgainWhenTheScaleChanges()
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
    // Goes to another scale and back, so the pictures are redrawn both larger and smaller: a start
    // at 1 gives 2 then 1, a start at 1.5 gives 1 then 1.5.
    for (const qreal next : { started > 1 ? 1.0 : 2.0, started }) {
        SENT(m_kwin->setScale(next));
        QVERIFY2(drawnAgainAt(next, scene.position(light)), qPrintable(m_why));
    }
}

void KdeWindowTest::errorBoxStaysOverTheBoardWhenTheScaleChanges()
{
    SceneModel scene;
    int wall = -1;
    KWinView box;
    QVERIFY2(openErrorBox(&scene, &wall, &box), qPrintable(m_why));

    const qreal started = scale();
    const qreal next = started > 1 ? 1.0 : 2.0;
    SENT(m_kwin->setScale(next));
    // Changing the scale moves and redraws both windows, so stacking, focus and containment are
    // polled until they hold again.
    QVERIFY2(waitUntil([&] { return boxOverMain(&box); }),
        "the error box went away or behind the main window when the scale changed");
    SENT(m_kwin->input({ QStringLiteral("key"), QString::number(linuxKeyReturn) }));
    QVERIFY2(waitUntil([&] { return m_program->others().isEmpty(); }), "the error box stayed");

    // Checked after the box has gone, because the expected scene does not contain it and the box
    // would count as a mismatch.
    QVERIFY2(drawnAgainAt(next, scene.position(0)), qPrintable(m_why));
    SENT(m_kwin->setScale(started));
    QVERIFY2(drawnAgainAt(started, scene.position(0)), qPrintable(m_why));
    // The scene was modelled at the starting scale, so it can be compared with the screen again
    // only now that this scale is back.
    SHOWS(scene);
    const QRect before = scene.bounds(wall);
    // A last drag shows that the program still maps pointer positions correctly after two scale
    // changes, and that the wall can still be moved.
    SENT(m_program->drag(before.center(), { QPoint(120, 100) }));
    scene.moveTo(wall, before.topLeft() + QPoint(120, 100) - before.center());
    SHOWS(scene);
}

QTEST_MAIN(KdeWindowTest)
#include "tst_kdewindow.moc"
