#include "brevantaprocess.h"
#include "imagemeasures.h"
#include "scene.h"
#include "screenwaits.h"
#include "sharedrows.h"
#include "testpictures.h"
#include "xdesktop.h"

#include <QDir>
#include <QtTest>

#include <memory>

namespace {

constexpr QSize screenSize { 1600, 1200 };
constexpr QPoint addWall { 241, 484 }; // the middle of "Добавить перегородку"
constexpr QPoint showRules { 486, 484 }; // the middle of "Правила"
constexpr QPoint closeRules { 700, 11 }; // the middle of "X"

// Where a new wall goes: half the outer size of the framed window.
QPoint newWallPlace(QMargins frame)
{
    return QPoint((Layout::client.width() + frame.left() + frame.right()) / 2,
        (Layout::client.height() + frame.top() + frame.bottom()) / 2);
}

} // namespace

// The built program in a real X session: a window manager frames it, real pointer and key
// events reach it through the X server, and every result is read off screenshots and off the
// properties the window manager sees.
class RealWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void windowIsFixedAndTitledBrevanta();
    void windowManagerCannotResizeOrMaximiseIt_data();
    void windowManagerCannotResizeOrMaximiseIt();
    void newWallLandsAtHalfTheFramedWindowsSize();
    void closingTheWindowEndsTheProgram_data();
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

    void picturesAreSharpOnDenseScreens_data();
    void picturesAreSharpOnDenseScreens();

    void readmeScreenshots();

private:
    // Starts the program and waits until it shows its opening scene, which *opening receives.
    bool launch(SceneModel* opening, const BrevantaProcess::Options& options = {});
    // Polls screenshots until the window shows what is expected; on failure m_why says where
    // it differs and the pictures are kept for a look.
    // Starts the program, drags a pawn as the current row says and checks where it lands.
    void dragsAPawn(PawnDrag (*fromRow)(const SceneModel& opening));
    bool shows(const QImage& expected, const QImage& ignored = QImage());
    bool shows(const SceneModel& scene) { return shows(scene.render(), scene.blendedEdges()); }
    // The board with a new wall, the same wall turned, and the rules, at a scale factor.
    struct DenseScene {
        QImage board;
        QRect wall; // where the wall shows, in device pixels
        QImage turned; // the board once the wall is turned with the shipped 02.png
        QRect turnedWall;
        QImage rules;
        QSize boardPicture; // the photograph's size on the screen, in device pixels
    };
    bool denseScene(qreal scale, DenseScene* scene);
    DenseScene m_plain; // at 96 dpi

    std::unique_ptr<XDesktop> m_x;
    std::unique_ptr<BrevantaProcess> m_program;
    QImage m_lastShot;
    QString m_why;
};

#define SHOWS(...) QVERIFY2(shows(__VA_ARGS__), qPrintable(m_why))
// Input and X tools that must work; on failure the tool's complaint is shown.
#define SENT(...) QVERIFY2(__VA_ARGS__, qPrintable(m_x->lastFailure()))

void RealWindowTest::initTestCase()
{
    m_x = std::make_unique<XDesktop>();
    QString error;
    QVERIFY2(m_x->start(screenSize, &error), qPrintable(error));
}

void RealWindowTest::cleanup()
{
    m_program.reset();
    // The next test starts on an empty desktop.
    QVERIFY(waitUntil([this] { return m_x->clients().isEmpty(); }));
}

bool RealWindowTest::launch(SceneModel* opening, const BrevantaProcess::Options& options)
{
    m_program = std::make_unique<BrevantaProcess>(*m_x);
    if (!m_program->start(options, &m_why))
        return false;
    return waitForOpening(*m_program, 1, opening, &m_why);
}

bool RealWindowTest::shows(const QImage& expected, const QImage& ignored)
{
    return waitUntilShown(*m_program, expected, ignored, &m_lastShot, &m_why);
}

// ---------------------------------------------------------------------------------------------
// What the window manager sees

