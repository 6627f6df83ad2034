/*
 * Drives a real form with simulated mouse and key events and checks where its controls end up. Qt
 * Test calls init and cleanup around each test function and each of its data rows, so a test
 * starts with a fresh form, a cleared drag state and an empty current folder. Tests act through
 * addWall, drag and doubleClick, then compare control boxes, pictures, the global DragActive and
 * the error boxes caught by an ErrorBoxWatch. Coordinates are window pixels, and many expected
 * values are the starting box plus the distance the pointer travelled.
 */
#include "testmain.h"

#include "Unit1.h"
#include "datafiles.h"
#include "errorboxwatch.h"
#include "systemwords.h"
#include "toolkit/timage.h"
#include "toolkit/tpanel.h"
#include "toolkit/tspeedbutton.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

// Moves the copy of a picture shipped beside the test program away while it lives, so that
// a file missing from the current folder is missing everywhere.
class ShippedCopyHidden {
public:
    explicit ShippedCopyHidden(const QString& name)
        : m_path(QDir(QCoreApplication::applicationDirPath()).filePath(name))
    {
        // The result is ignored on purpose of use: with no shipped copy of that name, both renames
        // simply fail and change nothing.
        QFile::rename(m_path, m_path + QStringLiteral(".hidden"));
    }
    // QFile::rename does not overwrite, so nothing may be written at m_path while the object
    // lives, or the shipped copy stays under its hidden name.
    ~ShippedCopyHidden() { QFile::rename(m_path + QStringLiteral(".hidden"), m_path); }

private:
    QString m_path;
};

// Playing on the board: dragging pieces, adding and turning walls, the rules overlay.
class PlayingTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pieceFollowsThePointerRigidly_data();
    void pieceFollowsThePointerRigidly();
    void dragLeavesTheWindowAndComesBack();
    void everyButtonDragsAndItsReleaseAnywhereEndsTheDrag_data();
    void everyButtonDragsAndItsReleaseAnywhereEndsTheDrag();
    void nothingMovesWhileNoButtonIsHeld();
    void pressingTheBoardMovesNothing();
    void piecePassesOverAndUnderOthersByStackingOrder();
    void pieceDroppedWhollyOutsideComesBackInside_data();
    void pieceDroppedWhollyOutsideComesBackInside();

    void newWallsStackOnOneSpotAboveEverything();
    void wallDraggedOntoAButtonTakesTheMouseThere();
    void wallsShareOnePicture();
    void turningAWallTwiceRestoresItsBox();
    void turnedWallFollowsThePointerWithoutAJump();
    void failedTurnLeavesTheWallExactlyAsItWas_data();
    void failedTurnLeavesTheWallExactlyAsItWas();
    void doubleClickOnAPawnOnlyPicksItUp();
    void secondPressTurnsAWallOnlyAfterAFirstOnIt_data();
    void secondPressTurnsAWallOnlyAfterAFirstOnIt();
    void pictureFilesComeFromTheCurrentFolderThenTheShippedCopy();

    void rulesOverlayCoversTheBoardAndLeavesItUntouched();
    void rulesPictureSitsCentredInItsBox();
    void keysDoNothing();

private:
    // Valid only between init and cleanup, since it goes through m_form.
    QWidget* window() const { return m_form->widget(); }
    TImage* addWall();
    void drag(Qt::MouseButton button, QPoint from, QPoint to);
    void doubleClick(QPoint at);
    QList<QRect> pieceBoxes() const;
    static void writePicture(const QString& path, QSize size);

    // Owns the form; the global Form1 is only a second pointer to it, so both must be set and
    // cleared together.
    std::unique_ptr<TForm1> m_form;
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_previousFolder;
};

void PlayingTest::init()
{
    // Each test plays in an empty current folder of its own.
    m_previousFolder = QDir::currentPath();
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir::setCurrent(m_folder->path()));

    // These globals outlive the form, so a test that ended in the middle of a drag would otherwise
    // pass its state on to the next one.
    DragActive = false;
    GrabX = GrabY = 0;
    m_form = std::make_unique<TForm1>();
    // Set before doCreate, so that code run from there already finds this form through the global.
    Form1 = m_form.get();
    m_form->doCreate();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
}

