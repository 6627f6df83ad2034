#ifndef BREVANTA_TOOLKIT_FIRSTFRAME_H
#define BREVANTA_TOOLKIT_FIRSTFRAME_H

#include <QObject>

#include <functional>

class QWidget;

// What the application object puts off until, or holds back for, the first frame.

// Once the window's first frame is painted, gives the program its icon and asks KWin, where it
// runs, to keep the frames of the fixed-size windows. The window manager takes the icon whenever
// it comes, and making it (Qt's icon engines, five pictures decoded for the window's icon
// property) would otherwise come before the first frame; nobody can take a frame away before it
// is shown.
class AfterFirstFrame : public QObject {
public:
    explicit AfterFirstFrame(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Holds the first paint of any window until `waitForFonts` returns, as that paint may draw
// text while the font database is still being filled on another thread.
class FontsBeforeFirstPaint : public QObject {
public:
    explicit FontsBeforeFirstPaint(std::function<void()> waitForFonts);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_waitForFonts;
};

#endif // BREVANTA_TOOLKIT_FIRSTFRAME_H
