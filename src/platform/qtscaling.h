#ifndef BREVANTA_PLATFORM_QTSCALING_H
#define BREVANTA_PLATFORM_QTSCALING_H

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QtGlobal>

#include <optional>

// Qt's own rules for the device pixel ratio of a window, applied to what the window system
// says before Qt has started, so that the program knows the density of its first window early.
// Pure: everything is given, nothing is asked of the system.
namespace platform::qtscaling {

// What Qt reads from the environment to pick its platform and scale its windows. Unset
// variables are empty.
struct Environment {
    std::optional<QByteArray> platform; // QT_QPA_PLATFORM
    std::optional<QByteArray> sessionType; // XDG_SESSION_TYPE
    std::optional<QByteArray> waylandDisplay; // WAYLAND_DISPLAY
    std::optional<QByteArray> scaleFactor; // QT_SCALE_FACTOR
    std::optional<QByteArray> enableHighDpiScaling; // QT_ENABLE_HIGHDPI_SCALING
    std::optional<QByteArray> screenScaleFactors; // QT_SCREEN_SCALE_FACTORS
    std::optional<QByteArray> roundingPolicy; // QT_SCALE_FACTOR_ROUNDING_POLICY
    std::optional<QByteArray> usePhysicalDpi; // QT_USE_PHYSICAL_DPI
    std::optional<QByteArray> fontDpi; // QT_FONT_DPI
    std::optional<QByteArray> waylandForceDpi; // QT_WAYLAND_FORCE_DPI
    std::optional<QByteArray> legacyDevicePixelRatio; // QT_DEVICE_PIXEL_RATIO

    // The process's own environment.
    static Environment ofProcess();
};

// A platform plugin Qt may start with.
enum class Platform { X11, Wayland, Offscreen, Other };

// The plugins Qt tries in turn until one starts: those QT_QPA_PLATFORM names, else Wayland
// first in a Wayland session (WAYLAND_DISPLAY or XDG_SESSION_TYPE says so), then X11.
// Command-line options are not looked at: a program started with -platform or -display cannot
// know early.
QList<Platform> platformsToTry(const Environment& environment);

// Whether the command line picks the platform or its display (-platform, -display), which
// the environment then does not tell.
bool argumentsPickThePlatform(int argc, const char* const* argv);

// The dpi an X server's resources (the root window's RESOURCE_MANAGER) set, read as Qt's xcb
// platform reads it (the last "Xft.dpi:" line, a whole number); 0 where none is set.
int xftDpi(const QByteArray& resources);

// Qt's device pixel ratio for a screen of this logical dpi (X11's Xft.dpi, 96 where none is
// set) whose platform scales by `nativeRatio` itself (a Wayland output's scale), as Qt 6
// reckons it for the first screen; nothing where Qt would ask more of the system than these
// (QT_USE_PHYSICAL_DPI, screen factors by name, QT_WAYLAND_FORCE_DPI).
std::optional<qreal> devicePixelRatio(
    const Environment& environment, int logicalDpi, qreal nativeRatio = 1);

// The ratio where the environment alone decides it, whatever the screen's dpi (the first
// screen's factor given, or Qt's own scaling turned off): for a platform that scales nothing
// itself (X11, Windows, offscreen).
std::optional<qreal> devicePixelRatioSetByEnvironment(const Environment& environment);

// What a Wayland output tells of itself: its scale (wl_output), its mode in device pixels
// and its size in logical pixels (xdg-output; empty when not told).
struct WaylandOutput {
    int scale = 1;
    QSize modePixels;
    QSize logicalSize;
};

// The ratio a new window on these outputs is drawn at once it settles: with the fractional
// scale (wp_fractional_scale_v1, in 120ths) where the compositor offers it and Qt speaks it
// (Qt 6.5 and later; the first frame is then drawn at the output's whole scale), otherwise
// the output's whole scale. Nothing when the outputs disagree, as the window may open on any.
std::optional<qreal> waylandNativeRatio(
    const QList<WaylandOutput>& outputs, bool fractionalScaleUsed);

} // namespace platform::qtscaling

#endif // BREVANTA_PLATFORM_QTSCALING_H
