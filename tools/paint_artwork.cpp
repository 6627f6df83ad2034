// brevanta-paint-artwork: paints Brevanta's pictures into the folder given on the command
// line. Nothing depends on the clock or on a random source, so the same build with the same
// fonts writes the same bytes every time.
//
//   brevanta-paint-artwork OUTPUT_FOLDER [NAME...]
//
// With names (for example "board.jpg rules.png") only those pictures are painted.
#include "artwork.h"
#include "jpeg_restarts.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageWriter>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <vector>

using namespace brevanta::artwork;

namespace {

struct Picture {
    const char* name;
    std::function<QImage()> paint;
};

bool save(const QImage& image, const QString& path)
{
    const bool jpeg = path.endsWith(QLatin1String(".jpg"));
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, jpeg ? "jpeg" : "png");
    if (jpeg) {
        writer.setQuality(75);
        writer.setProgressiveScanWrite(false);
        writer.setOptimizedWrite(true);
    } else {
        writer.setCompression(100);
    }
    if (!writer.write(image)) {
        std::fprintf(
            stderr, "cannot encode %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
        return false;
    }
    // The program decodes the photograph in bands side by side, one band starting at each
    // restart marker it finds.
    const QByteArray bytes = jpeg ? withRestartAtEveryRow(encoded.data()) : encoded.data();
    QSaveFile file(path);
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Fonts are all this program needs from the platform; it never opens a window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList args = QGuiApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: brevanta-paint-artwork OUTPUT_FOLDER [NAME...]\n");
        return 2;
    }
    const QDir folder(args.at(1));
    if (!QDir().mkpath(folder.absolutePath())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder.absolutePath()));
        return 1;
    }
    const QStringList only = args.mid(2);

    const std::vector<Picture> pictures = {
        { "board.jpg", paintBoardPhoto },
        { "pawn-light.png", [] { return paintPawn(PawnColour::Light); } },
        { "pawn-red.png", [] { return paintPawn(PawnColour::Red); } },
        { "pawn-yellow.png", [] { return paintPawn(PawnColour::Yellow); } },
        { "pawn-orange.png", [] { return paintPawn(PawnColour::Orange); } },
        // The program draws these on screens of twice the density and more.
        { "pawn-light@2x.png", [] { return paintPawn(PawnColour::Light, 2); } },
        { "pawn-red@2x.png", [] { return paintPawn(PawnColour::Red, 2); } },
        { "pawn-yellow@2x.png", [] { return paintPawn(PawnColour::Yellow, 2); } },
        { "pawn-orange@2x.png", [] { return paintPawn(PawnColour::Orange, 2); } },
        { "wall.png", [] { return paintWall(false); } },
        { "01.png", [] { return paintWall(false); } },
        { "02.png", [] { return paintWall(true); } },
        { "rules.png", [] { return paintRulesSheet(1); } },
        { "rules@2x.png", [] { return paintRulesSheet(2); } },
    };

    for (const QString& name : only) {
        const bool known = std::any_of(pictures.begin(), pictures.end(),
            [&](const Picture& p) { return name == QLatin1String(p.name); });
        if (!known) {
            std::fprintf(stderr, "unknown picture %s\n", qPrintable(name));
            return 2;
        }
    }

    for (const Picture& picture : pictures) {
        const QString name = QString::fromLatin1(picture.name);
        if (!only.isEmpty() && !only.contains(name))
            continue;
        QElapsedTimer timer;
        timer.start();
        const QImage image = picture.paint();
        const QString path = folder.filePath(name);
        if (image.isNull() || !save(image, path))
            return 1;
        std::printf("%-16s %4d x %-4d %6lld ms\n", picture.name, image.width(), image.height(),
            static_cast<long long>(timer.elapsed()));
        std::fflush(stdout);
    }
    return 0;
}
