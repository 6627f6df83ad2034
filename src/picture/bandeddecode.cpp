#include "bandeddecode.h"

#include "jpegbands.h"
#include "pictureformat.h"
#include "platform/platform.h"

#include <QImageReader>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <future>
#include <system_error>
#include <vector>

namespace {

// The scale, in eighths, at which Qt's JPEG reader has libjpeg decode a picture of this size
// that is to be read at the device size: the smallest that is no smaller than asked.
int jpegDecodeEighths(QSize size, QSize deviceSize)
{
    const double factor = std::min(
        double(size.width()) / deviceSize.width(), double(size.height()) / deviceSize.height());
    return std::clamp(int(std::ceil(8 / factor)), 1, 8);
}

} // namespace

QImage decodeInBands(const QByteArray& encoded, bool readInPlace, QSize size, QSize deviceSize)
{
    const int eighths = jpegDecodeEighths(size, deviceSize);
    // The cores this process may run on.
    const int cores = QThread::idealThreadCount();
    // At full size libjpeg smooths colour across the rows of neighbouring MCUs, so bands would
    // not match at their edges; below it every block decodes on its own.
    if (eighths >= 8 || cores < 2 || size.width() * eighths % 8 != 0)
        return QImage();
    const std::vector<JpegBand> bands = splitJpegIntoBands(encoded, std::min(cores, 4));
    if (bands.size() < 2)
        return QImage();
    for (const JpegBand& band : bands) {
        if (band.top * eighths % 8 != 0 || band.height * eighths % 8 != 0)
            return QImage();
    }

    QImage decoded(size * eighths / 8, QImage::Format_RGB32);
    if (decoded.isNull())
        return QImage();
    uchar* const pixels = decoded.bits();
    const qsizetype rowBytes = decoded.bytesPerLine();
    auto decodeBand = [&](const JpegBand& band) {
        JpegBandReader device(encoded, band, readInPlace ? platform::handBackPages : nullptr);
        QImageReader reader(&device, "jpeg");
        configured(reader);
        const int top = band.top * eighths / 8;
        const int rows = band.height * eighths / 8;
        reader.setScaledSize(QSize(decoded.width(), rows));
        // The band decodes straight into its rows of the whole image.
        QImage rowsOfBand(
            pixels + top * rowBytes, decoded.width(), rows, rowBytes, QImage::Format_RGB32);
        return reader.read(&rowsOfBand) && rowsOfBand.constBits() == pixels + top * rowBytes
            && rowsOfBand.size() == QSize(decoded.width(), rows);
    };
    std::vector<std::future<bool>> others;
    bool decodedAll = true;
    for (size_t b = 1; b < bands.size(); ++b) {
        try {
            others.push_back(std::async(std::launch::async, decodeBand, std::cref(bands[b])));
        } catch (const std::system_error&) {
            decodedAll = decodeBand(bands[b]) && decodedAll; // no thread to spare: here, then
        }
    }
    decodedAll = decodeBand(bands.front()) && decodedAll;
    for (auto& other : others)
        decodedAll = other.get() && decodedAll;
    if (!decodedAll)
        return QImage();
    if (decoded.size() == deviceSize)
        return decoded;
    return decoded.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
