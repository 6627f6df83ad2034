/*
 * Composes pictures of the program's window in device pixels from the asset files. SceneModel
 * keeps a background and a list of pieces, whose positions are logical while their pictures are
 * already scaled to device pixels. render() lays the pieces over the background in list order, and
 * blendedEdges() marks where they are partly transparent. For pieces and the rules, drawnFrom()
 * chooses the file and decodedAt() brings it to the exact size.
 */
#include "scene.h"

#include "imagemeasures.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

QString assetPath(const QString& name)
{
    return QDir(QStringLiteral(BREVANTA_ASSETS)).filePath(name);
}

QString shippedWallPicture(const QString& name)
{
    return QFileInfo(QStringLiteral(BREVANTA_PROGRAM)).dir().filePath(name);
}

QImage decodedAt(const QString& path, QSize deviceSize)
{
    QImageReader reader(path);
    if (reader.size() != deviceSize)
        reader.setScaledSize(deviceSize);
    QImage image = reader.read();
    // Covers a reader that does not deliver the size asked for, so the result has exactly
    // deviceSize or is null.
    if (!image.isNull() && image.size() != deviceSize)
        image = image.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The reader takes a name ending in "@2x" for a picture of twice the density; here every
    // pixel is a device pixel.
    image.setDevicePixelRatio(1);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QString drawnFrom(const QString& path, QSize deviceSize)
{
    const QFileInfo file(path);
    const QString denser
        = file.dir().filePath(file.completeBaseName() + QStringLiteral("@2x.") + file.suffix());
    const QSize size = pictureSize(path);
    const bool larger = deviceSize.width() > size.width() || deviceSize.height() > size.height();
    const bool builtIn = file.dir() == QDir(QStringLiteral(BREVANTA_ASSETS));
    return larger && builtIn && QFileInfo(denser).isFile() ? denser : path;
}

QSize pictureSize(const QString& path)
{
    return QImageReader(path).size();
}

QRect fitProportionally(QSize picture, QRect box)
{
    const double ratio = double(picture.width()) / picture.height();
    QSize size;
    // The longer side is fitted first, then the other is checked: 200 x 100 in a box of 100 x 40
    // gives 100 x 50, too high, so 80 x 40. A square begins with the height. Fractions are cut
    // off, and the result sits at the box's top left, not its middle.
    if (picture.width() > picture.height()) {
        size = QSize(box.width(), int(box.width() / ratio));
        if (size.height() > box.height())
            size = QSize(int(box.height() * ratio), box.height());
    } else {
        size = QSize(int(box.height() * ratio), box.height());
        if (size.width() > box.width())
            size = QSize(box.width(), int(box.width() / ratio));
    }
    return QRect(box.topLeft(), size);
}

SceneModel::SceneModel(const QImage& firstShot, qreal scale)
    : m_scale(scale)
{
    const QString board = assetPath(QStringLiteral("board.jpg"));
    const QRect drawn = scaledRect(fitProportionally(pictureSize(board), Layout::boardBox), scale);
    m_background
        = QImage(scaledRect(QRect(QPoint(), Layout::client), scale).size(), QImage::Format_RGB32);
    QPainter painter(&m_background);
    painter.drawImage(drawn.topLeft(), decodedAt(board, drawn.size()));
    // The buttons are copied from the given shot, which must therefore show the client area in
    // device pixels at this same scale.
    if (!firstShot.isNull()) {
        for (QRect button : { Layout::addWallButton, Layout::rulesButton }) {
            button = scaledRect(button, scale);
            painter.drawImage(button.topLeft(), firstShot.copy(button));
        }
    }
}

QImage SceneModel::picture(const QString& path, QSize logicalSize) const
{
    const QSize device = scaledRect(QRect(QPoint(), logicalSize), m_scale).size();
    return decodedAt(drawnFrom(path, device), device);
}

SceneModel SceneModel::opening(const QImage& firstShot, qreal scale)
{
    SceneModel scene(firstShot, scale);
    // Pieces are added in the order of Layout::pawns, so a pawn's place there is also its piece
    // number.
    for (const Layout::Pawn& pawn : Layout::pawns) {
        const QString path = assetPath(QString::fromLatin1(pawn.picture));
        const QRect drawn = fitProportionally(pictureSize(path), pawn.box);
        scene.add(scene.picture(path, drawn.size()), drawn.topLeft());
    }
    return scene;
}

int SceneModel::add(const QImage& picture, QPoint at)
{
    // The index is also the place in the drawing order, which moveTo() and replace() keep.
    m_pieces.append({ picture, at });
    return int(m_pieces.size()) - 1;
}

void SceneModel::moveTo(int piece, QPoint at)
{
    m_pieces[piece].at = at;
}

void SceneModel::replace(int piece, const QImage& picture, QPoint at)
{
    m_pieces[piece] = { picture, at };
}

QRect SceneModel::bounds(int piece) const
{
    // Back from device to logical pixels, rounded to the nearest: 76 pixels at a scale of 1.5 are
    // 50.67, so 51.
    return QRect(m_pieces[piece].at, (QSizeF(m_pieces[piece].picture.size()) / m_scale).toSize());
}

QImage SceneModel::render() const
{
    QImage image = m_background;
    QPainter painter(&image);
    for (const Piece& piece : m_pieces)
        painter.drawImage(scaledRect(QRect(piece.at, QSize()), m_scale).topLeft(), piece.picture);
    return image;
}

QImage SceneModel::blendedEdges() const
{
    QImage mask(m_background.size(), QImage::Format_Grayscale8);
    mask.fill(0);
    for (const Piece& piece : m_pieces) {
        const QImage& picture = piece.picture;
        const QPoint at = scaledRect(QRect(piece.at, QSize()), m_scale).topLeft();
        for (int y = 0; y < picture.height(); ++y) {
            const int row = at.y() + y;
            if (row < 0 || row >= mask.height())
                continue;
            // Reading as QRgb needs pictures of 32 bits a pixel, which decodedAt() gives.
            const auto* pixels = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            uchar* out = mask.scanLine(row);
            for (int x = 0; x < picture.width(); ++x) {
                const int column = at.x() + x;
                const int alpha = qAlpha(pixels[x]);
                // Fully clear and fully opaque pixels stay unmarked; a mark remains even where a
                // later piece covers it.
                if (column >= 0 && column < mask.width() && alpha > 0 && alpha < 255)
                    out[column] = 255;
            }
        }
    }
    return mask;
}

QImage rulesOverlay(qreal scale)
{
    QImage image(scaledRect(QRect(QPoint(), Layout::client), scale).size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    const QString rules = assetPath(QStringLiteral("rules.png"));
    const QSize size = pictureSize(rules);
    const QRect box = Layout::rulesPictureBox;
    // Centred in logical pixels and scaled afterwards; an odd difference loses its half, as 101
    // less 90 gives an offset of 5.
    const QRect at = scaledRect(
        QRect(box.topLeft()
                + QPoint((box.width() - size.width()) / 2, (box.height() - size.height()) / 2),
            size),
        scale);
    QPainter painter(&image);
    painter.drawImage(at.topLeft(), decodedAt(drawnFrom(rules, at.size()), at.size()));
    return image;
}
