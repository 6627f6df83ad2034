#ifndef BREVANTA_TOOLKIT_TWINCONTROL_H
#define BREVANTA_TOOLKIT_TWINCONTROL_H

#include "controlcontainer.h"
#include "hostedwindow.h"
#include "tcontrol.h"
#include "tfont.h"

#include <QtGlobal>

#include <memory>
#include <vector>

class QWidget;
class ControlHost;
class MouseRouter;

enum class TAlign { alNone, alClient };

// A control with a window of its own. It owns the components made with it as their owner,
// and paints its light child controls; its window's MouseRouter hands them the mouse.
class TWinControl : public TControl, public ControlContainer, private HostedWindow {
public:
    explicit TWinControl(TWinControl* owner);
    ~TWinControl() override;

    QWidget* widget() const;

    void setParent(ControlContainer* parent) override;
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

    TWinControl* window() override { return this; }
    void invalidateRect(const QRect& rect) override;
    void paint(QPainter& painter) override;

protected:
    // For a top-level window, made by TForm.
    TWinControl(TWinControl* owner, Qt::WindowFlags flags);

private:
    void insertComponent(TControl* component) override;
    void insertChild(TControl* child) override;
    void removeChild(TControl* child) override;
    void realignChildren();
    MouseRouter& mouse() const;

    void paintWindow(QPaintEvent* event) override;
    void windowResized() override;

    std::vector<std::unique_ptr<TControl>> m_components;
    std::vector<TControl*> m_children;
    std::vector<TWinControl*> m_windowedChildren;
    // After the light children, whom its mouse router reads.
    std::unique_ptr<ControlHost> m_host;
    TAlign m_align = TAlign::alNone;
    TColor m_color = TColor::clBtnFace;
};

#endif // BREVANTA_TOOLKIT_TWINCONTROL_H
