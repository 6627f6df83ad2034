#ifndef BREVANTA_TOOLKIT_ACCESSIBLECONTROL_H
#define BREVANTA_TOOLKIT_ACCESSIBLECONTROL_H

#include "accessibleleaf.h"

#include <vector>

class AccessibleLine;
class ControlChanges;
class TControl;
class TWinControl;

// What assistive technology (a screen reader over AT-SPI) sees of a light control, which has
// no window of its own: a picture control is a graphic, a flat button a push button whose press
// action is a click. A light control is exposed while it is on a window and has a name (a flat
// button goes by its caption); one without a name is decoration and left out. A picture with
// text printed in it has its lines laid on it (AccessibleLine).
//
// Interfaces are made on demand, when assistive technology walks the tree or has to be told
// of a change, so a program nobody inspects pays one check per change and keeps no interfaces.
// The control layer reports each change through the static functions below.
class AccessibleControl : public AccessibleLeaf, public QAccessibleActionInterface {
public:
    static bool isExposed(const TControl* control);
    static QString nameOf(const TControl* control);
    // The interface of an exposed control, made on first use; null for any other control.
    static AccessibleControl* of(TControl* control);

    // What the controls report to (see ControlChanges), passed on to the functions below.
    static ControlChanges* changes();

    // The control got a window, a name or a caption: it is announced, or its new name is.
    static void controlAdded(TControl* control);
    // The control is about to leave its window.
    static void controlRemoved(TControl* control);
    static void controlDestroyed(TControl* control);
    // Its box changed, or it was shown or hidden; for a window, what it covers changes too.
    static void controlMoved(TControl* control);
    static void controlShownOrHidden(TControl* control);
    // The text printed in its picture changed: its lines are made afresh.
    static void controlTextChanged(TControl* control);

    // The windows laid on a window: they cover all of its light controls.
    static std::vector<TWinControl*> windowsOn(const TWinControl* window);

    TControl* control() const { return m_control; }
    // Nothing else is in front of it and its window is shown: a click would reach it.
    bool isShowing() const;
    // The lines printed in its picture, in reading order, made on first use.
    const std::vector<AccessibleLine*>& lines();

    bool isValid() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text type) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    explicit AccessibleControl(TControl* control);

    // Tells assistive technology of a change to the control and to the lines laid on it.
    void send(QAccessible::Event type);
    void dropLines();
    void refreshShowing();
    static void refreshWindow(TWinControl* window);
    void press();
    // The interface made for a control, or null; and forgetting it once the control is gone.
    static AccessibleControl* known(const TControl* control);
    static void forget(const TControl* control);
    TControl* m_control;
    // What assistive technology was last told: that the control is there, and showing.
    bool m_announced = true;
    bool m_showing;
    std::vector<AccessibleLine*> m_lines;
    bool m_linesMade = false;
};

#endif // BREVANTA_TOOLKIT_ACCESSIBLECONTROL_H
