#ifndef BREVANTA_TESTS_REALWINDOW_SESSIONS_X11SESSION_H
#define BREVANTA_TESTS_REALWINDOW_SESSIONS_X11SESSION_H

#include "desktopsession.h"
#include "programprocess.h"
#include "xdesktop.h"

#include <QMargins>
#include <QProcessEnvironment>
#include <QRect>

#include <memory>

// The program on an X server with a window manager (XDesktop: Xvfb and openbox), driven with
// XTest input (xdotool) and read back from the server (screenshots, window properties).
//
// What is X11 itself lives here; how the program is started and how its density is set are the
// hooks below, so that another program on the same kind of desktop (the Windows build under
// Wine) derives from this and replaces only those.
class X11Session : public DesktopSession {
public:
    X11Session();
    ~X11Session() override;

    const DesktopFacts& facts() const override { return m_facts; }
    bool start(qreal scale, QString* error) override;
    qreal scale() const override { return 1; }
    QString lastFailure() const override { return m_x->lastFailure(); }

    bool startProgram(const ProgramStart& how, QString* error) override;
    void stopProgram() override;
    qreal density() const override { return m_density; }
    bool desktopEmpty() const override;
    QMargins frameTheProgramKnows() const override { return m_frame; }

    std::optional<DesktopWindow> mainWindow() const override;
    QList<DesktopWindow> otherWindows() const override;

    bool pointer(const QList<PointerStep>& steps) override;
    QPoint onScreen(QPointF logical) const override;
    bool key(QKeyCombination key) override;
    bool park() override;

    QImage shot() const override;
    QImage grabScreen() const override;

    QList<TitleButton> titleBarButtons(const DesktopWindow& main) const override;
    bool restore() override;
    QStringList refusals() const override;
    bool attempt(const QString& refusal) override;
    QStringList closings() const override;
    bool close(const QString& closing) override;
    WindowOffers offers() const override;

    // The desktop itself, for what only X11 checks.
    const XDesktop& x() const { return *m_x; }
    XWindow mainWindowId() const { return m_window; }

protected:
    // How the program is started: the command (the built program itself by default) and its
    // environment on this desktop at a density (QT_SCALE_FACTOR by default). A session that
    // sets the density elsewhere (Wine's registry) does so here before the start.
    virtual bool prepareStart(const ProgramStart& how, QString* program, QStringList* arguments,
        QProcessEnvironment* environment, QString* error);
    // Whether an X client is a window of the started program (by _NET_WM_PID by default).
    virtual bool ownsWindow(XWindow window, const QMap<QString, QString>& properties) const;
    // The title of the program's main window as the window manager reads it (WM_NAME).
    virtual QString mainTitle() const { return QStringLiteral("Brevanta"); }

    DesktopFacts m_facts;
    std::unique_ptr<XDesktop> m_x;

private:
    DesktopWindow describe(XWindow window) const;
    bool waitForWindowManager() const;

    qreal m_density = 1;
    XWindow m_window = 0;
    QRect m_client;
    QMargins m_frame;
};

#endif // BREVANTA_TESTS_REALWINDOW_SESSIONS_X11SESSION_H
