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
        // By now the window has acknowledged the compositor's change (Wayland's configure). A
        // frame goes out first, so that the compositor applies the change before it is asked to
        // undo it: KWin 5.27, asked to leave full screen with the frame that applies it still to
        // come, sets the window back at the screen's corner once both reach it before it
        // answers the request, as they do when it is slow to run.
        m_window->repaint(QRect(0, 0, 1, 1));
        m_window->setWindowState(m_window->windowState() & ~sizeChangingStates);
    }
    return false;
}
