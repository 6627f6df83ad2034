#include "framecommit.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

FrameOnWindowChange::FrameOnWindowChange(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
}

bool FrameOnWindowChange::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        // The native window exists now: its expose events tell of the compositor's changes.
        if (watched == m_window && m_window->windowHandle())
            m_window->windowHandle()->installEventFilter(this);
        repaintSoon();
        break;
    case QEvent::Expose:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::WindowStateChange:
        repaintSoon();
        break;
    default:
        break;
    }
    return false;
}

void FrameOnWindowChange::repaintSoon()
{
    if (m_pending)
        return;
    m_pending = true;
    // Queued, once Qt has handled the change; one pixel, as only a new frame is wanted.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_pending = false;
            if (m_window && m_window->isVisible())
                m_window->update(QRect(0, 0, 1, 1));
        },
        Qt::QueuedConnection);
}
