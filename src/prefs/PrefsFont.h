#pragma once

#include <QColor>
#include <QString>

namespace nerith::prefs {

// The stored italic flag: the words true and false in any letter case, or a number (not 0 is
// true). Throws AppError (type mismatch) for anything else.
bool fontItalic(const QString &text);

// The stored colour, a decimal number with red in its lowest byte. Throws AppError (type
// mismatch) for text that is not a number.
QRgb fontColour(const QString &text);

} // namespace nerith::prefs
