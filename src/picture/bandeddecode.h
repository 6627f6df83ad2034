#ifndef BREVANTA_PICTURE_BANDEDDECODE_H
#define BREVANTA_PICTURE_BANDEDDECODE_H

#include <QByteArray>
#include <QImage>
#include <QSize>

// Decodes a large JPEG of `size` pixels with restart markers at its row starts in bands of rows
// side by side (jpegbands.h), straight into one image, and then scales it as Qt's reader would
// to `deviceSize`. A null image when the picture cannot be decoded so, to be decoded whole
// instead. Bytes read in place from the executable are handed back as they are read.
QImage decodeInBands(const QByteArray& encoded, bool readInPlace, QSize size, QSize deviceSize);

#endif // BREVANTA_PICTURE_BANDEDDECODE_H
