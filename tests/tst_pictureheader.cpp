/*
 * Pictures are encoded in memory with QImageWriter, some are then altered byte by byte, and the
 * results go to readPictureHeader() as data rows of bytes and a format name. One test decodes the
 * same bytes in full with QImageReader and compares size and alpha channel. The other expects an
 * empty optional and decodes nothing. No picture files are needed, but the image plugins for PNG
 * and JPEG must be there to write the fixtures.
 */
#include "testmain.h"

#include "picture/pictureheader.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QtEndian>

#include <zlib.h>

// The header reader that spares the first frame Qt's image plugins: where it answers, it says
// what Qt's reader says; where it cannot, it says nothing and Qt's reader is asked.
class PictureHeaderTest : public QObject {
    Q_OBJECT
private slots:
    void agreesWithQtsReader_data();
    void agreesWithQtsReader();
    void leavesToQtsReaderWhatTheHeaderDoesNotSettle_data();
    void leavesToQtsReaderWhatTheHeaderDoesNotSettle();
};

namespace {

// An indexed image is filled by colour table index, so 1 means the second entry, while the other
// formats take a colour. Its alpha of 180 survives only in formats with an alpha channel.
QImage filled(QSize size, QImage::Format format)
{
    QImage image(size, format);
    if (format == QImage::Format_Indexed8) {
        image.setColorTable({ qRgb(10, 20, 30), qRgb(200, 100, 50) });
        image.fill(1);
    } else {
        image.fill(QColor(40, 120, 200, 180));
    }
    return image;
}

// A failed write aborts the whole run through qFatal(), so a data row never holds a half-written
// picture.
QByteArray encoded(const QImage& image, const QByteArray& format, bool progressive = false)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image))
        qFatal(
            "cannot encode a %s fixture: %s", format.constData(), qPrintable(writer.errorString()));
    return buffer.data();
}

// A PNG with a chunk of `type` put just before its first image data, checksum and all.
QByteArray withChunkBeforeImageData(QByteArray png, const QByteArray& type, const QByteArray& data)
{
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    chunk += type + data;
    // A PNG checksum covers the chunk's type and data but not its length, hence the 4 bytes
    // skipped. With "tEXt" and 13 bytes of data it runs over 17 bytes.
    const auto crc = quint32(
        crc32(0, reinterpret_cast<const Bytef*>(chunk.constData() + 4), uInt(chunk.size() - 4)));
    QByteArray checksum(4, '\0');
    qToBigEndian<quint32>(crc, checksum.data());
    // The name IDAT follows that chunk's 4-byte length, so the new chunk goes in 4 bytes before
    // the name.
    png.insert(png.indexOf("IDAT") - 4, chunk + checksum);
    return png;
}

} // namespace

void PictureHeaderTest::agreesWithQtsReader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("format");

    // The sides differ, so a reader that swapped width and height would fail.
    const QSize size(53, 29);
    QTest::newRow("PNG, colour") << encoded(filled(size, QImage::Format_RGB32), "png")
                                 << QByteArray("png");
    QTest::newRow("PNG, colour and alpha")
        << encoded(filled(size, QImage::Format_ARGB32), "png") << QByteArray("png");
    QTest::newRow("PNG, grey") << encoded(filled(size, QImage::Format_Grayscale8), "png")
                               << QByteArray("png");
    QTest::newRow("PNG, 16-bit colour and alpha")
        << encoded(filled(size, QImage::Format_RGBA64), "png") << QByteArray("png");
    // The text holds a zero byte between keyword and value, so its length of 13 is given outright.
    QTest::newRow("PNG, a text chunk before the image data") << withChunkBeforeImageData(
        encoded(filled(size, QImage::Format_ARGB32), "png"), "tEXt",
        QByteArray("Comment\0board", 13)) << QByteArray("png");
    QTest::newRow("JPEG, baseline")
        << encoded(filled(size, QImage::Format_RGB32), "jpeg") << QByteArray("jpeg");
    QTest::newRow("JPEG, progressive")
        << encoded(filled(size, QImage::Format_RGB32), "jpeg", true) << QByteArray("jpeg");
    QTest::newRow("JPEG, grey") << encoded(filled(size, QImage::Format_Grayscale8), "jpeg")
                                << QByteArray("jpeg");
    // Fill bytes before a marker are allowed.
    QByteArray padded = encoded(filled(size, QImage::Format_RGB32), "jpeg");
    // Offset 2 is just past the start-of-image marker, so the next marker is preceded by three
    // extra 0xFF bytes.
    padded.insert(2, "\xFF\xFF\xFF", 3);
    QTest::newRow("JPEG, fill bytes") << padded << QByteArray("jpeg");
}

