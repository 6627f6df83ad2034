#ifndef BREVANTA_PICTURE_DRAWRECT_H
#define BREVANTA_PICTURE_DRAWRECT_H

#include <QRect>
#include <QSize>

struct TDrawMode {
    bool stretch = false;
    bool proportional = false;
    bool center = false;
};

// Where a picture of the given size is drawn inside a control's client area, relative to the
// control's top-left corner.
QRect drawnRect(QSize picture, QSize client, TDrawMode mode);

// The device pixels a drawn size covers at a device pixel ratio: the size a picture is
// rendered at for it, and so the size a decode begun ahead must have to be used.
QSize deviceSizeOf(QSize drawn, qreal ratio);

#endif // BREVANTA_PICTURE_DRAWRECT_H
