// Record layouts: loading *.FMT tables, obligation rules, defaults, the field
// check with its states, conditions, placing and extraction.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>

#include "ayuda_pruebas.h"
#include "clsFormato.h"
#include "clsTiposLista.h"
#include "rt/text.h"

using namespace torvalen;
using prueba::Cajas;
using Str = std::u16string;

namespace {

// Loads layout tables against one shared list of types. cargar answers the layout even when the
// load fails and leaves the result in cargado, which a later call overwrites, so a test must look
// at it before loading again.
class Formato : public ::testing::Test {
protected:
    void SetUp() override {
        lista = rt::makeRef<clsTiposLista>();
        ASSERT_TRUE(lista->booIniciar(u"data/tipos.tab"));
    }
    rt::Ref<clsFormato> cargar(const Str& fichero, bool descripciones = false) {
        auto f = rt::makeRef<clsFormato>();
        // The list must be set before booIniciar: fields take their type during the load, and
        // those loaded without a list have none.
        f->objListaTipos(lista);
        cargado = f->booIniciar(fichero, descripciones);
        return f;
    }
    rt::Ref<clsTiposLista> lista;
    bool cargado = false;
};

// Expected place of a field: first and last column, counted from 1 and both included. The width is
// held apart because the ends do not always give it: a negative width ends at 3 and 1 with a
// length of 0.
struct Columnas {
    Str nombre;
    int32_t ini, fin, longitud;
};

// Checks the fields in layout order. Its ASSERTs end this helper, not the calling test.
void comprobarColumnas(const rt::Ref<clsRegistroFormato>& r, const std::vector<Columnas>& esperadas) {
    ASSERT_TRUE(r);
    ASSERT_EQ(r->intNum_Campos(), static_cast<int16_t>(esperadas.size()));
    for (size_t i = 0; i < esperadas.size(); ++i) {
        // Field numbers start at 1 while the vector starts at 0.
        const auto c = r->objCampo_Ind(static_cast<int16_t>(i + 1));
        ASSERT_TRUE(c);
        EXPECT_EQ(c->strNombre(), esperadas[i].nombre);
        EXPECT_EQ(c->lngPos_ini(), esperadas[i].ini) << prueba::u8(esperadas[i].nombre);
        EXPECT_EQ(c->lngPos_fin(), esperadas[i].fin) << prueba::u8(esperadas[i].nombre);
        EXPECT_EQ(c->lngLongitud(), esperadas[i].longitud) << prueba::u8(esperadas[i].nombre);
    }
}

TEST_F(Formato, CargaDeDosRegistros) {
    Cajas cajas;
    const auto f = cargar(u"data/basico.fmt");
    EXPECT_TRUE(cargado);
    EXPECT_TRUE(f->booIniciado());
    EXPECT_EQ(f->intNum_Registros(), 2);
    const auto r0 = f->objRegistro_Clave(u"000");
    // Columns are a running sum of the widths: 2 and 3 give 1 to 2 and 3 to 5. A new code starts
    // again at column 1.
    comprobarColumnas(r0, {{u"000_A", 1, 2, 2}, {u"000_B", 3, 5, 3}});
    EXPECT_EQ(r0->lngLongitud(), 5);
    EXPECT_EQ(r0->strClave(), u"000");
    const auto r1 = f->objRegistro_Clave(u"001");
    comprobarColumnas(r1, {{u"001_A", 1, 1, 1}});
    EXPECT_EQ(r1->lngLongitud(), 1);
    // Number and code lead to the same object, so a change made through one is seen through the
    // other. Numbers outside 1 to 2 and an unknown code answer an empty reference without a box.
    EXPECT_EQ(f->objRegistro_Ind(1), r0);
    EXPECT_EQ(f->objRegistro_Ind(2), r1);
    EXPECT_FALSE(f->objRegistro_Ind(0));
    EXPECT_FALSE(f->objRegistro_Ind(3));
    EXPECT_FALSE(f->objRegistro_Clave(u"002"));

    const auto a = r0->objCampo_Nom(u"000_A");
    ASSERT_TRUE(a);
    // The field refers to the type object of the list, not to a copy of it.
    EXPECT_EQ(a->objTipo(), lista->objTipo(u"TX"));
    EXPECT_EQ(a->lngContador(), 1);
    EXPECT_TRUE(a->booImprimible());
    EXPECT_TRUE(a->booTratable());
    EXPECT_TRUE(a->booObligatorio());
    const auto b = r0->objCampo_Nom(u"000_B");
    EXPECT_EQ(b->objTipo(), lista->objTipo(u"NE"));
    EXPECT_FALSE(b->booImprimible());
    EXPECT_TRUE(b->booTratable());
    EXPECT_FALSE(b->booObligatorio());
    // Loaded without descriptions: the name stands in.
    EXPECT_EQ(a->strDescripcion(), u"000_A");
    EXPECT_TRUE(cajas.cajas().empty());
}

TEST_F(Formato, DescripcionesSoloSiSePiden) {
    const auto f = cargar(u"data/basico.fmt", true);
    EXPECT_EQ(f->objRegistro_Clave(u"000")->objCampo_Nom(u"000_A")->strDescripcion(), u"Campo A");
    // An empty description answers the name.
    EXPECT_EQ(f->objRegistro_Clave(u"001")->objCampo_Nom(u"001_A")->strDescripcion(), u"001_A");
}

// The reader hands every row to its loader, the last one too when no
// comment line follows it.
TEST_F(Formato, UltimaFilaSinLineaDeCierre) {
    const auto f = cargar(u"data/basico_sin_cierre.fmt");
    EXPECT_TRUE(cargado);
    comprobarColumnas(f->objRegistro_Clave(u"001"), {{u"001_A", 1, 1, 1}});
}

TEST_F(Formato, ClavesYNombresSinMayusculas) {
    const auto f = cargar(u"data/estados.fmt");
    const auto r = f->objRegistro_Clave(u"t01");
    ASSERT_TRUE(r);
    // Lookups ignore case, yet the code is answered in its stored spelling.
    EXPECT_EQ(r->strClave(), u"T01");
    EXPECT_TRUE(r->objCampo_Nom(u"f_tx"));
    Cajas cajas;
    // Asking for an unknown name is quiet, so code may probe for a field. A number outside 1 to
    // intNum_Campos shows an error box, unlike objRegistro_Ind of the layout, which stays silent.
    EXPECT_FALSE(r->objCampo_Nom(u"NO_HAY"));
    EXPECT_TRUE(cajas.cajas().empty());
    EXPECT_FALSE(r->objCampo_Ind(0));
    EXPECT_FALSE(r->objCampo_Ind(r->intNum_Campos() + 1));
    EXPECT_EQ(cajas.titulos(), (std::vector<Str>{u"[FORREG10]objCampo_Ind", u"[FORREG10]objCampo_Ind"}));
}

TEST_F(Formato, RegistroQueVuelveYNombreRepetido) {
    Cajas cajas;
    const auto f = cargar(u"data/repetido.fmt");
    // Repeated names and codes show boxes but the load still answers true, so that answer does not
    // tell a table with duplicates from one without them.
    EXPECT_TRUE(cargado);
    EXPECT_EQ(cajas.titulos(), (std::vector<Str>{u"[FORREG10]AddCampo", u"[FORMAT10]AddRegistro",
                                                 u"[FORREG10]AddCampo"}));
    EXPECT_EQ(f->intNum_Registros(), 2);
    // The second A of the first run is refused: the length and count keep
    // the first A's account; D, read again from column 1, joins the first
    // layout of code 000.
    comprobarColumnas(f->objRegistro_Clave(u"000"), {{u"A", 1, 2, 2}, {u"B", 6, 6, 1}, {u"D", 1, 5, 5}});
    // The first A ends at 2 and B starts at 6: the refused A still moved the column on by 3. D
    // ends at 5, short of B, so the length stays 6.
    EXPECT_EQ(f->objRegistro_Clave(u"000")->lngLongitud(), 6);
    comprobarColumnas(f->objRegistro_Clave(u"001"), {{u"C", 1, 4, 4}});
}

TEST_F(Formato, FicheroQueNoExiste) {
    Cajas cajas;
    const auto f = cargar(u"data/no_existe.fmt");
    EXPECT_FALSE(cargado);
    // booIniciado says that a load was tried, not that it worked. The answer of booIniciar is what
    // tells a missing file from a loaded one.
    EXPECT_TRUE(f->booIniciado());
    EXPECT_EQ(f->intNum_Registros(), 0);
    EXPECT_FALSE(f->objRegistro_Clave(u"000"));
    EXPECT_TRUE(cajas.cajas().empty());
    const auto nuevo = rt::makeRef<clsFormato>();
    EXPECT_FALSE(nuevo->booIniciado());
    EXPECT_FALSE(nuevo->objRegistro_Clave(u"000"));
    EXPECT_FALSE(nuevo->objRegistro_Ind(1));
}

TEST_F(Formato, TiposSinLista) {
    const auto f = rt::makeRef<clsFormato>();
    EXPECT_FALSE(f->objTipo(u"TX"));
    EXPECT_FALSE(f->colTipos());
    // A list without types behaves like no list at all: colTipos answers an empty reference and
    // not an empty collection.
    f->objListaTipos(rt::makeRef<clsTiposLista>());  // holds no types
    EXPECT_FALSE(f->objTipo(u"TX"));
    EXPECT_FALSE(f->colTipos());
    f->objListaTipos(lista);
    // ALF and TX lead to the same type object.
    EXPECT_EQ(f->objTipo(u"ALF"), lista->objTipo(u"TX"));
    EXPECT_EQ(f->colTipos(), lista->colTipos());
    // Without a list every field loads without a type.
    const auto sinLista = rt::makeRef<clsFormato>();
    // The load succeeds all the same. The lack shows later, when such a field is extracted (state
    // 110) or placed (state 200).
    ASSERT_TRUE(sinLista->booIniciar(u"data/basico.fmt"));
    EXPECT_FALSE(sinLista->objRegistro_Clave(u"000")->objCampo_Nom(u"000_A")->objTipo());
}

TEST_F(Formato, Obligatoriedad) {
    Cajas cajas;
    const auto f = cargar(u"data/obligatorio.fmt");
    EXPECT_TRUE(cargado);
    const auto r = f->objRegistro_Clave(u"OBL");
    // condiciones holds field and value pairs in the order of the rule. An empty value asks for
    // the field to be filled, whatever its content.
    struct Caso {
        Str campo;
        bool obligatorio;
        bool condicionado;
        std::vector<std::pair<Str, Str>> condiciones;
    };
    // Mandatory and conditional exclude each other in these rows. In C_LISTA the two values asked
    // of A are kept as two pairs and B is asked without a value, which makes conditions 1 to 3.
    const std::vector<Caso> casos = {
        {u"S_MAYUS", true, false, {}},
        {u"S_MINUS", false, false, {}},
        {u"N", false, false, {}},
        {u"C_SOLO", false, false, {}},
        {u"C_VACIO", false, true, {}},
        {u"C_LISTA", false, true, {{u"A", u"1"}, {u"A", u"2"}, {u"B", u""}}},
        {u"C_SIN_VALORES", false, true, {}},
        {u"C_FINAL", false, true, {{u"A", u""}}},
        {u"C_OTRO_SEP", false, true, {{u"X", u"9"}}},
    };
    for (const Caso& c : casos) {
        const auto campo = r->objCampo_Nom(c.campo);
        ASSERT_TRUE(campo) << prueba::u8(c.campo);
        EXPECT_EQ(campo->booObligatorio(), c.obligatorio) << prueba::u8(c.campo);
        EXPECT_EQ(campo->booObligatorio_Condicionado(), c.condicionado) << prueba::u8(c.campo);
        ASSERT_EQ(campo->intNum_Condiciones(), static_cast<int16_t>(c.condiciones.size())) << prueba::u8(c.campo);
        for (size_t i = 0; i < c.condiciones.size(); ++i) {
            EXPECT_EQ(campo->strCampo_Condicion(static_cast<int16_t>(i + 1)), c.condiciones[i].first);
            EXPECT_EQ(campo->strValor_Condicion(static_cast<int16_t>(i + 1)), c.condiciones[i].second);
        }
    }
    EXPECT_TRUE(cajas.cajas().empty());

    const auto lista3 = r->objCampo_Nom(u"C_LISTA");
    // These four numbers fall outside 1 to 3 and get the empty text. That is also the answer for a
    // condition without a value, so the count has to be looked at first. The four calls show two
    // boxes, one from each getter.
    EXPECT_EQ(lista3->strCampo_Condicion(4), u"");
    EXPECT_EQ(lista3->strValor_Condicion(4), u"");
    EXPECT_EQ(lista3->strCampo_Condicion(0), u"");
    EXPECT_EQ(lista3->strValor_Condicion(-1), u"");
    EXPECT_EQ(cajas.titulos(), (std::vector<Str>{u"[FORCAM10]strCampo_Condicion", u"[FORCAM10]strValor_Condicion"}));
    // Without conditions a number of 0 shows nothing.
    EXPECT_EQ(r->objCampo_Nom(u"N")->strCampo_Condicion(0), u"");
    EXPECT_EQ(cajas.cajas().size(), 2u);

    // Widths and counters round halves to even; a width that is no number
    // is 0 and an unknown type leaves the field without one.
    comprobarColumnas(r, {{u"S_MAYUS", 1, 2, 2},       {u"S_MINUS", 3, 4, 2},       {u"N", 5, 5, 1},
                          {u"C_SOLO", 6, 6, 1},        {u"C_VACIO", 7, 7, 1},       {u"C_LISTA", 8, 8, 1},
                          {u"C_SIN_VALORES", 9, 9, 1}, {u"C_FINAL", 10, 10, 1},     {u"C_OTRO_SEP", 11, 11, 1},
                          {u"NO_NUMERO", 12, 11, 0}});
    EXPECT_EQ(r->objCampo_Nom(u"S_MAYUS")->lngContador(), 8);
    EXPECT_EQ(r->objCampo_Nom(u"S_MINUS")->lngContador(), 6);
    EXPECT_FALSE(r->objCampo_Nom(u"NO_NUMERO")->objTipo());
    // NO_NUMERO starts at 12 and ends at 11, which is how a width of 0 is placed, so the length
    // stays 11.
    EXPECT_EQ(r->lngLongitud(), 11);

    // "C:" alone is conditionally mandatory with nothing that can be met.
    r->strReg_Activo(Str(11, u' '));
    EXPECT_FALSE(r->booCumpleCondicionObligatorio(r->objCampo_Nom(u"C_VACIO")));
    r->strExtraer_strCampo(u"C_VACIO");
    // 30 is an empty field that may be empty; 50 would mean that a condition was met.
    EXPECT_EQ(r->intEstado(), 30);
    EXPECT_FALSE(r->booCumpleCondicionObligatorio(r->objCampo_Nom(u"N")));

    // A new rule replaces the old conditions.
    lista3->AsignarObligatoriedad(u"S");
    EXPECT_TRUE(lista3->booObligatorio());
    EXPECT_FALSE(lista3->booObligatorio_Condicionado());
    lista3->AsignarObligatoriedad(u"C:Z");
    EXPECT_FALSE(lista3->booObligatorio());
    // A count of 4 would mean that Z was added to the three conditions of the table.
    EXPECT_EQ(lista3->intNum_Condiciones(), 1);
}

TEST(CampoFormato, PosicionesYLongitud) {
    // Setting either position works the width out again as end - start + 1, unless the end is
    // before the start; then the last width stays. So 5 to 9 gives 5, 9 to 9 gives 1, and moving
    // the start to 10 leaves that 1.
    auto c = rt::makeRef<clsCampoFormato>();
    EXPECT_EQ(c->lngLongitud(), 0);
    c->lngPos_ini(5);  // end 0 is before the start: the width stays
    EXPECT_EQ(c->lngLongitud(), 0);
    c->lngPos_fin(9);
    EXPECT_EQ(c->lngLongitud(), 5);
    c->lngPos_ini(9);
    EXPECT_EQ(c->lngLongitud(), 1);
    c->lngPos_ini(10);
    EXPECT_EQ(c->lngLongitud(), 1);
}

TEST(CampoFormato, ValorPorDefecto) {
    // The kind of answer matters as much as its text. A string, even an empty one, is a value to
    // write; Null says that nothing fills the field, and Empty that its data item does.
    struct Caso {
        const char* caso;
        bool esVacio;
        Str valor;
        int32_t contador;
        rt::VarType tipo;
        Str texto;
    };
    // A field that must be blank wins over its value, so XY gives the empty text. Otherwise
    // brackets mark a default: [AB]CD gives AB, while an unclosed or empty pair gives the empty
    // text. Text without brackets is a fixed value. With no value at all the counter decides: 0
    // gives Null, 4 gives Empty.
    const std::vector<Caso> casos = {
        {"debe ir vacio", true, u"XY", 3, rt::VarType::vbString, u""},
        {"fijo", false, u"XY", 0, rt::VarType::vbString, u"XY"},
        {"defecto", false, u"[AB]CD", 0, rt::VarType::vbString, u"AB"},
        {"defecto sin cierre", false, u"[AB", 3, rt::VarType::vbString, u""},
        {"defecto vacio", false, u"[]", 3, rt::VarType::vbString, u""},
        {"nada lo llena", false, u"", 0, rt::VarType::vbNull, u""},
        {"lo llena su dato", false, u"", 4, rt::VarType::vbEmpty, u""},
    };
    for (const Caso& c : casos) {
        auto campo = rt::makeRef<clsCampoFormato>();
        campo->booEs_Vacio(c.esVacio);
        campo->strValor(c.valor);
        campo->lngContador(c.contador);
        const rt::Variant v = campo->strValor_Defecto();
        EXPECT_EQ(v.varType(), c.tipo) << c.caso;
        // Null and Empty hold no text to compare.
        if (v.IsString()) {
            EXPECT_EQ(v.toStr(), c.texto) << c.caso;
        }
    }
}

// The record of layout T01 with the given columns, the rest filled with
// values every field accepts.
Str registroT01(const std::map<Str, Str>& cambios = {}) {
    // Twelve fields of two columns make the 24 of the layout. The pairs are joined as they stand,
    // so they must follow the layout's order; a map would sort them by name.
    const std::vector<std::pair<Str, Str>> base = {
        {u"F_TX", u"AB"},   {u"F_OBL", u"CD"}, {u"F_CON", u"EF"},    {u"F_VAL", u"GH"},
        {u"F_VAC", u"  "},  {u"F_FIJO", u"XY"}, {u"F_DEF", u"12"},   {u"F_NUM", u"34"},
        {u"F_SIN", u".."},  {u"F_SINDEF", u".."}, {u"F_NEGADA", u"IJ"}, {u"F_IMP", u"56"},
    };
    Str r;
    for (const auto& [campo, valor] : base) {
        // A replacement must be 2 characters long or the fields after it shift. A name that is not
        // in base is ignored without notice.
        const auto it = cambios.find(campo);
        r += it == cambios.end() ? valor : it->second;
    }
    return r;
}

// cambios can alter other columns than those of the field tested, because conditions read other
// fields of the same record. estaVacio is the flag that the check must leave in the field.
struct CasoExtraer {
    const char* caso;
    Str campo;
    std::map<Str, Str> cambios;
    Str valor;
    int16_t estado;
    bool estaVacio;
};

TEST_F(Formato, EstadosAlExtraer) {
    const auto f = cargar(u"data/estados.fmt", true);
    const auto r = f->objRegistro_Clave(u"T01");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->lngLongitud(), 24);
    // Extraction answers the record's columns except where the layout imposes a value: a fixed
    // text that differs (70) and a default (80) replace what the record holds. An empty field
    // gives 30 when it may be empty, 40 when it is mandatory and 50 when a condition is met. Zeros
    // count as empty in F_DEF, so its 00 gives 30.
    const std::vector<CasoExtraer> casos = {
        {"correcto", u"F_TX", {}, u"AB", 0, false},
        {"vacio opcional", u"F_TX", {{u"F_TX", u"  "}}, u"  ", 30, true},
        {"vacio obligatorio", u"F_OBL", {{u"F_OBL", u"  "}}, u"  ", 40, true},
        {"condicion cumplida", u"F_CON", {{u"F_CON", u"  "}}, u"  ", 50, true},
        {"condicion no cumplida", u"F_CON", {{u"F_CON", u"  "}, {u"F_TX", u"  "}}, u"  ", 30, true},
        {"condicion de valor 01", u"F_VAL", {{u"F_VAL", u"  "}, {u"F_NUM", u"01"}}, u"  ", 50, true},
        {"condicion de valor 02", u"F_VAL", {{u"F_VAL", u"  "}, {u"F_NUM", u"02"}}, u"  ", 50, true},
        {"condicion de valor 03", u"F_VAL", {{u"F_VAL", u"  "}, {u"F_NUM", u"03"}}, u"  ", 30, true},
        {"condicion negada cumplida", u"F_NEGADA", {{u"F_NEGADA", u"  "}, {u"F_TX", u"  "}}, u"  ", 50, true},
        {"condicion negada no cumplida", u"F_NEGADA", {{u"F_NEGADA", u"  "}}, u"  ", 30, true},
        {"debe ir vacio y no lo esta", u"F_VAC", {{u"F_VAC", u"ZZ"}}, u"ZZ", 60, false},
        {"debe ir vacio y lo esta", u"F_VAC", {}, u"  ", 30, true},
        {"fijo distinto", u"F_FIJO", {{u"F_FIJO", u"AB"}}, u"XY", 70, false},
        {"fijo igual", u"F_FIJO", {}, u"XY", 0, false},
        {"defecto por no valido", u"F_DEF", {{u"F_DEF", u"ab"}}, u"00", 80, false},
        {"defecto no hace falta", u"F_DEF", {}, u"12", 0, false},
        {"defecto con vacio opcional", u"F_DEF", {{u"F_DEF", u"00"}}, u"00", 30, true},
        {"no valido", u"F_NUM", {{u"F_NUM", u"4x"}}, u"4x", 20, false},
        {"sin tipo", u"F_SIN", {}, u"..", 110, false},
        {"sin tipo con defecto", u"F_SINDEF", {}, u"ZZ", 80, false},
        {"importe", u"F_IMP", {}, u"56", 0, false},
    };
    // One condition met is enough: F_VAL is asked for with 01 or with 02, and 03 meets neither.
    // F_NEGADA turns the test round and must be filled when F_TX is blank.
    for (const CasoExtraer& c : casos) {
        r->strReg_Activo(registroT01(c.cambios));
        const auto campo = r->objCampo_Nom(c.campo);
        // Set to the opposite first, so a flag that the check did not touch cannot pass for a
        // result.
        campo->booEsta_Vacio(!c.estaVacio);
        EXPECT_EQ(r->strExtraer_objCampo(campo), c.valor) << c.caso;
        EXPECT_EQ(r->intEstado(), c.estado) << c.caso;
        // A check without a type decides nothing about emptiness.
        if (campo->objTipo()) {
            EXPECT_EQ(campo->booEsta_Vacio(), c.estaVacio) << c.caso;
        }
        // By name the same.
        EXPECT_EQ(r->strExtraer_strCampo(c.campo), c.valor) << c.caso;
        EXPECT_EQ(r->intEstado(), c.estado) << c.caso;
    }
}

