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
    if (event->type() == QEvent::Paint) {
        m_paintedRatio = m_window->devicePixelRatioF();
    } else if (event->type() == QEvent::Show && !m_screenChanged && m_window->windowHandle()) {
        m_screenChanged = connect(m_window->windowHandle(), &QWindow::screenChanged, this,
            [this](QScreen* screen) { watchScreen(screen); });
        watchScreen(m_window->windowHandle()->screen());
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
    // A scale change shows as several of these at once: one look once they are all in.
    const auto queueCheck = [this] {
        if (m_checkQueued)
            return;
        m_checkQueued = true;
        QMetaObject::invokeMethod(
            this, [this] { checkDensity(); }, Qt::QueuedConnection);
    };
    m_screenWatch << connect(screen, &QScreen::geometryChanged, this, queueCheck)
                  << connect(screen, &QScreen::logicalDotsPerInchChanged, this, queueCheck)
                  << connect(screen, &QScreen::physicalDotsPerInchChanged, this, queueCheck);
}

void DensityWatch::checkDensity()
{
    m_checkQueued = false;
    if (!m_window->isVisible() || m_paintedRatio == 0
        || m_window->devicePixelRatioF() == m_paintedRatio)
        return;
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    // The boxes this window owns are shown again after it, so that they stay over it.
    QList<QWidget*> owned;
    for (QWidget* child : m_window->findChildren<QWidget*>()) {
        if (child->isWindow() && child->isVisible())
            owned << child;
    }
    renew(m_window);
    for (QWidget* window : owned)
        renew(window);
}

void DensityWatch::renew(QWidget* window)
{
    // Hidden, a window keeps its platform window, and with it the old buffer scale; a new
    // one takes the screen's scale of now. The widgets, and so everything they show, stay.
    window->hide();
    if (QWindow* handle = window->windowHandle())
        handle->destroy();
    window->show();
}
