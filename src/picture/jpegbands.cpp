#include "jpegbands.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned char markerByte = 0xFF;
constexpr unsigned char startOfImage = 0xD8;
constexpr unsigned char endOfImage = 0xD9;
constexpr unsigned char startOfScan = 0xDA;
constexpr unsigned char defineRestartInterval = 0xDD;
constexpr unsigned char defineNumberOfLines = 0xDC;
constexpr unsigned char firstRestart = 0xD0;
constexpr unsigned char lastRestart = 0xD7;

bool isRestart(unsigned char marker)
{
    return marker >= firstRestart && marker <= lastRestart;
}

// Frame markers: baseline and extended sequential Huffman coding can be cut; every other
// coding process (progressive, lossless, arithmetic, hierarchical) is refused.
bool isCuttableFrame(unsigned char marker)
{
    return marker == 0xC0 || marker == 0xC1;
}

bool isOtherFrame(unsigned char marker)
{
    return marker >= 0xC2 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

struct Header {
    qsizetype end = 0; // just past the start-of-scan segment
    qsizetype frameHeightAt = 0; // where the frame's height is written
    int width = 0;
    int height = 0;
    int mcuWidth = 0;
    int mcuHeight = 0;
    int restartInterval = 0;
};

// Reads the markers up to the first scan. False for anything but one interleaved scan of a
// sequential Huffman-coded picture with restart markers.
bool readHeader(const unsigned char* bytes, qsizetype size, Header* header)
{
    if (size < 4 || bytes[0] != markerByte || bytes[1] != startOfImage)
        return false;
    qsizetype at = 2;
    int components = 0;
    bool frameSeen = false;
    while (true) {
        while (at + 1 < size && bytes[at] == markerByte && bytes[at + 1] == markerByte)
            ++at; // fill bytes
        if (at + 4 > size || bytes[at] != markerByte)
            return false;
        const unsigned char marker = bytes[at + 1];
        if (marker == startOfImage || marker == endOfImage || isRestart(marker) || marker == 0x01
            || marker == 0x00)
            return false;
        const int length = qFromBigEndian<quint16>(bytes + at + 2);
        if (length < 2 || at + 2 + length > size)
            return false;
        const unsigned char* segment = bytes + at + 4;
        if (isOtherFrame(marker) || marker == defineNumberOfLines)
            return false;
        if (isCuttableFrame(marker)) {
            if (frameSeen || length < 8)
                return false;
            frameSeen = true;
            header->frameHeightAt = at + 5;
            header->height = qFromBigEndian<quint16>(segment + 1);
            header->width = qFromBigEndian<quint16>(segment + 3);
            components = segment[5];
            if (components < 1 || components > 4 || length != 8 + 3 * components
                || header->height == 0 || header->width == 0)
                return false;
            int maxH = 1, maxV = 1;
            for (int c = 0; c < components; ++c) {
                const int h = segment[7 + 3 * c] >> 4;
                const int v = segment[7 + 3 * c] & 0x0F;
                if (h < 1 || h > 4 || v < 1 || v > 4)
                    return false;
                maxH = std::max(maxH, h);
                maxV = std::max(maxV, v);
            }
            header->mcuWidth = 8 * maxH;
            header->mcuHeight = 8 * maxV;
        } else if (marker == defineRestartInterval) {
            if (length != 4)
                return false;
            header->restartInterval = qFromBigEndian<quint16>(segment);
        } else if (marker == startOfScan) {
            // One scan holding every component, so that each MCU holds all of them.
            if (!frameSeen || length < 3 || segment[0] != components)
                return false;
            header->end = at + 2 + length;
            return header->restartInterval > 0;
        }
        at += 2 + length;
    }
}

} // namespace

