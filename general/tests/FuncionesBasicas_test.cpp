// The module functions: tables of the rules, INI files on disk, folders and
// collections.
#include "FuncionesBasicas.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <unistd.h>

#include "general_test_util.h"
#include "rt/file.h"
#include "rt/path.h"

using namespace FuncionesBasicas;
using gentest::ScratchDir;
using gentest::narrow;
using Str = std::u16string;

// Blank means empty or spaces: a tab or a no-break space counts as content. strAddBS trims, turns
// to upper case (ñ and ç too) and makes sure that the path ends in a backslash.
TEST(FuncionesBasicas, BlankTestAndTrailingBackslash) {
    const struct { Str in; bool blank; } blanks[] = {
        {u"", true}, {u"   ", true}, {u"\t", false}, {u" x ", false}, {u"\u00A0", false},
    };
    for (const auto& c : blanks) EXPECT_EQ(booStrVacio(c.in), c.blank) << narrow(c.in);

    // A backslash already at the end is not doubled, and a slash inside the path is left alone. An
    // empty path becomes a lone backslash, so a caller that must not end up at the root has to
    // test for blank first.
    const struct { Str in, out; } paths[] = {
        {u" c:\\temp ", u"C:\\TEMP\\"},
        {u"C:\\TEMP\\", u"C:\\TEMP\\"},
        {u"", u"\\"},
        {u"   ", u"\\"},
        {u"c:\\año/ç", u"C:\\AÑO/Ç\\"},
        {u"\\", u"\\"},
    };
    for (const auto& c : paths) EXPECT_EQ(strAddBS(c.in), c.out) << narrow(c.in);
}

