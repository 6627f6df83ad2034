/*
 * Builds a fresh form for each check, then tests it from outside through the boxes and flags its
 * controls report, the pixels it paints into a grab, and synthetic mouse events sent to its
 * window. Layout, hit testing and button clicks are table driven: a _data function lists the rows
 * and the function of the same name runs once per row. Rows name controls by functions that take
 * the form, since the tables are filled before that row's form exists. Picture checks compare the
 * grab, or a control's own rendering, with a picture rendered at the size expected on screen.
 */
#include "testmain.h"

#include "Unit1.h"
#include "toolkit/timage.h"
#include "toolkit/tpanel.h"
#include "toolkit/tspeedbutton.h"

#include <QFile>
#include <QFontInfo>
#include <QImageReader>
#include <QPixmap>

#include <cmath>
#include <functional>
#include <memory>

// The main window as it opens: its frame, every control at its place, and what it draws.
class SceneTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void everyControlStandsAtItsPlace_data();
    void everyControlStandsAtItsPlace();
    void aPressReachesTheTopmostVisibleControl_data();
    void aPressReachesTheTopmostVisibleControl();
    void theOverlayCoversTheWholeWindowOnceShown();
    void windowIsFixedWithoutMaximise();
    void boardPhotographFillsTheClientArea();
    void boardShowsThroughAPawnsTransparentCorner();
    void picturesDecodedAheadAreTheSizesDrawn();
    void captionsAreWhiteTahoma();
    void picturesAreDrawnAtTheScreensDensity();
    void flatButtonClicksOnlyOnALeftReleaseOverIt_data();
    void flatButtonClicksOnlyOnALeftReleaseOverIt();
    void flatButtonFrameShowsOnlyWhileHovered();

private:
    // The image is in device pixels, so at a scale factor of 2 a 712 x 530 window gives 1424 x
    // 1060.
    QImage grabWindow() const { return m_form->widget()->grab().toImage(); }

    // Owns the form. The global Form1 only borrows it between init() and cleanup().
    std::unique_ptr<TForm1> m_form;
};

// Qt Test runs this before each test function and each data row, so a test may hide controls,
// change captions or replace handlers without affecting the next one.
void SceneTest::init()
{
    m_form = std::make_unique<TForm1>();
    // Set before doCreate() so that code reading the global from there on finds this form.
    Form1 = m_form.get();
    m_form->doCreate();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form->widget()));
}

void SceneTest::cleanup()
{
    // Form1 is cleared only after the form is gone, so the global is not yet null while the form
    // is being destroyed.
    m_form.reset();
    Form1 = nullptr;
}

using ControlOf = std::function<TControl*(TForm1&)>;
// Lets a test table hold these functions: addColumn and QFETCH need a type known to Qt's meta-type
// system.
Q_DECLARE_METATYPE(ControlOf)

void SceneTest::everyControlStandsAtItsPlace_data()
{
    QTest::addColumn<ControlOf>("control");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<bool>("visible");
    // Index in the parent's list of controls; a negative value means the order is not checked.
    QTest::addColumn<int>("stackingOrder");

    auto row = [](const char* name, ControlOf control, QRect box, bool visible, int order) {
        QTest::newRow(name) << control << box << visible << order;
    };
    row(
        "Image1", [](TForm1& f) { return f.Image1; }, { 0, 0, 713, 537 }, true, 0);
    row(
        "img2", [](TForm1& f) { return f.img2; }, { 77, 76, 80, 10 }, false, 1);
    row(
        "SpeedButton1", [](TForm1& f) { return f.SpeedButton1; }, { 174, 472, 134, 24 }, true, 2);
    row(
        "SpeedButton2", [](TForm1& f) { return f.SpeedButton2; }, { 448, 472, 77, 24 }, true, 3);
    row(
        "Image2", [](TForm1& f) { return f.Image2; }, { 615, 152, 53, 52 }, true, 4);
    // Pawn boxes are 52 high but stand 51 apart, so neighbours share one row: Image2 covers y 152
    // to 203 and Image3 starts at 203.
    row(
        "Image3", [](TForm1& f) { return f.Image3; }, { 615, 203, 53, 52 }, true, 5);
    row(
        "Image4", [](TForm1& f) { return f.Image4; }, { 615, 254, 53, 52 }, true, 6);
    row(
        "Image5", [](TForm1& f) { return f.Image5; }, { 615, 305, 53, 52 }, true, 7);
    row(
        "Panel1", [](TForm1& f) { return f.Panel1; }, { 0, 0, 712, 530 }, false, -1);
    // The order starts again at 0 because it counts within the control's own parent, which is not
    // the parent of the rows above.
    row(
        "Image6", [](TForm1& f) { return f.Image6; }, { 2, -11, 713, 570 }, true, 0);
    row(
        "SpeedButton3", [](TForm1& f) { return f.SpeedButton3; }, { 689, 0, 23, 22 }, true, 1);
}

