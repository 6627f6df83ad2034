#include "framecommit.h"

#include <QApplication>
#include <QEvent>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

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
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        // On Wayland told with the configure that the window has acknowledged: a frame
        // committed since that configure has applied it already.
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isWindow()
            && !(onWayland() && m_paintedSinceConfigure.contains(widget)))
            changed(widget, AtOnce);
        break;
    case QEvent::Show:
    case QEvent::WindowStateChange:
        // At once: KWin applies a window menu's action (and the state the window sets back at
        // once, a fixed-size window made full screen) only with the very next frame.
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isWindow())
            changed(widget, AtOnce);
        // The native window's comes with every configure the window system sends it.
        else if (auto* window = qobject_cast<QWindow*>(watched))
            m_paintedSinceConfigure.remove(widgetOf(window));
        break;
    case QEvent::Expose:
        // The native window's: its widget is the top-level one it belongs to. At the window's
        // next frame: Qt exposes the window again after its own frame for a configure, which
        // the compositor still holds then.
        if (auto* window = qobject_cast<QWindow*>(watched)) {
            if (QWidget* widget = widgetOf(window))
                changed(widget, AtNextFrame);
        }
        break;
    case QEvent::Paint:
        // Whatever part of the window is painted, its backing store commits a frame.
        if (auto* widget = qobject_cast<QWidget*>(watched)) {
            m_waiting.remove(widget->window());
            m_paintedSinceConfigure.insert(widget->window());
        }
        break;
    case QEvent::Hide:
        // A hidden window commits nothing, and may never get the frame asked for: forgotten,
        // so that a window made later at the same address is not taken for it.
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isWindow()) {
            m_waiting.remove(widget);
            m_paintedSinceConfigure.remove(widget);
            m_asked.remove(widget->windowHandle());
        }
        break;
    case QEvent::PlatformSurface:
        if (static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType()
            == QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
            m_asked.remove(watched);
        break;
    case QEvent::UpdateRequest:
        // The next frame asked for below; none once the window has painted since the change.
        // One pixel, as only a new frame is wanted (a whole one would pass for the window
        // drawn at its new density).
        if (auto* window = qobject_cast<QWindow*>(watched); window && m_asked.remove(window)) {
            QWidget* widget = widgetOf(window);
            if (widget && m_waiting.remove(widget) && widget->isVisible())
                widget->repaint(QRect(0, 0, 1, 1));
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

QWidget* FrameOnWindowChange::widgetOf(const QWindow* window)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == window)
            return widget;
    }
    return nullptr;
}

void FrameOnWindowChange::changed(QWidget* window, Timing timing)
{
    QWindow* handle = window->windowHandle();
    if (!handle || !window->isVisible())
        return;
    m_waiting.insert(window);
    if (timing == AtOnce) {
        // Queued, once Qt has handled the change.
        QMetaObject::invokeMethod(
            this,
            [this, window = QPointer<QWidget>(window)] {
                if (window && m_waiting.remove(window) && window->isVisible())
                    window->update(QRect(0, 0, 1, 1));
            },
            Qt::QueuedConnection);
        return;
    }
    // The window's next frame: on Wayland once the compositor has shown the one before (and so
    // given back the buffer before that), once Qt has handled the change in any case.
    if (!m_asked.contains(handle)) {
        m_asked.insert(handle);
        handle->requestUpdate();
    }
}
