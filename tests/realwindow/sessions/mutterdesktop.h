#ifndef BREVANTA_TESTS_REALWINDOW_SESSIONS_MUTTERDESKTOP_H
#define BREVANTA_TESTS_REALWINDOW_SESSIONS_MUTTERDESKTOP_H

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A GNOME desktop of its own: headless mutter with one virtual monitor, PipeWire and
// WirePlumber for its screen cast, and a remote-desktop session (mutterremote.py) that real
// pointer and key input and the screenshots go through. Everything it writes stays in its own
// runtime and XDG folders.
class MutterDesktop {
public:
    MutterDesktop() = default;
    ~MutterDesktop();
    MutterDesktop(const MutterDesktop&) = delete;
    MutterDesktop& operator=(const MutterDesktop&) = delete;

    // The monitor, in device pixels: 2560 x 1440, which offers scales 1, 2 and 3, and with
    // fractional scaling the steps between. Mutter offers only scales at which the monitor's
    // logical size is whole pixels: its 150% of 2560 x 1440 is 1.4953 (1712 x 963), which the
    // fractional-scale protocol, in 120ths, gives a client as 1.4917. Qt 6.8 draws at that,
    // and mutter stretches every frame by the 0.24% between and filters it: the board keeps
    // 61% of its detail, as any client would. A session at a fractional scale has 1920 x 1080,
    // where 150% is 1.5 itself (1280 x 720 logical pixels) and a frame is shown as drawn.
    QSize monitor() const { return m_monitor; }

    // Starts mutter with the monitor at a scale; fractional scales turn on mutter's
    // framebuffer scaling, as GNOME's display settings do. On failure says why in *error.
    bool start(qreal scale, QString* error);
    qreal scale() const { return m_scale; }
    // The environment of a program that runs on this desktop.
    QProcessEnvironment environment() const;

    // Commands of mutterremote.py ("move", "10", "20", "click", "1"); true when all were
    // carried out.
    bool send(const QStringList& commands) const;
    static QStringList pointerTo(QPoint device);
    // A key pressed and let go, by its X keysym (0xff0d is Return).
    bool key(int keysym) const;
    // Changes the monitor's scale, as a user does in the display settings.
    bool setScale(qreal scale);
    QString lastFailure() const { return m_lastFailure; }

    // What the whole monitor shows now, in device pixels.
    QImage grab() const;

private:
    void stop();
    QString path(const QString& name) const { return m_runtime->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_runtime;
    QProcess m_pipewire;
    QProcess m_wireplumber;
    QProcess m_mutter;
    mutable QProcess m_remote;
    qreal m_scale = 1;
    QSize m_monitor { 2560, 1440 };
    mutable QString m_lastFailure;
};

#endif // BREVANTA_TESTS_REALWINDOW_SESSIONS_MUTTERDESKTOP_H
