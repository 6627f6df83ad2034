/*
 * Maps a file extension, in any letter case, to a reader format, and pins a QImageReader to the
 * format it was given.
 */
#include "pictureformat.h"

#include <QHash>
#include <QImageReader>

QByteArray pictureFormatFor(const QString& extension)
{
    static const QHash<QString, QByteArray> formats {
        { QStringLiteral("png"), QByteArrayLiteral("png") },
        { QStringLiteral("jpeg"), QByteArrayLiteral("jpeg") },
        { QStringLiteral("jpg"), QByteArrayLiteral("jpeg") },
    };
    // An unlisted extension gives an empty array.
    return formats.value(extension.toLower());
}

QImageReader& configured(QImageReader& reader)
{
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(false);
    return reader;
}
