// The print module's bank-account validator: the four parts in every order,
// the checks of each part, and sequences that give parts again.
// By its path: the general library has a header of the same name.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "../include/clsValBanco.h"
#include "test_boxes.h"
#include "valfaults.h"

namespace {

using torvalen::clsValBanco;
using Str = std::u16string;

std::string narrow(const Str& s) {
    return std::string(s.begin(), s.end());
}

// Every test records boxes: a fault of a part must show none.
class ValBancoPm : public ::testing::Test {
  protected:
    void TearDown() override {
        EXPECT_TRUE(boxes_.boxes().empty()) << "a box was shown: " << narrow(boxes_.boxes()[0].title);
    }
    BoxRecorder boxes_;
};

struct Account {
    Str banco, sucursal, control, cuenta;
};

// Control digits known to be right: the account whose first weighted sum is
// a multiple of 11, and the account of the published Spanish IBAN example
// ES91 2100 0418 4502 0005 1332.
const Account kEjemplo{u"1234", u"5678", u"06", u"1234567890"};
const Account kIbanEjemplo{u"2100", u"0418", u"45", u"0200051332"};

void give(clsValBanco& v, int part, const Account& a) {
    switch (part) {
        case 0:
            v.strBanco(a.banco);
            break;
        case 1:
            v.strSucursal(a.sucursal);
            break;
        case 2:
            v.strControl(a.control);
            break;
        default:
            v.strCuenta(a.cuenta);
            break;
    }
}

const char* kPartName[] = {"banco", "sucursal", "control", "cuenta"};

std::string orderName(const std::array<int, 4>& order) {
    std::string s;
    for (int p : order) s += std::string(s.empty() ? "" : ",") + kPartName[p];
    return s;
}

std::vector<std::array<int, 4>> allOrders() {
    std::array<int, 4> order{0, 1, 2, 3};
    std::vector<std::array<int, 4>> out;
    do out.push_back(order);
    while (std::next_permutation(order.begin(), order.end()));
    return out;
}

TEST_F(ValBancoPm, NewObjectHoldsNothing) {
    clsValBanco v;
    EXPECT_FALSE(v.booAutoFormato());
    EXPECT_FALSE(v.booFmt_Correcto());
    EXPECT_FALSE(v.booVal_Correcto());
    EXPECT_EQ(v.intError(), 0);
    EXPECT_EQ(v.strDigitos_Control(), u"");
    EXPECT_EQ(v.strBanco(), u"");
    EXPECT_EQ(v.strSucursal(), u"");
    EXPECT_EQ(v.strControl(), u"");
    EXPECT_EQ(v.strCuenta(), u"");
}

TEST_F(ValBancoPm, AllTwentyFourOrders) {
    const auto orders = allOrders();
    ASSERT_EQ(orders.size(), 24u);
    for (const Account& a : {kEjemplo, kIbanEjemplo}) {
        for (const auto& order : orders) {
            SCOPED_TRACE(orderName(order) + " " + narrow(a.banco));
            clsValBanco v;
            for (int i = 0; i < 3; ++i) {
                give(v, order[i], a);
                EXPECT_FALSE(v.booFmt_Correcto()) << "after " << i + 1 << " parts";
                EXPECT_FALSE(v.booVal_Correcto()) << "after " << i + 1 << " parts";
                EXPECT_EQ(v.intError(), 0);
            }
            give(v, order[3], a);
            EXPECT_TRUE(v.booFmt_Correcto());
            EXPECT_TRUE(v.booVal_Correcto());
            EXPECT_EQ(v.intError(), 0);
            EXPECT_EQ(v.strDigitos_Control(), a.control);
            EXPECT_EQ(v.strBanco(), a.banco);
            EXPECT_EQ(v.strSucursal(), a.sucursal);
            EXPECT_EQ(v.strControl(), a.control);
            EXPECT_EQ(v.strCuenta(), a.cuenta);

            // Wrong control digits afterwards: well-formed, not valid.
            v.strControl(u"07");
            EXPECT_TRUE(v.booFmt_Correcto());
            EXPECT_FALSE(v.booVal_Correcto());
            EXPECT_EQ(v.strDigitos_Control(), a.control);
            EXPECT_EQ(v.strControl(), u"07");
        }
    }
}

TEST_F(ValBancoPm, WrongControlDigitsInEveryOrder) {
    for (const auto& order : allOrders()) {
        SCOPED_TRACE(orderName(order));
        clsValBanco v;
        Account a = kEjemplo;
        a.control = u"60";
        for (int p : order) give(v, p, a);
        EXPECT_TRUE(v.booFmt_Correcto());
        EXPECT_FALSE(v.booVal_Correcto());
        EXPECT_EQ(v.intError(), 0);
        EXPECT_EQ(v.strDigitos_Control(), u"06");
    }
}

// Whether the digits are there after a malformed control part depends on
// the order: they are computed while bank, branch or account is checked,
// and dropped when the control part completes the four without passing.
TEST_F(ValBancoPm, MalformedControlPartInEveryOrder) {
    for (const auto& order : allOrders()) {
        SCOPED_TRACE(orderName(order));
        clsValBanco v;
        Account a = kEjemplo;
        a.control = u"0x";
        for (int p : order) give(v, p, a);
        EXPECT_FALSE(v.booFmt_Correcto());
        EXPECT_FALSE(v.booVal_Correcto());
        EXPECT_EQ(v.intError(), 0);
        EXPECT_EQ(v.strDigitos_Control(), order[3] == 2 ? u"" : u"06");
    }
}

// One part given last over the three others of the example account.
struct PartCase {
    int part;
    Str text;
    bool autoFormato;
    Str held;
    bool formato;
    bool valido;
};

TEST_F(ValBancoPm, EachPartChecked) {
    const PartCase cases[] = {
        {0, u"1234", false, u"1234", true, true},
        {0, u" 1234 ", false, u"1234", true, true},
        {0, u"0000", false, u"0000", false, false},
        {0, u"0000", true, u"0000", false, false},
        {0, u"123", false, u"123", false, false},
        {0, u"123", true, u"0123", true, false},
        {0, u"12345", false, u"12345", false, false},
        {0, u"12345", true, u"12345", false, false},
        {0, u"12a4", false, u"12a4", false, false},
        {0, u"12 4", false, u"12 4", false, false},
        {0, u"+123", false, u"+123", false, false},
        {0, u"-123", true, u"-123", false, false},
        {0, u"0", true, u"0000", false, false},
        {1, u"0000", false, u"0000", true, false},
        {1, u"5678", false, u"5678", true, true},
        {1, u"678", true, u"0678", true, false},
        {1, u"56789", true, u"56789", false, false},
        {2, u"00", false, u"00", true, false},
        {2, u"06", false, u"06", true, true},
        {2, u"6", false, u"6", false, false},
        {2, u"6", true, u"06", true, true},
        {2, u"006", true, u"006", false, false},
        {2, u"0,6", false, u"0,6", false, false},
        {3, u"0000000000", false, u"0000000000", false, false},
        {3, u"0", true, u"0000000000", false, false},
        {3, u"1234567890", false, u"1234567890", true, true},
        {3, u"234567890", false, u"234567890", false, false},
        {3, u"234567890", true, u"0234567890", true, false},
        {3, u"12345678901", false, u"12345678901", false, false},
        {3, u"123456789O", false, u"123456789O", false, false},
    };
    for (const PartCase& c : cases) {
        SCOPED_TRACE(std::string(kPartName[c.part]) + " \"" + narrow(c.text) +
                     "\" auto=" + std::to_string(c.autoFormato));
        clsValBanco v;
        v.booAutoFormato(c.autoFormato);
        for (int p = 0; p < 4; ++p)
            if (p != c.part) give(v, p, kEjemplo);
        Account a;
        a.banco = a.sucursal = a.control = a.cuenta = c.text;
        give(v, c.part, a);
        const Str held[] = {v.strBanco(), v.strSucursal(), v.strControl(), v.strCuenta()};
        EXPECT_EQ(held[c.part], c.held);
        EXPECT_EQ(v.booFmt_Correcto(), c.formato);
        EXPECT_EQ(v.booVal_Correcto(), c.valido);
        EXPECT_EQ(v.intError(), 0);
    }
}

// For a well-formed bank, branch and account, exactly one of the hundred
// control texts is valid, and it is the one computed.
TEST_F(ValBancoPm, ExactlyOneControlPairMatches) {
    const Account accounts[] = {
        kEjemplo,
        kIbanEjemplo,
        {u"0001", u"0000", u"", u"1000000000"},
        {u"9999", u"9999", u"", u"9999999999"},
        {u"0049", u"0001", u"", u"0000000001"},
        {u"3058", u"2101", u"", u"0123456789"},
    };
    for (const Account& a : accounts) {
        SCOPED_TRACE(narrow(a.banco + a.sucursal + a.cuenta));
        clsValBanco v;
        v.strBanco(a.banco);
        v.strSucursal(a.sucursal);
        v.strCuenta(a.cuenta);
        const Str digits = v.strDigitos_Control();
        ASSERT_EQ(digits.size(), 2u);
        if (!a.control.empty()) {
            EXPECT_EQ(digits, a.control);
        }
        int valid = 0;
        for (int n = 0; n < 100; ++n) {
            const Str control{static_cast<char16_t>(u'0' + n / 10),
                              static_cast<char16_t>(u'0' + n % 10)};
            v.strControl(control);
            ASSERT_TRUE(v.booFmt_Correcto());
            if (v.booVal_Correcto()) {
                ++valid;
                EXPECT_EQ(control, digits);
            }
            EXPECT_EQ(v.strDigitos_Control(), digits);
        }
        EXPECT_EQ(valid, 1);
    }
    // Sum 10 over bank and branch and 1 over the account: both digits 1.
    clsValBanco v;
    v.strBanco(u"0001");
    v.strSucursal(u"0000");
    v.strCuenta(u"1000000000");
    EXPECT_EQ(v.strDigitos_Control(), u"11");
}

TEST_F(ValBancoPm, DigitsComputedOnceBankBranchAndAccountPass) {
    clsValBanco v;
    v.strBanco(u"1234");
    v.strCuenta(u"1234567890");
    EXPECT_EQ(v.strDigitos_Control(), u"");
    v.strSucursal(u"5678");
    EXPECT_EQ(v.strDigitos_Control(), u"06");
    EXPECT_FALSE(v.booFmt_Correcto());
    EXPECT_FALSE(v.booVal_Correcto());
}

TEST_F(ValBancoPm, SameTextAgainChangesNothing) {
    clsValBanco v;
    for (int p = 0; p < 4; ++p) give(v, p, kEjemplo);
    ASSERT_TRUE(v.booVal_Correcto());
    for (int p = 0; p < 4; ++p) {
        give(v, p, kEjemplo);
        EXPECT_TRUE(v.booFmt_Correcto());
        EXPECT_TRUE(v.booVal_Correcto());
        EXPECT_EQ(v.strDigitos_Control(), u"06");
    }
    // A blank-padded copy trims to the held text: still nothing to do.
    v.strBanco(u"  1234");
    EXPECT_TRUE(v.booVal_Correcto());

    // A faulty part given twice stays faulty.
    v.strCuenta(u"0000000000");
    EXPECT_FALSE(v.booFmt_Correcto());
    v.strCuenta(u"0000000000");
    EXPECT_FALSE(v.booFmt_Correcto());
    EXPECT_EQ(v.strDigitos_Control(), u"");
    v.strCuenta(u"1234567890");
    EXPECT_TRUE(v.booVal_Correcto());
}

TEST_F(ValBancoPm, AutoFormatAppliesToPartsGivenAfterIt) {
    clsValBanco v;
    v.strBanco(u"234");
    v.strSucursal(u"5678");
    v.strControl(u"6");
    v.strCuenta(u"1234567890");
    EXPECT_FALSE(v.booFmt_Correcto());
    EXPECT_EQ(v.strBanco(), u"234");

    // Switching it on does not check the held parts again.
    v.booAutoFormato(true);
    EXPECT_TRUE(v.booAutoFormato());
    EXPECT_FALSE(v.booFmt_Correcto());
    EXPECT_EQ(v.strControl(), u"6");

    // Given again, the same texts are filled and checked.
    v.strControl(u"6");
    EXPECT_EQ(v.strControl(), u"06");
    EXPECT_FALSE(v.booFmt_Correcto());
    v.strBanco(u"1234");
    EXPECT_TRUE(v.booVal_Correcto());

    // Switching it off keeps the filled parts.
    v.booAutoFormato(false);
    EXPECT_EQ(v.strControl(), u"06");
    EXPECT_TRUE(v.booVal_Correcto());
    v.strControl(u"6");
    EXPECT_FALSE(v.booFmt_Correcto());
}

TEST_F(ValBancoPm, EmptiedPartLeavesNoVerdict) {
    for (int part = 0; part < 4; ++part) {
        SCOPED_TRACE(kPartName[part]);
        clsValBanco v;
        for (int p = 0; p < 4; ++p) give(v, p, kEjemplo);
        ASSERT_TRUE(v.booVal_Correcto());
        Account empty{u" ", u" ", u" ", u" "};
        give(v, part, empty);
        const Str held[] = {v.strBanco(), v.strSucursal(), v.strControl(), v.strCuenta()};
        EXPECT_EQ(held[part], u"");
        EXPECT_FALSE(v.booFmt_Correcto());
        EXPECT_FALSE(v.booVal_Correcto());
        EXPECT_EQ(v.intError(), 0);
        EXPECT_EQ(v.strDigitos_Control(), u"");
        // Given back, the account is whole again.
        give(v, part, kEjemplo);
        EXPECT_TRUE(v.booVal_Correcto());
        EXPECT_EQ(v.strDigitos_Control(), u"06");
    }
}

TEST_F(ValBancoPm, DigitsFollowTheCurrentParts) {
    clsValBanco v;
    v.strBanco(u"1234");
    v.strSucursal(u"5678");
    v.strCuenta(u"1234567890");
    ASSERT_EQ(v.strDigitos_Control(), u"06");
    // A faulty branch: the digits of the old branch no longer apply.
    v.strSucursal(u"56");
    EXPECT_EQ(v.strDigitos_Control(), u"");
    v.strBanco(u"2100");
    EXPECT_EQ(v.strDigitos_Control(), u"");
    v.strSucursal(u"0418");
    v.strCuenta(u"0200051332");
    EXPECT_EQ(v.strDigitos_Control(), u"45");
    // A malformed control part that completes the four drops the digits;
    // a well-formed one brings them back.
    v.strControl(u"9");
    EXPECT_EQ(v.strDigitos_Control(), u"");
    v.strControl(u"45");
    EXPECT_EQ(v.strDigitos_Control(), u"45");
    EXPECT_TRUE(v.booVal_Correcto());
}

// Run-time errors armed at the members that trap them: the three that
// report show the class box and leave code 100; the setters end silently.
class ValBancoPmFaults : public ::testing::Test {
  protected:
    void TearDown() override { valcore::faults::disarm(); }
    void expectOneBox(const Str& prompt, const Str& title) {
        ASSERT_EQ(boxes_.boxes().size(), 1u);
        EXPECT_EQ(boxes_.boxes()[0].prompt, prompt);
        EXPECT_EQ(boxes_.boxes()[0].style, 10);
        EXPECT_EQ(boxes_.boxes()[0].title, title);
        boxes_.boxes().clear();
    }
    BoxRecorder boxes_;
};

TEST_F(ValBancoPmFaults, ComputationFailsWhileCheckingTheLastPart) {
    clsValBanco v;
    v.strControl(u"06");
    v.strBanco(u"1234");
    v.strSucursal(u"5678");
    valcore::faults::arm(u"ValBanco.Calcular_Digitos_control", 6);
    v.strCuenta(u"1234567890");
    expectOneBox(u"[6]:Overflow", u"Calcular_Digitos_control");
    EXPECT_EQ(v.intError(), 100);
    EXPECT_TRUE(v.booFmt_Correcto());
    EXPECT_FALSE(v.booVal_Correcto());
    EXPECT_EQ(v.strDigitos_Control(), u"");

    // A new control part forms the whole again: code cleared, digits back.
    v.strControl(u"6");
    v.strControl(u"06");
    EXPECT_TRUE(boxes_.boxes().empty());
    EXPECT_EQ(v.intError(), 0);
    EXPECT_TRUE(v.booVal_Correcto());
    EXPECT_EQ(v.strDigitos_Control(), u"06");
}

TEST_F(ValBancoPmFaults, GettersOfTheFlagsReport) {
    const struct {
        const char16_t* step;
        const char16_t* title;
        bool (clsValBanco::*getter)() const;
    } cases[] = {
        {u"ValBanco.Get_booVal_Correcto", u"Get_booVal_Correcto", &clsValBanco::booVal_Correcto},
        {u"ValBanco.Get_booFmt_Correcto", u"Get_booFmt_Correcto", &clsValBanco::booFmt_Correcto},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(narrow(c.title));
        clsValBanco v;
        for (int p = 0; p < 4; ++p) give(v, p, kEjemplo);
        ASSERT_TRUE(boxes_.boxes().empty());
        valcore::faults::arm(c.step, 5);
        EXPECT_FALSE((v.*c.getter)());
        expectOneBox(u"[5]:Invalid procedure call or argument", c.title);
        EXPECT_EQ(v.intError(), 100);
        // The flags themselves are untouched.
        EXPECT_TRUE((v.*c.getter)());
        EXPECT_TRUE(boxes_.boxes().empty());
    }
}

TEST_F(ValBancoPmFaults, SettersEndSilently) {
    const char16_t* steps[] = {u"ValBanco.Let_strBanco", u"ValBanco.Let_strSucursal",
                               u"ValBanco.Let_strControl", u"ValBanco.Let_strCuenta"};
    for (int part = 0; part < 4; ++part) {
        SCOPED_TRACE(kPartName[part]);
        clsValBanco v;
        valcore::faults::arm(steps[part], 7);
        for (int p = 0; p < 4; ++p) give(v, p, kEjemplo);
        EXPECT_TRUE(boxes_.boxes().empty());
        EXPECT_EQ(v.intError(), 0);
        const Str held[] = {v.strBanco(), v.strSucursal(), v.strControl(), v.strCuenta()};
        EXPECT_EQ(held[part], u"");
        EXPECT_FALSE(v.booFmt_Correcto());
        // Given again, the part goes in.
        give(v, part, kEjemplo);
        EXPECT_TRUE(v.booVal_Correcto());
    }
}

}  // namespace
