#ifndef BREVANTA_TOOLKIT_FRAMECOMMIT_H
#define BREVANTA_TOOLKIT_FRAMECOMMIT_H

#include <QHash>
#include <QObject>
#include <QSet>

class QWidget;

// Paints a new frame of every top-level window whenever the window system changes its state
// (shown, activated or not, exposed, made full screen). A Wayland compositor applies such a
// change, mutter its placement too, only with the next frame the window commits: Qt repaints
// the title bar it draws itself but may not commit it, which left windows at the screen's
// corner, inactive, until something in them was repainted; Qt 6.4 answers KWin's window menu
// without a frame, which left the window unmovable until its next repaint.
// Where the platform can (Wayland), the change is applied by committing the window's surface
// again without a new frame, once the window has shown one at its present density: a frame
// committed while the compositor still holds the last one takes Qt a whole new window buffer.
// A change of the window's state (full screen, minimised) still gets a frame, as KWin places
// the window anew only with one.
class FrameOnWindowChange : public QObject {
public:
    // Watches all of the application's windows, from now on; once is enough.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FrameOnWindowChange();
    void repaintSoon(QWidget* window);
    // Applies the window's change by a frame of one pixel, or without a new frame.
    void commit(QWidget* window);

    // The device pixel ratio each shown window last painted at.
    QHash<QWidget*, qreal> m_paintedAt;
    // The windows whose state changed since they last painted: they want a new frame.
    QSet<QWidget*> m_needsBuffer;
};

#endif // BREVANTA_TOOLKIT_FRAMECOMMIT_H
