/*
 * Compares screenshots with the pictures they should show, and measures how much fine detail they
 * hold. Colour comparisons convert both sides to 32-bit RGB first, so channels are read alike
 * whatever format came in; detail is measured on 8-bit grey. mismatch() judges single pixels and
 * can take a mask built by ignoring(), while the quarter and band measures share one averaging
 * loop and differ only in how they number the parts. tooLittleDetail() sets the detail of a shot
 * against that of a blown-up picture. Nothing is kept between calls.
 */
#include "imagemeasures.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <cstdlib>

QString Mismatch::describe() const
{
    if (pixels == 0)
        return QStringLiteral("no pixel differs");
    return QStringLiteral("%1 pixels differ, within x %2..%3, y %4..%5")
        .arg(pixels)
        .arg(bounds.left())
        .arg(bounds.right())
        .arg(bounds.top())
        .arg(bounds.bottom());
}

Mismatch mismatch(const QImage& shot, const QImage& expected, int tolerance, const QImage& ignored)
{
    Mismatch found;
    if (shot.size() != expected.size()) {
        // Minus one marks pictures of different sizes, so a check for 0 fails; the bounds stay
        // null.
        found.pixels = -1;
        return found;
    }
    const QImage a = shot.convertToFormat(QImage::Format_RGB32);
    const QImage b = expected.convertToFormat(QImage::Format_RGB32);
    // A mask of another size, such as the default null image, is left unused.
    const bool masked = ignored.size() == a.size();
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        const uchar* skip = masked ? ignored.constScanLine(y) : nullptr;
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = rowA[x];
            const QRgb q = rowB[x];
            if (std::abs(qRed(p) - qRed(q)) <= tolerance
                && std::abs(qGreen(p) - qGreen(q)) <= tolerance
                && std::abs(qBlue(p) - qBlue(q)) <= tolerance)
                continue;
            if (skip && skip[x])
                continue;
            ++found.pixels;
            // Uniting with a null rectangle gives the other one, so the first pixel found sets the
            // bounds and later ones stretch them.
            found.bounds |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

QImage ignoring(QSize size, const QList<QRect>& rects)
{
    QImage mask(size, QImage::Format_Grayscale8);
    mask.fill(0);
    for (QRect rect : rects) {
        // Clipped because the fill writes straight into the row's memory. A rectangle wholly
        // outside becomes empty, and its row loop does not run.
        rect &= mask.rect();
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            std::fill_n(mask.scanLine(y) + rect.left(), rect.width(), uchar(255));
    }
    return mask;
}

double detailEnergy(const QImage& image, QRect region)
{
    const QImage grey = image.copy(region).convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    int count = 0;
    // The outermost rows and columns lack a neighbour and are left out, so a region under 3 pixels
    // wide or high measures 0.
    for (int y = 1; y + 1 < grey.height(); ++y) {
        const uchar* above = grey.constScanLine(y - 1);
        const uchar* row = grey.constScanLine(y);
        const uchar* below = grey.constScanLine(y + 1);
        for (int x = 1; x + 1 < grey.width(); ++x) {
            // Even areas and steady slopes give 0; a pixel 10 brighter than its four equal
            // neighbours gives 40 and adds 1600 to the sum.
            const double laplacian = 4.0 * row[x] - row[x - 1] - row[x + 1] - above[x] - below[x];
            sum += laplacian * laplacian;
            ++count;
        }
    }
    return count ? sum / count : 0;
}

double meanDifference(const QImage& a, QRect inA, const QImage& b, QRect inB)
{
    const QImage pa = a.copy(inA).convertToFormat(QImage::Format_RGB32);
    const QImage pb = b.copy(inB).convertToFormat(QImage::Format_RGB32);
    // The largest mean there can be, so regions of unequal size or a null picture read as wholly
    // different.
    if (pa.size() != pb.size() || pa.isNull())
        return 255;
    double sum = 0;
    for (int y = 0; y < pa.height(); ++y) {
        for (int x = 0; x < pa.width(); ++x) {
            const QRgb p = pa.pixel(x, y);
            const QRgb q = pb.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q))
                + std::abs(qBlue(p) - qBlue(q));
        }
    }
    // Three channels per pixel: a single pixel off by 30 in red alone gives 10.
    return sum / (3.0 * pa.width() * pa.height());
}

