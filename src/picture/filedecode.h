#ifndef BREVANTA_PICTURE_FILEDECODE_H
#define BREVANTA_PICTURE_FILEDECODE_H

#include "pictureerrors.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// The error of a file at `path` that is not a valid picture of its format, and why.
EInvalidGraphic invalidPicture(
    const QString& path, const QByteArray& format, const QString& reason);

// Decodes a whole picture file's bytes, of a format that pictureFormatFor() names. Anything a
// file claims is checked before it is decoded: a picture too large is refused from its header
// alone, and a PNG whose image data runs far past its picture before it is inflated. Only a
// whole picture is returned; anything else raises invalidPicture().
QImage decodeFile(const QString& path, const QByteArray& format, QByteArray bytes);

#endif // BREVANTA_PICTURE_FILEDECODE_H
