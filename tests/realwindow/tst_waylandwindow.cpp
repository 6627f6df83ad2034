#include "imagemeasures.h"
#include "scene.h"
#include "screenwaits.h"
#include "sharedrows.h"
#include "testpictures.h"
#include "waylandprogram.h"
#include "waylandsession.h"

#include <QLibraryInfo>
#include <QVersionNumber>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

constexpr QPoint addWall { 241, 484 }; // the middle of "Добавить перегородку"
constexpr QPoint showRules { 486, 484 }; // the middle of "Правила"
constexpr QPoint closeRules { 700, 11 }; // the middle of "X"
// sway draws the frame: the program sees none, so a new wall lands in the client area's middle.
constexpr QPoint newWallPlace { 356, 265 };

} // namespace

// The built program on Qt's Wayland platform under sway, at the output scale that
// BREVANTA_WAYLAND_SCALE gives (1 unless set): real pointer and key events reach it through
// the compositor, and every result is read off screenshots and off sway's window tree.
class WaylandWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void windowFloatsAtItsFixedSize();
    void compositorCannotResizeIt_data();
    void compositorCannotResizeIt();
    void newWallLandsInTheMiddle();
    void closingTheWindowEndsTheProgram();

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
    void picturesAreSharpAtAFractionalScale();
    void picturesAreDrawnAgainWhenModeAndScaleChangeTogether();
    void picturesAreDrawnAgainOnAnOutputOfAnotherScale();

private:
    qreal scale() const { return m_wayland->scale(); }
    bool launch(SceneModel* opening, const Files& files = {});
    bool onWholeDevicePixels();
    // At 1.5, whether the client area's corner lies on a whole device pixel.
    bool cornerOnWholeDevicePixel() const;
    // Starts the program, drags a pawn as the current row says and checks where it lands.
    void dragsAPawn(PawnDrag (*fromRow)(const SceneModel& opening));
    bool shows(const QImage& expected, const QImage& ignored = QImage());
    bool shows(const SceneModel& scene) { return shows(scene.render(), scene.blendedEdges()); }
    bool showsNearItsPlace(const SceneModel& scene);
    bool boxOverMain(SwayView* box) const;
    bool openErrorBox(SceneModel* scene, int* wall, SwayView* box);
    bool drawnAgainAt(qreal next, QPoint lightPawnAt);
    QImage rulesIgnoringX() const
    {
        return ignoring(
            rulesOverlay(scale()).size(), { scaledRect(Layout::closeRulesButton, scale()) });
    }

    qreal m_sessionScale = 1;
    std::unique_ptr<WaylandSession> m_wayland;
    std::unique_ptr<WaylandProgram> m_program;
    QImage m_lastShot;
    QString m_why;
};

#define SHOWS(...) QVERIFY2(shows(__VA_ARGS__), qPrintable(m_why))
#define SENT(...) QVERIFY2(__VA_ARGS__, qPrintable(m_wayland->lastFailure()))

void WaylandWindowTest::initTestCase()
{
    if (qEnvironmentVariableIsSet("BREVANTA_WAYLAND_SCALE"))
        m_sessionScale = qEnvironmentVariable("BREVANTA_WAYLAND_SCALE").toDouble();
    m_wayland = std::make_unique<WaylandSession>();
    QString error;
    QVERIFY2(m_wayland->start(m_sessionScale, &error), qPrintable(error));
}

void WaylandWindowTest::cleanup()
{
    m_program.reset();
    if (scale() != m_sessionScale)
        QVERIFY(m_wayland->setScale(m_sessionScale));
    // The next test starts on an empty desktop.
    QVERIFY(waitUntil([this] { return m_wayland->views().isEmpty(); }));
}

bool WaylandWindowTest::launch(SceneModel* opening, const Files& files)
{
    m_program = std::make_unique<WaylandProgram>(*m_wayland);
    if (!m_program->start(files, &m_why))
        return false;
    if (!onWholeDevicePixels()) {
        m_why = m_wayland->lastFailure();
        return false;
    }
    return waitForOpening(*m_program, scale(), opening, &m_why);
}