void PlayingTest::cleanup()
{
    // The form goes while its folder still exists, and the current folder is changed back before
    // the temporary one is deleted, because some systems refuse to remove a folder that is in use
    // as the current one.
    m_form.reset();
    Form1 = nullptr;
    QDir::setCurrent(m_previousFolder);
    m_folder.reset();
}

// Clicks the button that adds walls and takes the last control of the form as the new wall. The
// form owns the result, so it dies in cleanup. The button must not be covered: the click would
// then add nothing and back() would be some older control, or null if that is not a TImage.
TImage* PlayingTest::addWall()
{
    QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(240, 484));
    return dynamic_cast<TImage*>(m_form->controls().back());
}

// Sends a single move between press and release, so a piece picked up at from shifts by exactly to
// - from, unless the drop leaves it wholly outside the window.
void PlayingTest::drag(Qt::MouseButton button, QPoint from, QPoint to)
{
    QTest::mousePress(window(), button, {}, from);
    QTest::mouseMove(window(), to);
    QTest::mouseRelease(window(), button, {}, to);
}

// As a real double-click arrives: a click, then the second press as a double-click.
void PlayingTest::doubleClick(QPoint at)
{
    // No release follows the second press. A drag started by it is therefore still on when this
    // returns, and the caller has to send the release.
    QTest::mouseClick(window(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(window(), Qt::LeftButton, {}, at);
}

// Takes in every control of the form, buttons and panel included, in the order of controls().
// Comparing two such lists thus also notices a control that was added or removed, as the lengths
// differ.
QList<QRect> PlayingTest::pieceBoxes() const
{
    QList<QRect> boxes;
    for (TControl* control : m_form->controls())
        boxes << control->boundsRect();
    return boxes;
}

// A relative path lands in the current folder, which is the test's temporary one. QVERIFY returns
// only from this function: a failed save marks the test as failed, but the caller runs on.
void PlayingTest::writePicture(const QString& path, QSize size)
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(QColor(120, 80, 40));
    QVERIFY(picture.save(path, "png"));
}

void PlayingTest::pieceFollowsThePointerRigidly_data()
{
    // Index 0 to 3 into the list of Image2 to Image5 built by the test.
    QTest::addColumn<int>("pawn");
    QTest::addColumn<QPoint>("grab");
    QTest::addColumn<QList<QPoint>>("path");

    QTest::newRow("first pawn, by its middle, one step")
        << 0 << QPoint(26, 26) << QList<QPoint> { { 300, 200 } };
    // Picking up goes by the box, so a press on a see-through pixel must work as well.
    QTest::newRow("second pawn, by its transparent corner")
        << 1 << QPoint(0, 0) << QList<QPoint> { { 610, 200 }, { 400, 100 }, { 100, 400 } };
    // In a box 53 wide, column 52 is the last. The press falls on 667, 304, so the path moves the
    // pawn by one pixel each way, then one right, then one down.
    QTest::newRow("third pawn, by its last column, single pixels")
        << 2 << QPoint(52, 50) << QList<QPoint> { { 668, 305 }, { 669, 305 }, { 669, 306 } };
    // The first point puts the box at -5, -35, partly outside the window; it must follow there
    // without being held back.
    QTest::newRow("last pawn, a fast sweep across the board")
        << 3 << QPoint(10, 40) << QList<QPoint> { { 5, 5 }, { 700, 520 }, { 350, 260 } };
}

void PlayingTest::pieceFollowsThePointerRigidly()
{
    QFETCH(int, pawn);
    QFETCH(QPoint, grab);
    QFETCH(QList<QPoint>, path);

    TImage* piece
        = QList<TImage*> { m_form->Image2, m_form->Image3, m_form->Image4, m_form->Image5 }[pawn];
    const QPoint pressAt = piece->boundsRect().topLeft() + grab;
    QTest::mousePress(window(), Qt::LeftButton, {}, pressAt);
    // The press alone must not shift the piece, for instance by centring it under the pointer.
    QCOMPARE(piece->boundsRect().topLeft() + grab, pressAt);
    for (QPoint point : path) {
        QTest::mouseMove(window(), point);
        // The pressed point of the piece stays under the pointer.
        QCOMPARE(piece->boundsRect().topLeft() + grab, point);
    }
    QTest::mouseRelease(window(), Qt::LeftButton, {}, path.back());
    // The release at the last point adds no movement. For the first row the box ends at 300 - 26,
    // 200 - 26, which is 274, 174.
    QCOMPARE(piece->boundsRect(), QRect(path.back() - grab, QSize(53, 52)));
    QVERIFY(!DragActive);
}

void PlayingTest::dragLeavesTheWindowAndComesBack()
{
    TImage* pawn = m_form->Image4;
    QTest::mousePress(window(), Qt::LeftButton, {}, QPoint(640, 280));
    QTest::mouseMove(window(), QPoint(-300, 900));
    // The pointer went 940 left and 620 down, which puts the pawn at -325, 874. While the button
    // is held, a piece may be wholly outside; it is brought back only on release.
    QCOMPARE(pawn->boundsRect().topLeft(), QPoint(615 - 940, 254 + 620));
    QTest::mouseMove(window(), QPoint(100, 100));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, QPoint(100, 100));
    QCOMPARE(pawn->boundsRect().topLeft(), QPoint(615 - 540, 254 - 180));
}

