/*
 * Answers questions about one line of text printed in a picture, looking the line up in the TImage
 * each time through line() and keeping only its index. screenBox() carries the line's box from the
 * picture's units to the screen, and characterEdges() divides that box among the characters; the
 * character boxes and the search for a character under a point rest on these two. After detach()
 * the lookup gives null, and the text and boxes come back empty.
 */
#include "accessibleline.h"

#include "timage.h"
#include "twincontrol.h"

#include <QFontMetricsF>
#include <QWidget>

#include <algorithm>

AccessibleLine::AccessibleLine(QAccessibleInterface* picture, const TImage* image, int index)
    : m_picture(picture)
    , m_image(image)
    , m_index(index)
{
}

const TImage* AccessibleLine::image() const
{
    return m_image;
}

const PrintedLine* AccessibleLine::line() const
{
    const TImage* picture = image();
    // The index can lie past the end if the picture now has fewer lines; the line then counts as
    // gone.
    if (!picture || m_index >= int(picture->printedText().size()))
        return nullptr;
    return &picture->printedText()[m_index];
}

QRectF AccessibleLine::screenBox() const
{
    const PrintedLine* printed = line();
    const TImage* picture = image();
    // An empty picture is turned away here because the scales below divide by its width and
    // height.
    if (!printed || !picture->parent() || picture->picture().isEmpty())
        return {};
    // The line is where the picture is drawn, scaled with it, and no further than the control.
    const QRectF drawn = picture->pictureBounds();
    // A picture 700 wide drawn 350 wide gives a scale of 0.5: with the drawing's left edge at 10,
    // a line at 100 that is 200 wide lands at 60 and is 100 wide.
    const qreal sx = drawn.width() / picture->picture().width();
    const qreal sy = drawn.height() / picture->picture().height();
    const QRectF box = printed->box;
    const QRectF inParent = QRectF(drawn.left() + box.left() * sx, drawn.top() + box.top() * sy,
                                box.width() * sx, box.height() * sy)
        & QRectF(picture->boundsRect());
    const QPoint origin = picture->parent()->widget()->mapToGlobal(QPoint(0, 0));
    return inParent.translated(origin);
}

// Gives one edge more than there are characters, the first being 0. Measured edges 0, 5, 12 in a
// box 24 wide are doubled to 0, 10, 24.
std::vector<qreal> AccessibleLine::characterEdges() const
{
    // Measured in the line's typeface, then fitted to its box, so that the last character
    // ends where the line does.
    const PrintedLine* printed = line();
    if (!printed)
        return {};
    const QFontMetricsF metrics(printed->font);
    std::vector<qreal> edges { 0 };
    // Each prefix is measured whole, not character by character, so that kerning between
    // neighbours is counted.
    for (qsizetype end = 1; end <= printed->text.size(); ++end)
        edges.push_back(metrics.horizontalAdvance(printed->text.left(end)));
    const qreal width = screenBox().width();
    // Text without any width, such as an empty line, is left unscaled to avoid dividing by zero.
    if (edges.back() > 0) {
        const qreal scale = width / edges.back();
        for (qreal& edge : edges)
            edge *= scale;
    }
    return edges;
}

bool AccessibleLine::isValid() const
{
    return line();
}

QWindow* AccessibleLine::window() const
{
    return m_picture ? m_picture->window() : nullptr;
}

QAccessibleInterface* AccessibleLine::parent() const
{
    // The picture's parent, not the picture, so the line is the picture's sibling, as
    // AccessibleHost lists it.
    return m_picture ? m_picture->parent() : nullptr;
}

QString AccessibleLine::text(QAccessible::Text type) const
{
    const PrintedLine* printed = line();
    return printed && type == QAccessible::Name ? printed->text : QString();
}

QRect AccessibleLine::rect() const
{
    return screenBox().toAlignedRect();
}

QAccessible::Role AccessibleLine::role() const
{
    return QAccessible::StaticText;
}

QAccessible::State AccessibleLine::state() const
{
    if (!m_picture) {
        QAccessible::State gone;
        gone.invisible = true;
        return gone;
    }
    // Taken from the picture at each call, so the line is hidden or covered exactly when the
    // picture is.
    QAccessible::State state = m_picture->state();
    state.readOnly = true;
    return state;
}

void* AccessibleLine::interface_cast(QAccessible::InterfaceType type)
{
    return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                              : nullptr;
}

void AccessibleLine::selection(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

int AccessibleLine::selectionCount() const
{
    return 0;
}

void AccessibleLine::addSelection(int, int) { }

void AccessibleLine::removeSelection(int) { }

void AccessibleLine::setSelection(int, int, int) { }

int AccessibleLine::cursorPosition() const
{
    return 0;
}

void AccessibleLine::setCursorPosition(int) { }

QString AccessibleLine::text(int startOffset, int endOffset) const
{
    const PrintedLine* printed = line();
    if (!printed)
        return {};
    const int count = int(printed->text.size());
    const int start = std::clamp(startOffset, 0, count);
    // A negative end means the end of the line: (3, -1) on ten characters gives the last seven. An
    // end before the start gives an empty string.
    const int end = endOffset < 0 ? count : std::clamp(endOffset, start, count);
    return printed->text.mid(start, end - start);
}

int AccessibleLine::characterCount() const
{
    const PrintedLine* printed = line();
    return printed ? int(printed->text.size()) : 0;
}

QRect AccessibleLine::characterRect(int offset) const
{
    const std::vector<qreal> edges = characterEdges();
    // Three characters have four edges, so offset 2 is the last one accepted.
    if (offset < 0 || offset + 1 >= int(edges.size()))
        return {};
    const QRectF box = screenBox();
    return QRectF(
        box.left() + edges[offset], box.top(), edges[offset + 1] - edges[offset], box.height())
        .toAlignedRect();
}

int AccessibleLine::offsetAtPoint(const QPoint& point) const
{
    const QRectF box = screenBox();
    if (!box.contains(point))
        return -1;
    const std::vector<qreal> edges = characterEdges();
    const qreal x = point.x() - box.left();
    // The character whose span holds the point: the last one that begins at or before it.
    const auto after = std::upper_bound(edges.begin(), edges.end(), x);
    // With edges 0, 10, 24, an x of 10 finds the edge at index 2 and gives character 1. The clamp
    // keeps a point on the right edge in the last character, and gives 0 for an empty line.
    return std::clamp(int(after - edges.begin()) - 1, 0, std::max(0, int(edges.size()) - 2));
}

void AccessibleLine::scrollToSubstring(int, int)
{
    // The picture does not scroll.
}

// The whole line is reported as a single run without attributes, whatever the offset.
QString AccessibleLine::attributes(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}
