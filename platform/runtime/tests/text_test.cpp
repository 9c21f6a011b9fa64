/*
 * Checks the runtime's text functions: UTF-8 conversion, trimming, case mapping and comparison,
 * searching, cutting, replacing and character codes. Conversion and case mapping are held against
 * independent peers, iconv and the C.UTF-8 locale, over whole ranges of characters, while the rest
 * run through tables that set each input beside its expected result. Failing calls are expected to
 * raise rt::Error, and errorOf turns such a call into the error's number so it can be compared.
 * The tests share no changing state, so they can run in any order.
 */
#include <gtest/gtest.h>
#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "rt/error.h"
#include "rt/text.h"
#include "testsupport/errors.h"

namespace {

using rt::Str;
using testsupport::errorOf;

// Writes the low byte first by shifting, not by copying memory, so the bytes suit the "UTF-16LE"
// descriptor whatever the host's byte order. For example U+20AC becomes AC 20.
std::string utf16le(std::u16string_view s) {
    std::string out;
    for (char16_t c : s) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

// Gives the peer's answer for one character or one surrogate pair, or nullopt when iconv rejects
// it. The descriptor is the caller's, who opens and closes it once for the whole run.
std::optional<std::string> iconvUtf16ToUtf8(iconv_t cd, std::u16string_view s) {
    // With no buffers this call puts the descriptor back in its initial state, so nothing left by
    // an earlier conversion reaches this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string src = utf16le(s);
    // Enough for what the callers pass: one code point takes at most 4 bytes in UTF-8. A text that
    // did not fit would make iconv fail and end as nullopt, not as a cut result.
    char out[16];
    char* inp = src.data();
    size_t inLeft = src.size();
    char* outp = out;
    size_t outLeft = sizeof out;
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1)) return std::nullopt;
    // iconv has moved outp past the last byte written, so the length comes from the pointers. A
    // terminator could not mark it, since U+0000 converts to a zero byte.
    return std::string(out, outp);
}

// --- UTF-8 ---------------------------------------------------------------

TEST(Utf8, EveryBmpCharacterAgreesWithIconv) {
    iconv_t cd = iconv_open("UTF-8", "UTF-16LE");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    // The counter is wider than char16_t on purpose: a 16-bit one would wrap from 0xFFFF to 0 and
    // the loop would never end.
    for (uint32_t u = 0; u <= 0xFFFF; ++u) {
        // Surrogates are not characters by themselves and iconv has no UTF-8 for them;
        // LoneSurrogatesBecomeReplacement covers them.
        if (u >= 0xD800 && u <= 0xDFFF) continue;
        // The views over this array give the length 1 explicitly, because measuring up to a
        // terminator would turn U+0000 into an empty text.
        const char16_t c[1] = {static_cast<char16_t>(u)};
        const auto expected = iconvUtf16ToUtf8(cd, std::u16string_view(c, 1));
        ASSERT_TRUE(expected.has_value()) << std::hex << u;
        const std::string ours = rt::toUtf8(std::u16string_view(c, 1));
        ASSERT_EQ(ours, *expected) << std::hex << u;
        ASSERT_EQ(rt::fromUtf8(ours), std::u16string_view(c, 1)) << std::hex << u;
    }
    // Pairs: the first and last supplementary characters and one between.
    for (std::u16string_view s : {std::u16string_view(u"\U00010000"), std::u16string_view(u"\U0001F600"),
                                  std::u16string_view(u"\U0010FFFF")}) {
        const auto expected = iconvUtf16ToUtf8(cd, s);
        ASSERT_TRUE(expected.has_value());
        EXPECT_EQ(rt::toUtf8(s), *expected);
        EXPECT_EQ(rt::fromUtf8(*expected), s);
    }
    iconv_close(cd);
}

