// The printed rules sheet: a title, the rules in three columns and ten numbered
// board diagrams. Ink is painted on its own layer and then multiplied into the paper, so the
// paper's fibre shows through the print.
#include "artwork.h"

#include "rules/rulessheet.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <cstdio>
#include <vector>

namespace brevanta::artwork {
namespace {

using namespace rulessheet;

const QColor kInk(38, 30, 26);
const QColor kRedInk(150, 30, 24);
const QColor kGrooveInk(150, 110, 72);
const QColor kCellInk(232, 212, 180);
const QColor kWallInk(92, 52, 22);
const QColor kGreenInk(40, 120, 50);
const QColor kGoalInk(196, 222, 170);

// The paper at a point of the sheet (fx, fy, in the sheet's own units); its grain is drawn
// afresh for each pixel (x, y) of the picture, at whatever scale it is painted.
Rgb paperAt(float fx, float fy, int x, int y)
{
    // Pulp mottle, fine fibres lying mostly one way, and a little yellowing towards the edges.
    const float mottle = fractalNoise(fx / 60.0f, fy / 60.0f, 4, 0xb0);
    const float fibre = gradientNoise(fx / 7.0f, fy / 1.6f, 0xb1) * 0.6f
        + gradientNoise(fx / 1.5f, fy / 5.0f, 0xb2) * 0.4f;
    const float grain = hashUnit(x, y, 0xb3) - 0.5f;
    const float edge = std::min({ fx, fy, kWidth - fx, kHeight - fy });
    const float aged = 1.0f - smoothstep(0.0f, 40.0f, edge);
    const float light = 1.0f - 0.05f * (fx / kWidth) - 0.04f * (fy / kHeight);
    const float k = (1.0f + 0.018f * mottle + 0.014f * fibre + 0.012f * grain) * light;
    const Rgb paper { 0.965f, 0.945f, 0.9f };
    const Rgb yellowed { 0.93f, 0.88f, 0.78f };
    return mix(paper, yellowed, aged * 0.6f) * k;
}

// Flows the paragraphs down the columns, each line where the sheet's text says it is printed;
// returns false if they do not fit, or if the columns no longer break the lines there.
bool printColumns(QPainter& p)
{
    const std::vector<QRectF> boxes = paragraphLineBoxes();
    std::size_t next = 0;
    for (const Paragraph& paragraph : paragraphs()) {
        const QString text = paragraph.text();
        QTextLayout layout(text, bodyFont());
        QTextOption option(Qt::AlignLeft);
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        QTextLayout::FormatRange bold;
        bold.start = 0;
        bold.length = static_cast<int>(paragraph.heading.size());
        bold.format.setFont(headingFont());
        bold.format.setForeground(kRedInk);
        QTextLayout::FormatRange rest;
        rest.start = bold.length;
        rest.length = static_cast<int>(text.size()) - bold.length;
        rest.format.setForeground(kInk);
        layout.setFormats({ bold, rest });

        bool asWritten = true;
        std::size_t lineInParagraph = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(kColumnWidth);
            const QString printed = text.mid(line.textStart(), line.textLength()).trimmed();
            if (lineInParagraph >= paragraph.lines.size()
                || printed != paragraph.lines[lineInParagraph]) {
                std::fprintf(
                    stderr, "rules.png: the columns break \"%s\" elsewhere\n", qPrintable(printed));
                asWritten = false;
            }
            if (next == boxes.size()) {
                layout.endLayout();
                return false;
            }
            line.setPosition(boxes[next++].topLeft());
            ++lineInParagraph;
        }
        layout.endLayout();
        if (!asWritten || lineInParagraph != paragraph.lines.size())
            return false;
        layout.draw(&p, QPointF(0, 0));
    }
    return true;
}

// A small printed sketch of the board: either the whole 9 x 9 field in its frame or a close-up
// of a 5 x 5 patch with larger cells. Grooves and pieces scale with the cell pitch.
class Sketch {
public:
    static constexpr qreal kSize = kDiagramSize;

    Sketch(QPainter& painter, QPointF origin, bool closeUp)
        : p(painter)
        , o(origin)
        , cells(closeUp ? 5 : 9)
        , frame(closeUp ? 1.0 : 3.0)
        , pitch((kSize - 2 * frame) / cells)
        , groove(closeUp ? 3.0 : 1.6)
    {
        p.setPen(Qt::NoPen);
        p.setBrush(kGrooveInk);
        const QRectF outline(o, QSizeF(kSize, kSize));
        p.drawRoundedRect(outline, 1.5, 1.5);
        for (int r = 0; r < cells; ++r)
            for (int c = 0; c < cells; ++c)
                fillCell(c, r, kCellInk);
        p.setBrush(Qt::NoBrush);
        if (closeUp) {
            // A close-up is cut out of a larger board: a thin dashed edge instead of the frame.
            QPen cut(kInk, 0.7, Qt::DashLine);
            cut.setDashPattern({ 3, 2 });
            p.setPen(cut);
            p.drawRect(outline.adjusted(0.35, 0.35, -0.35, -0.35));
        } else {
            p.setPen(QPen(kInk, 0.9));
            p.drawRoundedRect(outline.adjusted(0.45, 0.45, -0.45, -0.45), 1.5, 1.5);
        }
    }

