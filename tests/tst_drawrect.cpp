/*
 * Checks drawnRect, which turns a picture size, a control size and a TDrawMode into the rectangle
 * the picture fills, against fixed expected rectangles. The data function fills a table and Qt
 * Test calls the test once for each row, so a case is added by adding a row. Results are whole
 * pixels, and several rows exist to pin down which way a fraction is cut.
 */
#include "testmain.h"

#include "picture/drawrect.h"

// The drawing rule of picture controls: own size, stretched, proportional, centred.
class DrawRectTest : public QObject {
    Q_OBJECT
private slots:
    void drawnRectFollowsTheDisplayRule_data();
    void drawnRectFollowsTheDisplayRule();
};

void DrawRectTest::drawnRectFollowsTheDisplayRule_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<bool>("proportional");
    QTest::addColumn<bool>("center");
    QTest::addColumn<QRect>("expected");

    // The scene's own pictures.
    QTest::newRow("board photograph")
        << QSize(3648, 2736) << QSize(713, 537) << true << true << false << QRect(0, 0, 713, 534);
    // Taller than wide, so the height leads: at 52 high the width is 52 * 52 / 53 = 51.02, cut to
    // 51.
    QTest::newRow("pawn") << QSize(52, 53) << QSize(53, 52) << true << true << false
                          << QRect(0, 0, 51, 52);
    QTest::newRow("horizontal wall")
        << QSize(337, 42) << QSize(80, 10) << true << false << false << QRect(0, 0, 80, 10);
    // Without proportional each side takes the control's length on its own, so the picture's shape
    // is lost.
    QTest::newRow("vertical wall from a horizontal picture")
        << QSize(337, 42) << QSize(10, 80) << true << false << false << QRect(0, 0, 10, 80);
    // The spare 13 and 17 pixels halve to 6.5 and 8.5, cut to 6 and 8.
    QTest::newRow("rules picture centred")
        << QSize(700, 553) << QSize(713, 570) << false << false << true << QRect(6, 8, 700, 553);

    // Own size, with and without centring, also when larger than the control.
    QTest::newRow("own size") << QSize(30, 20) << QSize(100, 100) << false << false << false
                              << QRect(0, 0, 30, 20);
    QTest::newRow("own size larger than the control")
        << QSize(300, 200) << QSize(100, 100) << false << false << false << QRect(0, 0, 300, 200);
    // Half of -5 and of -3 is -2.5 and -1.5, which become -2 and -1; rounding down would give -3
    // and -2.
    QTest::newRow("centred, larger: negative offset, cut toward zero")
        << QSize(105, 103) << QSize(100, 100) << false << false << true << QRect(-2, -1, 105, 103);

    // Proportional: the wide and the tall branch, and the fall-back when the first guess
    // overflows the other side.
    QTest::newRow("wide fits by width")
        << QSize(200, 100) << QSize(100, 100) << true << true << false << QRect(0, 0, 100, 50);
    // Full width would need a height of 50, more than 30, so the height is set to 30 and the width
    // becomes 30 * 200 / 100 = 60.
    QTest::newRow("wide overflows height")
        << QSize(200, 100) << QSize(100, 30) << true << true << false << QRect(0, 0, 60, 30);
    QTest::newRow("tall fits by height")
        << QSize(100, 200) << QSize(100, 100) << true << true << false << QRect(0, 0, 50, 100);
    QTest::newRow("tall overflows width")
        << QSize(100, 200) << QSize(30, 100) << true << true << false << QRect(0, 0, 30, 60);
    QTest::newRow("square counts as tall")
        << QSize(50, 50) << QSize(80, 40) << true << true << true << QRect(20, 0, 40, 40);
    // 100 * 2 / 3 is 66.67, and the fraction is dropped.
    QTest::newRow("truncated, not rounded")
        << QSize(3, 2) << QSize(100, 100) << true << true << false << QRect(0, 0, 100, 66);

    // Proportional alone scales only a picture larger than the control.
    QTest::newRow("proportional alone, smaller: own size")
        << QSize(30, 20) << QSize(100, 100) << false << true << true << QRect(35, 40, 30, 20);
    // One side too long is enough to reduce: 400 exceeds 100 while the height just fits.
    QTest::newRow("proportional alone, larger: reduced")
        << QSize(400, 100) << QSize(100, 100) << false << true << false << QRect(0, 0, 100, 25);
    // Stretching leaves no spare room, so centring adds no offset.
    QTest::newRow("stretched and centred")
        << QSize(10, 10) << QSize(40, 20) << true << false << true << QRect(0, 0, 40, 20);
}

void DrawRectTest::drawnRectFollowsTheDisplayRule()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, client);
    QFETCH(bool, stretch);
    QFETCH(bool, proportional);
    QFETCH(bool, center);
    QFETCH(QRect, expected);

    const TDrawMode mode { .stretch = stretch, .proportional = proportional, .center = center };
    QCOMPARE(drawnRect(picture, client, mode), expected);
}

BREVANTA_TEST_MAIN(DrawRectTest)
#include "tst_drawrect.moc"