void SceneTest::everyControlStandsAtItsPlace()
{
    QFETCH(ControlOf, control);
    QFETCH(QRect, box);
    QFETCH(bool, visible);
    QFETCH(int, stackingOrder);

    TControl* c = control(*m_form);
    QCOMPARE(c->boundsRect(), box);
    QCOMPARE(c->visible(), visible);
    QCOMPARE(c->owner(), m_form.get());
    if (stackingOrder >= 0) {
        // The position is looked up in the parent's own list, so adding or reordering siblings
        // ahead of a control shifts its expected number.
        const auto& siblings = c->parent()->controls();
        QCOMPARE(
            int(std::find(siblings.begin(), siblings.end(), c) - siblings.begin()), stackingOrder);
    }
}

void SceneTest::aPressReachesTheTopmostVisibleControl_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<ControlOf>("expected");

    const ControlOf board = [](TForm1& f) { return f.Image1; };
    QTest::newRow("open board") << QPoint(300, 200) << board;
    // (100, 80) lies inside img2's box, x 77 to 156 and y 76 to 85, but a hidden control must let
    // the press through to the board.
    QTest::newRow("hidden wall template") << QPoint(100, 80) << board;
    QTest::newRow("right of the pawns") << QPoint(690, 200) << board;
    QTest::newRow("add-wall button")
        << QPoint(175, 473) << ControlOf([](TForm1& f) { return f.SpeedButton1; });
    // The button's last pixel: 448 + 77 - 1 = 524 and 472 + 24 - 1 = 495.
    QTest::newRow("rules button") << QPoint(524, 495)
                                  << ControlOf([](TForm1& f) { return f.SpeedButton2; });
    // Hit testing goes by the box, not by the picture's transparency.
    QTest::newRow("transparent corner of the first pawn")
        << QPoint(615, 152) << ControlOf([](TForm1& f) { return f.Image2; });
    // Row 203 belongs to both Image2 and Image3; the one later in stacking order takes the press.
    QTest::newRow("overlapping row goes to the later pawn")
        << QPoint(640, 203) << ControlOf([](TForm1& f) { return f.Image3; });
    // Image5 ends at y 305 + 52 - 1 = 356, so the next row down is board again.
    QTest::newRow("last pawn's bottom row")
        << QPoint(667, 356) << ControlOf([](TForm1& f) { return f.Image5; });
    QTest::newRow("below the last pawn") << QPoint(667, 357) << board;
}

void SceneTest::aPressReachesTheTopmostVisibleControl()
{
    QFETCH(QPoint, point);
    QFETCH(ControlOf, expected);
    QCOMPARE(m_form->controlAt(point), expected(*m_form));
}

void SceneTest::theOverlayCoversTheWholeWindowOnceShown()
{
    QWidget* window = m_form->widget();
    // Image2's box covers this point, yet no child widget is found there: the picture is not a
    // widget of its own, unlike the panel shown next.
    QCOMPARE(window->childAt(640, 180), nullptr);
    m_form->Panel1->setVisible(true);
    // The points include a pawn, the add-wall button and the client area's first and last pixels,
    // so nothing beneath the panel can still be hit there.
    for (QPoint point : { QPoint(0, 0), QPoint(640, 180), QPoint(200, 480), QPoint(711, 529) })
        QCOMPARE(window->childAt(point), m_form->Panel1->widget());
    QCOMPARE(m_form->Panel1->widget()->geometry(), QRect(0, 0, 712, 530));
}

void SceneTest::windowIsFixedWithoutMaximise()
{
    QWidget* window = m_form->widget();
    QCOMPARE(window->windowTitle(), QStringLiteral("Brevanta"));
    QCOMPARE(window->size(), QSize(712, 530));
    QCOMPARE(window->minimumSize(), QSize(712, 530));
    QCOMPARE(window->maximumSize(), QSize(712, 530));
    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(window->isWindow());

    // Equal minimum and maximum sizes make QWidget clamp the request, so the client size must stay
    // as it was.
    window->resize(900, 700);
    QCOMPARE(window->size(), QSize(712, 530));
    QCOMPARE(m_form->clientWidth(), 712);
    QCOMPARE(m_form->clientHeight(), 530);
}