    QPointF centre(int c, int r) const
    {
        return o + QPointF(frame + (c + 0.5) * pitch, frame + (r + 0.5) * pitch);
    }

    void fillCell(int c, int r, const QColor& colour)
    {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        const qreal g = groove / 2;
        p.drawRect(QRectF(o + QPointF(frame + c * pitch + g, frame + r * pitch + g),
            QSizeF(pitch - groove, pitch - groove)));
    }

    void goalRow(int r)
    {
        for (int c = 0; c < cells; ++c)
            fillCell(c, r, kGoalInk);
    }

    void pawn(int c, int r, const QColor& colour)
    {
        p.setPen(QPen(kInk, pitch > 12 ? 1.0 : 0.8));
        p.setBrush(colour);
        p.drawEllipse(centre(c, r), pitch * 0.36, pitch * 0.36);
    }

    // A wall under row r (horizontal) or right of column c (vertical), two cells long.
    void wall(int c, int r, bool horizontal, const QColor& colour = kWallInk)
    {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        const qreal thick = groove + 1.4;
        const QPointF cell = o + QPointF(frame + c * pitch, frame + r * pitch);
        const qreal inset = groove / 2;
        if (horizontal)
            p.drawRect(QRectF(
                cell + QPointF(inset, pitch - thick / 2), QSizeF(2 * pitch - 2 * inset, thick)));
        else
            p.drawRect(QRectF(
                cell + QPointF(pitch - thick / 2, inset), QSizeF(thick, 2 * pitch - 2 * inset)));
    }

