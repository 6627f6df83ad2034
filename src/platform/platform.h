#ifndef BREVANTA_PLATFORM_PLATFORM_H
#define BREVANTA_PLATFORM_PLATFORM_H

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtCore/qnamespace.h>

#include <functional>
#include <optional>
#include <thread>

class QMouseEvent;
class QObject;
class QWindow;

// Everything the program asks of the system beyond Qt and standard C++. platform_linux.cpp
// answers on Linux with glibc and fontconfig; platform_portable.cpp answers anywhere with Qt
// alone, doing nothing where the Linux one only makes the program faster or smaller;
// platform_windows.cpp answers on Windows. The last two share platform_qt.cpp.
namespace platform {

// Sets what the process needs before any thread starts. On Windows, Qt's regular expressions
// run without their just-in-time compiler: its stack, one per thread, is freed as a thread
// ends, and in MinGW builds that has crashed decode threads of the start-up now and then.
void prepareThreadsForStartUp();

// Tunes the heap for a start-up that works on several threads: large blocks go back to the
// system as soon as they are freed.
void tuneHeapForStartUp();

// A thread just started, moved off the calling thread's core for the rest of its run, so that
// it starts at once beside its creator: Linux queues a new thread on its creator's core, where
// it waits until the creator blocks. Left as it is where the process has one core only.
std::jthread onAnotherCore(std::jthread started);

// Hands back to the system the whole memory pages within [begin, end) of bytes mapped from
// the executable's own file, to be read from it again should they be needed. Bytes anywhere
// else are left alone, as they would be lost.
void handBackPages(const char* begin, const char* end);

// A whole regular file read, or why it was not.
struct FileRead {
    enum class Outcome {
        Read,
        Failed, // `reason` says why, in the system's words
        NotARegularFile, // a pipe, socket or device: refused before anything is read from it
        TooLarge,
    };
    Outcome outcome = Outcome::Failed;
    QByteArray bytes;
    QString reason;
};

// Reads a whole file of at most `maxBytes` without ever blocking on it: folders, pipes and
// devices are refused before anything is read from them.
FileRead readRegularFile(const QString& path, qint64 maxBytes);

// Loads the system's font configuration, which Qt's font database reads when it is first
// filled. Thread-safe; does nothing where there is none to load ahead.
void loadFontConfiguration();

// Font files to add to the program's fonts: faces that stand in for Tahoma on machines without
// it. Only files that exist are named.
QStringList substituteFontFiles();

// The device pixel ratio Qt is going to give the program's first window once it is on its
// screen, asked before QGuiApplication is made (`argc` and `argv` as main() has them), with
// the answer Qt then reaches: X11's Xft.dpi, a Wayland output's scale (or, with Qt 6.5 and
// later, its fractional scale, to which the window comes after a first frame at the whole
// scale), and Qt's own variables (QT_SCALE_FACTOR and the rest). Nothing where it cannot be
// known cheaply; the portable platform knows it only where Qt's variables decide it.
std::optional<qreal> firstWindowDensity(int argc, const char* const* argv);

// Calls `changed` whenever an output of the Wayland session announces a new scale, for as long
// as `owner` lives. Qt 6.4 keeps such a change to itself when the output's size in logical
// pixels stays (its mode and scale changed together). Does nothing without a Wayland session;
// the portable platform looks at the screens' ratios a few times a second instead.
void watchOutputScales(QObject* owner, std::function<void()> changed);

// Whether the Wayland compositor the program runs on draws window frames when asked (it
// offers xdg-decoration). Where it does not (GNOME's mutter), Qt draws a title bar of its own.
// True where that cannot be known, and off Wayland.
bool compositorDrawsWindowFrames();

// Window flags that give a window of fixed size the system's fixed frame, where the system has
// one: on Windows a frame without sizing borders, whose system menu offers no Size.
Qt::WindowFlags fixedFrameFlags();

// Ends the process at once with `exitCode`, without running static destructors or atexit
// handlers (the streams are to be flushed before).
[[noreturn]] void endProcessNow(int exitCode);

// Tells the Wayland compositor that a window just shown, and not yet drawn, is a modal dialog of
// its transient parent, which Qt 6.4 does not tell it: GNOME's mutter then places it over its
// parent, as it does GTK's dialogs, and keeps the focus on it while the parent is clicked. Does
// nothing off Wayland, and on compositors that cannot be told (no gtk_shell1).
void markAsModalDialog(QWindow* window);

// Opens the desktop's window menu for a window whose title bar the program draws, at the point
// of `press`, the press being handled there; the desktop opens it only when asked with that
// press's own serial. False where it cannot be asked for (off Wayland, and in the portable
// platform layer).
bool showWindowMenu(QWindow* window, const QMouseEvent& press);

// Starts hearing the serials of the pointer's presses, which showWindowMenu() asks with: to be
// called once a window with a title bar of the program's is shown, as presses before are not
// heard. Does nothing off Wayland, and in the portable platform layer.
void prepareWindowMenu();

// Commits a shown window's Wayland surface again with nothing new attached, so that the
// compositor applies the state the window has acknowledged since its last frame (activated,
// placed, full screen set back) without a new frame, which would take Qt a new window buffer
// while the compositor holds the last one. False where it cannot be done (off Wayland, no
// surface, and in the portable platform layer): a new frame is needed there.
bool commitStateWithoutFrame(QWindow* window);

// Asks KWin, where it runs on the session bus (Wayland or X11), to keep the frame it draws
// around the program's normal windows of fixed size: the window menu's "No Titlebar and Frame"
// is then undone at once, with the window left where it is. KWin keeps that choice above
// anything a window asks for, and tells a Wayland window nothing of it but a larger size. To be
// called once, after the first frame is shown; nothing waits for KWin's answer. Does nothing
// where no KWin runs, and in the portable platform layer.
void askKWinToKeepFixedFrames();

// Takes back from KWin what askKWinToKeepFixedFrames() gave it, as the program ends normally.
// A program that dies leaves it inert: it acts only on windows of the program's process.
void stopAskingKWinToKeepFixedFrames();

} // namespace platform

#endif // BREVANTA_PLATFORM_PLATFORM_H
