#ifndef BREVANTA_PICTURE_PICTUREHEADER_H
#define BREVANTA_PICTURE_PICTUREHEADER_H

#include <QByteArray>
#include <QSize>

#include <optional>

// The size of a PNG or JPEG picture and whether it has an alpha channel, read from the file's
// first chunks without Qt's image readers. Making the first reader loads and scans Qt's image
// format plugins, which the window's first frame need not wait for when every picture in it
// is drawn from the build's renderings.
struct PictureHeader {
    QSize size;
    bool alpha = false;
};

// What the header of `bytes` in `format` ("png" or "jpeg") says, as Qt's reader would say it;
// nothing where that takes more than the header (a PNG with a palette or a transparent colour,
// a JPEG whose height comes after its first scan) or the bytes are not such a file. Takes any
// bytes at all.
std::optional<PictureHeader> readPictureHeader(const QByteArray& bytes, const QByteArray& format);

#endif // BREVANTA_PICTURE_PICTUREHEADER_H
