// The general library's number validator as outside callers reach it:
// created by class identifier from a registry of the test's own and used
// through its interface.  The tables of cases run in the print module's
// tests against both versions.
#include <gtest/gtest.h>


#include "SORVANTEK_GENLIB.h"
#include "com/registry.h"
#include "general_test_util.h"

namespace {

using ValNumeroRegistrado = gentest::Registered;

TEST_F(ValNumeroRegistrado, CreadoPorSuIdentificadorYLeidoPorSuInterfaz) {
    auto entry = com::findClass(SORVANTEK_GENLIB::CLSID_clsValNumero);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "SORVANTEK_GENLIB.clsValNumero");

    auto v =
        com::createObject<SORVANTEK_GENLIB::_clsValNumero>(SORVANTEK_GENLIB::CLSID_clsValNumero);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->strSeparadores_Decimales_Validos(), u".,");
    v->strValor(u"-0001234567,250");
    EXPECT_TRUE(v->booFmt_Correcto());
    EXPECT_TRUE(v->booVal_Correcto());
    EXPECT_EQ(v->intError(), 0);
    EXPECT_DOUBLE_EQ(v->dblValor_Numerico(), -1234567.25);
    EXPECT_EQ(v->strEntero_con_miles(), u"1.234.567");
    EXPECT_EQ(v->strEntero_con_miles(rt::Variant(u" ")), u"1 234 567");
    EXPECT_EQ(v->intNum_Ceros_Izquierda(), 3);
    EXPECT_EQ(v->strValor_Decimal(), u"250");
    EXPECT_EQ(v->strSigno(), u"-");

    // A leading separator is never accepted here.
    v->strValor(u",5");
    EXPECT_FALSE(v->booFmt_Correcto());
    EXPECT_EQ(v->intError(), 1);
    v->strValor(u"-,5");
    EXPECT_DOUBLE_EQ(v->dblValor_Numerico(), -0.5);

    // Another list of separators analyses the held text again.
    v->strSeparadores_Decimales_Validos(u".");
    EXPECT_EQ(v->intError(), 2);
}

}  // namespace
