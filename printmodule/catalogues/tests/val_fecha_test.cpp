// The two date validators, the print module's and the general library's,
// run against the same cases.  A column gives what the general library
// answers where it differs (its two-digit years from 05 on are of the 1900s).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "general/src/clsValFecha.h"
#include "printmodule/catalogues/include/clsValFecha.h"
#include "rt/variant.h"
#include "test_boxes.h"
#include "valfaults.h"

namespace {

using Str = std::u16string;
using SORVANTEK_GENLIB::tipFormatoFecha;

std::string narrow(const Str& s) {
    return std::string(s.begin(), s.end());
}

// How each version is made and given its field order (0 day first, 1 year
// first, anything else only in the general library).
struct VersionModulo {
    static constexpr bool general = false;
    static constexpr std::u16string_view tag = u"[VALFEC10]";
    static constexpr std::u16string_view formato = u"strFormato";
    static auto nuevo() { return std::make_unique<torvalen::clsValFecha>(); }
    static void orden(torvalen::clsValFecha& v, int32_t o) {
        v.strFormato(o == 1 ? u"AAAAMMDD" : u"DDMMAAAA");
    }
    static int32_t orden(const torvalen::clsValFecha& v) {
        return v.strFormato() == u"AAAAMMDD" ? 1 : 0;
    }
};

struct VersionGeneral {
    static constexpr bool general = true;
    static constexpr std::u16string_view tag = u"[ValFecha]";
    static constexpr std::u16string_view formato = u"Formato";
    static auto nuevo() { return rt::makeRef<genlib::clsValFecha>(); }
    static void orden(genlib::clsValFecha& v, int32_t o) {
        v.Formato(static_cast<tipFormatoFecha>(o));
    }
    static int32_t orden(const genlib::clsValFecha& v) { return v.Formato(); }
};

template <class V>
class ValFecha : public ::testing::Test {
protected:
    void TearDown() override { valcore::faults::disarm(); }
    BoxRecorder boxes_;
};

using Versiones = ::testing::Types<VersionModulo, VersionGeneral>;
class NombreVersion {
public:
    template <class V>
    static std::string GetName(int) {
        return V::general ? "General" : "Modulo";
    }
};
TYPED_TEST_SUITE(ValFecha, Versiones, NombreVersion);

struct Veredicto {
    bool fmt;
    bool val;
    int16_t error;
    int16_t anoConSiglo;
    const char16_t* ddmmaaaa;  // strFecha_ddmmaaaa
};

struct Caso {
    const char16_t* texto;
    int32_t orden;
    Veredicto modulo;
    // What the general library answers where it differs.
    std::optional<Veredicto> general;
};

// Every setting at its default.
const Caso kCasos[] = {
    // Day first: separators, widths, the grammar's faults.
    {u"05/06/2004", 0, {true, true, 0, 2004, u"05062004"}, {}},
    {u"5-6-04", 0, {true, true, 0, 2004, u"05062004"}, {}},
    {u"5-6-05", 0, {true, true, 0, 2005, u"05062005"}, Veredicto{true, true, 0, 1905, u"05061905"}},
    {u"05062004", 0, {true, true, 0, 2004, u"05062004"}, {}},
    {u"050604", 0, {true, true, 0, 2004, u"05062004"}, {}},
    {u"05.06.2004", 0, {true, true, 0, 2004, u"05062004"}, {}},
    {u"05/062004", 0, {true, true, 0, 2004, u"05062004"}, {}},
    {u"5/6/2004", 0, {true, true, 0, 2004, u"05062004"}, {}},
    {u"0506/2004", 0, {false, false, 2, 0, u""}, {}},
    {u"05/06-2004", 0, {false, false, 2, 0, u""}, {}},
    {u"05//06/2004", 0, {false, false, 2, 0, u""}, {}},
    {u"5/6", 0, {false, false, 3, 0, u""}, {}},
    {u"05/06/", 0, {false, false, 3, 0, u""}, {}},
    {u" 05/06/2004", 0, {false, false, 1, 0, u""}, {}},
    {u"05/06/2004 ", 0, {false, false, 3, 0, u""}, {}},
    {u"05/06/2004x", 0, {false, false, 3, 0, u""}, {}},
    {u"05/06/20041", 0, {false, false, 4, 0, u""}, {}},
    {u"ab", 0, {false, false, 1, 0, u""}, {}},
    {u"/06/2004", 0, {false, false, 1, 0, u""}, {}},
    {u"05x06x2004", 0, {false, false, 1, 0, u""}, {}},
    // Centuries.
    {u"1/1/7", 0, {true, true, 0, 2007, u"01012007"}, {}},
    {u"1/1/04", 0, {true, true, 0, 2004, u"01012004"}, {}},
    {u"1/1/20", 0, {true, true, 0, 2020, u"01012020"}, Veredicto{true, true, 0, 1920, u"01011920"}},
    {u"1/1/49", 0, {true, true, 0, 2049, u"01012049"}, Veredicto{true, true, 0, 1949, u"01011949"}},
    {u"1/1/50", 0, {true, true, 0, 1950, u"01011950"}, {}},
    {u"1/1/99", 0, {true, true, 0, 1999, u"01011999"}, {}},
    {u"1/1/049", 0, {true, true, 0, 2049, u"01012049"}, {}},
    {u"1/1/499", 0, {true, true, 0, 2499, u"01012499"}, {}},
    {u"1/1/500", 0, {true, true, 0, 1500, u"01011500"}, {}},
    {u"1/1/0000", 0, {true, false, 13, 0, u"01010000"}, {}},
    // The calendar, in the order of its tests.
    {u"29/02/2000", 0, {true, true, 0, 2000, u"29022000"}, {}},
    {u"29/02/2004", 0, {true, true, 0, 2004, u"29022004"}, {}},
    {u"29/02/00", 0, {true, true, 0, 2000, u"29022000"}, {}},
    {u"29/02/12",
     0,
     {true, true, 0, 2012, u"29022012"},
     Veredicto{true, true, 0, 1912, u"29021912"}},
    {u"29/02/10",
     0,
     {true, false, 16, 2010, u"29022010"},
     Veredicto{true, false, 16, 1910, u"29021910"}},
    {u"29/02/1900", 0, {true, false, 16, 1900, u"29021900"}, {}},
    {u"30/02/2004", 0, {true, false, 15, 2004, u"30022004"}, {}},
    {u"31/02/2004", 0, {true, false, 14, 2004, u"31022004"}, {}},
    {u"31/04/2004", 0, {true, false, 14, 2004, u"31042004"}, {}},
    {u"31/05/2004", 0, {true, true, 0, 2004, u"31052004"}, {}},
    {u"31/12/2004", 0, {true, true, 0, 2004, u"31122004"}, {}},
    {u"32/01/2004", 0, {true, false, 10, 2004, u"32012004"}, {}},
    {u"00/01/2004", 0, {true, false, 10, 2004, u"00012004"}, {}},
    {u"00/00/2004", 0, {true, false, 10, 2004, u"00002004"}, {}},
    {u"01/00/2004", 0, {true, false, 11, 2004, u"01002004"}, {}},
    {u"01/13/2004", 0, {true, false, 11, 2004, u"01132004"}, {}},
    {u"01/13/1499", 0, {true, false, 11, 1499, u"01131499"}, {}},
    {u"01/01/1499", 0, {true, false, 13, 1499, u"01011499"}, {}},
    {u"01/01/2501", 0, {true, false, 12, 2501, u"01012501"}, {}},
    {u"01/01/2500", 0, {true, true, 0, 2500, u"01012500"}, {}},
    // Year first.
    {u"20040605", 1, {true, true, 0, 2004, u"05062004"}, {}},
    {u"2004/06/05", 1, {true, true, 0, 2004, u"05062004"}, {}},
    {u"2004/6/5", 1, {true, true, 0, 2004, u"05062004"}, {}},
    {u"04/06/05", 1, {true, true, 0, 2004, u"05062004"}, {}},
    {u"10/1/1", 1, {true, true, 0, 2010, u"01012010"}, Veredicto{true, true, 0, 1910, u"01011910"}},
    {u"2004-06/05", 1, {false, false, 2, 0, u""}, {}},
    {u"200406/05", 1, {false, false, 2, 0, u""}, {}},
    {u"2004/06/05x", 1, {false, false, 1, 0, u""}, {}},
    {u"2004/06/051", 1, {false, false, 4, 0, u""}, {}},
    {u"x2004/06/05", 1, {false, false, 3, 0, u""}, {}},
    {u"05062004", 1, {true, false, 11, 506, u"04200506"}, {}},
};

TYPED_TEST(ValFecha, TablaDeCasos) {
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(narrow(c.texto) + (c.orden == 1 ? " year first" : " day first"));
        const Veredicto& e = TypeParam::general && c.general ? *c.general : c.modulo;
        auto v = TypeParam::nuevo();
        TypeParam::orden(*v, c.orden);
        v->strValor(c.texto);
        EXPECT_EQ(v->strValor(), c.texto);
        EXPECT_EQ(v->booFmt_Correcto(), e.fmt);
        EXPECT_EQ(v->booVal_Correcto(), e.val);
        EXPECT_EQ(v->intError(), e.error);
        EXPECT_EQ(v->intAno_con_siglo(), e.anoConSiglo);
        EXPECT_EQ(v->strFecha_ddmmaaaa(), e.ddmmaaaa);
    }
    EXPECT_TRUE(this->boxes_.boxes().empty()) << "a fault of the text showed a box";
}