TEST(Utf8, LoneSurrogatesBecomeReplacement) {
    const struct {
        std::u16string_view in;
        std::string out;
    } cases[] = {
        {u"a\xD800", "a\xEF\xBF\xBD"},
        {u"\xDC00z", "\xEF\xBF\xBDz"},
        {u"\xDC00\xD800", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
    };
    for (const auto& t : cases) EXPECT_EQ(rt::toUtf8(t.in), t.out);
}

// The number of U+FFFD matters as well as their presence. A sequence that starts well but is cut
// short gives one: E2 82 could have become €. Bytes that cannot belong together give one each:
// after E0 an 80 is not allowed, so E0 80 80 gives three. Decoding resumes at the byte that broke
// the sequence, which is why the "A" after E2 82 survives. Split literals such as "\xBF" "b" keep
// the hex escape from taking in the next letter.
TEST(Utf8, InvalidSequencesBecomeReplacement) {
    const struct {
        std::string in;
        std::u16string_view out;
    } cases[] = {
        {"\x80", u"\uFFFD"},                                  // lone continuation
        {"a\xBF" "b", u"a\uFFFDb"},
        {"\xC0\x80", u"\uFFFD\uFFFD"},                        // overlong NUL
        {"\xC1\xBF", u"\uFFFD\uFFFD"},
        {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},              // overlong three bytes
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},              // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},    // past U+10FFFF
        {"\xF5\x80", u"\uFFFD\uFFFD"},
        {"\xFE\xFF", u"\uFFFD\uFFFD"},
        {"\xE2\x82", u"\uFFFD"},                              // cut at the end
        {"\xE2\x82" "A", u"\uFFFDA"},                         // cut before ASCII
        {"\xF0\x9F\x98", u"\uFFFD"},
        {"\xC3\xB1\xC3", u"ñ\uFFFD"},
        {"\xE2\x82\xAC", u"€"},
        {std::string("\0x", 2), std::u16string_view(u"\0x", 2)},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.in);
        EXPECT_EQ(rt::fromUtf8(t.in), t.out);
    }
    EXPECT_EQ(rt::fromUtf8(""), u"");
    EXPECT_EQ(rt::toUtf8(u""), "");
}

// --- Trim ----------------------------------------------------------------

TEST(Trim, OnlyPlainBlanks) {
    // Only U+0020 is trimmed. A tab, a no-break space, U+3000 or a line end stays and also stops
    // the trimming, so the text of blank, CR, LF loses its blank on the left but nothing on the
    // right.
    const struct {
        std::u16string_view in, both, left, right;
    } cases[] = {
        {u"  Ñandú  ", u"Ñandú", u"Ñandú  ", u"  Ñandú"},
        {u"", u"", u"", u""},
        {u"    ", u"", u"", u""},
        {u"a b", u"a b", u"a b", u"a b"},
        {u"\tx\t", u"\tx\t", u"\tx\t", u"\tx\t"},
        {u"\u00A0x\u00A0", u"\u00A0x\u00A0", u"\u00A0x\u00A0", u"\u00A0x\u00A0"},
        {u"\u3000x ", u"\u3000x", u"\u3000x ", u"\u3000x"},
        {u" \r\n", u"\r\n", u"\r\n", u" \r\n"},
    };
    for (const auto& t : cases) {
        EXPECT_EQ(rt::Trim(t.in), t.both);
        EXPECT_EQ(rt::LTrim(t.in), t.left);
        EXPECT_EQ(rt::RTrim(t.in), t.right);
    }
}

// --- Case ----------------------------------------------------------------

