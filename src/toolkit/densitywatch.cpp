#include "densitywatch.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

DensityWatch::DensityWatch(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
}

bool DensityWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Paint:
        m_paintedRatio = m_window->devicePixelRatioF();
        break;
    case QEvent::Show:
        if (!m_screenChanged && m_window->windowHandle()) {
            m_screenChanged = connect(m_window->windowHandle(), &QWindow::screenChanged, this,
                [this](QScreen* screen) { watchScreen(screen); });
            watchScreen(m_window->windowHandle()->screen());
        }
        break;
    case QEvent::WindowActivate:
        // Active again once the box it waited for is answered.
        queueCheck();
        break;
    default:
        break;
    }
    return false;
}

void DensityWatch::watchScreen(QScreen* screen)
{
    for (const QMetaObject::Connection& connection : m_screenWatch)
        disconnect(connection);
    m_screenWatch.clear();
    if (!screen)
        return;
    const auto check = [this] { queueCheck(); };
    m_screenWatch << connect(screen, &QScreen::geometryChanged, this, check)
                  << connect(screen, &QScreen::logicalDotsPerInchChanged, this, check)
                  << connect(screen, &QScreen::physicalDotsPerInchChanged, this, check);
}

void DensityWatch::queueCheck()
{
    // A scale change shows as several signals at once: one look once they are all in.
    if (m_checkQueued)
        return;
    m_checkQueued = true;
    QMetaObject::invokeMethod(
        this, [this] { checkDensity(); }, Qt::QueuedConnection);
}

void DensityWatch::checkDensity()
{
    m_checkQueued = false;
    if (!m_window->isVisible() || m_paintedRatio == 0
        || m_window->devicePixelRatioF() == m_paintedRatio)
        return;
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    // The error box went away when the window it belongs to got a new platform window
    // under it: the window waits until the box is answered.
    for (QWidget* child : m_window->findChildren<QWidget*>()) {
        if (child->isWindow() && child->isVisible())
            return;
    }
    // Hidden, a window keeps its platform window, and with it the old buffer scale; a new
    // one takes the screen's scale of now. The widgets, and so everything they show, stay.
    m_window->hide();
    if (QWindow* handle = m_window->windowHandle())
        handle->destroy();
    m_window->show();
}
