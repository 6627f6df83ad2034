#include "kwinframe_linux.h"
#include "platform.h"
#include "qtwayland_linux.h"

#include <QEvent>
#include <QTimer>
#include <qpa/qplatformwindow.h>

#include <wayland-client.h>

#include <cstring>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

// xdg_toplevel's states that give a window another size on purpose.
constexpr std::uint32_t maximisedState = 1;
constexpr std::uint32_t fullScreenState = 2;

// How long KWin is given to frame the window again before it is made anew instead.
constexpr int kwinAnswerMs = 1000;

using Event = void (*)();
using Configure = void (*)(void*, wl_proxy*, std::int32_t, std::int32_t, wl_array*);

// libwayland keeps a proxy's listener in the object its proxy begins with, after the interface;
// it has no call to change it. Only where both read as libwayland's calls answer is it changed.
struct ObjectStart {
    const wl_interface* interface;
    const void* implementation;
};

class FrameKeeper;

// The xdg_toplevels watched, and Qt's listener of them with configure ours. Qt has one listener
// for all of its toplevels; the one made of it lives as long as the program.
std::unordered_map<wl_proxy*, FrameKeeper*> watched;
const void* qtListener = nullptr;
std::vector<Event> listener;

void configured(
    void* data, wl_proxy* toplevel, std::int32_t width, std::int32_t height, wl_array* states);

bool hook(wl_proxy* toplevel)
{
    auto* start = reinterpret_cast<ObjectStart*>(toplevel);
    const void* current = wl_proxy_get_listener(toplevel);
    if (!listener.empty() && current == listener.data())
        return true;
    if (!current || start->implementation != current
        || std::strcmp(start->interface->name, wl_proxy_get_class(toplevel)) != 0
        || std::strcmp(start->interface->name, "xdg_toplevel") != 0
        || start->interface->event_count < 1 || (qtListener && current != qtListener))
        return false;
    if (!qtListener) {
        qtListener = current;
        const auto* events = static_cast<const Event*>(current);
        listener.assign(events, events + start->interface->event_count);
        listener[0] = reinterpret_cast<Event>(configured);
    }
    start->implementation = listener.data();
    return true;
}

// Notices, on the window's toplevel of the moment, a compositor that took the frame it draws:
// it asks the window of a fixed size for a larger one, outside the states that are meant to.
// The frame is then asked back of KWin, or else the window is made anew.
class FrameKeeper : public QObject {
public:
    FrameKeeper(QWindow* window, std::function<void()> remake)
        : QObject(window)
        , m_window(window)
        , m_remake(std::move(remake))
    {
        window->installEventFilter(this);
        m_kwinAnswer.setSingleShot(true);
        m_kwinAnswer.setInterval(kwinAnswerMs);
        connect(&m_kwinAnswer, &QTimer::timeout, this, [this] {
            kwinframe::settle();
            if (m_toplevel && m_larger)
                m_remake();
        });
        // After Qt has made the toplevel of a window being shown, before its first configure.
        QMetaObject::invokeMethod(this, &FrameKeeper::watchToplevel, Qt::QueuedConnection);
    }

    ~FrameKeeper() override
    {
        forget();
        if (m_kwinAnswer.isActive())
            kwinframe::settle();
    }

    void configure(std::int32_t width, std::int32_t height, const wl_array* states)
    {
        bool sizedOnPurpose = false;
        const auto* state = static_cast<const std::uint32_t*>(states->data);
        for (size_t i = 0; i < states->size / sizeof(std::uint32_t); ++i)
            sizedOnPurpose |= state[i] == maximisedState || state[i] == fullScreenState;
        // In the compositor's pixels, as Qt gives them to the toplevel: QT_SCALE_FACTOR scales.
        const QPlatformWindow* native = m_window->handle();
        const QSize fixed = native ? native->windowMaximumSize() : QSize();
        const bool larger = native && !sizedOnPurpose && native->windowMinimumSize() == fixed
            && (width > fixed.width() || height > fixed.height());
        // Only a change: a compositor that asks it of a new toplevel drew no frame to take.
        if (larger && !m_larger)
            QMetaObject::invokeMethod(this, &FrameKeeper::takeBack, Qt::QueuedConnection);
        else if (!larger && m_kwinAnswer.isActive())
            QMetaObject::invokeMethod(this, &FrameKeeper::framedAgain, Qt::QueuedConnection);
        m_larger = larger;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            QMetaObject::invokeMethod(this, &FrameKeeper::watchToplevel, Qt::QueuedConnection);
        else if (event->type() == QEvent::Expose)
            watchToplevel();
        else if (event->type() == QEvent::Hide)
            forget();
        return false;
    }

private:
    void watchToplevel()
    {
        auto* toplevel = qtwayland::ofWindow<wl_proxy>(m_window, "xdg_toplevel");
        if (!toplevel
            || (toplevel == m_toplevel && wl_proxy_get_listener(toplevel) == listener.data()))
            return;
        forget();
        if (!hook(toplevel))
            return;
        m_toplevel = toplevel;
        m_larger = true;
        watched[toplevel] = this;
    }

    void forget()
    {
        if (m_toplevel)
            watched.erase(m_toplevel);
        m_toplevel = nullptr;
    }

    void takeBack()
    {
        if (m_kwinAnswer.isActive() || !m_larger)
            return;
        if (kwinframe::ask())
            m_kwinAnswer.start();
        else
            m_remake();
    }

    void framedAgain()
    {
        m_kwinAnswer.stop();
        kwinframe::settle();
    }

    QWindow* m_window;
    std::function<void()> m_remake;
    QTimer m_kwinAnswer;
    wl_proxy* m_toplevel = nullptr;
    bool m_larger = true;
};

void configured(
    void* data, wl_proxy* toplevel, std::int32_t width, std::int32_t height, wl_array* states)
{
    if (const auto found = watched.find(toplevel); found != watched.end())
        found->second->configure(width, height, states);
    reinterpret_cast<Configure>(static_cast<const Event*>(qtListener)[0])(
        data, toplevel, width, height, states);
}

} // namespace

void keepCompositorFrame(QWindow* window, std::function<void()> remake)
{
    if (window && qtwayland::running() && compositorDrawsWindowFrames())
        new FrameKeeper(window, std::move(remake));
}

} // namespace platform
