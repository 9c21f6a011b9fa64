/*
 * Checks the runtime's number, currency and date conversions against tables of inputs and expected
 * results. Most tests loop over a local table, run the call inside errorOf, and look at the result
 * only when no error was expected. The error numbers tell failures apart: 6 for a value out of
 * range, 13 for text that is not a number, 11 for division by zero and 5 for a bad format pattern.
 * Text input and output use a decimal comma and grouping points, except in Val and StrNum, which
 * use a decimal point. Currency is checked through its raw 64-bit count of ten-thousandths, so
 * rounding and limits are compared exactly.
 */
#include "rt/number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "rt/error.h"
#include "rt/text.h"
#include "testsupport/errors.h"

using rt::Currency;
using rt::Date;
using rt::Str;

namespace {

using testsupport::errorOf;

// NaN compares false with both ends of a range, so a check that only asks "too low or too high"
// would let it through. The tables expect it to raise 6.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Builds an amount straight from ten-thousandths, so cur(5000) is 0.5. It avoids the rounding of
// CCur and can reach the int64_t limits, which a double cannot hold exactly.
Currency cur(int64_t raw) { return Currency::fromRaw(raw); }

}  // namespace

// ---------------------------------------------------------------- integers

TEST(CIntTest, RoundsHalvesToEvenAndOverflowsPastTheEdges) {
    struct Case {
        double in;
        int expected;  // ignored when error is set
        int error;
    };
    // Halves go to the even neighbour, and the range is tested after rounding. So 32767.5 becomes
    // 32768 and overflows, while -32768.5 becomes -32768 and still fits. -32768.51 is past the
    // half, rounds to -32769 and raises 6.
    const Case cases[] = {
        {2.5, 2, 0},          {3.5, 4, 0},          {-2.5, -2, 0},       {-3.5, -4, 0},
        {0.5, 0, 0},          {1.5, 2, 0},          {-0.5, 0, 0},        {2.4999999, 2, 0},
        {2.5000001, 3, 0},    {32767.0, 32767, 0},  {32767.4, 32767, 0}, {32766.5, 32766, 0},
        {32767.5, 0, 6},      {32768.0, 0, 6},      {-32768.0, -32768, 0},
        {-32768.5, -32768, 0}, {-32768.51, 0, 6},   {-32769.5, 0, 6},    {kNaN, 0, 6},
        {kInf, 0, 6},         {-kInf, 0, 6},
    };
    for (const Case& c : cases) {
        // The table shares one set of expectations, so the input is added to the failure message
        // to show which row broke.
        SCOPED_TRACE(c.in);
        int16_t got = 0;
        // The lambda stores its result through the captured reference. When the call raises, got
        // keeps its initial 0, which is why it is compared only on rows with error 0.
        EXPECT_EQ(errorOf([&] { got = rt::CInt(c.in); }), c.error);
        if (c.error == 0) {
            EXPECT_EQ(got, c.expected);
        }
    }
}

