/*
 * Draws a captioned button and turns a left press and release into a click. The press sets m_down,
 * moves while it is held keep m_inside current, and the release clears both and calls click() if
 * it fell inside the box. Entering and leaving set m_hot, which brings up the bevel of a flat
 * button.
 */
#include "tspeedbutton.h"

#include "controlchanges.h"

#include <QPainter>

TSpeedButton::TSpeedButton(ControlContainer* owner)
    : TControl(owner)
{
    setBounds(0, 0, 23, 22);
}

void TSpeedButton::setCaption(const QString& caption)
{
    m_caption = caption;
    invalidate();
    // Reported as an addition because the caption is the name a flat button goes by for screen
    // readers.
    if (ControlChanges* changes = controlChanges())
        changes->added(this);
}

void TSpeedButton::setFont(const TFont& font)
{
    m_font = font;
    invalidate();
}

void TSpeedButton::setFlat(bool flat)
{
    m_flat = flat;
    invalidate();
}

void TSpeedButton::paint(QPainter& painter)
{
    const QRect box = boundsRect();
    const bool pressed = down();
    if (!m_flat || m_hot || pressed) {
        // A one-pixel bevel: raised while the pointer is over the button, sunken while held.
        const QColor light(255, 255, 255, 200);
        const QColor dark(0, 0, 0, 160);
        const QColor topLeft = pressed ? dark : light;
        const QColor bottomRight = pressed ? light : dark;
        const QRect edge = box.adjusted(0, 0, -1, -1);
        painter.setPen(topLeft);
        painter.drawLine(edge.topLeft(), edge.topRight());
        painter.drawLine(edge.topLeft(), edge.bottomLeft());
        // Drawn second, so the two corners shared with the first pair of lines take this colour.
        painter.setPen(bottomRight);
        painter.drawLine(edge.bottomLeft(), edge.bottomRight());
        painter.drawLine(edge.topRight(), edge.bottomRight());
    }
    painter.setFont(toQFont(m_font));
    painter.setPen(toQColor(m_font.color));
    const QRect text = pressed ? box.translated(1, 1) : box;
    painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, m_caption);
}

void TSpeedButton::mouseDown(TMouseButton button, TShiftState, int, int)
{
    if (button != TMouseButton::mbLeft)
        return;
    m_down = true;
    m_inside = true;
    invalidate();
}

void TSpeedButton::mouseMove(TShiftState, int x, int y)
{
    const bool inside = QRect(0, 0, width(), height()).contains(x, y);
    // Repaints only when the held pointer crosses the edge, not on every move.
    if (m_down && inside != m_inside) {
        m_inside = inside;
        invalidate();
    }
}

void TSpeedButton::mouseUp(TMouseButton button, TShiftState, int x, int y)
{
    if (button != TMouseButton::mbLeft || !m_down)
        return;
    // Judged by the release point itself, not by the last move: at 23 by 22, x from 0 to 22 and y
    // from 0 to 21 count as inside.
    const bool clicked = QRect(0, 0, width(), height()).contains(x, y);
    m_down = false;
    m_inside = false;
    invalidate();
    // Comes last, so that the button is already up if the handler throws or opens a window.
    if (clicked)
        click();
}

void TSpeedButton::click()
{
    if (OnClick)
        OnClick(this);
}

void TSpeedButton::mouseEnter()
{
    m_hot = true;
    invalidate();
}

void TSpeedButton::mouseLeave()
{
    m_hot = false;
    invalidate();
}
