/*
 * Makes the interfaces of light controls on demand and answers a screen reader's questions about
 * them. A single map leads from a control to its interface: of() fills it, known() only looks, and
 * forget() takes the entry out. Names, boxes and states are read from the control at the time of
 * asking, while the lines of a picture are kept until dropLines(). A press goes from doAction()
 * through the event loop to press(), which tests again whether the button can be reached.
 */
#include "accessiblecontrol.h"

#include "accessibleline.h"
#include "controlhost.h"
#include "errorsink.h"
#include "timage.h"
#include "tspeedbutton.h"
#include "twincontrol.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <unordered_map>

namespace {

// The map owns nothing: Qt deletes a registered interface in deleteAccessibleInterface(). An entry
// left behind by a dead control would be found again by a new control at the same address.
std::unordered_map<const TControl*, AccessibleControl*>& interfaces()
{
    static std::unordered_map<const TControl*, AccessibleControl*> made;
    return made;
}

} // namespace

// Takes direct children only and leaves hidden windows in, so a caller that cares has to ask
// visible() itself, as covered() does.
std::vector<TWinControl*> AccessibleControl::windowsOn(const TWinControl* window)
{
    std::vector<TWinControl*> windows;
    for (QObject* child : window->widget()->children()) {
        if (auto* host = qobject_cast<ControlHost*>(child))
            windows.push_back(host->control());
    }
    return windows;
}

namespace {

// Shown itself and all its windows up to the top-level one, which the screen shows.
bool shownOnScreen(const TControl* control)
{
    for (const TControl* at = control; at; at = at->parent()) {
        if (!at->visible())
            return false;
        if (!at->parent()) {
            // A light control without a parent fails this cast and so counts as not shown.
            const auto* topLevel = dynamic_cast<const TWinControl*>(at);
            return topLevel && topLevel->widget()->isVisible();
        }
    }
    return false;
}

// The part of the control inside its window is under a window shown on it, or there is no
// such part.
bool covered(const TControl* control)
{
    const TWinControl* window = control->parent();
    // Only the part within the client area counts. On a 200 by 100 window, a control at (180, 10)
    // sized 50 by 20 is cut to 20 by 20, and a shown window at (150, 0) sized 50 by 100 covers it
    // although the control's full box sticks out.
    const QRect inside
        = control->boundsRect() & QRect(0, 0, window->clientWidth(), window->clientHeight());
    if (inside.isEmpty())
        return true;
    for (const TWinControl* on : AccessibleControl::windowsOn(window)) {
        // One window has to hold the whole part; two that hide half each leave the control
        // uncovered.
        if (on->visible() && on->boundsRect().contains(inside))
            return true;
    }
    return false;
}

} // namespace

// isShowing() reads m_control, which is initialised first because the class declares it before
// m_showing.
AccessibleControl::AccessibleControl(TControl* control)
    : m_control(control)
    , m_showing(isShowing())
{
}

// Windowed controls are refused here, as they have a widget of their own and AccessibleHost speaks
// for them.
bool AccessibleControl::isExposed(const TControl* control)
{
    return control->parent() && !dynamic_cast<const TWinControl*>(control)
        && !nameOf(control).isEmpty();
}

QString AccessibleControl::nameOf(const TControl* control)
{
    if (!control->accessibleName().isEmpty())
        return control->accessibleName();
    if (const auto* button = dynamic_cast<const TSpeedButton*>(control))
        return button->caption();
    return {};
}

AccessibleControl* AccessibleControl::known(const TControl* control)
{
    const auto found = interfaces().find(control);
    return found == interfaces().end() ? nullptr : found->second;
}

void AccessibleControl::forget(const TControl* control)
{
    interfaces().erase(control);
}

AccessibleControl* AccessibleControl::of(TControl* control)
{
    if (AccessibleControl* made = known(control))
        return made;
    if (!isExposed(control))
        return nullptr;
    auto* made = new AccessibleControl(control);
    // Registering hands the interface to Qt and gives it the id that doAction() later finds it by.
    QAccessible::registerAccessibleInterface(made);
    interfaces().emplace(control, made);
    return made;
}