TEST(CLngTest, RoundsHalvesToEvenAndOverflowsPastTheEdges) {
    struct Case {
        double in;
        int64_t expected;
        int error;
    };
    // The same rule at 32 bits: 2147483646.5 drops to the even 2147483646, but 2147483647.5 rounds
    // up to 2147483648 and overflows. 32767.5, an error for CInt, is simply 32768 here.
    const Case cases[] = {
        {2.5, 2, 0},
        {3.5, 4, 0},
        {-2.5, -2, 0},
        {32767.5, 32768, 0},
        {-32768.5, -32768, 0},
        {2147483646.5, 2147483646, 0},
        {2147483647.0, 2147483647, 0},
        {2147483647.5, 0, 6},
        {-2147483648.0, -2147483648LL, 0},
        {-2147483648.5, -2147483648LL, 0},
        {-2147483649.0, 0, 6},
        {1e300, 0, 6},
        {kNaN, 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        int32_t got = 0;
        EXPECT_EQ(errorOf([&] { got = rt::CLng(c.in); }), c.error);
        if (c.error == 0) {
            EXPECT_EQ(got, c.expected);
        }
    }
}

// The comma marks decimals and points group thousands. Text that reads as a number but does not
// fit raises 6, while unreadable text raises 13. Empty text belongs to the second group and is not
// taken as zero.
TEST(CIntTest, FromTextReadsTheSpanishNumberThenRounds) {
    EXPECT_EQ(rt::CInt(u"2,5"), 2);
    EXPECT_EQ(rt::CInt(u" 3,5 "), 4);
    EXPECT_EQ(rt::CLng(u"1.234.567"), 1234567);
    EXPECT_EQ(rt::CLng(u"-12"), -12);
    EXPECT_EQ(errorOf([] { rt::CInt(u"40000"); }), 6);
    EXPECT_EQ(errorOf([] { rt::CInt(u""); }), 13);
    EXPECT_EQ(errorOf([] { rt::CLng(u"12a"); }), 13);
}

// ---------------------------------------------------------------- Currency

TEST(CurrencyTest, FromDoubleRoundsHalfToEvenAtTheFourthDecimal) {
    struct Case {
        double in;
        // The amount times 10,000 after rounding, so 1.23456 gives 12346.
        int64_t raw;
    };
    // 0.00025 and 0.00035 times 10,000 are exactly 2.5 and 3.5.
    const Case cases[] = {
        {1.23456, 12346}, {0.00025, 2},   {0.00035, 4},    {-0.00025, -2},
        {-0.00035, -4},   {1.5, 15000},   {-1234.5678, -12345678},
        {0.0, 0},         {900000000000000.0, 9000000000000000000LL},
        {922337203685477.5, 9223372036854775000LL},
        {-922337203685477.5, -9223372036854775000LL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(rt::CCur(c.in).raw(), c.raw);
    }
}

TEST(CurrencyTest, FromDoubleOverflowsOutsideTheRange) {
    // Doubles of this size are 0.125 apart, so 922337203685477.6 is held as 922337203685477.625.
    // Scaled by 10,000 that is 9223372036854776250, just above the int64_t maximum of
    // 9223372036854775807. The .5 value in the previous test is the nearest one that fits.
    for (double d : {922337203685477.6, 1e15, -922337203685477.6, -1e15, kNaN, kInf}) {
        SCOPED_TRACE(d);
        EXPECT_EQ(errorOf([&] { rt::CCur(d); }), 6);
    }
    // Whole numbers overflow in the scaling: 922337203685478 times 10,000 exceeds the 64-bit
    // maximum, and one less still fits.
    EXPECT_EQ(errorOf([] { Currency::fromInt(922337203685478LL); }), 6);
    EXPECT_EQ(Currency::fromInt(922337203685477LL).raw(), 9223372036854770000LL);
}

TEST(CurrencyTest, ArithmeticKeepsFourDecimalsAndRaisesOverflow) {
    EXPECT_EQ((rt::CCur(1.5) + rt::CCur(2.25)).raw(), 37500);
    EXPECT_EQ((rt::CCur(1.5) - rt::CCur(2.25)).raw(), -7500);
    // Multiplying two raw values applies the scale twice, so one factor of 10,000 must come out
    // again: 15000 x 22500 / 10000 = 33750. The rounding to even happens in that step.
    EXPECT_EQ((rt::CCur(1.5) * rt::CCur(2.25)).raw(), 33750);
    // 0.0001 x 0.5 = 0.00005 -> 0 (even); 0.0003 x 0.5 = 0.00015 -> 0.0002.
    EXPECT_EQ((cur(1) * cur(5000)).raw(), 0);
    EXPECT_EQ((cur(3) * cur(5000)).raw(), 2);
    // The sign does not change the rounding: -1.5 ten-thousandths goes to the even -2, mirroring
    // the row above.
    EXPECT_EQ((cur(-3) * cur(5000)).raw(), -2);
    // The scales cancel in a quotient, 100000 / 40000, so the result is compared as a double and
    // not by raw value.
    EXPECT_DOUBLE_EQ(rt::CCur(10) / rt::CCur(4), 2.5);

    const Currency max = cur(std::numeric_limits<int64_t>::max());
    const Currency min = cur(std::numeric_limits<int64_t>::min());
    EXPECT_EQ(errorOf([&] { (void)(max + cur(1)); }), 6);
    EXPECT_EQ(errorOf([&] { (void)(min - cur(1)); }), 6);
    // The signed 64-bit range has one more negative value than positive ones, so the minimum has
    // no counterpart and negating it must raise.
    EXPECT_EQ(errorOf([&] { (void)(-min); }), 6);
    EXPECT_EQ(errorOf([&] { (void)(max * rt::CCur(2)); }), 6);
    // A default Currency is zero, and dividing by it has its own error number, distinct from
    // overflow.
    EXPECT_EQ(errorOf([&] { (void)(rt::CCur(1) / Currency()); }), 11);
    // Each compound operator works on the result of the one before: 1 + 0.5 = 1.5, times 2 = 3,
    // minus 1 = 2.
    Currency acc = rt::CCur(1);
    acc += rt::CCur(0.5);
    acc *= rt::CCur(2);
    acc -= rt::CCur(1);
    EXPECT_EQ(acc, rt::CCur(2));
}

TEST(CurrencyTest, ComparesAndConverts) {
    EXPECT_LT(rt::CCur(1.2345), rt::CCur(1.2346));
    EXPECT_GT(rt::CCur(-1), rt::CCur(-2));
    EXPECT_EQ(rt::CCur(0.5), cur(5000));
    EXPECT_DOUBLE_EQ(rt::CCur(1234.5678).toDouble(), 1234.5678);
    // Int goes down to the next whole amount and not toward zero, so -1.5 gives -2 while 1.9999
    // gives 1. An amount that is already whole stays as it is.
    EXPECT_EQ(rt::Int(rt::CCur(-1.5)), rt::CCur(-2));
    EXPECT_EQ(rt::Int(rt::CCur(1.9999)), rt::CCur(1));
    EXPECT_EQ(rt::Int(rt::CCur(-2)), rt::CCur(-2));
    // Conversion from Currency follows the same rule as from double: halves to even first, then
    // the range check. That is why 32767.5 raises and -32768.5 does not.
    EXPECT_EQ(rt::CInt(rt::CCur(2.5)), 2);
    EXPECT_EQ(rt::CInt(rt::CCur(3.5)), 4);
    EXPECT_EQ(rt::CInt(rt::CCur(-2.5)), -2);
    EXPECT_EQ(rt::CLng(rt::CCur(2147483646.5)), 2147483646);
    EXPECT_EQ(errorOf([] { rt::CLng(rt::CCur(2147483647.5)); }), 6);
    EXPECT_EQ(errorOf([] { rt::CInt(rt::CCur(32767.5)); }), 6);
    EXPECT_EQ(rt::CInt(rt::CCur(-32768.5)), -32768);
}

TEST(CurrencyTest, FromTextIsExactAndRoundsHalfToEven) {
    struct Case {
        const char16_t* in;
        int64_t raw;
        int error;
    };
    // The limits have 19 digits, more than a double holds, so they come out right only if the text
    // is scaled as decimal digits. Digits far past the fourth decimal still count: 0,00025 is a
    // true half and gives 2, but 0,000250001 is above it and gives 3. The value ending in 5808
    // fits only with a minus sign.
    const Case cases[] = {
        {u"1,23456", 12346, 0},
        {u"0,00005", 0, 0},
        {u"0,00015", 2, 0},  // exact text: a true half, unlike the double 0.00015
        {u"0,00025", 2, 0},
        {u"0,000250001", 3, 0},
        {u"-0,00015", -2, 0},
        {u"1.234,5", 12345000, 0},
        {u"1,5E-4", 2, 0},
        {u"1E3", 10000000, 0},
        {u" 12 ", 120000, 0},
        {u"922337203685477,5807", std::numeric_limits<int64_t>::max(), 0},
        {u"-922337203685477,5808", std::numeric_limits<int64_t>::min(), 0},
        {u"922337203685477,5808", 0, 6},
        {u"1E20", 0, 6},
        {u"0,00000000000000000000001", 0, 0},
        {u"abc", 0, 13},
        {u"", 0, 13},
    };
    for (const Case& c : cases) {
        Currency got;
        // The row index, taken from the distance to the start of the array, identifies the failing
        // text in the message.
        EXPECT_EQ(errorOf([&] { got = rt::CCur(c.in); }), c.error) << "text #" << (&c - cases);
        if (c.error == 0) {
            EXPECT_EQ(got.raw(), c.raw) << "text #" << (&c - cases);
        }
    }
}

// ---------------------------------------------------------------- text to number

struct TextNumberCase {
    const char16_t* in;
    // Compared only when error is 0; the rows that raise just hold 0 here.
    double value;
    int error;  // what CDbl raises; IsNumeric is true exactly when 0
};

// Group sizes are not checked, so "1.5" reads as 15, but a point needs a digit on both sides:
// ".5", "1." and "1..2" fail. Blanks are dropped at the ends and rejected inside. Hex values that
// fit 16 bits are read as signed 16-bit numbers, so &HFFFF is -1 while &H10000 is 65536;
// &HFFFFFFFF is -1 again as 32 bits, and a ninth digit overflows. Too small an exponent gives 0,
// too large a one raises 6.
const TextNumberCase kSpanishCases[] = {
    {u"1,5", 1.5, 0},
    {u" 1,5 ", 1.5, 0},
    {u"-1,5", -1.5, 0},
    {u"+3", 3, 0},
    {u"00012", 12, 0},
    {u"0", 0, 0},
    {u"1.234", 1234, 0},  // the point groups thousands
    {u"1.5", 15, 0},
    {u"1.234,5", 1234.5, 0},
    {u"1.234.567,89", 1234567.89, 0},
    {u",5", 0.5, 0},
    {u"5,", 5, 0},
    {u"1E3", 1000, 0},
    {u"1,5e-3", 0.0015, 0},
    {u"-2,5E+2", -250, 0},
    {u"\t7\r\n", 7, 0},
    {u"&H1F", 31, 0},
    {u"&hff", 255, 0},
    {u"&HFFFF", -1, 0},
    {u"&H10000", 65536, 0},
    {u"&HFFFFFFFF", -1, 0},
    {u"&O17", 15, 0},
    {u"1E-400", 0, 0},
    {u"", 0, 13},
    {u" ", 0, 13},
    {u"abc", 0, 13},
    {u"12a", 0, 13},
    {u"1,5,3", 0, 13},
    {u"1 000", 0, 13},
    {u"--1", 0, 13},
    {u"+", 0, 13},
    {u"-", 0, 13},
    {u",", 0, 13},
    {u".5", 0, 13},
    {u"1.", 0, 13},
    {u"1..2", 0, 13},
    {u"1.,5", 0, 13},
    {u"1e", 0, 13},
    {u"e5", 0, 13},
    {u"5-", 0, 13},
    {u"&H", 0, 13},
    {u"&HG", 0, 13},
    {u"&O8", 0, 13},
    {u"- 1", 0, 13},
    {u"1E400", 0, 6},
    {u"&H100000000", 0, 6},
};

TEST(CDblTest, ReadsUnderTheSpanishSettings) {
    for (const TextNumberCase& c : kSpanishCases) {
        SCOPED_TRACE(testing::Message() << "case #" << (&c - kSpanishCases));
        double got = 0;
        EXPECT_EQ(errorOf([&] { got = rt::CDbl(c.in); }), c.error);
        if (c.error == 0) {
            EXPECT_DOUBLE_EQ(got, c.value);
        }
    }
}

// Running the table of the CDbl test keeps the two functions in step: a new row tests both. Text
// that is well formed but overflows, such as "1E400", also counts as not numeric.
TEST(IsNumericTest, AcceptsExactlyWhatCDblReads) {
    for (const TextNumberCase& c : kSpanishCases) {
        SCOPED_TRACE(testing::Message() << "case #" << (&c - kSpanishCases));
        EXPECT_EQ(rt::IsNumeric(c.in), c.error == 0);
    }
}

TEST(CDblTest, ReadsLongDigitRunsAndTheDoubleEdges) {
    EXPECT_DOUBLE_EQ(rt::CDbl(u"1,7976931348623157E+308"), std::numeric_limits<double>::max());
    EXPECT_EQ(errorOf([] { rt::CDbl(u"1,8E+308"); }), 6);
    EXPECT_FALSE(rt::IsNumeric(u"1,8E+308"));
    // Four hundred nines have no exponent to inspect, so the overflow must be noticed from the
    // length of the digit run itself.
    Str digits(400, u'9');
    EXPECT_EQ(errorOf([&] { rt::CDbl(digits); }), 6);
    // This is 1E-501, far below the smallest double, so it must become exactly zero without
    // raising.
    Str fraction = u"0," + Str(500, u'0') + u"1";
    EXPECT_EQ(rt::CDbl(fraction), 0.0);
    EXPECT_DOUBLE_EQ(rt::CDbl(u"0,1"), 0.1);
    EXPECT_DOUBLE_EQ(rt::CDbl(u"123456789012345678901234567890"), 1.2345678901234568e29);
}

TEST(ValTest, ReadsTheLeadingNumber) {
    struct Case {
        const char16_t* in;
        double value;
    };
    // Val takes the longest usable start of the text and ignores the rest, giving 0 when there is
    // none. Blanks, tabs and line feeds are skipped even between digits, so "1 2 3" is 123. The
    // exponent letter may be D, and an exponent without digits is dropped: "1e+" is 1. The point
    // is the decimal mark, so "1.5" is 1.5 here but 15 in CDbl.
    const Case cases[] = {
        {u"", 0},
        {u"abc", 0},
        {u"  12", 12},
        {u"1 2 3", 123},
        {u"12abc", 12},
        {u"1.5", 1.5},
        {u"1,5", 1},  // "," is no decimal point here
        {u" -1.5e2x", -150},
        {u"1D2", 100},
        {u"1 e 2", 100},
        {u".5", 0.5},
        {u"-.5", -0.5},
        {u"1.2.3", 1.2},
        {u"+-1", 0},
        {u"- 1", -1},
        {u"\t\n5", 5},
        {u"12\r3", 12},  // a carriage return is not skipped
        {u"1e", 1},
        {u"1e+", 1},
        {u"0000", 0},
        {u"-", 0},
        {u"&HFF", 255},
        {u"&HFFFF", -1},
        {u"&H10000", 65536},
        {u"&HFFFFFFFF", -1},
        {u"&O777", 511},
        {u"&H1G", 1},
        {u"&H", 0},
        {u"&X1", 0},
        {u"2147483648", 2147483648.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case #" << (&c - cases));
        EXPECT_DOUBLE_EQ(rt::Val(c.in), c.value);
    }
    // Malformed text quietly gives 0 or a prefix, but a readable number that is too large still
    // raises.
    EXPECT_EQ(errorOf([] { rt::Val(u"1e400"); }), 6);
    EXPECT_EQ(errorOf([] { rt::Val(u"&H100000000"); }), 6);
    EXPECT_EQ(rt::Val(u"1e-400"), 0.0);
}

// ---------------------------------------------------------------- number to text

TEST(StrNumTest, WritesTheLanguageStrForm) {
    struct Case {
        double in;
        const char16_t* out;
    };
    // Non-negative numbers get a leading blank in the place of the sign, and the zero before the
    // point is left out. Fifteen significant digits are kept, which turns 0.1 + 0.2 into .3. A
    // whole number needing a sixteenth digit switches to an exponent, so 1e15 does while
    // 123456789012345 does not. Negative zero loses its sign.
    const Case cases[] = {
        {0, u" 0"},
        {-0.0, u" 0"},
        {5, u" 5"},
        {-5, u"-5"},
        {0.5, u" .5"},
        {-0.5, u"-.5"},
        {1.5, u" 1.5"},
        {0.1 + 0.2, u" .3"},
        {1e15, u" 1E+15"},
        {1e16, u" 1E+16"},
        {123456789012345.0, u" 123456789012345"},
        {1234567890123456789.0, u" 1.23456789012346E+18"},
        {1e-5, u" 1E-05"},
        {0.0001, u" .0001"},
        {-1.5e-7, u"-1.5E-07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(rt::StrNum(c.in), Str(c.out));
    }
    EXPECT_EQ(rt::StrNum(42), u" 42");
    EXPECT_EQ(rt::StrNum(-42), u"-42");
    EXPECT_EQ(rt::StrNum(int64_t{0}), u" 0");
    EXPECT_EQ(rt::StrNum(rt::CCur(1.5)), u" 1.5");
    EXPECT_EQ(rt::StrNum(rt::CCur(-0.25)), u"-.25");
    EXPECT_EQ(errorOf([] { rt::StrNum(kNaN); }), 6);
}

TEST(CStrNumTest, WritesUpToFifteenDigitsWithTheDecimalComma) {
    struct Case {
        double in;
        const char16_t* out;
    };
    // The digits and the switch to an exponent match StrNum, but there is no leading blank and the
    // zero before the comma stays. The last digit is rounded and not cut off: 2/3 ends in 7.
    const Case cases[] = {
        {0, u"0"},
        {-0.0, u"0"},
        {0.5, u"0,5"},
        {-12.25, u"-12,25"},
        {100, u"100"},
        {3.75, u"3,75"},
        {0.1 + 0.2, u"0,3"},
        {1.0 / 3, u"0,333333333333333"},
        {2.0 / 3, u"0,666666666666667"},
        {123456789012345.0, u"123456789012345"},
        {1e15, u"1E+15"},
        {1e16, u"1E+16"},
        {1e-5, u"1E-05"},
        {0.0001, u"0,0001"},
        {1.5e300, u"1,5E+300"},
        {-2147483648.0, u"-2147483648"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(rt::CStrNum(c.in), Str(c.out));
    }
    EXPECT_EQ(rt::CStrNum(-7), u"-7");
    EXPECT_EQ(rt::CStrNum(int64_t{1} << 40), u"1099511627776");
    EXPECT_EQ(rt::CStrNum(rt::CCur(1234567.1234)), u"1234567,1234");
    EXPECT_EQ(rt::CStrNum(rt::CCur(-0.5)), u"-0,5");
    EXPECT_EQ(rt::CStrNum(rt::CCur(12)), u"12");
    // All 19 digits of the extreme amounts must appear, so Currency cannot share the fifteen-digit
    // limit of doubles.
    EXPECT_EQ(rt::CStrNum(cur(std::numeric_limits<int64_t>::max())), u"922337203685477,5807");
    EXPECT_EQ(rt::CStrNum(cur(std::numeric_limits<int64_t>::min())), u"-922337203685477,5808");
    EXPECT_EQ(errorOf([] { rt::CStrNum(kInf); }), 6);
}

TEST(CStrNumTest, TextReadsBackToTheSameNumber) {
    // These values need no more than fifteen significant digits. A value such as 1/3 would lose
    // digits in the text and not come back exactly.
    for (double d : {0.5, -12.25, 1234.5678, 1e-5, 1e16, 3.0, 987654321.125}) {
        SCOPED_TRACE(d);
        EXPECT_DOUBLE_EQ(rt::CDbl(rt::CStrNum(d)), d);
        // The readers must not be swapped: StrNum writes a decimal point, which Val understands,
        // while CDbl would take the point in "1234.5678" for grouping.
        EXPECT_DOUBLE_EQ(rt::Val(rt::Trim(rt::StrNum(d))), d);
    }
}

// ---------------------------------------------------------------- Format

TEST(FormatTest, NumberPatterns) {
    struct Case {
        double in;
        // In the pattern the point marks decimals and the comma asks for grouping. The output
        // swaps them, so "#,##0.00" writes 1234567.5 as 1.234.567,50.
        const char16_t* pattern;
        const char16_t* out;
    };
    // Halves go away from zero here, unlike CInt: 2.5 gives 3 and -2.5 gives -3. Rounding starts
    // from the fifteen-digit decimal form, so 2.675 gives 2,68 although the stored double lies
    // slightly below the half. The same limit turns the later digits of 123456789012345678 into
    // zeros. A value that rounds to zero loses its minus sign, and otherwise the sign goes before
    // any literal: -(5).
    const Case cases[] = {
        {12, u"0000", u"0012"},
        {123456, u"0000", u"123456"},
        {-12, u"0000", u"-0012"},
        {5, u"00", u"05"},
        {5, u"0000000000", u"0000000005"},
        {12.6, u"0000", u"0013"},
        {1234.5, u"0.00", u"1234,50"},
        {2.675, u"0.00", u"2,68"},
        {1.005, u"0.00", u"1,01"},
        {999.995, u"0.00", u"1000,00"},
        {2.5, u"0", u"3"},
        {3.5, u"0", u"4"},
        {-2.5, u"0", u"-3"},
        {7, u"0.", u"7,"},
        {0.5, u"0.", u"1,"},
        {1234567.5, u"#,##0.00", u"1.234.567,50"},
        {123.456, u"#,##0.00", u"123,46"},
        {0.5, u"#,##0.00", u"0,50"},
        {-1234.567, u"#,##0.00", u"-1.234,57"},
        {0, u"#,##0.00", u"0,00"},
        {5, u"0,000", u"0.005"},
        {0.5, u"#.##", u",5"},
        {5, u"#.##", u"5,"},
        {1.25, u"0.0#", u"1,25"},
        {1.2, u"0.0#", u"1,2"},
        {1, u"0.0#", u"1,0"},
        {0, u"#", u""},
        {1.5, u".00", u"1,50"},
        {-0.001, u"0.00", u"0,00"},
        {123456, u"00-00-00", u"12-34-56"},
        {5, u"\\$0", u"$5"},
        {5, u"0 \"pts\"", u"5 pts"},
        {-5, u"(0)", u"-(5)"},
        {1e20, u"0", u"100000000000000000000"},
        {123456789012345678.0, u"0", u"123456789012346000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case #" << (&c - cases));
        EXPECT_EQ(rt::Format(c.in, c.pattern), Str(c.out));
    }
}

TEST(FormatTest, IntegersAndCurrencyAreExact) {
    EXPECT_EQ(rt::Format(42, u"0000"), u"0042");
    EXPECT_EQ(rt::Format(-42, u"0000"), u"-0042");
    // 9007199254740993 is 2^53 + 1, which a double cannot represent; passing through one would
    // change the last digit.
    EXPECT_EQ(rt::Format(int64_t{9007199254740993}, u"0"), u"9007199254740993");
    EXPECT_EQ(rt::Format(rt::CCur(1234.5), u"#,##0.00"), u"1.234,50");
    EXPECT_EQ(rt::Format(rt::CCur(0.125), u"0.00"), u"0,13");
    EXPECT_EQ(rt::Format(rt::CCur(-3), u"0.00"), u"-3,00");
    EXPECT_EQ(rt::Format(cur(std::numeric_limits<int64_t>::min()), u"#,##0.0000"),
              u"-922.337.203.685.477,5808");
    EXPECT_EQ(rt::Format(rt::CCur(12.3456), u"0.000"), u"12,346");
}

TEST(FormatTest, EmptyPatternGivesTheStandardText) {
    EXPECT_EQ(rt::Format(0.5, u""), u"0,5");
    EXPECT_EQ(rt::Format(7, u""), u"7");
    EXPECT_EQ(rt::Format(rt::CCur(2.5), u""), u"2,5");
    EXPECT_EQ(rt::Format(Date{38143}, u""), u"05/06/2004");
}

TEST(FormatTest, UnsupportedPatternsRaiseInvalidCall) {
    // 38143.5 is valid both as a number and as a date, so the error can come only from the
    // pattern.
    for (const char16_t* p : {u"0;0", u"0%", u"0.00E+00", u"0,", u",0", u"0.0.0", u"0.0,0",
                              u"#,#-#0", u"dddd", u"mmm yyyy", u"hh:mm AM/PM", u"y", u"ww",
                              u"q"}) {
        SCOPED_TRACE(rt::toUtf8(p));
        EXPECT_EQ(errorOf([&] { rt::Format(38143.5, p); }), 5);
    }
}

TEST(FormatTest, DatePatterns) {
    // 05/06/2004 13:07:09
    const Date d{38143 + (13 * 3600 + 7 * 60 + 9) / 86400.0};
    struct Case {
        const char16_t* pattern;
        const char16_t* out;
    };
    // "mm" depends on its place: after hours it means minutes, otherwise the month, as "dd/mm/yyyy
    // hh:mm" shows with both. "nn" means minutes in either position. Letter case does not matter,
    // and quotes or a backslash turn pattern letters into plain text. The time is 47229 seconds as
    // a fraction of a day.
    const Case cases[] = {
        {u"dd/mm/yyyy", u"05/06/2004"},
        {u"yyyymmdd", u"20040605"},
        {u"hh:mm:ss", u"13:07:09"},
        {u"hhmmss", u"130709"},
        {u"hh:nn:ss", u"13:07:09"},
        {u"yyyy", u"2004"},
        {u"mm", u"06"},
        {u"dd", u"05"},
        {u"d/m/yy", u"5/6/04"},
        {u"h:n:s", u"13:7:9"},
        {u"DD/MM/YYYY", u"05/06/2004"},
        {u"dd/mm/yyyy hh:mm", u"05/06/2004 13:07"},
        {u"\"Fecha\" dd", u"Fecha 05"},
        {u"\\d dd", u"d 05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rt::toUtf8(c.pattern));
        EXPECT_EQ(rt::Format(d, c.pattern), Str(c.out));
    }
}

TEST(FormatTest, DateEdges) {
    // Dates count days from 30/12/1899. Day 60 is 28 February 1900 and day 61 is 1 March, so 1900
    // has no leap day, whereas 2000 has one.
    EXPECT_EQ(rt::Format(Date{0}, u"dd/mm/yyyy"), u"30/12/1899");
    EXPECT_EQ(rt::Format(Date{60}, u"dd/mm/yyyy"), u"28/02/1900");
    EXPECT_EQ(rt::Format(Date{61}, u"dd/mm/yyyy"), u"01/03/1900");
    EXPECT_EQ(rt::Format(Date{36585}, u"dd/mm/yyyy"), u"29/02/2000");
    EXPECT_EQ(rt::Format(Date{-657434}, u"dd/mm/yyyy"), u"01/01/0100");
    EXPECT_EQ(rt::Format(Date{2958465}, u"dd/mm/yyyy"), u"31/12/9999");
    // The fraction counts forward from midnight even in a negative date: -1.25 is day -1 plus a
    // quarter day, 29/12/1899 at 06:00, and not a quarter day before it.
    EXPECT_EQ(rt::Format(Date{-1.25}, u"dd/mm/yyyy hh:mm"), u"29/12/1899 06:00");
    // Elapsed time as the progress window shows it.
    EXPECT_EQ(rt::Format(Date{(3600 + 2 * 60 + 3) / 86400.0}, u"hh:mm:ss"), u"01:02:03");
    // Seconds round to the nearest, carrying into the next day.
    EXPECT_EQ(rt::Format(Date{38143.99999999}, u"dd/mm/yyyy hh:mm:ss"), u"06/06/2004 00:00:00");
    // A number given a date pattern is a date.
    EXPECT_EQ(rt::Format(38143.5, u"dd/mm/yyyy hh:nn"), u"05/06/2004 12:00");
    // The pattern decides how the value is treated: a date given a number pattern is written as
    // its day count.
    EXPECT_EQ(rt::Format(Date{38143.5}, u"0.0"), u"38143,5");
    // The first two values lie one day outside the accepted years 100 to 9999, whose end days are
    // formatted above.
    for (double bad : {-657435.0, 2958466.0, kNaN}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(errorOf([&] { rt::Format(Date{bad}, u"dd/mm/yyyy"); }), 6);
    }
}

// A whole day count shows only the date, and a bare fraction only the time. When both parts are
// zero the time is still written, so the text is not empty, and its hour has no leading zero.
TEST(CStrDateTest, LeavesOutTheZeroPart) {
    EXPECT_EQ(rt::CStrDate(Date{38143}), u"05/06/2004");
    EXPECT_EQ(rt::CStrDate(Date{0.5}), u"12:00:00");
    EXPECT_EQ(rt::CStrDate(Date{0}), u"0:00:00");
    EXPECT_EQ(rt::CStrDate(Date{38143 + (13 * 3600 + 7 * 60 + 9) / 86400.0}),
              u"05/06/2004 13:07:09");
}