// The number functions keep a leading sign in first place and align the rest in width - 1: "-42"
// in 5 is "-" plus "42" in 4, "-0042", and "+123456" in 4 is "+" plus "456". Text functions treat
// the sign as an ordinary character. When the text is too long, right alignment keeps its end,
// left alignment and centring its beginning.
TEST(FuncionesBasicas, AlignmentInAWidth) {
    using Fn = Str (*)(const Str&, int16_t, const Str&);
    // The fill gives just its first character, as "xyz" shows. A request that cannot be met,
    // through a negative width or an empty fill that would be needed, returns the text unchanged
    // instead of an error.
    const struct {
        const char* fn;
        // Default arguments are not part of a function pointer's type, so a call through f must
        // pass the fill. The direct calls after the loop are what covers the defaults.
        Fn f;
        Str text;
        int16_t width;
        Str fill;
        // For centring, d is the width less the length of the text. The rows fit a right side of d
        // / 2 with halves rounded to even, and a left side of what remains: d = 5 gives 2 on the
        // right and 3 on the left, d = 7 gives 4 and 3. Plain integer division would fail the rows
        // with d = 3 and d = 7, or those with d = 1 and d = 5.
        Str out;
    } cases[] = {
        {"NumDer", strAlinNumeroDer, u"42", 5, u"0", u"00042"},
        {"NumDer", strAlinNumeroDer, u"-42", 5, u"0", u"-0042"},
        {"NumDer", strAlinNumeroDer, u"-12", 5, u"0", u"-0012"},
        {"NumDer", strAlinNumeroDer, u"+123456", 4, u"0", u"+456"},
        {"NumDer", strAlinNumeroDer, u"123456", 4, u"0", u"3456"},
        {"NumDer", strAlinNumeroDer, u"+7", 1, u"0", u"+"},
        {"NumDer", strAlinNumeroDer, u"42", 2, u"0", u"42"},
        {"NumDer", strAlinNumeroDer, u"42", 0, u"0", u""},
        {"NumDer", strAlinNumeroDer, u"", 3, u"0", u"000"},
        {"NumDer", strAlinNumeroDer, u"-", 3, u"0", u"-00"},
        {"NumDer", strAlinNumeroDer, u"7", 3, u"xyz", u"xx7"},
        {"NumDer", strAlinNumeroDer, u"42", -1, u"0", u"42"},   // negative width: unchanged
        {"NumDer", strAlinNumeroDer, u"-42", 0, u"0", u"-42"},  // rest width -1: unchanged
        {"NumDer", strAlinNumeroDer, u"42", 5, u"", u"42"},     // empty fill, short: unchanged
        {"NumDer", strAlinNumeroDer, u"-42", 5, u"", u"-42"},
        {"NumDer", strAlinNumeroDer, u"12345", 3, u"", u"345"},  // empty fill not needed
        {"NumIzq", strAlinNumeroIzq, u"-42", 5, u"0", u"-4200"},
        {"NumIzq", strAlinNumeroIzq, u"42", 5, u"0", u"42000"},
        {"NumIzq", strAlinNumeroIzq, u"+123456", 4, u"0", u"+123"},
        {"NumIzq", strAlinNumeroIzq, u"123456", 4, u"0", u"1234"},
        {"NumIzq", strAlinNumeroIzq, u"-9", 1, u"0", u"-"},
        {"NumIzq", strAlinNumeroIzq, u"42", -3, u"0", u"42"},
        {"CadIzq", strAlinCadenaIzq, u"AB", 4, u"*", u"AB**"},
        {"CadIzq", strAlinCadenaIzq, u"AB", 4, u" ", u"AB  "},
        {"CadIzq", strAlinCadenaIzq, u"ABCDEF", 4, u" ", u"ABCD"},
        {"CadIzq", strAlinCadenaIzq, u"-42", 5, u"0", u"-4200"},  // no sign rule
        {"CadIzq", strAlinCadenaIzq, u"AB", 0, u" ", u""},
        {"CadIzq", strAlinCadenaIzq, u"AB", -1, u" ", u"AB"},
        {"CadIzq", strAlinCadenaIzq, u"AB", 4, u"", u"AB"},
        {"CadIzq", strAlinCadenaIzq, u"ABCD", 4, u"", u"ABCD"},
        {"CadDer", strAlinCadenaDer, u"ABCDEF", 4, u" ", u"CDEF"},
        {"CadDer", strAlinCadenaDer, u"AB", 4, u" ", u"  AB"},
        {"CadDer", strAlinCadenaDer, u"-42", 5, u"0", u"00-42"},
        {"CadDer", strAlinCadenaDer, u"AB", -2, u" ", u"AB"},
        {"CadDer", strAlinCadenaDer, u"AB", 4, u"", u"AB"},
        {"CadCen", strAlinCadenaCen, u"AB", 3, u" ", u" AB"},        // d = 1: 1 and 0
        {"CadCen", strAlinCadenaCen, u"AB", 5, u" ", u" AB  "},      // d = 3: 1 and 2
        {"CadCen", strAlinCadenaCen, u"AB", 7, u" ", u"   AB  "},    // d = 5: 3 and 2
        {"CadCen", strAlinCadenaCen, u"AB", 9, u"*", u"***AB****"},  // d = 7: 3 and 4
        {"CadCen", strAlinCadenaCen, u"AB", 6, u"*", u"**AB**"},
        {"CadCen", strAlinCadenaCen, u"ABCDEF", 4, u" ", u"ABCD"},
        {"CadCen", strAlinCadenaCen, u"AB", 2, u" ", u"AB"},
        {"CadCen", strAlinCadenaCen, u"AB", 0, u" ", u""},
        {"CadCen", strAlinCadenaCen, u"AB", -1, u" ", u"AB"},
        {"CadCen", strAlinCadenaCen, u"AB", 5, u"", u"AB"},
    };
    for (const auto& c : cases) {
        // The message rebuilds the call, because many rows share a function and a function pointer
        // would not tell which one failed.
        EXPECT_EQ(c.f(c.text, c.width, c.fill), c.out)
            << c.fn << "(\"" << narrow(c.text) << "\", " << c.width << ", \"" << narrow(c.fill) << "\")";
    }
    // The defaults: "0" for numbers, " " for texts.
    EXPECT_EQ(strAlinNumeroDer(u"5", 3), u"005");
    // Filling a number on its right changes its value: 5 becomes 500.
    EXPECT_EQ(strAlinNumeroIzq(u"5", 3), u"500");
    EXPECT_EQ(strAlinCadenaIzq(u"5", 3), u"5  ");
    EXPECT_EQ(strAlinCadenaCen(u"5", 3), u" 5 ");
    EXPECT_EQ(strAlinCadenaDer(u"5", 3), u"  5");
}

