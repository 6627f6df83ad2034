/*
 * Checks the ratio worked out before Qt starts against tables of expected values, and then against
 * Qt itself. The program plays two parts: run normally it is the test, and run with --ratio or
 * --board it is a child that starts Qt afresh and prints what it saw. A fresh process is needed
 * for each row because Qt settles its scaling as it starts. The tests that use a child first set
 * the X server's resources, then run it and compare its words; without BREVANTA_TEST_XSERVER they
 * are skipped. The other tests call the platform::qtscaling functions directly and need no
 * display.
 */
#include "firstdensitychild.h"
#include "picture/drawrect.h"
#include "platform/qtscaling.h"

#include <QProcess>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <optional>

using namespace platform::qtscaling;

// The density the program's first window will have, as the warm-up learns it before Qt starts:
// Qt's rules applied to the X server's Xft.dpi and Qt's variables (offscreen), the same answers
// Qt itself then gives under an X server (with BREVANTA_TEST_XSERVER set, under tests/with-xvfb),
// and the board prepared once at that density, not again at the first paint.
class FirstDensityTest : public QObject {
    Q_OBJECT
private slots:
    // Both ratio tests read the same rows, so an expected value can't be changed for the
    // calculation without also being held against Qt.
    void qtRulesGiveTheRatio_data() { ratioRows(); }
    void qtRulesGiveTheRatio();
    void qtGivesTheSameRatio_data() { ratioRows(); }
    void qtGivesTheSameRatio();
    void xftDpiIsReadAsQtReadsIt_data();
    void xftDpiIsReadAsQtReadsIt();
    void waylandOutputsGiveTheRatio_data();
    void waylandOutputsGiveTheRatio();
    void platformFollowsQtsChoice_data();
    void platformFollowsQtsChoice();
    void boardIsPreparedOnceAtTheDensity_data();
    void boardIsPreparedOnceAtTheDensity();

private:
    // Kept out of the slots because QTest runs private slots as tests.
    static void ratioRows();
};

namespace {

// Stands for an empty optional in the tables, whose columns hold plain numbers. No real ratio is
// 0, so the two can't be confused.
constexpr qreal unknown = 0;

// Builds the environment from NAME=value strings instead of the process's own variables, so rows
// can't affect each other. A name absent from the table below is passed over without a word, so a
// row using a new variable needs an entry here.
Environment environmentOf(const QStringList& variables)
{
    Environment environment;
    const std::pair<const char*, std::optional<QByteArray> Environment::*> names[] = {
        { "QT_QPA_PLATFORM", &Environment::platform },
        { "XDG_SESSION_TYPE", &Environment::sessionType },
        { "WAYLAND_DISPLAY", &Environment::waylandDisplay },
        { "QT_SCALE_FACTOR", &Environment::scaleFactor },
        { "QT_ENABLE_HIGHDPI_SCALING", &Environment::enableHighDpiScaling },
        { "QT_SCREEN_SCALE_FACTORS", &Environment::screenScaleFactors },
        { "QT_SCALE_FACTOR_ROUNDING_POLICY", &Environment::roundingPolicy },
        { "QT_USE_PHYSICAL_DPI", &Environment::usePhysicalDpi },
        { "QT_FONT_DPI", &Environment::fontDpi },
        { "QT_WAYLAND_FORCE_DPI", &Environment::waylandForceDpi },
        { "QT_DEVICE_PIXEL_RATIO", &Environment::legacyDevicePixelRatio },
    };
    for (const QString& variable : variables) {
        // Only the first equals sign separates: "QT_SCREEN_SCALE_FACTORS=screen=2" gives the value
        // "screen=2".
        const QByteArray name = variable.section(u'=', 0, 0).toLatin1();
        for (const auto& [known, member] : names) {
            if (name == known)
                environment.*member = variable.section(u'=', 1).toLatin1();
        }
    }
    return environment;
}

// Sets the X server's resources as a desktop's settings daemon does (xrdb -merge writes the
// same property); with -noreset the server keeps them once this connection closes.
void setXftDpi(int dpi)
{
    // With null arguments xcb takes the display from DISPLAY. It returns a connection object even
    // on failure, hence the separate error check.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    QVERIFY(!xcb_connection_has_error(connection));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    if (dpi > 0) {
        // Neighbouring resources surround the dpi, so the reader has to find its line among
        // others.
        const QByteArray resources
            = "Xft.antialias:\t1\nXft.dpi:\t" + QByteArray::number(dpi) + "\nXft.hinting:\t1\n";
        // Replacing rather than appending drops the value of the row before. The length counts
        // units of 8 bits, which here are the bytes of the text.
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root, XCB_ATOM_RESOURCE_MANAGER,
            XCB_ATOM_STRING, 8, uint32_t(resources.size()), resources.constData());
    } else {
        // A row with no dpi removes the whole property, or the child would still read the previous
        // row's.
        xcb_delete_property(connection, root, XCB_ATOM_RESOURCE_MANAGER);
    }
    // A round trip, so that the property is set before the child looks.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    // The reply above was allocated by xcb and is the caller's to free; the connection is closed
    // only after it has arrived.
    xcb_disconnect(connection);
}

