/*
 * Keeps a light control's place, visibility and name. A change of place or visibility goes to the
 * parent container as a box to repaint, and to the ControlChanges observer when there is one. The
 * setters return early on an unchanged value, so neither hears of it. The mouse handlers do
 * nothing until a subclass overrides them.
 */
#include "tcontrol.h"

#include "controlchanges.h"

TControl::TControl(ControlContainer* owner)
    : m_owner(owner)
{
    if (m_owner)
        m_owner->insertComponent(this);
}

TControl::~TControl()
{
    if (ControlChanges* changes = controlChanges())
        changes->destroyed(this);
    if (m_parent)
        m_parent->removeChild(this);
}

void TControl::setParent(ControlContainer* parent)
{
    if (parent == m_parent)
        return;
    // Runs while m_parent is still the old parent, so that the vacated box is repainted there; the
    // call at the end covers the new one.
    invalidate();
    if (m_parent) {
        if (ControlChanges* changes = controlChanges())
            changes->removed(this);
        m_parent->removeChild(this);
    }
    m_parent = parent;
    if (m_parent) {
        m_parent->insertChild(this);
        if (ControlChanges* changes = controlChanges())
            changes->added(this);
    }
    invalidate();
}

void TControl::setBounds(int left, int top, int width, int height)
{
    const QRect bounds(left, top, width, height);
    if (bounds == m_bounds)
        return;
    invalidate();
    m_bounds = bounds;
    invalidate();
    if (ControlChanges* changes = controlChanges())
        changes->moved(this);
}

void TControl::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    // invalidate() ignores a hidden control, so the box must be marked before the flag is cleared;
    // when showing, the call after it does the work.
    if (!visible)
        invalidate();
    m_visible = visible;
    invalidate();
    if (ControlChanges* changes = controlChanges())
        changes->shownOrHidden(this);
}

void TControl::setAccessibleName(const QString& name)
{
    if (name == m_accessibleName)
        return;
    m_accessibleName = name;
    if (ControlChanges* changes = controlChanges())
        changes->added(this);
}

void TControl::invalidate()
{
    if (m_parent && m_visible)
        m_parent->invalidateRect(m_bounds);
}

void TControl::mouseDown(TMouseButton, TShiftState, int, int) { }
void TControl::mouseMove(TShiftState, int, int) { }
void TControl::mouseUp(TMouseButton, TShiftState, int, int) { }
void TControl::dblClick() { }
void TControl::mouseEnter() { }
void TControl::mouseLeave() { }