TYPED_TEST(ValFecha, PartesDeUnaFechaCorta) {
    auto v = TypeParam::nuevo();
    v->strValor(u"5-6-04");
    EXPECT_EQ(v->strDia(), u"5");
    EXPECT_EQ(v->intNum_Digitos_Dia(), 1);
    EXPECT_EQ(v->intDia(), 5);
    EXPECT_EQ(v->strDia_dd(), u"05");
    EXPECT_EQ(v->strMes(), u"6");
    EXPECT_EQ(v->strMes_mm(), u"06");
    EXPECT_EQ(v->intMes(), 6);
    EXPECT_EQ(v->intNum_Digitos_Mes(), 1);
    EXPECT_EQ(v->strAno(), u"04");
    EXPECT_EQ(v->intAno(), 4);
    EXPECT_EQ(v->intNum_Digitos_Ano(), 2);
    EXPECT_EQ(v->intAno_con_siglo(), 2004);
    EXPECT_EQ(v->strAno_con_Siglo(), u"2004");
    EXPECT_EQ(v->strAno_aaaa(), u"2004");
    EXPECT_EQ(v->strAno_aa(), u"04");
    EXPECT_TRUE(v->booHay_Separador());
    EXPECT_EQ(v->strSeparador(), u"-");
    EXPECT_EQ(v->strFechaS(), u"05-06-2004");
    EXPECT_EQ(v->strFechaS_ddmmaaaa(u"."), u"05.06.2004");
    EXPECT_EQ(v->strFechaS_ddmmaaaa(u" "), u"05-06-2004");
    EXPECT_EQ(v->strFechaS_ddmmaaaa(u""), u"05-06-2004");
    EXPECT_EQ(v->strFechaS_ddmmaaaa(u"+-"), u"05+06+2004");
    EXPECT_EQ(v->strFechaS_aaaammdd(), u"2004-06-05");
}

