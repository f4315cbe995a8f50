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

// Far beyond any exponent a double can show; a longer one only says "too large" or "too small".
constexpr long long kExponentLimit = 1'000'000'000;
// The power of ten of a number's first significant digit ("123" gives 2, "0.05" gives -2), for
// a number that is not zero, written as numericValue collects it: sign, digits, a point, and
// "e" with a signed exponent.
long long decimalMagnitude(const std::string &number) {
    const std::size_t e = number.find('e');
    const std::string mantissa = number.substr(0, e);
    long long exponent = 0;
    if (e != std::string::npos) {
        bool negative = false;
        for (std::size_t i = e + 1; i < number.size(); ++i) {
            if (number[i] == '-')
                negative = true;
            else if (number[i] >= '0' && number[i] <= '9')
                exponent = std::min(exponent * 10 + (number[i] - '0'), kExponentLimit);
        }
        exponent = negative ? -exponent : exponent;
    }
    const std::size_t point = mantissa.find('.');
    const std::size_t first = mantissa.find_first_of("123456789");
    const long long pointAt = point == std::string::npos ? static_cast<long long>(mantissa.size())
                                                         : static_cast<long long>(point);
    const auto firstAt = static_cast<long long>(first);
    // Digits between the first significant one and the point, counted towards the left.
    const long long magnitude = firstAt < pointAt ? pointAt - firstAt - 1 : pointAt - firstAt;
    return magnitude + exponent;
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
    if (decimalMagnitude(number) < 0)
        return negative ? -0.0 : 0.0;
    return negative ? -HUGE_VAL : HUGE_VAL;
}

int wholeNumber(double value) {
    constexpr double limit = 1 << 28; // far beyond any screen, far from overflow when added
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::nearbyint(std::clamp(value, -limit, limit)));
}

QString numberText(double value) {
    // Fifteen significant digits hide the binary noise of sums such as 0.25 + 0.02.
    return QString::number(value, 'g', 15);
}

QString positionText(int value) {
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

std::optional<int> shortNumber(const QString &text) {
    const double value = std::nearbyint(numericValue(text));
    if (!(value >= -32768 && value <= 32767))
        return std::nullopt;
    return int(value);
}

} // namespace nerith
