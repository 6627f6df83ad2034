#include "framecommit.h"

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
    case QEvent::Show:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::WindowStateChange:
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
    default:
        break;
    }
    return false;
}

void FrameOnWindowChange::repaintSoon(QWidget* window)
{
    // Queued, once Qt has handled the change; one pixel, as only a new frame is wanted.
    QMetaObject::invokeMethod(
        this,
        [window = QPointer<QWidget>(window)] {
            if (window && window->isVisible())
                window->update(QRect(0, 0, 1, 1));
        },
        Qt::QueuedConnection);
}