void PictureHeaderTest::agreesWithQtsReader()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, format);

    const std::optional<PictureHeader> header = readPictureHeader(bytes, format);
    // Checked first, as the header is dereferenced below.
    QVERIFY(header);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The picture is really decoded, so alpha is compared with the image a caller would get.
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(header->size, image.size());
    QCOMPARE(header->alpha, image.hasAlphaChannel());
}

void PictureHeaderTest::leavesToQtsReaderWhatTheHeaderDoesNotSettle_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("format");

    const QByteArray png = encoded(filled(QSize(20, 10), QImage::Format_RGB32), "png");
    const QByteArray jpeg = encoded(filled(QSize(20, 10), QImage::Format_RGB32), "jpeg");
    // Whether Qt gives a palette picture an alpha channel depends on the palette.
    QTest::newRow("PNG, palette") << encoded(filled(QSize(20, 10), QImage::Format_Indexed8), "png")
                                  << QByteArray("png");
    // For a colour PNG, tRNS holds three 16-bit samples, 6 bytes in all; here they name black as
    // transparent.
    QTest::newRow("PNG, a transparent colour")
        << withChunkBeforeImageData(png, "tRNS", QByteArray(6, '\0')) << QByteArray("png");
    QTest::newRow("PNG, cut inside its first chunk") << png.left(20) << QByteArray("png");
    // Signature and first chunk take 8 + 25 = 33 bytes, so 40 ends within the next chunk's name.
    QTest::newRow("PNG, cut before its image data") << png.left(40) << QByteArray("png");
    QByteArray noWidth = png;
    // The width follows the 8-byte signature and the first chunk's length and name: 8 + 4 + 4 =
    // 16.
    noWidth.replace(16, 4, QByteArray(4, '\0'));
    QTest::newRow("PNG, no width") << noWidth << QByteArray("png");
    QTest::newRow("PNG read as a JPEG") << png << QByteArray("jpeg");
    QTest::newRow("JPEG read as a PNG") << jpeg << QByteArray("png");
    // The cut keeps the frame marker and one byte of its two-byte length.
    QTest::newRow("JPEG, cut before its frame")
        << jpeg.left(jpeg.indexOf("\xFF\xC0") + 3) << QByteArray("jpeg");
    QByteArray heightLater = jpeg;
    const qsizetype frame = heightLater.indexOf("\xFF\xC0");
    // The height comes after the marker (2 bytes), the length (2) and the sample precision (1).
    // Zero there means that it is defined after the first scan.
    heightLater.replace(frame + 5, 2, QByteArray(2, '\0'));
    QTest::newRow("JPEG, height given after the first scan") << heightLater << QByteArray("jpeg");
    QTest::newRow("empty") << QByteArray() << QByteArray("png");
    QTest::newRow("another format") << png << QByteArray("gif");
}

void PictureHeaderTest::leavesToQtsReaderWhatTheHeaderDoesNotSettle()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, format);

    QVERIFY(!readPictureHeader(bytes, format));
}

BREVANTA_TEST_MAIN(PictureHeaderTest)
#include "tst_pictureheader.moc"
