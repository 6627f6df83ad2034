// Writes the fuzzer's seed corpus: small pictures of every kind the loader reads, and a few
// broken ones, all made here from the test fixtures' PNG builder and Qt's JPEG writer.

#include "fixtures/pngfixtures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>

#include <cstdio>

namespace fx = pngfixture;

namespace {

bool write(const QDir& folder, const QString& name, const QByteArray& bytes)
{
    QFile file(folder.filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray jpeg(bool progressive, bool grey)
{
    QImage picture(24, 16, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 10, y * 15, (x * y) % 256));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(60);
    writer.setProgressiveScanWrite(progressive);
    writer.write(picture);
    return bytes;
}

// Where the entropy-coded data of a JPEG's first scan begins; 0 when there is no scan.
qsizetype scanData(const QByteArray& jpeg)
{
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xFF) {
        const qsizetype next = at + 2 + ((uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]));
        if (uchar(jpeg[at + 1]) == 0xDA)
            return next;
        at = next;
    }
    return 0;
}

// A JPEG with a restart marker at the start of every row of blocks, as large photographs have
// and Qt's writer never makes. Each row is written as a picture of its own, whose data starts
// afresh and ends on a whole byte just as a restart interval does; the rows' data then go under
// one header, the first row's with the whole height and a restart interval of one row.
QByteArray jpegWithRestartMarkers()
{
    constexpr int rows = 3;
    QByteArray header;
    QByteArray data;
    for (int row = 0; row < rows; ++row) {
        QImage picture(32, 16, QImage::Format_RGB32); // one row of two blocks of 16 x 16
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x * 8, (row * 16 + y) * 5, (x * y + row * 40) % 256));
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(60);
        const qsizetype begin = writer.write(picture) ? scanData(bytes) : 0;
        if (begin == 0 || !bytes.endsWith("\xFF\xD9") || (row > 0 && bytes.left(begin) != header))
            return {};
        if (row == 0)
            header = bytes.left(begin);
        else
            data += QByteArray("\xFF") + char(0xD0 + (row - 1) % 8);
        data += bytes.mid(begin, bytes.size() - 2 - begin);
    }
    const qsizetype frame = header.indexOf("\xFF\xC0");
    const qsizetype scan = header.lastIndexOf("\xFF\xDA");
    if (frame < 0 || scan < 0)
        return {};
    header[frame + 5] = char(0);
    header[frame + 6] = char(16 * rows);
    header.insert(scan, QByteArray("\xFF\xDD\x00\x04\x00\x02", 6));
    return header + data + "\xFF\xD9";
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral(".")))
        return 1;

    bool ok = true;
    const struct {
        fx::ColourType type;
        QList<int> depths;
    } kinds[] = {
        { fx::Grey, { 1, 2, 4, 8, 16 } },
        { fx::Rgb, { 8, 16 } },
        { fx::Palette, { 1, 2, 4, 8 } },
        { fx::GreyAlpha, { 8, 16 } },
        { fx::Rgba, { 8, 16 } },
    };
    for (const auto& kind : kinds) {
        for (int depth : kind.depths) {
            for (bool interlaced : { false, true }) {
                for (bool transparency : { false, true }) {
                    if (transparency && (kind.type == fx::GreyAlpha || kind.type == fx::Rgba))
                        continue;
                    const fx::Layout layout { .width = 7,
                        .height = 5,
                        .bitDepth = depth,
                        .colourType = kind.type,
                        .interlaced = interlaced,
                        .transparency = transparency };
                    ok &= write(folder,
                        QStringLiteral("type%1-%2bit%3%4.png")
                            .arg(kind.type)
                            .arg(depth)
                            .arg(interlaced ? "-interlaced" : "")
                            .arg(transparency ? "-trns" : ""),
                        fx::encode(layout));
                }
            }
        }
    }

    const QByteArray wall = fx::encode({ .width = 20, .height = 3 });
    ok &= write(folder, QStringLiteral("cut-in-image-data.png"),
        wall.left(fx::chunkOffset(wall, "IDAT") + 20));
    ok &= write(folder, QStringLiteral("declares-100000-square.png"),
        fx::signature() + fx::ihdr(100000, 100000, 8, fx::Rgba, false)
            + wall.mid(fx::chunkOffset(wall, "IDAT")));
    // Inflates to 4 MiB past a 20 x 3 picture, from under 5 KiB.
    ok &= write(folder, QStringLiteral("runs-past-the-picture.png"),
        fx::signature() + fx::ihdr(20, 3, 8, fx::Grey, false)
            + fx::chunk("IDAT", fx::deflatedZeros(64 * 1024, 64)) + fx::chunk("IEND", {}));
    ok &= write(folder, QStringLiteral("baseline.jpg"), jpeg(false, false));
    ok &= write(folder, QStringLiteral("progressive.jpg"), jpeg(true, false));
    ok &= write(folder, QStringLiteral("grey.jpg"), jpeg(false, true));
    const QByteArray restartMarkers = jpegWithRestartMarkers();
    ok &= !restartMarkers.isEmpty()
        && write(folder, QStringLiteral("restart-markers.jpg"), restartMarkers);
    return ok ? 0 : 1;
}
