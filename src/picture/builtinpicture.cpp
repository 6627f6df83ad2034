/*
 * Looks up a Qt resource, notes whether its bytes can be used where they lie, and takes size and
 * pixel format from the header without decoding the pixels. InPlaceReader feeds such bytes to a
 * decoder, handing back pages as the read position advances and the whole range when it is
 * destroyed.
 */
#include "builtinpicture.h"

#include "pictureerrors.h"
#include "pictureformat.h"
#include "platform/platform.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QResource>

#include <algorithm>
#include <cstring>

namespace {

QByteArray resourceBytes(const QString& resourcePath, bool* inPlace)
{
    QResource resource(resourcePath);
    if (!resource.isValid())
        throw EFOpenError(QStringLiteral("Cannot open resource \"%1\"").arg(resourcePath));
    *inPlace = resource.compressionAlgorithm() == QResource::NoCompression;
    // fromRawData copies nothing, so the array is good only while the resource's memory stays in
    // place; compressed data is unpacked into an array of its own.
    return *inPlace ? QByteArray::fromRawData(
               reinterpret_cast<const char*>(resource.data()), qsizetype(resource.size()))
                    : resource.uncompressedData();
}

} // namespace

BuiltInPicture builtInPicture(const QString& resourcePath)
{
    BuiltInPicture picture;
    picture.encoded = resourceBytes(resourcePath, &picture.inPlace);
    picture.format = pictureFormatFor(QFileInfo(resourcePath).suffix());
    QBuffer buffer;
    buffer.setData(picture.encoded);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, picture.format);
    configured(reader);
    picture.size = reader.size();
    picture.pixelFormat = reader.imageFormat();
    return picture;
}

InPlaceReader::InPlaceReader(const QByteArray& bytes)
    : m_bytes(bytes)
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

InPlaceReader::~InPlaceReader()
{
    platform::handBackPages(m_bytes.constBegin(), m_bytes.constEnd());
}

qint64 InPlaceReader::readData(char* data, qint64 maxSize)
{
    const qint64 at = pos();
    const qint64 count = std::clamp<qint64>(m_bytes.size() - at, 0, maxSize);
    std::memcpy(data, m_bytes.constData() + at, size_t(count));
    // The pages just behind stay, as a decoder may step back a little; any page handed back is
    // read from the file again if it is needed.
    constexpr qint64 stepBack = 64 * 1024;
    // With m_releasedTo at 0, a read at 100000 hands back bytes 0 to 34464 (100000 - 65536) and
    // moves the mark there. After a step back the test fails, so the mark never retreats.
    if (at - stepBack > m_releasedTo) {
        platform::handBackPages(
            m_bytes.constData() + m_releasedTo, m_bytes.constData() + at - stepBack);
        m_releasedTo = at - stepBack;
    }
    return count;
}