void SceneTest::boardPhotographFillsTheClientArea()
{
    const QImage shot = grabWindow();
    // The picture fills 534 of the box's 537 rows. The window shows only 530, so the uncovered
    // rows fall below its edge.
    QCOMPARE(m_form->Image1->pictureBounds(), QRect(0, 0, 713, 534));
    const QImage board = m_form->Image1->picture().rendered(QSize(713, 534)).toImage();
    for (QPoint point : { QPoint(0, 0), QPoint(300, 200), QPoint(711, 0), QPoint(711, 529),
             QPoint(0, 529), QPoint(560, 420) })
        QCOMPARE(shot.pixelColor(point), board.pixelColor(point));
}

void SceneTest::boardShowsThroughAPawnsTransparentCorner()
{
    const QImage withPawn = grabWindow();
    // Hiding the pawn gives a reference for the same pixels: equal means the board showed through,
    // different means the pawn was painted there.
    m_form->Image2->setVisible(false);
    const QImage withoutPawn = grabWindow();
    // The corner of the pawn's box is transparent; its middle is the pawn.
    QCOMPARE(withPawn.pixelColor(616, 153), withoutPawn.pixelColor(616, 153));
    QVERIFY(withPawn.pixelColor(615 + 25, 152 + 26) != withoutPawn.pixelColor(615 + 25, 152 + 26));
    // Drawn 51 x 52 at the box's top-left: its last column shows the board.
    QCOMPARE(withPawn.pixelColor(615 + 52, 170), withoutPawn.pixelColor(615 + 52, 170));
}

void SceneTest::picturesDecodedAheadAreTheSizesDrawn()
{
    // A decode begun ahead at any other size would be thrown away at the first paint: each is
    // begun for the box and drawing rule of the picture shown, as TImage fits it.
    std::vector<AheadPicture> ahead = TForm1::pawnPictures();
    // The board goes in front so that ahead[i] and shown[i] describe the same picture.
    ahead.insert(ahead.begin(), TForm1::boardPicture());
    const TImage* shown[]
        = { m_form->Image1, m_form->Image2, m_form->Image3, m_form->Image4, m_form->Image5 };
    // Must come before the loop, which indexes shown by ahead's length; a failed QCOMPARE leaves
    // the function.
    QCOMPARE(ahead.size(), std::size(shown));
    for (size_t i = 0; i < ahead.size(); ++i) {
        TPicture picture;
        picture.loadFromResource(ahead[i].resourcePath);
        const QSize drawn = drawnRect(picture.size(), ahead[i].box, ahead[i].mode).size();
        QCOMPARE(drawn, shown[i]->pictureBounds().size());
        // Equal sizes alone would let two pawns be swapped, so the pixels are compared as well.
        QVERIFY(picture.rendered(drawn).toImage() == shown[i]->picture().rendered(drawn).toImage());
    }
}

