#include "fixedstate.h"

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
    if (watched == m_window && event->type() == QEvent::WindowStateChange
        && (m_window->windowState() & sizeChangingStates)
        && m_window->minimumSize() == m_window->maximumSize()) {
        // At once, before the frame that answers the change is committed: the compositor is
        // asked to undo it before it shows it, and puts the window back where it was.
        m_window->setWindowState(m_window->windowState() & ~sizeChangingStates);
    }
    return false;
}