TEST(FuncionesBasicas, LargerAndSmaller) {
    EXPECT_EQ(dblMax(1, 2), 2);
    EXPECT_EQ(dblMax(2, 1), 2);
    EXPECT_EQ(dblMin(1, 2), 1);
    EXPECT_EQ(dblMin(2, 1), 1);
    EXPECT_EQ(dblMax(-3.5, -3.25), -3.25);
    EXPECT_EQ(dblMin(-3.5, -3.25), -3.5);
    // Equal values: the first of dblMax, the first of dblMin.
    EXPECT_TRUE(std::signbit(dblMax(-0.0, 0.0)));
    // -0.0 and 0.0 compare equal, so EXPECT_EQ could not show which argument came back; the sign
    // bit does. Turning a strict comparison into a non-strict one would be noticed here and
    // nowhere else in this test.
    EXPECT_TRUE(std::signbit(dblMin(-0.0, 0.0)));
}

// Halves go up, towards positive infinity, as in floor(x * 10^n + 0.5) / 10^n: -2.5 gives
// floor(-2.0) = -2, while -2.6 gives floor(-2.1) = -3. The cut also goes down and not towards
// zero: -2.57 with one decimal is floor(-25.7) = -26, so -2.6.
TEST(FuncionesBasicas, RoundingAndCutting) {
    // A failed calculation ends differently in the two functions: 2.5 * 10^308 is above the
    // largest double, about 1.8 * 10^308, and dblRound then answers 0 while dblTruncar gives back
    // its argument. A caller of dblRound cannot tell that 0 from a true one.
    const struct { double x; int16_t n; double round, cut; } cases[] = {
        {2.5, 0, 3, 2},
        {-2.5, 0, -2, -3},
        {-2.6, 0, -3, -3},
        {1.005, 2, 1, 1},  // the double nearest 1.005 lies below it
        {0.125, 2, 0.13, 0.12},
        {-0.125, 2, -0.12, -0.13},
        {2.57, 1, 2.6, 2.5},
        {-2.57, 1, -2.6, -2.6},
        {1234, -2, 1200, 1234},      // a whole number is cut as it is
        {1234.5, -2, 1200, 1200},
        {1250, -2, 1300, 1250},
        {-1250, -2, -1200, -1250},
        {7, 3, 7, 7},
        {0, 0, 0, 0},
        {1e300, -2, 1e300, 1e300},
        {1.5e307, 5, 1.5e307, 1.5e307},  // whole, n >= 0: answered as it is
        {2.5, 308, 0, 2.5},              // the product overflows
        {0.5, 400, 0, 0.5},          // 10^400 overflows: round 0, cut as given
        {0.5, -400, 0, 0.5},         // 10^-400 is 0: the quotient fails
    };
    for (const auto& c : cases) {
        // EXPECT_DOUBLE_EQ accepts a difference of four units in the last place, so a result
        // scaled up and down by a power of ten need not match the literal bit for bit.
        EXPECT_DOUBLE_EQ(dblRound(c.x, c.n), c.round) << "dblRound(" << c.x << ", " << c.n << ")";
        EXPECT_DOUBLE_EQ(dblTruncar(c.x, c.n), c.cut) << "dblTruncar(" << c.x << ", " << c.n << ")";
    }
    EXPECT_EQ(dblRound(2.4), 2);
    EXPECT_EQ(dblTruncar(2.9), 2);
}

// Currency is a whole number of ten-thousandths, so the half in 1.005 is really there and rounds
// up to 1.01, where the double version gives 1. Its largest value is about 922,337,203,685,477:
// 900000000000000.5 times 10 does not fit, and the answer is 0.
TEST(FuncionesBasicas, CurrencyRounding) {
    using rt::CCur;
    // The values are texts with a decimal comma, so the table holds only while CCur reads the
    // comma as the decimal separator.
    const struct { const char16_t* x; int16_t n; const char16_t* out; } cases[] = {
        {u"2,5", 0, u"3"},
        {u"-2,5", 0, u"-2"},
        {u"-2,6", 0, u"-3"},
        {u"1,005", 2, u"1,01"},     // exact in currency
        {u"0,125", 2, u"0,13"},
        {u"-0,125", 2, u"-0,12"},
        {u"1234,5678", 3, u"1234,568"},
        {u"1234", -2, u"1200"},
        {u"1250", -2, u"1300"},
        {u"12,3456", 4, u"12,3456"},
        {u"12,34565", 6, u"12,3456"},  // the value itself holds four decimals
        {u"7", 2, u"7"},
        {u"0,5", -5, u"0"},          // 10^-5 is no currency: the quotient fails
        {u"900000000000000", 1, u"900000000000000"},   // whole: as it is
        {u"900000000000000,5", 1, u"0"},               // the product overflows
    };
    for (const auto& c : cases) {
        EXPECT_EQ(curRound(CCur(c.x), c.n), CCur(c.out)) << narrow(c.x) << ", " << c.n;
    }
    EXPECT_EQ(curRound(CCur(u"2,4")), CCur(u"2"));
}

