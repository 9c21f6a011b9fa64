/*
 * Checks rt::Variant, a value that carries its own kind: how it reports that kind, converts to
 * texts, numbers, dates and objects, compares and formats. Most tests walk a table of variants
 * with the expected result or error number beside each. errorOf runs a call and gives the number
 * of the error raised, or 0 when there was none, so one column can cover both outcomes. The
 * numbers expected are 6 for overflow, 13 for a wrong type, 94 for Null and 424 where an object is
 * required. Object lifetimes are followed through a live count that has to return to zero.
 */
#include "rt/variant.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <optional>
#include <vector>

#include "rt/error.h"
#include "rt/text.h"
#include "testsupport/errors.h"

using rt::Currency;
using rt::Date;
using rt::Str;
using rt::Variant;
using rt::VarType;

namespace {

using testsupport::errorOf;

// Counts live instances, so that tests see every reference dropped.
class Probe : public virtual rt::Object {
public:
    Probe() { ++alive; }
    ~Probe() override { --alive; }
    // Shared by every test in the program, so a reference leaked anywhere would show up in the
    // later checks for zero.
    static inline int alive = 0;
};

// Unrelated to Probe, so that asking a variant holding a Probe for this class has to fail.
class Other : public virtual rt::Object {};

}  // namespace

// Each state must answer yes to its own question and no to the other two, since code that takes
// optional arguments has to tell them apart.
TEST(VariantTest, EmptyNullAndMissingAreThreeStates) {
    const Variant empty, null = Variant::Null(), missing = Variant::Missing();
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_FALSE(empty.IsNull());
    EXPECT_FALSE(empty.IsMissing());
    EXPECT_TRUE(null.IsNull());
    EXPECT_FALSE(null.IsEmpty());
    EXPECT_FALSE(null.IsMissing());
    EXPECT_TRUE(missing.IsMissing());
    EXPECT_FALSE(missing.IsEmpty());
    EXPECT_FALSE(missing.IsNull());
    // An empty text is a value, not Empty.
    EXPECT_FALSE(Variant(u"").IsEmpty());
    EXPECT_TRUE(Variant(u"").IsString());
}

// The C++ type of the argument decides the kind: a plain int makes a Long and an int16_t an
// Integer. nullptr makes an object variant that refers to nothing, which is neither Empty nor
// Null.
TEST(VariantTest, VarTypeOfEveryKind) {
    rt::Ref<Probe> p = rt::makeRef<Probe>();
    const std::pair<Variant, VarType> cases[] = {
        {Variant(), VarType::vbEmpty},
        {Variant::Null(), VarType::vbNull},
        {Variant::Missing(), VarType::vbError},
        {Variant(true), VarType::vbBoolean},
        {Variant(int16_t{5}), VarType::vbInteger},
        {Variant(5), VarType::vbLong},
        {Variant(5.0), VarType::vbDouble},
        {Variant(rt::CCur(5)), VarType::vbCurrency},
        {Variant(Date{5}), VarType::vbDate},
        {Variant(u"5"), VarType::vbString},
        {Variant(Str(u"5")), VarType::vbString},
        {Variant(p), VarType::vbObject},
        {Variant(nullptr), VarType::vbObject},
    };
    for (const auto& [v, type] : cases) {
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_EQ(v.varType(), type);
        EXPECT_EQ(v.IsObject(), type == VarType::vbObject);
    }
}

// Texts follow Spanish conventions: Verdadero and Falso, a decimal comma, and the day before the
// month. Day 38143 is 5 June 2004, hence 05/06/2004.
TEST(VariantTest, ToStr) {
    const std::pair<Variant, Str> cases[] = {
        {Variant(), u""},
        {Variant(true), u"Verdadero"},
        {Variant(false), u"Falso"},
        {Variant(int16_t{-5}), u"-5"},
        {Variant(123456), u"123456"},
        {Variant(0.5), u"0,5"},
        {Variant(1e16), u"1E+16"},
        {Variant(rt::CCur(1.5)), u"1,5"},
        {Variant(Date{38143}), u"05/06/2004"},
        {Variant(u" as is "), u" as is "},
    };
    for (const auto& [v, text] : cases) {
        SCOPED_TRACE(rt::toUtf8(text));
        EXPECT_EQ(v.toStr(), text);
    }
    // Null has an error of its own, 94, while a missing argument or an object is a type mismatch,
    // 13.
    EXPECT_EQ(errorOf([] { Variant::Null().toStr(); }), 94);
    EXPECT_EQ(errorOf([] { Variant::Missing().toStr(); }), 13);
    EXPECT_EQ(errorOf([] { Variant(rt::makeRef<Probe>()).toStr(); }), 13);
}