TYPED_TEST(ValFecha, Disposiciones) {
    auto v = TypeParam::nuevo();
    v->strValor(u"05/06/2004");
    EXPECT_EQ(v->strFecha(), u"05062004");
    EXPECT_EQ(v->strFechaS(), u"05/06/2004");
    EXPECT_EQ(v->strFecha_aaaammdd(), u"20040605");
    EXPECT_EQ(v->strFecha_ddmmaa(), u"050604");
    EXPECT_EQ(v->strFechaS_aaaammdd(u"."), u"2004.06.05");
    EXPECT_TRUE(v->booHay_Separador());
    EXPECT_EQ(v->strSeparador(), u"/");

    // No separator read: "0" as the separator, "/" in the separated layouts.
    v->strValor(u"05062004");
    EXPECT_TRUE(v->booVal_Correcto());
    EXPECT_FALSE(v->booHay_Separador());
    EXPECT_EQ(v->strSeparador(), u"0");
    EXPECT_EQ(v->strFechaS(), u"05/06/2004");
    EXPECT_EQ(v->strFechaS_aaaammdd(), u"2004/06/05");

    // A number as the argument takes its first character.
    EXPECT_EQ(v->strFechaS_ddmmaaaa(rt::Variant(int32_t{7})), u"0570672004");

    // Year first: strFecha and strFechaS follow the order.
    TypeParam::orden(*v, 1);
    v->strValor(u"2004.06.05");
    EXPECT_EQ(v->strFecha(), u"20040605");
    EXPECT_EQ(v->strFechaS(), u"2004.06.05");
    EXPECT_EQ(v->strFecha_ddmmaaaa(), u"05062004");
}