// Runs this test program as a child on the X server, with these variables, in one of the
// modes main() knows; returns its printed words.
QStringList runChild(const QString& mode, const QStringList& variables)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Values inherited from the desktop running the tests would mix with the row's, so these are
    // cleared first. The row's own variables go in last and can replace even the xcb platform set
    // here.
    for (const char* name : { "QT_SCALE_FACTOR", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY",
             "XDG_SESSION_TYPE", "QT_SCREEN_SCALE_FACTORS" })
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const QString& variable : variables)
        environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    child.setProcessEnvironment(environment);
    // Only standard output is parsed; the child's warnings go straight to the test's own error
    // output, where they stay readable.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), { mode });
    // A child that doesn't finish within 30 seconds or exits with an error gives an empty list,
    // which callers catch by checking the size before they index.
    if (!child.waitForFinished(30000) || child.exitCode() != 0)
        return {};
    // Line ends and repeated spaces all count as one separator, so the child may print its words
    // on one line or several.
    return QString::fromLatin1(child.readAllStandardOutput())
        .simplified()
        .split(u' ', Qt::SkipEmptyParts);
}

} // namespace

// The base is 96 dpi, so 120 gives 120 / 96 = 1.25. The policy rounds that part and
// QT_SCALE_FACTOR then multiplies the result: 1.5 at 192 dpi gives 2 x 1.5 = 3.
void FirstDensityTest::ratioRows()
{
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<int>("xftDpi"); // 0: none set
    QTest::addColumn<qreal>("expected"); // 0: not known before Qt starts

    QTest::newRow("no resources") << QStringList() << 0 << 1.0;
    QTest::newRow("Xft.dpi 96") << QStringList() << 96 << 1.0;
    QTest::newRow("Xft.dpi 120: passed through") << QStringList() << 120 << 1.25;
    QTest::newRow("Xft.dpi 144") << QStringList() << 144 << 1.5;
    QTest::newRow("Xft.dpi 192") << QStringList() << 192 << 2.0;
    // 72 / 96 would be 0.75, but the dpi's part never goes below 1.
    QTest::newRow("Xft.dpi below 96 stays at 1") << QStringList() << 72 << 1.0;
    QTest::newRow("QT_SCALE_FACTOR alone") << QStringList { "QT_SCALE_FACTOR=2" } << 0 << 2.0;
    QTest::newRow("QT_SCALE_FACTOR multiplies Xft.dpi")
        << QStringList { "QT_SCALE_FACTOR=1.5" } << 192 << 3.0;
    QTest::newRow("QT_SCALE_FACTOR not a number")
        << QStringList { "QT_SCALE_FACTOR=big" } << 144 << 1.5;
    QTest::newRow("rounding: Round")
        << QStringList { "QT_SCALE_FACTOR_ROUNDING_POLICY=Round" } << 144 << 2.0;
    QTest::newRow("rounding: Floor")
        << QStringList { "QT_SCALE_FACTOR_ROUNDING_POLICY=Floor" } << 144 << 1.0;
    QTest::newRow("rounding: Ceil")
        << QStringList { "QT_SCALE_FACTOR_ROUNDING_POLICY=Ceil" } << 120 << 2.0;
    // The two RoundPreferFloor rows stand on either side of its threshold: 144 / 96 = 1.5 goes
    // down to 1, while 168 / 96 = 1.75 goes up to 2.
    QTest::newRow("rounding: RoundPreferFloor below .75")
        << QStringList { "QT_SCALE_FACTOR_ROUNDING_POLICY=RoundPreferFloor" } << 144 << 1.0;
    QTest::newRow("rounding: RoundPreferFloor at .75")
        << QStringList { "QT_SCALE_FACTOR_ROUNDING_POLICY=RoundPreferFloor" } << 168 << 2.0;
    QTest::newRow("rounding: not a policy")
        << QStringList { "QT_SCALE_FACTOR_ROUNDING_POLICY=Sideways" } << 144 << 1.5;
    // No dpi is set, so the rounded part is 1 and the 1.5 comes through whole; rounding the
    // product would give 2.
    QTest::newRow("rounding does not touch QT_SCALE_FACTOR")
        << QStringList { "QT_SCALE_FACTOR_ROUNDING_POLICY=Round", "QT_SCALE_FACTOR=1.5" } << 0
        << 1.5;
    // Switching scaling off removes only the dpi's part: 192 dpi counts as 1, and in the next row
    // QT_SCALE_FACTOR=2 still doubles it.
    QTest::newRow("high-dpi scaling off")
        << QStringList { "QT_ENABLE_HIGHDPI_SCALING=0" } << 192 << 1.0;
    QTest::newRow("high-dpi scaling off, QT_SCALE_FACTOR kept")
        << QStringList { "QT_ENABLE_HIGHDPI_SCALING=0", "QT_SCALE_FACTOR=2" } << 144 << 2.0;
    QTest::newRow("high-dpi scaling on")
        << QStringList { "QT_ENABLE_HIGHDPI_SCALING=1" } << 144 << 1.5;
    QTest::newRow("screen factor takes the dpi's place")
        << QStringList { "QT_SCREEN_SCALE_FACTORS=1.25" } << 192 << 1.25;
    QTest::newRow("screen factors, the first screen's")
        << QStringList { "QT_SCREEN_SCALE_FACTORS=2;1" } << 0 << 2.0;
    QTest::newRow("screen factor times QT_SCALE_FACTOR")
        << QStringList { "QT_SCREEN_SCALE_FACTORS=2", "QT_SCALE_FACTOR=1.5" } << 0 << 3.0;
    QTest::newRow("QT_FONT_DPI takes Xft.dpi's place")
        << QStringList { "QT_FONT_DPI=144" } << 192 << 1.5;
    // A factor tied to a screen's name can't be matched before the screens are known, so the
    // answer is "unknown" rather than a guess.
    QTest::newRow("screen factor by name: not known")
        << QStringList { "QT_SCREEN_SCALE_FACTORS=screen=2" } << 0 << unknown;
    QTest::newRow("physical dpi: not known")
        << QStringList { "QT_USE_PHYSICAL_DPI=1" } << 144 << unknown;
}