std::vector<JpegBand> splitJpegIntoBands(const QByteArray& jpeg, int count)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(jpeg.constData());
    const qsizetype size = jpeg.size();
    Header header;
    if (count < 1 || !readHeader(bytes, size, &header))
        return {};

    const int mcusPerRow = (header.width + header.mcuWidth - 1) / header.mcuWidth;
    const int mcuRows = (header.height + header.mcuHeight - 1) / header.mcuHeight;
    if (header.restartInterval % mcusPerRow != 0)
        return {};
    const int rowsPerInterval = header.restartInterval / mcusPerRow;
    const int intervals = (mcuRows + rowsPerInterval - 1) / rowsPerInterval;

    // The restart markers, each where the interval before it ends, then the end of the image.
    std::vector<qsizetype> markers;
    markers.reserve(size_t(intervals));
    qsizetype end = -1;
    for (qsizetype at = header.end; at + 1 < size; ++at) {
        if (bytes[at] != markerByte)
            continue;
        const unsigned char next = bytes[at + 1];
        if (next == 0x00 || next == markerByte)
            continue; // a stuffed data byte, or fill before a marker
        if (isRestart(next)) {
            if (next != firstRestart + markers.size() % 8)
                return {};
            markers.push_back(at);
            ++at;
            continue;
        }
        if (next == endOfImage)
            end = at;
        break; // any other marker ends the scan: a second scan cannot be cut
    }
    if (end < 0 || markers.size() + 1 != size_t(intervals))
        return {};

    const int bandCount = std::min(count, intervals);
    std::vector<JpegBand> bands;
    bands.reserve(size_t(bandCount));
    for (int b = 0; b < bandCount; ++b) {
        // Whole intervals to every band, the later bands taking one more when they do not share
        // out evenly.
        const int first = b * intervals / bandCount;
        const int last = (b + 1) * intervals / bandCount; // one past
        JpegBand band;
        band.top = first * rowsPerInterval * header.mcuHeight;
        band.height = std::min(header.height, last * rowsPerInterval * header.mcuHeight) - band.top;
        band.header = jpeg.left(header.end);
        band.header[header.frameHeightAt] = char(band.height >> 8);
        band.header[header.frameHeightAt + 1] = char(band.height & 0xFF);
        band.dataBegin = first == 0 ? header.end : markers[size_t(first - 1)] + 2;
        band.dataEnd = last == intervals ? end : markers[size_t(last - 1)];
        band.restartMarkers.assign(markers.begin() + first, markers.begin() + last - 1);
        bands.push_back(std::move(band));
    }
    return bands;
}

JpegBandReader::JpegBandReader(const QByteArray& jpeg, const JpegBand& band,
    std::function<void(const char*, const char*)> consumed)
    : m_jpeg(jpeg)
    , m_band(band)
    , m_consumed(std::move(consumed))
    , m_consumedTo(band.dataBegin)
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

JpegBandReader::~JpegBandReader()
{
    if (m_consumed && m_consumedTo < m_band.dataEnd)
        m_consumed(m_jpeg.constData() + m_consumedTo, m_jpeg.constData() + m_band.dataEnd);
}

qint64 JpegBandReader::size() const
{
    return m_band.header.size() + (m_band.dataEnd - m_band.dataBegin) + 2;
}

qint64 JpegBandReader::readData(char* data, qint64 maxSize)
{
    static constexpr char endMarker[] = { char(markerByte), char(endOfImage) };
    const qint64 headerSize = m_band.header.size();
    const qint64 dataSize = m_band.dataEnd - m_band.dataBegin;
    qint64 at = pos();
    qint64 done = 0;
    auto copy = [&](const char* from, qint64 available) {
        const qint64 count = std::clamp<qint64>(available, 0, maxSize - done);
        std::memcpy(data + done, from, size_t(count));
        done += count;
        at += count;
        return count;
    };
    if (at < headerSize)
        copy(m_band.header.constData() + at, headerSize - at);
    if (done < maxSize && at >= headerSize && at < headerSize + dataSize) {
        const qsizetype from = m_band.dataBegin + (at - headerSize);
        const qint64 count = copy(m_jpeg.constData() + from, dataSize - (at - headerSize));
        // Restart markers count from 0 again in every band: each marker whose number byte is
        // in the stretch just copied gets its number in the band.
        const auto& markers = m_band.restartMarkers;
        auto marker = std::lower_bound(markers.begin(), markers.end(), from - 1);
        for (; marker != markers.end() && *marker + 1 < from + count; ++marker)
            data[done - count + (*marker + 1 - from)]
                = char(firstRestart + (marker - markers.begin()) % 8);
        // The decoder may step back a little, so the stretch just read stays.
        constexpr qsizetype stepBack = 64 * 1024;
        if (m_consumed && from - stepBack > m_consumedTo) {
            m_consumed(m_jpeg.constData() + m_consumedTo, m_jpeg.constData() + from - stepBack);
            m_consumedTo = from - stepBack;
        }
    }
    if (done < maxSize && at >= headerSize + dataSize)
        copy(endMarker + (at - headerSize - dataSize), 2 - (at - headerSize - dataSize));
    return done;
}

QByteArray jpegBandFile(const QByteArray& jpeg, const JpegBand& band)
{
    JpegBandReader reader(jpeg, band);
    return reader.readAll();
}
