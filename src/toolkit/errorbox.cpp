#include "errorbox.h"

#include "drawnframe.h"

#include "platform/platform.h"

#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMessageBox>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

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
    // `show` shows the box's window, as it was shown first.
    KeepBoxOnTop(QWidget* owner, QWidget* box, std::function<void()> show)
        : QObject(box)
        , m_blocked(owner->window())
        , m_box(box)
        , m_show(std::move(show))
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
            m_show();
        }
        m_box->activateWindow();
    }

    QWidget* m_blocked;
    QWidget* m_box;
    std::function<void()> m_show;
    bool m_awaitingBox = false;
};

// Where the program draws the main window's frame (GNOME), the box is drawn in a frame of its
// own too, with no maximise, as a dialog of that window: mutter places it over the window and
// keeps the focus on it, as Qt 6.4 alone does not tell it the box is a dialog.
class BoxFrame : public QObject {
public:
    BoxFrame(QWidget* owner, QMessageBox* box)
        : m_box(box)
        , m_frame(box, owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    {
        m_frame.setWindowTitle(box->windowTitle());
        // The frame's close button, or the desktop closing the window, answers the box.
        m_frame.installEventFilter(this);
    }

    QWidget* window() { return &m_frame; }

    void show()
    {
        m_frame.show();
        // Shown, not yet drawn: the compositor learns what the window is before it places it.
        platform::markAsModalDialog(m_frame.windowHandle());
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            m_box->reject();
        return false;
    }

private:
    QMessageBox* m_box;
    DrawnFrame m_frame;
};

} // namespace

void showErrorBox(QWidget* owner, const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, owner);
    std::unique_ptr<BoxFrame> frame;
    if (owner && dynamic_cast<DrawnFrame*>(owner->window()))
        frame = std::make_unique<BoxFrame>(owner->window(), &box);
    QWidget* shown = frame ? frame->window() : &box;
    const auto show = [&box, frame = frame.get()] {
        if (frame)
            frame->show();
        else
            box.show();
    };
    if (owner)
        new KeepBoxOnTop(owner, shown, show);
    // A loop of its own rather than exec(), which ends when the box is hidden, as it is for a
    // moment when brought back on top.
    shown->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::quit);
    show();
    loop.exec(QEventLoop::DialogExec);
}
