#include "testmain.h"

#include "Unit1.h"
#include "picture/builtinrenderings.h"
#include "picture/decodeahead.h"
#include "toolkit/exceptions.h"
#include "toolkit/tpicture.h"

#include <QBuffer>
#include <QImageReader>
#include <QPixmap>
#include <QResource>

// Built-in pictures decoded ahead on a thread of their own and read in place from the
// executable: what they draw is exactly what a plain decode of the same bytes gives.
class BuiltInPicturesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void drawsAsAPlainDecode_data();
    void drawsAsAPlainDecode();
    void aListDecodesAheadPastAMissingPicture();
    void theBoardIsRenderedAtTheSizesTheWindowDrawsIt_data();
    void theBoardIsRenderedAtTheSizesTheWindowDrawsIt();
    void drawsFromTheRenderingAtTwiceTheResolution_data();
    void drawsFromTheRenderingAtTwiceTheResolution();

private:
    QImage plainDecode(QSize size) const;

    // A copy of the photograph's bytes made before anything decodes it, so that it stays
    // right whatever becomes of the bytes read in place.
    QByteArray m_photograph;
};

const QString board = QStringLiteral(":/pictures/board.jpg");
// Drawn filling the box, so that the box is the size drawn.
constexpr TDrawMode filling { .stretch = true };

void BuiltInPicturesTest::initTestCase()
{
    const QResource resource(board);
    QVERIFY(resource.isValid());
    const QByteArray bytes = resource.uncompressedData();
    m_photograph = QByteArray(bytes.constData(), bytes.size());
}

QImage BuiltInPicturesTest::plainDecode(QSize size) const
{
    QBuffer buffer;
    buffer.setData(m_photograph);
    QImageReader reader(&buffer, "jpeg");
    reader.setScaledSize(size);
    return reader.read();
}

void BuiltInPicturesTest::drawsAsAPlainDecode_data()
{
    QTest::addColumn<QSize>("decodedAhead"); // empty: none
    QTest::addColumn<QList<QSize>>("drawnAt");

    const QSize screen(713, 534);
    // At 1.25, a density the build has no rendering for: decoded.
    const QSize dense(891, 668);
    QTest::newRow("decoded ahead at the size drawn") << screen << QList<QSize> { screen };
    QTest::newRow("decoded ahead at the size drawn at twice the density")
        << screen * 2 << QList<QSize> { screen * 2 };
    QTest::newRow("decoded ahead at another size") << QSize(356, 267) << QList<QSize> { screen };
    QTest::newRow("drawn again at another density, from bytes handed back")
        << screen << QList<QSize> { screen, dense, screen };
    QTest::newRow("not decoded ahead") << QSize() << QList<QSize> { screen, dense };
    // Each change of density hands the pages of the rendering drawn before back.
    QTest::newRow("drawn again from the build's renderings, from pages handed back")
        << QSize() << QList<QSize> { screen * 2, QSize(1070, 801), screen * 2, screen };
}

void BuiltInPicturesTest::drawsAsAPlainDecode()
{
    QFETCH(QSize, decodedAhead);
    QFETCH(QList<QSize>, drawnAt);

    if (decodedAhead.isValid())
        decodeAhead({ { board, decodedAhead, filling } }, 1);
    TPicture picture;
    picture.loadFromResource(board);
    QCOMPARE(picture.size(), QSize(3648, 2736));
    for (const QSize size : drawnAt) {
        const QImage drawn = picture.rendered(size).toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(drawn.size(), size);
        QVERIFY2(drawn == plainDecode(size).convertToFormat(QImage::Format_RGB32),
            qPrintable(QStringLiteral("at %1 x %2").arg(size.width()).arg(size.height())));
    }
}

void BuiltInPicturesTest::aListDecodesAheadPastAMissingPicture()
{
    const QString pawn = QStringLiteral(":/pictures/pawn-red.png");
    const QString missing = QStringLiteral(":/pictures/no-such-picture.png");
    const QSize pawnSize(51, 52);
    decodeAhead({ { missing, pawnSize, filling }, { pawn, pawnSize, filling },
                    { board, QSize(356, 267), filling } },
        1);

    TPicture fromAhead;
    fromAhead.loadFromResource(pawn);
    QResource resource(pawn);
    QBuffer buffer;
    buffer.setData(resource.uncompressedData());
    QImageReader reader(&buffer, "png");
    reader.setScaledSize(pawnSize);
    QCOMPARE(fromAhead.rendered(pawnSize).toImage(), QPixmap::fromImage(reader.read()).toImage());

    TPicture photograph;
    photograph.loadFromResource(board);
    QCOMPARE(photograph.rendered(QSize(356, 267)).toImage().convertToFormat(QImage::Format_RGB32),
        plainDecode(QSize(356, 267)).convertToFormat(QImage::Format_RGB32));

    // The missing picture is reported when it is loaded, as it would be without the list.
    TPicture none;
    QVERIFY_THROWS_EXCEPTION(EFOpenError, none.loadFromResource(missing));
}