// A separator at the end closes the last piece and opens no empty one: "a|" is one piece, but "|a"
// is two and "a||b" three.
TEST(FuncionesBasicas, Splitting) {
    const struct {
        Str text, sep;
        std::vector<Str> pieces;
        // The count and the size of the list differ for an empty text: the count is 0, yet the
        // list holds one empty element. Callers must loop up to the count, not over the list.
        int16_t count;
    } cases[] = {
        {u"a|b", u"|", {u"a", u"b"}, 2},
        {u"|a", u"|", {u"", u"a"}, 2},
        {u"a||b", u"|", {u"a", u"", u"b"}, 3},
        {u"a|", u"|", {u"a"}, 1},
        {u"a", u"|", {u"a"}, 1},
        {u"|", u"|", {u""}, 1},
        {u"||", u"|", {u"", u""}, 2},
        {u"", u"|", {u""}, 0},
        {u"a,b,,c,", u",", {u"a", u"b", u"", u"c"}, 4},
        {u"a<>b<>c", u"<>", {u"a", u"b", u"c"}, 3},
        {u"a<>b<", u"<>", {u"a", u"b<"}, 2},
        {u"aXbxc", u"x", {u"aXb", u"c"}, 2},    // exact comparison
        {u"abc", u"", {u"abc"}, 1},             // no separator: one piece
        {u"", u"", {u""}, 0},
        {Str(u"A\0B\0", 4), Str(1, u'\0'), {u"A", u"B"}, 2},
    };
    // In the row with null characters the length 4 is given because a string built from the
    // pointer alone would stop at the first null and hold just "A".
    for (const auto& c : cases) {
        // Starts with two old elements, so a row with one piece also proves that earlier contents
        // are replaced and not appended to.
        std::vector<Str> out{u"old", u"old"};
        EXPECT_EQ(intTrocear(c.text, c.sep, out), c.count) << narrow(c.text) << " at " << narrow(c.sep);
        EXPECT_EQ(out, c.pieces) << narrow(c.text) << " at " << narrow(c.sep);
    }
}

// The count is an int16_t, so splitting ends at 32,767 pieces. The other 7,233 of the 40,000 are
// dropped without a sign, and the list is cut to the same size as the count.
TEST(FuncionesBasicas, SplittingStopsAtTheLargestCount) {
    Str text;
    for (int i = 0; i < 40000; ++i) text += u"x,";
    std::vector<Str> out;
    EXPECT_EQ(intTrocear(text, u",", out), 32767);
    EXPECT_EQ(out.size(), 32767u);
    EXPECT_EQ(out.back(), u"x");
    // A text past 32,767 characters splits whole while the count fits.
    Str wide = Str(40000, u'a') + u"|b";
    // The limit is on pieces, not on characters: positions inside the text pass 32,767 here, so
    // they cannot be kept in 16 bits.
    EXPECT_EQ(intTrocear(wide, u"|", out), 2);
    EXPECT_EQ(out[0].size(), 40000u);
    EXPECT_EQ(out[1], u"b");
}