void PlayingTest::everyButtonDragsAndItsReleaseAnywhereEndsTheDrag_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void PlayingTest::everyButtonDragsAndItsReleaseAnywhereEndsTheDrag()
{
    QFETCH(Qt::MouseButton, button);
    TImage* pawn = m_form->Image2;
    // Slide off the pawn onto the bare board and let go there.
    QTest::mousePress(window(), button, {}, QPoint(640, 170));
    QTest::mouseMove(window(), QPoint(300, 100));
    // The pointer is now 340 left of the press and 70 above it, so the pawn's corner is at 275, 82
    // and the pointer is still on the pawn, although it is over what was bare board.
    QCOMPARE(pawn->boundsRect().topLeft(), QPoint(615 - 340, 152 - 70));
    QTest::mouseMove(window(), QPoint(200, 50));
    QTest::mouseRelease(window(), button, {}, QPoint(200, 50));
    QVERIFY(!DragActive);
    const QRect dropped = pawn->boundsRect();
    QCOMPARE(dropped.topLeft(), QPoint(615 - 440, 152 - 120));

    // Passing over any piece afterwards, with no button held, moves nothing.
    const QList<QRect> before = pieceBoxes();
    // Two points lie on or near the column of pawns still in place and two on the dropped one, so
    // both moved and unmoved pieces are tried.
    for (QPoint point :
        { QPoint(640, 220), QPoint(650, 230), dropped.center(), dropped.center() + QPoint(7, 3) })
        QTest::mouseMove(window(), point);
    QCOMPARE(pieceBoxes(), before);
}

// Sets the global flag by hand, so the check is that the flag alone does not move a piece: the
// moves must also report a held button.
void PlayingTest::nothingMovesWhileNoButtonIsHeld()
{
    // Even were the drag state left set by a release that never came, moves without a
    // button leave every piece where it is.
    DragActive = true;
    const QList<QRect> before = pieceBoxes();
    QTest::mouseMove(window(), QPoint(640, 170));
    QTest::mouseMove(window(), QPoint(645, 180));
    QCOMPARE(pieceBoxes(), before);
}

void PlayingTest::pressingTheBoardMovesNothing()
{
    const QList<QRect> before = pieceBoxes();
    drag(Qt::LeftButton, QPoint(300, 200), QPoint(400, 300));
    // Starts on the bare board and ends over the first pawn, which must not be picked up on the
    // way just because a button is down.
    drag(Qt::RightButton, QPoint(10, 10), QPoint(640, 170));
    QCOMPARE(pieceBoxes(), before);
    QVERIFY(!DragActive);

    // A press and release without movement leaves a piece where it was.
    QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(640, 170));
    QCOMPARE(pieceBoxes(), before);
}

