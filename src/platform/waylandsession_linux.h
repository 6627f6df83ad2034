#ifndef BREVANTA_PLATFORM_WAYLANDSESSION_LINUX_H
#define BREVANTA_PLATFORM_WAYLANDSESSION_LINUX_H

#include "qtscaling.h"

#include <QList>
#include <QPointer>
#include <QSize>

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QObject;
class QSocketNotifier;
struct wl_display;
struct wl_registry;
struct wl_output;
struct wl_proxy;

namespace platform {

// The program's one connection of its own to the Wayland compositor (beside Qt's): what it
// offers (window frames drawn by the compositor, fractional scales) and every output's scale,
// sizes and changes of scale. Made on first use, before or after Qt has started, and kept
// until the program ends; it holds no surface and changes nothing. GUI thread only.
class WaylandSession {
public:
    // The session of the compositor named by WAYLAND_DISPLAY, connected on the first call;
    // null when there is none to connect to.
    static WaylandSession* instance();

    // Whether the compositor offers to draw window frames (xdg-decoration).
    bool offersWindowFrames() const { return m_offersWindowFrames; }
    // Whether it offers fractional scales (wp_fractional_scale_v1).
    bool offersFractionalScales() const { return m_offersFractionalScales; }
    // What each output has told of itself so far.
    QList<qtscaling::WaylandOutput> outputs() const;

    // Calls `changed` whenever an output announces a new scale, for as long as `owner` lives.
    void watchScales(QObject* owner, std::function<void()> changed);

    WaylandSession(const WaylandSession&) = delete;
    WaylandSession& operator=(const WaylandSession&) = delete;

private:
    struct Output {
        WaylandSession* session = nullptr;
        wl_output* proxy = nullptr;
        std::uint32_t name = 0;
        wl_proxy* logical = nullptr; // its xdg-output, where the compositor has them
        std::int32_t scale = 1;
        std::int32_t announced = 1;
        std::int32_t transform = 0;
        QSize mode;
        QSize logicalSize;
        bool known = false;
    };

    WaylandSession() = default;
    bool connect();
    void describe(Output& output);
    void scaleChanged();

    static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
        std::uint32_t version);
    static void globalRemove(void* data, wl_registry* registry, std::uint32_t name);
    static void geometry(void* data, wl_output*, std::int32_t, std::int32_t, std::int32_t,
        std::int32_t, std::int32_t, const char*, const char*, std::int32_t transform);
    static void mode(void* data, wl_output*, std::uint32_t flags, std::int32_t width,
        std::int32_t height, std::int32_t);
    static void done(void* data, wl_output*);
    static void scale(void* data, wl_output*, std::int32_t factor);
    static void logicalPosition(void*, wl_proxy*, std::int32_t, std::int32_t) { }
    static void logicalSize(void* data, wl_proxy*, std::int32_t width, std::int32_t height);
    static void logicalDone(void*, wl_proxy*) { }

    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    wl_proxy* m_outputManager = nullptr;
    bool m_offersWindowFrames = false;
    bool m_offersFractionalScales = false;
    // A list, as each output's listeners hold its address.
    std::list<Output> m_outputs;
    QSocketNotifier* m_notifier = nullptr;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> m_watchers;
};

} // namespace platform

#endif // BREVANTA_PLATFORM_WAYLANDSESSION_LINUX_H
