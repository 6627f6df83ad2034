/*
 * Walks the chunks of a PNG held in memory and works out what its pixels call for before they are
 * decoded. forEachChunk splits the bytes and hands each whole chunk to a lambda, which keeps its
 * findings in captured variables and ends the walk by returning false. Both walks act on later
 * chunks only once a header has been read. Checksums are not verified. withColourKeyApplied is the
 * second half of sixteenBitColourKey's work, done on the decoded picture.
 */
#include "pngchunks.h"

#include <QByteArrayView>
#include <QRgba64>
#include <QtEndian>
#include <QtNumeric>

#include <zlib.h>

#include <array>

namespace {

// Both views borrow the PNG's bytes, so a chunk must not outlive the array it was cut from.
struct Chunk {
    QByteArrayView type;
    QByteArrayView data;
    qsizetype offset = 0; // where its length field starts
    qsizetype size = 0; // all of it, length field to checksum
};

// Calls visit(chunk) for each whole chunk in order, until it returns false or the chunks
// stop making sense.
template <class Visit> void forEachChunk(const QByteArray& png, Visit visit)
{
    constexpr qsizetype frame = 12; // length, type and checksum around the data
    if (!png.startsWith("\x89PNG\r\n\x1a\n"))
        return;
    qsizetype at = 8;
    while (png.size() - at >= frame) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        // The loop condition keeps this subtraction from going negative. A chunk whose declared
        // length runs past the end of the bytes is not visited, and the walk ends there.
        if (length > quint64(png.size() - at - frame))
            return;
        const Chunk chunk { QByteArrayView(png).sliced(at + 4, 4),
            QByteArrayView(png).sliced(at + 8, qsizetype(length)), at, frame + qsizetype(length) };
        if (!visit(chunk))
            return;
        at += chunk.size;
    }
}

struct Header {
    quint32 width = 0;
    quint32 height = 0;
    int bitDepth = 0;
    int colourType = 0;
    bool interlaced = false;
};

std::optional<Header> headerOf(const Chunk& chunk)
{
    if (chunk.type != "IHDR" || chunk.data.size() < 13)
        return std::nullopt;
    const char* data = chunk.data.data();
    return Header { qFromBigEndian<quint32>(data), qFromBigEndian<quint32>(data + 4),
        quint8(data[8]), quint8(data[9]), data[12] != 0 };
}

// The bytes of filtered scanlines the header's picture is made of, or nothing when the
// header makes no sense.
std::optional<quint64> scanlineBytes(const Header& header)
{
    // Indexed by PNG colour type: grey, colour, palette, grey with alpha, colour with alpha. A 0
    // marks the types that do not exist, 1 and 5.
    static constexpr std::array<int, 7> channelsOfType { 1, 0, 3, 1, 2, 0, 4 };
    if (header.colourType < 0 || header.colourType >= int(channelsOfType.size())
        || channelsOfType[size_t(header.colourType)] == 0 || header.bitDepth <= 0
        || header.bitDepth > 16)
        return std::nullopt;
    const quint64 pixelBits = quint64(channelsOfType[size_t(header.colourType)]) * header.bitDepth;

    struct Pass {
        quint32 x0, y0, dx, dy;
    };
    static constexpr std::array<Pass, 7> adam7 { { { 0, 0, 8, 8 }, { 4, 0, 8, 8 }, { 0, 4, 4, 8 },
        { 2, 0, 4, 4 }, { 0, 2, 2, 4 }, { 1, 0, 2, 2 }, { 0, 1, 1, 2 } } };
    static constexpr std::array<Pass, 1> whole { { { 0, 0, 1, 1 } } };

    quint64 total = 0;
    auto add = [&](const Pass& pass) {
        if (header.width <= pass.x0 || header.height <= pass.y0)
            return true; // an empty pass has no scanlines
        // Rounds up, so a partly filled step still gives a pixel: a width of 10 in the second pass
        // gives (10 - 4 + 7) / 8 = 1 column.
        const quint64 columns = (header.width - pass.x0 + pass.dx - 1) / pass.dx;
        const quint64 rows = (header.height - pass.y0 + pass.dy - 1) / pass.dy;
        // Each row has a filter byte and is padded to whole bytes: 10 pixels of 1 bit take 1 + 17
        // / 8 = 3 bytes.
        const quint64 rowBytes = 1 + (columns * pixelBits + 7) / 8;
        quint64 passBytes = 0;
        return !qMulOverflow(rows, rowBytes, &passBytes) && !qAddOverflow(total, passBytes, &total);
    };
    if (header.interlaced) {
        for (const Pass& pass : adam7) {
            if (!add(pass))
                return std::nullopt;
        }
    } else if (!add(whole[0])) {
        return std::nullopt;
    }
    return total;
}

} // namespace

