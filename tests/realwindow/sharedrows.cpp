/*
 * Supplies QtTest data rows for dragging pawns and turning walls, and turns the current drag row
 * into the press point, pointer path and landing place a test replays. The add functions run in a
 * test's _data() function; the matching row function then fetches those columns in the test body,
 * so names and types must agree on both sides.
 */
#include "sharedrows.h"

#include "scene.h"
#include "testpictures.h"

#include <QDir>
#include <QtTest>

QString folderOrShipped(const QString& folder, const Files& files, const QString& name)
{
    // Decided by the map alone, without looking at the disk: `folder` must be where `files` were
    // written.
    return files.contains(name) ? QDir(folder).filePath(name) : shippedWallPicture(name);
}

void addPawnFollowsTheMouseRows()
{
    QTest::addColumn<int>("pawn");
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("grab");
    QTest::addColumn<QPoint>("to");

    // Pawns count from 0, so Image2 is pawn 0; buttons are 1 left, 2 middle, 3 right.
    QTest::newRow("Image2, left button") << 0 << 1 << QPoint(25, 25) << QPoint(120, 80);
    QTest::newRow("Image3, left button") << 1 << 1 << QPoint(10, 40) << QPoint(300, 200);
    QTest::newRow("Image5, left button") << 3 << 1 << QPoint(26, 30) << QPoint(40, 470);
    QTest::newRow("Image3, right button") << 1 << 3 << QPoint(20, 20) << QPoint(250, 330);
    QTest::newRow("Image4, middle button") << 2 << 2 << QPoint(30, 30) << QPoint(420, 60);
    QTest::newRow("Image4, left button") << 2 << 1 << QPoint(40, 12) << QPoint(500, 420);
}

void addPawnDraggedOffTheWindowRows(const QList<QPoint>& outAndBackIn)
{
    QTest::addColumn<QList<QPoint>>("path");
    QTest::addColumn<QPoint>("boxLandsAt");

    // The pointer leaves the window while the button is held: the window keeps the pointer.
    QTest::newRow("out past the right edge and back in") << outAndBackIn << QPoint(280, 375);
    // The press is (20, 25) into the box, so release at (200, 100) puts its corner at (180, 75).
    QTest::newRow("out over the title bar and back in")
        << QList<QPoint> { { 300, -12 }, { 200, 100 } } << QPoint(180, 75);
    // A pawn let go with no part in the window goes to the nearest place wholly inside.
    QTest::newRow("let go past the right edge")
        << QList<QPoint> { { 760, 228 } } << QPoint(659, 203);
    // Unclamped, the corner would be (280, 535); only y is pulled back, to 478.
    QTest::newRow("let go below the bottom edge")
        << QList<QPoint> { { 300, 560 } } << QPoint(280, 478);
    // Partly inside, it stays where it was let go.
    QTest::newRow("let go half outside the right edge")
        << QList<QPoint> { { 700, 228 } } << QPoint(680, 203);
}

PawnDrag pawnFollowsTheMouseRow(const SceneModel& opening)
{
    QFETCH(int, pawn);
    QFETCH(int, button);
    QFETCH(QPoint, grab);
    QFETCH(QPoint, to);
    const QPoint from = Layout::pawns[pawn].box.topLeft() + grab;
    // Rigidly: the grabbed point stays under the pointer, and nothing else moves.
    return { pawn, button, from, { (from + to) / 2, to }, opening.position(pawn) + to - from };
}

// The board goes unused, but the signature must match the function pointer that dragsAPawn()
// takes.
PawnDrag pawnDraggedOffTheWindowRow(const SceneModel&)
{
    QFETCH(QList<QPoint>, path);
    QFETCH(QPoint, boxLandsAt);
    constexpr int red = 1;
    const QPoint from = Layout::pawns[red].box.topLeft() + QPoint(20, 25);
    return { red, 1, from, QList<QPointF>(path.begin(), path.end()), boxLandsAt };
}

void addWallPictureRows()
{
    QTest::addColumn<Files>("files");
    QTest::newRow("pictures in the current directory")
        << Files { { QStringLiteral("01.png"), stripedWall(Qt::Horizontal) },
               { QStringLiteral("02.png"), stripedWall(Qt::Vertical) } };
    // With an empty map, folderOrShipped() gives the shipped path for every name.
    QTest::newRow("pictures shipped beside the program") << Files {};
}
