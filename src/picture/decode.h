#ifndef BREVANTA_PICTURE_DECODE_H
#define BREVANTA_PICTURE_DECODE_H

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <thread>
#include <vector>

// Decodes an encoded picture of `size` pixels at `deviceSize`. A large photograph is decoded
// straight at the size it is drawn: the JPEG reader scales in the decoder and never holds the
// whole picture, and a JPEG made for it decodes in bands side by side (bandeddecode.h). Bytes
// read in place from the executable are read so (builtinpicture.h).
QImage decodeAt(const QByteArray& encoded, bool readInPlace, const QByteArray& format, QSize size,
    QSize deviceSize);

// One decode decodeAt was asked for: a picture of `size` pixels at `deviceSize`, on `thread`.
struct DecodeAsked {
    QSize size;
    QSize deviceSize;
    std::thread::id thread;
};

// Every decode asked for so far in this process, in order, from any thread: how a test sees
// that a picture was decoded once, at the size it is drawn.
std::vector<DecodeAsked> decodesAsked();

#endif // BREVANTA_PICTURE_DECODE_H
