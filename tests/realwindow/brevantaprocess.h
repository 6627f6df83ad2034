#ifndef BREVANTA_TESTS_REALWINDOW_BREVANTAPROCESS_H
#define BREVANTA_TESTS_REALWINDOW_BREVANTAPROCESS_H

#include "programprocess.h"
#include "xdesktop.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPointF>

// The built program, started on a virtual desktop the way a user starts it: from a folder of
// its own as the current directory. Everything about it is learnt from the X server.
class BrevantaProcess {
public:
    struct Options {
        qreal scale = 1; // QT_SCALE_FACTOR
        QMap<QString, QByteArray> filesInFolder; // e.g. "02.png" -> its bytes
    };

    explicit BrevantaProcess(const XDesktop& session);
    BrevantaProcess(const BrevantaProcess&) = delete;
    BrevantaProcess& operator=(const BrevantaProcess&) = delete;

    // Starts the program and waits until the window manager has framed its main window.
    bool start(const Options& options, QString* error);

    XWindow window() const { return m_window; }
    qint64 pid() const { return m_process.pid(); }
    qreal scale() const { return m_scale; }
    QString folder() const { return m_process.folder(); }
    // The client area in root coordinates, in device pixels, and the frame around it.
    QRect clientRect() const { return m_client; }
    QMargins frame() const { return m_frame; }
    QPoint onScreen(QPointF logical) const;

    // Real input, in the window's logical coordinates (what the program calls X, Y).
    bool moveTo(QPointF at) const;
    bool click(QPointF at, int button = 1) const;
    bool doubleClick(QPointF at) const;
    // Presses at `from`, moves through `path` with the button held, releases at its end.
    bool drag(QPointF from, const QList<QPointF>& path, int button = 1) const;
    // Takes the pointer off the window, so that nothing shows a hover.
    bool park() const;
    // A press in a window makes openbox freeze the pointer until it has focused and raised
    // the window, and the server then hands on what came meanwhile at the pointer's latest
    // place: had the pointer moved on, the program would be told the button was let go over
    // there. So after a press the pointer waits until openbox has handled everything sent so
    // far. click(), doubleClick() and drag() wait by themselves.
    bool waitForWindowManager() const;

    // The client area as the screen shows it, in device pixels.
    QImage shot() const;
    // The program's visible top-level windows other than the main one (its dialogs).
    QList<XWindow> otherWindows() const;

    bool waitForExit(int timeoutMs, int* exitCode)
    {
        return m_process.waitForExit(timeoutMs, exitCode);
    }
    bool running() const { return m_process.running(); }
    QString output() const { return m_process.output(); }

private:
    const XDesktop& m_session;
    ProgramProcess m_process;
    qreal m_scale = 1;
    XWindow m_window = 0;
    QRect m_client;
    QMargins m_frame;
};

#endif // BREVANTA_TESTS_REALWINDOW_BREVANTAPROCESS_H
