#include "testmain.h"

#include "picture/jpegbands.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>
#include <QResource>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <utility>
#include <vector>

// The board photograph cut into bands of rows at its restart markers: every band is a JPEG of
// its own that decodes to exactly its rows of the whole picture at the reduced scales, and
// anything that cannot be cut so is refused.
class JpegBandsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cutsIntoBandsOfWholeRows_data();
    void cutsIntoBandsOfWholeRows();
    void bandsDecodeToTheirRowsOfTheWholePicture_data();
    void bandsDecodeToTheirRowsOfTheWholePicture();
    void readerGivesTheBandFile_data();
    void readerGivesTheBandFile();
    void readerSeeksAnywhereInTheBand();
    void refusesWhatItCannotCut_data();
    void refusesWhatItCannotCut();
    void refusesTheBoardCutAnywhereInItsHeader();

private:
    QImage wholeDecode(const QByteArray& jpeg, int eighths);

    QByteArray m_board;
    qsizetype m_frameAt = 0; // the board's start-of-frame segment
    qsizetype m_restartIntervalAt = 0; // its restart interval's segment
    qsizetype m_scanAt = 0; // its start-of-scan segment
    qsizetype m_dataBegin = 0; // its entropy-coded data
    std::vector<qsizetype> m_restartMarkers; // the markers in it
    std::map<std::pair<int, int>, QImage> m_wholeDecodes; // by picture height and eighths
};

namespace {

const QString board = QStringLiteral(":/pictures/board.jpg");
constexpr int boardWidth = 3648;
constexpr int boardHeight = 2736;
constexpr int mcuHeight = 16;
constexpr int mcuRows = boardHeight / mcuHeight;

int uint16At(const QByteArray& bytes, qsizetype at)
{
    return (uchar(bytes[at]) << 8) | uchar(bytes[at + 1]);
}

QByteArray withUint16(QByteArray bytes, qsizetype at, int value)
{
    bytes[at] = char(value >> 8);
    bytes[at + 1] = char(value & 0xFF);
    return bytes;
}

QByteArray withByte(QByteArray bytes, qsizetype at, int value)
{
    bytes[at] = char(value);
    return bytes;
}

QByteArray segment(const QByteArray& jpeg, qsizetype at)
{
    return jpeg.mid(at, 2 + uint16At(jpeg, at + 2));
}

// Where the header segment with this marker starts; -1 when the header has none.
qsizetype segmentAt(const QByteArray& jpeg, uchar marker)
{
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xFF) {
        if (uchar(jpeg[at + 1]) == marker)
            return at;
        if (uchar(jpeg[at + 1]) == 0xDA)
            break;
        at += 2 + uint16At(jpeg, at + 2);
    }
    return -1;
}

// The restart markers in a stretch of entropy-coded data, by offset.
std::vector<qsizetype> restartMarkersIn(const QByteArray& bytes, qsizetype begin, qsizetype end)
{
    std::vector<qsizetype> markers;
    for (qsizetype at = begin; at + 1 < end; ++at) {
        if (uchar(bytes[at]) == 0xFF && (uchar(bytes[at + 1]) & 0xF8) == 0xD0)
            markers.push_back(at++);
    }
    return markers;
}

QImage decodeJpeg(QIODevice* device, QSize size)
{
    QImageReader reader(device, "jpeg");
    reader.setAutoTransform(false);
    reader.setScaledSize(size);
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

QByteArray writtenJpeg(bool progressive)
{
    QImage image(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 5, (x + y) * 2));
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    return writer.write(image) ? buffer.data() : QByteArray();
}

// A copy of a file whose bytes a band reader wipes as soon as it hands them back, so that a
// reader that reads again what it has handed back reads zeros. The stretches handed back are
// kept, by offset in the file.
struct WipedCopy {
    explicit WipedCopy(const QByteArray& jpeg)
        : bytes(jpeg.constData(), jpeg.size())
        , data(bytes.data())
    {
    }

    std::function<void(const char*, const char*)> wiperFor(const JpegBand& band)
    {
        return [this, band](const char* begin, const char* end) {
            handedBack.emplace_back(begin - data, end - data);
            if (data + band.dataBegin <= begin && begin <= end && end <= data + band.dataEnd)
                std::memset(data + (begin - data), 0, size_t(end - begin));
        };
    }

    QByteArray bytes;
    char* const data;
    std::vector<std::pair<qsizetype, qsizetype>> handedBack;
};

} // namespace