void RealWindowTest::windowIsFixedAndTitledBrevanta()
{
    SceneModel opening;
    QVERIFY2(launch(&opening), qPrintable(m_why));
    const QMap<QString, QString> props = m_x->properties(m_program->window(),
        { QStringLiteral("WM_NAME"), QStringLiteral("_NET_WM_NAME"),
            QStringLiteral("WM_NORMAL_HINTS"), QStringLiteral("_MOTIF_WM_HINTS"),
            QStringLiteral("_NET_WM_ALLOWED_ACTIONS") });
    QCOMPARE(props.value(QStringLiteral("WM_NAME")), QStringLiteral("\"Brevanta\""));
    QCOMPARE(props.value(QStringLiteral("_NET_WM_NAME")), QStringLiteral("\"Brevanta\""));

    const QString sizeHints = props.value(QStringLiteral("WM_NORMAL_HINTS"));
    QVERIFY2(sizeHints.contains(QStringLiteral("minimum size: 712 by 530")), qPrintable(sizeHints));
    QVERIFY2(sizeHints.contains(QStringLiteral("maximum size: 712 by 530")), qPrintable(sizeHints));
    QCOMPARE(m_program->clientRect().size(), Layout::client);

    // Motif hints: flags, functions, decorations. No maximise function or button.
    const QList<quint32> motif = numbersIn(props.value(QStringLiteral("_MOTIF_WM_HINTS")));
    QVERIFY2(motif.size() >= 3, qPrintable(props.value(QStringLiteral("_MOTIF_WM_HINTS"))));
    constexpr quint32 functionsGiven = 1, decorationsGiven = 2, all = 1;
    constexpr quint32 maximiseFunction = 0x10, maximiseButton = 0x40;
    QVERIFY(motif[0] & functionsGiven);
    QVERIFY(!(motif[1] & all) && !(motif[1] & maximiseFunction));
    QVERIFY(motif[0] & decorationsGiven);
    QVERIFY(!(motif[2] & all) && !(motif[2] & maximiseButton));

    // What the window manager concluded from them.
    const QString allowed = props.value(QStringLiteral("_NET_WM_ALLOWED_ACTIONS"));
    for (const char* action :
        { "_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MOVE" })
        QVERIFY2(allowed.contains(QString::fromLatin1(action)), action);
    for (const char* action :
        { "_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT" })
        QVERIFY2(!allowed.contains(QString::fromLatin1(action)), action);

    // The program's icon at every size built into it, given once the first frame is up.
    const QString iconProperty = QStringLiteral("_NET_WM_ICON");
    QString icon;
    QTRY_VERIFY2_WITH_TIMEOUT(
        (icon = m_x->properties(m_program->window(), { iconProperty }).value(iconProperty))
            .contains(QStringLiteral("Icon (128 x 128)")),
        qPrintable(icon), 5000);
    for (const int size : { 16, 32, 48, 64 })
        QVERIFY2(icon.contains(QStringLiteral("Icon (%1 x %1)").arg(size)), qPrintable(icon));

    // A real frame with a title bar.
    const QMargins frame = m_program->frame();
    QVERIFY(frame.top() > frame.bottom() && frame.left() >= 0 && frame.right() >= 0);
}

void RealWindowTest::windowManagerCannotResizeOrMaximiseIt_data()
{
    QTest::addColumn<QString>("attempt");
    QTest::newRow("maximise button of the title bar") << QStringLiteral("button");
    QTest::newRow("double-click on the title bar") << QStringLiteral("title");
    QTest::newRow("_NET_WM_STATE maximise request") << QStringLiteral("state");
    QTest::newRow("resize request") << QStringLiteral("resize");
    QTest::newRow("move and resize request") << QStringLiteral("moveresize");
    QTest::newRow("alt + right-button drag (openbox's resize)") << QStringLiteral("altdrag");
}

