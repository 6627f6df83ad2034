#ifndef BREVANTA_PLATFORM_KWINFRAME_LINUX_H
#define BREVANTA_PLATFORM_KWINFRAME_LINUX_H

// KWin keeps a window's "No Titlebar and Frame" above anything the window asks for on Wayland;
// only its scripting interface on the session bus can set it back. GUI thread only.
namespace platform::kwinframe {

// Asks KWin to frame again every normal window of the program that has a fixed size and that it
// made frameless. False where KWin cannot be asked (no session bus, no KWin on it).
bool ask();

// Takes back from KWin what the last ask() left there. Harmless when nothing was asked.
void settle();

} // namespace platform::kwinframe

#endif // BREVANTA_PLATFORM_KWINFRAME_LINUX_H
