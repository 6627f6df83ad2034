/*
 * Finds a ready-made rendering by the picture's base name and device size, and wraps its bytes in
 * a QImage.
 */
#include "builtinrenderings.h"

#include <QFileInfo>
#include <QResource>

QImage builtInRendering(const QString& resourcePath, QSize deviceSize)
{
    const int width = deviceSize.width();
    const int height = deviceSize.height();
    const QResource resource(QStringLiteral(":/renderings/%1@%2x%3.rgb32")
                                 .arg(QFileInfo(resourcePath).completeBaseName())
                                 .arg(width)
                                 .arg(height));
    const qsizetype rowBytes = qsizetype(width) * 4;
    // QImage takes the size on trust, so the byte count must match exactly: 713 by 534 pixels need
    // 713 * 4 * 534 = 1522968 bytes.
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression
        || resource.size() != rowBytes * height)
        return QImage();
    const QImage rendering(resource.data(), width, height, rowBytes, QImage::Format_RGB32);
    // Drawn from in place only with its pixels aligned as QImage's own are.
    if (reinterpret_cast<quintptr>(resource.data()) % alignof(quint32) != 0)
        return rendering.copy();
    return rendering;
}
