#ifndef BREVANTA_TOOLKIT_TSPEEDBUTTON_H
#define BREVANTA_TOOLKIT_TSPEEDBUTTON_H

#include "tcontrol.h"
#include "tfont.h"

#include <QString>

// The flat button: only its caption shows, on whatever lies beneath; a frame appears while
// the pointer is over it or it is held down. It never takes the keyboard focus. A click is a
// left press on it released over it.
class TSpeedButton : public TControl {
public:
    explicit TSpeedButton(ControlContainer* owner);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    const TFont& font() const { return m_font; }
    void setFont(const TFont& font);
    bool flat() const { return m_flat; }
    void setFlat(bool flat);

    bool hot() const { return m_hot; }
    bool down() const { return m_down && m_inside; }

    TNotifyEvent OnClick;
    // What a click on the button does; a screen reader's press action does the same.
    void click();

    void paint(QPainter& painter) override;
    void mouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void mouseMove(TShiftState shift, int x, int y) override;
    void mouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void mouseEnter() override;
    void mouseLeave() override;

private:
    QString m_caption;
    TFont m_font;
    bool m_flat = false;
    bool m_hot = false;
    bool m_down = false;
    bool m_inside = false;
};

#endif // BREVANTA_TOOLKIT_TSPEEDBUTTON_H
