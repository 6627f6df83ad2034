#ifndef BREVANTA_TESTS_REALWINDOW_SESSIONS_SWAYSESSION_H
#define BREVANTA_TESTS_REALWINDOW_SESSIONS_SWAYSESSION_H

#include "desktopsession.h"
#include "swaydesktop.h"

#include <memory>

// The program on Qt's Wayland platform under a headless sway (SwayDesktop): pointer input from
// a virtual pointer of our own, keys from wtype, screenshots from grim, window places from
// sway's tree. sway draws a title bar without buttons, tiles what does not float, and can change
// an output's scale and mode or add an output while the program runs.
class SwaySession : public DesktopSession {
public:
    SwaySession();
    ~SwaySession() override;

    const DesktopFacts& facts() const override { return m_facts; }
    bool start(qreal scale, QString* error) override;
    qreal scale() const override { return m_sway.scale(); }
    QString lastFailure() const override { return m_sway.lastFailure(); }

    bool startProgram(const ProgramStart& how, QString* error) override;
    qreal density() const override { return m_windowScale.value_or(scale()); }
    bool desktopEmpty() const override { return m_sway.views().isEmpty(); }

    std::optional<DesktopWindow> mainWindow() const override;
    QList<DesktopWindow> otherWindows() const override;

    bool pointer(const QList<PointerStep>& steps) override;
    QPoint onScreen(QPointF logical) const override;
    bool key(QKeyCombination key) override;
    bool park() override;

    QImage shot() const override;
    QImage grabScreen() const override;

    bool setScale(qreal scale) override { return m_sway.setScale(scale); }
    bool setMode(QSize mode, qreal scale) override { return m_sway.setMode(mode, scale); }
    QSize mode() const override { return m_sway.mode(); }
    bool moveToOutputAt(std::optional<qreal> scale) override;
    bool bringWindowOnScreen() override;
    bool placeOnWholeDevicePixels() override;
    bool cornerOnWholeDevicePixel() const override;
    QSize lastBufferSize() const override;

    QStringList refusals() const override;
    bool attempt(const QString& refusal) override;
    bool undoAttempt(const QString& refusal) override;
    QStringList closings() const override;
    bool close(const QString& closing) override;

private:
    SwayView mainView() const;
    DesktopWindow described(const SwayView& view) const;
    bool onMain(const QString& command) const;

    DesktopFacts m_facts;
    SwayDesktop m_sway;
    QString m_secondOutput;
    std::optional<qreal> m_windowScale; // on the second output, its scale
};

#endif // BREVANTA_TESTS_REALWINDOW_SESSIONS_SWAYSESSION_H
