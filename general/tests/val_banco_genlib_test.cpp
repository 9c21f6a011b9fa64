// The general library's bank-account validator: how each part is stored and
// which accounts booValidar accepts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SORVANTEK_GENLIB.h"
#include "clsValBanco.h"
#include "com/registry.h"
#include "general_test_util.h"
#include "rt/object.h"
#include "testsupport/boxes.h"
#include "valfaults.h"

namespace {

using Str = std::u16string;

std::string narrow(const Str& s) {
    return std::string(s.begin(), s.end());
}

class ValBancoGenlib : public ::testing::Test {
  protected:
    void TearDown() override {
        valcore::faults::disarm();
        // This validator never shows a box.
        EXPECT_TRUE(boxes_.boxes().empty());
    }
    rt::Ref<genlib::clsValBanco> v_ = rt::makeRef<genlib::clsValBanco>();
    testsupport::RecordedBoxes boxes_;
};

TEST_F(ValBancoGenlib, NewObjectHoldsZeros) {
    EXPECT_EQ(v_->strEntidad(), u"0000");
    EXPECT_EQ(v_->strSucursal(), u"0000");
    EXPECT_EQ(v_->strDC(), u"00");
    EXPECT_EQ(v_->strCuenta(), u"0000000000");
    EXPECT_FALSE(v_->booValidar());
}

struct StoreCase {
    int width;
    Str given;
    Str stored;
};

// The parts go through the number formatting of the runtime under the
// Spanish settings: "." groups thousands, "," is the decimal comma.
TEST_F(ValBancoGenlib, PartsStoredAsNumbersWithZerosInFront) {
    const StoreCase cases[] = {
        {4, u"12", u"0012"},
        {4, u"0", u"0000"},
        {4, u" 12 ", u"0012"},
        {4, u"12345", u"12345"},
        {4, u"1.234", u"1234"},
        {4, u"12,4", u"0012"},
        {4, u"12,5", u"0013"},
        {4, u"-5", u"-0005"},
        {4, u"+7", u"0007"},
        {4, u"1E3", u"1000"},
        {4, u"abc", u"abc"},
        {4, u"12AB", u"12AB"},
        {4, u"", u""},
        {4, u"1E400", u"1E400"},
        {2, u"5", u"05"},
        {2, u"6", u"06"},
        {2, u"123", u"123"},
        {10, u"123", u"0000000123"},
        {10, u"1234567890", u"1234567890"},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE("\"" + narrow(c.given) + "\" width " + std::to_string(c.width));
        auto v = rt::makeRef<genlib::clsValBanco>();
        switch (c.width) {
            case 2:
                v->strDC(c.given);
                EXPECT_EQ(v->strDC(), c.stored);
                break;
            case 10:
                v->strCuenta(c.given);
                EXPECT_EQ(v->strCuenta(), c.stored);
                break;
            default:
                v->strEntidad(c.given);
                EXPECT_EQ(v->strEntidad(), c.stored);
                v->strSucursal(c.given);
                EXPECT_EQ(v->strSucursal(), c.stored);
                break;
        }
    }
}

struct AccountCase {
    Str entidad, sucursal, dc, cuenta;
    bool valida;
};

TEST_F(ValBancoGenlib, ControlDigitsChecked) {
    const AccountCase cases[] = {
        {u"1234", u"5678", u"06", u"1234567890", true},
        {u"1234", u"5678", u"07", u"1234567890", false},
        {u"1234", u"5678", u"60", u"1234567890", false},
        {u"1234", u"5678", u"6", u"1234567890", true},  // stored as "06"
        // First sum 10 and second sum 1: both digits from the 10 rule.
        {u"0001", u"0000", u"11", u"1000000000", true},
        {u"1", u"0", u"11", u"1000000000", true},
        // The published example of a Spanish IBAN, ES91 2100 0418 4502 0005 1332.
        {u"2100", u"0418", u"45", u"0200051332", true},
        // Bank or account of zeros, whatever the digits (here the right ones).
        {u"0000", u"5678", u"26", u"1234567890", false},
        {u"1234", u"5678", u"00", u"0000000000", false},
        {u"0", u"0", u"00", u"0", false},
        // A bank of five digits shifts the positions: "12345567" is weighed.
        {u"12345", u"5678", u"56", u"1234567890", true},
        {u"12345", u"5678", u"06", u"1234567890", false},
        // Letters weigh nothing, and a bank that starts with one reads as 0.
        {u"12AB", u"5678", u"06", u"1234567890", true},
        {u"AB12", u"5678", u"06", u"1234567890", false},
        // Control digits that are no number stay text and never match.
        {u"1234", u"5678", u"0x", u"1234567890", false},
        // A bank too large to read as a number answers false.
        {u"1E400", u"5678", u"06", u"1234567890", false},
    };
    for (const AccountCase& c : cases) {
        SCOPED_TRACE(narrow(c.entidad + u"|" + c.sucursal + u"|" + c.dc + u"|" + c.cuenta));
        auto v = rt::makeRef<genlib::clsValBanco>();
        v->strEntidad(c.entidad);
        v->strSucursal(c.sucursal);
        v->strDC(c.dc);
        v->strCuenta(c.cuenta);
        EXPECT_EQ(v->booValidar(), c.valida);
        // booValidar changes nothing.
        EXPECT_EQ(v->booValidar(), c.valida);
    }
}

// For a readable bank and account, exactly one of the hundred pairs of
// control digits is accepted.
TEST_F(ValBancoGenlib, ExactlyOneControlPairMatches) {
    const Str accounts[][3] = {
        {u"1234", u"5678", u"1234567890"}, {u"2100", u"0418", u"0200051332"},
        {u"9999", u"9999", u"9999999999"}, {u"0049", u"0001", u"0000000001"},
        {u"3058", u"2101", u"0123456789"}, {u"0182", u"0000", u"5555555555"},
    };
    for (const auto& a : accounts) {
        SCOPED_TRACE(narrow(a[0] + a[1] + a[2]));
        v_->strEntidad(a[0]);
        v_->strSucursal(a[1]);
        v_->strCuenta(a[2]);
        int valid = 0;
        for (int n = 0; n < 100; ++n) {
            v_->strDC(
                Str{static_cast<char16_t>(u'0' + n / 10), static_cast<char16_t>(u'0' + n % 10)});
            if (v_->booValidar()) ++valid;
        }
        EXPECT_EQ(valid, 1);
    }
}

TEST_F(ValBancoGenlib, SettingAPartAgainReplacesIt) {
    v_->strEntidad(u"1234");
    v_->strSucursal(u"5678");
    v_->strDC(u"06");
    v_->strCuenta(u"1234567890");
    ASSERT_TRUE(v_->booValidar());
    v_->strCuenta(u"1234567891");
    EXPECT_FALSE(v_->booValidar());
    v_->strCuenta(u"1234567890");
    EXPECT_TRUE(v_->booValidar());
    v_->strEntidad(u"");
    EXPECT_EQ(v_->strEntidad(), u"");
    EXPECT_FALSE(v_->booValidar());
}

TEST_F(ValBancoGenlib, FailuresAreIgnoredSilently) {
    v_->strEntidad(u"1234");
    v_->strSucursal(u"5678");
    v_->strDC(u"06");
    v_->strCuenta(u"1234567890");
    // A setter whose formatting fails keeps the part it had.
    valcore::faults::arm(u"GenValBanco.Let_strSucursal", 6);
    v_->strSucursal(u"1111");
    EXPECT_EQ(v_->strSucursal(), u"5678");
    // A failed computation gives no digits, so no match.
    valcore::faults::arm(u"GenValBanco.digitosControl", 6);
    EXPECT_FALSE(v_->booValidar());
    EXPECT_TRUE(v_->booValidar());
}

// Registered into a registry of the test's own, as outside callers find it.
using ValBancoRegistered = gentest::Registered;

TEST_F(ValBancoRegistered, CreatedByClassIdentifierAndCheckedThroughItsInterface) {
    auto entry = com::findClass(SORVANTEK_GENLIB::CLSID_clsValBanco);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "SORVANTEK_GENLIB.clsValBanco");

    auto v = com::createObject<SORVANTEK_GENLIB::_clsValBanco>(SORVANTEK_GENLIB::CLSID_clsValBanco);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->strCuenta(), u"0000000000");
    v->strEntidad(u"2100");
    v->strSucursal(u"418");
    v->strDC(u"45");
    v->strCuenta(u"200051332");
    EXPECT_EQ(v->strSucursal(), u"0418");
    EXPECT_EQ(v->strCuenta(), u"0200051332");
    EXPECT_TRUE(v->booValidar());
    v->strDC(u"54");
    EXPECT_FALSE(v->booValidar());
}

}  // namespace