std::optional<PngColourKey> sixteenBitColourKey(const QByteArray& png)
{
    std::optional<PngColourKey> key;
    bool sixteenBitColour = false;
    // Only the chunks before the image data can hold the key.
    forEachChunk(png, [&](const Chunk& chunk) {
        // The header settles it: any other kind of picture ends the walk here with no key.
        if (const auto header = headerOf(chunk)) {
            sixteenBitColour = header->bitDepth == 16 && header->colourType == 2;
            return sixteenBitColour;
        }
        if (chunk.type == "tRNS" && sixteenBitColour && chunk.data.size() == 6) {
            const char* data = chunk.data.data();
            key = PngColourKey { png.left(chunk.offset) + png.mid(chunk.offset + chunk.size),
                qFromBigEndian<quint16>(data), qFromBigEndian<quint16>(data + 2),
                qFromBigEndian<quint16>(data + 4) };
            return false;
        }
        return chunk.type != "IDAT" && chunk.type != "IEND";
    });
    return key;
}

QImage withColourKeyApplied(const QImage& image, const PngColourKey& key)
{
    // Channels of 16 bits, not premultiplied, so a colour one step away from the key stays as it
    // was. The caller's image is not changed.
    QImage keyed = image.convertToFormat(QImage::Format_RGBA64);
    for (int y = 0; y < keyed.height(); ++y) {
        auto* row = reinterpret_cast<QRgba64*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            if (row[x].red() == key.red && row[x].green() == key.green && row[x].blue() == key.blue)
                row[x] = QRgba64::fromRgba64(0, 0, 0, 0);
        }
    }
    return keyed;
}

bool imageDataRunsFarPastThePicture(const QByteArray& png)
{
    std::optional<quint64> needed;
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK)
        return false;
    struct Ender {
        z_stream& stream;
        ~Ender() { inflateEnd(&stream); }
    } ender { stream };

    // Some slack for encoders that pad; beyond it the data is not part of any picture.
    quint64 allowed = 0;
    bool runsFar = false;
    std::array<Bytef, 64 * 1024> scratch;
    forEachChunk(png, [&](const Chunk& chunk) {
        if (!needed) {
            const auto header = headerOf(chunk);
            needed = header ? scanlineBytes(*header) : std::nullopt;
            if (!needed)
                return false;
            // A 100 by 100 picture of 8-bit colour with alpha needs 100 * 401 = 40100 bytes and is
            // allowed 40100 + 20050 + 65536 = 125686.
            allowed = *needed + *needed / 2 + 64 * 1024;
            return true;
        }
        if (chunk.type == "IEND")
            return false;
        if (chunk.type != "IDAT")
            return true;
        // The data of all IDAT chunks is one zlib stream cut in pieces, so the same stream carries
        // on from chunk to chunk. zlib does not write to its input, hence the const_cast.
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.data.data()));
        stream.avail_in = uInt(chunk.data.size());
        while (stream.avail_in > 0) {
            stream.next_out = scratch.data();
            stream.avail_out = uInt(scratch.size());
            const int result = inflate(&stream, Z_NO_FLUSH);
            // Tested before the result, so that a stream ending just past the limit still counts.
            if (stream.total_out > allowed) {
                runsFar = true;
                return false;
            }
            // The end of the stream, or data that Qt's reader will refuse for itself.
            if (result != Z_OK)
                return false;
        }
        return true;
    });
    return runsFar;
}
