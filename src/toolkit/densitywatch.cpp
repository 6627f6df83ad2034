#include "densitywatch.h"

#include "platform/platform.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QPaintEvent>
#include <QScreen>
#include <QTimer>
#include <QVersionNumber>
#include <QWidget>
#include <QWindow>

namespace {

// Qt 6.5 and later follow the output's scale on Wayland themselves (by the fractional-scale
// protocol where the compositor has it, else by the surface's preferred buffer scale): the
// window gets buffers at the new ratio and is drawn again. A new platform window there would
// only race Qt's own redraw. Asked of the Qt the program runs on, not the one it was built with.
bool qtRedrawsAtANewRatio()
{
    return QLibraryInfo::version() >= QVersionNumber(6, 5);
}

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

qreal ratioOf(const QScreen* screen)
{
    return screen ? screen->devicePixelRatio() : 0;
}

} // namespace

DensityWatch::DensityWatch(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
    // Qt 6.4 keeps to itself an output's new scale that comes with a new mode of the same
    // logical size: heard of on a connection of the program's own.
    if (onWayland() && !qtRedrawsAtANewRatio())
        platform::watchOutputScales(this, [this] { awaitScreenRatio(); });
}

bool DensityWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Paint:
        // A whole frame: a frame committed for a change of the window's state paints a pixel,
        // and on Qt 6.4 at the new ratio on a surface of the old buffer scale.
        if (static_cast<QPaintEvent*>(event)->rect() == m_window->rect())
            m_paintedRatio = m_window->devicePixelRatioF();
        // Qt 6.5 and later draw the window again at a new ratio: a look then too, as the
        // screen's signals may come before its new ratio.
        if (qtRedrawsAtANewRatio() && m_placedRatio != ratioOf(m_window->screen()))
            queueCheck();
        break;
    case QEvent::Show:
        placedOn(m_window->screen());
        if (!m_screenChanged && m_window->windowHandle()) {
            m_screenChanged = connect(
                m_window->windowHandle(), &QWindow::screenChanged, this, [this](QScreen* screen) {
                    // Moved to another output, the window was placed there by the compositor.
                    // Qt 6.8 also tells of a new screen of the same output when only its scale
                    // changed: that is no new placing.
                    if (screen && screen->name() != m_placedOn)
                        placedOn(screen);
                    watchScreen(screen);
                    queueCheck();
                });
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

void DensityWatch::placedOn(const QScreen* screen)
{
    m_placedRatio = ratioOf(screen);
    m_placedOn = screen ? screen->name() : QString();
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

void DensityWatch::awaitScreenRatio()
{
    // Heard on a connection of the program's own, the new scale may come before Qt's connection
    // has read it: the screen's ratio is looked at for a moment, until it is new.
    m_ratioLooks = 0;
    if (!m_ratioTimer) {
        m_ratioTimer = new QTimer(this);
        m_ratioTimer->setInterval(20);
        connect(m_ratioTimer, &QTimer::timeout, this, [this] {
            const QScreen* screen = m_window->screen();
            if ((screen && screen->devicePixelRatio() != m_paintedRatio) || ++m_ratioLooks >= 50) {
                m_ratioTimer->stop();
                queueCheck();
            }
        });
    }
    m_ratioTimer->start();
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
    if (!onWayland() || !m_window->isVisible() || m_paintedRatio == 0)
        return;
    const qreal screenRatio = ratioOf(m_window->screen());
    if (qtRedrawsAtANewRatio()) {
        // Drawn again by Qt; mapped anew where its output's ratio is not the one it was
        // placed at.
        if (screenRatio == 0 || screenRatio == m_placedRatio)
            return;
    } else {
        // Qt 6.4 gives the window its screen's new ratio only when the window enters a
        // screen; the screen's own ratio is new at once.
        if (m_window->devicePixelRatioF() == m_paintedRatio && screenRatio == m_paintedRatio)
            return;
    }
    // The error box went away when the window it belongs to got a new platform window
    // under it: the window waits until the box is answered.
    for (QWidget* child : m_window->findChildren<QWidget*>()) {
        if (child->isWindow() && child->isVisible())
            return;
    }
    // Hidden, a window gives up its surface; shown again, it is a new window to the
    // compositor. On Qt 6.4 it also needs a new platform window, as a hidden one keeps the
    // old buffer scale. The widgets, and so everything they show, stay.
    m_window->hide();
    if (!qtRedrawsAtANewRatio()) {
        if (QWindow* handle = m_window->windowHandle())
            handle->destroy();
    }
    m_window->show();
}