namespace {

// The mean absolute difference per channel of each of `regions` parts of a shot against what
// it should show, each pixel of `expected` in the part `regionOf(x, y)` names. A pixel the shot
// lacks counts as 255.
template <typename RegionOf>
QList<double> regionDifferences(
    const QImage& shot, const QImage& expected, int regions, RegionOf regionOf)
{
    const QImage shown = shot.convertToFormat(QImage::Format_RGB32);
    const QImage wanted = expected.convertToFormat(QImage::Format_RGB32);
    QList<double> sums(regions, 0.0);
    QList<qint64> counts(regions, 0);
    // The expected picture sets the walk, so what a larger shot has beyond it is not looked at.
    for (int y = 0; y < wanted.height(); ++y) {
        for (int x = 0; x < wanted.width(); ++x) {
            // Indexes both lists, so it must lie from 0 to regions - 1.
            const int region = regionOf(x, y);
            const QRgb q = wanted.pixel(x, y);
            double difference = 255;
            if (shown.rect().contains(x, y)) {
                const QRgb p = shown.pixel(x, y);
                difference = (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q))
                                 + std::abs(qBlue(p) - qBlue(q)))
                    / 3.0;
            }
            sums[region] += difference;
            ++counts[region];
        }
    }
    // A part that got no pixel counts as 255, e.g. the left quarters of a picture one pixel wide,
    // whose middle is at 0.
    for (int region = 0; region < regions; ++region)
        sums[region] = counts[region] ? sums[region] / double(counts[region]) : 255;
    return sums;
}

} // namespace

QList<double> quarterDifferences(const QImage& shot, const QImage& expected)
{
    const int midX = expected.width() / 2;
    const int midY = expected.height() / 2;
    // The lower half adds 2 and the right half 1. In a 101 by 80 picture the middle is 50,40, so
    // pixel 50,10 falls in part 1, and the odd column goes to the right.
    return regionDifferences(
        shot, expected, 4, [&](int x, int y) { return (y < midY ? 0 : 2) + (x < midX ? 0 : 1); });
}

QList<double> bandDifferences(const QImage& shot, const QImage& expected, int rows)
{
    // Rounded up to count a shorter last band: 100 rows in bands of 30 make 4, the last of 10
    // rows.
    const int bands = rows > 0 ? (expected.height() + rows - 1) / rows : 0;
    return regionDifferences(shot, expected, bands, [&](int, int y) { return y / rows; });
}

QImage scaledUp(const QImage& image, qreal factor)
{
    // Each side is rounded by itself, e.g. 101 by 51 at 1.5 becomes 152 by 77; keeping the aspect
    // ratio could make one side shorter than that.
    return image.scaled(
        (QSizeF(image.size()) * factor).toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Rounds the edges, not the width and height, so that rectangles that touch still touch once
// scaled. At 1.5 a column at 1, one wide, becomes pixel 2 alone (1.5 to 2, 3 to 3), and its
// neighbour at 2 starts at 3. QRect's right and bottom are inclusive, hence the 1 added before
// scaling and taken off after.
QRect scaledRect(QRect logical, qreal factor)
{
    const QPoint topLeft(
        int(std::lround(logical.left() * factor)), int(std::lround(logical.top() * factor)));
    const QPoint end(int(std::lround((logical.right() + 1) * factor)),
        int(std::lround((logical.bottom() + 1) * factor)));
    return QRect(topLeft, end - QPoint(1, 1));
}

QStringList tooLittleDetail(const QList<DetailRegion>& regions, qreal scale)
{
    QStringList tooBlurred;
    for (const DetailRegion& region : regions) {
        const double sharp = detailEnergy(region.shot, region.rect);
        const double blownUp = detailEnergy(region.plainUp, region.plainRect);
        const QString measured
            = QStringLiteral("%1 at %2: detail %3, the 96-dpi picture blown up %4, ratio %5")
                  .arg(region.what)
                  .arg(scale)
                  .arg(sharp, 0, 'f', 1)
                  .arg(blownUp, 0, 'f', 1)
                  .arg(sharp / blownUp, 0, 'f', 2);
        qInfo("%s", qPrintable(measured));
        // Compared as a product, since the printed ratio is no finite number when the blown-up
        // detail is 0. With a least ratio of 1.5 and 40 blown up, the shot needs 60.
        if (!(sharp >= region.leastRatio * blownUp))
            tooBlurred.append(measured + QStringLiteral(" (at least %1)").arg(region.leastRatio));
    }
    return tooBlurred;
}
