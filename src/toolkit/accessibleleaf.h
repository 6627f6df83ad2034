#ifndef BREVANTA_TOOLKIT_ACCESSIBLELEAF_H
#define BREVANTA_TOOLKIT_ACCESSIBLELEAF_H

#include <QAccessibleInterface>

// What every light thing shown to assistive technology has in common: it has no children, no
// QObject of its own, and a name that is the program's to give, not the screen reader's.
class AccessibleLeaf : public QAccessibleInterface {
public:
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override { }
};

#endif // BREVANTA_TOOLKIT_ACCESSIBLELEAF_H
