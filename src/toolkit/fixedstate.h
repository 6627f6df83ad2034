#ifndef BREVANTA_TOOLKIT_FIXEDSTATE_H
#define BREVANTA_TOOLKIT_FIXEDSTATE_H

#include <QObject>

class QWidget;

// Keeps a top-level window of a fixed size in its normal state, framed: one that the window
// system makes full screen or maximised anyway (KWin's window menu offers "Fullscreen" for any
// window) is set back at once, so that it keeps its size, its place and its frame. A frame the
// compositor takes away ("No Titlebar and Frame") is asked back at once, or else comes back
// with a new window, which the compositor frames again. Minimised is left alone.
class FixedWindowState : public QObject {
public:
    explicit FixedWindowState(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void remake();

    QWidget* m_window;
    bool m_watchingFrame = false;
};

#endif // BREVANTA_TOOLKIT_FIXEDSTATE_H
