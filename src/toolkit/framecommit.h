#ifndef BREVANTA_TOOLKIT_FRAMECOMMIT_H
#define BREVANTA_TOOLKIT_FRAMECOMMIT_H

#include <QObject>

class QWidget;

// Paints a new frame of every top-level window whenever the window system changes its state
// (shown, activated or not, exposed, made full screen). A Wayland compositor applies such a
// change, mutter its placement too, only with the next frame the window commits: Qt repaints
// the title bar it draws itself but may not commit it, which left windows at the screen's
// corner, inactive, until something in them was repainted; Qt 6.4 answers KWin's window menu
// without a frame, which left the window unmovable until its next repaint.
class FrameOnWindowChange : public QObject {
public:
    // Watches all of the application's windows, from now on; once is enough.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FrameOnWindowChange();
    void repaintSoon(QWidget* window);
};

#endif // BREVANTA_TOOLKIT_FRAMECOMMIT_H
