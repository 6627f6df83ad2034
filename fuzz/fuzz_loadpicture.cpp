// libFuzzer target: any bytes at all, as a wall picture file, through the program's own loader.
// A load either fails with the program's error or gives a whole picture within the limits.

#include "picture/jpegbands.h"
#include "toolkit/exceptions.h"
#include "toolkit/tpicture.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<QCoreApplication> application;
std::unique_ptr<QTemporaryDir> folder;

// libpng and Qt warn about every broken file; millions of those would drown the fuzzer's own
// report.
void discard(QtMsgType, const QMessageLogContext&, const QString&) { }

// The band splitter takes any bytes too. Every band it makes reads a few bytes at a time to its
// end, to the size it claims and to the same bytes as read whole, and hands back only stretches
// of its own data.
void readBands(const uint8_t* data, size_t size)
{
    const QByteArray bytes
        = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const JpegBand& band : splitJpegIntoBands(bytes, 3)) {
        const char* const dataBegin = bytes.constData() + band.dataBegin;
        const char* const dataEnd = bytes.constData() + band.dataEnd;
        JpegBandReader reader(bytes, band, [&](const char* begin, const char* end) {
            if (begin < dataBegin || end < begin || end > dataEnd)
                std::abort();
        });
        QByteArray read;
        while (!reader.atEnd()) {
            const QByteArray piece = reader.read(7);
            if (piece.isEmpty())
                std::abort();
            read += piece;
        }
        if (read.size() != reader.size() || read != jpegBandFile(bytes, band))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qInstallMessageHandler(discard);
    application = std::make_unique<QCoreApplication>(*argc, *argv);
    folder = std::make_unique<QTemporaryDir>();
    std::atexit([] {
        folder.reset();
        application.reset();
    });
    return folder->isValid() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    readBands(data, size);

    // The extension picks the picture class; JPEG's start of image picks .jpg.
    const bool jpeg = size >= 2 && data[0] == 0xff && data[1] == 0xd8;
    const QString path
        = folder->filePath(jpeg ? QStringLiteral("02.jpg") : QStringLiteral("02.png"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            std::abort();
    }

    TPicture picture;
    try {
        picture.loadFromFile(path);
    } catch (const Exception&) {
        return 0; // the program's own error: what it shows in the box
    }
    const QSize loaded = picture.size();
    if (loaded.isEmpty() || qint64(loaded.width()) * loaded.height() > TPicture::maxPixels)
        std::abort();
    return 0;
}