// A well-formed text that is no valid date still answers its parts.
TYPED_TEST(ValFecha, FechaImposibleBienFormada) {
    auto v = TypeParam::nuevo();
    v->strValor(u"31/02/2004");
    EXPECT_TRUE(v->booFmt_Correcto());
    EXPECT_FALSE(v->booVal_Correcto());
    EXPECT_EQ(v->intError(), 14);
    EXPECT_EQ(v->intDia(), 31);
    EXPECT_EQ(v->strFecha_ddmmaaaa(), u"31022004");
    EXPECT_EQ(v->strFechaS(), u"31/02/2004");
}

// Every getter of a part, a layout or the separator answers its empty value
// while the text is not well-formed, and while no text is held.
TYPED_TEST(ValFecha, GettersVaciosSinFormato) {
    auto v = TypeParam::nuevo();
    for (const char16_t* texto : {u"", u"ab", u"05/06/", u"05/06/2004"}) {
        SCOPED_TRACE(narrow(texto));
        v->strValor(texto);
        if (Str(texto) == u"05/06/2004") {
            // Back to nothing: an empty text after a valid one.
            v->strValor(u"");
        }
        EXPECT_FALSE(v->booFmt_Correcto());
        EXPECT_FALSE(v->booVal_Correcto());
        EXPECT_EQ(v->intDia(), 0);
        EXPECT_EQ(v->intMes(), 0);
        EXPECT_EQ(v->intAno(), 0);
        EXPECT_EQ(v->intAno_con_siglo(), 0);
        EXPECT_EQ(v->intNum_Digitos_Dia(), 0);
        EXPECT_EQ(v->intNum_Digitos_Mes(), 0);
        EXPECT_EQ(v->intNum_Digitos_Ano(), 0);
        EXPECT_FALSE(v->booHay_Separador());
        for (const Str& s :
             {v->strDia(), v->strMes(), v->strAno(), v->strSeparador(), v->strDia_dd(),
              v->strMes_mm(), v->strAno_aaaa(), v->strAno_aa(), v->strAno_con_Siglo(),
              v->strFecha(), v->strFechaS(), v->strFecha_ddmmaa(), v->strFecha_ddmmaaaa(),
              v->strFecha_aaaammdd(), v->strFechaS_ddmmaaaa(u"-"), v->strFechaS_aaaammdd(u"-")}) {
            EXPECT_EQ(s, u"");
        }
    }
    // The empty text is held as nothing at all.
    EXPECT_EQ(v->strValor(), u"");
    EXPECT_EQ(v->intError(), 0);
    EXPECT_TRUE(this->boxes_.boxes().empty());
}

TYPED_TEST(ValFecha, ValoresIniciales) {
    auto v = TypeParam::nuevo();
    EXPECT_EQ(v->strSeparadores_Validos(), u"/-.");
    EXPECT_EQ(v->intAno_Menor_Valido(), 1500);
    EXPECT_EQ(v->intAno_Mayor_Valido(), 2500);
    EXPECT_EQ(TypeParam::orden(*v), 0);
    EXPECT_EQ(v->strValor(), u"");
    EXPECT_EQ(v->intError(), 0);
    EXPECT_FALSE(v->booFmt_Correcto());
}