void FirstDensityTest::qtRulesGiveTheRatio()
{
    QFETCH(QStringList, variables);
    QFETCH(int, xftDpi);
    QFETCH(qreal, expected);

    // A row's 0 means no Xft.dpi, for which the calculation is given the base of 96, a factor of
    // 1.
    const std::optional<qreal> ratio
        = devicePixelRatio(environmentOf(variables), xftDpi > 0 ? xftDpi : 96);
    QCOMPARE(ratio.value_or(unknown), expected);
}

void FirstDensityTest::qtGivesTheSameRatio()
{
    if (!qEnvironmentVariableIsSet("BREVANTA_TEST_XSERVER"))
        QSKIP("needs an X server of its own (the test tst_firstdensity_under_x)");
    QFETCH(QStringList, variables);
    QFETCH(int, xftDpi);
    QFETCH(qreal, expected);

    // The property has to be in place before the child starts, since the child reads it on its way
    // up.
    setXftDpi(xftDpi);
    const QStringList told = runChild(QStringLiteral("--ratio"), variables);
    // Also catches a failed child, whose list is empty, before the words are indexed.
    QCOMPARE(told.size(), 2);
    // Before Qt starts: what the warm-up decodes for.
    QCOMPARE(told[0].toDouble(), expected);
    // And what Qt's screen then says, wherever it was known before.
    if (expected != unknown)
        QCOMPARE(told[1].toDouble(), expected);
}

