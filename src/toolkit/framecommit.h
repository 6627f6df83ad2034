#ifndef BREVANTA_TOOLKIT_FRAMECOMMIT_H
#define BREVANTA_TOOLKIT_FRAMECOMMIT_H

#include <QObject>
#include <QPointer>

class QWidget;

// Paints a new frame of a top-level window whenever the window system changes its state
// (shown, activated or not, exposed). A Wayland compositor applies such a change, mutter its
// placement too, only with the next frame the window commits: Qt repaints the title bar it
// draws itself but may not commit it, which left the window at the screen's corner, inactive,
// until something in it was repainted.
class FrameOnWindowChange : public QObject {
public:
    explicit FrameOnWindowChange(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void repaintSoon();

    QPointer<QWidget> m_window;
    bool m_pending = false;
};

#endif // BREVANTA_TOOLKIT_FRAMECOMMIT_H
