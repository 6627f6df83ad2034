/*
 * Logs each request, tries a scaled JPEG in bands first, and otherwise decodes the whole picture
 * through one QImageReader over the bytes.
 */
#include "decode.h"

#include "bandeddecode.h"
#include "builtinpicture.h"

#include <QBuffer>
#include <QImageReader>

#include <memory>
#include <mutex>

namespace {

std::mutex askedLock;

std::vector<DecodeAsked>& askedSoFar()
{
    static std::vector<DecodeAsked> decodes;
    return decodes;
}

} // namespace

std::vector<DecodeAsked> decodesAsked()
{
    const std::scoped_lock lock(askedLock);
    // The copy is made before the lock is released, so callers hold their own list.
    return askedSoFar();
}

QImage decodeAt(const QByteArray& encoded, bool readInPlace, const QByteArray& format, QSize size,
    QSize deviceSize)
{
    {
        // Held only for the log entry, so decodes on different threads can overlap.
        const std::scoped_lock lock(askedLock);
        askedSoFar().push_back({ size, deviceSize, std::this_thread::get_id() });
    }
    if (format == "jpeg" && deviceSize != size) {
        QImage image = decodeInBands(encoded, readInPlace, size, deviceSize);
        if (!image.isNull())
            return image;
    }
    // Declared before the reader, which uses the device without owning it, so it is destroyed
    // after.
    std::unique_ptr<QIODevice> device;
    if (readInPlace) {
        device = std::make_unique<InPlaceReader>(encoded);
    } else {
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(encoded);
        device = std::move(buffer);
    }
    QImageReader reader(device.get(), format);
    if (deviceSize != size)
        reader.setScaledSize(deviceSize);
    return reader.read();
}