void PlayingTest::piecePassesOverAndUnderOthersByStackingOrder()
{
    // The first pawn dragged onto the last lies under it; the last dragged back over the
    // first lies above it. Neither pushes the other.
    drag(Qt::LeftButton, QPoint(640, 170), QPoint(640, 170 + 153));
    QCOMPARE(m_form->Image2->boundsRect(), QRect(615, 305, 53, 52));
    QCOMPARE(m_form->Image5->boundsRect(), QRect(615, 305, 53, 52));
    // Both pawns now fill the same box, so only the stacking order decides which one the point
    // 640, 330 hits, and which one the next press picks up.
    QCOMPARE(m_form->controlAt(QPoint(640, 330)), m_form->Image5);
    drag(Qt::LeftButton, QPoint(640, 330), QPoint(500, 330));
    QCOMPARE(m_form->Image5->boundsRect(), QRect(475, 305, 53, 52));
    QCOMPARE(m_form->Image2->boundsRect(), QRect(615, 305, 53, 52));
}

void PlayingTest::pieceDroppedWhollyOutsideComesBackInside_data()
{
    QTest::addColumn<QPoint>("dropAt");
    QTest::addColumn<QPoint>("expectedTopLeft");

    // The pawn is grabbed at 25, 18 inside its 53 x 52 box.
    QTest::newRow("far left") << QPoint(-500, 100) << QPoint(0, 100 - 18);
    // The box would be at 275, -58 and end at row -7, wholly above the window. Only the top is
    // corrected; the left stays as dropped.
    QTest::newRow("above") << QPoint(300, -40) << QPoint(300 - 25, 0);
    // The window is 712 x 530 inside, so the furthest place with the whole pawn in view is 712 -
    // 53 = 659 and 530 - 52 = 478.
    QTest::newRow("beyond the bottom-right corner") << QPoint(2000, 1500) << QPoint(659, 478);
    // The left edge would be 712, the first column outside. With the next row, where it is 711,
    // this pins the limit to the pixel.
    QTest::newRow("just past the right edge") << QPoint(712 + 25, 200) << QPoint(659, 200 - 18);
    QTest::newRow("one column still inside stays")
        << QPoint(711 + 25, 200) << QPoint(711, 200 - 18);
    // The top would be 18 - 51 - 18 = -51, and a box 52 high then covers rows -51 to 0, so row 0
    // still shows and nothing is corrected.
    QTest::newRow("one row still inside at the top stays")
        << QPoint(300, 18 - 51) << QPoint(275, -51);
    QTest::newRow("half outside stays") << QPoint(-1, 300) << QPoint(-26, 282);
}

void PlayingTest::pieceDroppedWhollyOutsideComesBackInside()
{
    QFETCH(QPoint, dropAt);
    QFETCH(QPoint, expectedTopLeft);
    drag(Qt::LeftButton, QPoint(615 + 25, 152 + 18), dropAt);
    QCOMPARE(m_form->Image2->boundsRect(), QRect(expectedTopLeft, QSize(53, 52)));
}

void PlayingTest::newWallsStackOnOneSpotAboveEverything()
{
    const int wallsBefore = int(m_form->controls().size());
    QList<TImage*> walls;
    for (int i = 0; i < 5; ++i)
        walls << addWall();
    QCOMPARE(int(m_form->controls().size()), wallsBefore + 5);
    // The window's outer size, frame included, halved.
    const QRect spot(m_form->width() / 2, m_form->height() / 2, 80, 10);
    // Half of the inner 712 x 530 is 356, 265. A window frame can only add to that, so a lower
    // bound is checked.
    QVERIFY(spot.left() >= 356 && spot.top() >= 265);
    for (TImage* wall : walls) {
        QVERIFY(wall);
        QCOMPARE(wall->boundsRect(), spot);
        QVERIFY(wall->stretch());
        QVERIFY(!wall->proportional() && !wall->center());
        QCOMPARE(wall->owner(), m_form.get());
        QCOMPARE(wall->parent(), m_form.get());
    }
    QCOMPARE(m_form->controls().back(), walls.back());
    // Later controls lie above earlier ones, so the newest wall is last in the list and also the
    // one hit.
    QCOMPARE(m_form->controlAt(spot.center()), walls.back());

    // A press picks up the newest; the others stay.
    drag(Qt::LeftButton, spot.center(), spot.center() + QPoint(-100, 50));
    QCOMPARE(walls.back()->boundsRect(), spot.translated(-100, 50));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(walls[i]->boundsRect(), spot);
}

