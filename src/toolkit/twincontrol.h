#ifndef BREVANTA_TOOLKIT_TWINCONTROL_H
#define BREVANTA_TOOLKIT_TWINCONTROL_H

#include "tcontrol.h"

#include "tfont.h"

#include <memory>
#include <vector>

class QWidget;
class QMouseEvent;
class QPaintEvent;
class ControlHost;

enum class TAlign { alNone, alClient };

// A control with a window of its own. It owns the components made with it as their owner,
// and paints its light child controls and routes the mouse to them: a press goes to the
// topmost visible child under the pointer, which then has the mouse, wherever the pointer
// goes, until the last button is released.
class TWinControl : public TControl {
public:
    explicit TWinControl(TWinControl* owner);
    ~TWinControl() override;

    QWidget* widget() const;

    void setParent(TWinControl* parent) override;
    void setBounds(int left, int top, int width, int height) override;
    void setVisible(bool visible) override;
    void setAlign(TAlign align);
    TAlign align() const { return m_align; }

    int clientWidth() const;
    int clientHeight() const;

    TColor color() const { return m_color; }
    void setColor(TColor color);

    // The light children from the bottom of the stacking order up.
    const std::vector<TControl*>& controls() const { return m_children; }
    // The topmost visible light child whose box holds the point, if any.
    TControl* controlAt(QPoint point) const;
    int componentCount() const { return int(m_components.size()); }

    void invalidateRect(const QRect& rect);
    void paint(QPainter& painter) override;

    // Drops the mouse capture of whichever control has it, as before an error box.
    static void cancelMouseCapture();

protected:
    // For a top-level window, made by TForm.
    TWinControl(TWinControl* owner, std::unique_ptr<ControlHost> host);

private:
    friend class TControl;
    friend class ControlHost;

    void insertComponent(TControl* component);
    void insertChild(TControl* child);
    void removeChild(TControl* child);
    void realignChildren();

    void handlePaint(QPaintEvent* event);
    TControl* capturePressed(QMouseEvent* event);
    void handlePress(QMouseEvent* event);
    void handleMove(QMouseEvent* event);
    void handleRelease(QMouseEvent* event);
    void handleDoubleClick(QMouseEvent* event);
    void handleLeave();
    void setHovered(TControl* control);
    void forget(TControl* control);

    std::unique_ptr<ControlHost> m_host;
    std::vector<std::unique_ptr<TControl>> m_components;
    std::vector<TControl*> m_children;
    std::vector<TWinControl*> m_windowedChildren;
    TControl* m_captured = nullptr;
    TControl* m_hovered = nullptr;
    TAlign m_align = TAlign::alNone;
    TColor m_color = TColor::clBtnFace;
};

#endif // BREVANTA_TOOLKIT_TWINCONTROL_H
