#ifndef BREVANTA_TOOLKIT_TFONT_H
#define BREVANTA_TOOLKIT_TFONT_H

#include <QString>

class QColor;
class QFont;

enum class TColor { clBtnFace, clWindowText, clWhite, clBlack };

// A font as the form designer gives it: a negative height is the character height in pixels.
struct TFont {
    QString name = QStringLiteral("Tahoma");
    int height = -11;
    TColor color = TColor::clWindowText;
    bool bold = false;
};

QFont toQFont(const TFont& font);
QColor toQColor(TColor color);

#endif // BREVANTA_TOOLKIT_TFONT_H