// An error column of 0 means the conversion succeeds and its value is checked. Halves go to the
// even neighbour: 2.5 gives 2 and 3.5 gives 4. The value 40000 is fine as a double but above
// 32767, so only toInt overflows. In texts the dot groups thousands, so "1.234" is 1234. Empty
// converts to 0 but an empty text raises 13.
TEST(VariantTest, ToNumbers) {
    struct Case {
        Variant v;
        double dbl;
        int dblError;
        int16_t integer;
        int intError;
    };
    const Case cases[] = {
        {Variant(), 0, 0, 0, 0},
        {Variant(true), -1, 0, -1, 0},
        {Variant(false), 0, 0, 0, 0},
        {Variant(2.5), 2.5, 0, 2, 0},
        {Variant(3.5), 3.5, 0, 4, 0},
        {Variant(40000), 40000, 0, 0, 6},
        {Variant(int16_t{-7}), -7, 0, -7, 0},
        {Variant(rt::CCur(2.5)), 2.5, 0, 2, 0},
        {Variant(Date{3.5}), 3.5, 0, 4, 0},
        {Variant(u"1,5"), 1.5, 0, 2, 0},
        {Variant(u" 3,5 "), 3.5, 0, 4, 0},
        {Variant(u"1.234"), 1234, 0, 1234, 0},
        {Variant(u"abc"), 0, 13, 0, 13},
        {Variant(u""), 0, 13, 0, 13},
        {Variant::Null(), 0, 94, 0, 94},
        {Variant::Missing(), 0, 13, 0, 13},
        {Variant(rt::makeRef<Probe>()), 0, 13, 0, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case #" << (&c - cases));
        double d = 0;
        EXPECT_EQ(errorOf([&] { d = c.v.toDouble(); }), c.dblError);
        if (c.dblError == 0) {
            EXPECT_DOUBLE_EQ(d, c.dbl);
        }
        int16_t i = 0;
        EXPECT_EQ(errorOf([&] { i = c.v.toInt(); }), c.intError);
        if (c.intError == 0) {
            EXPECT_EQ(i, c.integer);
        }
    }
}

TEST(VariantTest, ToLongAndCurrency) {
    // Rounding comes before the range check. 2147483646.5 goes to the even 2147483646, which fits,
    // while 2147483647.5 goes to 2147483648, one above the largest Long.
    EXPECT_EQ(Variant(2147483646.5).toLong(), 2147483646);
    EXPECT_EQ(errorOf([] { Variant(2147483647.5).toLong(); }), 6);
    EXPECT_EQ(Variant(u"-2147483648").toLong(), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Variant(int16_t{-3}).toLong(), -3);
    // raw() counts ten-thousandths, so 1.23456 is 12345.6 of them and rounds to 12346, from a text
    // as from a double.
    EXPECT_EQ(Variant(u"1,23456").toCurrency().raw(), 12346);
    EXPECT_EQ(Variant(1.23456).toCurrency().raw(), 12346);
    EXPECT_EQ(Variant(7).toCurrency(), rt::CCur(7));
    EXPECT_EQ(Variant(true).toCurrency(), rt::CCur(-1));
    EXPECT_EQ(errorOf([] { Variant(1e300).toCurrency(); }), 6);
    EXPECT_EQ(errorOf([] { Variant(u"x").toCurrency(); }), 13);
    EXPECT_EQ(errorOf([] { Variant::Null().toCurrency(); }), 94);
}

// Texts may hold the Spanish or the English words, in any case and with blanks around them, or a
// number, where anything but zero is true. Other texts raise 13.
TEST(VariantTest, ToBool) {
    const std::pair<Variant, bool> cases[] = {
        {Variant(), false},           {Variant(true), true},       {Variant(0), false},
        {Variant(-3), true},          {Variant(0.0), false},       {Variant(0.1), true},
        {Variant(rt::CCur(0)), false}, {Variant(u"Verdadero"), true}, {Variant(u"falso"), false},
        {Variant(u"TRUE"), true},     {Variant(u" False "), false}, {Variant(u"0"), false},
        {Variant(u"2,5"), true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << "case #" << i);
        EXPECT_EQ(cases[i].first.toBool(), cases[i].second);
    }
    EXPECT_EQ(errorOf([] { Variant(u"quizá").toBool(); }), 13);
    EXPECT_EQ(errorOf([] { Variant::Null().toBool(); }), 94);
    EXPECT_EQ(errorOf([] { Variant::Missing().toBool(); }), 13);
}

// A date is a count of days with the time as the fraction, so .5 is noon. A text converts only if
// it reads as a number; one written as a date raises 13.
TEST(VariantTest, ToDate) {
    EXPECT_EQ(Variant(Date{38143.5}).toDate(), Date{38143.5});
    EXPECT_EQ(Variant(38143).toDate(), Date{38143});
    EXPECT_EQ(Variant(u"38143,5").toDate(), Date{38143.5});
    EXPECT_EQ(Variant().toDate(), Date{0});
    EXPECT_EQ(errorOf([] { Variant(u"05/06/2004").toDate(); }), 13);
    EXPECT_EQ(errorOf([] { Variant::Null().toDate(); }), 94);
}

TEST(VariantTest, ObjectsKeepTheirReferences) {
    // The counts below mean something only if no earlier test has left a Probe alive.
    ASSERT_EQ(Probe::alive, 0);
    {
        rt::Ref<Probe> p = rt::makeRef<Probe>();
        Variant v(p);
        // One reference is held by p and one by the variant.
        EXPECT_EQ(p->refCount(), 2);
        {
            Variant copy = v;
            EXPECT_EQ(p->refCount(), 3);
            // The variant hands out the base class, so the Probe pointer is converted first; with
            // a virtual base the two addresses need not be equal. The temporary reference is gone
            // at the end of the statement, which lets the count fall back to 2 after the block.
            EXPECT_EQ(copy.toObject().get(), static_cast<rt::Object*>(p.get()));
        }
        EXPECT_EQ(p->refCount(), 2);
        EXPECT_EQ(v.objectAs<Probe>().get(), p.get());
        EXPECT_EQ(errorOf([&] { v.objectAs<Other>(); }), 13);
        p.reset();
        EXPECT_EQ(Probe::alive, 1);  // the variant still holds it
        // Assigning over the variant drops the last reference, so the Probe must be destroyed here
        // and not when v goes out of scope.
        v = Variant(5);
        EXPECT_EQ(Probe::alive, 0);
    }
    // An object variant without an object gives an empty reference and no error. A variant of
    // another kind raises 424, and that includes Empty.
    Variant nothing(nullptr);
    EXPECT_FALSE(nothing.toObject());
    EXPECT_FALSE(nothing.objectAs<Probe>());
    EXPECT_EQ(errorOf([] { Variant(5).toObject(); }), 424);
    EXPECT_EQ(errorOf([] { Variant().toObject(); }), 424);
    EXPECT_EQ(Probe::alive, 0);
}

// This is not the same as being convertible: a Date has a double value yet is not numeric. Empty
// is numeric but an empty text is not, and "1,2,3" fails for its second decimal comma.
TEST(VariantTest, IsNumeric) {
    const std::pair<Variant, bool> cases[] = {
        {Variant(), true},          {Variant::Null(), false},  {Variant::Missing(), false},
        {Variant(true), true},      {Variant(3), true},        {Variant(2.5), true},
        {Variant(rt::CCur(1)), true}, {Variant(Date{1}), false}, {Variant(u"12"), true},
        {Variant(u"1.234,5"), true}, {Variant(u"1,2,3"), false}, {Variant(u""), false},
        {Variant(nullptr), false},
    };
    for (const auto& [v, numeric] : cases) {
        SCOPED_TRACE(static_cast<int>(v.varType()));
        EXPECT_EQ(v.IsNumeric(), numeric);
    }
}

// The two columns are the results with and without regard to case: "a" is above "B" by code (0x61
// against 0x42) but below it as text. Empty acts as 0 beside a number and as an empty text beside
// a text. If either side is Null there is no result at all, even for Null against Null.
TEST(VariantTest, Compare) {
    struct Case {
        Variant a, b;
        std::optional<int> binary;
        std::optional<int> text;
    };
    const Case cases[] = {
        {Variant(1), Variant(1.0), 0, 0},
        {Variant(int16_t{2}), Variant(rt::CCur(2)), 0, 0},
        {Variant(rt::CCur(0.0001)), Variant(0), 1, 1},
        {Variant(1.5), Variant(2), -1, -1},
        {Variant(true), Variant(-1), 0, 0},
        {Variant(Date{2}), Variant(1.5), 1, 1},
        {Variant(), Variant(0), 0, 0},
        {Variant(), Variant(-1), 1, 1},
        {Variant(), Variant(u""), 0, 0},
        {Variant(), Variant(u"a"), -1, -1},
        {Variant(u"a"), Variant(), 1, 1},
        {Variant(), Variant(), 0, 0},
        {Variant(99), Variant(u"1"), -1, -1},  // a number is below any text
        {Variant(u"1"), Variant(99), 1, 1},
        {Variant(u"a"), Variant(u"B"), 1, -1},
        {Variant(u"ñ"), Variant(u"Ñ"), 1, 0},
        {Variant(u"abc"), Variant(u"abc"), 0, 0},
        {Variant(u"ab"), Variant(u"abc"), -1, -1},
        {Variant::Null(), Variant(1), std::nullopt, std::nullopt},
        {Variant(u"x"), Variant::Null(), std::nullopt, std::nullopt},
        {Variant::Null(), Variant::Null(), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case #" << (&c - cases));
        EXPECT_EQ(rt::compare(c.a, c.b), c.binary);
        EXPECT_EQ(rt::compare(c.a, c.b, true), c.text);
        // Equality follows the comparison that minds case. An absent result is not 0, so Null does
        // not equal Null.
        EXPECT_EQ(c.a == c.b, c.binary == 0);
    }
    EXPECT_EQ(errorOf([] { rt::compare(Variant(rt::makeRef<Probe>()), Variant(1)); }), 13);
    EXPECT_EQ(errorOf([] { rt::compare(Variant(1), Variant::Missing()); }), 13);
}

TEST(VariantTest, Format) {
    // Numeric texts are formatted as numbers, others come back unchanged.
    EXPECT_EQ(rt::Format(Variant(u"12"), u"0000"), u"0012");
    EXPECT_EQ(rt::Format(Variant(u"5"), u"00"), u"05");
    // The mask sets a minimum of digits and does not cut a longer number.
    EXPECT_EQ(rt::Format(Variant(u"12345"), u"0000"), u"12345");
    EXPECT_EQ(rt::Format(Variant(u"12a"), u"0000"), u"12a");
    // Without a mask even a numeric text comes back as it was, blanks included.
    EXPECT_EQ(rt::Format(Variant(u" 7 "), u""), u" 7 ");
    // Masks are written with a comma for thousands and a dot for decimals, whatever the output
    // uses: here they come out as a dot and a comma.
    EXPECT_EQ(rt::Format(Variant(1234.5), u"#,##0.00"), u"1.234,50");
    // The half goes up here: 0.125 gives 0,13, where rounding to even, as toInt does, would give
    // 0,12.
    EXPECT_EQ(rt::Format(Variant(rt::CCur(0.125)), u"0.00"), u"0,13");
    EXPECT_EQ(rt::Format(Variant(int16_t{7}), u"000"), u"007");
    EXPECT_EQ(rt::Format(Variant(true), u"0"), u"-1");
    EXPECT_EQ(rt::Format(Variant(Date{38143}), u"yyyymmdd"), u"20040605");
    // Empty formats as an empty text, not as the zero it counts as in conversions.
    EXPECT_EQ(rt::Format(Variant(), u"0000"), u"");
    EXPECT_EQ(errorOf([] { rt::Format(Variant::Null(), u"0"); }), 94);
    EXPECT_EQ(errorOf([] { rt::Format(Variant::Missing(), u"0"); }), 13);
}