void PlayingTest::wallDraggedOntoAButtonTakesTheMouseThere()
{
    TImage* wall = addWall();
    const QPoint grabbed = wall->boundsRect().center();
    // The wall is held by its centre, so it comes to lie around the button's point and, being
    // above the button, is hit there first.
    drag(Qt::LeftButton, grabbed, QPoint(240, 484));
    QCOMPARE(m_form->controlAt(QPoint(240, 484)), wall);
    // A wall lying over a pawn also takes the press there.
    drag(Qt::LeftButton, QPoint(240, 484), QPoint(640, 178));
    QCOMPARE(m_form->controlAt(QPoint(640, 178)), wall);

    const int count = int(m_form->controls().size());
    drag(Qt::LeftButton, QPoint(640, 178), QPoint(240, 484));
    QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(240, 484));
    // The click landed on the wall instead of the button, so no wall was added.
    QCOMPARE(int(m_form->controls().size()), count);
}

void PlayingTest::wallsShareOnePicture()
{
    TImage* first = addWall();
    TImage* second = addWall();
    QCOMPARE(first->picture().size(), m_form->img2->picture().size());
    const QPixmap a = first->picture().rendered(QSize(80, 10));
    const QPixmap b = second->picture().rendered(QSize(80, 10));
    // Equal keys mean both walls hand out one and the same scaled pixmap. Two pixmaps made
    // separately would have different keys even with equal pixels.
    QCOMPARE(a.cacheKey(), b.cacheKey());
}

// 01.png is the lying wall's picture and 02.png the upright one's. Their sizes differ from the
// wall's box and from each other, so picture().size() tells which file was loaded.
void PlayingTest::turningAWallTwiceRestoresItsBox()
{
    writePicture(QStringLiteral("01.png"), QSize(100, 12));
    writePicture(QStringLiteral("02.png"), QSize(12, 100));
    TImage* wall = addWall();
    drag(Qt::LeftButton, wall->boundsRect().topLeft() + QPoint(40, 5), QPoint(200, 150));
    const QRect horizontal = wall->boundsRect();
    QCOMPARE(horizontal, QRect(160, 145, 80, 10));

    ErrorBoxWatch watch;
    doubleClick(QPoint(170, 150));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, QPoint(170, 150));
    // The turn moves the corner 40 right and 40 up, from 160, 145 to 200, 105, and swaps the
    // sides; turning back undoes exactly that. The pointer at 170, 150 is outside the new box, yet
    // the release there must not move it.
    QCOMPARE(wall->boundsRect(), QRect(200, 105, 10, 80));
    QCOMPARE(wall->picture().size(), QSize(12, 100));

    doubleClick(QPoint(205, 140));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, QPoint(205, 140));
    QCOMPARE(wall->boundsRect(), horizontal);
    QCOMPARE(wall->picture().size(), QSize(100, 12));
    QVERIFY(watch.boxes().isEmpty());
}

void PlayingTest::turnedWallFollowsThePointerWithoutAJump()
{
    writePicture(QStringLiteral("02.png"), QSize(12, 100));
    TImage* wall = addWall();
    drag(Qt::LeftButton, wall->boundsRect().topLeft() + QPoint(40, 5), QPoint(300, 300));
    QCOMPARE(wall->boundsRect(), QRect(260, 295, 80, 10));

    // The second press turns the wall under the pointer; the drag then starts from the
    // turned wall, wherever the pointer lies against its new box.
    doubleClick(QPoint(270, 300));
    QCOMPARE(wall->boundsRect(), QRect(300, 255, 10, 80));
    QVERIFY(DragActive);
    QTest::mouseMove(window(), QPoint(275, 310));
    // At the second press the pointer was 30 left of the turned box and 45 below its top. That
    // offset is kept: moving by 5, 10 takes the box from 300, 255 to 305, 265.
    QCOMPARE(wall->boundsRect(), QRect(305, 265, 10, 80));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, QPoint(275, 310));
    QCOMPARE(wall->boundsRect(), QRect(305, 265, 10, 80));
}