void RealWindowTest::windowManagerCannotResizeOrMaximiseIt()
{
    QFETCH(QString, attempt);
    SceneModel opening;
    QVERIFY2(launch(&opening), qPrintable(m_why));
    const XWindow window = m_program->window();
    const QString id = QString::number(window);
    const QRect client = m_program->clientRect();
    const QMargins frame = m_program->frame();
    const QRect outer = client.marginsAdded(frame);

    auto at = &XDesktop::pointerTo;
    bool sent = false;
    if (attempt == QStringLiteral("button")) {
        // Openbox draws it beside iconify even when the window cannot be maximised.
        sent = m_x->xdotool(at(QPoint(outer.right() - 26, outer.top() + 10))
            + QStringList { QStringLiteral("click"), QStringLiteral("1") });
    } else if (attempt == QStringLiteral("title")) {
        sent = m_x->xdotool(at(QPoint(outer.left() + 200, outer.top() + frame.top() / 2))
            + QStringList { QStringLiteral("click"), QStringLiteral("--repeat"),
                QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("40"),
                QStringLiteral("1") });
    } else if (attempt == QStringLiteral("state")) {
        m_x->run(QStringLiteral("wmctrl"),
            { QStringLiteral("-i"), QStringLiteral("-r"), id, QStringLiteral("-b"),
                QStringLiteral("add,maximized_vert,maximized_horz") },
            &sent);
    } else if (attempt == QStringLiteral("resize")) {
        sent = m_x->xdotool(
            { QStringLiteral("windowsize"), id, QStringLiteral("900"), QStringLiteral("700") });
    } else if (attempt == QStringLiteral("moveresize")) {
        m_x->run(QStringLiteral("wmctrl"),
            { QStringLiteral("-i"), QStringLiteral("-r"), id, QStringLiteral("-e"),
                QStringLiteral("0,-1,-1,1000,800") },
            &sent);
    } else if (attempt == QStringLiteral("altdrag")) {
        // Step by step: openbox starts resizing once it has handled the press, and only
        // moves that come after that resize the window.
        const QPoint from = client.topLeft() + QPoint(690, 510);
        sent = m_x->xdotool(at(from)
                   + QStringList { QStringLiteral("keydown"), QStringLiteral("alt"),
                       QStringLiteral("mousedown"), QStringLiteral("3") })
            && m_x->windowManagerRoundTrip(window) && m_x->xdotool(at(from + QPoint(80, 60)))
            && m_x->windowManagerRoundTrip(window) && m_x->xdotool(at(from + QPoint(160, 120)))
            && m_x->windowManagerRoundTrip(window)
            && m_x->xdotool({ QStringLiteral("mouseup"), QStringLiteral("3"),
                QStringLiteral("keyup"), QStringLiteral("alt") });
    }
    SENT(sent);
    QVERIFY(m_x->windowManagerRoundTrip(window));

    QCOMPARE(m_x->geometry(window), client);
    QCOMPARE(m_x->frameExtents(window), frame);
    const QString state = m_x->properties(window, { QStringLiteral("_NET_WM_STATE") })
                              .value(QStringLiteral("_NET_WM_STATE"));
    QVERIFY2(!state.contains(QStringLiteral("MAXIMIZED")), qPrintable(state));
    SHOWS(opening);
}

void RealWindowTest::newWallLandsAtHalfTheFramedWindowsSize()
{
    SceneModel scene;
    QVERIFY2(launch(&scene), qPrintable(m_why));
    const QMargins frame = m_program->frame();
    const QPoint place = newWallPlace(frame);
    // Right of and below the client area's centre by half the frame's sizes.
    QCOMPARE(place,
        QPoint(356 + (frame.left() + frame.right()) / 2, 265 + (frame.top() + frame.bottom()) / 2));
    QVERIFY(place.x() > 356 && place.y() > 265);

    SENT(m_program->click(addWall));
    scene.add(decodedAt(assetPath(QStringLiteral("wall.png")), Layout::wall), place);
    SHOWS(scene);
}

void RealWindowTest::closingTheWindowEndsTheProgram_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Alt+F4") << QStringLiteral("keys");
    QTest::newRow("close button of the title bar") << QStringLiteral("button");
    QTest::newRow("_NET_CLOSE_WINDOW request") << QStringLiteral("request");
}