TEST_F(Formato, EstadosSinRegistroYSinSitio) {
    Cajas cajas;
    const auto f = cargar(u"data/estados.fmt");
    const auto r = f->objRegistro_Clave(u"T01");
    // F_NUM lies at columns 15 and 16; the short records below are cut before it and through it.
    const auto num = r->objCampo_Nom(u"F_NUM");
    // No active record: 100, by field and by name.
    EXPECT_EQ(r->strExtraer_objCampo(num), u"");
    EXPECT_EQ(r->intEstado(), 100);
    // Cleared so that the 100 of the first call cannot stand for the second.
    r->intEstado(0);
    EXPECT_EQ(r->strExtraer_strCampo(u"F_NUM"), u"");
    EXPECT_EQ(r->intEstado(), 100);
    EXPECT_FALSE(r->booCargado());
    EXPECT_EQ(r->strReg_Activo(), u"");

    // A record that ends before the field: 10.
    r->strReg_Activo(u"AB");
    EXPECT_TRUE(r->booCargado());
    EXPECT_EQ(r->strExtraer_objCampo(num), u"");
    EXPECT_EQ(r->intEstado(), 10);
    // A field cut by the record's end takes what there is.
    r->strReg_Activo(registroT01().substr(0, 15));
    EXPECT_EQ(r->strExtraer_objCampo(num), u"3");
    EXPECT_EQ(r->intEstado(), 0);
    // A longer record: the extra characters are ignored.
    r->strReg_Activo(registroT01() + u"SOBRA");
    EXPECT_EQ(r->strExtraer_objCampo(num), u"34");
    EXPECT_EQ(r->strReg_Activo(), registroT01() + u"SOBRA");
    // The empty text unloads.
    r->strReg_Activo(u"");
    EXPECT_FALSE(r->booCargado());

    // Width 0 takes no column; a negative width is a run-time error (200).
    const auto t2 = f->objRegistro_Clave(u"T02");
    comprobarColumnas(t2, {{u"G_A", 1, 2, 2}, {u"G_CERO", 3, 2, 0}, {u"G_NEG", 3, 1, 0}});
    // G_CERO starts at column 3. A record of 2 columns ends before it, which gives 10; with 4
    // columns the field is reached and is merely empty, which gives 30.
    t2->strReg_Activo(u"AB");
    EXPECT_EQ(t2->strExtraer_strCampo(u"G_CERO"), u"");
    EXPECT_EQ(t2->intEstado(), 10);
    t2->strReg_Activo(u"ABCD");
    EXPECT_EQ(t2->strExtraer_strCampo(u"G_CERO"), u"");
    EXPECT_EQ(t2->intEstado(), 30);
    // Both odd widths show a length of 0 and differ in their ends: G_NEG runs from 3 to 1, a width
    // of -1, and its extraction ends in 200 without a box.
    EXPECT_EQ(t2->strExtraer_strCampo(u"G_NEG"), u"");
    EXPECT_EQ(t2->intEstado(), 200);
    // An unknown name: the class error box and 200.
    EXPECT_EQ(t2->strExtraer_strCampo(u"NO_HAY"), u"");
    EXPECT_EQ(t2->intEstado(), 200);
    EXPECT_EQ(cajas.titulos(), (std::vector<Str>{u"[FORREG10]Get_strExtraer_strCampo"}));
    EXPECT_EQ(cajas.cajas()[0].prompt, u"[5]:Invalid procedure call or argument");
}

