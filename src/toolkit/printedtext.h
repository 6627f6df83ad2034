#ifndef BREVANTA_TOOLKIT_PRINTEDTEXT_H
#define BREVANTA_TOOLKIT_PRINTEDTEXT_H

#include <QFont>
#include <QRectF>
#include <QString>

#include <vector>

// One line of text printed in a picture: what it says, the box it is printed in (in the
// picture's own logical pixels, whatever the density it is drawn at) and its typeface, by
// which a screen reader is told where each character lies.
struct PrintedLine {
    QString text;
    QRectF box;
    QFont font;
};

// The text printed in a picture, line by line in reading order.
using PrintedText = std::vector<PrintedLine>;

#endif // BREVANTA_TOOLKIT_PRINTEDTEXT_H