void RealWindowTest::closingTheWindowEndsTheProgram()
{
    QFETCH(QString, how);
    SceneModel opening;
    QVERIFY2(launch(&opening), qPrintable(m_why));
    const QString id = QString::number(m_program->window());
    const QRect outer = m_program->clientRect().marginsAdded(m_program->frame());
    bool sent = false;
    if (how == QStringLiteral("keys")) {
        sent = m_x->xdotool({ QStringLiteral("windowactivate"), QStringLiteral("--sync"), id,
            QStringLiteral("key"), QStringLiteral("alt+F4") });
    } else if (how == QStringLiteral("button")) {
        sent = m_x->xdotool(XDesktop::pointerTo(QPoint(outer.right() - 10, outer.top() + 10))
            + QStringList { QStringLiteral("click"), QStringLiteral("1") });
    } else {
        m_x->run(
            QStringLiteral("wmctrl"), { QStringLiteral("-i"), QStringLiteral("-c"), id }, &sent);
    }
    SENT(sent);
    int exitCode = -1;
    QVERIFY2(m_program->waitForExit(10000, &exitCode), "the program is still running");
    QCOMPARE(exitCode, 0);
}

// ---------------------------------------------------------------------------------------------
// Dragging the pieces

void RealWindowTest::dragsAPawn(PawnDrag (*fromRow)(const SceneModel& opening))
{
    SceneModel scene;
    QVERIFY2(launch(&scene), qPrintable(m_why));
    const PawnDrag drag = fromRow(scene);
    SENT(m_program->drag(drag.from, drag.path, drag.button));
    scene.moveTo(drag.pawn, drag.landsAt);
    SHOWS(scene);
}

void RealWindowTest::pawnFollowsTheMouse_data()
{
    addPawnFollowsTheMouseRows();
    QTest::newRow("Image4, left button") << 2 << 1 << QPoint(40, 12) << QPoint(500, 420);
}

void RealWindowTest::pawnFollowsTheMouse()
{
    dragsAPawn(pawnFollowsTheMouseRow);
}

void RealWindowTest::pawnDraggedOffTheWindow_data()
{
    addPawnDraggedOffTheWindowRows({ { 800, 228 }, { 800, 600 }, { 300, 400 } });
    QTest::newRow("let go past the lower right corner")
        << QList<QPoint> { { 760, 600 } } << QPoint(659, 478);
    QTest::newRow("let go over the title bar, up and left")
        << QList<QPoint> { { -40, -15 } } << QPoint(0, 0);
}

void RealWindowTest::pawnDraggedOffTheWindow()
{
    dragsAPawn(pawnDraggedOffTheWindowRow);
}

void RealWindowTest::fiveWallsStackAndEachDragTakesTheTopOne()
{
    SceneModel scene;
    QVERIFY2(launch(&scene), qPrintable(m_why));
    const QPoint place = newWallPlace(m_program->frame());
    const QImage wall = decodedAt(assetPath(QStringLiteral("wall.png")), Layout::wall);
    QList<int> walls;
    // Five clicks in a row, as quick as a user's.
    SENT(m_x->xdotool(XDesktop::pointerTo(m_program->onScreen(addWall))
        + QStringList { QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("5"),
            QStringLiteral("--delay"), QStringLiteral("120"), QStringLiteral("1") }));
    SENT(m_program->waitForWindowManager());
    for (int i = 0; i < 5; ++i)
        walls << scene.add(wall, place);
    SHOWS(scene);

    // Each drag takes the top one away; the others stay until the last has gone.
    const QPoint grab = place + QPoint(40, 5);
    for (int i = 0; i < 5; ++i) {
        const QPoint to(150, 60 + 40 * i);
        SENT(m_program->drag(grab, { to }));
        scene.moveTo(walls[4 - i], place + to - grab);
        SHOWS(scene);
    }
}

// ---------------------------------------------------------------------------------------------
// Turning walls

void RealWindowTest::doubleClickTurnsAWall_data()
{
    addWallPictureRows();
}