TEST_F(Formato, RegistroSinCamposNoTomaRegistro) {
    auto r = rt::makeRef<clsRegistroFormato>();
    // With no fields there are no columns for a record to fill, so the text is not kept.
    r->strReg_Activo(u"ABC");
    EXPECT_FALSE(r->booCargado());
    EXPECT_EQ(r->strReg_Activo(), u"");
    EXPECT_EQ(r->colCampos()->Count(), 0);
}

// respuesta and estado are separate answers: one says whether the value was placed, the other what
// the check found. An x in a number is written and leaves 20, while 123 in two columns is refused,
// also with 20. A true answer therefore does not mean a valid value.
struct CasoAlojar {
    const char* caso;
    Str campo;
    rt::Variant valor;
    bool respuesta;
    int16_t estado;
    Str columnas;  // what the field's columns hold afterwards
};

TEST_F(Formato, EstadosAlColocar) {
    const auto f = cargar(u"data/estados.fmt");
    const auto r = f->objRegistro_Clave(u"T01");
    // Text is cut or padded with blanks on the right; numbers are padded with zeros on the left,
    // so 7 and 007 both give 07. ABCD is cut to AB, but 123 would change its amount and is
    // refused, leaving the columns blank. Conditions read the record as it stands: F_CON gives 30
    // because F_TX is still blank.
    const std::vector<CasoAlojar> casos = {
        {"texto", u"F_TX", rt::Variant(u"AB"), true, 0, u"AB"},
        {"texto cortado", u"F_TX", rt::Variant(u"ABCD"), true, 0, u"AB"},
        {"texto corto", u"F_TX", rt::Variant(u"A"), true, 0, u"A "},
        {"vacio obligatorio", u"F_OBL", rt::Variant(u""), true, 40, u"  "},
        {"nulo es vacio", u"F_OBL", rt::Variant::Null(), true, 40, u"  "},
        {"condicion sobre blancos", u"F_CON", rt::Variant(u""), true, 30, u"  "},
        {"debe ir vacio", u"F_VAC", rt::Variant(u"Q"), true, 60, u"Q "},
        {"fijo", u"F_FIJO", rt::Variant(u"Q"), true, 70, u"XY"},
        {"defecto", u"F_DEF", rt::Variant(u"x"), true, 80, u"00"},
        {"numero", u"F_NUM", rt::Variant(int32_t{7}), true, 0, u"07"},
        {"numero como texto", u"F_NUM", rt::Variant(u"007"), true, 0, u"07"},
        {"numero nulo", u"F_NUM", rt::Variant::Null(), true, 30, u"00"},
        {"numero no valido", u"F_NUM", rt::Variant(u"x"), true, 20, u"x "},
        {"numero que no cabe", u"F_NUM", rt::Variant(u"123"), false, 20, u"  "},
        {"importe que no cabe", u"F_IMP", rt::Variant(u"1000"), false, 20, u"  "},
        {"sin tipo", u"F_SIN", rt::Variant(u"A"), false, 200, u"  "},
        {"marca de agrupados", u"F_TX", rt::Variant(kValorAgrupado), true, 0, u"  "},
    };
    for (const CasoAlojar& c : casos) {
        const auto campo = r->objCampo_Nom(c.campo);
        // A new blank record for each case: columns placed earlier could meet a condition or hide
        // a value that was not written.
        r->strReg_Activo(Str(static_cast<size_t>(r->lngLongitud()), u' '));
        // No case expects -1, so the state must come from this call.
        r->intEstado(-1);
        EXPECT_EQ(r->booAlojar_Valor(campo, c.valor), c.respuesta) << c.caso;
        EXPECT_EQ(r->intEstado(), c.estado) << c.caso;
        const Str registro = r->strReg_Activo();
        // Placing must keep the record's length, or the fields that follow would move.
        EXPECT_EQ(rt::Len(registro), r->lngLongitud()) << c.caso;
        EXPECT_EQ(rt::Mid(registro, campo->lngPos_ini(), campo->lngLongitud()), c.columnas) << c.caso;
    }

    // Width 0: state 10.
    const auto t2 = f->objRegistro_Clave(u"T02");
    t2->strReg_Activo(u"    ");
    EXPECT_FALSE(t2->booAlojar_Valor(t2->objCampo_Nom(u"G_CERO"), rt::Variant(u"A")));
    EXPECT_EQ(t2->intEstado(), 10);
    EXPECT_EQ(t2->strReg_Activo(), u"    ");
    // A record shorter than the field: only what fits is written.
    t2->strReg_Activo(u"Z");
    // The answer is true although the B is lost: a short record is not a refusal.
    EXPECT_TRUE(t2->booAlojar_Valor(t2->objCampo_Nom(u"G_A"), rt::Variant(u"AB")));
    EXPECT_EQ(t2->strReg_Activo(), u"A");

    // No active record: false and the state as it was.
    r->strReg_Activo(u"");
    r->intEstado(55);
    EXPECT_FALSE(r->booAlojar_Valor(r->objCampo_Nom(u"F_TX"), rt::Variant(u"AB")));
    EXPECT_EQ(r->intEstado(), 55);
}

