#ifndef BREVANTA_TOOLKIT_CONTROLCONTAINER_H
#define BREVANTA_TOOLKIT_CONTROLCONTAINER_H

class QRect;
class TControl;
class TWinControl;

// What a light control needs of the window that owns it or that it sits on: keeping it, taking
// it into or out of its stacking order, and repainting part of itself. TWinControl is the one
// kind; it sits a layer above TControl, so the control sees only this side of it.
class ControlContainer {
public:
    // The window itself, as TControl::owner() and parent() hand it out.
    virtual TWinControl* window() = 0;
    virtual void invalidateRect(const QRect& rect) = 0;

protected:
    ~ControlContainer() = default;

private:
    friend class TControl;

    // Takes ownership: the component is released with the window.
    virtual void insertComponent(TControl* component) = 0;
    // Puts the child on top of the stacking order.
    virtual void insertChild(TControl* child) = 0;
    virtual void removeChild(TControl* child) = 0;
};

#endif // BREVANTA_TOOLKIT_CONTROLCONTAINER_H