void JpegBandsTest::initTestCase()
{
    const QResource resource(board);
    QVERIFY(resource.isValid());
    const QByteArray bytes = resource.uncompressedData();
    m_board = QByteArray(bytes.constData(), bytes.size());

    QImageReader reader(board);
    QCOMPARE(reader.size(), QSize(boardWidth, boardHeight));
    QVERIFY(m_board.endsWith("\xFF\xD9"));
    m_frameAt = segmentAt(m_board, 0xC0);
    m_restartIntervalAt = segmentAt(m_board, 0xDD);
    m_scanAt = segmentAt(m_board, 0xDA);
    QVERIFY(m_frameAt > 0 && m_restartIntervalAt > 0 && m_scanAt > 0);
    QCOMPARE(uint16At(m_board, m_frameAt + 5), boardHeight);
    QCOMPARE(uint16At(m_board, m_restartIntervalAt + 4), boardWidth / 16);
    m_dataBegin = m_scanAt + 2 + uint16At(m_board, m_scanAt + 2);
    m_restartMarkers = restartMarkersIn(m_board, m_dataBegin, m_board.size() - 2);
    QCOMPARE(m_restartMarkers.size(), size_t(mcuRows - 1));
}

// The whole picture decoded at a scale, once.
QImage JpegBandsTest::wholeDecode(const QByteArray& jpeg, int eighths)
{
    const int height = uint16At(jpeg, m_frameAt + 5);
    QImage& decoded = m_wholeDecodes[{ height, eighths }];
    if (decoded.isNull()) {
        QBuffer buffer;
        buffer.setData(jpeg);
        decoded = decodeJpeg(&buffer, QSize(boardWidth * eighths / 8, height * eighths / 8));
    }
    return decoded;
}

void JpegBandsTest::cutsIntoBandsOfWholeRows_data()
{
    QTest::addColumn<int>("count");
    for (const int count : { 1, 2, 3, 4, 7, mcuRows - 1, mcuRows, mcuRows + 1, 500 })
        QTest::addRow("%d asked for", count) << count;
}

void JpegBandsTest::cutsIntoBandsOfWholeRows()
{
    QFETCH(int, count);

    const std::vector<JpegBand> bands = splitJpegIntoBands(m_board, count);
    QCOMPARE(bands.size(), size_t(std::min(count, mcuRows)));
    int top = 0;
    int shortest = boardHeight;
    int tallest = 0;
    qsizetype dataBegin = m_dataBegin;
    for (const JpegBand& band : bands) {
        // Whole rows of blocks, each band just below the one before.
        QCOMPARE(band.top, top);
        QVERIFY(band.height > 0);
        QCOMPARE(band.height % mcuHeight, 0);
        top += band.height;
        shortest = std::min(shortest, band.height);
        tallest = std::max(tallest, band.height);

        // Its data runs from just past the restart marker above it to the one below it, or to
        // the end of the image.
        QCOMPARE(band.dataBegin, dataBegin);
        if (&band == &bands.back()) {
            QCOMPARE(band.dataEnd, m_board.size() - 2);
        } else {
            QVERIFY(
                std::binary_search(m_restartMarkers.begin(), m_restartMarkers.end(), band.dataEnd));
        }
        dataBegin = band.dataEnd + 2;
        QCOMPARE(band.restartMarkers, restartMarkersIn(m_board, band.dataBegin, band.dataEnd));
        QCOMPARE(band.restartMarkers.size(), size_t(band.height / mcuHeight - 1));

        // Its file: the whole file's header with the band's height, the band's data with its
        // markers numbered from 0, and the end of the image.
        const QByteArray header = withUint16(m_board.left(m_dataBegin), m_frameAt + 5, band.height);
        QCOMPARE(band.header, header);
        QByteArray expected = header + m_board.mid(band.dataBegin, band.dataEnd - band.dataBegin);
        for (size_t m = 0; m < band.restartMarkers.size(); ++m) {
            expected[header.size() + band.restartMarkers[m] + 1 - band.dataBegin]
                = char(0xD0 + m % 8);
        }
        expected += "\xFF\xD9";
        const QByteArray file = jpegBandFile(m_board, band);
        QCOMPARE(file.size(), expected.size());
        QVERIFY2(file == expected, qPrintable(QStringLiteral("band at row %1").arg(band.top)));
    }
    QCOMPARE(top, boardHeight);
    QVERIFY(tallest - shortest <= mcuHeight);
}

