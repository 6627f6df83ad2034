#include "twincontrol.h"

#include "controlhost.h"
#include "tapplication.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {

// The one control that has the mouse, program-wide, as on a desktop there is one pointer.
TWinControl* captureOwner = nullptr;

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

// QRect::intersects, inline for a valid box against a valid dirty rectangle: a paint passes
// over every light child, and on a board of a thousand walls most lie outside what it paints.
bool overlaps(const QRect& box, const QRect& dirty)
{
    if (!box.isValid())
        return box.intersects(dirty);
    return box.left() <= dirty.right() && dirty.left() <= box.right() && box.top() <= dirty.bottom()
        && dirty.top() <= box.bottom();
}

} // namespace

TWinControl::TWinControl(TWinControl* owner)
    : TWinControl(owner, std::make_unique<ControlHost>(this))
{
}

TWinControl::TWinControl(TWinControl* owner, std::unique_ptr<ControlHost> host)
    : TControl(owner)
    , m_host(std::move(host))
{
    m_host->hide();
}

TWinControl::~TWinControl()
{
    if (captureOwner == this)
        captureOwner = nullptr;
    for (TControl* child : m_children)
        child->m_parent = nullptr;
    m_children.clear();
    for (TWinControl* child : m_windowedChildren)
        child->m_parent = nullptr;
    m_windowedChildren.clear();
    while (!m_components.empty())
        m_components.pop_back();
}

QWidget* TWinControl::widget() const
{
    return m_host.get();
}

void TWinControl::insertComponent(TControl* component)
{
    m_components.emplace_back(component);
}

void TWinControl::insertChild(TControl* child)
{
    if (auto* windowed = dynamic_cast<TWinControl*>(child)) {
        m_windowedChildren.push_back(windowed);
        windowed->m_host->setParent(m_host.get());
        windowed->m_host->setGeometry(windowed->boundsRect());
        windowed->m_host->setVisible(windowed->visible());
        windowed->m_host->raise();
        realignChildren();
        return;
    }
    m_children.push_back(child);
}

void TWinControl::removeChild(TControl* child)
{
    forget(child);
    std::erase(m_children, child);
    std::erase(m_windowedChildren, child);
}

void TWinControl::forget(TControl* control)
{
    if (m_captured == control)
        m_captured = nullptr;
    if (m_hovered == control)
        m_hovered = nullptr;
}

void TWinControl::setParent(TWinControl* parent)
{
    if (parent == TControl::parent())
        return;
    if (TControl::parent())
        m_host->setParent(nullptr);
    TControl::setParent(parent);
}

void TWinControl::setBounds(int left, int top, int width, int height)
{
    TControl::setBounds(left, top, width, height);
    if (TControl::parent())
        m_host->setGeometry(boundsRect());
    realignChildren();
}

void TWinControl::setVisible(bool visible)
{
    TControl::setVisible(visible);
    if (TWinControl* parent = TControl::parent()) {
        m_host->setVisible(visible);
        // Shown, this window covers its parent's light controls: none is under the pointer.
        if (visible)
            parent->setHovered(nullptr);
    }
}

void TWinControl::setAlign(TAlign align)
{
    m_align = align;
    if (TControl::parent())
        TControl::parent()->realignChildren();
}

void TWinControl::realignChildren()
{
    for (TWinControl* child : m_windowedChildren) {
        if (child->m_align == TAlign::alClient)
            child->setBounds(0, 0, clientWidth(), clientHeight());
    }
}

int TWinControl::clientWidth() const
{
    return m_host->width();
}

int TWinControl::clientHeight() const
{
    return m_host->height();
}

void TWinControl::setColor(TColor color)
{
    m_color = color;
    m_host->update();
}

TControl* TWinControl::controlAt(QPoint point) const
{
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        if ((*it)->visible() && (*it)->boundsRect().contains(point))
            return *it;
    }
    return nullptr;
}

void TWinControl::invalidateRect(const QRect& rect)
{
    m_host->update(rect);
}

void TWinControl::paint(QPainter&)
{
    // A window paints itself, in handlePaint.
}

void TWinControl::handlePaint(QPaintEvent* event)
{
    QPainter painter(m_host.get());
    const QRect dirty = event->rect();
    painter.fillRect(dirty, toQColor(m_color));
    for (TControl* child : m_children) {
        if (overlaps(child->boundsRect(), dirty) && child->visible())
            child->paint(painter);
    }
}

void TWinControl::cancelMouseCapture()
{
    if (captureOwner) {
        captureOwner->m_captured = nullptr;
        captureOwner = nullptr;
    }
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
}

TControl* TWinControl::capturePressed(QMouseEvent* event)
{
    TControl* target = m_captured ? m_captured : controlAt(event->position().toPoint());
    if (target) {
        // Every button captures the mouse, so that its release always reaches the pressed
        // control, wherever the pointer is by then.
        m_captured = target;
        captureOwner = this;
    }
    return target;
}

void TWinControl::handlePress(QMouseEvent* event)
{
    TMouseButton button;
    if (!toButton(event->button(), &button))
        return;
    TControl* target = capturePressed(event);
    if (!target)
        return;
    const QPoint local = event->position().toPoint() - target->boundsRect().topLeft();
    Application->dispatch(
        [&] { target->mouseDown(button, shiftState(event), local.x(), local.y()); });
}

void TWinControl::handleDoubleClick(QMouseEvent* event)
{
    TMouseButton button;
    if (!toButton(event->button(), &button))
        return;
    TControl* target = capturePressed(event);
    if (!target)
        return;
    // The second press of a double-click: first the double-click, then the press, measured
    // from the control's place as the double-click left it. A failed double-click raises, and
    // then the press is not delivered.
    Application->dispatch([&] {
        target->dblClick();
        if (m_captured != target)
            return;
        const QPoint local = event->position().toPoint() - target->boundsRect().topLeft();
        target->mouseDown(button, shiftState(event), local.x(), local.y());
    });
}

void TWinControl::handleMove(QMouseEvent* event)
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
    Application->dispatch([&] { target->mouseMove(shiftState(event), local.x(), local.y()); });
}

void TWinControl::handleRelease(QMouseEvent* event)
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
        Application->dispatch(
            [&] { target->mouseUp(button, shiftState(event), local.x(), local.y()); });
    }
    if (!m_captured && m_host->isVisible() && m_host->rect().contains(point)
        && !m_host->childAt(point))
        setHovered(controlAt(point));
    else if (!m_host->isVisible())
        setHovered(nullptr);
}

void TWinControl::handleLeave()
{
    if (!m_captured)
        setHovered(nullptr);
}

void TWinControl::setHovered(TControl* control)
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