TEST_F(Formato, TipoDeOrigenAlColocar) {
    const auto f = rt::makeRef<clsFormato>();
    f->objListaTipos(lista);
    auto r = rt::makeRef<clsRegistroFormato>();
    auto campo = rt::makeRef<clsCampoFormato>();
    // Built by hand, without a table: columns 1 to 8, the width of a date of eight digits.
    campo->lngPos_ini(1);
    campo->lngPos_fin(8);
    campo->strNombre(u"FECHA");
    campo->objTipo(lista->objTipo(u"FECHA"));
    r->AddCampo(campo, u"FECHA");
    r->strReg_Activo(Str(8, u' '));
    // The third argument gives the format in which the value arrives, here year, month, day.
    // 20040605 is turned into the field's own order and becomes 05062004. Without that argument
    // the value is taken as already in the field's format, as 06072005 shows below.
    EXPECT_TRUE(r->booAlojar_Valor(campo, rt::Variant(u"20040605"), lista->objTipo(u"FECHA_AMD").get()));
    EXPECT_EQ(r->strReg_Activo(), u"05062004");
    EXPECT_EQ(r->intEstado(), 0);
    EXPECT_TRUE(r->booAlojar_Valor(campo, rt::Variant(u"06072005")));
    EXPECT_EQ(r->strReg_Activo(), u"06072005");
}