const std::vector<AccessibleLine*>& AccessibleControl::lines()
{
    // The flag tells "made, but there were none" from "not made yet", so a picture without text is
    // not looked through at every call.
    if (!m_linesMade && m_control) {
        m_linesMade = true;
        if (const auto* image = dynamic_cast<const TImage*>(m_control)) {
            for (int index = 0; index < int(image->printedText().size()); ++index) {
                auto* line = new AccessibleLine(this, image, index);
                QAccessible::registerAccessibleInterface(line);
                m_lines.push_back(line);
            }
        }
    }
    return m_lines;
}

void AccessibleControl::dropLines()
{
    // Deleting the interface destroys the line, so the list is emptied straight after; with the
    // flag lowered, the next lines() builds from the current text.
    for (AccessibleLine* line : m_lines) {
        line->detach();
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(line));
    }
    m_lines.clear();
    m_linesMade = false;
}

bool AccessibleControl::isShowing() const
{
    // The order matters: covered() uses the parent without testing it.
    return m_control && m_control->parent() && shownOnScreen(m_control) && !covered(m_control);
}

bool AccessibleControl::isValid() const
{
    return m_control;
}

QWindow* AccessibleControl::window() const
{
    if (!m_control || !m_control->parent())
        return nullptr;
    return m_control->parent()->widget()->window()->windowHandle();
}

QAccessibleInterface* AccessibleControl::parent() const
{
    if (!m_control || !m_control->parent())
        return nullptr;
    return QAccessible::queryAccessibleInterface(m_control->parent()->widget());
}

QString AccessibleControl::text(QAccessible::Text type) const
{
    if (!m_control || type != QAccessible::Name)
        return {};
    return nameOf(m_control);
}

QRect AccessibleControl::rect() const
{
    if (!m_control || !m_control->parent())
        return {};
    const QRect box = m_control->boundsRect();
    // The bounds are relative to the parent's widget. With that widget's corner at (300, 200) on
    // the screen, a control at (10, 20) is reported at (310, 220), its size unchanged.
    return { m_control->parent()->widget()->mapToGlobal(box.topLeft()), box.size() };
}

QAccessible::Role AccessibleControl::role() const
{
    if (dynamic_cast<const TSpeedButton*>(m_control))
        return QAccessible::Button;
    return QAccessible::Graphic;
}

QAccessible::State AccessibleControl::state() const
{
    QAccessible::State state;
    // A control under a shown panel is offscreen but not invisible; one that is hidden, or on a
    // hidden window, is both. AccessibleHost::childAt() passes over either.
    state.invisible = !m_control || !shownOnScreen(m_control);
    state.offscreen = !isShowing();
    return state;
}

void* AccessibleControl::interface_cast(QAccessible::InterfaceType type)
{
    // The cast is needed because the result is a void pointer: with two base classes, the action
    // part need not lie at the address of this object.
    if (type == QAccessible::ActionInterface && dynamic_cast<TSpeedButton*>(m_control))
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList AccessibleControl::actionNames() const
{
    // Only what a click could reach can be pressed: not a button hidden or under the rules.
    if (dynamic_cast<TSpeedButton*>(m_control) && isShowing())
        return { pressAction() };
    return {};
}

void AccessibleControl::doAction(const QString& actionName)
{
    if (!actionNames().contains(actionName))
        return;
    // The click runs from the event loop, as a mouse click does, so that the screen reader
    // has its answer at once even when the click opens an error box.
    const QAccessible::Id id = QAccessible::uniqueId(this);
    // The id is captured, not the object, since the control may be destroyed before the timer
    // fires. The lookup then gives null and the press is dropped.
    QTimer::singleShot(0, QCoreApplication::instance(), [id] {
        if (auto* pressed = dynamic_cast<AccessibleControl*>(QAccessible::accessibleInterface(id)))
            pressed->press();
    });
}

void AccessibleControl::press()
{
    auto* button = dynamic_cast<TSpeedButton*>(m_control);
    // The button may have been hidden or covered since doAction() accepted the press.
    if (!button || !isShowing())
        return;
    // The click may destroy the control and this interface with it, so the lambda holds only the
    // button and no member is used afterwards.
    runHandler([button] { button->click(); });
}

QStringList AccessibleControl::keyBindingsForAction(const QString&) const
{
    return {};
}
