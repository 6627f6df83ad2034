#ifndef BREVANTA_PLATFORM_QTWAYLAND_LINUX_H
#define BREVANTA_PLATFORM_QTWAYLAND_LINUX_H

#include <QByteArray>
#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

// The objects of Qt's own Wayland connection, for the few requests Qt makes no call for. They
// are Qt's: used, never destroyed. Null off Wayland, or before the window has its surface.
namespace platform::qtwayland {

inline bool running()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

template <typename T> T* ofConnection(const char* name)
{
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    return running() && native ? static_cast<T*>(native->nativeResourceForIntegration(name))
                               : nullptr;
}

template <typename T> T* ofWindow(QWindow* window, const char* name)
{
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    return running() && native && window && window->handle()
        ? static_cast<T*>(native->nativeResourceForWindow(name, window))
        : nullptr;
}

// The serial of the latest input event Qt received (a press, when one is being handled).
inline quint32 lastInputSerial()
{
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    return running() && native
        ? quint32(reinterpret_cast<quintptr>(native->nativeResourceForIntegration("serial")))
        : 0;
}

} // namespace platform::qtwayland

#endif // BREVANTA_PLATFORM_QTWAYLAND_LINUX_H
