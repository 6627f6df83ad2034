#ifndef BREVANTA_TOOLKIT_DRAWNFRAME_H
#define BREVANTA_TOOLKIT_DRAWNFRAME_H

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QWidget>

// The frame of a window whose window manager draws none (a Wayland compositor without
// server-side decorations, such as GNOME's mutter), drawn by the program: a border and a title
// bar with the title, a minimise button where the flags ask for one, and a close button. Qt's
// own title bar there always offers maximise, which a window of a fixed size must not. The frame
// holds the window's client widget, keeps to its size, and is the top-level window in its place;
// a press on the title bar moves the window, a right-click opens the desktop's window menu, and
// nothing maximises it.
class DrawnFrame : public QWidget {
public:
    // Whole device pixels at the usual fractional scales (1.25, 1.5, 1.75), so that the client
    // area is drawn on the pixel grid there.
    static constexpr QMargins margins { 4, 32, 4, 4 };

    static constexpr Qt::WindowFlags mainWindow = Qt::Window | Qt::FramelessWindowHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

    // A window of `flags` (frameless) holding `client`; with a `parent`, it is that window's.
    explicit DrawnFrame(
        QWidget* client, QWidget* parent = nullptr, Qt::WindowFlags flags = mainWindow);
    ~DrawnFrame() override;

    // The client area keeps a fixed size; the frame is that much larger.
    void setClientSize(QSize size);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Button { None, Minimise, Close };
    QList<Button> buttons() const;
    QRect buttonRect(Button button) const;
    Button buttonAt(QPoint point) const;

    QPointer<QWidget> m_client;
    Button m_pressed = Button::None;
};

#endif // BREVANTA_TOOLKIT_DRAWNFRAME_H