// Conditions that lead back to the field being checked are answered as not
// met instead of recursing without end.
TEST_F(Formato, CondicionesEnCiclo) {
    // A condition is evaluated by extracting the other field by name, and that extraction works
    // out the other field's state, which can evaluate conditions in turn. That is how A and B come
    // to ask each other.
    Cajas cajas;
    const auto f = cargar(u"data/ciclo.fmt");
    const auto r = f->objRegistro_Clave(u"C01");
    ASSERT_TRUE(r);
    struct Caso {
        const char* caso;
        Str registro;
        Str campo;
        int16_t estado;
    };
    // With everything blank, A asks B, B asks A again, and A gives 30. Once B holds an X the
    // question is settled and A gives 50. D shows that a cycle ends one condition and not the
    // whole list: D=X is not met, and A, asked next, still decides.
    const std::vector<Caso> casos = {
        {"A y B vacios, uno pide al otro", u"      ", u"A", 30},
        {"B lleno", u" X    ", u"A", 50},
        {"A lleno", u"X     ", u"B", 50},
        {"C se pide a si mismo", u"      ", u"C", 30},
        {"D pide D=X y luego A", u"      ", u"D", 30},
        {"D con A lleno", u"X     ", u"D", 50},
    };
    // The same layout object serves all the cases, so whatever stops the cycle must be clear again
    // after an evaluation.
    for (const Caso& c : casos) {
        r->strReg_Activo(c.registro);
        EXPECT_EQ(r->strExtraer_strCampo(c.campo), rt::Mid(c.registro, r->objCampo_Nom(c.campo)->lngPos_ini(), 1))
            << c.caso;
        EXPECT_EQ(r->intEstado(), c.estado) << c.caso;
    }
    EXPECT_TRUE(cajas.cajas().empty());

    // A condition on a field the layout does not have: with a value it is not
    // met; without one it ends the evaluation with its box.
    r->strReg_Activo(u"      ");
    EXPECT_EQ(r->strExtraer_strCampo(u"E"), u" ");
    EXPECT_EQ(r->intEstado(), 30);
    EXPECT_EQ(cajas.titulos(), (std::vector<Str>{u"[FORREG10]Get_strExtraer_strCampo"}));
    EXPECT_EQ(r->strExtraer_strCampo(u"F"), u" ");
    EXPECT_EQ(r->intEstado(), 30);
    // The titles add up over both calls: E gave the first box and F the other two. The state is 30
    // for both, so the boxes are what tells them apart.
    EXPECT_EQ(cajas.titulos(), (std::vector<Str>{u"[FORREG10]Get_strExtraer_strCampo",
                                                 u"[FORREG10]Get_strExtraer_strCampo",
                                                 u"[FORREG10]CumpleCondicionObligatorio"}));
    // Without an active record no condition is met.
    r->strReg_Activo(u"");
    EXPECT_FALSE(r->booCumpleCondicionObligatorio(r->objCampo_Nom(u"A")));
}

