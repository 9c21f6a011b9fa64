// What only the print module's date validator does: its field order is a
// text, taken only when it is one of the two names, exactly.
#include <gtest/gtest.h>

#include <string>

#include "clsValFecha.h"
#include "test_boxes.h"

namespace {

using Str = std::u16string;

TEST(ValFechaModulo, SoloDosNombresDeOrden) {
    BoxRecorder boxes;
    torvalen::clsValFecha v;
    EXPECT_EQ(v.strFormato(), u"DDMMAAAA");
    v.strValor(u"05062004");
    ASSERT_TRUE(v.booVal_Correcto());

    // Names that are not exactly one of the two change nothing and analyse
    // nothing again.
    for (const Str& nombre : {Str(u"aaaammdd"), Str(u"AAAAMMDD "), Str(u"YYYYMMDD"), Str(u"")}) {
        v.strFormato(nombre);
        EXPECT_EQ(v.strFormato(), u"DDMMAAAA");
        EXPECT_TRUE(v.booVal_Correcto());
        EXPECT_EQ(v.strFecha(), u"05062004");
    }

    v.strFormato(u"AAAAMMDD");
    EXPECT_EQ(v.strFormato(), u"AAAAMMDD");
    EXPECT_EQ(v.intError(), 11);
    v.strFormato(u"ddmmaaaa");
    EXPECT_EQ(v.strFormato(), u"AAAAMMDD");
    EXPECT_EQ(v.intError(), 11);
    EXPECT_TRUE(boxes.boxes().empty());
}

// As the input record loading rewrites a year-first date field.
TEST(ValFechaModulo, FechaAnoPrimeroReescrita) {
    torvalen::clsValFecha v;
    v.strFormato(u"AAAAMMDD");
    v.strValor(u"20040229");
    ASSERT_TRUE(v.booFmt_Correcto());
    EXPECT_TRUE(v.booVal_Correcto());
    EXPECT_EQ(v.strFecha_ddmmaaaa(), u"29022004");
    EXPECT_EQ(v.strFechaS_aaaammdd(u"-"), u"2004-02-29");
    EXPECT_EQ(v.strFecha(), u"20040229");
}

}  // namespace
