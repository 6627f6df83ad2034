/*
 * Paints a picture inside the control's box and passes mouse input to the event slots that are
 * set. The picture and the three mode flags decide the target rectangle, and changing any of them
 * asks for a repaint. Printed text is kept apart from this: a source function is stored and run
 * only when the text is first read.
 */
#include "timage.h"

#include "controlchanges.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>

#include <utility>

TImage::TImage(ControlContainer* owner)
    : TControl(owner)
{
    setBounds(0, 0, 105, 105);
    m_picture.OnChange = [this] { invalidate(); };
}

void TImage::setStretch(bool stretch)
{
    m_mode.stretch = stretch;
    invalidate();
}

void TImage::setProportional(bool proportional)
{
    m_mode.proportional = proportional;
    invalidate();
}

void TImage::setCenter(bool center)
{
    m_mode.center = center;
    invalidate();
}

QRect TImage::pictureBounds() const
{
    // drawnRect() sees only sizes, so its result is relative to the control's corner and is moved
    // to the parent's coordinates here.
    return drawnRect(m_picture.size(), boundsRect().size(), m_mode).translated(left(), top());
}

const PrintedText& TImage::printedText() const
{
    if (m_printedSource) {
        m_printedText = m_printedSource();
        // Cleared only after the source has returned: it runs once for each setPrintedText(), but
        // one that throws is asked again next time.
        m_printedSource = nullptr;
    }
    return m_printedText;
}

void TImage::setPrintedText(std::function<PrintedText()> source)
{
    m_printedSource = std::move(source);
    m_printedText.clear();
    if (ControlChanges* changes = controlChanges())
        changes->textChanged(this);
}

void TImage::paint(QPainter& painter)
{
    if (m_picture.isEmpty())
        return;
    const QRect target = pictureBounds();
    // Drawn from the picture at the screen's own density, so that it stays sharp there.
    const qreal ratio = painter.device()->devicePixelRatioF();
    const QPixmap pixmap = m_picture.rendered(deviceSizeOf(target.size(), ratio));
    if (pixmap.isNull())
        return;
    painter.save();
    // Intersecting keeps the clip already set on the painter, and nothing is drawn outside the
    // control's box even if the target is larger.
    painter.setClipRect(boundsRect(), Qt::IntersectClip);
    painter.drawPixmap(QRectF(target), pixmap, QRectF(pixmap.rect()));
    painter.restore();
}

void TImage::mouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TImage::mouseMove(TShiftState shift, int x, int y)
{
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

void TImage::mouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

void TImage::dblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}
