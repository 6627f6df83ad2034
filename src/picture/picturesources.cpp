/*
 * Finds a built-in picture's @2x variant and decides when to draw from it.
 */
#include "picturesources.h"

#include <QResource>

QString denserResourcePath(const QString& resourcePath)
{
    const qsizetype dot = resourcePath.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = resourcePath.lastIndexOf(QLatin1Char('/'));
    // Also refuses a name that starts with its only dot: ":/a/.png" has slash 3 and dot 4.
    if (dot <= slash + 1)
        return QString();
    QString denser = resourcePath;
    denser.insert(dot, QLatin1String("@2x"));
    return QResource(denser).isValid() ? denser : QString();
}

bool drawsFromDenser(QSize pictureSize, QSize deviceSize)
{
    return deviceSize.width() > pictureSize.width() || deviceSize.height() > pictureSize.height();
}
