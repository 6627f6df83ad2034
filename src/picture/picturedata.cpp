#include "picturedata.h"

#include "builtinrenderings.h"
#include "decode.h"
#include "pictureerrors.h"
#include "picturesources.h"
#include "platform/platform.h"

#include <utility>

PictureData::PictureData(
    QByteArray encoded, bool readInPlace, QByteArray format, QSize size, bool alpha, QImage image)
    : format(std::move(format))
    , size(size)
    , alpha(alpha)
    , m_encoded(std::move(encoded))
    , m_readInPlace(readInPlace)
    , m_image(std::move(image))
{
}

void PictureData::addDenser(
    QString resourcePath, std::shared_ptr<const PictureData> loaded, Loader load)
{
    m_denserPath = std::move(resourcePath);
    m_denser = std::move(loaded);
    m_loadDenser = std::move(load);
}

const PictureData* PictureData::denserData() const
{
    if (!m_denser) {
        try {
            m_denser = m_loadDenser(m_denserPath);
        } catch (const Exception&) {
            // The empty path makes rendered skip the denser picture from now on, so a failed load
            // is not tried again.
            m_denserPath.clear(); // drawn from this picture instead
        }
    }
    return m_denser.get();
}

QPixmap PictureData::rendered(QSize deviceSize) const
{
    if (!m_denserPath.isEmpty() && drawsFromDenser(size, deviceSize)) {
        if (const PictureData* denser = denserData())
            return denser->rendered(deviceSize);
    }
    if (std::optional<QPixmap> kept = m_renderings.find(deviceSize))
        return *kept;
    const QPixmap pixmap = QPixmap::fromImage(scaledImage(deviceSize));
    m_renderings.keep(deviceSize, pixmap);
    return pixmap;
}

QImage PictureData::scaledImage(QSize deviceSize) const
{
    // A decode begun ahead stays for the size it was begun for: Qt 6.5 and later draw the first
    // frame at a Wayland output's whole scale, then at its fractional one.
    if (!m_buildRenderings.isEmpty()) {
        if (QImage rendering = builtInRendering(m_buildRenderings, deviceSize);
            !rendering.isNull()) {
            // Drawn at a new density (Qt 6.5 and later draw a Wayland window's first frame at
            // 2 before its fractional scale): the pages of the rendering drawn before go back
            // to the system before this one's are read, so that the two never stand together
            // in memory. They are read from the executable again should they be drawn again.
            if (!m_drawnRendering.isNull()) {
                const char* const begin
                    = reinterpret_cast<const char*>(m_drawnRendering.constBits());
                platform::handBackPages(begin, begin + m_drawnRendering.sizeInBytes());
            }
            m_drawnRendering = rendering;
            return rendering;
        }
    }
    if (m_ahead.image.valid()) {
        // Waits for the decode begun ahead; at any other size its result goes unused.
        const AheadDecode ahead = std::exchange(m_ahead, AheadDecode());
        if (ahead.deviceSize == deviceSize && ahead.image.get().size() == deviceSize)
            return ahead.image.get();
    }
    if (m_image.isNull() && !m_encoded.isEmpty()) {
        QImage image = decodeAt(m_encoded, m_readInPlace, format, size, deviceSize);
        if (image.size() == deviceSize)
            return image;
        m_image = image;
    }
    if (m_image.size() == deviceSize || m_image.isNull())
        return m_image;
    return m_image.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
