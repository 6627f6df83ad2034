/*
 * Keeps two kinds of children apart: light ones, which this window draws itself in paintWindow,
 * and windowed ones, whose host widgets are nested in its own host. Both child lists hold plain
 * pointers, while m_components owns what was made with this window as owner, so a child's parent
 * and owner may differ. Bounds and visibility go to the host only while there is a parent;
 * insertChild passes on what was set before. Size changes, from setBounds or reported through
 * windowResized, run down through realignChildren.
 */
#include "twincontrol.h"

#include "controlhost.h"
#include "mouserouter.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {

// QRect::intersects, inline for a valid box against a valid dirty rectangle: a paint passes
// over every light child, and on a board of a thousand walls most lie outside what it paints.
bool overlaps(const QRect& box, const QRect& dirty)
{
    // The comparisons below need a valid box: an empty one at left 10 has right() 9 and could pass
    // them within a large dirty rectangle.
    if (!box.isValid())
        return box.intersects(dirty);
    // right() and bottom() are inclusive, hence <=: a box 10 wide at 0 ends at 9, so it meets a
    // dirty rectangle starting at 9 but not one starting at 10.
    return box.left() <= dirty.right() && dirty.left() <= box.right() && box.top() <= dirty.bottom()
        && dirty.top() <= box.bottom();
}

} // namespace

TWinControl::TWinControl(TWinControl* owner)
    : TWinControl(owner, Qt::WindowFlags())
{
}

TWinControl::TWinControl(TWinControl* owner, Qt::WindowFlags flags)
    : TControl(owner)
    // The host hands its painting and resizing back to this window, and the mouse to its router.
    , m_host(std::make_unique<ControlHost>(
          static_cast<HostedWindow*>(this), m_children, nullptr, flags))
{
    m_host->hide();
}

TWinControl::~TWinControl()
{
    // A child with another owner may outlive this window, so it must not keep a pointer to it.
    for (TControl* child : m_children)
        child->m_parent = nullptr;
    m_children.clear();
    for (TWinControl* child : m_windowedChildren)
        child->m_parent = nullptr;
    m_windowedChildren.clear();
    // Destroys the last made first, while m_host still stands. Were m_host to go first, Qt would
    // delete the hosts nested in it, which their own controls also own.
    while (!m_components.empty())
        m_components.pop_back();
}

QWidget* TWinControl::widget() const
{
    return m_host.get();
}

MouseRouter& TWinControl::mouse() const
{
    return m_host->mouse();
}

void TWinControl::insertComponent(TControl* component)
{
    // Takes ownership, so the component must come from new and be deleted by nobody else.
    m_components.emplace_back(component);
}

void TWinControl::insertChild(TControl* child)
{
    if (auto* windowed = dynamic_cast<TWinControl*>(child)) {
        m_windowedChildren.push_back(windowed);
        // QWidget::setParent hides the widget, so the visibility is set after it. The stored
        // bounds are applied here too, since setBounds leaves a parentless host alone.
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
    // The router lets go of the child first, so that it keeps no pointer to a control that may be
    // about to go. The child stands in one list at most; erasing from the other does nothing.
    mouse().forget(child);
    std::erase(m_children, child);
    std::erase(m_windowedChildren, child);
}

void TWinControl::setParent(ControlContainer* parent)
{
    if (parent == TControl::parent())
        return;
    // removeChild only edits the parent's lists, so the host widget has to be taken out of the old
    // parent's host here.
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
            parent->mouse().clearHover();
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
    // The child's setBounds realigns its own children in turn, so one call reaches down through
    // nested alClient windows. Children with alNone keep their bounds.
    for (TWinControl* child : m_windowedChildren) {
        if (child->m_align == TAlign::alClient)
            child->setBounds(0, 0, clientWidth(), clientHeight());
    }
}

void TWinControl::windowResized()
{
    realignChildren();
}

int TWinControl::clientWidth() const
{
    // Asks the host rather than the bounds, which do not reach it while there is no parent.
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
    return mouse().controlAt(point);
}

void TWinControl::invalidateRect(const QRect& rect)
{
    m_host->update(rect);
}

void TWinControl::paint(QPainter&)
{
    // A window paints itself, in paintWindow.
}

void TWinControl::paintWindow(QPaintEvent* event)
{
    QPainter painter(m_host.get());
    const QRect dirty = event->rect();
    painter.fillRect(dirty, toQColor(m_color));
    // Runs from the bottom of the stacking order up, so later children cover earlier ones. The
    // painter is neither moved nor saved between them: each child draws in this window's
    // coordinates, and any state it leaves set carries over to the next.
    for (TControl* child : m_children) {
        if (overlaps(child->boundsRect(), dirty) && child->visible())
            child->paint(painter);
    }
}
