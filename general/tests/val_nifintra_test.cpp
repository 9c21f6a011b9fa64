// The intra-community VAT number validator: the national part against the
// form of each member state in the table.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ClsValNifIntra.h"
#include "SORVANTEK_GENLIB.h"
#include "com/registry.h"
#include "general_test_util.h"
#include "rt/app.h"
#include "rt/object.h"
#include "testsupport/boxes.h"
#include "ui/msgbox.h"
#include "valfaults.h"

namespace {

using Str = std::u16string;

std::string narrow(const Str& s) {
    return std::string(s.begin(), s.end());
}

class ValNifIntra : public ::testing::Test {
  protected:
    void TearDown() override {
        // A text that does not fit is no failure: no box.
        EXPECT_TRUE(boxes_.boxes().empty());
    }
    testsupport::RecordedBoxes boxes_;
};

TEST_F(ValNifIntra, NewObjectChecksDenmark) {
    auto v = rt::makeRef<genlib::ClsValNifIntra>();
    EXPECT_EQ(v->strCodPais(), u"DK");
    EXPECT_EQ(v->strNifIntraComunitario(), u"");
    EXPECT_FALSE(v->booValidarNifIntracomunitario());
    v->strNifIntraComunitario(u"12345678");
    EXPECT_TRUE(v->booValidarNifIntracomunitario());
}

struct NifCase {
    Str pais;
    Str nif;
    bool valido;
};

TEST_F(ValNifIntra, NationalPartAgainstItsCountry) {
    const NifCase cases[] = {
        // Eight digits.
        {u"DK", u"12345678", true},
        {u"DK", u"1234567", false},
        {u"DK", u"123456789", false},
        {u"DK", u"1234567A", false},
        {u"FI", u"12345678", true},
        {u"LU", u"12345678", true},
        {u"SI", u"12345678", true},
        {u"HU", u"12345678", true},
        {u"MT", u"12345678", true},
        {u"MT", u"ABCDEFGH", false},
        // Eight, nine or ten digits.
        {u"CZ", u"12345678", true},
        {u"CZ", u"123456789", true},
        {u"CZ", u"1234567890", true},
        {u"CZ", u"1234567", false},
        {u"CZ", u"12345678901", false},
        {u"CZ", u"12345678A", false},
        // Eight characters of any kind.
        {u"IE", u"1234567T", true},
        {u"IE", u"1A23456T", true},
        {u"IE", u"1234567", false},
        // Nine characters of any kind.
        {u"AT", u"U12345678", true},
        {u"AT", u"U1234567", false},
        {u"CY", u"12345678L", true},
        {u"CY", u"123456789", true},
        // Nine digits.
        {u"DE", u"123456789", true},
        {u"DE", u"12345678", false},
        {u"DE", u"1234567890", false},
        {u"DE", u"12345678X", false},
        {u"BE", u"123456789", true},
        {u"EL", u"123456789", true},
        {u"PT", u"123456789", true},
        {u"EE", u"123456789", true},
        // Nine or ten digits; nine or twelve.
        {u"SK", u"123456789", true},
        {u"SK", u"1234567890", true},
        {u"SK", u"12345678", false},
        {u"SK", u"12345678901", false},
        {u"LT", u"123456789", true},
        {u"LT", u"123456789012", true},
        {u"LT", u"1234567890", false},
        {u"LT", u"12345678901", false},
        // Ten digits; eleven characters; eleven digits.
        {u"PL", u"1234567890", true},
        {u"PL", u"123456789", false},
        {u"FR", u"XX123456789", true},
        {u"FR", u"12345678901", true},
        {u"FR", u"1234567890", false},
        {u"IT", u"12345678901", true},
        {u"IT", u"1234567890X", false},
        {u"LV", u"12345678901", true},
        // Twelve characters; twelve digits.
        {u"NL", u"123456789B01", true},
        {u"NL", u"12345678901", false},
        {u"SE", u"123456789001", true},
        {u"SE", u"12345678900A", false},
        // Five, nine or twelve characters of any kind.
        {u"GB", u"GD123", true},
        {u"GB", u"123456789", true},
        {u"GB", u"123456789ABC", true},
        {u"GB", u"GD1234", false},
        {u"GB", u"1234", false},
        {u"GB", u"1234567890", false},
        // Codes outside the table, and codes in another case.
        {u"ES", u"12345678Z", false},
        {u"de", u"123456789", false},
        {u"De", u"123456789", false},
        {u"", u"12345678", false},
        {u"XX", u"12345678", false},
        {u"D", u"123456789", false},
        {u"DEU", u"123456789", false},
        // Blanks around either text are ignored; one inside counts and is no digit.
        {u" DE ", u"123456789", true},
        {u"DE", u"  123456789 ", true},
        {u"DE", u"1234 6789", false},
        {u"GB", u"GD 12", true},
        {u"DK", u"", false},
        {u"GB", u"", false},
        {u"DK", u"        ", false},
        // Digits only means ASCII digits.
        {u"DK", u"1234567\u0663", false},
    };
    for (const NifCase& c : cases) {
        SCOPED_TRACE("\"" + narrow(c.pais) + "\" \"" + narrow(c.nif) + "\"");
        auto v = rt::makeRef<genlib::ClsValNifIntra>();
        v->strCodPais(c.pais);
        v->strNifIntraComunitario(c.nif);
        EXPECT_EQ(v->booValidarNifIntracomunitario(), c.valido);
        // The texts are kept as given, and checking keeps no result.
        EXPECT_EQ(v->strCodPais(), c.pais);
        EXPECT_EQ(v->strNifIntraComunitario(), c.nif);
        EXPECT_EQ(v->booValidarNifIntracomunitario(), c.valido);
    }
}

TEST_F(ValNifIntra, EachCallChecksTheCurrentTexts) {
    auto v = rt::makeRef<genlib::ClsValNifIntra>();
    v->strNifIntraComunitario(u"123456789");
    EXPECT_FALSE(v->booValidarNifIntracomunitario());  // Denmark: eight
    v->strCodPais(u"DE");
    EXPECT_TRUE(v->booValidarNifIntracomunitario());
    v->strCodPais(u"ES");
    EXPECT_FALSE(v->booValidarNifIntracomunitario());
    v->strCodPais(u"GB");
    EXPECT_TRUE(v->booValidarNifIntracomunitario());
    v->strNifIntraComunitario(u"12345678");
    EXPECT_FALSE(v->booValidarNifIntracomunitario());
}

// Each procedure traps its run-time errors: the description alone under
// its title, with the information icon, and the procedure's failure value.
TEST(ValNifIntraFaults, EachProcedureShowsItsBox) {
    struct Case {
        const char16_t* title;
        std::u16string pais;
        std::function<bool(SORVANTEK_GENLIB::_ClsValNifIntra&)> call;
    };
    auto validar = [](SORVANTEK_GENLIB::_ClsValNifIntra& v) {
        return v.booValidarNifIntracomunitario() == false;
    };
    const Case cases[] = {
        {u"Validar nif intracomunitario", u"DE", validar},
        {u"", u"DE", validar},
        {u"ComprobarNumeroNif", u"DE", validar},
        {u"strCodPais", u"DE",
         [](SORVANTEK_GENLIB::_ClsValNifIntra& v) {
             v.strCodPais(u"FR");
             return v.strCodPais() == u"DE";
         }},
        {u"strCodPais", u"DE",
         [](SORVANTEK_GENLIB::_ClsValNifIntra& v) { return v.strCodPais() == u""; }},
        {u"strNifIntracomunitario ", u"DE",
         [](SORVANTEK_GENLIB::_ClsValNifIntra& v) {
             v.strNifIntraComunitario(u"1");
             return v.strNifIntraComunitario() == u"123456789";
         }},
        {u"strNifIntraComunitario ", u"DE",
         [](SORVANTEK_GENLIB::_ClsValNifIntra& v) { return v.strNifIntraComunitario() == u""; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + narrow(c.title) + "\"");
        testsupport::RecordedBoxes rec;
        auto v = rt::makeRef<genlib::ClsValNifIntra>();
        v->strCodPais(c.pais);
        v->strNifIntraComunitario(u"123456789");
        ASSERT_TRUE(v->booValidarNifIntracomunitario());
        valcore::faults::arm(u"ValNifIntra." + std::u16string(c.title), 11);
        EXPECT_TRUE(c.call(*v));
        valcore::faults::disarm();
        ASSERT_EQ(rec.boxes().size(), 1u);
        EXPECT_EQ(rec.boxes()[0].prompt, u"Division by zero");
        EXPECT_EQ(rec.boxes()[0].style, ui::vbInformation);
        // An empty title shows as the program's title.
        EXPECT_EQ(rec.boxes()[0].title, *c.title ? Str(c.title) : rt::App::Title());
    }
}

// Registered into a registry of the test's own, as outside callers find it.
using ValNifIntraRegistered = gentest::Registered;

TEST_F(ValNifIntraRegistered, CreatedByClassIdentifierAndCheckedThroughItsInterface) {
    auto entry = com::findClass(SORVANTEK_GENLIB::CLSID_ClsValNifIntra);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "SORVANTEK_GENLIB.ClsValNifIntra");

    auto v = com::createObject<SORVANTEK_GENLIB::_ClsValNifIntra>(
        SORVANTEK_GENLIB::CLSID_ClsValNifIntra);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->strCodPais(), u"DK");
    v->strCodPais(u"SK");
    v->strNifIntraComunitario(u" 1234567890");
    EXPECT_EQ(v->strNifIntraComunitario(), u" 1234567890");
    EXPECT_TRUE(v->booValidarNifIntracomunitario());
    v->strNifIntraComunitario(u"12345678901");
    EXPECT_FALSE(v->booValidarNifIntracomunitario());
}

}  // namespace
