#ifndef BREVANTA_TOOLKIT_ACCESSIBLEHOST_H
#define BREVANTA_TOOLKIT_ACCESSIBLEHOST_H

#include <QAccessibleWidget>

#include <vector>

class ControlHost;
class TControl;
class TWinControl;

// What assistive technology sees of a windowed control: a window (the form) or a panel, whose
// children are what lies on it from the top down: first the windows shown on it, which cover
// everything else, then its exposed light controls from the top of the stacking order down,
// each after the lines printed on it. Every way of finding the object under a point meets the
// topmost one first: asking childAt(), and walking the children in order, taking the first
// shown one whose box holds the point, as some screen readers do.
class AccessibleHost : public QAccessibleWidget {
public:
    explicit AccessibleHost(ControlHost* host);

    // Makes Qt ask this class for the interface of every window host, and has the light
    // controls report their changes to AccessibleControl; once is enough.
    static void install();

    QString text(QAccessible::Text type) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    TWinControl* control() const;
    std::vector<QAccessibleInterface*> children() const;
};

#endif // BREVANTA_TOOLKIT_ACCESSIBLEHOST_H