// A value counts only if the name starts its line and the number is whole: "144.5" gives 0, not
// 144, and "*Xft.dpi" is another resource. 0 means none, as in the ratio rows.
void FirstDensityTest::xftDpiIsReadAsQtReadsIt_data()
{
    QTest::addColumn<QByteArray>("resources");
    QTest::addColumn<int>("dpi");

    QTest::newRow("among others") << QByteArray(
        "Xft.antialias:\t1\nXft.dpi:\t144\nXcursor.size:\t24\n")
                                  << 144;
    QTest::newRow("the last one counts") << QByteArray("Xft.dpi:\t96\nXft.dpi:\t192\n") << 192;
    QTest::newRow("none") << QByteArray("Xft.hinting:\t1\n") << 0;
    QTest::newRow("not a whole number") << QByteArray("Xft.dpi:\t144.5\n") << 0;
    QTest::newRow("another resource's name") << QByteArray("*Xft.dpi:\t144\n") << 0;
    QTest::newRow("last line without an end") << QByteArray("Xft.dpi:\t120") << 120;
}

void FirstDensityTest::xftDpiIsReadAsQtReadsIt()
{
    QFETCH(QByteArray, resources);
    QFETCH(int, dpi);
    QCOMPARE(xftDpi(resources), dpi);
}

// Without fractional scaling the output's whole scale is the ratio. With it, the ratio is the
// mode's size over the logical size, rounded to 120ths.
void FirstDensityTest::waylandOutputsGiveTheRatio_data()
{
    QTest::addColumn<QList<int>>("scales");
    QTest::addColumn<QList<QSize>>("logicalSizes"); // of 1600 x 1200 modes
    QTest::addColumn<bool>("fractional");
    QTest::addColumn<qreal>("expected");

    // 1600 / 1.5 is 1066.67, rounded to 1067. Going back, 1600 / 1067 is about 179.9 / 120, which
    // rounds to 180 / 120 = 1.5.
    const QSize half(1067, 800);
    QTest::newRow("one output at 2") << QList { 2 } << QList { QSize(800, 600) } << false << 2.0;
    QTest::newRow("1.5 as a whole scale (Qt 6.4)") << QList { 2 } << QList { half } << false << 2.0;
    QTest::newRow("1.5 as a fractional scale") << QList { 2 } << QList { half } << true << 1.5;
    // 1600 / 1100 x 120 is 174.5, so the nearest step is 175 / 120, a little over the plain
    // quotient.
    QTest::newRow("fractional, in 120ths")
        << QList { 2 } << QList { QSize(1100, 825) } << true << 175.0 / 120;
    QTest::newRow("fractional without logical sizes")
        << QList { 2 } << QList { QSize() } << true << unknown;
    QTest::newRow("outputs agree") << QList { 2, 2 } << QList { half, half } << false << 2.0;
    // Which output the window will open on isn't known beforehand, so differing scales give no
    // answer.
    QTest::newRow("outputs disagree")
        << QList { 1, 2 } << QList { QSize(1600, 1200), half } << false << unknown;
    QTest::newRow("no outputs") << QList<int>() << QList<QSize>() << false << unknown;
}

void FirstDensityTest::waylandOutputsGiveTheRatio()
{
    QFETCH(QList<int>, scales);
    QFETCH(QList<QSize>, logicalSizes);
    QFETCH(bool, fractional);
    QFETCH(qreal, expected);

    QList<WaylandOutput> outputs;
    // The two lists are read side by side, so a row needs one logical size for each scale; an
    // invalid QSize stands for an output that reported none.
    for (qsizetype i = 0; i < scales.size(); ++i)
        outputs.append({ scales[i], QSize(1600, 1200), logicalSizes[i] });
    QCOMPARE(waylandNativeRatio(outputs, fractional).value_or(unknown), expected);
}

