#include "controlhost.h"

#include "hostedwindow.h"

ControlHost::ControlHost(HostedWindow* window, const std::vector<TControl*>& controls,
    QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , m_window(window)
    , m_mouse(this, controls)
{
    // Light controls react to the pointer passing over them (flat buttons light up).
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ControlHost::paintEvent(QPaintEvent* event)
{
    m_window->paintWindow(event);
}

void ControlHost::mousePressEvent(QMouseEvent* event)
{
    m_mouse.press(event);
}

void ControlHost::mouseMoveEvent(QMouseEvent* event)
{
    m_mouse.move(event);
}

void ControlHost::mouseReleaseEvent(QMouseEvent* event)
{
    m_mouse.release(event);
}

void ControlHost::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_mouse.doubleClick(event);
}

void ControlHost::leaveEvent(QEvent* event)
{
    m_mouse.leave();
    QWidget::leaveEvent(event);
}

void ControlHost::resizeEvent(QResizeEvent* event)
{
    // A window of fixed size keeps it. Qt 6.8 on Wayland takes whatever size the compositor
    // offers (sway's tile when the window is tiled), though it told the compositor the window's
    // only size; the board would then sit in a corner of a larger grey window, which it keeps
    // when floated again. Qt 6.4 keeps the size itself.
    if (isWindow() && minimumSize() == maximumSize() && size() != minimumSize()) {
        QMetaObject::invokeMethod(
            this, [this] { resize(minimumSize()); }, Qt::QueuedConnection);
    }
    m_window->windowResized();
    QWidget::resizeEvent(event);
}
