#include "platform.h"
#include "qtwayland_linux.h"

#include <wayland-client.h>

namespace platform {

namespace {

// xdg_toplevel's request show_window_menu(seat, serial, x, y), by its place in xdg-shell. It
// makes no object, so it is sent with the interface Qt's own proxy carries.
constexpr std::uint32_t showWindowMenuRequest = 4;

} // namespace

bool showWindowMenu(QWindow* window, QPoint at)
{
    auto* toplevel = qtwayland::ofWindow<wl_proxy>(window, "xdg_toplevel");
    auto* seat = qtwayland::ofConnection<wl_proxy>("wl_seat");
    const quint32 serial = qtwayland::lastInputSerial();
    if (!toplevel || !seat || serial == 0)
        return false;
    wl_proxy_marshal_flags(toplevel, showWindowMenuRequest, nullptr, wl_proxy_get_version(toplevel),
        0, seat, serial, at.x(), at.y());
    wl_display_flush(qtwayland::ofConnection<wl_display>("wl_display"));
    return true;
}

} // namespace platform