void RealWindowTest::doubleClickTurnsAWall()
{
    QFETCH(Files, files);
    SceneModel scene;
    QVERIFY2(launch(&scene, { .filesInFolder = files }), qPrintable(m_why));
    const QString folder = m_program->folder();
    const QPoint place = newWallPlace(m_program->frame());
    SENT(m_program->click(addWall));
    const int wall
        = scene.add(decodedAt(assetPath(QStringLiteral("wall.png")), Layout::wall), place);
    SHOWS(scene);

    // About a fixed point: horizontal at L,T turns vertical at L+40,T-40, and back.
    SENT(m_program->doubleClick(place + QPoint(40, 5)));
    scene.replace(wall,
        decodedAt(folderOrShipped(folder, files, QStringLiteral("02.png")), { 10, 80 }),
        place + QPoint(40, -40));
    SHOWS(scene);

    SENT(m_program->doubleClick(place + QPoint(45, 0)));
    scene.replace(wall,
        decodedAt(folderOrShipped(folder, files, QStringLiteral("01.png")), Layout::wall), place);
    SHOWS(scene);
}

void RealWindowTest::badWallPictureShowsAnErrorBox_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<bool>("firstTurnWorks");
    QTest::addColumn<QString>("dismiss");

    const Files corrupt02 { { QStringLiteral("02.png"), truncatedPicture() } };
    const Files corrupt01 { { QStringLiteral("01.png"), truncatedPicture() },
        { QStringLiteral("02.png"), stripedWall(Qt::Vertical) } };
    QTest::newRow("corrupt 02.png, Return dismisses")
        << corrupt02 << false << QStringLiteral("Return");
    QTest::newRow("corrupt 02.png, OK dismisses") << corrupt02 << false << QStringLiteral("OK");
    QTest::newRow("corrupt 01.png on the way back")
        << corrupt01 << true << QStringLiteral("Return");
}

void RealWindowTest::badWallPictureShowsAnErrorBox()
{
    QFETCH(Files, files);
    QFETCH(bool, firstTurnWorks);
    QFETCH(QString, dismiss);

    SceneModel scene;
    QVERIFY2(launch(&scene, { .filesInFolder = files }), qPrintable(m_why));
    const QPoint place = newWallPlace(m_program->frame());
    SENT(m_program->click(addWall));
    const int wall
        = scene.add(decodedAt(assetPath(QStringLiteral("wall.png")), Layout::wall), place);
    SHOWS(scene);
    QPoint middle = place + QPoint(40, 5);
    if (firstTurnWorks) {
        SENT(m_program->doubleClick(middle));
        scene.replace(wall,
            decodedAt(QDir(m_program->folder()).filePath(QStringLiteral("02.png")), { 10, 80 }),
            place + QPoint(40, -40));
        SHOWS(scene);
        middle = place + QPoint(45, 0);
    }

    SENT(m_program->doubleClick(middle));
    XWindow box = 0;
    QVERIFY2(waitUntil([&] {
        const QList<XWindow> others = m_program->otherWindows();
        box = others.isEmpty() ? 0 : others.first();
        return box != 0;
    }),
        "no error box appeared");
    // A window of its own, over the main one, with the program's name as its caption.
    const QMap<QString, QString> props = m_x->properties(box,
        { QStringLiteral("WM_NAME"), QStringLiteral("_NET_WM_NAME"),
            QStringLiteral("WM_TRANSIENT_FOR") });
    QCOMPARE(props.value(QStringLiteral("WM_NAME")), QStringLiteral("\"brevanta\""));
    QCOMPARE(props.value(QStringLiteral("_NET_WM_NAME")), QStringLiteral("\"brevanta\""));
    QCOMPARE(numbersIn(props.value(QStringLiteral("WM_TRANSIENT_FOR"))),
        QList<quint32> { m_program->window() });

    if (dismiss == QStringLiteral("Return")) {
        QVERIFY2(
            waitUntil([&] { return m_x->activeWindow() == box; }), "the error box has no focus");
        SENT(m_x->xdotool({ QStringLiteral("key"), QStringLiteral("Return") }));
    } else {
        // OK is the box's only button, at its lower right corner.
        const QRect area = m_x->geometry(box);
        SENT(m_x->xdotool(XDesktop::pointerTo(QPoint(area.right() - 30, area.bottom() - 22))
            + QStringList { QStringLiteral("click"), QStringLiteral("1") }));
        SENT(m_program->waitForWindowManager());
    }
    QVERIFY2(
        waitUntil([&] { return m_program->otherWindows().isEmpty(); }), "the error box stayed");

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

void RealWindowTest::rulesCoverTheWindowUntilXClosesThem()
{
    SceneModel opening;
    QVERIFY2(launch(&opening), qPrintable(m_why));
    SENT(m_program->click(showRules));
    const QImage overlay = rulesOverlay();
    SHOWS(overlay, ignoring(Layout::client, { Layout::closeRulesButton }));
    // "X" is drawn over the rules: it is neither the rules picture nor the board.
    QVERIFY(
        mismatch(m_lastShot.copy(Layout::closeRulesButton), overlay.copy(Layout::closeRulesButton))
            .pixels
        > 0);
    QVERIFY(mismatch(m_lastShot.copy(Layout::closeRulesButton),
                opening.render().copy(Layout::closeRulesButton))
                .pixels
        > 0);

    // The overlay takes the mouse too: a drag where a pawn stands moves nothing.
    SENT(m_program->drag(Layout::pawns[0].box.center(), { QPoint(300, 300) }));
    SHOWS(overlay, ignoring(Layout::client, { Layout::closeRulesButton }));

    SENT(m_program->click(closeRules));
    SHOWS(opening);
}

// ---------------------------------------------------------------------------------------------
// Dense screens

void RealWindowTest::picturesAreSharpOnDenseScreens_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<double>("rulesLeastRatio");
    // The rules are drawn from their rendering at twice the resolution at every density above
    // 96 dpi. Below 200% it is scaled down, which softens it, while the 96-dpi shot blown up
    // by a smaller factor loses less of its own detail: the gain to expect is smaller there
    // (2.2 and 3.1 measured at 125% and 150%, 9.6 at 200%, against 1.0 for the 96-dpi picture
    // blown up).
    QTest::newRow("125%") << 1.25 << 1.6;
    QTest::newRow("150%") << 1.5 << 2.0;
    QTest::newRow("200%") << 2.0 << 1.3;
}

