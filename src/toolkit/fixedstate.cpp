#include "fixedstate.h"

#include "platform/platform.h"

#include <QEvent>
#include <QWidget>

namespace {

constexpr Qt::WindowStates sizeChangingStates = Qt::WindowFullScreen | Qt::WindowMaximized;

} // namespace

FixedWindowState::FixedWindowState(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
}

bool FixedWindowState::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window)
        return false;
    if (event->type() == QEvent::WindowStateChange && (m_window->windowState() & sizeChangingStates)
        && m_window->minimumSize() == m_window->maximumSize()) {
        // At once, before the frame that answers the change is committed: the compositor is
        // asked to undo it before it shows it, and puts the window back where it was.
        m_window->setWindowState(m_window->windowState() & ~sizeChangingStates);
    } else if (event->type() == QEvent::Show && !m_watchingFrame) {
        // The native window exists from the first show on, and stays until the widget goes.
        m_watchingFrame = true;
        platform::keepCompositorFrame(m_window->windowHandle(), [this] { remake(); });
    }
    return false;
}

void FixedWindowState::remake()
{
    // The compositor keeps the user's choice for the window it was made for; hidden and shown
    // again, the widget has a new one, with everything in it as it was.
    if (!m_window->isVisible() || m_window->isMinimized())
        return;
    m_window->hide();
    m_window->show();
}
