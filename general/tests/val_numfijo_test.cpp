// The property fixed-number validator: the text normalised and filled, its
// form, the control letter computed from the seven digits.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SORVANTEK_GENLIB.h"
#include "clsValNumFijo.h"
#include "com/registry.h"
#include "general_test_util.h"
#include "rt/object.h"
#include "rt/variant.h"
#include "testsupport/boxes.h"
#include "valfaults.h"

namespace {

using Str = std::u16string;

std::string narrow(const Str& s) {
    return std::string(s.begin(), s.end());
}

// The validator shows nothing, whatever happens.
class ValNumFijo : public ::testing::Test {
protected:
    void TearDown() override {
        valcore::faults::disarm();
        EXPECT_TRUE(boxes_.boxes().empty()) << "a box was shown";
    }
    testsupport::RecordedBoxes boxes_;
};

struct Caso {
    bool autoFormato;
    const char16_t* texto;
    const char16_t* held;  // strValor after the assignment
    bool fmt;
    bool val;
    int16_t error;
    const char16_t* letra;  // strLetraControl
    const char16_t* tipo;   // strTipo
};

const Caso kCasos[] = {
    // Sums 22 and 20 give 2220, 2220 mod 23 = 12: the thirteenth letter.
    {false, u"1234568M", u"1234568M", true, true, 0, u"M", u""},
    {false, u" u1234568m ", u"U1234568M", true, true, 0, u"M", u"U"},
    {false, u"1234568N", u"1234568N", true, false, 0, u"M", u""},
    {false, u"U1234568N", u"U1234568N", true, false, 0, u"M", u"U"},
    // Sums 5 and 8 give 58; 10 and 8 give 108; 14 and 8 give 148.
    {false, u"0000000M", u"0000000M", true, true, 0, u"M", u""},
    {false, u"0000005Q", u"0000005Q", true, true, 0, u"Q", u""},
    {false, u"0000009K", u"0000009K", true, true, 0, u"K", u""},
    // The largest sums, 41 and 35: 4135 mod 23 = 18.
    {false, u"9999999S", u"9999999S", true, true, 0, u"S", u""},
    // Any first character that is no digit is the kind letter.
    {false, u"#1234568M", u"#1234568M", true, true, 0, u"M", u"#"},
    {false, u"ñ1234568m", u"Ñ1234568M", true, true, 0, u"M", u"Ñ"},
    // A digit where the control letter goes: well-formed, never correct.
    {false, u"12345678", u"12345678", true, false, 0, u"E", u""},
    {false, u"U12345678M", u"U12345678M", false, false, 1, u"", u""},
    {false, u"01234568M", u"01234568M", false, false, 1, u"", u""},
    {false, u"1234567", u"1234567", false, false, 2, u"", u""},
    {false, u"U1234567", u"U1234567", false, false, 2, u"", u""},
    {false, u"123n", u"123N", false, false, 2, u"", u""},
    {false, u"12A4567M", u"12A4567M", false, false, 5, u"", u""},
    {false, u"UA234567M", u"UA234567M", false, false, 5, u"", u""},
    {false, u"U 234567M", u"U 234567M", false, false, 5, u"", u""},
    {false, u"", u"", false, false, 0, u"", u""},
    {false, u"   ", u"", false, false, 0, u"", u""},
    // Filled with zeros: in front up to 7 when the text ends in a digit, in
    // front up to 8 when it ends in a letter, after a kind letter up to 8.
    {true, u"123n", u"0000123N", true, true, 0, u"N", u""},
    {true, u"5q", u"0000005Q", true, true, 0, u"Q", u""},
    {true, u"123", u"0000123", false, false, 2, u"", u""},
    {true, u"1234568", u"1234568", false, false, 2, u"", u""},
    {true, u"U123", u"U0000123", false, false, 2, u"", u""},
    {true, u"U123N", u"U000123N", false, false, 2, u"", u""},
    {true, u"U", u"U0000000", false, false, 2, u"", u""},
    {true, u" 1234568m ", u"1234568M", true, true, 0, u"M", u""},
    // Eight characters or more are not filled.
    {true, u"12345678", u"12345678", true, false, 0, u"E", u""},
    {true, u"U1234568M", u"U1234568M", true, true, 0, u"M", u"U"},
};

TEST_F(ValNumFijo, TablaDeCasos) {
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(narrow(c.texto) + (c.autoFormato ? " filled" : ""));
        auto v = rt::makeRef<genlib::clsValNumFijo>();
        v->booAutoFormato(c.autoFormato);
        v->strValor(c.texto);
        EXPECT_EQ(v->strValor(), c.held);
        EXPECT_EQ(v->booFmtCorrecto(), c.fmt);
        EXPECT_EQ(v->booValCorrecto(), c.val);
        EXPECT_EQ(v->intError(), c.error);
        EXPECT_EQ(v->strLetraControl(), c.letra);
        const rt::Variant tipo = v->strTipo();
        EXPECT_EQ(tipo.varType(), rt::VarType::vbString);
        EXPECT_EQ(tipo.toStr(), c.tipo);
    }
}

