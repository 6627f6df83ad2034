#include "platform.h"
#include "qtwayland_linux.h"

#include <wayland-client.h>

#include <cstring>

namespace platform {

namespace {

// GTK's shell extension, which GNOME's mutter offers (43 and 48 alike): a dialog of GTK tells it
// through this that it is modal, and mutter centres it over its parent and keeps the focus on it
// while the parent is clicked. Only what version 1 sends and what is asked of it here: the
// surface's extension, and its set_modal.
const wl_interface* noTypes[6] = {};
extern const wl_interface gtkSurfaceInterface;
const wl_interface* gtkSurfaceOfSurface[] = { &gtkSurfaceInterface, &wl_surface_interface };

const wl_message gtkShellRequests[] = { { "get_gtk_surface", "no", gtkSurfaceOfSurface } };
const wl_message gtkShellEvents[] = { { "capabilities", "u", noTypes } };
const wl_interface gtkShellInterface { "gtk_shell1", 1, 1, gtkShellRequests, 1, gtkShellEvents };

const wl_message gtkSurfaceRequests[]
    = { { "set_dbus_properties", "?s?s?s?s?s?s", noTypes }, { "set_modal", "", noTypes } };
const wl_message gtkSurfaceEvents[] = { { "configure", "a", noTypes } };
const wl_interface gtkSurfaceInterface { "gtk_surface1", 1, 2, gtkSurfaceRequests, 1,
    gtkSurfaceEvents };

constexpr std::uint32_t getGtkSurfaceRequest = 0;
constexpr std::uint32_t setModalRequest = 1;

// gtk_shell1 bound once on Qt's connection, its events on a queue of the program's own, which is
// never dispatched: nothing it says is needed.
class GtkShell {
public:
    static wl_proxy* bound(wl_display* display)
    {
        static GtkShell shell(display);
        return shell.m_shell;
    }

private:
    explicit GtkShell(wl_display* display)
        : m_queue(wl_display_create_queue(display))
    {
        auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), m_queue);
        wl_registry* registry = wl_display_get_registry(wrapper);
        wl_proxy_wrapper_destroy(wrapper);
        static const wl_registry_listener listener { found, [](void*, wl_registry*, uint32_t) {} };
        wl_registry_add_listener(registry, &listener, this);
        wl_display_roundtrip_queue(display, m_queue);
        if (m_name != 0) {
            m_shell
                = static_cast<wl_proxy*>(wl_registry_bind(registry, m_name, &gtkShellInterface, 1));
        }
        wl_registry_destroy(registry);
    }

    static void found(void* data, wl_registry*, uint32_t name, const char* interface, uint32_t)
    {
        if (std::strcmp(interface, gtkShellInterface.name) == 0)
            static_cast<GtkShell*>(data)->m_name = name;
    }

    wl_event_queue* m_queue;
    uint32_t m_name = 0;
    wl_proxy* m_shell = nullptr;
};

} // namespace

void markAsModalDialog(QWindow* window)
{
    auto* display = qtwayland::ofConnection<wl_display>("wl_display");
    auto* surface = qtwayland::ofWindow<wl_proxy>(window, "surface");
    if (!display || !surface)
        return;
    wl_proxy* shell = GtkShell::bound(display);
    if (!shell)
        return;
    wl_proxy* gtkSurface = wl_proxy_marshal_flags(
        shell, getGtkSurfaceRequest, &gtkSurfaceInterface, 1, 0, nullptr, surface);
    wl_proxy_marshal_flags(gtkSurface, setModalRequest, nullptr, 1, 0);
    // Version 1 has no request to end the extension: the proxy goes, the surface's setting stays.
    wl_proxy_destroy(gtkSurface);
    wl_display_flush(display);
}

} // namespace platform
