#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <cmath>

#include "settings/NumericValue.h"

using nerith::numericValue;
using nerith::wholeNumber;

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
    EXPECT_EQ(wholeNumber(numericValue(QStringLiteral("1e999"))), 1 << 28);
    EXPECT_EQ(wholeNumber(numericValue(QStringLiteral("-1e999"))), -(1 << 28));
    EXPECT_EQ(wholeNumber(NAN), 0);
    EXPECT_EQ(wholeNumber(2.5), 2); // halves to even
    EXPECT_EQ(wholeNumber(3.5), 4);
    EXPECT_EQ(wholeNumber(numericValue(QString(10000, u'9'))), 1 << 28);
}