void FirstDensityTest::platformFollowsQtsChoice_data()
{
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<QList<int>>("platforms");

    // Held as int in the rows and converted back the same way in the test. The order in a list
    // matters: it is the order in which platforms are tried.
    const int x11 = int(Platform::X11), wayland = int(Platform::Wayland);
    QTest::newRow("nothing set") << QStringList() << QList { x11 };
    QTest::newRow("a Wayland display")
        << QStringList { "WAYLAND_DISPLAY=wayland-1" } << QList { wayland, x11 };
    QTest::newRow("a Wayland session")
        << QStringList { "XDG_SESSION_TYPE=wayland" } << QList { wayland, x11 };
    // QT_QPA_PLATFORM wins over the Wayland display, and what follows the colon isn't part of the
    // name.
    QTest::newRow("named, with options") << QStringList { "QT_QPA_PLATFORM=xcb:nograb",
        "WAYLAND_DISPLAY=wayland-1" } << QList { x11 };
    QTest::newRow("a list") << QStringList { "QT_QPA_PLATFORM=wayland-egl;xcb" }
                            << QList { wayland, x11 };
    QTest::newRow("offscreen") << QStringList { "QT_QPA_PLATFORM=offscreen" }
                               << QList { int(Platform::Offscreen) };
    QTest::newRow("offscreen with options, which may set its dpi")
        << QStringList { "QT_QPA_PLATFORM=offscreen:configfile=x.json" }
        << QList { int(Platform::Other) };
}

void FirstDensityTest::platformFollowsQtsChoice()
{
    QFETCH(QStringList, variables);
    QFETCH(QList<int>, platforms);
    QList<int> tried;
    for (const Platform platform : platformsToTry(environmentOf(variables)))
        tried.append(int(platform));
    QCOMPARE(tried, platforms);
}

void FirstDensityTest::boardIsPreparedOnceAtTheDensity_data()
{
    QTest::addColumn<int>("xftDpi");
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<qreal>("density");
    QTest::addColumn<int>("boardDecodes");

    // At 1, 1.5 and 2 the build's rendering is drawn; at 1.25 the board is decoded once, ahead.
    QTest::newRow("Xft.dpi 192") << 192 << QStringList() << 2.0 << 0;
    QTest::newRow("Xft.dpi 144") << 144 << QStringList() << 1.5 << 0;
    // Density 1.25 makes the 713 x 534 board 891 x 668 device pixels, a size the build has no
    // rendering for.
    QTest::newRow("Xft.dpi 120") << 120 << QStringList() << 1.25 << 1;
    QTest::newRow("Xft.dpi 96") << 96 << QStringList() << 1.0 << 0;
    // Not known before Qt starts: decoded once Qt knows it, still before the first paint.
    QTest::newRow("measured by Qt")
        << 0 << QStringList { "QT_USE_PHYSICAL_DPI=1", "QT_SCALE_FACTOR=1.25" } << 1.25 << 1;
}

void FirstDensityTest::boardIsPreparedOnceAtTheDensity()
{
    if (!qEnvironmentVariableIsSet("BREVANTA_TEST_XSERVER"))
        QSKIP("needs an X server of its own (the test tst_firstdensity_under_x)");
    QFETCH(int, xftDpi);
    QFETCH(QStringList, variables);
    QFETCH(qreal, density);
    QFETCH(int, boardDecodes);

    setXftDpi(xftDpi);
    // The child prints the first paint's density, then each decode of the board (device
    // width, height, and whether it ran on the GUI thread, the paint's).
    const QStringList told = runChild(QStringLiteral("--board"), variables);
    QVERIFY(!told.isEmpty());
    QCOMPARE(told[0].toDouble(), density);
    // One word for the density and three for each decode: "1.25 891 668 ahead" is four words, so
    // (4 - 1) / 3 = 1 decode. A second decode at the first paint would make it 2.
    QCOMPARE((told.size() - 1) / 3, boardDecodes);
    for (qsizetype at = 1; at + 2 < told.size(); at += 3) {
        // Any other word here means the decode held up the GUI thread.
        QCOMPARE(told[at + 2], QStringLiteral("ahead"));
        QCOMPARE(
            QSize(told[at].toInt(), told[at + 1].toInt()), deviceSizeOf(QSize(713, 534), density));
    }
}

int main(int argc, char** argv)
{
    // The child modes branch off before any application object exists, because a process can have
    // only one and the child has to see the time before Qt starts. Passing a count of 1 hides the
    // mode word from Qt.
    if (argc == 2 && std::strcmp(argv[1], "--ratio") == 0)
        return firstdensitychild::printRatios(1, argv);
    if (argc == 2 && std::strcmp(argv[1], "--board") == 0)
        return firstdensitychild::printBoardDecodes(1, argv);
    // The test itself opens no window, so a core application is enough; runChild needs it for the
    // program's own path.
    QCoreApplication application(argc, argv);
    FirstDensityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_firstdensity.moc"