void PlayingTest::failedTurnLeavesTheWallExactlyAsItWas_data()
{
    QTest::addColumn<bool>("startVertical");
    QTest::addColumn<QByteArray>("badContent");

    QTest::newRow("to vertical, 02.png missing") << false << QByteArray();
    // Begins like a PNG file and then breaks off, whereas the text in the last row is no picture
    // from its first byte on.
    QTest::newRow("to vertical, 02.png corrupt") << false << QByteArray("\x89PNG\r\n\x1a\nrubbish");
    QTest::newRow("to horizontal, 01.png missing") << true << QByteArray();
    QTest::newRow("to horizontal, 01.png corrupt") << true << QByteArray("not a picture at all");
}

void PlayingTest::failedTurnLeavesTheWallExactlyAsItWas()
{
    QFETCH(bool, startVertical);
    QFETCH(QByteArray, badContent);

    // Both pictures are there for the first turn; then the one needed next goes bad.
    writePicture(QStringLiteral("01.png"), QSize(100, 12));
    writePicture(QStringLiteral("02.png"), QSize(12, 100));
    TImage* wall = addWall();
    drag(Qt::LeftButton, wall->boundsRect().topLeft() + QPoint(40, 5), QPoint(300, 300));
    // One good turn first, so that the wall stands upright and needs 01.png next. The point 300,
    // 300 lies inside the box both before and after that turn.
    if (startVertical) {
        doubleClick(QPoint(300, 300));
        QTest::mouseRelease(window(), Qt::LeftButton, {}, QPoint(300, 300));
    }
    const QString badName = startVertical ? QStringLiteral("01.png") : QStringLiteral("02.png");
    QFile::remove(badName);
    // Without this the lookup would fall back on the shipped picture and the turn would succeed.
    // It must stay a named object: it lives to the end of the function and puts the copy back even
    // when a check returns early.
    const ShippedCopyHidden hidden(badName);
    // A row with no content leaves the file missing; the others write a file that is found but
    // cannot be read as a picture.
    if (!badContent.isEmpty()) {
        QFile file(badName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(badContent);
    }
    const QRect box = wall->boundsRect();
    const QSize picture = wall->picture().size();
    // Kept for its cache key: the same key afterwards shows that the wall still draws the very
    // same pixmap, not a new one that merely looks alike.
    const QPixmap drawn = wall->picture().rendered(box.size());

    ErrorBoxWatch watch;
    const QPoint at = box.center();
    doubleClick(at);
    QCOMPARE(watch.boxes().size(), 1);
    const QString path = QDir::current().absoluteFilePath(badName);
    QVERIFY2(
        watch.boxes().first().text.contains(QLatin1Char('"') + shownPath(path) + QLatin1Char('"')),
        qPrintable(watch.boxes().first().text));
    QCOMPARE(wall->boundsRect(), box);
    QCOMPARE(wall->picture().size(), picture);
    QCOMPARE(wall->picture().rendered(box.size()).cacheKey(), drawn.cacheKey());

    // No drag starts from that press, and the board is usable after OK.
    QVERIFY(!DragActive);
    QTest::mouseMove(window(), at + QPoint(30, 30));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, at + QPoint(30, 30));
    QCOMPARE(wall->boundsRect(), box);
    // An ordinary drag must still pick the wall up after the failure. The last check then makes
    // sure it brought no second error box.
    drag(Qt::LeftButton, at, at + QPoint(-20, 10));
    QCOMPARE(wall->boundsRect(), box.translated(-20, 10));
    QCOMPARE(watch.boxes().size(), 1);
}

