#ifndef BREVANTA_TOOLKIT_CONTROLHOST_H
#define BREVANTA_TOOLKIT_CONTROLHOST_H

#include <QWidget>

class TWinControl;

// The Qt window behind a windowed control: it hands painting and the mouse to the control.
class ControlHost : public QWidget {
    Q_OBJECT
public:
    explicit ControlHost(
        TWinControl* control, QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    TWinControl* control() const { return m_control; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TWinControl* m_control;
};

#endif // BREVANTA_TOOLKIT_CONTROLHOST_H
