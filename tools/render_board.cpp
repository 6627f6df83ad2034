// Renders the board photograph at the device sizes its window draws it at, as the program's
// own whole decode does (libjpeg's scaled decode, then Qt's smooth scaling), into raw rows of
// 32-bit pixels that the program carries beside the photograph, so that its first frame needs
// no decode at these sizes. Run by the build.
//
//     brevanta-render-board PHOTOGRAPH OUTPUT_FOLDER WIDTHxHEIGHT...
//
// Writes OUTPUT_FOLDER/board@WIDTHxHEIGHT.rgb32 for each size: QImage::Format_RGB32 rows,
// top to bottom, with no header.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 4) {
        std::fprintf(stderr, "usage: brevanta-render-board PHOTOGRAPH OUTPUT_FOLDER WxH...\n");
        return 2;
    }
    const QDir output(arguments.at(2));
    static const QRegularExpression sizePattern(QStringLiteral("^(\\d+)x(\\d+)$"));
    for (const QString& argument : arguments.mid(3)) {
        const QRegularExpressionMatch size = sizePattern.match(argument);
        if (!size.hasMatch()) {
            std::fprintf(stderr, "brevanta-render-board: not a size: %s\n", qPrintable(argument));
            return 2;
        }
        QImageReader reader(arguments.at(1), "jpeg");
        reader.setAutoTransform(false);
        reader.setScaledSize(QSize(size.captured(1).toInt(), size.captured(2).toInt()));
        const QImage image = reader.read();
        if (image.format() != QImage::Format_RGB32 || image.size() != reader.scaledSize()) {
            std::fprintf(stderr, "brevanta-render-board: cannot render %s at %s: %s\n",
                qPrintable(arguments.at(1)), qPrintable(argument),
                qPrintable(reader.errorString()));
            return 1;
        }
        QSaveFile file(output.filePath(QStringLiteral("board@%1.rgb32").arg(argument)));
        bool written = file.open(QIODevice::WriteOnly);
        for (int y = 0; written && y < image.height(); ++y) {
            written = file.write(reinterpret_cast<const char*>(image.constScanLine(y)),
                          qint64(image.width()) * 4)
                == qint64(image.width()) * 4;
        }
        if (!written || !file.commit()) {
            std::fprintf(
                stderr, "brevanta-render-board: cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