// ---- settings changed while a text is held ----

TYPED_TEST(ValFecha, OrdenCambiadoReanaliza) {
    auto v = TypeParam::nuevo();
    v->strValor(u"05062004");
    ASSERT_TRUE(v->booVal_Correcto());
    TypeParam::orden(*v, 1);  // year 0506, month 20, day 04
    EXPECT_TRUE(v->booFmt_Correcto());
    EXPECT_EQ(v->intError(), 11);
    EXPECT_EQ(v->strAno(), u"0506");
    EXPECT_EQ(v->strMes(), u"20");
    EXPECT_EQ(v->strDia(), u"04");
    TypeParam::orden(*v, 0);
    EXPECT_TRUE(v->booVal_Correcto());
    EXPECT_EQ(v->strFecha(), u"05062004");
}

TYPED_TEST(ValFecha, LimitesDeAnos) {
    auto v = TypeParam::nuevo();
    v->strValor(u"01/01/2004");
    ASSERT_TRUE(v->booVal_Correcto());

    v->intAno_Mayor_Valido(3000);  // beyond 2500: ignored
    EXPECT_EQ(v->intAno_Mayor_Valido(), 2500);
    v->intAno_Mayor_Valido(1499);  // below 1500: ignored
    EXPECT_EQ(v->intAno_Mayor_Valido(), 2500);
    EXPECT_TRUE(v->booVal_Correcto());

    v->intAno_Mayor_Valido(2000);  // taken, and the held year is now too late
    EXPECT_EQ(v->intAno_Mayor_Valido(), 2000);
    EXPECT_FALSE(v->booVal_Correcto());
    EXPECT_TRUE(v->booFmt_Correcto());
    EXPECT_EQ(v->intError(), 12);

    v->intAno_Menor_Valido(2000);  // not below the upper bound: ignored
    EXPECT_EQ(v->intAno_Menor_Valido(), 1500);
    v->intAno_Menor_Valido(2001);
    EXPECT_EQ(v->intAno_Menor_Valido(), 1500);
    v->intAno_Menor_Valido(1400);
    EXPECT_EQ(v->intAno_Menor_Valido(), 1500);

    v->intAno_Mayor_Valido(2500);
    EXPECT_TRUE(v->booVal_Correcto());
    EXPECT_EQ(v->intError(), 0);

    v->intAno_Menor_Valido(2005);  // taken, the held year is now too early
    EXPECT_EQ(v->intAno_Menor_Valido(), 2005);
    EXPECT_EQ(v->intError(), 13);
    v->intAno_Mayor_Valido(2005);  // not above the lower bound: ignored
    EXPECT_EQ(v->intAno_Mayor_Valido(), 2500);

    // The bounds themselves are valid years.
    v->strValor(u"01/01/2005");
    EXPECT_TRUE(v->booVal_Correcto());
    v->intAno_Menor_Valido(1500);
    v->intAno_Mayor_Valido(1501);
    v->strValor(u"31/12/1501");
    EXPECT_TRUE(v->booVal_Correcto());
    v->strValor(u"01/01/1502");
    EXPECT_EQ(v->intError(), 12);
}

TYPED_TEST(ValFecha, SeparadoresCambiados) {
    auto v = TypeParam::nuevo();
    v->strValor(u"05/06/2004");
    ASSERT_TRUE(v->booVal_Correcto());
    v->strSeparadores_Validos(u"-");
    EXPECT_EQ(v->strSeparadores_Validos(), u"-");
    EXPECT_FALSE(v->booFmt_Correcto());
    EXPECT_EQ(v->intError(), 1);
    v->strSeparadores_Validos(u"/");
    EXPECT_TRUE(v->booVal_Correcto());

    // An empty list takes any character that is not a digit.
    v->strSeparadores_Validos(u"");
    v->strValor(u"05x06x2004");
    EXPECT_TRUE(v->booVal_Correcto());
    EXPECT_EQ(v->strSeparador(), u"x");
    EXPECT_EQ(v->strFechaS(), u"05x06x2004");
    v->strValor(u"05x06y2004");
    EXPECT_EQ(v->intError(), 2);
    // Compared with case.
    v->strSeparadores_Validos(u"X");
    v->strValor(u"05x06x2004");
    EXPECT_EQ(v->intError(), 1);
}

