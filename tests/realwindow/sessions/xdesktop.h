#ifndef BREVANTA_TESTS_REALWINDOW_SESSIONS_XDESKTOP_H
#define BREVANTA_TESTS_REALWINDOW_SESSIONS_XDESKTOP_H

#include "polling.h"

#include <QImage>
#include <QMap>
#include <QMargins>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

using XWindow = quint32;

// A desktop of its own: a virtual X server on a free display, the openbox window manager with
// Debian's default configuration, and the X tools a user's input and a screenshot go through.
class XDesktop {
public:
    XDesktop() = default;
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    // Starts the server and the window manager; on failure says why in *error.
    bool start(QSize screenSize, QString* error);
    QString display() const { return m_display; }
    // The environment of a program that runs on this desktop.
    QProcessEnvironment environment() const;

    // Runs an X tool to its end and returns what it printed; *ok tells whether it succeeded.
    QByteArray run(const QString& tool, const QStringList& arguments, bool* ok = nullptr) const;
    // What the last tool that failed said.
    QString lastFailure() const { return m_lastFailure; }
    // Real input through XTest, as xdotool commands ("mousemove", "10", "20", "click", "1").
    // The server has handled all of it when this returns, before any other tool's input.
    bool xdotool(const QStringList& commands) const;
    // The xdotool command that puts the pointer at a point of the screen.
    static QStringList pointerTo(QPoint at);

    // What the screen shows, read back from the server.
    QImage grabScreen() const;

    // Window properties as xprop prints them, by name; a missing property is left out.
    QMap<QString, QString> properties(XWindow window, const QStringList& names) const;
    QMap<QString, QString> rootProperties(const QStringList& names) const;
    // The client area of a window, in root coordinates (xwininfo).
    QRect geometry(XWindow window, bool* ok = nullptr) const;
    // The top-level windows the window manager manages, from _NET_CLIENT_LIST.
    QList<XWindow> clients() const;
    XWindow activeWindow() const;
    QMargins frameExtents(XWindow window) const;
    // Waits until the window manager has handled everything asked of it before now: it is
    // asked for a harmless state change on the window and seen to make it (and undo it).
    bool windowManagerRoundTrip(XWindow window) const;

private:
    void stop();
    bool settleKeyBindings(XWindow window) const;
    QString runtimeDir() const { return m_home->path() + QStringLiteral("/runtime"); }

    std::unique_ptr<QTemporaryDir> m_home;
    QProcess m_server;
    QProcess m_windowManager;
    QString m_display;
    mutable QString m_lastFailure;
};

// Numbers in xprop's text ("1, 1, 20, 1" or "window id # 0x600006, 0x600010").
QList<quint32> numbersIn(const QString& text);

#endif // BREVANTA_TESTS_REALWINDOW_SESSIONS_XDESKTOP_H
