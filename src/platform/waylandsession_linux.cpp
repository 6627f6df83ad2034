/*
 * Keeps a Wayland connection of the program's own, apart from Qt's, to learn which globals the
 * compositor offers and how each output is scaled. connect() fills this in with two blocking
 * roundtrips, and global() binds what it needs as it is announced. The static handlers write into
 * the Output or session they were registered with. After that, events are read only once
 * watchScales() has tied the socket to Qt's event loop, and a changed scale then reaches the
 * watchers through done() and scaleChanged().
 */
#include "waylandsession_linux.h"

#include "platform.h"

#include <QGuiApplication>
#include <QObject>
#include <QSocketNotifier>

#include <wayland-client.h>

#include <string_view>

namespace platform {

namespace {

// The two interfaces of xdg-output (version 1) the session speaks, as wayland-scanner would
// describe them: the manager's get_xdg_output, and the logical size an output's object tells.
extern const wl_interface xdgOutputInterface;
// One entry for each argument in the signature "no": the interface of the new object, then that of
// the output passed in. The declaration above is needed because the table comes before the
// interface it points to.
const wl_interface* getXdgOutputTypes[] = { &xdgOutputInterface, &wl_output_interface };
const wl_message outputManagerRequests[] = {
    { "destroy", "", nullptr },
    { "get_xdg_output", "no", getXdgOutputTypes },
};
// The numbers are the version, the count of requests and the count of events; the counts must
// match the tables.
const wl_interface outputManagerInterface
    = { "zxdg_output_manager_v1", 1, 2, outputManagerRequests, 0, nullptr };
// Plain integers have no interface, but the table still needs an entry for each argument.
const wl_interface* twoInts[] = { nullptr, nullptr };
const wl_message xdgOutputRequests[] = { { "destroy", "", nullptr } };
// An event's place here is its opcode, so the handlers in describe() must stand in the same order.
const wl_message xdgOutputEvents[] = {
    { "logical_position", "ii", twoInts },
    { "logical_size", "ii", twoInts },
    { "done", "", nullptr },
};
const wl_interface xdgOutputInterface
    = { "zxdg_output_v1", 1, 1, xdgOutputRequests, 3, xdgOutputEvents };
// The index of get_xdg_output in outputManagerRequests.
constexpr std::uint32_t getXdgOutputOpcode = 1;

} // namespace

// Null when the connection failed, and that answer is kept too, so callers must check it. A
// session that did connect is never deleted here.
WaylandSession* WaylandSession::instance()
{
    // Asked once: a compositor that is not there now will not be there for the program.
    static WaylandSession* const session = [] {
        auto* made = new WaylandSession;
        if (made->connect())
            return made;
        delete made;
        return static_cast<WaylandSession*>(nullptr);
    }();
    return session;
}

bool WaylandSession::connect()
{
    m_display = wl_display_connect(nullptr);
    if (!m_display)
        return false;
    // Static because libwayland keeps the pointer to the listener and does not copy it.
    static const wl_registry_listener registryListener { global, globalRemove };
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &registryListener, this);
    // The globals, then the first state of each output.
    if (wl_display_roundtrip(m_display) < 0)
        return false;
    // Outputs announced before the manager could not be described in global(), so they are caught
    // up here. The second roundtrip then waits for the state of everything bound during the first.
    for (Output& output : m_outputs)
        describe(output);
    return wl_display_roundtrip(m_display) >= 0;
}

void WaylandSession::describe(Output& output)
{
    // Makes repeated calls harmless: without a manager there is nothing to ask, and an output is
    // described only once.
    if (!m_outputManager || output.logical)
        return;
    // The null stands in for the id of the new object, which libwayland fills in. The proxy
    // returned belongs to the Output and goes with it in globalRemove().
    output.logical = wl_proxy_marshal_flags(
        m_outputManager, getXdgOutputOpcode, &xdgOutputInterface, 1, 0, nullptr, output.proxy);
    using Event = void (*)();
    static const Event events[] = { reinterpret_cast<Event>(logicalPosition),
        reinterpret_cast<Event>(logicalSize), reinterpret_cast<Event>(logicalDone) };
    // The Output's address is handed to libwayland here and in global(), so m_outputs must never
    // move its elements.
    wl_proxy_add_listener(output.logical, const_cast<Event*>(events), &output);
}

QList<qtscaling::WaylandOutput> WaylandSession::outputs() const
{
    QList<qtscaling::WaylandOutput> told;
    // The logical size already has the turn in it, so the mode must be turned as well for widths
    // to be compared with widths: with transform 1, a mode of 3840x2160 is told as 2160x3840.
    for (const Output& output : m_outputs) {
        // A quarter turn lays the mode's rows upright.
        const QSize mode = output.transform % 2 ? output.mode.transposed() : output.mode;
        told.append({ output.scale, mode, output.logicalSize });
    }
    return told;
}

