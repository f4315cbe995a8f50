/*
 * Checks numericValue, which reads the leading number of a text leniently, and wholeNumber, which
 * rounds a double to an int within a fixed bound. Fixed cases pin the lenient parsing, rounding,
 * clamping and out-of-range results, and a seeded random run compares every strictly formed number
 * with strtod.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "settings/NumericValue.h"

using nerith::numericValue;
using nerith::wholeNumber;

// Blanks anywhere are skipped, so "1 2 3" gives 123; "d" counts as an exponent, so "1d2" gives
// 100; an exponent without digits is dropped, so "2e-" gives 2; and two signs give 0.
TEST(NumericValue, ReadsTheNumberAtTheStartLeniently) {
    const struct {
        const char *text;
        double expected;
    } cases[] = {
        {"25", 25},     {"", 0},        {"abc", 0},     {"12abc", 12},  {" 512", 512},
        {"-300", -300}, {"1 2 3", 123}, {"\t4\n5", 45}, {"0.25", 0.25}, {".5", 0.5},
        {"1.5.3", 1.5}, {"1e3", 1000},  {"1E+2x", 100}, {"2e", 2},      {"2e-", 2},
        {"+7", 7},      {"+-7", 0},     {"- 8", -8},    {"5,5", 5},     {"1d2", 100},
        {"1e-999", 0},  {"--1", 0},     {"e5", 0},      {"75%", 75},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(numericValue(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(NumericValue, HugeValuesStayFiniteWhenMadeWhole) {
    EXPECT_TRUE(std::isinf(numericValue(QStringLiteral("1e999"))));
    // Infinity clamps to 1 << 28, which is 268435456, with the sign kept, and NaN gives 0.
    EXPECT_EQ(wholeNumber(numericValue(QStringLiteral("1e999"))), 1 << 28);
    EXPECT_EQ(wholeNumber(numericValue(QStringLiteral("-1e999"))), -(1 << 28));
    EXPECT_EQ(wholeNumber(NAN), 0);
    // Halves round to even, so 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(wholeNumber(2.5), 2); // halves to even
    EXPECT_EQ(wholeNumber(3.5), 4);
    EXPECT_EQ(wholeNumber(numericValue(QString(10000, u'9'))), 1 << 28);
}

// Out of range is decided by the value: too small gives zero with the number's sign, too
// large gives infinity, however the text is written.
TEST(NumericValue, OutOfRangeNumbersByTheirValue) {
    const QString zeros(400, u'0');
    const struct {
        QString text;
        double expected;
    } cases[] = {
        {"0." + zeros + "1", 0.0},
        {"-0." + zeros + "1", -0.0},
        {"1" + zeros + "e-5", HUGE_VAL},
        {"-1" + zeros + "e-5", -HUGE_VAL},
        {"0." + zeros + "1e800", HUGE_VAL}, // 1e399
        {"1" + zeros + "e-800", 0.0},       // 1e-400
        {"1e-999", 0.0},
        {"1e99999999999999999999", HUGE_VAL},
        {"1e-99999999999999999999", 0.0},
    };
    for (const auto &c : cases) {
        const double value = numericValue(c.text);
        EXPECT_EQ(value, c.expected) << c.text.left(40).toStdString();
        EXPECT_EQ(std::signbit(value), std::signbit(c.expected)) << c.text.left(40).toStdString();
    }
}

// Any number written the way the C library reads it gives what the C library gives.
TEST(NumericValue, AgreesWithTheCLibraryOnRandomNumbers) {
    // A fixed seed makes every run test the same 20000 numbers, so a failure can be repeated.
    std::mt19937 rng(11);
    const auto digits = [&](int most) {
        std::string s;
        for (int n = int(rng() % (most + 1)); n > 0; --n)
            s += char('0' + rng() % 10);
        return s;
    };
    for (int i = 0; i < 20000; ++i) {
        std::string text = (rng() % 3 == 0 ? "-" : "") + digits(30);
        if (rng() % 2)
            text += "." + digits(30);
        // A lone sign or point with no digit at all gets a 7, so each text holds a number strtod
        // can read.
        if (text.find_first_of("0123456789") == std::string::npos)
            text += "7";
        if (rng() % 2)
            text += std::string("e") + (rng() % 2 ? "-" : "+") + std::to_string(rng() % 700);
        const double expected = std::strtod(text.c_str(), nullptr);
        const double value = numericValue(QString::fromStdString(text));
        // ASSERT stops at the first mismatch, so one failure reports one text instead of
        // thousands.
        ASSERT_EQ(value, expected) << text;
        ASSERT_EQ(std::signbit(value), std::signbit(expected)) << text;
    }
}