TEST(Case, SpanishLettersAndTheOthers) {
    const struct {
        char16_t lower, upper;
    } pairs[] = {
        {u'ñ', u'Ñ'}, {u'ç', u'Ç'}, {u'a', u'A'}, {u'z', u'Z'}, {u'á', u'Á'}, {u'é', u'É'},
        {u'í', u'Í'}, {u'ó', u'Ó'}, {u'ú', u'Ú'}, {u'ü', u'Ü'}, {u'à', u'À'}, {u'þ', u'Þ'},
        {u'ð', u'Ð'}, {u'ø', u'Ø'}, {u'ÿ', u'Ÿ'}, {u'š', u'Š'}, {u'œ', u'Œ'}, {u'ž', u'Ž'},
    };
    // Checks both directions, and also that a letter already in the wanted case stays as it is.
    for (const auto& p : pairs) {
        SCOPED_TRACE(static_cast<int>(p.lower));
        EXPECT_EQ(rt::upperChar(p.lower), p.upper);
        EXPECT_EQ(rt::lowerChar(p.upper), p.lower);
        EXPECT_EQ(rt::upperChar(p.upper), p.upper);
        EXPECT_EQ(rt::lowerChar(p.lower), p.lower);
    }
    // No case in the page: unchanged both ways.
    for (char16_t c : {u'÷', u'×', u'ß', u'µ', u'ƒ', u'ª', u'º', u'1', u'-', u'ā', u'Ā', u'ı'}) {
        // Several of these do have a partner in Unicode: the capital of µ is U+039C and that of ƒ
        // is U+0191, both outside the page, while ā and Ā are a pair but neither belongs to it.
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_EQ(rt::upperChar(c), c);
        EXPECT_EQ(rt::lowerChar(c), c);
    }
    EXPECT_EQ(rt::UCase(u"Peña, Garçon y Muñoz"), u"PEÑA, GARÇON Y MUÑOZ");
    EXPECT_EQ(rt::LCase(u"PEÑA, GARÇON Y MUÑOZ"), u"peña, garçon y muñoz");
    // Mapping goes one character to one character, so ß does not grow into SS and the text keeps
    // its length.
    EXPECT_EQ(rt::UCase(u"straße"), u"STRAßE");
    EXPECT_EQ(rt::UCase(u""), u"");
}

// Over the whole page, glibc's case mapping is the peer wherever its answer
// is a character of the page.
TEST(Case, EveryAnsiCharacterAgreesWithTheCLocale) {
    // The locale is handed to towupper_l and towlower_l as an argument, so the process's own
    // locale is left alone.
    locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    ASSERT_NE(loc, static_cast<locale_t>(nullptr));
    // A character is of the page if it survives the trip to ANSI and back. Best fit makes the
    // comparison necessary: ā goes to "a" and comes back as "a", so it is not in the page. The
    // bound comes first because the cast would cut a larger value to 16 bits and might then match
    // by chance.
    auto inPage = [](wint_t w) {
        return w <= 0xFFFF && rt::ansiToUnicode(rt::unicodeToAnsi(static_cast<char16_t>(w))) == w;
    };
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const char16_t c = rt::ansiToUnicode(static_cast<uint8_t>(b));
        const wint_t up = towupper_l(c, loc);
        const wint_t low = towlower_l(c, loc);
        EXPECT_EQ(rt::upperChar(c), inPage(up) ? up : c);
        EXPECT_EQ(rt::lowerChar(c), inPage(low) ? low : c);
    }
    freelocale(loc);
}

// Order follows character codes once case is set aside, not the Spanish alphabet: Ñ (0xD1) sorts
// after O (0x4F). Nothing is expanded or ignored, so ß is not equal to SS and a trailing blank
// makes "a " greater than "A".
TEST(Case, CompareWithoutCase) {
    const struct {
        std::u16string_view a, b;
        int sign;
    } cases[] = {
        {u"ñ", u"Ñ", 0},          {u"ç", u"Ç", 0},         {u"Muñoz", u"MUÑOZ", 0},
        {u"garçon", u"GARÇON", 0}, {u"ÿ", u"Ÿ", 0},        {u"œuvre", u"ŒUVRE", 0},
        {u"", u"", 0},            {u"a", u"B", -1},        {u"B", u"a", 1},
        {u"abc", u"ABCD", -1},    {u"abcd", u"ABC", 1},    {u"", u"a", -1},
        {u"N", u"Ñ", -1},         {u"ñ", u"O", 1},         {u"c", u"ç", -1},
        {u"ß", u"SS", 1},         {u"Z", u"š", -1},         {u"a ", u"A", 1},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(rt::toUtf8(t.a) + " / " + rt::toUtf8(t.b));
        const int r = rt::compareText(t.a, t.b);
        // Only the sign of the result is relied on; this reduces any magnitude to -1, 0 or 1. The
        // swapped call below must give the opposite sign.
        EXPECT_EQ((r > 0) - (r < 0), t.sign);
        const int back = rt::compareText(t.b, t.a);
        EXPECT_EQ((back > 0) - (back < 0), -t.sign);
        EXPECT_EQ(rt::equalsText(t.a, t.b), t.sign == 0);
    }
}

