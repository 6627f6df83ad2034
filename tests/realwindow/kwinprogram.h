#ifndef BREVANTA_TESTS_REALWINDOW_KWINPROGRAM_H
#define BREVANTA_TESTS_REALWINDOW_KWINPROGRAM_H

#include "kwinsession.h"
#include "programprocess.h"

#include <QByteArray>
#include <QMap>
#include <QPointF>

// The built program on Qt's Wayland platform under KWin, started from a folder of its own as
// the current directory. What it shows is learnt from the compositor.
class KWinProgram {
public:
    explicit KWinProgram(const KWinSession& session);
    KWinProgram(const KWinProgram&) = delete;
    KWinProgram& operator=(const KWinProgram&) = delete;

    // Starts the program with these files in its folder (e.g. "02.png" -> its bytes) and
    // waits until KWin shows its main window.
    bool start(const QMap<QString, QByteArray>& filesInFolder, QString* error);

    qint64 pid() const { return m_process.pid(); }
    QString folder() const { return m_process.folder(); }
    // The main window as KWin shows it now.
    KWinView main() const;
    // Its other windows (the error box).
    QList<KWinView> others() const;
    // The point of the output under a logical point of the client area.
    QPointF onScreen(QPointF logical) const;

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
    const KWinSession& m_session;
    ProgramProcess m_process;
};

#endif // BREVANTA_TESTS_REALWINDOW_KWINPROGRAM_H
