#ifndef BREVANTA_PICTURE_PICTUREFORMAT_H
#define BREVANTA_PICTURE_PICTUREFORMAT_H

#include <QByteArray>
#include <QString>

class QImageReader;

// The format that reads files with this extension ("png", "jpeg"), or empty when none does.
QByteArray pictureFormatFor(const QString& extension);

// The largest picture, in pixels, and the largest file that a picture file may be.
constexpr qint64 maxPicturePixels = 64ll * 1024 * 1024;
constexpr qint64 maxPictureFileBytes = 64ll * 1024 * 1024;

// The reader set up as every picture is read: only the reader of the format it was made for
// may read the picture, and the picture is taken as it is stored.
QImageReader& configured(QImageReader& reader);

#endif // BREVANTA_PICTURE_PICTUREFORMAT_H
