#pragma once

#include <QColor>
#include <QString>

namespace nerith::prefs {

// The stored italic flag: the words true and false in any letter case, or a number (not 0 is
// true). Throws AppError (type mismatch) for anything else.
bool fontItalic(const QString &text);

// The stored colour, a decimal number with red in its lowest byte. Throws AppError (type
// mismatch) for text that is not a number.
quint32 fontColourNumber(const QString &text);
QRgb fontColour(const QString &text);
QRgb rgbOf(quint32 colour);

// a × b / c rounded to the nearest whole number, halves to even; -1 when c is 0.
int fMulDiv(int a, int b, int c);
// A number rounded to the nearest whole number, halves to even.
int roundHalfEven(double value);
// A face name as the system's font structure can hold it: cut to its limit where it has one.
QString fontFaceName(const QString &name, int limit);

} // namespace nerith::prefs
