/*
 * Turns the designer's font and colour values into Qt's, reading the two system colours from the
 * application's palette at each call.
 */
#include "tfont.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QPalette>

QFont toQFont(const TFont& font)
{
    QFont result(font.name);
    // The sign is dropped: -11 and 11 both give 11 pixels, while 0 leaves Qt's default size.
    if (font.height < 0)
        result.setPixelSize(-font.height);
    else if (font.height > 0)
        result.setPixelSize(font.height);
    result.setBold(font.bold);
    return result;
}

QColor toQColor(TColor color)
{
    switch (color) {
    case TColor::clBtnFace:
        return QApplication::palette().color(QPalette::Button);
    case TColor::clWindowText:
        return QApplication::palette().color(QPalette::WindowText);
    case TColor::clWhite:
        return Qt::white;
    case TColor::clBlack:
        return Qt::black;
    }
    return Qt::black;
}
