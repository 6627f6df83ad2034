#include "errorbox.h"

#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMessageBox>
#include <QWidget>

namespace {

// Keeps a modal box over the window it blocks. Wayland compositors place and stack windows
// themselves, and some (sway) raise a clicked window over the dialog it owns: the box then
// sat hidden behind the board while it still blocked it, and the program looked frozen. So
// each time the blocked window becomes active the box asks to be active again, and on
// Wayland, where a compositor may turn that request into a mere hint, it is mapped anew,
// which puts it on top with the focus.
class KeepBoxOnTop : public QObject {
public:
    // The blocked window is the top-level one the owner is in (where the program draws the
    // window's frame, that frame): the window that the compositor activates.
    KeepBoxOnTop(QWidget* owner, QWidget* box)
        : QObject(box)
        , m_blocked(owner->window())
        , m_box(box)
    {
        m_blocked->installEventFilter(this);
        box->installEventFilter(this);
    }
    ~KeepBoxOnTop() override { m_blocked->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::WindowActivate)
            return false;
        if (watched == m_box)
            m_awaitingBox = false;
        else if (watched == m_blocked && !m_awaitingBox)
            QMetaObject::invokeMethod(
                this, [this] { bringBack(); }, Qt::QueuedConnection);
        return false;
    }

private:
    void bringBack()
    {
        if (!m_box->isVisible() || m_box->isActiveWindow() || m_awaitingBox)
            return;
        if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
            // While the box is away for a moment the compositor activates the blocked window
            // again: that is no new click, and waits for the box to be active first.
            m_awaitingBox = true;
            m_box->hide();
            m_box->show();
        }
        m_box->activateWindow();
    }

    QWidget* m_blocked;
    QWidget* m_box;
    bool m_awaitingBox = false;
};

} // namespace

void showErrorBox(QWidget* owner, const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, owner);
    if (owner)
        new KeepBoxOnTop(owner, &box);
    // A loop of its own rather than exec(), which ends when the box is hidden, as it is for a
    // moment when brought back on top.
    box.setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::quit);
    box.show();
    loop.exec(QEventLoop::DialogExec);
}
