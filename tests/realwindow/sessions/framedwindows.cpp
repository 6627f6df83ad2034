#include "framedwindows.h"

#include <QColor>

#include <cmath>

namespace {

// The window colour of Qt's default palette, which the frame and the error box are filled with.
constexpr QRgb frameColour = qRgb(239, 239, 239);

bool isFrame(QRgb pixel)
{
    return std::abs(qRed(pixel) - qRed(frameColour)) <= 2
        && std::abs(qGreen(pixel) - qGreen(frameColour)) <= 2
        && std::abs(qBlue(pixel) - qBlue(frameColour)) <= 2;
}

int scaled(int logical, qreal scale)
{
    return int(std::lround(logical * scale));
}

// Title and buttons: dark while active (the palette's window text), light grey while not.
bool drawnActive(const QImage& screen, QRect titleBar)
{
    int darkest = 255;
    for (int y = titleBar.top(); y <= titleBar.bottom(); ++y) {
        for (int x = titleBar.left(); x <= titleBar.right(); ++x)
            darkest = std::min(darkest, qGray(screen.pixel(x, y)));
    }
    return darkest < 100;
}

// Separate marks among the title bar's last columns: each button is one.
int buttonsOn(const QImage& screen, QRect titleBar, qreal scale)
{
    const int gap = scaled(4, scale);
    int marks = 0;
    int sinceMark = gap;
    for (int x = titleBar.right() - scaled(110, scale); x <= titleBar.right(); ++x) {
        bool marked = false;
        for (int y = titleBar.top() + scaled(5, scale); y <= titleBar.bottom() - scaled(5, scale);
             ++y)
            marked = marked || qGray(screen.pixel(x, y)) < 200;
        if (marked && sinceMark >= gap)
            ++marks;
        sinceMark = marked ? 0 : sinceMark + 1;
    }
    return marks;
}

// The client area whose frame's bottom border runs along row `y` from `left`, found from its
// last row, where the side borders stand either side of it.
std::optional<QRect> clientAbove(
    const QImage& screen, int left, int run, int y, QSize client, qreal scale)
{
    const int middle = left + run / 2;
    int last = y;
    while (last > 0 && isFrame(screen.pixel(middle, last)))
        --last;
    int from = std::max(0, left - 3);
    while (from < middle && !isFrame(screen.pixel(from, last)))
        ++from;
    while (from < middle && isFrame(screen.pixel(from, last)))
        ++from;
    int to = std::min(screen.width() - 1, left + run + 2);
    while (to > middle && !isFrame(screen.pixel(to, last)))
        --to;
    while (to > middle && isFrame(screen.pixel(to, last)))
        --to;
    const QRect found(QPoint(from, last - scaled(client.height(), scale) + 1), QPoint(to, last));
    if (std::abs(found.width() - scaled(client.width(), scale)) > scaled(2, scale) + 1
        || found.top() < 0)
        return std::nullopt;
    return found;
}

FramedWindow described(const QImage& screen, QRect frame, qreal scale)
{
    FramedWindow window;
    window.frame = frame;
    window.titleBar
        = QRect(frame.left(), frame.top(), frame.width(), scaled(frameMargins.top(), scale));
    // The icon at the left is coloured whatever the state: left out. The close button, at the
    // right-hand end, tells the state where another window covers the title.
    const QRect marks = window.titleBar.adjusted(scaled(40, scale), scaled(3, scale),
        -scaled(frameMargins.right(), scale), -scaled(3, scale));
    window.active = drawnActive(screen, marks.adjusted(marks.width() - scaled(30, scale), 0, 0, 0));
    window.titleButtons = buttonsOn(screen, marks, scale);
    return window;
}

} // namespace

std::optional<FramedWindow> findFramedWindow(const QImage& screen, QSize client, qreal scale)
{
    const int width = scaled(client.width() + frameMargins.left() + frameMargins.right(), scale);
    // The corners are rounded, and edges blend with what lies around them where the
    // compositor scales the window: the border at the bottom is a little shorter than the frame.
    const int slack = scaled(8, scale);
    for (int y = screen.height() - 1; y >= 0; --y) {
        int run = 0;
        for (int x = 0; x <= screen.width(); ++x) {
            if (x < screen.width() && isFrame(screen.pixel(x, y))) {
                ++run;
                continue;
            }
            if (run >= width - slack && run <= width + 1) {
                if (const std::optional<QRect> found
                    = clientAbove(screen, x - run, run, y, client, scale)) {
                    FramedWindow window = described(screen,
                        found->marginsAdded(QMargins(scaled(frameMargins.left(), scale),
                            scaled(frameMargins.top(), scale), scaled(frameMargins.right(), scale),
                            scaled(frameMargins.bottom(), scale))),
                        scale);
                    window.client = *found;
                    return window;
                }
            }
            run = 0;
        }
    }
    return std::nullopt;
}

QRect clientArea(const FramedWindow& window, qreal scale)
{
    if (!window.client.isNull())
        return window.client;
    return window.frame
        - QMargins(scaled(frameMargins.left(), scale), scaled(frameMargins.top(), scale),
            scaled(frameMargins.right(), scale), scaled(frameMargins.bottom(), scale));
}

std::optional<FramedWindow> findOtherWindow(
    const QImage& screen, const FramedWindow& main, qreal scale)
{
    // Long runs of the frame's colour anywhere but on the main window's own frame: the other
    // window, over the main one's client area or beside it. A few pixels of the board may
    // happen to have that colour, but never in a run.
    const int longRun = scaled(40, scale);
    // The main window's frame is found to a pixel or two where the compositor scales it (its
    // edges blend): a band that wide around its border is its own too.
    const int blend = scaled(2, scale);
    const QRect mainOuter = main.frame.adjusted(-blend, -blend, blend, blend);
    const QRect mainInner = clientArea(main, scale).adjusted(blend, blend, -blend, -blend);
    QRect found;
    int pixels = 0;
    for (int y = 0; y < screen.height(); ++y) {
        int run = 0;
        for (int x = 0; x <= screen.width(); ++x) {
            const QPoint at(x, y);
            const bool mainFrame = mainOuter.contains(at) && !mainInner.contains(at);
            if (x < screen.width() && !mainFrame && isFrame(screen.pixel(x, y))) {
                ++run;
                continue;
            }
            if (run >= longRun) {
                found |= QRect(x - run, y, run, 1);
                pixels += run;
            }
            run = 0;
        }
    }
    if (pixels < scaled(4000, scale * scale))
        return std::nullopt;
    return described(screen, found, scale);
}
