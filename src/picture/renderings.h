#ifndef BREVANTA_PICTURE_RENDERINGS_H
#define BREVANTA_PICTURE_RENDERINGS_H

#include <QPixmap>
#include <QSize>

#include <optional>
#include <utility>
#include <vector>

// The few scaled renderings of one picture kept for reuse, by device size. A control is seldom
// drawn at more than a couple of sizes (one per screen density), so the oldest goes beyond four.
class Renderings {
public:
    // The rendering kept at this size, if one is.
    std::optional<QPixmap> find(QSize deviceSize) const;
    void keep(QSize deviceSize, const QPixmap& pixmap);

private:
    std::vector<std::pair<QSize, QPixmap>> m_kept;
};

#endif // BREVANTA_PICTURE_RENDERINGS_H
