#ifndef BREVANTA_PICTURE_DECODE_H
#define BREVANTA_PICTURE_DECODE_H

#include <QByteArray>
#include <QImage>
#include <QSize>

// Decodes an encoded picture of `size` pixels at `deviceSize`. A large photograph is decoded
// straight at the size it is drawn: the JPEG reader scales in the decoder and never holds the
// whole picture, and a JPEG made for it decodes in bands side by side (bandeddecode.h). Bytes
// read in place from the executable are read so (builtinpicture.h).
QImage decodeAt(const QByteArray& encoded, bool readInPlace, const QByteArray& format, QSize size,
    QSize deviceSize);

#endif // BREVANTA_PICTURE_DECODE_H