// A positive count is the number of replacements at most, a negative one means until no match is
// left, and 0 changes nothing. Since each search restarts at the replaced place, "aaaa" with "aa"
// to "a" shrinks step by step: "aaa", "aa", "a"; with a count of 2 it stops at "aa".
TEST(FuncionesBasicas, Replacing) {
    const struct {
        Str donde, origen, destino;
        // True compares exactly, false ignores case. It also decides whether the replacement
        // contains the searched text: "[X]" contains "x" only when case is ignored.
        bool cs;
        int16_t veces;
        Str out;
    } cases[] = {
        {u"aXbXc", u"x", u"-", true, 1, u"aXbXc"},
        {u"aXbXc", u"x", u"-", false, 1, u"a-bXc"},
        {u"aXbXc", u"x", u"-", false, -1, u"a-b-c"},
        {u"aXbXc", u"X", u"-", true, 2, u"a-b-c"},
        {u"aXbXcX", u"X", u"-", true, 2, u"a-b-cX"},
        {u"aaaa", u"aa", u"a", true, -1, u"a"},     // each search restarts at the replaced place
        {u"aaaa", u"aa", u"a", true, 2, u"aa"},
        {u"abc", u"b", u"", true, -1, u"ac"},
        {u"", u"a", u"b", true, -1, u""},
        {u"abc", u"", u"x", true, -1, u"abc"},
        {u"abc", u"b", u"x", true, 0, u"abc"},
        {u"abc", u"z", u"x", true, -1, u"abc"},
        {u"ñandú", u"Ñ", u"n", false, 1, u"nandú"},
        // A positive count re-searches from the inserted text.
        {u"aXb", u"X", u"XX", true, 3, u"aXXXXb"},
        // A negative count with the searched text inside the replacement
        // would never end: it goes on after each inserted text.
        {u"aXbX", u"X", u"XX", true, -1, u"aXXbXX"},
        {u"axbX", u"x", u"[X]", false, -1, u"a[X]b[X]"},
        {u"aa", u"a", u"a", true, -1, u"aa"},
        // The replacement holds the text only without case: exact search ends.
        {u"aXbX", u"X", u"xx", true, -1, u"axxbxx"},
    };
    for (const auto& c : cases) {
        // With "X" to "XX" and a count of 3 the text grows by one each time: "aXXb", "aXXXb",
        // "aXXXXb". Going on after the inserted text would stop at "aXXb".
        EXPECT_EQ(strSustituirString(c.donde, c.origen, c.destino, c.cs, c.veces), c.out)
            << narrow(c.donde) << " / " << narrow(c.origen) << " -> " << narrow(c.destino) << " cs=" << c.cs
            << " n=" << c.veces;
    }
    // The defaults: exact, once.
    EXPECT_EQ(strSustituirString(u"xxXx", u"x", u"-"), u"-xXx");
}

TEST(FuncionesBasicas, FileExistence) {
    // dir.host gives the path by which the test itself reaches the disk, dir.system the path with
    // backslashes that the library is handed for the same file.
    ScratchDir dir;
    gentest::writeFile(dir.host("A.TXT"), "x");
    EXPECT_TRUE(booExisteFile(dir.system(u"A.TXT")));
    EXPECT_TRUE(booExisteFile(dir.system(u"a.txt")));  // components match without case
    EXPECT_TRUE(booExisteFile(dir.system()));          // a folder counts
    EXPECT_FALSE(booExisteFile(dir.system(u"B.TXT")));
    // Folders count as existing, so a blank path taken for the current folder would answer true;
    // it has to be false.
    EXPECT_FALSE(booExisteFile(u""));
    EXPECT_FALSE(booExisteFile(u"   "));
    EXPECT_FALSE(booExisteFile(u"Q:\\NADA"));  // a drive the map does not name
}

// Googletest builds a new fixture object for each TEST_F, so every test starts from its own
// RUN.INI and the writing test cannot disturb the reading ones.
class IniFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // LARGO and EXACTO lie beyond and exactly on the limit of 254 characters. Key A stands in
        // two sections with different values, which exposes a lookup that ignores the section, and
        // Vacia has no keys at all.
        gentest::writeFile(dir.host("RUN.INI"),
                           "; run settings\r\n"
                           "[Parametros]\r\n"
                           "A=uno\r\n"
                           "B =  dos  \r\n"
                           "C=\"  tres \"\r\n"
                           "LARGO=" + std::string(300, 'x') + "\r\n"
                           "EXACTO=" + std::string(254, 'y') + "\r\n"
                           "[Vacia]\r\n"
                           "[Otra]\r\n"
                           "A=otra\r\n"
                           "ZZ=\r\n");
        ini = dir.system(u"RUN.INI");
    }
    ScratchDir dir;
    Str ini;
};