void JpegBandsTest::bandsDecodeToTheirRowsOfTheWholePicture_data()
{
    QTest::addColumn<int>("height"); // of the whole picture
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("eighths");

    QTest::newRow("1/8, a band to every row of blocks") << boardHeight << 500 << 1;
    QTest::newRow("1/4, 2 bands") << boardHeight << 2 << 2;
    QTest::newRow("3/8, 3 bands") << boardHeight << 3 << 3;
    QTest::newRow("1/2, 4 bands") << boardHeight << 4 << 4;
    QTest::newRow("1/2, 7 bands") << boardHeight << 7 << 4;
    QTest::newRow("5/8, 2 bands") << boardHeight << 2 << 5;
    QTest::newRow("3/4, 3 bands") << boardHeight << 3 << 6;
    QTest::newRow("7/8, 4 bands") << boardHeight << 4 << 7;
    // The last row of blocks only half in the picture.
    const int cutShort = boardHeight - mcuHeight / 2;
    QTest::newRow("last row cut short, 1/8, 3 bands") << cutShort << 3 << 1;
    QTest::newRow("last row cut short, 1/2, 4 bands") << cutShort << 4 << 4;
}

void JpegBandsTest::bandsDecodeToTheirRowsOfTheWholePicture()
{
    QFETCH(int, height);
    QFETCH(int, count);
    QFETCH(int, eighths);

    // libjpeg warns of any data it cannot make sense of, a misnumbered marker among them.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    const QByteArray jpeg = withUint16(m_board, m_frameAt + 5, height);
    const QImage whole = wholeDecode(jpeg, eighths);
    QCOMPARE(whole.size(), QSize(boardWidth * eighths / 8, height * eighths / 8));

    // Each band read as the program reads it, handing back what it has read past.
    WipedCopy copy(jpeg);
    const std::vector<JpegBand> bands = splitJpegIntoBands(copy.bytes, count);
    QCOMPARE(bands.size(), size_t(std::min(count, mcuRows)));
    QCOMPARE(bands.back().top + bands.back().height, height);
    for (const JpegBand& band : bands) {
        JpegBandReader device(copy.bytes, band, copy.wiperFor(band));
        const int top = band.top * eighths / 8;
        const int rows = band.height * eighths / 8;
        const QImage decoded = decodeJpeg(&device, QSize(whole.width(), rows));
        QVERIFY2(decoded == whole.copy(0, top, whole.width(), rows),
            qPrintable(QStringLiteral("band at row %1").arg(band.top)));
    }
}

void JpegBandsTest::readerGivesTheBandFile_data()
{
    QTest::addColumn<int>("band"); // of three
    QTest::addColumn<qint64>("chunk"); // bytes read at a time; 0: the whole band at once

    for (int band = 0; band < 3; ++band) {
        for (const qint64 chunk : { 1, 7, 4096 })
            QTest::addRow("band %d, %lld bytes at a time", band, chunk) << band << chunk;
        QTest::addRow("band %d at once", band) << band << qint64(0);
    }
}

void JpegBandsTest::readerGivesTheBandFile()
{
    QFETCH(int, band);
    QFETCH(qint64, chunk);

    WipedCopy copy(m_board);
    const JpegBand cut = splitJpegIntoBands(copy.bytes, 3).at(size_t(band));
    const QByteArray file = jpegBandFile(m_board, cut);
    qsizetype handedBackWhileReading = 0;
    {
        JpegBandReader reader(copy.bytes, cut, copy.wiperFor(cut));
        QCOMPARE(reader.size(), file.size());
        QByteArray read;
        while (!reader.atEnd() && read.size() <= file.size()) {
            const QByteArray piece = reader.read(chunk > 0 ? chunk : reader.size());
            QVERIFY(!piece.isEmpty());
            read += piece;
        }
        QCOMPARE(read.size(), file.size());
        QVERIFY(read == file);
        for (const auto& [begin, end] : copy.handedBack)
            handedBackWhileReading += end - begin;
    }

    // What it hands back lies in the band's data, each stretch past the one before.
    qsizetype from = cut.dataBegin;
    qsizetype handedBack = 0;
    for (const auto& [begin, end] : copy.handedBack) {
        QVERIFY(begin >= from);
        QVERIFY(end >= begin);
        QVERIFY(end <= cut.dataEnd);
        from = end;
        handedBack += end - begin;
    }
    // Read a little at a time, most of a band of hundreds of kilobytes is handed back while it
    // is read, and all of it once the reader is done.
    if (chunk > 0)
        QVERIFY(handedBackWhileReading > (cut.dataEnd - cut.dataBegin) / 2);
    QCOMPARE(handedBack, cut.dataEnd - cut.dataBegin);
}

void JpegBandsTest::readerSeeksAnywhereInTheBand()
{
    // The middle band, whose markers are numbered afresh.
    const JpegBand band = splitJpegIntoBands(m_board, 3).at(1);
    const QByteArray file = jpegBandFile(m_board, band);
    const qint64 data = band.header.size();
    const qint64 marker = data + band.restartMarkers.at(3) - band.dataBegin;
    QList<qint64> positions { 0, data - 1, data, marker - 15, marker - 14, marker, marker + 1,
        marker + 2, file.size() / 2, file.size() - 2, file.size() - 1 };
    for (qsizetype p = positions.size() - 1; p >= 0; --p)
        positions.append(positions[p]);

    JpegBandReader reader(m_board, band);
    for (const qint64 at : positions) {
        QVERIFY(reader.seek(at));
        QCOMPARE(reader.read(16), file.mid(at, 16));
    }
}

