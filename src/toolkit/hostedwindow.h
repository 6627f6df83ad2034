#ifndef BREVANTA_TOOLKIT_HOSTEDWINDOW_H
#define BREVANTA_TOOLKIT_HOSTEDWINDOW_H

class QPaintEvent;
class TWinControl;

// What a ControlHost hands to its windowed control, besides the mouse, which goes to the
// host's MouseRouter: painting and resizing. TWinControl is the one kind.
class HostedWindow {
public:
    virtual void paintWindow(QPaintEvent* event) = 0;
    virtual void windowResized() = 0;
    // The control itself (as ControlContainer::window() gives it).
    virtual TWinControl* window() = 0;

protected:
    ~HostedWindow() = default;
};

#endif // BREVANTA_TOOLKIT_HOSTEDWINDOW_H
