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
    return ok ? 0 : 1;
}
