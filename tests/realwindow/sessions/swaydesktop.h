#ifndef BREVANTA_TESTS_REALWINDOW_SESSIONS_SWAYDESKTOP_H
#define BREVANTA_TESTS_REALWINDOW_SESSIONS_SWAYDESKTOP_H

#include "polling.h"

#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVersionNumber>

#include <memory>

// A window as sway shows it (swaymsg -t get_tree), in logical pixels.
struct SwayView {
    qint64 id = 0;
    qint64 pid = 0;
    QString name; // the title
    QString appId;
    QRect client; // in the output layout
    QRect frame; // with the border and title bar sway draws
    bool floating = false;
    bool focused = false;
    int stacking = -1; // among the workspace's floating windows, 0 the lowest
};

// A Wayland desktop of its own: headless sway (software rendering, no input devices but
// ours), a virtual pointer that stays for the session, a virtual keyboard beside it, and the
// tools a user's input and a screenshot go through.
class SwayDesktop {
public:
    SwayDesktop() = default;
    ~SwayDesktop();
    SwayDesktop(const SwayDesktop&) = delete;
    SwayDesktop& operator=(const SwayDesktop&) = delete;

    // Starts sway with one output at a scale; on failure says why in *error.
    bool start(qreal scale, QString* error);
    qreal scale() const { return m_scale; }
    // The environment of a program that runs on this desktop.
    QProcessEnvironment environment() const;

    // Runs a tool to its end and returns what it printed; *ok tells whether it succeeded.
    QByteArray run(const QString& tool, const QStringList& arguments, bool* ok = nullptr) const;
    QString lastFailure() const { return m_lastFailure; }
    // A sway command ("[con_id=4] kill"); true when sway carried it out.
    bool sway(const QString& command) const;
    // Changes the output's scale, as a user does in the display settings.
    bool setScale(qreal scale);
    // Changes the output's mode and scale at once, as a new monitor on the same connector does.
    bool setMode(QSize mode, qreal scale);
    QSize mode() const { return m_mode; }
    // Adds an output right of the others, of the first one's mode, at a scale; returns its
    // name, or an empty one when sway refused.
    QString addOutput(qreal scale);

    // Real pointer input in device pixels of the output ("move", "10", "20", "click", "1",
    // "wait", "40"). The compositor has handled all of it when this returns.
    bool pointer(const QStringList& commands) const;
    static QStringList pointerTo(QPoint device);
    // Real keys through a virtual keyboard (wtype arguments: "-k", "Return").
    bool keys(const QStringList& arguments) const;

    // The windows sway manages.
    QList<SwayView> views() const;
    // What a logical rectangle of the output shows, in device pixels.
    QImage grab(QRect logical) const;

private:
    void stop();
    QString socket(const QString& pattern) const;

    std::unique_ptr<QTemporaryDir> m_runtime;
    QProcess m_sway;
    mutable QProcess m_pointer;
    QProcess m_keyboard;
    qreal m_scale = 1;
    QSize m_mode;
    QSize m_pointerExtent;
    QVersionNumber m_swayVersion;
    QString m_display;
    QString m_ipc;
    mutable QString m_lastFailure;
};

#endif // BREVANTA_TESTS_REALWINDOW_SESSIONS_SWAYDESKTOP_H