void WaylandSession::watchScales(QObject* owner, std::function<void()> changed)
{
    m_watchers.emplace_back(owner, std::move(changed));
    // One notifier serves all the watchers.
    if (m_notifier)
        return;
    m_notifier = new QSocketNotifier(wl_display_get_fd(m_display), QSocketNotifier::Read);
    QObject::connect(m_notifier, &QSocketNotifier::activated, m_notifier, [this] {
        // The socket of a broken connection stays readable, so a notifier left on would fire
        // without end.
        if (wl_display_dispatch(m_display) < 0)
            m_notifier->setEnabled(false); // the compositor went away
    });
    // What came while nobody listened.
    wl_display_dispatch_pending(m_display);
}

void WaylandSession::scaleChanged()
{
    // Watchers are never taken out by hand: they go at the first change after their owner was
    // destroyed.
    std::erase_if(m_watchers, [](const auto& watcher) { return watcher.first.isNull(); });
    // Copied: a watcher may add another.
    const auto watchers = m_watchers;
    for (const auto& [owner, changed] : watchers) {
        // Looked at again, as an earlier watcher in this loop may have destroyed this owner.
        if (owner)
            changed();
    }
}

void WaylandSession::global(void* data, wl_registry* registry, std::uint32_t name,
    const char* interface, std::uint32_t version)
{
    auto* session = static_cast<WaylandSession*>(data);
    const std::string_view offered(interface);
    if (offered == "zxdg_decoration_manager_v1") {
        session->m_offersWindowFrames = true;
    } else if (offered == "wp_fractional_scale_manager_v1") {
        session->m_offersFractionalScales = true;
    } else if (offered == outputManagerInterface.name && !session->m_outputManager) {
        // Bound at version 1, the version the hand-written tables describe.
        session->m_outputManager
            = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &outputManagerInterface, 1));
    } else if (offered == wl_output_interface.name && version >= 2) {
        // Version 2 brings the scale and the done that closes each change.
        auto* proxy
            = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 2));
        Output& output = session->m_outputs.emplace_back();
        output.session = session;
        output.proxy = proxy;
        output.name = name;
        static const wl_output_listener listener = [] {
            // Of the events of later versions (the output's name and description) none is bound.
            wl_output_listener events {};
            // The handlers not set stay null, and libwayland aborts on an event without a handler.
            // Binding version 2 exactly keeps such events from coming, so a higher version needs
            // more handlers here.
            events.geometry = geometry;
            events.mode = mode;
            events.done = done;
            events.scale = WaylandSession::scale;
            return events;
        }();
        wl_output_add_listener(proxy, &listener, &output);
        // Does nothing if the manager is not known yet; connect() makes up for that. An output
        // plugged in later is described here.
        session->describe(output);
    }
}

void WaylandSession::globalRemove(void* data, wl_registry*, std::uint32_t name)
{
    auto* session = static_cast<WaylandSession*>(data);
    // Called for every global that goes, so a name that matches no output changes nothing.
    // Watchers are not told of a removed output.
    session->m_outputs.remove_if([name](Output& output) {
        if (output.name != name)
            return false;
        if (output.logical)
            wl_proxy_destroy(output.logical);
        wl_output_destroy(output.proxy);
        return true;
    });
}

void WaylandSession::geometry(void* data, wl_output*, std::int32_t, std::int32_t, std::int32_t,
    std::int32_t, std::int32_t, const char*, const char*, std::int32_t transform)
{
    static_cast<Output*>(data)->transform = transform;
}

void WaylandSession::mode(void* data, wl_output*, std::uint32_t flags, std::int32_t width,
    std::int32_t height, std::int32_t)
{
    // An output may list several modes; only the one in use is kept.
    if (flags & WL_OUTPUT_MODE_CURRENT)
        static_cast<Output*>(data)->mode = QSize(width, height);
}

void WaylandSession::scale(void* data, wl_output*, std::int32_t factor)
{
    // Held back until done(), so outputs() never shows a scale the compositor has not finished
    // announcing.
    static_cast<Output*>(data)->announced = factor;
}

void WaylandSession::done(void* data, wl_output*)
{
    auto* output = static_cast<Output*>(data);
    // The first done only sets the starting state, so a new output calls no watcher. Later, going
    // from 1 to 2 does, while a done that closes some other change does not.
    const bool changed = output->known && output->announced != output->scale;
    // Stored before the watchers are called, so that one asking outputs() gets the new scale.
    output->scale = output->announced;
    output->known = true;
    if (changed)
        output->session->scaleChanged();
}

void WaylandSession::logicalSize(void* data, wl_proxy*, std::int32_t width, std::int32_t height)
{
    static_cast<Output*>(data)->logicalSize = QSize(width, height);
}

bool compositorDrawsWindowFrames()
{
    // Off Wayland the answer is yes without opening a connection. On Wayland, yes is also the
    // answer when the session could not connect.
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return true;
    const WaylandSession* session = WaylandSession::instance();
    return !session || session->offersWindowFrames();
}

void watchOutputScales(QObject* owner, std::function<void()> changed)
{
    // Without a session the callback is dropped and never called.
    if (WaylandSession* session = WaylandSession::instance())
        session->watchScales(owner, std::move(changed));
}

} // namespace platform
