#ifndef BREVANTA_TOOLKIT_FIXEDSTATE_H
#define BREVANTA_TOOLKIT_FIXEDSTATE_H

#include <QObject>

class QWidget;

// Keeps a top-level window of a fixed size in its normal state: one that the window system
// makes full screen or maximised anyway (KWin's window menu offers "Fullscreen" for any
// window) is set back at once, right after one frame in that state, so that it keeps its size,
// its place and its frame. Minimised is left alone.
class FixedWindowState : public QObject {
public:
    explicit FixedWindowState(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
};

#endif // BREVANTA_TOOLKIT_FIXEDSTATE_H
