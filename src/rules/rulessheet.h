#ifndef BREVANTA_RULES_RULESSHEET_H
#define BREVANTA_RULES_RULESSHEET_H

#include "toolkit/printedtext.h"

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <vector>

// The printed rules sheet's words and where they are printed, in the sheet's own units (one
// to a pixel of rules.png). The artwork generator prints the sheet from this, and the program
// reads the same lines out to screen readers, so the two cannot tell different rules.
namespace rulessheet {

constexpr int kWidth = 700;
constexpr int kHeight = 553;

// The program crops the top 3 and the bottom 20 rows; everything printed keeps clear of them.
constexpr qreal kPrintTop = 10;
constexpr qreal kMargin = 18;
constexpr qreal kColumnGap = 16;
constexpr int kColumns = 3;
constexpr qreal kTextTop = 66;
constexpr qreal kDiagramTop = 318;
// The text stops short of the hairline above the diagrams.
constexpr qreal kTextBottom = kDiagramTop - 10;
constexpr qreal kLineStep = 13.4;
constexpr qreal kParagraphGap = 4;
constexpr qreal kDiagramRowStep = 105;
constexpr qreal kDiagramSize = 87;
constexpr int kDiagrams = 10;

constexpr qreal kColumnWidth = (kWidth - 2 * kMargin - (kColumns - 1) * kColumnGap) / kColumns;

QFont sheetFont(
    const char* family, int pixelSize, QFont::Weight weight = QFont::Normal, bool italic = false);
QFont titleFont();
QFont subtitleFont();
QFont bodyFont();
QFont headingFont();
QFont captionFont();

QString title();
QRectF titleBox();
QString subtitle();
QRectF subtitleBox();

// A paragraph of the rules as it is printed: a heading in red and the body after it, broken
// into lines where the printing breaks them (the first line starts with the heading).
struct Paragraph {
    QString heading;
    std::vector<QString> lines;
    QString text() const;
};
const std::vector<Paragraph>& paragraphs();

// Where each line of the paragraphs is printed, in order, flowing down the columns; fewer
// boxes than lines when the text does not fit.
std::vector<QRectF> paragraphLineBoxes();

// The numbered diagrams under the text, 1 to kDiagrams, in five columns and two rows.
QString caption(int number);
QPointF diagramOrigin(int number);
// The slot the diagram and its caption are centred in, and the caption's baseline.
QRectF diagramSlot(int number);
qreal captionBaseline(int number);

// Every line printed on the sheet in reading order: the title, the paragraphs down the
// columns, then each diagram's number and caption.
PrintedText printedLines();

} // namespace rulessheet

#endif // BREVANTA_RULES_RULESSHEET_H
