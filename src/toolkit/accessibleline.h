#ifndef BREVANTA_TOOLKIT_ACCESSIBLELINE_H
#define BREVANTA_TOOLKIT_ACCESSIBLELINE_H

#include "accessibleleaf.h"

#include <vector>

class TImage;
struct PrintedLine;

// What assistive technology sees of a line of text printed in a picture: a piece of static
// text, with the Text interface, that lies on the picture where the line is drawn and beside
// it in the tree, so that whatever finds the object under the pointer finds the line there.
// Made by the picture's own interface, which it follows in being shown or covered.
class AccessibleLine : public AccessibleLeaf, public QAccessibleTextInterface {
public:
    AccessibleLine(QAccessibleInterface* picture, const TImage* image, int index);

    // The picture's control is gone: the line is no longer valid.
    void detach()
    {
        m_picture = nullptr;
        m_image = nullptr;
    }

    bool isValid() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text type) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // The Text interface: read only, without a caret or a selection of its own.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    const TImage* image() const;
    const PrintedLine* line() const;
    // The line's box on the screen, and where each of its characters begins in it.
    QRectF screenBox() const;
    std::vector<qreal> characterEdges() const;

    QAccessibleInterface* m_picture;
    const TImage* m_image;
    int m_index;
};

#endif // BREVANTA_TOOLKIT_ACCESSIBLELINE_H
