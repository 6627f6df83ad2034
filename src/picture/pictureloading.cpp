/*
 * Builds the shared PictureData for pictures from two sources. An outside file is read whole,
 * looked up by the digest of its content, and decoded only when no picture of the same format and
 * content is found. A built-in picture is handed over still encoded, along with its build
 * renderings, a decode begun ahead and the path of its denser version, so that drawing it picks
 * among them.
 */
#include "pictureloading.h"

#include "builtinpicture.h"
#include "decodeahead.h"
#include "decodedfiles.h"
#include "filedecode.h"
#include "outsidefile.h"
#include "picturedata.h"
#include "pictureformat.h"
#include "picturesources.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

std::shared_ptr<const PictureData> pictureFromFile(const QString& fileName)
{
    const QString path = QFileInfo(fileName).absoluteFilePath();
    const QString extension = QFileInfo(fileName).suffix();
    const QByteArray format = pictureFormatFor(extension);
    if (format.isEmpty()) {
        throw EInvalidGraphic(QStringLiteral("Cannot load picture \"%1\": unknown picture file "
                                             "extension (.%2)")
                                  .arg(QDir::toNativeSeparators(path), extension));
    }

    QByteArray bytes = readOutsideFile(path);
    if (bytes.isEmpty())
        throw invalidPicture(path, format, QStringLiteral("the file is empty"));
    // Taken before decodeFile, which is given the bytes by move.
    const QByteArray digest = decodedfiles::digestOf(bytes);
    if (auto shared = decodedfiles::find(format, digest))
        return shared;
    const QImage image = decodeFile(path, format, std::move(bytes));
    // With no encoded bytes, PictureData has nothing left to decode and only scales the image.
    auto data = std::make_shared<const PictureData>(
        QByteArray(), false, format, image.size(), image.hasAlphaChannel(), image);
    decodedfiles::remember(format, digest, data);
    return data;
}

namespace {

std::shared_ptr<PictureData> builtInPictureData(const QString& resourcePath)
{
    const BuiltInPicture picture = builtInPicture(resourcePath);
    if (!picture.size.isValid())
        throw EInvalidGraphic(QStringLiteral("Cannot load picture \"%1\"").arg(resourcePath));
    // A one-pixel image tells whether the format has alpha; RGB32, which has none, stands in for
    // an invalid format.
    const bool alpha = QImage(1, 1,
        picture.pixelFormat == QImage::Format_Invalid ? QImage::Format_RGB32 : picture.pixelFormat)
                           .hasAlphaChannel();
    return std::make_shared<PictureData>(
        picture.encoded, picture.inPlace, picture.format, picture.size, alpha, QImage());
}

} // namespace

std::shared_ptr<const PictureData> pictureFromResource(const QString& resourcePath)
{
    auto data = builtInPictureData(resourcePath);
    data->drawFromBuildRenderings(resourcePath);
    AheadDecode ahead = takeAheadDecode(resourcePath);
    const QString denserPath = denserResourcePath(resourcePath);
    if (!denserPath.isEmpty()) {
        // A decode begun ahead was begun from the picture drawn at its size.
        std::shared_ptr<PictureData> denser;
        // For a 100x100 picture, a decode begun at 150x150 goes to the denser one, because
        // rendered() passes that size on to it.
        if (drawsFromDenser(data->size, ahead.deviceSize)) {
            denser = builtInPictureData(denserPath);
            // The exchange leaves an empty decode for the adopt below, so the result has one
            // owner.
            denser->adopt(std::exchange(ahead, AheadDecode()));
        }
        // A null denser is loaded through this function at the first draw that needs it.
        data->addDenser(denserPath, std::move(denser),
            [](const QString& path) -> std::shared_ptr<const PictureData> {
                return builtInPictureData(path);
            });
    }
    data->adopt(std::move(ahead));
    return data;
}