void BuiltInPicturesTest::theBoardIsRenderedAtTheSizesTheWindowDrawsIt_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QSize>("deviceSize");
    QTest::addColumn<bool>("builtIn");

    // Where the window's layout table draws the board, at densities 1, 1.5 and 2: a change to the
    // layout must bring renderings of its new sizes, or the first frame waits for a decode.
    const AheadPicture place = TForm1::boardPicture();
    const QSize drawn = drawnRect(QSize(3648, 2736), place.box, place.mode).size();
    QTest::newRow("the board at density 1") << board << deviceSizeOf(drawn, 1) << true;
    QTest::newRow("the board at density 2") << board << deviceSizeOf(drawn, 2) << true;
    QTest::newRow("the board at density 1.5") << board << deviceSizeOf(drawn, 1.5) << true;
    QTest::newRow("the board at density 1.25") << board << deviceSizeOf(drawn, 1.25) << false;
    QTest::newRow("the board a pixel narrower")
        << board << deviceSizeOf(drawn, 1) - QSize(1, 0) << false;
    QTest::newRow("a pawn") << QStringLiteral(":/pictures/pawn-red.png") << QSize(51, 52) << false;
}

void BuiltInPicturesTest::theBoardIsRenderedAtTheSizesTheWindowDrawsIt()
{
    QFETCH(QString, resource);
    QFETCH(QSize, deviceSize);
    QFETCH(bool, builtIn);

    const QImage rendering = builtInRendering(resource, deviceSize);
    if (!builtIn) {
        QVERIFY(rendering.isNull());
        return;
    }
    QCOMPARE(rendering.size(), deviceSize);
    QCOMPARE(rendering.format(), QImage::Format_RGB32);
    QVERIFY(rendering == plainDecode(deviceSize).convertToFormat(QImage::Format_RGB32));
}

namespace {

// A built-in picture decoded plainly at a device size, as a pixmap gives it back.
QImage plainResourceDecode(const QString& resourcePath, QSize size)
{
    QResource resource(resourcePath);
    QBuffer buffer;
    buffer.setData(resource.uncompressedData());
    QImageReader reader(&buffer, "png");
    if (size.isValid() && reader.size() != size)
        reader.setScaledSize(size);
    return QPixmap::fromImage(reader.read()).toImage();
}

} // namespace

void BuiltInPicturesTest::drawsFromTheRenderingAtTwiceTheResolution_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QSize>("decodedAhead"); // in device pixels; empty: none
    QTest::addColumn<QSize>("drawnAt");
    QTest::addColumn<QString>("drawnFrom");

    const QString pawn = QStringLiteral(":/pictures/pawn-yellow.png");
    const QString densePawn = QStringLiteral(":/pictures/pawn-yellow@2x.png");
    const QString rules = QStringLiteral(":/pictures/rules.png");
    const QString denseRules = QStringLiteral(":/pictures/rules@2x.png");
    const QString wall = QStringLiteral(":/pictures/wall.png");
    QTest::newRow("pawn at its own size") << pawn << QSize() << QSize(52, 53) << pawn;
    QTest::newRow("pawn at 96 dpi") << pawn << QSize() << QSize(51, 52) << pawn;
    QTest::newRow("pawn at 125%") << pawn << QSize() << QSize(64, 65) << densePawn;
    QTest::newRow("pawn at 200%") << pawn << QSize() << QSize(102, 104) << densePawn;
    QTest::newRow("pawn at 200%, decoded ahead")
        << pawn << QSize(102, 104) << QSize(102, 104) << densePawn;
    QTest::newRow("pawn at 96 dpi, decoded ahead")
        << pawn << QSize(51, 52) << QSize(51, 52) << pawn;
    QTest::newRow("pawn at 300%") << pawn << QSize() << QSize(153, 156) << densePawn;
    QTest::newRow("rules at 96 dpi") << rules << QSize() << QSize(700, 553) << rules;
    QTest::newRow("rules at 150%") << rules << QSize() << QSize(1050, 830) << denseRules;
    QTest::newRow("rules at 200%") << rules << QSize() << QSize(1400, 1106) << denseRules;
    // A picture with no rendering at twice its resolution is scaled up from its own pixels.
    QTest::newRow("wall larger than itself") << wall << QSize() << QSize(674, 84) << wall;
}

void BuiltInPicturesTest::drawsFromTheRenderingAtTwiceTheResolution()
{
    QFETCH(QString, resource);
    QFETCH(QSize, decodedAhead);
    QFETCH(QSize, drawnAt);
    QFETCH(QString, drawnFrom);

    // At the offscreen screen's density of 1 logical pixels are device pixels.
    if (decodedAhead.isValid())
        decodeAhead({ { resource, decodedAhead, filling } }, 1);
    TPicture picture;
    picture.loadFromResource(resource);
    // The picture is laid out at its 96-dpi size whatever it is drawn from.
    QCOMPARE(picture.size(), plainResourceDecode(resource, QSize()).size());
    const QImage drawn = picture.rendered(drawnAt).toImage();
    QCOMPARE(drawn.size(), drawnAt);
    QVERIFY(drawn == plainResourceDecode(drawnFrom, drawnAt));
    if (drawnFrom != resource)
        QVERIFY(drawn != plainResourceDecode(resource, drawnAt));
}

BREVANTA_TEST_MAIN(BuiltInPicturesTest)
#include "tst_builtinpictures.moc"
