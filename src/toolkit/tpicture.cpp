/*
 * Holds a shared pointer to constant picture data. Loading and assigning all end in setData(),
 * which swaps the pointer before calling OnChange, so a listener already sees the new picture;
 * without data the size is 0 by 0.
 */
#include "tpicture.h"

#include "picture/picturedata.h"
#include "picture/pictureformat.h"
#include "picture/pictureloading.h"

#include <QPixmap>

#include <utility>

const qint64 TPicture::maxPixels = maxPicturePixels;
const qint64 TPicture::maxFileBytes = maxPictureFileBytes;

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

QByteArray TPicture::pictureClassFor(const QString& extension)
{
    return pictureFormatFor(extension);
}

void TPicture::loadFromFile(const QString& fileName)
{
    // The file is read before setData() is entered, so an error thrown there leaves the former
    // picture in place and OnChange uncalled.
    setData(pictureFromFile(fileName));
}

void TPicture::loadFromResource(const QString& resourcePath)
{
    setData(pictureFromResource(resourcePath));
}

void TPicture::assign(const TPicture& other)
{
    setData(other.m_data);
}

void TPicture::setData(std::shared_ptr<const PictureData> data)
{
    m_data = std::move(data);
    if (OnChange)
        OnChange();
}

bool TPicture::isEmpty() const
{
    return !m_data || m_data->size.isEmpty();
}

QSize TPicture::size() const
{
    return m_data ? m_data->size : QSize(0, 0);
}

bool TPicture::hasAlpha() const
{
    return m_data && m_data->alpha;
}

QPixmap TPicture::rendered(QSize deviceSize) const
{
    if (isEmpty() || deviceSize.isEmpty())
        return QPixmap();
    return m_data->rendered(deviceSize);
}
