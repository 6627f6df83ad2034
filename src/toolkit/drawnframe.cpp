#include "drawnframe.h"

#include "platform/platform.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <utility>

namespace {

constexpr int buttonSize = 18;
constexpr int buttonSpacing = 5;
constexpr int buttonsRightMargin = 8;

} // namespace

DrawnFrame::DrawnFrame(QWidget* client, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags | Qt::FramelessWindowHint)
    , m_client(client)
{
    client->setParent(this);
    client->move(margins.left(), margins.top());
    // A client that sizes itself (a message box, as it is shown) takes its frame along.
    client->installEventFilter(this);
    client->show();
    // What the frame paints is all its own, and the client covers the rest.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

DrawnFrame::~DrawnFrame()
{
    // The client belongs to the control that made it, which deletes it.
    if (m_client && m_client->parentWidget() == this) {
        // Left as a child, the client would be deleted along with the frame.
        m_client->hide();
        m_client->setParent(nullptr);
    }
}

void DrawnFrame::setClientSize(QSize size)
{
    m_client->setFixedSize(size);
    // A client of 400 by 300 gives a frame of 408 by 336.
    setFixedSize(size.grownBy(margins));
}

bool DrawnFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_client && event->type() == QEvent::Resize)
        setFixedSize(m_client->size().grownBy(margins));
    return false;
}

QList<DrawnFrame::Button> DrawnFrame::buttons() const
{
    if (windowFlags().testFlag(Qt::WindowMinimizeButtonHint))
        return { Button::Minimise, Button::Close };
    return { Button::Close };
}

QRect DrawnFrame::buttonRect(Button button) const
{
    // In a frame 408 wide, Close starts at x 382 and Minimise at 359, both at y 7.
    const int fromRight = buttonsRightMargin + buttonSize
        + (button == Button::Minimise ? buttonSize + buttonSpacing : 0);
    return QRect(width() - fromRight, (margins.top() - buttonSize) / 2, buttonSize, buttonSize);
}

DrawnFrame::Button DrawnFrame::buttonAt(QPoint point) const
{
    for (const Button button : buttons()) {
        if (buttonRect(button).contains(point))
            return button;
    }
    return Button::None;
}

void DrawnFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette::ColorGroup group = isActiveWindow() ? QPalette::Active : QPalette::Disabled;
    painter.fillRect(rect(), palette().color(QPalette::Active, QPalette::Window));

    const QColor ink = palette().color(group, QPalette::WindowText);
    const QRect titleBar(0, 0, width(), margins.top());
    QFont font = painter.font();
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(ink);
    const QRect titleSpace(titleBar.left() + 40, titleBar.top(),
        buttonRect(buttons().first()).left() - buttonSpacing - 40, titleBar.height());
    painter.drawText(titleSpace.intersected(titleBar), Qt::AlignCenter, windowTitle());

    QPen pen(ink, 2);
    painter.setPen(pen);
    for (const Button button : buttons()) {
        const QRectF glyph = QRectF(buttonRect(button)).adjusted(5, 5, -5, -5);
        if (button == Button::Close) {
            painter.drawLine(glyph.topLeft(), glyph.bottomRight());
            painter.drawLine(glyph.bottomLeft(), glyph.topRight());
        } else {
            painter.drawLine(glyph.bottomLeft(), glyph.bottomRight());
        }
    }
}

void DrawnFrame::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (at.y() >= margins.top() || !windowHandle())
        return;
    // As on the title bars the desktop draws: the left button moves the window (or presses a
    // button of it), the right one opens the window menu.
    if (event->button() == Qt::LeftButton) {
        m_pressed = buttonAt(at);
        if (m_pressed == Button::None)
            windowHandle()->startSystemMove();
    } else if (event->button() == Qt::RightButton && buttonAt(at) == Button::None) {
        platform::showWindowMenu(windowHandle(), *event);
    }
}

void DrawnFrame::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The right-click's window menu needs to have heard the press; again as the pointer comes
    // in, should the seat have had no pointer before.
    platform::prepareWindowMenu();
}

void DrawnFrame::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    platform::prepareWindowMenu();
}

void DrawnFrame::mouseReleaseEvent(QMouseEvent* event)
{
    // Cleared first, so that any release ends the press. Sliding off the button before letting go
    // cancels it; None matching None passes the check below and does nothing.
    const Button pressed = std::exchange(m_pressed, Button::None);
    if (event->button() != Qt::LeftButton || pressed != buttonAt(event->position().toPoint()))
        return;
    if (pressed == Button::Minimise)
        showMinimized();
    else if (pressed == Button::Close)
        close();
}

void DrawnFrame::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A window of a fixed size: a double-click on its title bar maximises nothing.
    event->accept();
}

void DrawnFrame::changeEvent(QEvent* event)
{
    // These changes affect only the title's ink and text, so the bar alone is repainted.
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowTitleChange)
        update(0, 0, width(), margins.top());
    QWidget::changeEvent(event);
}
