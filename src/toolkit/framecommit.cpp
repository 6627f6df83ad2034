#include "framecommit.h"

#include "platform/platform.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

FrameOnWindowChange::FrameOnWindowChange()
    : QObject(qApp)
{
    qApp->installEventFilter(this);
}

void FrameOnWindowChange::install()
{
    static FrameOnWindowChange* const installed = new FrameOnWindowChange;
    Q_UNUSED(installed);
}

bool FrameOnWindowChange::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowStateChange:
        // KWin leaves a window set back from full screen at the screen's corner until it
        // commits a new buffer: a commit without one is not enough there.
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isWindow())
            m_needsBuffer.insert(widget);
        [[fallthrough]];
    case QEvent::Show:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isWindow())
            repaintSoon(widget);
        break;
    case QEvent::Expose:
        // The native window's: its widget is the top-level one it belongs to.
        if (auto* window = qobject_cast<QWindow*>(watched)) {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->windowHandle() == window)
                    repaintSoon(widget);
            }
        }
        break;
    case QEvent::Paint:
        // Whatever part of the window is painted, its backing store commits a frame.
        if (auto* widget = qobject_cast<QWidget*>(watched)) {
            m_paintedAt.insert(widget->window(), widget->window()->devicePixelRatioF());
            m_needsBuffer.remove(widget->window());
        }
        break;
    case QEvent::Hide:
        // Forgotten, so that a window made later at the same address is not taken for it.
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isWindow()) {
            m_paintedAt.remove(widget);
            m_needsBuffer.remove(widget);
        }
        break;
    default:
        break;
    }
    return false;
}

void FrameOnWindowChange::repaintSoon(QWidget* window)
{
    // Queued, once Qt has handled the change.
    QMetaObject::invokeMethod(
        this,
        [this, window = QPointer<QWidget>(window)] {
            if (window && window->isVisible())
                commit(window);
        },
        Qt::QueuedConnection);
}

void FrameOnWindowChange::commit(QWidget* window)
{
    // Without a new frame only where the last one is at the window's present density: one
    // drawn at another would be shown with the new buffer scale Qt has set already.
    const auto painted = m_paintedAt.constFind(window);
    if (painted != m_paintedAt.constEnd() && *painted == window->devicePixelRatioF()
        && !m_needsBuffer.contains(window)
        && platform::commitStateWithoutFrame(window->windowHandle()))
        return;
    // One pixel, as only a new frame is wanted.
    window->update(QRect(0, 0, 1, 1));
}
