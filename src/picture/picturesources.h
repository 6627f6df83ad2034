#ifndef BREVANTA_PICTURE_PICTURESOURCES_H
#define BREVANTA_PICTURE_PICTURESOURCES_H

#include <QSize>
#include <QString>

// A built-in picture may come with a rendering at twice its resolution, built in beside it
// under the same name with "@2x" before the extension (":/pictures/rules.png" and
// ":/pictures/rules@2x.png"), for screens of high density. Pictures read from files have none.

// The resource path of the picture's rendering at twice its resolution, or an empty string
// when none is built in.
QString denserResourcePath(const QString& resourcePath);

// Whether a picture of this size is drawn at this device size from its denser rendering: when
// the device has more pixels across or down than the picture itself, so that scaling it up
// would only blur it.
bool drawsFromDenser(QSize pictureSize, QSize deviceSize);

#endif // BREVANTA_PICTURE_PICTURESOURCES_H
