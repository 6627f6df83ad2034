// How the light controls' changes reach assistive technology: each is told as the event
// AT-SPI expects (created, destroyed, moved, shown or hidden), for the control and the lines
// laid on it.

#include "accessiblecontrol.h"

#include "accessibleline.h"
#include "controlchanges.h"
#include "twincontrol.h"

#include <QWidget>

namespace {

// Keeps no state and passes each report straight on, so the one object made in changes() can serve
// all controls.
class ChangesToAssistiveTechnology : public ControlChanges {
public:
    void added(TControl* control) override { AccessibleControl::controlAdded(control); }
    void removed(TControl* control) override { AccessibleControl::controlRemoved(control); }
    void destroyed(TControl* control) override { AccessibleControl::controlDestroyed(control); }
    void moved(TControl* control) override { AccessibleControl::controlMoved(control); }
    void shownOrHidden(TControl* control) override
    {
        AccessibleControl::controlShownOrHidden(control);
    }
    void textChanged(TControl* control) override { AccessibleControl::controlTextChanged(control); }
};

} // namespace

ControlChanges* AccessibleControl::changes()
{
    static ChangesToAssistiveTechnology listener;
    return &listener;
}

// Sorts a report by what was last told. If a button's caption goes from "OK" to empty, an
// announced interface is reported destroyed; a new caption "Go" then announces the same interface
// as created, while going from "OK" to "Go" directly sends only NameChanged.
void AccessibleControl::controlAdded(TControl* control)
{
    if (!QAccessible::isActive())
        return;
    AccessibleControl* made = known(control);
    if (!isExposed(control)) {
        controlRemoved(control);
        return;
    }
    if (made && made->m_announced) {
        made->send(QAccessible::NameChanged);
        return;
    }
    // Cannot be null here, as isExposed() has just held. A reused interface may carry old flags,
    // so both are set before the event goes out.
    made = of(control);
    made->m_announced = true;
    made->m_showing = made->isShowing();
    made->send(QAccessible::ObjectCreated);
}

void AccessibleControl::controlRemoved(TControl* control)
{
    AccessibleControl* made = known(control);
    if (!made || !made->m_announced)
        return;
    // Lowered even when nobody is listening, so that a later controlAdded() announces the control
    // afresh.
    made->m_announced = false;
    if (QAccessible::isActive())
        made->send(QAccessible::ObjectDestroyed);
}

// Does not ask isActive() first: the map entry and the interface have to go even if assistive
// technology has since been switched off.
void AccessibleControl::controlDestroyed(TControl* control)
{
    // The removal is told while m_control is still set, so the interface can answer questions
    // about the control during the event.
    if (control->parent())
        controlRemoved(control);
    AccessibleControl* made = known(control);
    if (!made)
        return;
    // Out of the map first, so known() no longer finds it, then its lines, which refer back to it,
    // and the interface itself last.
    forget(control);
    made->dropLines();
    made->m_control = nullptr;
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void AccessibleControl::controlMoved(TControl* control)
{
    if (!QAccessible::isActive())
        return;
    if (auto* window = dynamic_cast<TWinControl*>(control)) {
        // Moving a window can cover or uncover its neighbours, so everything on the parent is
        // checked again. A top-level window has no parent whose controls it could cover.
        if (window->parent())
            refreshWindow(window->parent());
        return;
    }
    if (AccessibleControl* made = known(control); made && made->m_announced) {
        made->send(QAccessible::LocationChanged);
        made->refreshShowing();
    }
}

void AccessibleControl::controlShownOrHidden(TControl* control)
{
    if (!QAccessible::isActive())
        return;
    if (auto* window = dynamic_cast<TWinControl*>(control)) {
        // A window on a window comes into the tree as it is shown and leaves it as it is hidden.
        if (window->parent()) {
            if (QAccessibleInterface* face
                = QAccessible::queryAccessibleInterface(window->widget())) {
                QAccessibleEvent event(face,
                    window->visible() ? QAccessible::ObjectCreated : QAccessible::ObjectDestroyed);
                QAccessible::updateAccessibility(&event);
            }
        }
        // Starting from the parent reaches both the controls beside this window and, through the
        // recursion, those on it.
        refreshWindow(window->parent() ? window->parent() : window);
        return;
    }
    if (AccessibleControl* made = known(control))
        made->refreshShowing();
}

void AccessibleControl::controlTextChanged(TControl* control)
{
    AccessibleControl* made = known(control);
    // Lines nobody has asked for need no remaking; the first lines() will read the new text.
    if (!made || !made->m_linesMade)
        return;
    const bool tell = QAccessible::isActive() && made->m_announced;
    if (tell) {
        // Told before dropLines(), which deletes the very objects these events name.
        for (AccessibleLine* line : made->m_lines) {
            QAccessibleEvent gone(line, QAccessible::ObjectDestroyed);
            QAccessible::updateAccessibility(&gone);
        }
    }
    // Dropped even when nobody is told, since a line knows its text only by an index into the
    // picture's lines.
    made->dropLines();
    if (tell) {
        for (AccessibleLine* line : made->lines()) {
            QAccessibleEvent added(line, QAccessible::ObjectCreated);
            QAccessible::updateAccessibility(&added);
        }
    }
}

// Uses known(), not of(), so a refresh makes no interfaces. Windows nested at any depth are
// reached, because covering or hiding one changes what shows on those inside it.
void AccessibleControl::refreshWindow(TWinControl* window)
{
    for (TControl* control : window->controls()) {
        if (AccessibleControl* made = known(control))
            made->refreshShowing();
    }
    for (TWinControl* on : windowsOn(window))
        refreshWindow(on);
}

void AccessibleControl::refreshShowing()
{
    const bool showing = isShowing();
    // Only a change is told: a control covered by one panel gets one ObjectHide, and a second
    // panel laid over it sends nothing more.
    if (!m_announced || showing == m_showing)
        return;
    m_showing = showing;
    send(showing ? QAccessible::ObjectShow : QAccessible::ObjectHide);
}

void AccessibleControl::send(QAccessible::Event type)
{
    QAccessibleEvent event(this, type);
    QAccessible::updateAccessibility(&event);
    // The lines go with the picture: they move, show and hide with it.
    if (type == QAccessible::NameChanged)
        return;
    // Goes through m_lines rather than lines(), so an event does not cause lines to be made.
    for (AccessibleLine* line : m_lines) {
        QAccessibleEvent lineEvent(line, type);
        QAccessible::updateAccessibility(&lineEvent);
    }
}