void SceneTest::captionsAreWhiteTahoma()
{
    // QFontInfo reports the font actually matched, which is a substitute where Tahoma is not
    // installed, so the family is checked only if the file is there.
    if (QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf")))
        QCOMPARE(
            QFontInfo(toQFont(m_form->SpeedButton1->font())).family(), QStringLiteral("Tahoma"));
    QCOMPARE(m_form->SpeedButton1->caption(), QStringLiteral("Добавить перегородку"));
    QCOMPARE(m_form->SpeedButton2->caption(), QStringLiteral("Правила"));

    // Counts pixels with lightness above 200 on a scale of 0 to 255, both edges of the box
    // included.
    auto whitePixels = [](const QImage& image, QRect box) {
        int count = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                count += image.pixelColor(x, y).lightness() > 200;
        return count;
    };
    // Two pixels come off each side to keep the button's edge out of the count, leaving 130 x 20.
    const QRect button = m_form->SpeedButton1->boundsRect().adjusted(2, 2, -2, -2);
    const int withCaption = whitePixels(grabWindow(), button);
    // The board behind the caption may have bright pixels too. Counting the same area without the
    // caption cancels them: if the board gives 10, the captioned count must reach at least 51.
    m_form->SpeedButton1->setCaption(QString());
    const int withoutCaption = whitePixels(grabWindow(), button);
    QVERIFY2(withCaption > withoutCaption + 40,
        qPrintable(QStringLiteral("%1 vs %2").arg(withCaption).arg(withoutCaption)));
}

void SceneTest::picturesAreDrawnAtTheScreensDensity()
{
    // Run at several scale factors by CTest. Each device pixel comes from the picture decoded
    // at the device size, not from a 96-dpi copy scaled up.
    const qreal ratio = m_form->widget()->devicePixelRatioF();
    const QImage shot = grabWindow();
    QCOMPARE(shot.size(), (QSizeF(712, 530) * ratio).toSize());
    // Rounded to whole device pixels: at a ratio of 1.5, 713 x 534 becomes 1069.5 x 801 and then
    // 1070 x 801.
    const QSize deviceSize = (QSizeF(713, 534) * ratio).toSize();
    const QImage board = m_form->Image1->picture().rendered(deviceSize).toImage();
    // These are device pixels, and a point outside the grab is skipped: (1001, 801) is outside at
    // ratios 1 and 1.5 but inside at 2.
    for (QPoint point : { QPoint(101, 101), QPoint(600, 301), QPoint(1001, 801) }) {
        if (shot.rect().contains(point))
            QCOMPARE(shot.pixelColor(point), board.pixelColor(point));
    }

    // The pawns and the rules are drawn at their 96-dpi places, from their renderings at twice
    // the resolution on any denser screen.
    const std::pair<TImage*, const char*> pictures[] = { { m_form->Image2, "pawn-light" },
        { m_form->Image3, "pawn-red" }, { m_form->Image4, "pawn-yellow" },
        { m_form->Image5, "pawn-orange" }, { m_form->Image6, "rules" } };
    for (const auto& [image, name] : pictures) {
        const QSize place = image->pictureBounds().size();
        // Each side is rounded on its own, halves upward: a pawn drawn 51 x 52 at a ratio of 1.5
        // is 77 x 78.
        const QSize device(
            int(std::lround(place.width() * ratio)), int(std::lround(place.height() * ratio)));
        const QString source = QStringLiteral(":/pictures/%1%2.png")
                                   .arg(QLatin1String(name), ratio > 1 ? "@2x" : "");
        QImageReader reader(source);
        QVERIFY(reader.canRead());
        // The scaled size has to be set before read(). A source already at the device size is read
        // as it is, with no resampling.
        if (reader.size() != device)
            reader.setScaledSize(device);
        // Going through QPixmap can change the pixel format, and QImage equality compares formats
        // as well as pixels.
        const QImage expected = QPixmap::fromImage(reader.read()).toImage();
        QVERIFY2(image->picture().rendered(device).toImage() == expected,
            qPrintable(QStringLiteral("%1 at %2").arg(QLatin1String(name)).arg(ratio)));
    }
}

void SceneTest::flatButtonClicksOnlyOnALeftReleaseOverIt_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<int>("clicks");

    // The button covers x 174 to 307 and y 472 to 495, so (307, 495) is its last pixel and (320,
    // 480) is outside. Every row presses at (200, 480), inside it.
    QTest::newRow("left, released over it") << Qt::LeftButton << QPoint(200, 480) << 1;
    QTest::newRow("left, released at its edge") << Qt::LeftButton << QPoint(307, 495) << 1;
    QTest::newRow("left, slid off before release") << Qt::LeftButton << QPoint(320, 480) << 0;
    QTest::newRow("right") << Qt::RightButton << QPoint(200, 480) << 0;
    QTest::newRow("middle") << Qt::MiddleButton << QPoint(200, 480) << 0;
}

void SceneTest::flatButtonClicksOnlyOnALeftReleaseOverIt()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, releaseAt);
    QFETCH(int, clicks);

    int clicked = 0;
    // Replaces the form's own handler, so no wall is added. A failed QCOMPARE here leaves only the
    // lambda, before the click is counted.
    m_form->SpeedButton1->OnClick = [&](TObject* sender) {
        QCOMPARE(sender, m_form->SpeedButton1);
        ++clicked;
    };
    // Events go to the form's widget, which has to work out which control they concern.
    QWidget* window = m_form->widget();
    QTest::mousePress(window, button, {}, QPoint(200, 480));
    QTest::mouseMove(window, releaseAt);
    QTest::mouseRelease(window, button, {}, releaseAt);
    QCOMPARE(clicked, clicks);
    // Clicking must not take the keyboard focus.
    QCOMPARE(window->focusPolicy(), Qt::NoFocus);
}

void SceneTest::flatButtonFrameShowsOnlyWhileHovered()
{
    QWidget* window = m_form->widget();
    const QRect box = m_form->SpeedButton2->boundsRect();
    const QImage idle = grabWindow();
    // The top-left pixel belongs to the frame: it must change when the pointer arrives and return
    // to its idle colour once the pointer is over open board.
    QTest::mouseMove(window, box.center());
    QVERIFY(m_form->SpeedButton2->hot());
    const QImage hovered = grabWindow();
    QVERIFY(idle.pixelColor(box.topLeft()) != hovered.pixelColor(box.topLeft()));
    QTest::mouseMove(window, QPoint(300, 200));
    QVERIFY(!m_form->SpeedButton2->hot());
    QCOMPARE(grabWindow().pixelColor(box.topLeft()), idle.pixelColor(box.topLeft()));
}

// The class declares Q_OBJECT in a .cpp, so moc's output has to be included after its definition.
BREVANTA_TEST_MAIN(SceneTest)
#include "tst_scene.moc"
