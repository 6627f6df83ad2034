#ifndef BREVANTA_TESTS_REALWINDOW_MUTTERPROGRAM_H
#define BREVANTA_TESTS_REALWINDOW_MUTTERPROGRAM_H

#include "framedwindows.h"
#include "muttersession.h"
#include "programprocess.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPointF>

#include <optional>

// The built program on Qt's Wayland platform under mutter, started from a folder of its own as
// the current directory. mutter tells no client where windows are: what the program shows, and
// where, is read off screenshots.
class MutterProgram {
public:
    explicit MutterProgram(const MutterSession& session);
    MutterProgram(const MutterProgram&) = delete;
    MutterProgram& operator=(const MutterProgram&) = delete;

    // Starts the program with these files in its folder (e.g. "02.png" -> its bytes) and
    // waits until its main window is on the screen.
    bool start(const QMap<QString, QByteArray>& filesInFolder, QString* error);

    // The main window as the screen shows it now; none when it is not wholly on the screen.
    std::optional<FramedWindow> main() const;
    // Its other window (the error box), in front of it or beside it.
    std::optional<FramedWindow> other() const;
    // The device pixel of the screen under a logical point of the client area.
    QPoint onScreen(QPointF logical) const;

    // Real input, in the client area's logical coordinates.
    bool click(QPointF at, int button = 1) const;
    bool doubleClick(QPointF at) const;
    bool drag(QPointF from, const QList<QPointF>& path, int button = 1) const;
    // Real input at a device pixel of the screen.
    bool clickScreen(QPoint device, int clicks = 1) const;
    // Takes the pointer to the screen's corner, off every window, so that nothing shows a hover.
    bool park() const;

    // The client area as the screen shows it, in device pixels (null when it is not found).
    QImage shot() const;

    qint64 pid() const { return m_process.pid(); }
    QString folder() const { return m_process.folder(); }
    bool waitForExit(int timeoutMs, int* exitCode)
    {
        return m_process.waitForExit(timeoutMs, exitCode);
    }
    bool running() const { return m_process.running(); }
    QString output() const { return m_process.output(); }

private:
    const MutterSession& m_session;
    ProgramProcess m_process;
    mutable QRect m_client; // where the client area was last seen, in device pixels
};

#endif // BREVANTA_TESTS_REALWINDOW_MUTTERPROGRAM_H
