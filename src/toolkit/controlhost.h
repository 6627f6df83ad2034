#ifndef BREVANTA_TOOLKIT_CONTROLHOST_H
#define BREVANTA_TOOLKIT_CONTROLHOST_H

#include "hostedwindow.h"
#include "mouserouter.h"

#include <QWidget>

#include <vector>

class HostedWindow;
class TControl;

// The Qt window behind a windowed control: its mouse events go straight to its MouseRouter,
// its painting and resizing to the control.
class ControlHost : public QWidget {
    Q_OBJECT
public:
    // The controls are the window's light controls, from the bottom of the stacking order up.
    ControlHost(HostedWindow* window, const std::vector<TControl*>& controls,
        QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // The windowed control, for what shows it to assistive technology.
    TWinControl* control() const { return m_window->window(); }
    MouseRouter& mouse() { return m_mouse; }
    const MouseRouter& mouse() const { return m_mouse; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    HostedWindow* m_window;
    MouseRouter m_mouse;
};

#endif // BREVANTA_TOOLKIT_CONTROLHOST_H