// The default is for a key, section or file that does not exist. ZZ exists with nothing after the
// equals sign, so it reads as "" and not as "def". The default comes back with its blanks, unlike
// an unquoted value.
TEST_F(IniFiles, ReadsOneValue) {
    const struct { Str section, key, def, out; } cases[] = {
        {u"Parametros", u"A", u"def", u"uno"},
        {u"parametros", u"a", u"def", u"uno"},            // names without case
        {u"Parametros", u"B", u"def", u"dos"},            // the platform trims the value
        {u"Parametros", u"C", u"def", u"  tres "},        // quotes keep the blanks
        {u"Parametros", u"LARGO", u"", Str(254, u'x')},   // cut to 254 characters
        {u"Parametros", u"EXACTO", u"", Str(254, u'y')},
        {u"Parametros", u"NO", u"def", u"def"},
        {u"Parametros", u"NO", u"", u""},
        {u"NoHay", u"A", u"  def", u"  def"},
        {u"Otra", u"A", u"def", u"otra"},
        {u"Otra", u"ZZ", u"def", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(INI_strLeerString(ini, c.section, c.key, c.def), c.out)
            << narrow(c.section) << "/" << narrow(c.key);
    }
    EXPECT_EQ(INI_strLeerString(dir.system(u"NONE.INI"), u"Parametros", u"A", u"def"), u"def");
    // A default longer than the buffer is cut the same way.
    EXPECT_EQ(INI_strLeerString(ini, u"Parametros", u"NO", Str(300, u'd')), Str(254, u'd'));
}

// Same lookup without the cut: values and defaults of 300 characters come back complete.
TEST_F(IniFiles, ReadsOneValueWhole) {
    const struct { Str section, key, def, out; } cases[] = {
        {u"Parametros", u"A", u"def", u"uno"},
        {u"Parametros", u"C", u"def", u"  tres "},
        {u"Parametros", u"LARGO", u"", Str(300, u'x')},
        {u"Parametros", u"EXACTO", u"", Str(254, u'y')},
        {u"Parametros", u"NO", u"def", u"def"},
        {u"Parametros", u"NO", Str(300, u'd'), Str(300, u'd')},
        {u"NoHay", u"A", u"  def", u"  def"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(INI_strLeerStringEntero(ini, c.section, c.key, c.def), c.out)
            << narrow(c.section) << "/" << narrow(c.key);
    }
    // 100,000 characters go past both 32,767 and 65,535, so a length held in 16 bits, signed or
    // not, would show here.
    gentest::writeFile(dir.host("GRANDE.INI"), "[S]\r\nK=" + std::string(100000, 'g') + "\r\n");
    EXPECT_EQ(INI_strLeerStringEntero(dir.system(u"GRANDE.INI"), u"S", u"K", u""), Str(100000, u'g'));
}

// Names come in file order and as written in the file. An existing section without keys and a
// section that does not exist give the same answer, so this function cannot tell them apart.
TEST_F(IniFiles, ReadsTheKeyNamesOfASection) {
    const struct { Str section; std::vector<Str> keys; int16_t count; } cases[] = {
        {u"Parametros", {u"A", u"B", u"C", u"LARGO", u"EXACTO"}, 5},
        {u"Otra", {u"A", u"ZZ"}, 2},
        {u"OTRA", {u"A", u"ZZ"}, 2},
        {u"Vacia", {u""}, 0},
        {u"NoHay", {u""}, 0},
    };
    for (const auto& c : cases) {
        // The old element must go even when nothing is found: the list then holds one empty text,
        // with a count of 0.
        std::vector<Str> keys{u"old"};
        EXPECT_EQ(INI_intLeerSeccion(ini, c.section, keys), c.count) << narrow(c.section);
        EXPECT_EQ(keys, c.keys) << narrow(c.section);
    }
    std::vector<Str> keys;
    EXPECT_EQ(INI_intLeerSeccion(dir.system(u"NONE.INI"), u"Parametros", keys), 0);
    EXPECT_EQ(keys, std::vector<Str>{u""});
}

TEST_F(IniFiles, WritesValuesInPlace) {
    // Success is only known as a nonzero answer; the tests rely on no particular value.
    EXPECT_NE(INI_intEscribirString(ini, u"Otra", u"A", u"nuevo"), 0);
    EXPECT_NE(INI_intEscribirString(ini, u"Otra", u"N", u"añadido"), 0);
    EXPECT_NE(INI_intEscribirString(ini, u"Nueva", u"K", u"v"), 0);
    EXPECT_EQ(INI_strLeerString(ini, u"Otra", u"A", u""), u"nuevo");
    EXPECT_EQ(INI_strLeerString(ini, u"Otra", u"N", u""), u"añadido");
    const std::string bytes = gentest::readAll(dir.host("RUN.INI"));
    // A keeps its line, the new key N goes to the end of its section and the new section to the
    // end of the file. The ñ is written as one ANSI byte. The literal is split after \xF1 because
    // a hexadecimal escape takes in all hexadecimal digits that follow, and the "ad" of "adido"
    // would become part of it.
    EXPECT_NE(bytes.find("[Otra]\r\nA=nuevo\r\nZZ=\r\nN=a\xF1" "adido\r\n[Nueva]\r\nK=v\r\n"), std::string::npos)
        << bytes;
    // The first 30 bytes are the comment line (14 and a line break of 2) and the section line (12
    // and 2): rewriting must keep comments and what comes before the changed section.
    EXPECT_EQ(bytes.substr(0, 30), "; run settings\r\n[Parametros]\r\n");

    // A new file is made; a folder that does not exist answers 0.
    EXPECT_NE(INI_intEscribirString(dir.system(u"NEW.INI"), u"S", u"K", u"1"), 0);
    EXPECT_EQ(gentest::readAll(dir.host("NEW.INI")), "[S]\r\nK=1\r\n");
    EXPECT_EQ(INI_intEscribirString(dir.system(u"NO\\X.INI"), u"S", u"K", u"1"), 0);
    // A value with a line break would not read back: refused.
    EXPECT_EQ(INI_intEscribirString(ini, u"Otra", u"A", u"a\r\nB=b"), 0);
    // Written as it is, that value would have added a line "B=b", a key of its own. The refusal
    // must also leave the stored value alone, not merely answer 0.
    EXPECT_EQ(INI_strLeerString(ini, u"Otra", u"A", u""), u"nuevo");
}

TEST(FuncionesBasicas, FoldersAndMachine) {
    ScratchDir dir;
    // The temporary folder follows TMPDIR, so pointing it at the scratch folder makes the expected
    // path known.
    gentest::ScopedEnv tmp("TMPDIR", dir.path().string());
    const Str temp = strGetTempPath();
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(temp.back(), u'\\');
    EXPECT_EQ(temp, dir.system() + u"\\");
    EXPECT_EQ(strGetWindowsDirectory(), u"C:\\WINDOWS");
    EXPECT_EQ(strGetSystemDirectory(), u"C:\\WINDOWS\\system32");

    // Zero-filled and passed with one byte less, so the name ends in a null even if gethostname
    // cuts it without writing one.
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    std::string expected(host);
    // The computer name is the host name up to the first dot, at most 15 characters, in upper
    // case: "build-server-number-7.example" gives "BUILD-SERVER-NU". Without a dot, find returns
    // npos and substr keeps the whole name.
    expected = expected.substr(0, expected.find('.')).substr(0, 15);
    for (char& ch : expected) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(narrow(strGetComputerName()), expected);

    gentest::writeFile(dir.host("Largo nombre.txt"), "");
    // A blank name gives an Empty Variant, not an empty text, so callers need to test for it
    // before using the result as text.
    EXPECT_TRUE(strGetShortFileName(u"").IsEmpty());
    EXPECT_TRUE(strGetShortFileName(u"  ").IsEmpty());
    EXPECT_EQ(strGetShortFileName(dir.system(u"Largo nombre.txt")).toStr(), dir.system(u"Largo nombre.txt"));
    // No short form: the name as given.
    EXPECT_EQ(strGetShortFileName(dir.system(u"falta.txt")).toStr(), dir.system(u"falta.txt"));
}

namespace {
// Writes each byte as a backslash and three octal digits, the form that the shell's printf is
// required to understand: 0xA4 becomes \244. Four characters and the final null fit in esc.
std::string hexEscaped(const std::string& bytes) {
    std::string out;
    char esc[8];
    // Unsigned on purpose: a signed char of 0x80 or more would reach snprintf as a negative int
    // and print far more than three digits.
    for (unsigned char b : bytes) {
        std::snprintf(esc, sizeof esc, "\\%03o", b);
        out += esc;
    }
    return out;
}
}  // namespace

TEST(FuncionesBasicas, OemAndAnsi) {
    // Each character stands for its ANSI byte: the OEM (850) bytes of a text
    // become the ANSI (1252) bytes of the same letters, and back.
    const struct { std::string oem, ansi; } cases[] = {
        {"", ""},
        {"abc 123", "abc 123"},
        {"\xA4\xA5", "\xF1\xD1"},                  // ñ Ñ
        {"\x87\x80", "\xE7\xC7"},                  // ç Ç
        {"\xA0\x82\xA1\xA2\xA3", "\xE1\xE9\xED\xF3\xFA"},  // á é í ó ú
        {"\xA6\xA7", "\xAA\xBA"},                  // ª º
    };
    for (const auto& c : cases) {
        // Each row is checked in both directions, so a new row needs a pair of bytes that map to
        // each other one to one.
        EXPECT_EQ(strOemToAnsi(rt::fromAnsi(c.oem)), rt::fromAnsi(c.ansi)) << c.ansi;
        EXPECT_EQ(strAnsiToOem(rt::fromAnsi(c.ansi)), rt::fromAnsi(c.oem)) << c.ansi;
    }
    // The letters of Spanish and Basque texts agree with iconv.
    const std::string letters = "\xA4\xA5\x87\x80\xA0\x82\xA1\xA2\xA3\x81\x9A\xA8\xAD\xA6\xA7\xB5\x90";
    // Compares with an independent converter, so a mistake shared by the table above and the code
    // still shows. The test needs a shell and an iconv that knows both code pages.
    FILE* in = ::popen(("printf '" + hexEscaped(letters) + "' | iconv -f CP850 -t CP1252").c_str(), "r");
    ASSERT_NE(in, nullptr);
    std::string peer;
    char buf[256];
    for (size_t n; (n = fread(buf, 1, sizeof buf, in)) > 0;) peer.append(buf, n);
    // The status of a pipeline is that of its last command, so a missing or failing iconv stops
    // the test here instead of giving a confusing mismatch below.
    ASSERT_EQ(::pclose(in), 0);
    ASSERT_EQ(peer.size(), letters.size());
    EXPECT_EQ(strOemToAnsi(rt::fromAnsi(letters)), rt::fromAnsi(peer));
    EXPECT_EQ(strAnsiToOem(rt::fromAnsi(peer)), rt::fromAnsi(letters));
    // Lengths hold: a character without counterpart becomes one byte too.
    EXPECT_EQ(strAnsiToOem(u"\u20AC x").size(), 3u);
}

TEST(FuncionesBasicas, EmptyingCollections) {
    auto col = rt::makeRef<rt::Collection>();
    col->Add(rt::Variant(int32_t(1)));
    col->Add(rt::Variant(u"dos"), Str(u"K"));
    // This makes a reference cycle, which reference counting alone never frees; emptying the
    // collection is what breaks it.
    col->Add(rt::Variant(col.get()));  // an item holding the collection itself
    rt::Ref<rt::Collection> keep = col;
    // Empties the collection, then lets go of the caller's reference, and answers how many items
    // there were. The second reference, keep, shows that the shared object itself was emptied and
    // not just col reset.
    EXPECT_EQ(lngBorrarColeccion(col), 3);
    EXPECT_FALSE(col);
    EXPECT_EQ(keep->Count(), 0);
    EXPECT_FALSE(keep->Exists(u"K"));
    EXPECT_EQ(lngBorrarColeccion(col), 0);

    keep->Add(rt::Variant(u"a"));
    keep->Add(rt::Variant(u"b"));
    // Unlike lngBorrarColeccion this leaves the reference set, so the same collection can be
    // filled again.
    EXPECT_EQ(lngClearColeccion(keep), 2);
    ASSERT_TRUE(keep);
    EXPECT_EQ(keep->Count(), 0);
    EXPECT_EQ(lngClearColeccion(nullptr), 0);
}

TEST(FuncionesBasicas, Waiting) {
    auto t0 = std::chrono::steady_clock::now();
    Parar(30);
    // A sleep may last longer than asked but not less, so only the lower bound is exact;
    // steady_clock is not moved by changes of the system time.
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(30));
    t0 = std::chrono::steady_clock::now();
    Parar(-1);  // would be an endless wait
    Parar(0);
    // The bound is wide so that a busy machine does not fail the test; it just has to tell an
    // immediate return from a real wait.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(500));
}