// The same text given again is not read again, nor is a setting given its
// own value: a fault armed in the analysis does not fire.
TYPED_TEST(ValFecha, SinCambioNoSeReanaliza) {
    auto v = TypeParam::nuevo();
    v->strValor(u"31/02/2004");
    ASSERT_EQ(v->intError(), 14);
    valcore::faults::arm(Str(TypeParam::tag) + u"Analizar", 6, valcore::faults::always);
    v->strValor(u"31/02/2004");
    v->strSeparadores_Validos(u"/-.");
    v->intAno_Menor_Valido(1500);
    v->intAno_Mayor_Valido(2500);
    TypeParam::orden(*v, 0);
    EXPECT_TRUE(this->boxes_.boxes().empty());
    EXPECT_EQ(v->intError(), 14);
    EXPECT_TRUE(v->booFmt_Correcto());

    // A setting that changes while no text is held analyses nothing.
    v->strValor(u"");
    v->strSeparadores_Validos(u"-");
    v->intAno_Mayor_Valido(2400);
    EXPECT_TRUE(this->boxes_.boxes().empty());

    // A new text is read, and the fault shows.
    v->strValor(u"01-01-2004");
    ASSERT_EQ(this->boxes_.boxes().size(), 1u);
    EXPECT_EQ(v->intError(), 100);
}

// ---- run-time errors ----

// The Null that the optional separator may carry cannot become a text.
TYPED_TEST(ValFecha, SeparadorNuloMuestraElError) {
    auto v = TypeParam::nuevo();
    v->strValor(u"05/06/2004");
    EXPECT_EQ(v->strFechaS_ddmmaaaa(rt::Variant::Null()), u"");
    ASSERT_EQ(this->boxes_.boxes().size(), 1u);
    const ui::BoxRecord& box = this->boxes_.boxes()[0];
    EXPECT_EQ(box.title, u"Get_strFechaS_ddmmaaaa");
    EXPECT_EQ(box.prompt, u"[94]:Invalid use of Null");
    EXPECT_EQ(box.style, 10);
    EXPECT_EQ(v->intError(), 100);
    // The verdicts of the text stand.
    EXPECT_TRUE(v->booVal_Correcto());
}

// One row per member that reports with a box: the fault armed at its title
// shows the box under that title, sets the code to 100 and the member
// answers its empty value.
template <class V, class Obj>
struct Miembro {
    Str titulo;
    std::function<bool(Obj&)> respondeVacio;
};

