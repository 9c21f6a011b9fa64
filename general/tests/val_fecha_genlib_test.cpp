// What only the general library's date validator does: the enumerated field
// order that takes any value, and the layouts with a two-digit year.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SORVANTEK_GENLIB.h"
#include "clsValFecha.h"
#include "com/registry.h"
#include "general_test_util.h"
#include "rt/object.h"
#include "rt/variant.h"
#include "testsupport/boxes.h"
#include "valfaults.h"

namespace {

using Str = std::u16string;
using namespace SORVANTEK_GENLIB;

class ValFechaGeneral : public ::testing::Test {
protected:
    void TearDown() override {
        valcore::faults::disarm();
    }
    rt::Ref<genlib::clsValFecha> v_ = rt::makeRef<genlib::clsValFecha>();
    testsupport::RecordedBoxes boxes_;
};

TEST_F(ValFechaGeneral, DisposicionesConAnoDeDosCifras) {
    v_->strValor(u"05/06/2004");
    EXPECT_EQ(v_->strFechaS_ddmmaa(), u"05/06/04");
    EXPECT_EQ(v_->strFechaS_ddmmaa(u"-"), u"05-06-04");
    EXPECT_EQ(v_->strFechaS_ddmmaa(u" "), u"05/06/04");
    EXPECT_EQ(v_->strFechaS_aammdd(), u"04/06/05");
    EXPECT_EQ(v_->strFechaS_aammdd(u"."), u"04.06.05");
    EXPECT_EQ(v_->strFecha_ddmmaa(), u"050604");
    const rt::Variant aammdd = v_->strFecha_aammdd();
    EXPECT_EQ(aammdd.varType(), rt::VarType::vbString);
    EXPECT_EQ(aammdd.toStr(), u"040605");

    // Not well-formed: an empty variant, not an empty text.
    v_->strValor(u"ab");
    EXPECT_EQ(v_->intError(), 1);
    EXPECT_TRUE(v_->strFecha_aammdd().IsEmpty());
    EXPECT_EQ(v_->strFecha_ddmmaa(), u"");
    EXPECT_EQ(v_->strFechaS_ddmmaa(u"-"), u"");
    EXPECT_EQ(v_->strFechaS_aammdd(), u"");
    EXPECT_TRUE(boxes_.boxes().empty());
}

// An order outside the enumeration is stored; it reads nothing, without a
// code, until another order is set.
TEST_F(ValFechaGeneral, OrdenFueraDeLaEnumeracion) {
    v_->strValor(u"05/06/2004");
    ASSERT_TRUE(v_->booVal_Correcto());
    v_->Formato(static_cast<tipFormatoFecha>(2));
    EXPECT_EQ(v_->Formato(), 2);
    EXPECT_FALSE(v_->booFmt_Correcto());
    EXPECT_EQ(v_->intError(), 0);
    EXPECT_EQ(v_->strFecha(), u"");
    EXPECT_EQ(v_->strFechaS(), u"");
    EXPECT_EQ(v_->strValor(), u"05/06/2004");

    v_->strValor(u"20040605");
    EXPECT_FALSE(v_->booFmt_Correcto());
    EXPECT_EQ(v_->intError(), 0);
    v_->Formato(static_cast<tipFormatoFecha>(-1));
    EXPECT_EQ(v_->Formato(), -1);
    EXPECT_FALSE(v_->booFmt_Correcto());

    v_->Formato(tipffaaaammdd);
    EXPECT_TRUE(v_->booVal_Correcto());
    EXPECT_EQ(v_->strFecha(), u"20040605");
    EXPECT_EQ(v_->strFechaS(), u"2004/06/05");
    v_->Formato(tipffDDMMAAAA);  // day 20, month 04, year 0605
    EXPECT_EQ(v_->intError(), 13);
    EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(ValFechaGeneral, TitulosDeLasNuevasDisposiciones) {
    v_->strValor(u"05/06/2004");
    EXPECT_EQ(v_->strFechaS_ddmmaa(rt::Variant::Null()), u"");
    EXPECT_EQ(v_->strFechaS_aammdd(rt::Variant::Null()), u"");
    ASSERT_EQ(boxes_.boxes().size(), 2u);
    EXPECT_EQ(boxes_.boxes()[0].title, u"Get_strFechaS_ddmmaa");
    EXPECT_EQ(boxes_.boxes()[1].title, u"Get_strFechaS_aammdd");
    EXPECT_EQ(boxes_.boxes()[1].prompt, u"[94]:Invalid use of Null");
    EXPECT_EQ(v_->intError(), 100);
}

// strFecha_aammdd traps nothing itself: a getter it calls reports under its
// own title and answers its empty part.
TEST_F(ValFechaGeneral, AammddSeApoyaEnSusGetters) {
    v_->strValor(u"05/06/2004");
    valcore::faults::arm(u"Get_strMes_mm", 5);
    EXPECT_EQ(v_->strFecha_aammdd().toStr(), u"0405");
    ASSERT_EQ(boxes_.boxes().size(), 1u);
    EXPECT_EQ(boxes_.boxes()[0].title, u"Get_strMes_mm");
    EXPECT_EQ(v_->intError(), 100);
}

// Registered into a registry of the test's own and created by class
// identifier, as outside callers find it.
using ValFechaRegistrada = gentest::Registered;

TEST_F(ValFechaRegistrada, CreadaPorIdentificadorDeClase) {
    auto entry = com::findClass(CLSID_clsValFecha);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "SORVANTEK_GENLIB.clsValFecha");

    auto v = com::createObject<_clsValFecha>(CLSID_clsValFecha);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Formato(), tipffDDMMAAAA);
    v->strValor(u"5-6-05");
    EXPECT_TRUE(v->booVal_Correcto());
    EXPECT_EQ(v->intAno_con_siglo(), 1905);
    EXPECT_EQ(v->strFechaS(), u"05-06-1905");
    EXPECT_EQ(v->strFecha_aammdd().toStr(), u"050605");
    // Read again year first: a one-digit year 5 is 2005.
    v->Formato(tipffaaaammdd);
    EXPECT_TRUE(v->booVal_Correcto());
    EXPECT_EQ(v->intAno_con_siglo(), 2005);
    EXPECT_EQ(v->strFecha(), u"20050605");
}

}  // namespace
