#ifndef BREVANTA_TOOLKIT_DENSITYWATCH_H
#define BREVANTA_TOOLKIT_DENSITYWATCH_H

#include <QList>
#include <QMetaObject>
#include <QObject>

class QScreen;
class QTimer;
class QWidget;

// Makes a top-level window draw itself afresh, at full sharpness, when the density of its
// screen changes while it is shown (the output's scale is changed, or the window goes to
// another screen). Qt 6.4's Wayland platform reports the new device pixel ratio but keeps
// the window's surface at the old buffer scale, and sends the window nothing: the compositor
// then stretches the old frames. There the window gets a new platform window, which takes
// the screen's present scale. Qt 6.5 and later, and other platforms, draw it again
// themselves, and the watch leaves the window alone.
class DensityWatch : public QObject {
public:
    explicit DensityWatch(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchScreen(QScreen* screen);
    void awaitScreenRatio();
    void queueCheck();
    void checkDensity();

    QWidget* m_window;
    // The device pixel ratio the window last painted at; 0 before its first paint.
    qreal m_paintedRatio = 0;
    bool m_checkQueued = false;
    QTimer* m_ratioTimer = nullptr;
    int m_ratioLooks = 0;
    QMetaObject::Connection m_screenChanged;
    QList<QMetaObject::Connection> m_screenWatch;
};

#endif // BREVANTA_TOOLKIT_DENSITYWATCH_H