TYPED_TEST(ValFecha, CadaMiembroInformaConSuTitulo) {
    auto muestra = TypeParam::nuevo();
    using Obj = std::remove_reference_t<decltype(*muestra)>;
    const Str tag(TypeParam::tag);
    const Str formato(TypeParam::formato);
    const std::vector<Miembro<TypeParam, Obj>> miembros = {
        {u"Get_intDia", [](Obj& v) { return v.intDia() == 0; }},
        {u"Get_intMes", [](Obj& v) { return v.intMes() == 0; }},
        {u"Get_intAno", [](Obj& v) { return v.intAno() == 0; }},
        {u"Get_intAno_con_Siglo", [](Obj& v) { return v.intAno_con_siglo() == 0; }},
        {u"Get_intNum_Digitos_Dia", [](Obj& v) { return v.intNum_Digitos_Dia() == 0; }},
        {u"Get_intNum_Digitos_Mes", [](Obj& v) { return v.intNum_Digitos_Mes() == 0; }},
        {u"Get_intNum_Digitos_Ano", [](Obj& v) { return v.intNum_Digitos_Ano() == 0; }},
        {u"Get_strDia", [](Obj& v) { return v.strDia().empty(); }},
        {u"Get_strMes", [](Obj& v) { return v.strMes().empty(); }},
        {u"Get_strAno", [](Obj& v) { return v.strAno().empty(); }},
        {u"Get_strDia_dd", [](Obj& v) { return v.strDia_dd().empty(); }},
        {u"Get_strMes_mm", [](Obj& v) { return v.strMes_mm().empty(); }},
        {u"Get_strAno_con_Siglo", [](Obj& v) { return v.strAno_con_Siglo().empty(); }},
        {u"Get_strSeparador", [](Obj& v) { return v.strSeparador().empty(); }},
        {u"Get_booHay_Separador", [](Obj& v) { return !v.booHay_Separador(); }},
        {u"Get_booFmt_Correcto", [](Obj& v) { return !v.booFmt_Correcto(); }},
        {u"Get_booVal_Correcto", [](Obj& v) { return !v.booVal_Correcto(); }},
        {u"Get_strFecha", [](Obj& v) { return v.strFecha().empty(); }},
        {u"Get_strFechaS", [](Obj& v) { return v.strFechaS().empty(); }},
        {u"Get_strFecha_ddmmaa", [](Obj& v) { return v.strFecha_ddmmaa().empty(); }},
        {u"Get_strFecha_ddmmaaaa", [](Obj& v) { return v.strFecha_ddmmaaaa().empty(); }},
        {u"Get_strFecha_aaaammdd", [](Obj& v) { return v.strFecha_aaaammdd().empty(); }},
        {u"Get_strFechaS_ddmmaaaa", [](Obj& v) { return v.strFechaS_ddmmaaaa().empty(); }},
        {u"Get_strFechaS_aaaammdd", [](Obj& v) { return v.strFechaS_aaaammdd().empty(); }},
        {u"Get_strSeparadores_Validos", [](Obj& v) { return v.strSeparadores_Validos().empty(); }},
        {u"Get_intAno_Menor_Valido", [](Obj& v) { return v.intAno_Menor_Valido() == 0; }},
        {u"Get_intAno_Mayor_Valido", [](Obj& v) { return v.intAno_Mayor_Valido() == 0; }},
        {u"Get_" + formato, [](Obj& v) { return TypeParam::orden(v) == 0; }},
        // Lets: the setting is not taken.
        {u"Let_strSeparadores_Validos",
         [](Obj& v) {
             v.strSeparadores_Validos(u"x");
             return v.strSeparadores_Validos() == u"/-.";
         }},
        {u"Let_intAno_Menor_Valido",
         [](Obj& v) {
             v.intAno_Menor_Valido(1600);
             return v.intAno_Menor_Valido() == 1500;
         }},
        {u"Let_intAno_Mayor_Valido",
         [](Obj& v) {
             v.intAno_Mayor_Valido(2400);
             return v.intAno_Mayor_Valido() == 2500;
         }},
        {u"Let_" + formato,
         [](Obj& v) {
             TypeParam::orden(v, 1);
             return TypeParam::orden(v) == 0;
         }},
    };
    for (const auto& m : miembros) {
        SCOPED_TRACE(narrow(m.titulo));
        auto v = TypeParam::nuevo();
        v->strValor(u"05/06/2004");
        ASSERT_TRUE(v->booVal_Correcto());
        this->boxes_.boxes().clear();
        valcore::faults::arm(m.titulo, 5);
        EXPECT_TRUE(m.respondeVacio(*v));
        valcore::faults::disarm();
        ASSERT_EQ(this->boxes_.boxes().size(), 1u);
        EXPECT_EQ(this->boxes_.boxes()[0].title, m.titulo);
        EXPECT_EQ(this->boxes_.boxes()[0].prompt, u"[5]:Invalid procedure call or argument");
        EXPECT_EQ(this->boxes_.boxes()[0].style, 10);
        EXPECT_EQ(v->intError(), 100);
    }
}

