/*
 * Keeps pixmaps in insertion order: keep appends without looking for a duplicate size, and find
 * returns the oldest match.
 */
#include "renderings.h"

std::optional<QPixmap> Renderings::find(QSize deviceSize) const
{
    for (const auto& [keptSize, pixmap] : m_kept) {
        if (keptSize == deviceSize)
            return pixmap;
    }
    return std::nullopt;
}

void Renderings::keep(QSize deviceSize, const QPixmap& pixmap)
{
    if (m_kept.size() >= 4)
        m_kept.erase(m_kept.begin());
    m_kept.emplace_back(deviceSize, pixmap);
}
