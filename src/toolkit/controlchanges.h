#ifndef BREVANTA_TOOLKIT_CONTROLCHANGES_H
#define BREVANTA_TOOLKIT_CONTROLCHANGES_H

class TControl;

// Whoever shows the light controls to assistive technology hears of their changes through
// this. The controls sit below it, so they report to whatever is installed (AccessibleHost
// installs AccessibleControl's), and to nothing before.
class ControlChanges {
public:
    // The control got a window, a name or a caption.
    virtual void added(TControl* control) = 0;
    // The control is about to leave its window.
    virtual void removed(TControl* control) = 0;
    virtual void destroyed(TControl* control) = 0;
    virtual void moved(TControl* control) = 0;
    virtual void shownOrHidden(TControl* control) = 0;
    // The text printed in the control's picture changed.
    virtual void textChanged(TControl* control) = 0;

protected:
    ~ControlChanges() = default;
};

void installControlChanges(ControlChanges* listener);
ControlChanges* controlChanges();

#endif // BREVANTA_TOOLKIT_CONTROLCHANGES_H
