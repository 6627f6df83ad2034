/*
 * Works out in whole pixels where a picture lands in a client area, and how many device pixels
 * that covers.
 */
#include "drawrect.h"

#include <cmath>

QRect drawnRect(QSize picture, QSize client, TDrawMode mode)
{
    const int w = picture.width();
    const int h = picture.height();
    const int cw = client.width();
    const int ch = client.height();

    int dw = w;
    int dh = h;
    const bool tooLarge = w > cw || h > ch;
    if (mode.proportional && (mode.stretch || tooLarge) && w > 0 && h > 0) {
        const double ratio = double(w) / double(h);
        // Fits the longer side first, then the other if that overflows: 400 x 200 in 200 x 50
        // first gives 200 x 100, too tall, so 100 x 50.
        if (w > h) {
            dw = cw;
            dh = int(cw / ratio);
            if (dh > ch) {
                dh = ch;
                dw = int(ch * ratio);
            }
        } else {
            dh = ch;
            dw = int(ch * ratio);
            if (dw > cw) {
                dw = cw;
                dh = int(cw / ratio);
            }
        }
    } else if (mode.stretch) {
        dw = cw;
        dh = ch;
    }

    int x = 0;
    int y = 0;
    if (mode.center) {
        // Negative when the drawn size exceeds the client, so the picture overhangs both sides.
        x = (cw - dw) / 2;
        y = (ch - dh) / 2;
    }
    return QRect(x, y, dw, dh);
}

QSize deviceSizeOf(QSize drawn, qreal ratio)
{
    return QSize(int(std::lround(drawn.width() * ratio)), int(std::lround(drawn.height() * ratio)));
}
