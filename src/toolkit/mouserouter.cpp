#include "mouserouter.h"

#include "errorsink.h"
#include "tcontrol.h"

#include <QMouseEvent>
#include <QWidget>

namespace {

// The router whose control has the mouse, if any.
MouseRouter* captureOwner = nullptr;
// The control that the last press went to, when that press may begin a double-click: a plain
// press, not the second one of a double-click, with no error box since. Qt pairs presses by
// their time alone, and Qt 6.8 counts a press that a modal box kept from the window: after the
// box, the next press on a wall would turn it, though the wall had had no first click.
const TControl* firstClickOn = nullptr;

bool toButton(Qt::MouseButton button, TMouseButton* out)
{
    switch (button) {
    case Qt::LeftButton:
        *out = TMouseButton::mbLeft;
        return true;
    case Qt::RightButton:
        *out = TMouseButton::mbRight;
        return true;
    case Qt::MiddleButton:
        *out = TMouseButton::mbMiddle;
        return true;
    default:
        return false;
    }
}

TShiftState shiftState(const QMouseEvent* event)
{
    TShiftState shift = 0;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers & Qt::ShiftModifier)
        shift |= ssShift;
    if (modifiers & Qt::AltModifier)
        shift |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        shift |= ssCtrl;
    const Qt::MouseButtons buttons = event->buttons();
    if (buttons & Qt::LeftButton)
        shift |= ssLeft;
    if (buttons & Qt::RightButton)
        shift |= ssRight;
    if (buttons & Qt::MiddleButton)
        shift |= ssMiddle;
    if (event->type() == QEvent::MouseButtonDblClick)
        shift |= ssDouble;
    return shift;
}

constexpr Qt::MouseButtons trackedButtons = Qt::LeftButton | Qt::RightButton | Qt::MiddleButton;

} // namespace

MouseRouter::MouseRouter(const QWidget* host, const std::vector<TControl*>& controls)
    : m_host(host)
    , m_controls(controls)
{
}

MouseRouter::~MouseRouter()
{
    if (captureOwner == this)
        captureOwner = nullptr;
}

TControl* MouseRouter::controlAt(QPoint point) const
{
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
        if ((*it)->visible() && (*it)->boundsRect().contains(point))
            return *it;
    }
    return nullptr;
}

void MouseRouter::cancelCapture()
{
    if (captureOwner) {
        captureOwner->m_captured = nullptr;
        captureOwner = nullptr;
    }
    firstClickOn = nullptr;
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
}

TControl* MouseRouter::capturePressed(QMouseEvent* event, TMouseButton* button)
{
    if (!toButton(event->button(), button))
        return nullptr;
    TControl* target = m_captured ? m_captured : controlAt(event->position().toPoint());
    if (target) {
        // Every button captures the mouse, so that its release always reaches the pressed
        // control, wherever the pointer is by then.
        m_captured = target;
        captureOwner = this;
    }
    return target;
}

void MouseRouter::press(QMouseEvent* event)
{
    TMouseButton button;
    TControl* target = capturePressed(event, &button);
    firstClickOn = target;
    if (target)
        runHandler([&] { pressOn(target, button, event); });
}

void MouseRouter::doubleClick(QMouseEvent* event)
{
    // A second press is a double-click only on the control that had the first.
    const TControl* pressed = m_captured ? m_captured : controlAt(event->position().toPoint());
    if (!pressed || pressed != firstClickOn) {
        QMouseEvent plain(QEvent::MouseButtonPress, event->position(), event->scenePosition(),
            event->globalPosition(), event->button(), event->buttons(), event->modifiers(),
            event->pointingDevice());
        press(&plain);
        return;
    }
    firstClickOn = nullptr;
    TMouseButton button;
    TControl* target = capturePressed(event, &button);
    if (!target)
        return;
    // First the double-click, then the press, measured from the control's place as the
    // double-click left it. A failed double-click raises, and then the press is not delivered.
    runHandler([&] {
        target->dblClick();
        if (m_captured == target)
            pressOn(target, button, event);
    });
}

void MouseRouter::pressOn(TControl* target, TMouseButton button, QMouseEvent* event)
{
    const QPoint local = event->position().toPoint() - target->boundsRect().topLeft();
    target->mouseDown(button, shiftState(event), local.x(), local.y());
}

void MouseRouter::move(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    TControl* target = m_captured;
    if (!target) {
        target = controlAt(point);
        setHovered(target);
    }
    if (!target)
        return;
    const QPoint local = point - target->boundsRect().topLeft();
    runHandler([&] { target->mouseMove(shiftState(event), local.x(), local.y()); });
}

void MouseRouter::release(QMouseEvent* event)
{
    TMouseButton button;
    if (!toButton(event->button(), &button))
        return;
    const QPoint point = event->position().toPoint();
    TControl* target = m_captured ? m_captured : controlAt(point);
    if (!(event->buttons() & trackedButtons)) {
        m_captured = nullptr;
        if (captureOwner == this)
            captureOwner = nullptr;
    }
    if (target) {
        const QPoint local = point - target->boundsRect().topLeft();
        runHandler([&] { target->mouseUp(button, shiftState(event), local.x(), local.y()); });
    }
    // Once the mouse is free again, the control under the pointer is the hovered one, unless
    // the release hid this window or the pointer is over a window on top of it.
    if (!m_captured && m_host->isVisible() && m_host->rect().contains(point)
        && !m_host->childAt(point))
        setHovered(controlAt(point));
    else if (!m_host->isVisible())
        setHovered(nullptr);
}

void MouseRouter::leave()
{
    if (!m_captured)
        setHovered(nullptr);
}

void MouseRouter::clearHover()
{
    setHovered(nullptr);
}

void MouseRouter::forget(TControl* control)
{
    if (firstClickOn == control)
        firstClickOn = nullptr;
    if (m_captured == control)
        m_captured = nullptr;
    if (m_hovered == control)
        m_hovered = nullptr;
}

void MouseRouter::setHovered(TControl* control)
{
    if (control == m_hovered)
        return;
    TControl* previous = m_hovered;
    m_hovered = control;
    if (previous)
        previous->mouseLeave();
    if (control)
        control->mouseEnter();
}
