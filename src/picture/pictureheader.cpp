#include "pictureheader.h"

#include <QtEndian>

#include <cstring>
#include <limits>

namespace {

// A side that does not fit in an int is left to Qt's reader.
constexpr quint32 largestSide = std::numeric_limits<qint32>::max();

std::optional<PictureHeader> pngHeader(const QByteArray& png)
{
    static constexpr unsigned char signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    const auto* bytes = reinterpret_cast<const unsigned char*>(png.constData());
    const qsizetype size = png.size();
    // The signature, then IHDR: length, type, width, height, depth, colour type and three more.
    constexpr qsizetype headerEnd = 8 + 8 + 13;
    if (size < headerEnd || std::memcmp(bytes, signature, sizeof signature) != 0
        || qFromBigEndian<quint32>(bytes + 8) != 13 || std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return std::nullopt;
    const quint32 width = qFromBigEndian<quint32>(bytes + 16);
    const quint32 height = qFromBigEndian<quint32>(bytes + 20);
    const int colourType = bytes[25];
    if (width == 0 || height == 0 || width > largestSide || height > largestSide)
        return std::nullopt;
    // Grey (0) and colour (2) have no alpha unless a tRNS chunk names a transparent value;
    // grey and colour with alpha (4, 6) always have it. Palettes (3) are left to Qt's reader.
    if (colourType != 0 && colourType != 2 && colourType != 4 && colourType != 6)
        return std::nullopt;
    // The chunks before the image data, each with its length, type and checksum.
    for (qsizetype at = headerEnd + 4; at + 8 <= size;) {
        const quint32 length = qFromBigEndian<quint32>(bytes + at);
        const char* type = reinterpret_cast<const char*>(bytes + at + 4);
        if (std::memcmp(type, "IDAT", 4) == 0)
            return PictureHeader { QSize(int(width), int(height)), colourType >= 4 };
        if (std::memcmp(type, "tRNS", 4) == 0 || length > quint32(size - at))
            return std::nullopt;
        at += 12 + qsizetype(length);
    }
    return std::nullopt;
}

// Start-of-frame markers of every coding process; 0xC4, 0xC8 and 0xCC are other segments.
bool isFrame(unsigned char marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<PictureHeader> jpegHeader(const QByteArray& jpeg)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(jpeg.constData());
    const qsizetype size = jpeg.size();
    if (size < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return std::nullopt;
    qsizetype at = 2;
    while (true) {
        while (at + 1 < size && bytes[at] == 0xFF && bytes[at + 1] == 0xFF)
            ++at; // fill bytes
        if (at + 4 > size || bytes[at] != 0xFF)
            return std::nullopt;
        const unsigned char marker = bytes[at + 1];
        // Markers without a segment, and the first scan: no frame was found before them.
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA || (marker >= 0xD0 && marker <= 0xD7)
            || marker == 0x01 || marker == 0x00)
            return std::nullopt;
        const int length = qFromBigEndian<quint16>(bytes + at + 2);
        if (length < 2 || at + 2 + length > size)
            return std::nullopt;
        if (isFrame(marker)) {
            if (length < 8)
                return std::nullopt;
            const int height = qFromBigEndian<quint16>(bytes + at + 5);
            const int width = qFromBigEndian<quint16>(bytes + at + 7);
            const int components = bytes[at + 9];
            // A height of 0 is given after the first scan (DNL); libjpeg reads 1-4 components.
            if (width == 0 || height == 0 || components < 1 || components > 4)
                return std::nullopt;
            return PictureHeader { QSize(width, height), false };
        }
        at += 2 + length;
    }
}

} // namespace

std::optional<PictureHeader> readPictureHeader(const QByteArray& bytes, const QByteArray& format)
{
    if (format == "png")
        return pngHeader(bytes);
    if (format == "jpeg")
        return jpegHeader(bytes);
    return std::nullopt;
}
