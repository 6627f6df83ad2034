#include "controlhost.h"

#include "twincontrol.h"

#include <QScreen>
#include <QWindow>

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
    if (isWindow())
        m_paintedRatio = devicePixelRatioF();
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

bool ControlHost::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        // Qt tells a widget that its screen changed, but not always that the screen's scale
        // did (Qt 6.4 on Wayland does not when an output's scale changes): that shows only on
        // the screen, whose geometry and dots per inch change with it.
        if (isWindow() && windowHandle() && !m_screenChanged) {
            m_screenChanged = connect(windowHandle(), &QWindow::screenChanged, this,
                [this](QScreen* screen) { watchScreen(screen); });
            watchScreen(windowHandle()->screen());
        }
        break;
    case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    case QEvent::DevicePixelRatioChange:
#endif
        repaintIfDensityChanged();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void ControlHost::watchScreen(QScreen* screen)
{
    for (const QMetaObject::Connection& connection : m_screenWatch)
        disconnect(connection);
    m_screenWatch.clear();
    if (screen) {
        const auto check = [this] { repaintIfDensityChanged(); };
        m_screenWatch << connect(screen, &QScreen::geometryChanged, this, check)
                      << connect(screen, &QScreen::logicalDotsPerInchChanged, this, check)
                      << connect(screen, &QScreen::physicalDotsPerInchChanged, this, check);
    }
    repaintIfDensityChanged();
}

void ControlHost::repaintIfDensityChanged()
{
    if (isWindow() && m_paintedRatio != 0 && devicePixelRatioF() != m_paintedRatio)
        update();
}
