#ifndef BREVANTA_PICTURE_DECODEAHEAD_H
#define BREVANTA_PICTURE_DECODEAHEAD_H

#include "drawrect.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <future>
#include <vector>

// A built-in picture (a Qt resource path) and where it is going to be drawn: fitted into a box
// of this size, in logical pixels, by this drawing rule.
struct AheadPicture {
    QString resourcePath;
    QSize box;
    TDrawMode mode;
};

// Starts decoding built-in pictures, one after another on a thread of their own, at the size
// each is going to be drawn at on a screen of `devicePixelRatio`, so that they are ready by
// their first paint: the next load of each takes its decode over. Before QApplication exists
// only opaque pictures may be given: scaling one with an alpha channel goes through QPainter,
// which reads the application's font. A picture that the build has rendered at its size
// (builtinrenderings.h) is left alone: its paint draws that rendering. Used by the GUI thread
// only.
void decodeAhead(const std::vector<AheadPicture>& pictures, qreal devicePixelRatio);

// A decode begun ahead, at the device size it was begun for.
struct AheadDecode {
    QSize deviceSize;
    std::shared_future<QImage> image;
};

// The decode begun ahead of the picture's first load, handed over once; none (an invalid
// future) when none was begun.
AheadDecode takeAheadDecode(const QString& resourcePath);

#endif // BREVANTA_PICTURE_DECODEAHEAD_H
