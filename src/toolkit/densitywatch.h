#ifndef BREVANTA_TOOLKIT_DENSITYWATCH_H
#define BREVANTA_TOOLKIT_DENSITYWATCH_H

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>

class QScreen;
class QTimer;
class QWidget;

// Keeps a top-level window drawn whole, at full sharpness, when the density of its screen
// changes while it is shown (the output's scale is changed, or the window goes to another
// screen). Only on Wayland, where the window is mapped anew for it:
// - Qt 6.4 reports the new device pixel ratio but keeps the window's surface at the old buffer
//   scale, and sends the window nothing: the compositor then stretches the old frames. A new
//   platform window takes the screen's present scale.
// - Qt 6.5 and later draw the window again themselves, but a compositor keeps a floating
//   window at its logical place when its output's scale grows: on the output, now logically
//   smaller, most of the window can lie off the screen (at 2 on a 2560 x 1440 output, all but
//   its top-left quarter of a window that was centred at 1). Mapped anew, it is placed
//   wholly on the output again, as every new window is. A move to another output is the
//   compositor's own placing there, and is left alone (mapped anew, the window would go back
//   to the output that has the focus).
// Other platforms draw the window again and keep it on the screen themselves.
class DensityWatch : public QObject {
public:
    explicit DensityWatch(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placedOn(const QScreen* screen);
    void watchScreen(QScreen* screen);
    void awaitScreenRatio();
    void queueCheck();
    void checkDensity();

    QWidget* m_window;
    // The device pixel ratio the window last painted whole at; 0 before its first paint.
    qreal m_paintedRatio = 0;
    // The screen the compositor last placed the window on (where it was shown, or moved to),
    // and that screen's ratio then.
    qreal m_placedRatio = 0;
    QString m_placedOn;
    bool m_checkQueued = false;
    QTimer* m_ratioTimer = nullptr;
    int m_ratioLooks = 0;
    QMetaObject::Connection m_screenChanged;
    QList<QMetaObject::Connection> m_screenWatch;
};

#endif // BREVANTA_TOOLKIT_DENSITYWATCH_H