// Pawns do not turn, so the second press acts like a first one: it starts a drag, and the release
// without a move leaves the pawn in its place.
void PlayingTest::doubleClickOnAPawnOnlyPicksItUp()
{
    ErrorBoxWatch watch;
    doubleClick(QPoint(640, 330));
    QVERIFY(DragActive);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, QPoint(640, 330));
    QCOMPARE(m_form->Image5->boundsRect(), QRect(615, 305, 53, 52));
    QVERIFY(watch.boxes().isEmpty());
}

void PlayingTest::secondPressTurnsAWallOnlyAfterAFirstOnIt_data()
{
    // Where the press before went. Qt pairs presses by their time alone, and counts one that a
    // modal box kept from the window, so such a second press can come without a first one.
    QTest::addColumn<QPoint>("firstAt");
    QTest::addColumn<bool>("turnedBefore");
    QTest::newRow("the button that added the wall") << QPoint() << false;
    QTest::newRow("the board") << QPoint(100, 100) << false;
    QTest::newRow("a pawn") << QPoint(640, 330) << false;
    // The press that turned the wall is used up by that turn and must not count as the first press
    // of another.
    QTest::newRow("the wall, as the second press of a double-click") << QPoint() << true;
}

void PlayingTest::secondPressTurnsAWallOnlyAfterAFirstOnIt()
{
    QFETCH(QPoint, firstAt);
    QFETCH(bool, turnedBefore);
    writePicture(QStringLiteral("01.png"), QSize(100, 12));
    writePicture(QStringLiteral("02.png"), QSize(12, 100));
    TImage* wall = addWall();
    if (turnedBefore) {
        doubleClick(wall->boundsRect().center());
        // The centre is read again after the turn, so this release falls on the upright box.
        QTest::mouseRelease(window(), Qt::LeftButton, {}, wall->boundsRect().center());
        QCOMPARE(wall->boundsRect().size(), QSize(10, 80));
    }
    if (!firstAt.isNull())
        QTest::mouseClick(window(), Qt::LeftButton, {}, firstAt);
    const QRect box = wall->boundsRect();
    const QSize picture = wall->picture().size();

    // Not turned: the press picks the wall up, as a first press does.
    ErrorBoxWatch watch;
    // Sent alone, without the click that doubleClick puts before it: a second press whose first
    // one did not go to this wall.
    QTest::mouseDClick(window(), Qt::LeftButton, {}, box.center());
    QCOMPARE(wall->boundsRect(), box);
    QCOMPARE(wall->picture().size(), picture);
    QVERIFY(DragActive);
    QTest::mouseMove(window(), box.center() + QPoint(-30, 20));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, box.center() + QPoint(-30, 20));
    QCOMPARE(wall->boundsRect(), box.translated(-30, 20));
    // And a double-click of its own turns it.
    doubleClick(box.center() + QPoint(-30, 20));
    // Swapping the sides fits both kinds of row: 80 x 10 becomes 10 x 80, and the wall turned
    // earlier lies down again.
    QCOMPARE(wall->boundsRect().size(), box.size().transposed());
    QVERIFY(watch.boxes().isEmpty());
}

void PlayingTest::pictureFilesComeFromTheCurrentFolderThenTheShippedCopy()
{
    // The build copies the shipped pictures beside the test programs too.
    const QString shipped = QDir(QCoreApplication::applicationDirPath()).filePath("02.png");
    QVERIFY2(QFile::exists(shipped), qPrintable(shipped));
    const QString local = QDir::current().absoluteFilePath(QStringLiteral("02.png"));

    QCOMPARE(dataFile(QStringLiteral("02.png")), shipped);
    writePicture(local, QSize(12, 100));
    QCOMPARE(dataFile(QStringLiteral("02.png")), local);
    // A broken link in the current folder is the user's file: its error is reported.
    QFile::remove(local);
    // The link's target does not exist, and QFile::exists reports such a link as missing. A lookup
    // relying on that alone would pass over it and return the shipped file.
    QVERIFY(QFile::link(QStringLiteral("nowhere.png"), local));
    QCOMPARE(dataFile(QStringLiteral("02.png")), local);
    // Neither here nor shipped: the error names the current folder's file.
    QCOMPARE(dataFile(QStringLiteral("03.png")),
        QDir::current().absoluteFilePath(QStringLiteral("03.png")));
    // value(1) gives an empty string if the list is shorter, so the check fails cleanly instead of
    // stopping the program. cleanPath folds the ".." away, so the folders must be listed in that
    // folded form.
    QCOMPARE(shippedDataFolders().value(1),
        QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/brevanta"));

    // With no file here, a wall turns with the shipped picture.
    QFile::remove(local);
    ErrorBoxWatch watch;
    TImage* wall = addWall();
    const QPoint at = wall->boundsRect().center();
    doubleClick(at);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, at);
    QVERIFY(watch.boxes().isEmpty());
    QCOMPARE(wall->height(), 80);
    // Compared with the shipped file read directly, so the test holds whatever size that picture
    // has.
    QCOMPARE(wall->picture().size(), QImage(shipped).size());
}

