// The two bank-account validators side by side: the same control digits,
// and the rows where their handling of the parts differs.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../include/clsValBanco.h"
#include "general/src/clsValBanco.h"
#include "rt/object.h"
#include "test_boxes.h"

namespace {

using Str = std::u16string;

// Cuts each UTF-16 unit to one char, which is enough for the ASCII parts put in trace messages.
std::string narrow(const Str& s) {
    return std::string(s.begin(), s.end());
}

// Builds a new validator on each call, so no part or verdict carries over from another row. The
// verdict is read straight from a getter, as the parts are checked when they are given.
bool printModuleValid(const Str& banco, const Str& sucursal, const Str& control, const Str& cuenta,
                      bool autoFormato) {
    torvalen::clsValBanco v;
    // Must come before the parts: the setting fills only those given after it and does not recheck
    // parts already held.
    v.booAutoFormato(autoFormato);
    v.strBanco(banco);
    v.strSucursal(sucursal);
    v.strControl(control);
    v.strCuenta(cuenta);
    return v.booVal_Correcto();
}

// The same question put to the general library, which gives its verdict through an explicit call
// once the four parts are in.
bool generalValid(const Str& banco, const Str& sucursal, const Str& control, const Str& cuenta) {
    auto v = rt::makeRef<genlib::clsValBanco>();
    v->strEntidad(banco);
    v->strSucursal(sucursal);
    v->strDC(control);
    v->strCuenta(cuenta);
    return v->booValidar();
}

class ValBancoBoth : public ::testing::Test {
  protected:
    // Runs after each test, so a malformed part that made either validator show a box fails the
    // test even when the verdicts match.
    void TearDown() override {
        EXPECT_TRUE(boxes_.boxes().empty());
    }
    BoxRecorder boxes_;
};

struct BothCase {
    Str banco, sucursal, control, cuenta;
    bool printModule;      // booAutoFormato off
    bool printModuleAuto;  // booAutoFormato on
    bool general;
};

TEST_F(ValBancoBoth, SameAccountsBothVersions) {
    // In the first row the bank and branch sum is 231, a multiple of 11, giving 0; the account sum
    // is 280, remainder 5, giving 11 - 5 = 6, hence 06. Bank 123 filled to 0123 lowers the first
    // sum to 204, remainder 6, so that row carries 56.
    const BothCase cases[] = {
        {u"1234", u"5678", u"06", u"1234567890", true, true, true},
        {u"1234", u"5678", u"07", u"1234567890", false, false, false},
        {u"2100", u"0418", u"45", u"0200051332", true, true, true},
        {u"0001", u"0000", u"11", u"1000000000", true, true, true},
        {u"0000", u"5678", u"26", u"1234567890", false, false, false},
        {u"1234", u"5678", u"00", u"0000000000", false, false, false},
        {u" 1234 ", u"5678", u"06", u"1234567890", true, true, true},
        // Rows that differ.  Short parts: the general library always fills
        // them, the print module only with booAutoFormato.
        {u"123", u"5678", u"56", u"1234567890", false, true, true},
        {u"1234", u"5678", u"6", u"1234567890", false, true, true},
        {u"1234", u"5678", u"06", u"0", false, false, false},
        // Texts the general library reads as numbers or weighs as they are;
        // the print module wants exactly the digits.
        {u"1.234", u"5678", u"06", u"1234567890", false, false, true},
        {u"12345", u"5678", u"56", u"1234567890", false, false, true},
        {u"12AB", u"5678", u"06", u"1234567890", false, false, true},
    };
    for (const BothCase& c : cases) {
        SCOPED_TRACE(narrow(c.banco + u"|" + c.sucursal + u"|" + c.control + u"|" + c.cuenta));
        EXPECT_EQ(printModuleValid(c.banco, c.sucursal, c.control, c.cuenta, false), c.printModule);
        EXPECT_EQ(printModuleValid(c.banco, c.sucursal, c.control, c.cuenta, true),
                  c.printModuleAuto);
        EXPECT_EQ(generalValid(c.banco, c.sucursal, c.control, c.cuenta), c.general);
    }
}

// Over well-formed parts both accept exactly the same control digits.
TEST_F(ValBancoBoth, SameControlDigits) {
    // There is no control column, because every pair from 00 to 99 is tried on each account.
    const Str accounts[][3] = {
        {u"1234", u"5678", u"1234567890"}, {u"2100", u"0418", u"0200051332"},
        {u"9999", u"0000", u"0000000007"}, {u"0049", u"0001", u"0000000001"},
        {u"3058", u"2101", u"0123456789"}, {u"0182", u"9876", u"5555555555"},
        {u"0075", u"1111", u"9090909090"}, {u"1465", u"0100", u"1000000001"},
    };
    for (const auto& a : accounts) {
        // Both objects live through the hundred rounds and only the control part changes, so this
        // also exercises giving a part again over three held ones.
        torvalen::clsValBanco pm;
        pm.strBanco(a[0]);
        pm.strSucursal(a[1]);
        pm.strCuenta(a[2]);
        auto gl = rt::makeRef<genlib::clsValBanco>();
        gl->strEntidad(a[0]);
        gl->strSucursal(a[1]);
        gl->strCuenta(a[2]);
        for (int n = 0; n < 100; ++n) {
            // Keeps the leading zero that a two-digit control part needs: n = 6 gives 0 and 6, the
            // text 06.
            const Str dc{static_cast<char16_t>(u'0' + n / 10),
                         static_cast<char16_t>(u'0' + n % 10)};
            SCOPED_TRACE(narrow(a[0] + a[1] + dc + a[2]));
            pm.strControl(dc);
            gl->strDC(dc);
            EXPECT_EQ(pm.booVal_Correcto(), gl->booValidar());
            // Ties the verdict to the computed digits, so agreement cannot come from both
            // validators refusing everything. A well-formed but wrong pair leaves those digits in
            // place, which lets them be read in each round.
            EXPECT_EQ(pm.booVal_Correcto(), dc == pm.strDigitos_Control());
        }
    }
}

}  // namespace
