// The general library's tax-identifier validator as outside callers reach
// it: created by class identifier from a registry of the test's own and used
// through its interface.  The tables of cases run in the print module's
// tests against both versions.
#include <gtest/gtest.h>


#include "SORVANTEK_GENLIB.h"
#include "com/registry.h"
#include "general_test_util.h"

namespace {

using ValNifRegistrado = gentest::Registered;

TEST_F(ValNifRegistrado, CreadoPorSuIdentificadorYLeidoPorSuInterfaz) {
    auto entry = com::findClass(SORVANTEK_GENLIB::CLSID_clsValNIF);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "SORVANTEK_GENLIB.clsValNIF");

    auto v = com::createObject<SORVANTEK_GENLIB::_clsValNIF>(SORVANTEK_GENLIB::CLSID_clsValNIF);
    ASSERT_TRUE(v);
    v->strValor(u" x1234567l");
    EXPECT_EQ(v->strValor(), u"X1234567L");
    EXPECT_TRUE(v->booVal_Correcto());
    EXPECT_TRUE(v->booPF());
    EXPECT_TRUE(v->booPFExtranjeroConNie());
    EXPECT_EQ(v->strLetra_Control(), u"L");

    v->strValorCIF(u"G12345674");
    EXPECT_TRUE(v->booVal_Correcto());
    EXPECT_TRUE(v->booPJAsociacion());
    EXPECT_EQ(v->strDigito_Control(), u"4");
    EXPECT_EQ(v->strLetra_Control(), u"D");

    // A number equal to 1 gets no control letter here.
    v->strValor(u"00000001R");
    EXPECT_TRUE(v->booPF());
    EXPECT_FALSE(v->booVal_Correcto());
    EXPECT_EQ(v->strLetra_Control(), u"");

    v->booAutoFormato(true);
    v->strValor(u"x123p");
    EXPECT_EQ(v->strValor(), u"X0000123P");
    EXPECT_TRUE(v->booVal_Correcto());

    v->strValor(u"X123456AB");
    EXPECT_EQ(v->intError(), 4);
    v->booDesconocido(true);
    EXPECT_TRUE(v->booVal_Correcto());
    EXPECT_EQ(v->intError(), 0);
}

}  // namespace