TEST_F(ValNumFijo, TipoYLetraEntreValores) {
    auto v = rt::makeRef<genlib::clsValNumFijo>();
    EXPECT_FALSE(v->booAutoFormato());
    v->strValor(u"U1234568M");
    ASSERT_TRUE(v->booValCorrecto());

    // An empty text holds nothing and keeps the kind letter read before.
    v->strValor(u"");
    EXPECT_FALSE(v->booFmtCorrecto());
    EXPECT_FALSE(v->booValCorrecto());
    EXPECT_EQ(v->intError(), 0);
    EXPECT_EQ(v->strLetraControl(), u"");
    EXPECT_EQ(v->strTipo().toStr(), u"U");

    // A new text empties it; a fault stops before it is set again.
    v->strValor(u"UA234567M");
    EXPECT_EQ(v->intError(), 5);
    EXPECT_EQ(v->strTipo().toStr(), u"");
    v->strValor(u"X1234568M");
    EXPECT_EQ(v->strTipo().toStr(), u"X");
    v->strValor(u"1234568M");
    EXPECT_EQ(v->strTipo().toStr(), u"");
}

// Switching the filling on does not read the held text again; the next
// assignment is filled.
TEST_F(ValNumFijo, AutoFormatoNoReanaliza) {
    auto v = rt::makeRef<genlib::clsValNumFijo>();
    v->strValor(u"123n");
    ASSERT_EQ(v->intError(), 2);
    v->booAutoFormato(true);
    EXPECT_TRUE(v->booAutoFormato());
    EXPECT_EQ(v->strValor(), u"123N");
    EXPECT_EQ(v->intError(), 2);
    v->strValor(u"123n");
    EXPECT_EQ(v->strValor(), u"0000123N");
    EXPECT_TRUE(v->booValCorrecto());

    // Off again: the held text stays as filled; the same text given again,
    // in another case and with blanks, is the same text and is not read again.
    v->booAutoFormato(false);
    EXPECT_EQ(v->strValor(), u"0000123N");
    valcore::faults::arm(u"ValNumFijo.Analizar", 6, valcore::faults::always);
    v->strValor(u" 0000123n");
    EXPECT_TRUE(v->booValCorrecto());
}

// A run-time error ends the step it happens in, shows nothing and sets no
// code.
TEST_F(ValNumFijo, FallosSilenciosos) {
    auto v = rt::makeRef<genlib::clsValNumFijo>();
    v->strValor(u"1234568M");
    valcore::faults::arm(u"ValNumFijo.Analizar", 6);
    v->strValor(u"U1234568M");
    EXPECT_EQ(v->strValor(), u"U1234568M");
    EXPECT_FALSE(v->booFmtCorrecto());
    EXPECT_FALSE(v->booValCorrecto());
    EXPECT_EQ(v->intError(), 0);
    EXPECT_EQ(v->strLetraControl(), u"");

    valcore::faults::arm(u"ValNumFijo.Comprobar", 6);
    v->strValor(u"0000005Q");
    EXPECT_TRUE(v->booFmtCorrecto());
    EXPECT_FALSE(v->booValCorrecto());
    EXPECT_EQ(v->intError(), 0);
    EXPECT_EQ(v->strLetraControl(), u"Q");

    valcore::faults::arm(u"ValNumFijo.Let_strValor", 6);
    v->strValor(u"0000009K");
    EXPECT_EQ(v->strValor(), u"0000005Q");
}

// Registered into a registry of the test's own and created by class
// identifier, as outside callers find it.
using ValNumFijoRegistrado = gentest::Registered;

TEST_F(ValNumFijoRegistrado, CreadoPorIdentificadorDeClase) {
    auto entry = com::findClass(SORVANTEK_GENLIB::CLSID_clsValNumFijo);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "SORVANTEK_GENLIB.clsValNumFijo");

    auto v =
        com::createObject<SORVANTEK_GENLIB::_clsValNumFijo>(SORVANTEK_GENLIB::CLSID_clsValNumFijo);
    ASSERT_TRUE(v);
    v->booAutoFormato(true);
    v->strValor(u"u123n");
    EXPECT_EQ(v->strValor(), u"U000123N");
    EXPECT_EQ(v->intError(), 2);
    v->strValor(u" u1234568m ");
    EXPECT_TRUE(v->booFmtCorrecto());
    EXPECT_TRUE(v->booValCorrecto());
    EXPECT_EQ(v->strLetraControl(), u"M");
    EXPECT_EQ(v->strTipo().toStr(), u"U");
}

}  // namespace