    void arrow(QPointF from, QPointF to, const QColor& colour = kInk)
    {
        const QLineF unit = QLineF(from, to).unitVector();
        const QPointF d = unit.p2() - unit.p1();
        const QPointF n(-d.y(), d.x());
        const qreal head = pitch > 12 ? 4.5 : 3.0;
        const QPointF shaftEnd = to - d * head;
        p.setPen(QPen(colour, pitch > 12 ? 1.5 : 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(from, shaftEnd);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        QPolygonF tip;
        tip << to << shaftEnd + n * (head * 0.7) - d * 0.6 << shaftEnd - n * (head * 0.7) - d * 0.6;
        p.drawPolygon(tip);
    }

    // An arrow from the edge of one pawn towards another cell.
    void step(int c0, int r0, int c1, int r1, const QColor& colour = kInk)
    {
        const QPointF a = centre(c0, r0);
        const QPointF b = centre(c1, r1);
        const QPointF d = (b - a) / QLineF(a, b).length();
        arrow(a + d * (pitch * 0.42), b - d * (pitch * 0.22), colour);
    }

    void target(int c, int r)
    {
        p.setPen(QPen(kGreenInk, pitch > 12 ? 1.4 : 1.1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre(c, r), pitch * 0.2, pitch * 0.2);
    }

    void cross(QPointF at, qreal size)
    {
        p.setPen(QPen(kRedInk, pitch > 12 ? 2.0 : 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(at + QPointF(-size, -size), at + QPointF(size, size));
        p.drawLine(at + QPointF(-size, size), at + QPointF(size, -size));
    }

    // The point where the grooves right of column c and under row r meet.
    QPointF corner(int c, int r) const
    {
        return o + QPointF(frame + (c + 1) * pitch, frame + (r + 1) * pitch);
    }

    qreal cellPitch() const { return pitch; }

    void path(const std::vector<QPoint>& route)
    {
        QPainterPath line;
        line.moveTo(centre(route.front().x(), route.front().y()));
        for (std::size_t i = 1; i < route.size(); ++i)
            line.lineTo(centre(route[i].x(), route[i].y()));
        QPen pen(kGreenInk, 1.3, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin);
        pen.setDashPattern({ 2.0, 1.6 });
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(line);
    }

private:
    QPainter& p;
    QPointF o;
    int cells;
    qreal frame;
    qreal pitch;
    qreal groove;
};

const QColor kRedPawn(205, 40, 30);
const QColor kYellowPawn(240, 200, 40);
const QColor kOrangePawn(200, 110, 40);
const QColor kLightPawn(245, 228, 196);
const QColor kRejectedWall(200, 80, 60);

void drawDiagram(QPainter& p, int number, QPointF origin)
{
    const bool closeUp = number >= 2 && number <= 8;
    Sketch s(p, origin, closeUp);
    const qreal q = s.cellPitch();
    switch (number) {
    case 1: // where the pawns start, each heading for the opposite side
        s.pawn(4, 8, kRedPawn);
        s.pawn(4, 0, kYellowPawn);
        s.pawn(0, 4, kLightPawn);
        s.pawn(8, 4, kOrangePawn);
        s.arrow(s.centre(4, 7) + QPointF(0, 1), s.centre(4, 5), kRedPawn.darker(130));
        s.arrow(s.centre(4, 1) - QPointF(0, 1), s.centre(4, 3), QColor(170, 130, 20));
        s.arrow(s.centre(1, 4) - QPointF(1, 0), s.centre(3, 4), QColor(150, 120, 80));
        s.arrow(s.centre(7, 4) + QPointF(1, 0), s.centre(5, 4), kOrangePawn.darker(130));
        break;
    case 2: // a pawn steps to any of its four neighbours, never diagonally
        s.pawn(2, 2, kRedPawn);
        s.step(2, 2, 2, 1);
        s.step(2, 2, 2, 3);
        s.step(2, 2, 1, 2);
        s.step(2, 2, 3, 2);
        s.target(2, 1);
        s.target(2, 3);
        s.target(1, 2);
        s.target(3, 2);
        s.cross(s.centre(3, 1), q * 0.2);
        s.cross(s.centre(1, 3), q * 0.2);
        break;
    case 3: // a wall in the way
        s.wall(1, 1, true);
        s.pawn(2, 2, kRedPawn);
        s.step(2, 2, 2, 3);
        s.step(2, 2, 1, 2);
        s.step(2, 2, 3, 2);
        s.target(2, 3);
        s.target(1, 2);
        s.target(3, 2);
        s.cross(s.centre(2, 1), q * 0.2);
        break;
    case 4: // jumping straight over a neighbour
        s.pawn(2, 3, kRedPawn);
        s.pawn(2, 2, kYellowPawn);
        s.target(2, 1);
        s.arrow(s.centre(2, 3) + QPointF(q * 0.45, -q * 0.2),
            s.centre(2, 1) + QPointF(q * 0.45, q * 0.15));
        break;
    case 5: // a wall behind the neighbour: step to its side instead
        s.wall(2, 1, true);
        s.pawn(2, 3, kRedPawn);
        s.pawn(2, 2, kYellowPawn);
        s.target(1, 2);
        s.target(3, 2);
        s.step(2, 3, 1, 2);
        s.step(2, 3, 3, 2);
        s.cross(s.centre(2, 1), q * 0.2);
        break;
    case 6: // a wall lies in a groove along two cells and the crossing between them
        s.fillCell(1, 1, kGoalInk);
        s.fillCell(2, 1, kGoalInk);
        s.fillCell(1, 2, kGoalInk);
        s.fillCell(2, 2, kGoalInk);
        s.wall(1, 1, true);
        s.wall(3, 2, false);
        break;
    case 7: // walls may not cross
        s.wall(1, 1, true);
        s.wall(1, 1, false, kRejectedWall);
        s.cross(s.corner(1, 1) + QPointF(q * 0.5, -q * 0.5), q * 0.22);
        s.wall(1, 3, true);
        s.wall(3, 2, false);
        break;
    case 8: // a wall that would shut a pawn in is forbidden
        s.pawn(1, 1, kYellowPawn);
        s.wall(1, 0, true);
        s.wall(1, 2, true);
        s.wall(0, 1, false);
        s.wall(2, 1, false, kRejectedWall);
        s.cross(s.corner(2, 1), q * 0.24);
        break;
    case 9: // a winding way still counts as a way
        s.goalRow(8);
        s.wall(0, 3, true);
        s.wall(2, 3, true);
        s.wall(4, 3, true);
        s.wall(6, 5, true);
        s.wall(4, 5, true);
        s.wall(2, 5, true);
        s.wall(5, 6, false);
        s.pawn(3, 1, kYellowPawn);
        s.path({ { 3, 1 }, { 3, 2 }, { 7, 2 }, { 7, 4 }, { 1, 4 }, { 1, 8 } });
        s.target(1, 8);
        break;
    case 10: // reaching the far side wins
        s.goalRow(0);
        s.wall(5, 1, true);
        s.wall(2, 2, false);
        s.wall(6, 5, false);
        s.pawn(6, 4, kYellowPawn);
        s.pawn(4, 0, kRedPawn);
        s.arrow(s.centre(4, 2), s.centre(4, 0) + QPointF(0, 4), kRedPawn.darker(130));
        break;
    default:
        break;
    }
}

void drawNumber(QPainter& p, QPointF centre, int number)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(centre, 6.5, 6.5);
    // Knock the figure out of the ink so that the paper shows through it.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setFont(sheetFont("DejaVu Sans", number < 10 ? 10 : 9, QFont::Bold));
    p.setPen(Qt::black);
    p.drawText(
        QRectF(centre - QPointF(7, 7), QSizeF(14, 14)), Qt::AlignCenter, QString::number(number));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void printDiagrams(QPainter& p)
{
    const QFont font = captionFont();
    const QFontMetricsF metrics(font);
    for (int number = 1; number <= kDiagrams; ++number) {
        drawDiagram(p, number, diagramOrigin(number));

        const QRectF slot = diagramSlot(number);
        const QString text = caption(number);
        const qreal textWidth = metrics.horizontalAdvance(text);
        const qreal total = 16 + textWidth;
        const qreal left = slot.left() + (slot.width() - total) / 2;
        const qreal baseline = captionBaseline(number);
        drawNumber(p, QPointF(left + 6.5, baseline - 4), number);
        p.setFont(font);
        p.setPen(kInk);
        p.drawText(QPointF(left + 16, baseline), text);
    }
}

void printHeader(QPainter& p)
{
    p.setFont(titleFont());
    p.setPen(kRedInk);
    p.drawText(titleBox(), Qt::AlignHCenter | Qt::AlignBottom, title());

    p.setFont(subtitleFont());
    p.setPen(kInk);
    p.drawText(subtitleBox(), Qt::AlignHCenter | Qt::AlignVCenter, subtitle());

    p.setPen(QPen(kRedInk, 1.2));
    p.drawLine(QPointF(kMargin, 61), QPointF(kWidth - kMargin, 61));
    p.setPen(QPen(kRedInk, 0.6));
    p.drawLine(QPointF(kMargin, 63.5), QPointF(kWidth - kMargin, 63.5));

    // Hairlines setting the diagrams apart from the text.
    p.setPen(QPen(kInk, 0.6));
    p.drawLine(QPointF(kMargin, kDiagramTop - 7), QPointF(kWidth - kMargin, kDiagramTop - 7));
    const qreal bottom = kDiagramTop + 2 * kDiagramRowStep - 4;
    p.drawLine(QPointF(kMargin, bottom), QPointF(kWidth - kMargin, bottom));
    // Dotted rules between the text columns.
    QPen dotted(kInk, 0.6, Qt::DotLine);
    p.setPen(dotted);
    for (int c = 1; c < kColumns; ++c) {
        const qreal x = kMargin + c * kColumnWidth + (c - 0.5) * kColumnGap;
        p.drawLine(QPointF(x, kTextTop + 2), QPointF(x, kDiagramTop - 12));
    }
}

} // namespace

QImage paintRulesSheet(int scale)
{
    const int width = kWidth * scale;
    const int height = kHeight * scale;
    QImage ink(width, height, QImage::Format_ARGB32_Premultiplied);
    ink.fill(Qt::transparent);
    {
        QPainter p(&ink);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        // Everything is laid out in the sheet's own units; the painter draws it, text and all,
        // with `scale` pixels to each.
        if (scale != 1)
            p.scale(scale, scale);
        printHeader(p);
        if (!printColumns(p)) {
            // A sheet that tells other lines than the program reads out is not painted.
            std::fprintf(stderr, "rules.png: the rules text does not fit its columns as written\n");
            return {};
        }
        printDiagrams(p);
    }

    // A pixel's centre in the sheet's units, where at scale 1 pixel x is sampled at x.
    const float unit = static_cast<float>(scale);
    auto sheetCoordinate
        = [unit](int pixel) { return (static_cast<float>(pixel) + 0.5f) / unit - 0.5f; };
    QImage sheet(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const auto* inkLine = reinterpret_cast<const QRgb*>(ink.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(sheet.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const Rgb paper = paperAt(sheetCoordinate(x), sheetCoordinate(y), x, y);
            const QRgb i = inkLine[x];
            const float a = static_cast<float>(qAlpha(i)) / 255.0f;
            // Premultiplied ink multiplies the paper: paper * (1 - a + a * colour).
            const Rgb filter { 1.0f - a + static_cast<float>(qRed(i)) / 255.0f,
                1.0f - a + static_cast<float>(qGreen(i)) / 255.0f,
                1.0f - a + static_cast<float>(qBlue(i)) / 255.0f };
            // Where the ink is heavy it spreads a little unevenly over the fibres.
            const float spread = 1.0f + 0.08f * a * (hashUnit(x, y, 0xc1) - 0.5f);
            out[x] = toOpaqueRgb(paper * filter * spread);
        }
    }
    return sheet;
}

} // namespace brevanta::artwork
