/*
 * Checks what a runtime error carries and how a thrown exception becomes the current error,
 * rt::Err(). catchCurrent does this inside a catch block, trapLeave runs a body and answers its
 * value or a failure value, and resume runs one step and answers whether it completed. The current
 * error outlives these calls and a success does not clear it, so tests clear it wherever a
 * leftover could mislead.
 */
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "rt/error.h"

namespace {

using rt::Str;

// Clears the current error before and after each test, because it would otherwise carry over into
// the next one.
class ErrorTest : public ::testing::Test {
protected:
    void SetUp() override { rt::Err().Clear(); }
    void TearDown() override { rt::Err().Clear(); }
};

TEST_F(ErrorTest, StandardDescriptions) {
    // Numbers without a text of their own, 0 and negative ones included, share the generic
    // description.
    const struct {
        int32_t number;
        std::u16string_view text;
    } cases[] = {
        {5, u"Invalid procedure call or argument"},
        {6, u"Overflow"},
        {7, u"Out of memory"},
        {9, u"Subscript out of range"},
        {13, u"Type mismatch"},
        {53, u"File not found"},
        {429, u"ActiveX component can't create object"},
        {457, u"This key is already associated with an element of this collection"},
        {0, u"Application-defined or object-defined error"},
        {1000, u"Application-defined or object-defined error"},
        {-1, u"Application-defined or object-defined error"},
    };
    for (const auto& t : cases) {
        EXPECT_EQ(rt::standardDescription(t.number), t.text) << t.number;
        // Built from the number alone, an error takes the standard description and an empty
        // source.
        const rt::Error e(t.number);
        EXPECT_EQ(e.number(), t.number);
        EXPECT_EQ(e.description(), t.text);
        EXPECT_EQ(e.source(), u"");
    }
}

TEST_F(ErrorTest, WhatCarriesNumberAndUtf8Description) {
    EXPECT_STREQ(rt::Error(9).what(), "[9] Subscript out of range");
    const rt::Error own(1001, u"Año inválido: Ñ", u"clsFecha");
    // The description is turned into UTF-8, so ñ becomes the two bytes C3 B1. The source does not
    // appear in what().
    EXPECT_STREQ(own.what(), "[1001] A\xC3\xB1o inv\xC3\xA1lido: \xC3\x91");
    EXPECT_EQ(own.source(), u"clsFecha");
}

TEST_F(ErrorTest, RaiseThrowsTheNumber) {
    try {
        rt::raise(457);
        FAIL() << "raise returned";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), 457);
        EXPECT_EQ(e.description(), rt::standardDescription(457));
    }
    try {
        // A description passed along replaces the standard one.
        rt::raise(32755, u"Cancelado");
        FAIL() << "raise returned";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), 32755);
        EXPECT_EQ(e.description(), u"Cancelado");
    }
}

TEST_F(ErrorTest, CatchCurrentSetsTheCurrentError) {
    // Only rt::Error brings its own number, text and source. bad_alloc maps to 7, and the other
    // two become 5, with the text of the std exception dropped.
    const struct {
        const char* what;
        std::function<void()> thrower;
        int32_t number;
        std::u16string_view description;
        std::u16string_view source;
    } cases[] = {
        {"runtime error", [] { throw rt::Error(53, u"File not found", u"modFic"); }, 53,
         u"File not found", u"modFic"},
        {"bad_alloc", [] { throw std::bad_alloc(); }, 7, u"Out of memory", u""},
        {"std exception", [] { throw std::runtime_error("x"); }, 5,
         u"Invalid procedure call or argument", u""},
        {"anything", [] { throw 42; }, 5, u"Invalid procedure call or argument", u""},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        // The last two cases expect the same result, so without this a leftover error could hide a
        // trap that set nothing.
        rt::Err().Clear();
        try {
            t.thrower();
        } catch (...) {
            // The call takes no argument and works on the exception being handled, so it belongs
            // inside the handler. It answers the current error itself, not a copy.
            const rt::ErrObject& e = rt::catchCurrent();
            EXPECT_EQ(&e, &rt::Err());
        }
        EXPECT_EQ(rt::Err().Number, t.number);
        EXPECT_EQ(rt::Err().Description, t.description);
        EXPECT_EQ(rt::Err().Source, t.source);
    }
    rt::Err().Clear();
    EXPECT_EQ(rt::Err().Number, 0);
    EXPECT_EQ(rt::Err().Description, u"");
}

TEST_F(ErrorTest, TrapLeaveAnswersTheBodyOrTheFailureValue) {
    int reports = 0;
    EXPECT_EQ(rt::trapLeave(-1, [] { return 7; }, [&](const rt::ErrObject&) { ++reports; }), 7);
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(rt::Err().Number, 0);

    int32_t seen = 0;
    const Str r = rt::trapLeave(
        Str(u"fail"), []() -> Str { rt::raise(9); },
        [&](const rt::ErrObject& e) {
            ++reports;
            seen = e.Number;
        });
    EXPECT_EQ(r, u"fail");
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(seen, 9);
    // The error stays set after trapLeave returns, so a caller can still read it.
    EXPECT_EQ(rt::Err().Number, 9);

    // Without a report.
    EXPECT_EQ(rt::trapLeave(-1, []() -> int { rt::raise(13); }), -1);
    EXPECT_EQ(rt::Err().Number, 13);
}

TEST_F(ErrorTest, TrapLeaveSurvivesAFailingReport) {
    // The report raises 482 while 5 is being handled. That must not escape: the failure value is
    // still answered, and the later error replaces the earlier one.
    const int r = rt::trapLeave(
        0, []() -> int { rt::raise(5); }, [](const rt::ErrObject&) { rt::raise(482); });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(rt::Err().Number, 482);
}

TEST_F(ErrorTest, ResumeGoesOnWithTheNextStep) {
    std::string steps;
    const bool first = rt::resume([&] { steps += "1"; });
    // The raise ends this step at once, so "2" is kept and "never" is not added.
    const bool second = rt::resume([&] {
        steps += "2";
        rt::raise(11);
        steps += "never";
    });
    EXPECT_EQ(rt::Err().Number, 11);
    const bool third = rt::resume([&] { steps += "3"; });
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_TRUE(third);
    EXPECT_EQ(steps, "123");
    // A completed step leaves the current error as it was.
    EXPECT_EQ(rt::Err().Number, 11);
}

}  // namespace
