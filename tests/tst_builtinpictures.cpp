#include "testmain.h"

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

private:
    QImage plainDecode(QSize size) const;

    // A copy of the photograph's bytes made before anything decodes it, so that it stays
    // right whatever becomes of the bytes read in place.
    QByteArray m_photograph;
};

const QString board = QStringLiteral(":/pictures/board.jpg");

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
    const QSize dense(1070, 801);
    QTest::newRow("decoded ahead at the size drawn") << screen << QList<QSize> { screen };
    QTest::newRow("decoded ahead at another size") << QSize(356, 267) << QList<QSize> { screen };
    QTest::newRow("drawn again at another density, from bytes handed back")
        << screen << QList<QSize> { screen, dense, screen };
    QTest::newRow("not decoded ahead") << QSize() << QList<QSize> { screen, dense };
}

void BuiltInPicturesTest::drawsAsAPlainDecode()
{
    QFETCH(QSize, decodedAhead);
    QFETCH(QList<QSize>, drawnAt);

    if (decodedAhead.isValid())
        TPicture::decodeAhead({ { board, decodedAhead } });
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
    TPicture::decodeAhead(
        { { missing, pawnSize }, { pawn, pawnSize }, { board, QSize(356, 267) } });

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

BREVANTA_TEST_MAIN(BuiltInPicturesTest)
#include "tst_builtinpictures.moc"