// A long cycle: every field of the layout is mandatory when the next one is
// filled, and the last when the first is.
TEST_F(Formato, CicloLargoSinDesbordarLaPila) {
    // A blank F0 leads through F1 as far as F199 before the cycle closes on F0.
    const int n = 200;
    const std::string fichero = "ciclo_largo.fmt";
    {
        // The inner block closes the file before cargar reads it. Binary mode keeps the line ends
        // as written on any platform.
        std::ofstream o(fichero, std::ios::binary);
        o << "REGISTRO|LONGITUD|NOMBRE|TIPO|OBLIGATORIO\r\n";
        // The remainder ties the last field to the first: for F199, (199 + 1) % 200 is 0.
        for (int i = 0; i < n; ++i)
            o << "L01|1|F" << i << "|TX|C:F" << (i + 1) % n << "\r\n";
        o << "# fin\r\n";
    }
    const auto f = cargar(rt::fromUtf8(fichero));
    // Removed before the assertion, so a failed load does not leave the file behind.
    std::remove(fichero.c_str());
    ASSERT_TRUE(cargado);
    const auto r = f->objRegistro_Clave(u"L01");
    ASSERT_EQ(r->intNum_Campos(), n);
    r->strReg_Activo(Str(static_cast<size_t>(n), u' '));
    EXPECT_EQ(r->strExtraer_strCampo(u"F0"), u" ");
    EXPECT_EQ(r->intEstado(), 30);
    Str conUno(static_cast<size_t>(n), u' ');
    // Index 1 is column 2, field F1. F0 asks for F1 alone, so this one X makes it mandatory and
    // its blank gives 50.
    conUno[1] = u'X';
    r->strReg_Activo(conUno);
    EXPECT_EQ(r->strExtraer_strCampo(u"F0"), u" ");
    EXPECT_EQ(r->intEstado(), 50);
}

}  // namespace
