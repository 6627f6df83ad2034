#include "platform.h"
#include "pointerpresses_linux.h"
#include "qtwayland_linux.h"

#include <QMouseEvent>

#include <wayland-client.h>

#include <linux/input-event-codes.h>

namespace platform {

namespace {

// xdg_toplevel's request show_window_menu(seat, serial, x, y), by its place in xdg-shell. It
// makes no object, so it is sent with the interface Qt's own proxy carries.
constexpr std::uint32_t showWindowMenuRequest = 4;

quint32 linuxButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return BTN_LEFT;
    case Qt::RightButton:
        return BTN_RIGHT;
    case Qt::MiddleButton:
        return BTN_MIDDLE;
    default:
        return 0;
    }
}

} // namespace

void prepareWindowMenu()
{
    pointerpresses::watch();
}

bool showWindowMenu(QWindow* window, const QMouseEvent& press)
{
    pointerpresses::watch();
    auto* toplevel = qtwayland::ofWindow<wl_proxy>(window, "xdg_toplevel");
    auto* seat = qtwayland::ofConnection<wl_proxy>("wl_seat");
    // The press's own serial; where it was not heard, Qt's latest, which is the press's unless
    // Qt has read more input since.
    quint32 serial
        = pointerpresses::serialOf(linuxButton(press.button()), quint32(press.timestamp()));
    if (serial == 0)
        serial = qtwayland::lastInputSerial();
    if (!toplevel || !seat || serial == 0)
        return false;
    const QPoint at = press.scenePosition().toPoint();
    wl_proxy_marshal_flags(toplevel, showWindowMenuRequest, nullptr, wl_proxy_get_version(toplevel),
        0, seat, serial, at.x(), at.y());
    wl_display_flush(qtwayland::ofConnection<wl_display>("wl_display"));
    return true;
}

} // namespace platform
