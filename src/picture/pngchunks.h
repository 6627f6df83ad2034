#ifndef BREVANTA_PICTURE_PNGCHUNKS_H
#define BREVANTA_PICTURE_PNGCHUNKS_H

#include <QByteArray>
#include <QImage>

#include <optional>

// What the picture loader reads from a PNG file's chunks itself, before Qt's reader decodes
// the file, for two things that reader gets wrong. Every function takes any bytes at all.

// Qt 6.4 misreads 16-bit colour pictures that name one colour transparent (a tRNS chunk): it
// lays libpng's three channels out as four and shows noise. Such a file is decoded without
// that chunk, and the colour it names is then made transparent.
struct PngColourKey {
    QByteArray fileWithoutKey;
    quint16 red = 0;
    quint16 green = 0;
    quint16 blue = 0;
};

// The key of a 16-bit colour PNG that names a transparent colour; nothing for any other file.
std::optional<PngColourKey> sixteenBitColourKey(const QByteArray& png);

// The picture with every pixel of exactly the key's colour made transparent.
QImage withColourKeyApplied(const QImage& image, const PngColourKey& key);

// libpng inflates all of the image data, however far it runs past the picture's last row, so
// a file of a megabyte can keep it busy for seconds. True when the image data inflates to far
// more than the rows of the declared picture need; it is inflated only that far to find out.
bool imageDataRunsFarPastThePicture(const QByteArray& png);

#endif // BREVANTA_PICTURE_PNGCHUNKS_H
