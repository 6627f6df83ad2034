#include "platform.h"
#include "qtwayland_linux.h"

#include <wayland-client.h>

namespace platform {

namespace {

// wl_surface's request commit, by its place in the core protocol; sent on Qt's own proxy.
constexpr std::uint32_t commitRequest = 6;

} // namespace

bool commitStateWithoutFrame(QWindow* window)
{
    // Qt attaches, damages and commits a frame in one go on this thread, and acknowledges a
    // configure before it delivers what the configure told: nothing of Qt's is pending here
    // but what the compositor is to apply.
    auto* surface = qtwayland::ofWindow<wl_proxy>(window, "surface");
    if (!surface || !window->isExposed())
        return false;
    wl_proxy_marshal_flags(surface, commitRequest, nullptr, wl_proxy_get_version(surface), 0);
    wl_display_flush(qtwayland::ofConnection<wl_display>("wl_display"));
    return true;
}

} // namespace platform
