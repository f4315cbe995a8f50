#pragma once

#include <QString>

namespace nerith {

// The number at the start of a setting's text, read leniently: blanks, tabs and line feeds are
// ignored wherever they stand; an optional sign, digits, a "." decimal point and an exponent are
// taken; reading stops at the first other character. No number gives 0.
double numericValue(const QString &text);

// A number made whole for pixel and count arithmetic: halves to even, out-of-range values
// clamped so that later sums cannot overflow, NaN as 0.
int wholeNumber(double value);

} // namespace nerith