// At a fractional scale, puts the window where its corner falls on a whole device pixel: sway
// draws a window from anywhere else filtered across pixels, which is not what the program drew.
bool WaylandWindowTest::onWholeDevicePixels()
{
    if (scale() == std::floor(scale()))
        return true;
    // Every logical coordinate that is a multiple of 2 is a whole device pixel at 1.5. Where
    // the client area lies against the place sway moves the window to depends on its frame:
    // each of the four parities is tried.
    for (const QPoint place :
        { QPoint(400, 300), QPoint(401, 300), QPoint(400, 301), QPoint(401, 301) }) {
        const QPoint before = m_program->main().client.topLeft();
        if (!m_wayland->sway(QStringLiteral("[con_id=%1] move position %2 %3")
                                 .arg(m_program->main().id)
                                 .arg(place.x())
                                 .arg(place.y())))
            return false;
        waitUntil([&] { return m_program->main().client.topLeft() != before; }, 1000);
        if (cornerOnWholeDevicePixel())
            return true;
    }
    return false;
}

bool WaylandWindowTest::cornerOnWholeDevicePixel() const
{
    const QPoint at = m_program->main().client.topLeft();
    return at.x() % 2 == 0 && at.y() % 2 == 0;
}

bool WaylandWindowTest::shows(const QImage& expected, const QImage& ignored)
{
    return waitUntilShown(*m_program, expected, ignored, &m_lastShot, &m_why);
}