void RealWindowTest::picturesAreSharpOnDenseScreens()
{
    QFETCH(qreal, scale);
    QFETCH(double, rulesLeastRatio);
    if (m_plain.board.isNull())
        QVERIFY2(denseScene(1, &m_plain), qPrintable(m_why));
    DenseScene dense;
    QVERIFY2(denseScene(scale, &dense), qPrintable(m_why));

    // The layout is the same in logical pixels: the window is 712 x 530 of them.
    const QSize device = (QSizeF(Layout::client) * scale).toSize();
    QCOMPARE(dense.board.size(), device);

    // Every picture holds more fine detail than the 96-dpi screenshot blown up to this density,
    // each measured on its own.
    const QImage boardUp = scaledUp(m_plain.board, scale);
    const QImage turnedUp = scaledUp(m_plain.turned, scale);
    const QImage rulesUp = scaledUp(m_plain.rules, scale);
    const QRect boardArea(20, 20, 320, 240);
    const QRect rulesArea(60, 60, 560, 380);
    QList<DetailRegion> regions = {
        { QStringLiteral("board"), dense.board, scaledRect(boardArea, scale), boardUp,
            scaledRect(boardArea, scale), 1.3 },
        { QStringLiteral("built-in wall"), dense.board, dense.wall, boardUp,
            scaledRect(m_plain.wall, scale), 2.0 },
        { QStringLiteral("wall turned with the shipped 02.png"), dense.turned, dense.turnedWall,
            turnedUp, scaledRect(m_plain.turnedWall, scale), 1.3 },
        { QStringLiteral("rules"), dense.rules, scaledRect(rulesArea, scale), rulesUp,
            scaledRect(rulesArea, scale), rulesLeastRatio },
    };
    // A pawn's picture is hardly larger than its place, so the 96-dpi shot of it is already
    // scaled down once: blown up it is blurred twice over. It is measured against the most its
    // 96-dpi pixels can give, the picture scaled straight to the size it is drawn at, and only
    // inside its round foot, where the board does not show through.
    for (const Layout::Pawn& pawn : Layout::pawns) {
        const QString picture = assetPath(QString::fromLatin1(pawn.picture));
        const QRect drawn = fitProportionally(pictureSize(picture), pawn.box);
        const QRect inside(QPoint(12, 12), QSize(28, 28));
        regions.append({ QString::fromLatin1(pawn.picture), dense.board,
            scaledRect(inside.translated(drawn.topLeft()), scale),
            decodedAt(picture, scaledRect(drawn, scale).size()), scaledRect(inside, scale), 1.3 });
    }
    // Every picture is measured before any is judged, so that a failure tells all the figures.
    const QStringList tooBlurred = tooLittleDetail(regions, scale);
    QVERIFY2(tooBlurred.isEmpty(), qPrintable(tooBlurred.join(QStringLiteral("; "))));

    // The board is the photograph decoded at the screen's density, not the 96-dpi one.
    const QRect area = scaledRect(boardArea, scale);
    const QImage photograph = decodedAt(assetPath(QStringLiteral("board.jpg")), dense.boardPicture);
    const double toPhotograph = meanDifference(dense.board, area, photograph, area);
    const double toBlownUp = meanDifference(dense.board, area, boardUp, area);
    const QString measured
        = QStringLiteral("board at %1: mean difference to the photograph at this "
                         "density %2, to the 96-dpi shot blown up %3")
              .arg(scale)
              .arg(toPhotograph, 0, 'f', 2)
              .arg(toBlownUp, 0, 'f', 2);
    qInfo("%s", qPrintable(measured));
    QVERIFY2(toPhotograph < 0.5 && toPhotograph * 2 < toBlownUp, qPrintable(measured));
}

