#include "pointerpresses_linux.h"

#include "qtwayland_linux.h"

#include <wayland-client.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace platform::pointerpresses {

namespace {

// wl_pointer's event button(serial, time, button, state), by its place in the protocol, and
// the state of a press.
constexpr std::uint32_t buttonEvent = 3;
constexpr std::uint32_t pressed = 1;

struct Press {
    quint32 serial = 0;
    quint32 time = 0;
    quint32 button = 0;
};

struct Listener {
    wl_pointer* ours = nullptr;
    void* qtsPointer = nullptr; // the pointer of Qt's that ours was made beside
    // The latest presses, newest at `next - 1`: a few, as the press being handled may have
    // others after it that Qt has read already.
    std::array<Press, 8> presses {};
    std::size_t next = 0;
};

Listener& listener()
{
    static Listener instance;
    return instance;
}

// Every event of the pointer, whichever version Qt's seat has: only presses are kept.
int dispatch(const void*, void*, std::uint32_t opcode, const wl_message*, wl_argument* arguments)
{
    if (opcode != buttonEvent || arguments[3].u != pressed)
        return 0;
    Listener& presses = listener();
    presses.presses[presses.next % presses.presses.size()]
        = { arguments[0].u, arguments[1].u, arguments[2].u };
    ++presses.next;
    return 0;
}

} // namespace

void watch()
{
    // Qt's own pointer says that the seat has one now: asking a seat that never had one for a
    // pointer is an error of the protocol.
    auto* qtsPointer = qtwayland::ofConnection<void>("wl_pointer");
    auto* seat = qtwayland::ofConnection<wl_seat>("wl_seat");
    Listener& presses = listener();
    if (!qtsPointer || !seat || qtsPointer == presses.qtsPointer)
        return;
    // Qt made a new pointer (the seat lost its pointer and had one again): the old one of ours
    // hears nothing more.
    if (presses.ours && wl_pointer_get_version(presses.ours) >= WL_POINTER_RELEASE_SINCE_VERSION)
        wl_pointer_release(presses.ours);
    else if (presses.ours)
        wl_pointer_destroy(presses.ours);
    presses.ours = wl_seat_get_pointer(seat);
    presses.qtsPointer = qtsPointer;
    presses.next = 0;
    wl_proxy_add_dispatcher(reinterpret_cast<wl_proxy*>(presses.ours), dispatch, nullptr, nullptr);
    // At once, not with Qt's next requests: the compositor tells a pointer only the presses
    // after it has it.
    wl_display_flush(qtwayland::ofConnection<wl_display>("wl_display"));
}

quint32 serialOf(quint32 linuxButton, quint32 time)
{
    const Listener& presses = listener();
    const std::size_t kept = std::min(presses.next, presses.presses.size());
    for (std::size_t back = 1; back <= kept; ++back) {
        const Press& press = presses.presses[(presses.next - back) % presses.presses.size()];
        if (press.button == linuxButton && press.time == time)
            return press.serial;
    }
    return 0;
}

} // namespace platform::pointerpresses