// Whether the window shows the scene whole, within two pixels of where sway's tree places it:
// where a window is smaller than the area sway gives it, sway 1.7 draws it a pixel off the
// middle that its tree gives.
bool WaylandWindowTest::showsNearItsPlace(const SceneModel& scene)
{
    m_program->park();
    const QImage expected = scene.render();
    const int reach = qRound(2 * scale());
    Mismatch last;
    const bool shown = waitUntil([&] {
        m_lastShot = m_wayland->grab(m_program->main().client.adjusted(-2, -2, 2, 2));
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

// The program's one other window, a window of its own over the main one: floating above it,
// within it, with the focus.
bool WaylandWindowTest::boxOverMain(SwayView* box) const
{
    const QList<SwayView> others = m_program->others();
    const SwayView main = m_program->main();
    if (others.size() != 1 || main.id == 0)
        return false;
    *box = others.first();
    return box->floating && box->focused && box->stacking > main.stacking
        && main.client.contains(box->client);
}

// Starts the program with a 02.png that breaks off, adds a wall and double-clicks it, and
// waits for the error box over the main window; *scene is the board then, *wall the wall's
// piece. On failure m_why says what went wrong.
bool WaylandWindowTest::openErrorBox(SceneModel* scene, int* wall, SwayView* box)
{
    if (!launch(scene, { { QStringLiteral("02.png"), truncatedPicture() } }))
        return false;
    if (!m_program->click(addWall)) {
        m_why = m_wayland->lastFailure();
        return false;
    }
    *wall = scene->add(
        scene->picture(assetPath(QStringLiteral("wall.png")), Layout::wall), newWallPlace);
    if (!shows(*scene))
        return false;
    if (!m_program->doubleClick(newWallPlace + QPoint(40, 5))) {
        m_why = m_wayland->lastFailure();
        return false;
    }
    if (!waitUntil([&] { return boxOverMain(box); })) {
        m_why = QStringLiteral("no error box over the main window");
        return false;
    }
    return true;
}

// Whether the window shows, at a new scale, the opening scene with the new wall and the light
// pawn at a place, drawn as a program started at that scale draws it, and sharp.
bool WaylandWindowTest::drawnAgainAt(qreal next, QPoint lightPawnAt)
{
    // Wholly on the output, whose logical size changed. The window may be mapped anew
    // meanwhile, under another id, and sway centres it then.
    if (!waitUntil([&] {
            const qint64 id = m_program->main().id;
            return id != 0
                && m_wayland->sway(QStringLiteral("[con_id=%1] move position center").arg(id));
        })) {
        m_why = m_wayland->lastFailure();
        return false;
    }
    m_program->park();
    // The captions are text, drawn as the fonts are at that density: taken from the shot,
    // once it shows them.
    const QRect button = scaledRect(Layout::addWallButton, next);
    const QImage uncaptioned = SceneModel(QImage(), next).render().copy(button);
    Mismatch last;
    SceneModel rescaled;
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
    if (m_program->main().client.size() != Layout::client) {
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

// ---------------------------------------------------------------------------------------------
// What the compositor sees

void WaylandWindowTest::windowFloatsAtItsFixedSize()
{
    SceneModel opening;
    QVERIFY2(launch(&opening), qPrintable(m_why));
    const SwayView main = m_program->main();
    QCOMPARE(main.name, QStringLiteral("Brevanta"));
    // The desktop entry's name, which Qt gives as the app id.
    QCOMPARE(main.appId, QStringLiteral("org.brevanta.Brevanta"));
    QVERIFY(main.floating);
    QVERIFY(main.focused);
    QCOMPARE(main.client.size(), Layout::client);
    QCOMPARE(m_program->shot().size(), scaledRect(QRect(QPoint(), Layout::client), scale()).size());
}

void WaylandWindowTest::compositorCannotResizeIt_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("resize set") << QStringLiteral("resize set 900 700");
    QTest::newRow("resize grow") << QStringLiteral("resize grow width 100 px");
    QTest::newRow("tiled") << QStringLiteral("floating disable");
}

void WaylandWindowTest::compositorCannotResizeIt()
{
    QFETCH(QString, command);
    SceneModel opening;
    QVERIFY2(launch(&opening), qPrintable(m_why));
    const qint64 id = m_program->main().id;
    SENT(m_wayland->sway(QStringLiteral("[con_id=%1] %2").arg(id).arg(command)));
    // The window keeps its size and shows the same scene, wherever the compositor puts it.
    // The window's own surface keeps its size, whatever area sway gives it.
    QCOMPARE(m_program->main().client.size(), Layout::client);
    QVERIFY2(showsNearItsPlace(opening), qPrintable(m_why));
    QCOMPARE(m_program->main().client.size(), Layout::client);
    // Floating again, it shows the same scene.
    if (command.startsWith(QStringLiteral("floating"))) {
        SENT(m_wayland->sway(QStringLiteral("[con_id=%1] floating enable").arg(id)));
        SHOWS(opening);
    }
}

void WaylandWindowTest::newWallLandsInTheMiddle()
{
    SceneModel scene;
    QVERIFY2(launch(&scene), qPrintable(m_why));
    SENT(m_program->click(addWall));
    scene.add(scene.picture(assetPath(QStringLiteral("wall.png")), Layout::wall), newWallPlace);
    SHOWS(scene);
}

void WaylandWindowTest::closingTheWindowEndsTheProgram()
{
    SceneModel opening;
    QVERIFY2(launch(&opening), qPrintable(m_why));
    // What the compositor's close button or key sends: xdg_toplevel.close.
    SENT(m_wayland->sway(QStringLiteral("[con_id=%1] kill").arg(m_program->main().id)));
    int exitCode = -1;
    QVERIFY2(m_program->waitForExit(10000, &exitCode), "the program is still running");
    QCOMPARE(exitCode, 0);
}

// ---------------------------------------------------------------------------------------------
// Dragging the pieces

void WaylandWindowTest::dragsAPawn(PawnDrag (*fromRow)(const SceneModel& opening))
{
    SceneModel scene;
    QVERIFY2(launch(&scene), qPrintable(m_why));
    const PawnDrag drag = fromRow(scene);
    SENT(m_program->drag(drag.from, drag.path, drag.button));
    scene.moveTo(drag.pawn, drag.landsAt);
    SHOWS(scene);
}

void WaylandWindowTest::pawnFollowsTheMouse_data()
{
    addPawnFollowsTheMouseRows();
}

void WaylandWindowTest::pawnFollowsTheMouse()
{
    dragsAPawn(pawnFollowsTheMouseRow);
}

void WaylandWindowTest::pawnDraggedOffTheWindow_data()
{
    addPawnDraggedOffTheWindowRows({ { 760, 228 }, { 760, 560 }, { 300, 400 } });
}

void WaylandWindowTest::pawnDraggedOffTheWindow()
{
    dragsAPawn(pawnDraggedOffTheWindowRow);
}

void WaylandWindowTest::fiveWallsStackAndEachDragTakesTheTopOne()
{
    SceneModel scene;
    QVERIFY2(launch(&scene), qPrintable(m_why));
    const QImage wall = scene.picture(assetPath(QStringLiteral("wall.png")), Layout::wall);
    QStringList clicks = WaylandSession::pointerTo(m_program->onScreen(addWall));
    for (int i = 0; i < 5; ++i)
        clicks << QStringLiteral("click") << QStringLiteral("1") << QStringLiteral("wait")
               << QStringLiteral("120");
    SENT(m_wayland->pointer(clicks));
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

void WaylandWindowTest::doubleClickTurnsAWall_data()
{
    addWallPictureRows();
}

void WaylandWindowTest::doubleClickTurnsAWall()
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

void WaylandWindowTest::badWallPictureShowsAnErrorBox_data()
{
    QTest::addColumn<QString>("dismiss");
    QTest::newRow("Return dismisses") << QStringLiteral("Return");
    QTest::newRow("OK dismisses") << QStringLiteral("OK");
}

void WaylandWindowTest::badWallPictureShowsAnErrorBox()
{
    QFETCH(QString, dismiss);
    SceneModel scene;
    int wall = -1;
    SwayView box;
    QVERIFY2(openErrorBox(&scene, &wall, &box), qPrintable(m_why));
    QCOMPARE(box.name, QStringLiteral("brevanta"));

    // Clicks on the board beside the box do not hide the box behind the board: each time it
    // comes back over it, with the focus.
    const QRect inWindow(m_program->main().client.topLeft(), Layout::client);
    for (const QPoint beside : { QPoint(60, 60), QPoint(120, 400), QPoint(60, 60) }) {
        QVERIFY(!box.client.contains(inWindow.topLeft() + beside));
        SENT(m_program->click(beside));
        QVERIFY2(waitUntil([&] { return boxOverMain(&box); }),
            "the error box went behind the main window");
    }
    // And the box is what the screen shows there.
    const QImage shown = m_wayland->grab(box.client);
    const QRect underBox = scaledRect(box.client.translated(-inWindow.topLeft()), scale());
    QVERIFY(
        mismatch(shown, scene.render().copy(underBox)).pixels > shown.width() * shown.height() / 2);

    if (dismiss == QStringLiteral("Return")) {
        SENT(m_wayland->keys({ QStringLiteral("-k"), QStringLiteral("Return") }));
    } else {
        // OK is the box's only button, at its lower right corner, wherever the box is now.
        QVERIFY(waitUntil([&] { return boxOverMain(&box); }));
        const QPoint ok = box.client.bottomRight() - QPoint(30, 22);
        SENT(m_wayland->pointer(WaylandSession::pointerTo((QPointF(ok) * scale()).toPoint())
            + QStringList { QStringLiteral("click"), QStringLiteral("1") }));
    }
    QVERIFY2(waitUntil([&] { return m_program->others().isEmpty(); }), "the error box stayed");

    // The wall is exactly as it was, and the board goes on working.
    SHOWS(scene);
    const QRect before = scene.bounds(wall);
    const QPoint grab = before.center();
    SENT(m_program->drag(grab, { QPoint(120, 100) }));
    scene.moveTo(wall, before.topLeft() + QPoint(120, 100) - grab);
    SHOWS(scene);
}

// ---------------------------------------------------------------------------------------------
// The rules

void WaylandWindowTest::rulesCoverTheWindowUntilXClosesThem()
{
    SceneModel opening;
    QVERIFY2(launch(&opening), qPrintable(m_why));
    SENT(m_program->click(showRules));
    const QImage overlay = rulesOverlay(scale());
    SHOWS(overlay, rulesIgnoringX());
    const QRect x = scaledRect(Layout::closeRulesButton, scale());
    QVERIFY(mismatch(m_lastShot.copy(x), overlay.copy(x)).pixels > 0);

    // The overlay takes the mouse too: a drag where a pawn stands moves nothing.
    SENT(m_program->drag(Layout::pawns[0].box.center(), { QPoint(300, 300) }));
    SHOWS(overlay, rulesIgnoringX());

    SENT(m_program->click(closeRules));
    SHOWS(opening);
}

// ---------------------------------------------------------------------------------------------
// The output's scale changes while the program runs

void WaylandWindowTest::picturesAreDrawnAgainWhenTheScaleChanges()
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

    // To the other scale and back: each time every picture is drawn at the new density,
    // exactly as a program started there draws it, and the layout and the pieces stay.
    const qreal started = scale();
    for (const qreal next : { started > 1 ? 1.0 : 2.0, started }) {
        SENT(m_wayland->setScale(next));
        QVERIFY2(drawnAgainAt(next, scene.position(light)), qPrintable(m_why));
    }
}

void WaylandWindowTest::errorBoxStaysOverTheBoardWhenTheScaleChanges()
{
    SceneModel scene;
    int wall = -1;
    SwayView box;
    QVERIFY2(openErrorBox(&scene, &wall, &box), qPrintable(m_why));

    // The box stays over the board, with the focus, and still blocks it.
    const qreal started = scale();
    const qreal next = started > 1 ? 1.0 : 2.0;
    SENT(m_wayland->setScale(next));
    QVERIFY2(waitUntil([&] { return boxOverMain(&box); }),
        "the error box went away or behind the main window when the scale changed");
    SENT(m_wayland->keys({ QStringLiteral("-k"), QStringLiteral("Return") }));
    QVERIFY2(waitUntil([&] { return m_program->others().isEmpty(); }), "the error box stayed");

    // Answered, the board is drawn again at the new density, as it was, and goes on working.
    QVERIFY2(drawnAgainAt(next, scene.position(0)), qPrintable(m_why));
    SENT(m_wayland->setScale(started));
    QVERIFY2(drawnAgainAt(started, scene.position(0)), qPrintable(m_why));
    SHOWS(scene);
    const QRect before = scene.bounds(wall);
    SENT(m_program->drag(before.center(), { QPoint(120, 100) }));
    scene.moveTo(wall, before.topLeft() + QPoint(120, 100) - before.center());
    SHOWS(scene);
}

void WaylandWindowTest::picturesAreDrawnAgainWhenModeAndScaleChangeTogether()
{
    // 1280 x 720 at scale 1, then 2560 x 1440 at scale 2: the output's logical size stays, and
    // Qt sends no signal of its own. Qt 6.5 and later hear the new scale from the compositor
    // and draw the window again themselves; on Qt 6.4 the program hears it on a Wayland
    // connection of its own and gives the window a new platform window.
    const QSize mode = m_wayland->mode();
    const qreal started = scale();
    SENT(m_wayland->setMode(QSize(1280, 720), 1));
    SceneModel scene;
    QVERIFY2(launch(&scene), qPrintable(m_why));
    SENT(m_program->click(addWall));
    scene.add(scene.picture(assetPath(QStringLiteral("wall.png")), Layout::wall), newWallPlace);
    SHOWS(scene);
    SENT(m_wayland->setMode(QSize(2560, 1440), 2));
    QVERIFY2(drawnAgainAt(2, scene.position(0)), qPrintable(m_why));
    m_program.reset();
    SENT(m_wayland->setMode(mode, started));
}

void WaylandWindowTest::picturesAreDrawnAgainOnAnOutputOfAnotherScale()
{
    SceneModel scene;
    QVERIFY2(launch(&scene), qPrintable(m_why));
    SENT(m_program->click(addWall));
    scene.add(scene.picture(assetPath(QStringLiteral("wall.png")), Layout::wall), newWallPlace);
    SHOWS(scene);

    // A second output beside the first, at the other scale; the window goes there and back.
    const qreal started = scale();
    const qreal other = started > 1 ? 1.0 : 2.0;
    const QString second = m_wayland->addOutput(other);
    SENT(!second.isEmpty());
    const QString first = QStringLiteral("HEADLESS-1");
    for (const auto& [output, ratio] :
        { std::pair { second, other }, std::pair { first, started } }) {
        SENT(m_wayland->sway(QStringLiteral("[con_id=%1] move container to output %2")
                                 .arg(m_program->main().id)
                                 .arg(output)));
        QVERIFY2(drawnAgainAt(ratio, scene.position(0)), qPrintable(m_why));
    }
}

// Run at output scale 1.5 (the wayland_density_at_1.5 test).
void WaylandWindowTest::picturesAreSharpAtAFractionalScale()
{
    QVERIFY2(scale() != std::floor(scale()), "needs a fractional output scale");
    m_program = std::make_unique<WaylandProgram>(*m_wayland);
    QVERIFY2(m_program->startTraced({}, &m_why), qPrintable(m_why));
    SENT(onWholeDevicePixels());
    m_program->park();

    // The layout is the same in logical pixels, drawn at the output's density.
    const QImage plain = SceneModel::opening(QImage(), 1).render();
    const QImage model = SceneModel(QImage(), scale()).render();
    const QRect boardArea = scaledRect(QRect(20, 20, 320, 240), scale());
    // Drawn: at 1.5 the board photograph is scaled by another filter than the model's, some two
    // levels apart on average (it is pixel for pixel alike at whole scales).
    QVERIFY(waitUntil([&] {
        m_lastShot = m_program->shot();
        return m_lastShot.size() == model.size()
            && meanDifference(m_lastShot, boardArea, model, boardArea) < 4;
    }));
    QCOMPARE(m_program->main().client.size(), Layout::client);

    // Qt 6.5 and later draw at the output's own scale (wp_fractional_scale_v1): 1068 x 795
    // device pixels. Qt 6.4 knows whole buffer scales only: it draws at 2, 1424 x 1060, and
    // sway scales that down to the output.
    const bool fractional = QLibraryInfo::version() >= QVersionNumber(6, 5);
    const QSize buffer
        = (QSizeF(Layout::client) * (fractional ? scale() : std::ceil(scale()))).toSize();
    QCOMPARE(m_program->lastBufferSize(), buffer);
    // Placed again now that it is drawn at the output's ratio: the window first shown at the
    // ratio Qt starts with can end a logical pixel off the place it was moved to, half a
    // device pixel, where sway filters every picture across two pixels.
    SENT(onWholeDevicePixels());
    QVERIFY(waitUntil([&] {
        m_lastShot = m_program->shot();
        return m_lastShot.size() == model.size()
            && meanDifference(m_lastShot, boardArea, model, boardArea) < 4;
    }));

    // Every picture holds more fine detail than the 96-dpi scene blown up to this density.
    const QImage plainUp = scaledUp(plain, scale());
    QList<DetailRegion> regions
        = { { QStringLiteral("board"), m_lastShot, boardArea, plainUp, boardArea, 1.3 } };
    for (const Layout::Pawn& pawn : Layout::pawns) {
        const QString picture = assetPath(QString::fromLatin1(pawn.picture));
        const QRect drawn = fitProportionally(pictureSize(picture), pawn.box);
        const QRect inside
            = scaledRect(QRect(drawn.topLeft() + QPoint(12, 12), QSize(28, 28)), scale());
        regions.append(
            { QString::fromLatin1(pawn.picture), m_lastShot, inside, plainUp, inside, 1.3 });
    }
    SENT(m_program->click(showRules));
    const QImage board = m_lastShot;
    const QRect rulesArea = scaledRect(QRect(60, 60, 560, 380), scale());
    // Shown: the white sheet has covered the board, and stays as it is.
    QVERIFY(waitUntil([&] {
        const QImage before = m_lastShot;
        m_lastShot = m_program->shot();
        return meanDifference(m_lastShot, rulesArea, board, rulesArea) > 40 && m_lastShot == before;
    }));
    // The rules come from their rendering at twice the resolution, scaled down, as under X11
    // at 1.5. Measured on this machine: 5.8 on Qt 6.4 (drawn at 2, scaled down by sway), 3.1
    // on Qt 6.8 (drawn at 1.5 by the program), 3.1 under X11; 2.0 with the window on half a
    // device pixel.
    regions.append({ QStringLiteral("rules"), m_lastShot, rulesArea,
        scaledUp(rulesOverlay(1), scale()), rulesArea, 2.0 });
    // Still where every device pixel of the window is one of the output's.
    QVERIFY2(cornerOnWholeDevicePixel(), "the window moved off whole device pixels");
    const QStringList tooBlurred = tooLittleDetail(regions, scale());
    QVERIFY2(tooBlurred.isEmpty(), qPrintable(tooBlurred.join(QStringLiteral("; "))));
}

QTEST_MAIN(WaylandWindowTest)
#include "tst_waylandwindow.moc"
