#include "filedecode.h"

#include "pictureformat.h"
#include "pngchunks.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>

#include <optional>

EInvalidGraphic invalidPicture(const QString& path, const QByteArray& format, const QString& reason)
{
    return EInvalidGraphic(
        QStringLiteral("Cannot load picture \"%1\": it is not a valid %2 picture (%3)")
            .arg(QDir::toNativeSeparators(path), QString::fromLatin1(format).toUpper(), reason));
}

QImage decodeFile(const QString& path, const QByteArray& format, QByteArray bytes)
{
    const QString kind = QString::fromLatin1(format).toUpper();
    const std::optional<PngColourKey> colourKey
        = format == "png" ? sixteenBitColourKey(bytes) : std::nullopt;
    if (colourKey)
        bytes = colourKey->fileWithoutKey;

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    configured(reader);
    if (!reader.canRead())
        throw invalidPicture(path, format, QStringLiteral("no %1 header").arg(kind));
    // Refused from the header alone, before anything is inflated; Qt would refuse more than
    // its allocation limit anyway, but without saying why.
    const QSize declared = reader.size();
    if (declared.isValid()) {
        const QImage::Format pixelFormat = reader.imageFormat();
        const qint64 pixelBits = pixelFormat == QImage::Format_Invalid
            ? 32
            : QImage::toPixelFormat(pixelFormat).bitsPerPixel();
        const qint64 pixels = qint64(declared.width()) * declared.height();
        const qint64 allowedBytes = qint64(QImageReader::allocationLimit()) << 20;
        if (pixels > maxPicturePixels
            || (allowedBytes > 0 && pixels * pixelBits / 8 > allowedBytes)) {
            throw invalidPicture(path, format,
                QStringLiteral("%1 x %2 pixels is larger than a picture may be")
                    .arg(declared.width())
                    .arg(declared.height()));
        }
    }
    if (format == "png" && imageDataRunsFarPastThePicture(bytes))
        throw invalidPicture(
            path, format, QStringLiteral("its image data runs far past the picture"));
    // A truncated file still fills the image with the rows decoded so far: only the reader's
    // verdict tells a whole picture from part of one.
    QImage image;
    if (!reader.read(&image) || image.isNull())
        throw invalidPicture(path, format, reader.errorString());
    if (colourKey)
        image = withColourKeyApplied(image, *colourKey);
    return image;
}
