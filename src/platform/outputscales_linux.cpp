#include "platform.h"

#include <QObject>
#include <QSocketNotifier>

#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <list>
#include <string_view>
#include <utility>

namespace platform {

namespace {

// A connection of the program's own to the Wayland compositor, which binds every output and
// tells when one announces a new scale. It holds no surface and changes nothing.
class OutputScaleWatch : public QObject {
public:
    OutputScaleWatch(QObject* owner, std::function<void()> changed)
        : QObject(owner)
        , m_changed(std::move(changed))
    {
    }

    ~OutputScaleWatch() override
    {
        for (Output& output : m_outputs)
            wl_output_destroy(output.proxy);
        if (m_registry)
            wl_registry_destroy(m_registry);
        if (m_display)
            wl_display_disconnect(m_display);
    }

    OutputScaleWatch(const OutputScaleWatch&) = delete;
    OutputScaleWatch& operator=(const OutputScaleWatch&) = delete;

    // Connects to the session's compositor (WAYLAND_DISPLAY) and learns its outputs' scales.
    bool connectToSession()
    {
        m_display = wl_display_connect(nullptr);
        if (!m_display)
            return false;
        m_registry = wl_display_get_registry(m_display);
        wl_registry_add_listener(m_registry, &registryListener, this);
        // The outputs, then the first state of each.
        if (wl_display_roundtrip(m_display) < 0 || wl_display_roundtrip(m_display) < 0)
            return false;
        auto* notifier
            = new QSocketNotifier(wl_display_get_fd(m_display), QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this, notifier] {
            if (wl_display_dispatch(m_display) < 0)
                notifier->setEnabled(false); // the compositor went away
        });
        return true;
    }

private:
    struct Output {
        OutputScaleWatch* watch;
        wl_output* proxy;
        std::uint32_t name;
        std::int32_t scale = 1;
        std::int32_t announced = 1;
        bool known = false;
    };

    static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
        std::uint32_t version)
    {
        // Version 2 brings the scale and the done that closes each change.
        if (std::string_view(interface) != wl_output_interface.name || version < 2)
            return;
        auto* watch = static_cast<OutputScaleWatch*>(data);
        auto* proxy
            = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 2));
        Output& output = watch->m_outputs.emplace_back(Output { watch, proxy, name });
        wl_output_add_listener(proxy, outputListener(), &output);
    }

    static void globalRemove(void* data, wl_registry*, std::uint32_t name)
    {
        auto* watch = static_cast<OutputScaleWatch*>(data);
        watch->m_outputs.remove_if([name](Output& output) {
            if (output.name != name)
                return false;
            wl_output_destroy(output.proxy);
            return true;
        });
    }

    static void scale(void* data, wl_output*, std::int32_t factor)
    {
        static_cast<Output*>(data)->announced = factor;
    }

    static void done(void* data, wl_output*)
    {
        auto* output = static_cast<Output*>(data);
        const bool changed = output->known && output->announced != output->scale;
        output->scale = output->announced;
        output->known = true;
        if (changed)
            output->watch->m_changed();
    }

    static void geometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
        std::int32_t, const char*, const char*, std::int32_t)
    {
    }

    static void mode(void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) { }

    static constexpr wl_registry_listener registryListener { global, globalRemove };
    // Of the events of later versions (the output's name and description) none is bound.
    static const wl_output_listener* outputListener()
    {
        static const wl_output_listener listener = [] {
            wl_output_listener events {};
            events.geometry = geometry;
            events.mode = mode;
            events.done = done;
            events.scale = scale;
            return events;
        }();
        return &listener;
    }

    std::function<void()> m_changed;
    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    // A list, as each output's listener holds its address.
    std::list<Output> m_outputs;
};

} // namespace

void watchOutputScales(QObject* owner, std::function<void()> changed)
{
    auto* watch = new OutputScaleWatch(owner, std::move(changed));
    if (!watch->connectToSession())
        delete watch;
}

} // namespace platform
