/*
 * Fits a headless KWin to the DesktopSession interface that the behaviour groups are run through.
 * Short overrides pass straight to the KWinDesktop member, and the others turn its window views
 * into DesktopWindow values or steps into input commands. start() brings KWin up first, since
 * startProgram() launches into that desktop's environment. No window is remembered between calls:
 * the members are just the facts and the desktop.
 */
#ifndef BREVANTA_TESTS_REALWINDOW_SESSIONS_KWINSESSION_H
#define BREVANTA_TESTS_REALWINDOW_SESSIONS_KWINSESSION_H

#include "desktopsession.h"
#include "kwindesktop.h"

#include <memory>

// The program on Qt's Wayland platform under a headless KWin (KWinDesktop) with its Breeze
// frames: input from a fake input device of our own, screenshots and the windows' places and
// states from KWin itself, scale changes with kscreen-doctor.
class KWinSession : public DesktopSession {
public:
    KWinSession();
    ~KWinSession() override;

    // A reference into the session, so it must not outlive it.
    const DesktopFacts& facts() const override { return m_facts; }
    bool start(qreal scale, QString* error) override { return m_kwin.start(scale, error); }
    qreal scale() const override { return m_kwin.scale(); }
    QString lastFailure() const override { return m_kwin.lastFailure(); }

    bool startProgram(const ProgramStart& how, QString* error) override;
    // KWin's scale belongs to the output, so the program's density is always that same number.
    qreal density() const override { return scale(); }
    bool desktopEmpty() const override;

    std::optional<DesktopWindow> mainWindow() const override;
    QList<DesktopWindow> otherWindows() const override;

    bool pointer(const QList<PointerStep>& steps) override;
    QPoint onScreen(QPointF logical) const override;
    bool key(QKeyCombination key) override;
    bool park() override;

    QImage shot() const override;
    // The area is the whole output in logical pixels, the same units shot() passes for the client
    // area.
    QImage grabScreen() const override { return m_kwin.grab(m_kwin.output()); }

    bool setScale(qreal scale) override { return m_kwin.setScale(scale); }
    bool bringWindowOnScreen() override;

    QList<TitleButton> titleBarButtons(const DesktopWindow& main) const override;
    bool restore() override;
    QStringList refusals() const override;
    bool attempt(const QString& refusal) override;
    QStringList windowMenuActions() const override;
    bool chooseFromWindowMenu(const QString& action) override;
    bool slowDesktopReads(bool slow) override { return m_kwin.setSlowReads(slow); }
    QStringList closings() const override;
    bool close(const QString& closing) override;
    WindowOffers offers() const override;

private:
    // Its id is empty when there is no main window.
    KWinView mainView() const;
    // Turns KWin's logical pixels into the device pixels that DesktopWindow holds.
    DesktopWindow described(const KWinView& view) const;

    DesktopFacts m_facts;
    KWinDesktop m_kwin;
};

#endif // BREVANTA_TESTS_REALWINDOW_SESSIONS_KWINSESSION_H
