#ifndef BREVANTA_TOOLKIT_TCONTROL_H
#define BREVANTA_TOOLKIT_TCONTROL_H

#include "controlcontainer.h"
#include "events.h"
#include "tobject.h"

#include <QRect>
#include <QString>

class QPainter;

// A light control: its parent window paints it and finds it under the mouse. Place and size
// are in the parent's client coordinates. Every control is owned by a window and released
// with it.
class TControl : public TObject {
public:
    explicit TControl(ControlContainer* owner);
    ~TControl() override;

    TWinControl* owner() const { return m_owner ? m_owner->window() : nullptr; }
    TWinControl* parent() const { return m_parent ? m_parent->window() : nullptr; }
    // Puts the control on top of the parent's other light controls.
    virtual void setParent(ControlContainer* parent);

    int left() const { return m_bounds.x(); }
    int top() const { return m_bounds.y(); }
    int width() const { return m_bounds.width(); }
    int height() const { return m_bounds.height(); }
    QRect boundsRect() const { return m_bounds; }
    void setLeft(int left) { setBounds(left, top(), width(), height()); }
    void setTop(int top) { setBounds(left(), top, width(), height()); }
    void setWidth(int width) { setBounds(left(), top(), width, height()); }
    void setHeight(int height) { setBounds(left(), top(), width(), height); }
    virtual void setBounds(int left, int top, int width, int height);

    bool visible() const { return m_visible; }
    virtual void setVisible(bool visible);

    // What a screen reader calls the control, as the form's designer names it. A control
    // without a name is decoration, left out of what assistive technology sees; a flat button
    // goes by its caption.
    QString accessibleName() const { return m_accessibleName; }
    void setAccessibleName(const QString& name);

    // Repaints the control's box on its parent.
    void invalidate();

    virtual void paint(QPainter& painter) = 0;

    // Mouse input, with X and Y relative to the control's top-left corner.
    virtual void mouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void mouseMove(TShiftState shift, int x, int y);
    virtual void mouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void dblClick();
    virtual void mouseEnter();
    virtual void mouseLeave();

private:
    friend class TWinControl;

    ControlContainer* m_owner;
    ControlContainer* m_parent = nullptr;
    QRect m_bounds { 0, 0, 0, 0 };
    bool m_visible = true;
    QString m_accessibleName;
};

#endif // BREVANTA_TOOLKIT_TCONTROL_H
