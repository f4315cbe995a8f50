#pragma once

#include <optional>

#include <QString>

namespace nerith {

// The number at the start of a setting's text, read leniently: blanks, tabs and line feeds are
// ignored wherever they stand; an optional sign, digits, a "." decimal point and an exponent are
// taken; reading stops at the first other character. No number gives 0.
double numericValue(const QString &text);

// A number made whole for pixel and count arithmetic: halves to even, out-of-range values
// clamped so that later sums cannot overflow, NaN as 0.
int wholeNumber(double value);

// The whole number of a setting kept in 16 bits (a font size), halves to even; nothing when the
// value lies beyond what 16 bits hold.
std::optional<int> shortNumber(const QString &text);

// The text of a number as the settings file keeps it: at most 15 significant digits,
// no leading blank, no exponent for ordinary values ("27", "120", "0.5").
QString numberText(double value);

// The text of a window position as the settings file keeps it: a blank before a number that
// is not negative (" 512", "-40").
QString positionText(int value);

} // namespace nerith