void PlayingTest::rulesOverlayCoversTheBoardAndLeavesItUntouched()
{
    TImage* wall = addWall();
    const QList<QRect> before = pieceBoxes();
    QTest::mousePress(window(), Qt::LeftButton, {}, QPoint(640, 170));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, QPoint(640, 170));

    QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(480, 484));
    QVERIFY(m_form->Panel1->visible());
    // The rules button lies under the overlay now: its hover frame must not stay behind.
    QVERIFY(!m_form->SpeedButton2->hot());
    QWidget* overlay = m_form->Panel1->widget();
    QVERIFY(overlay->isVisible());
    QCOMPARE(overlay->geometry(), QRect(0, 0, 712, 530));

    // Under the overlay no piece and no board button can be reached.
    for (QPoint point : { QPoint(640, 170), wall->boundsRect().center(), QPoint(240, 484) }) {
        // The overlay starts at 0, 0 of the window, so the same point serves for both. The events
        // go straight to the overlay because it is the widget a real pointer would hit.
        QCOMPARE(window()->childAt(point), overlay);
        QTest::mousePress(overlay, Qt::LeftButton, {}, point);
        QTest::mouseMove(overlay, point + QPoint(40, 40));
        QTest::mouseRelease(overlay, Qt::LeftButton, {}, point + QPoint(40, 40));
    }
    QCOMPARE(pieceBoxes(), before);

    // "X" hides it; showing and hiding leave the drag state alone.
    DragActive = false;
    // Lies on the "X" button, which spans columns 689 to 711 and rows 0 to 21.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(700, 10));
    QVERIFY(!m_form->Panel1->visible());
    QVERIFY(!overlay->isVisible());
    QVERIFY(!DragActive);
    QCOMPARE(pieceBoxes(), before);
}

void PlayingTest::rulesPictureSitsCentredInItsBox()
{
    QCOMPARE(m_form->Image6->parent(), m_form->Panel1);
    QCOMPARE(m_form->Image6->picture().size(), QSize(700, 553));
    // The size equals the picture's own, so it is drawn unscaled. The negative top is intended: a
    // centred picture too tall for its box sticks out above as well as below.
    QCOMPARE(m_form->Image6->pictureBounds(), QRect(8, -3, 700, 553));
    QCOMPARE(m_form->SpeedButton3->boundsRect(), QRect(689, 0, 23, 22));
    QCOMPARE(m_form->SpeedButton3->caption(), QStringLiteral("X"));
}

void PlayingTest::keysDoNothing()
{
    addWall();
    QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(480, 484));
    QVERIFY(m_form->Panel1->visible());
    const QList<QRect> before = pieceBoxes();
    // Keys go to the board and to the open overlay in turn, as either might react: Escape could
    // close the rules, Return or Space press a button, Delete remove the wall, Left move it.
    for (QWidget* target : { window(), m_form->Panel1->widget() }) {
        for (Qt::Key key : { Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space, Qt::Key_X,
                 Qt::Key_Delete, Qt::Key_Left }) {
            QTest::keyClick(target, key);
        }
    }
    QVERIFY(m_form->Panel1->visible());
    QCOMPARE(pieceBoxes(), before);
}

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included below;
// without it the program would not link.
BREVANTA_TEST_MAIN(PlayingTest)
#include "tst_playing.moc"
