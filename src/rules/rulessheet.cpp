/*
 * Lays out the printed rules sheet: its fonts, its text already broken into lines, and the
 * rectangles where titles, text columns and diagrams go. Boxes are computed afresh on demand, and
 * nothing is kept between calls but constant text. printedLines brings it together: it pairs the
 * lines of paragraphs() with the boxes of paragraphLineBoxes() by position, so both must walk the
 * text in the same order, and it centres titles and captions by their measured width. Diagrams are
 * numbered from 1 to kDiagrams, and the functions that take a number do not check it.
 */
#include "rulessheet.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace rulessheet {
namespace {

// The diagrams sit in five slots across the sheet, in two rows.
constexpr int kDiagramsAcross = 5;
constexpr qreal kSlotWidth = (kWidth - 2 * kMargin) / kDiagramsAcross;
// A caption starts with its number in a disc, 13 wide, and a gap of 3.
constexpr qreal kNumberWidth = 16;
constexpr qreal kCaptionAscent = 11;
constexpr qreal kCaptionHeight = 14;

qreal advance(const QFont& font, const QString& text)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

// A line of the given width centred across the sheet in a band.
QRectF centredIn(const QRectF& band, qreal width)
{
    // A line of 60 in a band of 100 starts 20 in; one wider than the band is cut to the band's
    // width and starts at its left edge.
    const qreal w = std::min(width, band.width());
    return { band.left() + (band.width() - w) / 2, band.top(), w, band.height() };
}

} // namespace