bool RealWindowTest::denseScene(qreal scale, DenseScene* scene)
{
    m_program = std::make_unique<BrevantaProcess>(*m_x);
    BrevantaProcess::Options options;
    options.scale = scale;
    if (!m_program->start(options, &m_why))
        return false;
    const QSize device = (QSizeF(Layout::client) * scale).toSize();
    const QString hints
        = m_x->properties(m_program->window(), { QStringLiteral("WM_NORMAL_HINTS") })
              .value(QStringLiteral("WM_NORMAL_HINTS"));
    const QString size = QStringLiteral("%1 by %2").arg(device.width()).arg(device.height());
    if (m_program->clientRect().size() != device
        || !hints.contains(QStringLiteral("minimum size: ") + size)
        || !hints.contains(QStringLiteral("maximum size: ") + size)) {
        m_why = QStringLiteral("at %1 the window is %2 x %3 with hints %4")
                    .arg(scale)
                    .arg(m_program->clientRect().width())
                    .arg(m_program->clientRect().height())
                    .arg(hints);
        return false;
    }
    m_program->park();
    // Drawn once the photograph shows, at this density, where nothing stands on it.
    const QString board = assetPath(QStringLiteral("board.jpg"));
    scene->boardPicture
        = scaledRect(fitProportionally(pictureSize(board), Layout::boardBox), scale).size();
    const QImage photograph = decodedAt(board, scene->boardPicture);
    const QRect area = scaledRect(QRect(20, 20, 320, 240), scale);
    QImage shot;
    if (!waitUntil([&] {
            shot = m_program->shot();
            return meanDifference(shot, area, photograph, area) < 2;
        })) {
        keep(QStringLiteral("dense-opening"), shot);
        m_why = QStringLiteral("at %1 the board never showed").arg(scale);
        return false;
    }
    // The next picture is in once the screen has changed and holds still, and, with `button`,
    // once that button no longer shows the pointer over it.
    auto changed = [&](const QImage& before, QImage* after, QRect button = QRect()) {
        QImage previous;
        return waitUntil([&] {
            *after = m_program->shot();
            const bool settled = *after == previous && mismatch(*after, before, 0).pixels > 0
                && (button.isNull() || after->copy(button) == before.copy(button));
            previous = *after;
            return settled;
        });
    };
    QImage withWall;
    if (!m_program->click(addWall) || !m_program->park()
        || !changed(shot, &withWall, scaledRect(Layout::addWallButton, scale))) {
        m_why = QStringLiteral("at %1 no wall appeared").arg(scale);
        return false;
    }
    const QRect wall = mismatch(withWall, shot, 0).bounds;
    QImage turned;
    if (!m_program->doubleClick(QRectF(wall).center() / scale) || !m_program->park()
        || !changed(withWall, &turned)) {
        m_why = QStringLiteral("at %1 the wall did not turn").arg(scale);
        return false;
    }
    QImage rules;
    if (!m_program->click(showRules) || !m_program->park() || !changed(turned, &rules)) {
        m_why = QStringLiteral("at %1 the rules did not show").arg(scale);
        return false;
    }
    scene->board = withWall;
    scene->wall = wall;
    scene->turned = turned;
    scene->turnedWall = mismatch(turned, shot, 0).bounds;
    scene->rules = rules;
    m_program.reset();
    return waitUntil([this] { return m_x->clients().isEmpty(); });
}

