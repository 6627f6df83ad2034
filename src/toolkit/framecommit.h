#ifndef BREVANTA_TOOLKIT_FRAMECOMMIT_H
#define BREVANTA_TOOLKIT_FRAMECOMMIT_H

#include <QObject>
#include <QSet>

class QWidget;
class QWindow;

// Paints a new frame of every top-level window whenever the window system changes its state
// (shown, activated or not, exposed, made full screen). A Wayland compositor applies such a
// change, mutter its placement too, only with the next frame the window commits: Qt repaints
// the title bar it draws itself but may not commit it, which left windows at the screen's
// corner, inactive, until something in them was repainted; Qt 6.4 answers KWin's window menu
// without a frame, which left the window unmovable until its next repaint.
// Every frame committed while the compositor still holds the earlier ones takes Qt a whole new
// buffer, so a window that paints anything after the change has committed its frame already,
// changes that come together get one frame, the frame for an exposure waits for the window's
// next frame from the window system (on Wayland, until the compositor has shown the one
// before), and on Wayland an activation gets none once the window has committed a frame since
// the configure that told it.
class FrameOnWindowChange : public QObject {
public:
    // Watches all of the application's windows, from now on; once is enough.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FrameOnWindowChange();
    static QWidget* widgetOf(const QWindow* window);
    enum Timing { AtOnce, AtNextFrame };
    void changed(QWidget* window, Timing timing);

    // The windows changed since they last painted, and the native windows whose next frame is
    // asked for.
    QSet<QWidget*> m_waiting;
    QSet<const QObject*> m_asked;
    // The windows that painted since the window system last configured them.
    QSet<QWidget*> m_paintedSinceConfigure;
};

#endif // BREVANTA_TOOLKIT_FRAMECOMMIT_H