void JpegBandsTest::refusesWhatItCannotCut_data()
{
    QTest::addColumn<QByteArray>("jpeg");
    QTest::addColumn<int>("count");

    const QByteArray& jpeg = m_board;
    const qsizetype height = m_frameAt + 5;
    const qsizetype interval = m_restartIntervalAt + 4;
    auto misnumbered = [&](size_t marker, int number) {
        return withByte(jpeg, m_restartMarkers.at(marker) + 1, 0xD0 + number);
    };
    const QByteArray progressive = writtenJpeg(true);
    QVERIFY(progressive.contains("\xFF\xC2"));

    QTest::newRow("empty") << QByteArray() << 3;
    QTest::newRow("not a picture") << QByteArray("plain text, not a picture") << 3;
    QTest::newRow("start of image alone") << QByteArray("\xFF\xD8") << 3;
    QTest::newRow("start of image, then noise")
        << QByteArray("\xFF\xD8\x12\xFF\x00\xFF\xFF\xC0\x00\x01\xFF", 11) << 3;
    QTest::newRow("cut inside the header") << jpeg.left(m_frameAt + 9) << 3;
    QTest::newRow("cut where the data begins") << jpeg.left(m_dataBegin) << 3;
    QTest::newRow("cut inside the data") << jpeg.left(jpeg.size() / 2) << 3;
    QTest::newRow("cut at a restart marker") << jpeg.left(m_restartMarkers.at(100) + 2) << 3;
    QTest::newRow("cut before the end of the image") << jpeg.chopped(2) << 3;
    QTest::newRow("no restart markers") << writtenJpeg(false) << 3;
    QTest::newRow("progressive") << progressive << 3;
    QTest::newRow("frame marked progressive") << withByte(jpeg, m_frameAt + 1, 0xC2) << 3;
    QTest::newRow("frame marked arithmetic-coded") << withByte(jpeg, m_frameAt + 1, 0xC9) << 3;
    QTest::newRow("two frames") << QByteArray(jpeg).insert(m_scanAt, segment(jpeg, m_frameAt)) << 3;
    QTest::newRow("scan of one component of three") << jpeg.left(m_scanAt)
            + QByteArray("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10)
            + jpeg.mid(m_dataBegin) << 3;
    QTest::newRow("frame a row shorter than its data")
        << withUint16(jpeg, height, boardHeight - mcuHeight) << 3;
    QTest::newRow("frame a row taller than its data")
        << withUint16(jpeg, height, boardHeight + mcuHeight) << 3;
    QTest::newRow("no restart interval") << withUint16(jpeg, interval, 0) << 3;
    QTest::newRow("restart interval of half a row") << withUint16(jpeg, interval, 114) << 3;
    QTest::newRow("restart interval not of whole rows") << withUint16(jpeg, interval, 300) << 3;
    QTest::newRow("restart interval of two rows, markers every row")
        << withUint16(jpeg, interval, 456) << 3;
    QTest::newRow("first marker misnumbered") << misnumbered(0, 1) << 3;
    QTest::newRow("a marker misnumbered") << misnumbered(100, 5) << 3;
    QTest::newRow("last marker misnumbered") << misnumbered(mcuRows - 2, 0) << 3;
    QTest::newRow("last marker left out")
        << QByteArray(jpeg).remove(m_restartMarkers.back(), 2) << 3;
    QTest::newRow("a second scan")
        << jpeg.chopped(2) + segment(jpeg, m_scanAt) + QByteArray("\x12\x34\xFF\xD9", 4) << 3;
    QTest::newRow("no bands asked for") << jpeg << 0;
    QTest::newRow("fewer than no bands asked for") << jpeg << -1;
}

void JpegBandsTest::refusesWhatItCannotCut()
{
    QFETCH(QByteArray, jpeg);
    QFETCH(int, count);

    QVERIFY(splitJpegIntoBands(jpeg, count).empty());
}

void JpegBandsTest::refusesTheBoardCutAnywhereInItsHeader()
{
    for (qsizetype size = 0; size <= m_dataBegin + 64; ++size) {
        const QByteArray cut(m_board.constData(), size);
        QVERIFY2(splitJpegIntoBands(cut, 4).empty(), qPrintable(QString::number(size)));
    }
}

BREVANTA_TEST_MAIN(JpegBandsTest)
#include "tst_jpegbands.moc"