// The README's pictures, made from the real program. Checked on every run; saved into the
// folder named by BREVANTA_SCREENSHOTS_TO when that is set (tests/realwindow/update-screenshots).
void RealWindowTest::readmeScreenshots()
{
    SceneModel scene;
    QVERIFY2(launch(&scene), qPrintable(m_why));
    // A game under way: pawns on the board's cells (45 pixels apart), walls in its grooves.
    auto cell = [](int column, int row) { return QPoint(116 + 45 * column, 54 + 45 * row); };
    const QPoint pawnTo[] = { cell(4, 7), cell(4, 1), cell(1, 4), cell(7, 3) };
    for (int pawn = 0; pawn < 4; ++pawn) {
        const QPoint from = Layout::pawns[pawn].box.topLeft() + QPoint(26, 26);
        SENT(m_program->drag(from, { pawnTo[pawn] }));
        scene.moveTo(pawn, scene.position(pawn) + pawnTo[pawn] - from);
    }
    SHOWS(scene);

    const QPoint place = newWallPlace(m_program->frame());
    const QImage wall = decodedAt(assetPath(QStringLiteral("wall.png")), Layout::wall);
    const QPoint horizontalWalls[] = { { 188, 117 }, { 323, 342 } };
    for (QPoint to : horizontalWalls) {
        SENT(m_program->click(addWall));
        const int added = scene.add(wall, place);
        SENT(m_program->drag(place + QPoint(40, 5), { to + QPoint(40, 5) }));
        scene.moveTo(added, to);
        SHOWS(scene);
    }
    SENT(m_program->click(addWall));
    const int turned = scene.add(wall, place);
    SENT(m_program->doubleClick(place + QPoint(40, 5)));
    const QPoint upright = place + QPoint(40, -40);
    scene.replace(
        turned, decodedAt(shippedWallPicture(QStringLiteral("02.png")), { 10, 80 }), upright);
    SHOWS(scene);
    const QPoint groove(404, 126);
    SENT(m_program->drag(upright + QPoint(5, 40), { groove + QPoint(5, 40) }));
    scene.moveTo(turned, groove);
    SHOWS(scene);
    const QRect outer = m_program->clientRect().marginsAdded(m_program->frame());
    const QImage board = m_x->grabScreen().copy(outer);

    SENT(m_program->click(showRules));
    SHOWS(rulesOverlay(), ignoring(Layout::client, { Layout::closeRulesButton }));
    const QImage rules = m_x->grabScreen().copy(outer);

    const QString folder = qEnvironmentVariable("BREVANTA_SCREENSHOTS_TO");
    if (folder.isEmpty())
        return;
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(board.save(QDir(folder).filePath(QStringLiteral("board.png"))));
    QVERIFY(rules.save(QDir(folder).filePath(QStringLiteral("rules.png"))));
}

QTEST_MAIN(RealWindowTest)
#include "tst_realwindow.moc"
