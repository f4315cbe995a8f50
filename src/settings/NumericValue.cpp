#include "settings/NumericValue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace nerith {

namespace {
bool isIgnoredBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
} // namespace

double numericValue(const QString &text) {
    // Collect the accepted characters first, then convert them with from_chars, which rounds
    // exactly and ignores the locale (Qt sets the C locale from the environment).
    std::string number;
    bool digitsSeen = false, pointSeen = false, exponentSeen = false, exponentDigits = false;
    std::size_t beforeExponent = 0;
    for (QChar c : text) {
        if (isIgnoredBlank(c))
            continue;
        if (isDigit(c)) {
            number += char(c.unicode());
            (exponentSeen ? exponentDigits : digitsSeen) = true;
        } else if ((c == u'+' || c == u'-') &&
                   (number.empty() || (exponentSeen && number.back() == 'e'))) {
            number += char(c.unicode());
        } else if (c == u'.' && !pointSeen && !exponentSeen) {
            number += '.';
            pointSeen = true;
        } else if ((c == u'e' || c == u'E' || c == u'd' || c == u'D') && digitsSeen &&
                   !exponentSeen) {
            beforeExponent = number.size();
            number += 'e';
            exponentSeen = true;
        } else {
            break;
        }
    }
    if (!digitsSeen)
        return 0.0;
    if (exponentSeen && !exponentDigits)
        number.resize(beforeExponent);
    const char *begin = number.data() + (number.front() == '+' ? 1 : 0);
    double result = 0.0;
    auto [end, error] = std::from_chars(begin, number.data() + number.size(), result);
    (void)end;
    if (error != std::errc::result_out_of_range)
        return result;
    // from_chars leaves the value unset when it is out of range: too small is zero, too large
    // is infinite, with the number's sign.
    const bool negative = number.front() == '-';
    const bool tiny = exponentSeen && number.find("e-") != std::string::npos;
    return tiny ? (negative ? -0.0 : 0.0) : (negative ? -HUGE_VAL : HUGE_VAL);
}

int wholeNumber(double value) {
    constexpr double limit = 1 << 28; // far beyond any screen, far from overflow when added
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::nearbyint(std::clamp(value, -limit, limit)));
}

} // namespace nerith
