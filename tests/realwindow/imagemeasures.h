#ifndef BREVANTA_TESTS_REALWINDOW_IMAGEMEASURES_H
#define BREVANTA_TESTS_REALWINDOW_IMAGEMEASURES_H

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

// Where a screenshot and what it should show disagree: pixels off by more than a tolerance in
// any colour channel, except where the mask (8-bit, of the same size) is not 0.
struct Mismatch {
    int pixels = 0;
    QRect bounds;
    QString describe() const;
};
Mismatch mismatch(const QImage& shot, const QImage& expected, int tolerance = 3,
    const QImage& ignored = QImage());
// A mask for mismatch() that leaves out the given rectangles.
QImage ignoring(QSize size, const QList<QRect>& rects);

// How much fine detail a region holds: the mean squared Laplacian of its luminance. A picture
// drawn at the screen's density holds more of it than a 96-dpi one scaled up.
double detailEnergy(const QImage& image, QRect region);
// The mean absolute difference per channel between two images' regions of one size.
double meanDifference(const QImage& a, QRect inA, const QImage& b, QRect inB);
// The mean absolute difference per channel of each quarter of a window's shot (top left, top
// right, bottom left, bottom right) against what it should show, of the same size: the whole
// window is judged, so a window drawn only in part, or partly off the screen (black or
// transparent there), fails in the quarters it lacks. A part the shot lacks counts as 255.
QList<double> quarterDifferences(const QImage& shot, const QImage& expected);
// The same of each band of `rows` rows across the shot, top to bottom (the last one may be
// shorter): a strip missing along the top or bottom edge, too thin to move a quarter's mean
// far, shows in full in the bands it covers.
QList<double> bandDifferences(const QImage& shot, const QImage& expected, int rows);
// An image scaled by a factor, as a 96-dpi screenshot would be blown up.
QImage scaledUp(const QImage& image, qreal factor);
QRect scaledRect(QRect logical, qreal factor);

// A picture's region in a screenshot at a density, and the same region of the 96-dpi scene
// blown up to that density, which it must beat in fine detail by at least a ratio.
struct DetailRegion {
    QString what;
    QImage shot;
    QRect rect;
    QImage plainUp;
    QRect plainRect;
    double leastRatio;
};
// Measures every region before any is judged, prints each figure, and returns those of the
// regions with too little detail; empty when all are sharp.
QStringList tooLittleDetail(const QList<DetailRegion>& regions, qreal scale);

#endif // BREVANTA_TESTS_REALWINDOW_IMAGEMEASURES_H