// --- Substrings ----------------------------------------------------------

TEST(Substrings, MidLeftRight) {
    // Positions count from 1 and this text has 8 units. A start past the end gives an empty text,
    // not an error, and a length beyond the end is cut: from 5, a length of 100 gives the 4 units
    // "2024".
    const Str s = u"Año 2024";
    EXPECT_EQ(rt::Mid(s, 1), s);
    EXPECT_EQ(rt::Mid(s, 2), u"ño 2024");
    EXPECT_EQ(rt::Mid(s, 8), u"4");
    EXPECT_EQ(rt::Mid(s, 9), u"");
    EXPECT_EQ(rt::Mid(s, 1000), u"");
    EXPECT_EQ(rt::Mid(s, 2, 2), u"ño");
    EXPECT_EQ(rt::Mid(s, 2, 0), u"");
    EXPECT_EQ(rt::Mid(s, 5, 100), u"2024");
    EXPECT_EQ(rt::Mid(s, 9, 1), u"");
    // Start plus length would overflow here, so the length has to be limited to what is left
    // before any such sum.
    EXPECT_EQ(rt::Mid(s, 3, INT64_MAX), u"o 2024");
    EXPECT_EQ(rt::Mid(u"", 1, 1), u"");
    EXPECT_EQ(rt::Left(s, 3), u"Año");
    EXPECT_EQ(rt::Left(s, 0), u"");
    EXPECT_EQ(rt::Left(s, 99), s);
    EXPECT_EQ(rt::Left(s, INT64_MAX), s);
    EXPECT_EQ(rt::Right(s, 4), u"2024");
    EXPECT_EQ(rt::Right(s, 0), u"");
    EXPECT_EQ(rt::Right(s, 8), s);
    EXPECT_EQ(rt::Right(s, 99), s);
    EXPECT_EQ(rt::Len(s), 8);
    EXPECT_EQ(rt::Len(u""), 0);
    // Lengths count UTF-16 units, so a character outside the BMP counts as 2.
    EXPECT_EQ(rt::Len(u"\U0001F600"), 2);
}

// Arguments are checked before any shortcut: a negative length raises even when the start lies
// past the end, and a start of 0 raises even on an empty text. A count too large to build raises 6
// instead of 5. InStrRev is tried with 0 and -2 because -1 is a valid start there. Each row holds
// its call as a function so that it runs inside errorOf.
TEST(Substrings, InvalidArgumentsRaise5) {
    const Str s = u"abc";
    const int64_t zero = 0;  // a literal 0 would also read as a null text
    const struct {
        const char* what;
        int number;
        std::function<void()> call;
    } cases[] = {
        {"Mid start 0", 5, [&] { rt::Mid(s, 0); }},
        {"Mid start -1", 5, [&] { rt::Mid(s, -1, 1); }},
        {"Mid start 0 on empty", 5, [&] { rt::Mid(u"", 0, 0); }},
        {"Mid negative length", 5, [&] { rt::Mid(s, 1, -1); }},
        {"Mid negative length past end", 5, [&] { rt::Mid(s, 10, -1); }},
        {"Left negative", 5, [&] { rt::Left(s, -1); }},
        {"Right negative", 5, [&] { rt::Right(s, -1); }},
        {"InStr start 0", 5, [&] { rt::InStr(zero, s, u"a"); }},
        {"InStr start -5", 5, [&] { rt::InStr(-5, s, u""); }},
        {"InStrRev start 0", 5, [&] { rt::InStrRev(s, u"a", 0); }},
        {"InStrRev start -2", 5, [&] { rt::InStrRev(s, u"a", -2); }},
        {"Space negative", 5, [&] { rt::Space(-1); }},
        {"String negative", 5, [&] { rt::String(-1, u'x'); }},
        {"Space too long", 6, [&] { rt::Space(INT64_C(1) << 40); }},
        {"Chr 256", 5, [&] { rt::Chr(256); }},
        {"Chr -1", 5, [&] { rt::Chr(-1); }},
        {"Asc empty", 5, [&] { rt::Asc(u""); }},
        {"ChrW 65536", 5, [&] { rt::ChrW(65536); }},
        {"ChrW -32769", 5, [&] { rt::ChrW(-32769); }},
        {"AscW empty", 5, [&] { rt::AscW(u""); }},
    };
    for (const auto& t : cases) EXPECT_EQ(errorOf(t.call), t.number) << t.what;

    // errorOf yields just the number, so the description has to be read from a caught error.
    try {
        rt::Mid(s, 0);
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.description(), u"Invalid procedure call or argument");
    }
}

