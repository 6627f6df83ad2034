#ifndef BREVANTA_TESTS_REALWINDOW_SESSIONS_MUTTERSESSION_H
#define BREVANTA_TESTS_REALWINDOW_SESSIONS_MUTTERSESSION_H

#include "desktopsession.h"
#include "framedwindows.h"
#include "mutterdesktop.h"

#include <memory>

// The program on Qt's Wayland platform under a headless mutter (MutterDesktop), which draws no
// frames: the program draws its own. Input through mutter's remote desktop, screenshots from its
// screen cast; mutter tells no client where windows are, so every window, its title bar and
// whether it is active are found in the screenshots (framedwindows.h).
class MutterSession : public DesktopSession {
public:
    MutterSession();
    ~MutterSession() override;

    const DesktopFacts& facts() const override { return m_facts; }
    bool start(qreal scale, QString* error) override;
    qreal scale() const override { return m_mutter.scale(); }
    QString lastFailure() const override;

    bool startProgram(const ProgramStart& how, QString* error) override;
    qreal density() const override { return scale(); }
    bool desktopEmpty() const override;

    std::optional<DesktopWindow> mainWindow() const override;
    QList<DesktopWindow> otherWindows() const override;

    bool pointer(const QList<PointerStep>& steps) override;
    QPoint onScreen(QPointF logical) const override;
    bool key(QKeyCombination key) override;
    bool park() override;

    QImage shot() const override;
    QImage grabScreen() const override { return m_mutter.grab(); }

    bool setScale(qreal scale) override { return m_mutter.setScale(scale); }

    std::optional<QPoint> windowMenuAskedAt() const override;
    QList<TitleButton> titleBarButtons(const DesktopWindow& main) const override;
    QStringList refusals() const override;
    bool attempt(const QString& refusal) override;
    QStringList closings() const override { return {}; }
    bool close(const QString&) override { return false; }

private:
    std::optional<FramedWindow> framedMain() const;
    // Whether a main window found is shown at its full size, as mutter keeps it.
    bool atFullSize(const FramedWindow& window) const;
    // The main window or the other one, by its frame.
    std::optional<FramedWindow> framedAt(QRect frame) const;
    DesktopWindow described(const FramedWindow& window) const;

    DesktopFacts m_facts;
    MutterDesktop m_mutter;
    mutable QRect m_client; // where the client area was last seen, in device pixels
    qsizetype m_protocolSeen = 0; // how much of mutter's protocol log came before the program
    mutable QString m_menuLook; // what the last look for a window-menu request found instead
};

#endif // BREVANTA_TESTS_REALWINDOW_SESSIONS_MUTTERSESSION_H
