/*
 * Checks how a host text is rewritten, in place and one character for one, against a table that
 * holds the expected result at the index of each Windows-1252 code. The first test runs the codes
 * singly and then as one string, the second compares the table itself with the set of permitted
 * characters, and the third uses short words and phrases. The variant without a flag must give the
 * same text as the flagged call with true. Conversions must succeed and show no message box.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FuncionesBasicas_Host.h"
#include "rt/text.h"
#include "test_boxes.h"

namespace {

// Expected rewriting of every Windows-1252 code, sixteen codes a line; the
// asterisk (code 42) is kept here and blanked with the asterisk flag.
const std::u16string kExpected =
    u"                "   //   0-15 control characters
    u"                "   //  16-31
    u" ! #$%& ()*+,-./"   //  32-47
    u"0123456789:;<=>?"   //  48-63
    u"@ABCDEFGHIJKLMNO"   //  64-79
    u"PQRSTUVWXYZ \\  _"  //  80-95
    u" ABCDEFGHIJKLMNO"   //  96-111
    u"PQRSTUVWXYZ     "   // 112-127
    u"E               "   // 128-143
    u"                "   // 144-159
    u"  CL \u00D1   C    R "   // 160-175
    u"                "   // 176-191
    u"AAAAAAACEEEEIIII"   // 192-207
    u"\u00D1\u00D1OOOOOX0UUUUYPB"   // 208-223
    u"AAAAAAACEEEEIIII"   // 224-239
    u"O\u00D1OOOOO/0UUUUYPY";  // 240-255


}  // namespace

TEST(HostText, EveryWindows1252Code) {
    // The table is indexed by code below, so a row one character short would shift every later
    // expectation; the test stops here instead.
    ASSERT_EQ(kExpected.size(), 256u);
    BoxRecorder boxes;
    for (bool asteriscos : {false, true}) {
        for (int code = 0; code < 256; ++code) {
            // Codes 128 to 159 are not their own Unicode values, so each code goes through the
            // code page first: 128 becomes the euro sign, expected as E.
            std::u16string text(1, rt::ansiToUnicode(static_cast<uint8_t>(code)));
            char16_t expected = kExpected[static_cast<size_t>(code)];
            if (code == '*' && asteriscos) expected = u' ';
            EXPECT_TRUE(FuncionesBasicas::booConvertir_Cadena_HOST(text, asteriscos)) << code;
            // An assertion rather than an expectation, because the next line reads the first
            // character.
            ASSERT_EQ(text.size(), 1u);
            EXPECT_EQ(text[0], expected) << "code " << code << " asterisks " << asteriscos;
        }
    }
    // The whole code page in one text, through the companion.
    std::u16string all;
    for (int code = 0; code < 256; ++code) all += rt::ansiToUnicode(static_cast<uint8_t>(code));
    std::u16string expected = kExpected;
    // The character literal serves as index 42, the one entry where blanking asterisks changes the
    // table.
    expected['*'] = u' ';
    EXPECT_TRUE(FuncionesBasicas::booConvertir_Cadena_HOST_SinAsteriscos(all));
    EXPECT_EQ(all, expected);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(HostText, OnlyTheAllowedCharactersComeOut) {
    const std::u16string allowed =
        u" 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ\u00D1!#$%&()+,-./:;=?\\_<>@";
    // This loop never calls the converter; it guards the table that the first test relies on. The
    // asterisk is let through apart because it survives only with the flag off.
    for (char16_t c : kExpected)
        EXPECT_TRUE(allowed.find(c) != std::u16string::npos || c == u'*') << static_cast<int>(c);
}

TEST(HostText, Texts) {
    struct Case {
        const char16_t* in;
        bool asteriscos;
        const char16_t* out;
    };
    const Case cases[] = {
        {u"Pe\u00F1a, Jos\u00E9", true, u"PE\u00D1A, JOSE"},
        {u"c/ I\u00F1aki *3\u00BAB", true, u"C/ I\u00D1AKI  3 B"},
        {u"c/ I\u00F1aki *3\u00BAB", false, u"C/ I\u00D1AKI *3 B"},
        {u"A\tB", true, u"A B"},
        {u"\r\n\t\x01", false, u"    "},
        {u"\u00C6sir", true, u"ASIR"},
        {u"\u00D8re", true, u"0RE"},
        {u"stra\u00DFe", true, u"STRABE"},
        {u"\"[x]\" {y} 'z' `^~|", false, u"  X    Y   Z      "},
        {u"\u20AC100 \u00A3", false, u"E100 L"},
        {u"\u0160\u0153\u017D\u0178", false, u"    "},
        // A character outside the code page reads as its best fit or "?".
        {u"\u4E2D", false, u"?"},
        {u"", true, u""},
    };
    BoxRecorder boxes;
    for (const Case& c : cases) {
        std::u16string text = c.in;
        EXPECT_TRUE(FuncionesBasicas::booConvertir_Cadena_HOST(text, c.asteriscos)) << rt::toUtf8(c.in);
        EXPECT_EQ(text, c.out) << rt::toUtf8(c.in);
        if (c.asteriscos) {
            // A fresh copy of the input is needed, since the first call has already rewritten its
            // own.
            std::u16string again = c.in;
            EXPECT_TRUE(FuncionesBasicas::booConvertir_Cadena_HOST_SinAsteriscos(again));
            EXPECT_EQ(again, c.out);
        }
    }
    EXPECT_TRUE(boxes.boxes().empty());
}