// Results count from 1 and 0 means not found. An empty search text is found at the start itself as
// long as that is no more than the length plus one: in "abc" a start of 4 gives 4 and a start of 5
// gives 0. The text flag makes the search ignore case.
TEST(Substrings, InStr) {
    const struct {
        int64_t start;
        std::u16string_view s, find;
        bool text;
        int32_t pos;
    } cases[] = {
        {1, u"abcabc", u"bc", false, 2},
        {3, u"abcabc", u"bc", false, 5},
        {6, u"abcabc", u"bc", false, 0},
        {6, u"abcabc", u"c", false, 6},
        {7, u"abcabc", u"c", false, 0},
        {1, u"abc", u"abcd", false, 0},
        {1, u"abc", u"", false, 1},
        {3, u"abc", u"", false, 3},
        {4, u"abc", u"", false, 4},
        {5, u"abc", u"", false, 0},
        {1, u"", u"", false, 1},
        {1, u"", u"a", false, 0},
        {INT64_MAX, u"abc", u"a", false, 0},
        {1, u"PEÑA", u"ña", false, 0},
        {1, u"PEÑA", u"ña", true, 3},
        {1, u"Garçon", u"ÇO", true, 4},
        {1, u"aXbXc", u"x", false, 0},
        {1, u"aXbXc", u"x", true, 2},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(rt::toUtf8(t.s) + " / " + rt::toUtf8(t.find) + " @" + std::to_string(t.start));
        EXPECT_EQ(rt::InStr(t.start, t.s, t.find, t.text), t.pos);
        // The overload without a start must behave as if it were 1.
        if (t.start == 1) {
            EXPECT_EQ(rt::InStr(t.s, t.find, t.text), t.pos);
        }
    }
}

// The start bounds where a match may end, not where it begins. In "abcabc" the second "bc" covers
// 5 and 6, so a start of 5 rules it out and gives 2, and a start of 2 gives 0 because the first
// one ends at 3. -1 stands for the end of the text, while a start past the end finds nothing.
TEST(Substrings, InStrRev) {
    const struct {
        std::u16string_view s, find;
        int64_t start;
        bool text;
        int32_t pos;
    } cases[] = {
        {u"abcabc", u"bc", -1, false, 5},
        {u"abcabc", u"bc", 6, false, 5},
        {u"abcabc", u"bc", 5, false, 2},
        {u"abcabc", u"bc", 2, false, 0},
        {u"abcabc", u"bc", 3, false, 2},
        {u"abcabc", u"a", 1, false, 1},
        {u"abcabc", u"a", 7, false, 0},
        {u"abc", u"", -1, false, 3},
        {u"abc", u"", 2, false, 2},
        {u"", u"", -1, false, 0},
        {u"", u"a", -1, false, 0},
        {u"ab", u"abc", -1, false, 0},
        {u"C:\\DIR\\FILE", u"\\", -1, false, 7},
        {u"ñañA", u"Ñ", -1, false, 0},
        {u"ñañA", u"Ñ", -1, true, 3},
        {u"aaaa", u"aa", -1, false, 3},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(rt::toUtf8(t.s) + " / " + rt::toUtf8(t.find) + " @" + std::to_string(t.start));
        EXPECT_EQ(rt::InStrRev(t.s, t.find, t.start, t.text), t.pos);
    }
    EXPECT_EQ(rt::InStrRev(u"a.b.c", u"."), 4);
}

