#include "controlhost.h"

#include "twincontrol.h"

ControlHost::ControlHost(TWinControl* control, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , m_control(control)
{
    // Light controls react to the pointer passing over them (flat buttons light up).
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ControlHost::paintEvent(QPaintEvent* event)
{
    m_control->handlePaint(event);
}

void ControlHost::mousePressEvent(QMouseEvent* event)
{
    m_control->handlePress(event);
}

void ControlHost::mouseMoveEvent(QMouseEvent* event)
{
    m_control->handleMove(event);
}

void ControlHost::mouseReleaseEvent(QMouseEvent* event)
{
    m_control->handleRelease(event);
}

void ControlHost::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_control->handleDoubleClick(event);
}

void ControlHost::leaveEvent(QEvent* event)
{
    m_control->handleLeave();
    QWidget::leaveEvent(event);
}

void ControlHost::resizeEvent(QResizeEvent* event)
{
    m_control->realignChildren();
    QWidget::resizeEvent(event);
}
