#ifndef BREVANTA_TESTS_REALWINDOW_WAYLANDPROGRAM_H
#define BREVANTA_TESTS_REALWINDOW_WAYLANDPROGRAM_H

#include "programprocess.h"
#include "waylandsession.h"

#include <QByteArray>
#include <QMap>
#include <QPointF>

// The built program on Qt's Wayland platform under sway, started from a folder of its own as
// the current directory. What it shows is learnt from the compositor.
class WaylandProgram {
public:
    explicit WaylandProgram(const WaylandSession& session);
    WaylandProgram(const WaylandProgram&) = delete;
    WaylandProgram& operator=(const WaylandProgram&) = delete;

    // Starts the program with these files in its folder (e.g. "02.png" -> its bytes) and
    // waits until sway shows its main window.
    bool start(const QMap<QString, QByteArray>& filesInFolder, QString* error);
    // The same, with the program's Wayland requests written to its output (WAYLAND_DEBUG), so
    // that lastBufferSize() can tell them.
    bool startTraced(const QMap<QString, QByteArray>& filesInFolder, QString* error);
    // The program's environment at its next start also holds NAME=VALUE.
    void addToEnvironment(const QString& name, const QString& value)
    {
        m_extraEnvironment.insert(name, value);
    }
    // The size in device pixels of the last buffer the program made for a window.
    QSize lastBufferSize() const;

    qint64 pid() const { return m_process.pid(); }
    QString folder() const { return m_process.folder(); }
    // The main window as sway shows it now.
    SwayView main() const;
    // Its other windows (the error box).
    QList<SwayView> others() const;
    // The device pixel of the output under a logical point of the client area.
    QPoint onScreen(QPointF logical) const;

    // Real input, in the window's logical coordinates.
    bool click(QPointF at, int button = 1) const;
    bool doubleClick(QPointF at) const;
    bool drag(QPointF from, const QList<QPointF>& path, int button = 1) const;
    // Takes the pointer off the window, so that nothing shows a hover.
    bool park() const;

    // The client area as the screen shows it, in device pixels.
    QImage shot() const;

    bool waitForExit(int timeoutMs, int* exitCode)
    {
        return m_process.waitForExit(timeoutMs, exitCode);
    }
    bool running() const { return m_process.running(); }
    QString output() const { return m_process.output(); }

private:
    bool start(const QMap<QString, QByteArray>& filesInFolder, bool traced, QString* error);

    const WaylandSession& m_session;
    QMap<QString, QString> m_extraEnvironment;
    ProgramProcess m_process;
};

#endif // BREVANTA_TESTS_REALWINDOW_WAYLANDPROGRAM_H
