#ifndef BREVANTA_TESTS_REALWINDOW_SESSIONS_KWINDESKTOP_H
#define BREVANTA_TESTS_REALWINDOW_SESSIONS_KWINDESKTOP_H

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QProcess>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A window as KWin shows it (read by a KWin script), in logical pixels of the output layout:
// at a scale of 2 a window may stand at a half pixel.
struct KWinView {
    QString id; // KWin's own id for the window
    qint64 pid = 0;
    QString caption;
    QString resourceClass; // Qt gives the desktop entry's name
    QRectF frame; // with the title bar KWin draws
    QRectF client; // the window's own surface
    bool active = false;
    bool minimized = false;
    bool maximizable = false;
    bool fullScreen = false;
    bool noBorder = false; // shown without the frame KWin draws
    int stacking = -1; // 0 the lowest
};

// Receives what the KWin scripts report over D-Bus.
class KWinReports : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.brevanta.WindowReport")
public:
    int serial = 0;
    QByteArray windows;
public slots:
    Q_SCRIPTABLE void report(int serial, const QString& windows);
};

// A Plasma desktop of its own: a headless KWin (software OpenGL, one virtual output, its
// Breeze frames) on this process's session bus, a fake input device that stays for the
// session, and the compositor's own screenshots. KWin lets only the programs its desktop
// files name use fake input and screenshots: this session writes those files for the input
// device and for this test, so that the compositor's checks stay on.
class KWinDesktop {
public:
    KWinDesktop() = default;
    ~KWinDesktop();
    KWinDesktop(const KWinDesktop&) = delete;
    KWinDesktop& operator=(const KWinDesktop&) = delete;

    // Starts KWin with its output at a scale; on failure says why in *error.
    bool start(qreal scale, QString* error);
    qreal scale() const { return m_scale; }
    // The output in logical pixels.
    QRect output() const;
    // The environment of a program that runs on this desktop.
    QProcessEnvironment environment() const;
    QString lastFailure() const { return m_lastFailure; }

    // Changes the output's scale, as a user does in the display settings.
    bool setScale(qreal scale);
    // Makes KWin slow to read what its clients send, as on a loaded machine, or quick again.
    bool setSlowReads(bool slow);

    // Real pointer and key input ("move", "10.5", "20", "click", "1", "key", "28", "wait",
    // "40"); positions in logical pixels of the output. KWin has handled all of it when this
    // returns.
    bool input(const QStringList& commands) const;
    static QStringList pointerTo(QPointF logical);

    // The windows KWin manages.
    QList<KWinView> views() const;
    // Runs a script statement on the window with this id as `w` (e.g. "w.closeWindow();").
    bool act(const QString& id, const QString& statement) const;
    // What a logical rectangle of the output shows, in device pixels.
    QImage grab(const QRectF& logical) const;

private:
    void stop();
    // Runs a KWin script that reports all windows after doing `action` for each (as `w`).
    bool runScript(const QString& action, QList<KWinView>* views) const;
    bool writeDesktopFile(const QString& name, const QString& program, const QString& key,
        const QString& value) const;
    QString path(const QString& name) const { return m_runtime->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_runtime;
    QProcess m_kwin;
    mutable QProcess m_input;
    mutable KWinReports m_reports;
    mutable int m_scripts = 0;
    qreal m_scale = 1;
    QSize m_mode;
    QString m_display;
    mutable QString m_lastFailure;
};

#endif // BREVANTA_TESTS_REALWINDOW_SESSIONS_KWINDESKTOP_H
