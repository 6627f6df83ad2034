#ifndef BREVANTA_PICTURE_PICTUREDATA_H
#define BREVANTA_PICTURE_PICTUREDATA_H

#include "decodeahead.h"
#include "renderings.h"

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

// One picture, shared by every TPicture that shows it, with the renderings made from it.
// Immutable as far as its users can tell: the decode and the scaled copies are made on first
// use and then kept. Used by the GUI thread only.
class PictureData {
public:
    // A picture decoded whole (`encoded` empty), or one to decode from `encoded` at the size
    // it is first drawn at.
    PictureData(QByteArray encoded, bool readInPlace, QByteArray format, QSize size, bool alpha,
        QImage image);

    // Takes over a decode begun ahead, used if the picture is first drawn at its size.
    void adopt(AheadDecode ahead) { m_ahead = std::move(ahead); }

    // Draws from the renderings the build made of this built-in picture (builtinrenderings.h)
    // at the sizes it made them, whatever was decoded ahead: those paints decode nothing.
    void drawFromBuildRenderings(QString resourcePath)
    {
        m_buildRenderings = std::move(resourcePath);
    }

    using Loader = std::function<std::shared_ptr<const PictureData>(const QString&)>;
    // The built-in picture at twice the resolution (picturesources.h), drawn from at device
    // sizes larger than this one. Loaded with `load` when first drawn, unless it comes already
    // loaded (with a decode begun ahead).
    void addDenser(QString resourcePath, std::shared_ptr<const PictureData> loaded, Loader load);

    // The picture scaled to the device size, made once and then reused.
    QPixmap rendered(QSize deviceSize) const;

    const QByteArray format;
    const QSize size;
    const bool alpha;

private:
    QImage scaledImage(QSize deviceSize) const;
    const PictureData* denserData() const;

    const QByteArray m_encoded;
    const bool m_readInPlace;
    mutable QImage m_image;
    mutable AheadDecode m_ahead;
    QString m_buildRenderings;
    mutable Renderings m_renderings;
    // The build's rendering last drawn from, read in place.
    mutable QImage m_drawnRendering;
    mutable QString m_denserPath;
    mutable std::shared_ptr<const PictureData> m_denser;
    Loader m_loadDenser;
};

#endif // BREVANTA_PICTURE_PICTUREDATA_H
