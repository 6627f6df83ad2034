#ifndef BREVANTA_TESTS_REALWINDOW_SESSIONS_FRAMEDWINDOWS_H
#define BREVANTA_TESTS_REALWINDOW_SESSIONS_FRAMEDWINDOWS_H

#include <QImage>
#include <QMargins>
#include <QRect>

#include <optional>

// Windows whose frame the program draws itself (as Qt does on a compositor that draws none),
// found in a screenshot of the whole screen, in device pixels. The frame is a solid border in
// the window colour with the title bar at its top; the title and the buttons on it are drawn
// dark while the window is active, grey while it is not.
struct FramedWindow {
    QRect frame; // the whole window, its frame included
    QRect titleBar;
    QRect client; // where it was found; else the frame without its margins
    bool active = false;
    // The buttons on the title bar's right-hand part, counted as separate dark marks.
    int titleButtons = 0;
};

// The frame the program draws around the client area, in logical pixels.
inline constexpr QMargins frameMargins { 4, 32, 4, 4 };

// The window whose client area has a logical size, at a scale: found by its border at the
// bottom. None when no such window is on the screen.
std::optional<FramedWindow> findFramedWindow(const QImage& screen, QSize client, qreal scale);
// Its client area.
QRect clientArea(const FramedWindow& window, qreal scale);
// Another window of the frame's colour (the program's error box), in front of the main window
// or beside it: its frame. None when there is none.
std::optional<FramedWindow> findOtherWindow(
    const QImage& screen, const FramedWindow& main, qreal scale);

#endif // BREVANTA_TESTS_REALWINDOW_SESSIONS_FRAMEDWINDOWS_H