// A fault while reading the text: the analysis and each part reader report
// under the version's tag; the text is then not well-formed.
TYPED_TEST(ValFecha, FallosDelAnalisis) {
    const Str tag(TypeParam::tag);
    for (const Str& paso : {tag + u"Analizar", tag + u"Analizar_Dia", tag + u"Analizar_Mes",
                            tag + u"Analizar_Ano", Str(u"Let_strValor")}) {
        SCOPED_TRACE(narrow(paso));
        this->boxes_.boxes().clear();
        auto v = TypeParam::nuevo();
        valcore::faults::arm(paso, 6);
        v->strValor(u"05/06/2004");
        ASSERT_EQ(this->boxes_.boxes().size(), 1u);
        EXPECT_EQ(this->boxes_.boxes()[0].title, paso);
        EXPECT_EQ(this->boxes_.boxes()[0].prompt, u"[6]:Overflow");
        EXPECT_FALSE(v->booFmt_Correcto());
        EXPECT_EQ(v->intError(), 100);
        EXPECT_EQ(v->strFecha(), u"");
        // The next text is read normally.
        v->strValor(u"06/06/2004");
        EXPECT_TRUE(v->booVal_Correcto());
        EXPECT_EQ(v->intError(), 0);
    }
}

// The reset and the century report too, but the reading goes on: the code
// of the failure stays only until the calendar passes the date.
TYPED_TEST(ValFecha, FallosDelReinicioYDelSiglo) {
    auto v = TypeParam::nuevo();
    valcore::faults::arm(u"Asignar_Siglo_Ano", 6);
    v->strValor(u"05/06/2004");
    ASSERT_EQ(this->boxes_.boxes().size(), 1u);
    EXPECT_EQ(this->boxes_.boxes()[0].title, u"Asignar_Siglo_Ano");
    // No century: year 0 is below the lowest valid year.
    EXPECT_TRUE(v->booFmt_Correcto());
    EXPECT_EQ(v->intAno_con_siglo(), 0);
    EXPECT_EQ(v->intError(), 13);

    // A new validator holds no parts yet, so a reset that fails leaves
    // nothing behind and the reading goes through.
    auto w = TypeParam::nuevo();
    valcore::faults::arm(u"Iniciar_Propiedades", 6);
    w->strValor(u"05/07/2004");
    ASSERT_EQ(this->boxes_.boxes().size(), 2u);
    EXPECT_EQ(this->boxes_.boxes()[1].title, u"Iniciar_Propiedades");
    EXPECT_TRUE(w->booVal_Correcto());
    EXPECT_EQ(w->intError(), 0);
}

// Members that trap without a box.
TYPED_TEST(ValFecha, FallosSilenciosos) {
    auto v = TypeParam::nuevo();
    v->strValor(u"31/02/2004");
    valcore::faults::arm(u"Get_strValor", 6);
    EXPECT_EQ(v->strValor(), u"");
    valcore::faults::arm(u"Get_intError", 6);
    EXPECT_EQ(v->intError(), 0);
    EXPECT_EQ(v->intError(), 14);

    // The calendar test: well-formed, not valid, the code left as it was.
    valcore::faults::arm(u"calendario", 6);
    v->strValor(u"05/06/2004");
    EXPECT_TRUE(v->booFmt_Correcto());
    EXPECT_FALSE(v->booVal_Correcto());
    EXPECT_EQ(v->intError(), 0);

    // The leap-year test answers "not a leap year".
    valcore::faults::arm(u"bisiesto", 6);
    v->strValor(u"29/02/2004");
    EXPECT_EQ(v->intError(), 16);
    EXPECT_TRUE(this->boxes_.boxes().empty());
}

// A box that cannot be shown does not keep the code from being set.
class BoxQueFalla : public ui::MsgBoxBackend {
public:
    int32_t show(const Str&, int32_t, const Str&) override {
        throw std::runtime_error("no display");
    }
};

TYPED_TEST(ValFecha, CajaQueFallaNoImpideElCodigo) {
    auto previo = ui::setMsgBoxBackend(std::make_shared<BoxQueFalla>());
    auto v = TypeParam::nuevo();
    v->strValor(u"05/06/2004");
    EXPECT_EQ(v->strFechaS_aaaammdd(rt::Variant::Null()), u"");
    EXPECT_EQ(v->intError(), 100);
    ui::setMsgBoxBackend(previo);
}

}  // namespace