// Inserted text is not searched again: replacing "a" by "aa" in "aaa" stops at six letters, and
// "aa" by "a" in "aaaa" gives "aa", not "a". An empty search text leaves the input unchanged.
TEST(Substrings, Replace) {
    const struct {
        std::u16string_view s, find, with, out;
    } cases[] = {
        {u"aXbXc", u"X", u"-", u"a-b-c"},
        {u"aXbXc", u"x", u"-", u"aXbXc"},
        {u"aaa", u"a", u"aa", u"aaaaaa"},
        {u"aaaa", u"aa", u"a", u"aa"},
        {u"abc", u"", u"x", u"abc"},
        {u"", u"a", u"b", u""},
        {u"abc", u"abc", u"", u""},
        {u"a b  c", u" ", u"", u"abc"},
        {u"ÑÑ", u"Ñ", u"N", u"NN"},
    };
    for (const auto& t : cases) EXPECT_EQ(rt::Replace(t.s, t.find, t.with), t.out);
}

TEST(Substrings, RepeatsAndCodes) {
    EXPECT_EQ(rt::Space(0), u"");
    EXPECT_EQ(rt::Space(3), u"   ");
    EXPECT_EQ(rt::String(0, u'x'), u"");
    EXPECT_EQ(rt::String(4, u'Ñ'), u"ÑÑÑÑ");

    // Codes go through the ANSI page, so 0x80 is € and not U+0080, and each must come back from
    // Asc. Str(1, c) keeps code 0 as a text of one unit.
    const struct {
        int32_t code;
        char16_t c;
    } chr[] = {{0, u'\0'}, {65, u'A'}, {0x80, u'€'}, {0x81, u'\u0081'}, {0x9F, u'Ÿ'},
               {0xD1, u'Ñ'}, {0xF1, u'ñ'}, {0xC7, u'Ç'}, {0xE7, u'ç'}, {255, u'ÿ'}};
    for (const auto& t : chr) {
        EXPECT_EQ(rt::Chr(t.code), Str(1, t.c));
        EXPECT_EQ(rt::Asc(Str(1, t.c)), t.code);
    }
    EXPECT_EQ(rt::Asc(u"Ñandú"), 0xD1);
    // A character outside the page takes its nearest letter where there is one, else a question
    // mark.
    EXPECT_EQ(rt::Asc(u"ā"), 'a');   // best fit
    EXPECT_EQ(rt::Asc(u"一"), '?');

    EXPECT_EQ(rt::ChrW(0x20AC), u"€");
    EXPECT_EQ(rt::ChrW(0), Str(1, u'\0'));
    EXPECT_EQ(rt::ChrW(65535), u"\uFFFF");
    // Negative codes stand for the same 16 bits read as signed: -1 is 65535 and -32768 is 0x8000.
    // AscW does not mirror this, as it returns 65535 and not -1.
    EXPECT_EQ(rt::ChrW(-1), u"\uFFFF");
    EXPECT_EQ(rt::ChrW(-32768), u"\u8000");
    EXPECT_EQ(rt::AscW(u"€uro"), 0x20AC);
    EXPECT_EQ(rt::AscW(u"\uFFFF"), 65535);
    EXPECT_EQ(rt::AscW(u"Ñ"), 0xD1);
}

}  // namespace
