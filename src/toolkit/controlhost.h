#ifndef BREVANTA_TOOLKIT_CONTROLHOST_H
#define BREVANTA_TOOLKIT_CONTROLHOST_H

#include <QMetaObject>
#include <QWidget>

class QScreen;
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
    bool event(QEvent* event) override;

private:
    // A window's pictures are rendered for its screen's density, so when that changes (its
    // screen's scale, or another screen) everything is drawn again.
    void watchScreen(QScreen* screen);
    void repaintIfDensityChanged();

    TWinControl* m_control;
    qreal m_paintedRatio = 0;
    QMetaObject::Connection m_screenChanged;
    QList<QMetaObject::Connection> m_screenWatch;
};

#endif // BREVANTA_TOOLKIT_CONTROLHOST_H