QFont sheetFont(const char* family, int pixelSize, QFont::Weight weight, bool italic)
{
    QFont f(QString::fromLatin1(family));
    // Sized in pixels, so the sheet measures the same whatever the screen's dots per inch; without
    // hinting, widths are not snapped to the pixel grid.
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

QFont titleFont()
{
    QFont f = sheetFont("DejaVu Serif", 26, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    return f;
}

QFont subtitleFont()
{
    return sheetFont("DejaVu Serif", 12, QFont::Normal, true);
}

QFont bodyFont()
{
    return sheetFont("DejaVu Sans", 11);
}

QFont headingFont()
{
    return sheetFont("DejaVu Sans", 11, QFont::Bold);
}

QFont captionFont()
{
    return sheetFont("DejaVu Sans", 11);
}

QString title()
{
    return QStringLiteral("БРЕВАНТА");
}

QRectF titleBox()
{
    return { 0, kPrintTop, kWidth, 34 };
}

QString subtitle()
{
    return QStringLiteral("Правила игры для двух, трёх или четырёх игроков");
}

QRectF subtitleBox()
{
    return { 0, kPrintTop + 35, kWidth, 16 };
}

QString Paragraph::text() const
{
    QString joined;
    for (const QString& line : lines) {
        // Spaces go only between lines, so a word hyphenated across two lines would come out with
        // a space inside it.
        if (!joined.isEmpty())
            joined += QLatin1Char(' ');
        joined += line;
    }
    return joined;
}

// Each heading repeats the start of its paragraph's first line, character for character, because
// printedLines finds the bold part by that prefix. No-break spaces keep numbers from parting from
// their words. The list is built once, and the reference stays valid for later calls.
const std::vector<Paragraph>& paragraphs()
{
    // The lines break where the columns break them; the generator refuses a sheet where they
    // no longer do.
    static const std::vector<Paragraph> printed {
        { QStringLiteral("Цель игры."),
            { QStringLiteral("Цель игры. Каждый ведёт свою"),
                QStringLiteral("пешку через всё поле. Побеждает"),
                QStringLiteral("тот, кто первым поставит пешку на"),
                QStringLiteral("любую клетку противоположного"),
                QStringLiteral("края (рис.\u00a010).") } },
        { QStringLiteral("Подготовка."),
            { QStringLiteral("Подготовка. Поле из 9\u00a0×\u00a09 клеток,"),
                QStringLiteral("между клетками пазы. Пешки"),
                QStringLiteral("ставят на середину своих краёв"),
                QStringLiteral("(рис.\u00a01), вдвоём — на"),
                QStringLiteral("противоположные. 20 стен делят"),
                QStringLiteral("между игроками: вдвоём каждому"),
                QStringLiteral("по\u00a010, втроём по\u00a06 (две лишние"),
                QStringLiteral("откладывают), вчетвером по\u00a05.") } },
        { QStringLiteral("Ход."),
            { QStringLiteral("Ход. Игроки ходят по очереди. За"),
                QStringLiteral("ход можно сделать одно из двух:"),
                QStringLiteral("передвинуть пешку или поставить"),
                QStringLiteral("одну стену.") } },
        { QStringLiteral("Пешка"),
            { QStringLiteral("Пешка шагает на соседнюю"),
                QStringLiteral("клетку вперёд, назад, вправо или"),
                QStringLiteral("влево, но не по диагонали (рис.\u00a02)."),
                QStringLiteral("Сквозь стену пройти нельзя, её"),
                QStringLiteral("приходится обходить (рис.\u00a03).") } },
        { QStringLiteral("Прыжок."),
            { QStringLiteral("Прыжок. Если соседнюю клетку"),
                QStringLiteral("заняла чужая пешка, через неё"),
                QStringLiteral("можно перепрыгнуть на клетку за"),
                QStringLiteral("ней (рис.\u00a04). Если за ней стена или"),
                QStringLiteral("край поля, можно встать на клетку"),
                QStringLiteral("слева или справа от неё (рис.\u00a05).") } },
        { QStringLiteral("Стена"),
            { QStringLiteral("Стена ложится в паз между"),
                QStringLiteral("клетками и закрывает ровно две"),
                QStringLiteral("клетки (рис.\u00a06). Стены не"),
                QStringLiteral("пересекаются крест-накрест и не"),
                QStringLiteral("лежат одна на другой (рис.\u00a07)."),
                QStringLiteral("Поставленную стену больше не"),
                QStringLiteral("двигают. У кого стены кончились,"),
                QStringLiteral("тот только ходит пешкой.") } },
        { QStringLiteral("Главный запрет."),
            { QStringLiteral("Главный запрет. Стена не может"),
                QStringLiteral("отрезать пешку от её цели: у"),
                QStringLiteral("каждой пешки всегда должен"),
                QStringLiteral("оставаться хотя бы один путь к"),
                QStringLiteral("своему краю (рис.\u00a08). Путь может"),
                QStringLiteral("быть длинным и извилистым, лишь"),
                QStringLiteral("бы он был (рис.\u00a09).") } },
        { QStringLiteral("Совет."),
            { QStringLiteral("Совет. Не тратьте стены слишком"),
                QStringLiteral("рано: в конце партии одна удачно"),
                QStringLiteral("поставленная стена заставляет"),
                QStringLiteral("соперника сделать большой крюк.") } },
        { QStringLiteral("Конец игры."),
            { QStringLiteral("Конец игры. Игра кончается, как"),
                QStringLiteral("только чья-то пешка дошла до"),
                QStringLiteral("дальнего края.") } },
    };
    return printed;
}

// Gives one box per line in the order of paragraphs(), filling a column to its foot before
// starting the next, so a paragraph may run on into another column. When the last column is full
// the list ends, shorter than the text.
std::vector<QRectF> paragraphLineBoxes()
{
    std::vector<QRectF> boxes;
    int column = 0;
    qreal y = kTextTop;
    for (const Paragraph& paragraph : paragraphs()) {
        for (std::size_t line = 0; line < paragraph.lines.size(); ++line) {
            if (y + kLineStep > kTextBottom) {
                if (++column == kColumns)
                    return boxes;
                // Starting over at the top also drops the gap left after the previous paragraph.
                y = kTextTop;
            }
            const qreal x = kMargin + column * (kColumnWidth + kColumnGap);
            boxes.emplace_back(x, y, kColumnWidth, kLineStep);
            y += kLineStep;
        }
        y += kParagraphGap;
    }
    return boxes;
}

QString caption(int number)
{
    // A larger kDiagrams would leave null entries here, which read as empty captions; a smaller
    // one would not compile.
    static const char* const captions[kDiagrams]
        = { "Расстановка", "Ход пешки", "Стена на пути", "Прыжок", "Прыжок вбок", "Как лежит стена",
              "Пересекать нельзя", "Нельзя запереть", "Путь открыт", "Победа" };
    return QString::fromUtf8(captions[number - 1]);
}

QRectF diagramSlot(int number)
{
    const int index = number - 1;
    // Rows fill from the left: number 7 has index 6, so row 6 / 5 = 1 and column 6 % 5 = 1, the
    // second slot of the second row.
    const qreal top = kDiagramTop + (index / kDiagramsAcross) * kDiagramRowStep;
    return { kMargin + (index % kDiagramsAcross) * kSlotWidth, top, kSlotWidth,
        kDiagramSize + kCaptionHeight + 3 };
}

QPointF diagramOrigin(int number)
{
    const QRectF slot = diagramSlot(number);
    // Rounded across, so the diagram starts on a whole unit even where the centred position does
    // not.
    return { std::round(slot.left() + (slot.width() - kDiagramSize) / 2), slot.top() };
}

// With the diagram's foot at 0 the baseline is at 13 and the caption band runs from 2 to 16,
// inside the slot, which ends at 17.
qreal captionBaseline(int number)
{
    return diagramOrigin(number).y() + kDiagramSize + 13;
}

PrintedText printedLines()
{
    PrintedText lines;
    lines.push_back({ title(), centredIn(titleBox(), advance(titleFont(), title())), titleFont() });
    lines.push_back({ subtitle(), centredIn(subtitleBox(), advance(subtitleFont(), subtitle())),
        subtitleFont() });

    const std::vector<QRectF> boxes = paragraphLineBoxes();
    std::size_t next = 0;
    for (const Paragraph& paragraph : paragraphs()) {
        for (const QString& line : paragraph.lines) {
            // The boxes run short when the text overflows the columns; without this check the
            // index would pass their end.
            if (next == boxes.size())
                return lines;
            QRectF box = boxes[next++];
            // The heading is bold; the rest of the line is not.
            const qreal heading = line.startsWith(paragraph.heading)
                ? advance(headingFont(), paragraph.heading) - advance(bodyFont(), paragraph.heading)
                : 0;
            box.setWidth(std::min(box.width(), advance(bodyFont(), line) + heading));
            lines.push_back({ line, box, bodyFont() });
        }
    }

    for (int number = 1; number <= kDiagrams; ++number) {
        const QString text = caption(number);
        const QRectF slot = diagramSlot(number);
        // The number sits in its disc, so the fixed 16 is counted here instead of the digits' own
        // width, though the text below holds the digits.
        const qreal width = kNumberWidth + advance(captionFont(), text);
        const QRectF band(
            slot.left(), captionBaseline(number) - kCaptionAscent, slot.width(), kCaptionHeight);
        lines.push_back({ QString::number(number) + QLatin1Char(' ') + text, centredIn(band, width),
            captionFont() });
    }
    return lines;
}

} // namespace rulessheet
