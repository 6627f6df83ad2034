#ifndef BREVANTA_TOOLKIT_TIMAGE_H
#define BREVANTA_TOOLKIT_TIMAGE_H

#include "picture/drawrect.h"
#include "printedtext.h"
#include "tcontrol.h"
#include "tpicture.h"

#include <functional>

// The picture control: shows a picture by the drawing rule of drawnRect() and hands the
// mouse to its event slots.
class TImage : public TControl {
public:
    explicit TImage(ControlContainer* owner);

    TPicture& picture() { return m_picture; }
    const TPicture& picture() const { return m_picture; }

    bool stretch() const { return m_mode.stretch; }
    bool proportional() const { return m_mode.proportional; }
    bool center() const { return m_mode.center; }
    void setStretch(bool stretch);
    void setProportional(bool proportional);
    void setCenter(bool center);

    // Where the picture is drawn, in the parent's coordinates.
    QRect pictureBounds() const;

    // The text printed in the picture, which screen readers read out line by line where the
    // picture shows it. Laid out from its source when first asked for, as only a screen reader
    // asks, so that a program nobody reads out does not measure the lines at start.
    const PrintedText& printedText() const;
    void setPrintedText(std::function<PrintedText()> source);

    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnDblClick;

    void paint(QPainter& painter) override;
    void mouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void mouseMove(TShiftState shift, int x, int y) override;
    void mouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void dblClick() override;

private:
    TPicture m_picture;
    TDrawMode m_mode;
    mutable std::function<PrintedText()> m_printedSource;
    mutable PrintedText m_printedText;
};

#endif // BREVANTA_TOOLKIT_TIMAGE_H
