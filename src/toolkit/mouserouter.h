#ifndef BREVANTA_TOOLKIT_MOUSEROUTER_H
#define BREVANTA_TOOLKIT_MOUSEROUTER_H

#include "events.h"

#include <QPoint>

#include <vector>

class QMouseEvent;
class QWidget;
class TControl;

// Hands one window's mouse input to its light controls; the window's ControlHost gives it
// every mouse event. A press goes to the topmost visible control under the pointer, which then
// has the mouse (the capture), wherever the pointer goes, until the last button is released.
// Only one control has the mouse program-wide, as on a desktop there is one pointer. Without
// the capture, the control under the pointer is the hovered one, told when the pointer comes
// and goes (flat buttons light up). Each handler runs under the error sink.
class MouseRouter {
public:
    // The host is the window's Qt widget; the controls are its light controls, from the
    // bottom of the stacking order up, as the window keeps them.
    MouseRouter(const QWidget* host, const std::vector<TControl*>& controls);
    ~MouseRouter();
    MouseRouter(const MouseRouter&) = delete;
    MouseRouter& operator=(const MouseRouter&) = delete;

    // The topmost visible control whose box holds the point, if any.
    TControl* controlAt(QPoint point) const;

    void press(QMouseEvent* event);
    // The second press of a double-click.
    void doubleClick(QMouseEvent* event);
    void move(QMouseEvent* event);
    void release(QMouseEvent* event);
    // The pointer left the window.
    void leave();

    // No control of this window is under the pointer any more (a window was shown over them).
    void clearHover();
    // The control leaves this window: it has neither the mouse nor the pointer over it.
    void forget(TControl* control);

    // Drops the mouse capture of whichever control has it, as before an error box.
    static void cancelCapture();

private:
    // The control a press of a known button goes to, which then has the mouse.
    TControl* capturePressed(QMouseEvent* event, TMouseButton* button);
    // Tells the control of the press, in its own coordinates as it stands now.
    static void pressOn(TControl* target, TMouseButton button, QMouseEvent* event);
    void setHovered(TControl* control);

    const QWidget* m_host;
    const std::vector<TControl*>& m_controls;
    TControl* m_captured = nullptr;
    TControl* m_hovered = nullptr;
};

#endif // BREVANTA_TOOLKIT_MOUSEROUTER_H
