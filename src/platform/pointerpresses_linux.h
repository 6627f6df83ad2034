#ifndef BREVANTA_PLATFORM_POINTERPRESSES_LINUX_H
#define BREVANTA_PLATFORM_POINTERPRESSES_LINUX_H

#include <QtGlobal>

// The serials the compositor gave the latest button presses on the pointer of Qt's own seat.
// Qt's last input serial has moved on to the release (or a key) when Qt read that before the
// program handled the press, and a compositor answers a request made for a press only with the
// press's own serial. So the program listens on a pointer of its own, made from Qt's seat on
// Qt's event queue: Qt dispatches its events along with its own pointer's, before the press
// reaches a widget. GUI thread only; nothing off Wayland.
namespace platform::pointerpresses {

// Starts listening where Qt's seat has a pointer, or again when Qt made a new one; cheap when
// already listening.
void watch();

// The serial of the press of `linuxButton` (BTN_LEFT, BTN_RIGHT...) at `time`, the press's
// time in milliseconds as the compositor gave it (Qt's event timestamp); 0 when none is known.
quint32 serialOf(quint32 linuxButton, quint32 time);

} // namespace platform::pointerpresses

#endif // BREVANTA_PLATFORM_POINTERPRESSES_LINUX_H
