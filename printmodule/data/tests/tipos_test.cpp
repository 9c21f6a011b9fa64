// Data types: the table and the list, the check by internal key, emptiness
// and the numeric readings.
#include <gtest/gtest.h>

#include "ayuda_pruebas.h"
#include "clsTipoDato.h"
#include "clsTiposLista.h"
#include "clsValNIF.h"

using namespace torvalen;
using prueba::Ajustes;
using prueba::Cajas;
using prueba::tipo;
using Str = std::u16string;

namespace {

// 12345678 divided by 23 leaves 14, and Z stands at place 14, counted from 0, in the Spanish NIF
// letters, so the check letter is right. The table in Validar pairs the same number with a wrong
// A.
const Str kNifPersona = u"12345678Z";
// The control digit is right: 2+4+6 is 12, the odd places doubled with their digits added (2, 6,
// 1, 5) give 14, and 26 needs 4 to reach the next ten.
const Str kCifSociedad = u"B12345674";

TEST(TiposLista, CargaDeLaTablaConColumnasEnOtroOrden) {
    Cajas cajas;
    auto lista = rt::makeRef<clsTiposLista>();
    // Before booIniciar the list can already be asked: it counts 0, has no collection, and a
    // lookup gives an empty reference.
    EXPECT_EQ(lista->intCount(), 0);
    EXPECT_FALSE(lista->colTipos());
    EXPECT_FALSE(lista->objTipo(u"COMPLETO"));

    // A repeated key or alias raises a box but does not fail the load, so the result is true
    // although two rows clash.
    ASSERT_TRUE(lista->booIniciar(u"data/tip_carga.tab"));
    // "completo" repeats COMPLETO (keys without case) and is not filed;
    // ALIAS_REPETIDO is filed but its alias "comp" is not.
    EXPECT_EQ(cajas.titulos(), (std::vector<Str>{u"[TIPLIS10]AddTipo", u"[TIPLIS10]AddTipo"}));
    // Both clashes give the same text and style, so the boxes alone do not tell a refused key from
    // a refused alias.
    for (const auto& b : cajas.cajas()) {
        EXPECT_EQ(b.prompt, u"[457]:This key is already associated with an element of this collection");
        EXPECT_EQ(b.style, 10);
    }
    // The count is of filed types: the repeated key adds none, while the row that lost its alias
    // still counts.
    EXPECT_EQ(lista->intCount(), 6);

    const auto t = lista->objTipo(u"COMPLETO");
    ASSERT_TRUE(t);
    // The type knows the list that filed it. SegundaCargaEmpiezaDeVacio and
    // TipoQueSobreviveASuLista show when this link is cut.
    EXPECT_EQ(t->objListaTipos(), lista.get());
    EXPECT_EQ(t->strAlias(), u"COMP");
    EXPECT_EQ(t->strClave_Interna(), u"NE");
    EXPECT_TRUE(t->booPF());
    EXPECT_TRUE(t->booPJ());
    EXPECT_TRUE(t->booVacio_es_valido());
    EXPECT_TRUE(t->booVal_Logica());
    EXPECT_EQ(t->strSigno(), u"S");
    EXPECT_EQ(t->intEnteros(), 5);
    EXPECT_TRUE(t->booDecimal());
    EXPECT_EQ(t->intDecimales(), 2);
    EXPECT_EQ(t->lngMaximo(), 99);
    EXPECT_EQ(t->lngMinimo(), 0);  // no such column: 0
    EXPECT_EQ(t->strAlineacion(), u"DER");
    EXPECT_EQ(t->strPrefijo(), u"[");
    EXPECT_EQ(t->strSufijo(), u"]");
    EXPECT_EQ(t->strSeparador(), u",");
    EXPECT_TRUE(t->booAgrupar_Valores());
    EXPECT_EQ(t->intEspaciar(), 1);
    EXPECT_EQ(t->strValores_Validos(), u"SN");

    // Flags are exactly "S"; AGRUPAR is off only for exactly "N".
    const auto m = lista->objTipo(u"MINUSCULAS");
    ASSERT_TRUE(m);
    // The MINUSCULAS row gives false for each of these flags, so a flag column that holds
    // something other than the exact capital reads as off, without a box.
    EXPECT_FALSE(m->booPF());
    EXPECT_FALSE(m->booPJ());
    EXPECT_FALSE(m->booVacio_es_valido());
    EXPECT_FALSE(m->booVal_Logica());
    EXPECT_FALSE(m->booDecimal());
    EXPECT_FALSE(m->booAgrupar_Valores());
    // A lower case n leaves grouping on: this flag is on by default, the opposite of the ones
    // above.
    EXPECT_TRUE(lista->objTipo(u"AGRUPA_N_MINUSCULA")->booAgrupar_Valores());

    // Number columns round halves to the even neighbour.
    const auto r = lista->objTipo(u"REDONDEO");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->intEnteros(), 4);
    EXPECT_EQ(r->intDecimales(), 2);
    EXPECT_EQ(r->intEspaciar(), 2);
    // An odd result cannot come from a half, since halves go to even numbers (3.5 and 4.5 both
    // give 4). This column shows that the sign is kept.
    EXPECT_EQ(r->lngMaximo(), -7);
}

TEST(TiposLista, BusquedaPorClaveYPorAlias) {
    auto lista = rt::makeRef<clsTiposLista>();
    // The lambda gives the load its own recorder, which is gone when it returns. The two boxes of
    // the clashing rows therefore stay out of the outer one, and its emptiness at the end speaks
    // for the searches alone.
    ASSERT_TRUE([&] {
        Cajas cajas;
        return lista->booIniciar(u"data/tip_carga.tab");
    }());
    Cajas cajas;
    const auto completo = lista->objTipo(u"COMPLETO");
    EXPECT_EQ(lista->objTipo(u"completo"), completo);
    // objTipo finds a type by its key or by its alias, without regard to case; objTipoAlias looks
    // at aliases alone. All these searches must return the same object, not an equal one.
    EXPECT_EQ(lista->objTipo(u"comp"), completo);  // the alias
    EXPECT_EQ(lista->objTipoAlias(u"COMP"), completo);
    EXPECT_FALSE(lista->objTipoAlias(u"COMPLETO"));  // a key is no alias
    // A row refused for its key leaves nothing behind, not even an alias that was still free.
    EXPECT_FALSE(lista->objTipo(u"OTRO"));           // alias of the row not filed
    // The opposite case: the alias was refused, yet the type is found by its key.
    EXPECT_TRUE(lista->objTipo(u"ALIAS_REPETIDO"));
    EXPECT_FALSE(lista->objTipo(u"NO_HAY"));
    EXPECT_FALSE(lista->objTipoAlias(u"NO_HAY"));
    EXPECT_TRUE(cajas.cajas().empty());

    // Table order.
    std::vector<Str> claves;
    // The collection holds Variants, so each element is turned back into a clsTipoDato. The order
    // matters here, unlike in the lookups, which would pass with the types filed in a different
    // order.
    for (const rt::Variant& v : *lista->colTipos()) claves.push_back(v.objectAs<clsTipoDato>()->strClave_Externa());
    EXPECT_EQ(claves, (std::vector<Str>{u"COMPLETO", u"MINUSCULAS", u"AGRUPA_N_MINUSCULA", u"REDONDEO",
                                        u"ALIAS_REPETIDO", u"DESCONOCIDO"}));
}

TEST(TiposLista, SegundaCargaEmpiezaDeVacio) {
    Cajas cajas;
    auto lista = rt::makeRef<clsTiposLista>();
    ASSERT_TRUE(lista->booIniciar(u"data/tip_carga.tab"));
    // This reference keeps the type of the first load alive after the list has dropped it, so that
    // its link can be looked at below.
    const auto anterior = lista->objTipo(u"COMPLETO");
    ASSERT_TRUE(lista->booIniciar(u"data/tipos.tab"));
    // Nine are the rows of the second table alone; a load that added to the first would give 15.
    EXPECT_EQ(lista->intCount(), 9);
    EXPECT_FALSE(lista->objTipo(u"COMPLETO"));
    // The aliases are emptied together with the keys; a leftover COMP would lead to a type that is
    // no longer in the list.
    EXPECT_FALSE(lista->objTipo(u"COMP"));
    EXPECT_TRUE(lista->objTipo(u"ALF"));
    // A type of the first load no longer points at the list.
    EXPECT_EQ(anterior->objListaTipos(), nullptr);
}

TEST(TiposLista, TipoQueSobreviveASuLista) {
    rt::Ref<clsTipoDato> t;
    {
        auto lista = rt::makeRef<clsTiposLista>();
        ASSERT_TRUE(lista->booIniciar(u"data/tipos.tab"));
        // The text for grouped values belongs to the list, not to the type, which reaches it
        // through objListaTipos.
        lista->strTextoValorAgrupadoOut(u"VARIOS");
        t = lista->objTipo(u"TX");
        // The six letters of VARIOS are filled up with two blanks to the width of 8.
        EXPECT_EQ(t->strForma_Out(kValorAgrupado, 8), u"VARIOS  ");
    }
    // The link to the list does not keep the list alive. When the list goes the link becomes null,
    // so code that holds a type has to allow for a null list.
    EXPECT_EQ(t->objListaTipos(), nullptr);
    // Without a list there is no text for grouped values, and the result is blanks of the width
    // asked for, here 3, not a failure.
    EXPECT_EQ(t->strForma_Out(kValorAgrupado, 3), u"   ");
}

TEST(TiposLista, ColumnaNumericaQueNoCabeTerminaLaCarga) {
    Cajas cajas;
    auto lista = rt::makeRef<clsTiposLista>();
    // Unlike a repeated key, a number that does not fit ends the load and makes it false.
    EXPECT_FALSE(lista->booIniciar(u"data/tip_desborde.tab"));
    // A single box is raised, and its title names booIniciar where the clashes name AddTipo.
    ASSERT_EQ(cajas.cajas().size(), 1u);
    EXPECT_EQ(cajas.cajas()[0].title, u"[TIPLIS10]booIniciar");
    EXPECT_EQ(cajas.cajas()[0].prompt, u"[6]:Overflow");
    // A failed load is not undone: the types filed before the bad row stay and can be found, and
    // the rows after it are not read.
    EXPECT_EQ(lista->intCount(), 1);  // the row before it
    EXPECT_TRUE(lista->objTipo(u"BIEN"));
    EXPECT_FALSE(lista->objTipo(u"DESPUES"));
}

TEST(TiposLista, FicheroQueNoExiste) {
    Cajas cajas;
    auto lista = rt::makeRef<clsTiposLista>();
    EXPECT_FALSE(lista->booIniciar(u"data/no_existe.tab"));
    // A missing file raises no box, so the false result is the only sign of it and the caller has
    // to look at it.
    EXPECT_TRUE(cajas.cajas().empty());
    EXPECT_EQ(lista->intCount(), 0);
}

TEST(TipoDato, PruebasDeLaClaveInterna) {
    struct Caso {
        Str clave;
        // The places follow the order of the calls that fill r below; a new check must be added at
        // the same place in both.
        std::vector<bool> esperado;  // texto, entero, decimal, numerico, porcentaje, nif,
                                     // fecha, ddmmaaaa, aaaammdd, importe, pdf, imagen
    };
    // Numerico covers NE and ND but neither PR nor IM, although those also read as numbers in
    // LecturasNumericas. FD and FA each set the general date flag and their own. Case counts here,
    // unlike in the search by external key: tx sets no flag, just like the unknown XX.
    const std::vector<Caso> casos = {
        {u"TX", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, {u"NE", {0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {u"ND", {0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}}, {u"PR", {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
        {u"NCF", {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}}, {u"FD", {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0}},
        {u"FA", {0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0}}, {u"IM", {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
        {u"PDF", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}}, {u"IMG", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {u"tx", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, {u"XX", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Caso& c : casos) {
        const auto t = tipo({.clave = c.clave});
        const std::vector<bool> r = {t->booTipo_Texto(),   t->booTipo_NumEntero(),      t->booTipo_NumDecimal(),
                                     t->booTipo_Numerico(), t->booTipo_Porcentaje(),     t->booTipo_Nif(),
                                     t->booTipo_Fecha(),    t->booTipo_Fecha_DDMMAAAA(), t->booTipo_Fecha_AAAAMMDD(),
                                     t->booTipo_Importe(),  t->booTipo_PDF(),            t->booTipo_Imagen()};
        // The twelve answers are compared as a whole, so a key that sets one flag too many fails
        // as well as one that misses its own.
        EXPECT_EQ(r, c.esperado) << prueba::u8(c.clave);
    }
}

// One row of the table in Validar; caso is printed when the row fails, since the value alone would
// not tell which settings were in use.
struct CasoValidar {
    const char* caso;
    // Settings a row leaves out keep the defaults of Ajustes. The rows named TX give no clave at
    // all and so rest on that default.
    Ajustes ajustes;
    Str valor;
    bool valido;
};

// The list of valid values is searched as plain text: with S,N the comma itself passes, s does
// not, and blanks pass too. Prefix and suffix are taken off first and may be absent, but a suffix
// goes only once, so 5%% leaves 5% and fails. For signs, S asks for a plus or a blank in front, -
// for a minus, and +- for either sign but no blank; without the setting a sign is refused.
TEST(TipoDato, Validar) {
    // The two sample numbers are tried on clsValNIF first, so that a failing NCF row points to the
    // type and not to a bad sample. ASSERT ends the test here if they are wrong.
    ASSERT_TRUE([] {
        clsValNIF n;
        n.strValor(kCifSociedad);
        clsValNIF p;
        p.strValor(kNifPersona);
        return n.booVal_Correcto() && n.booPJ() && p.booVal_Correcto() && p.booPF();
    }());
    // ENTEROS is an exact count of digits: with 5, 00123 passes and 123 does not. With 9 and 2
    // decimals an amount may come as 11 digits together. Both limits are inclusive. Separator S
    // takes / or -, and 0 in the list allows none. 31022004 fails only with the logical check;
    // 05062004 fails as FA because it reads as year 0506, month 20. With neither PF nor PJ set,
    // either kind of NIF passes.
    const std::vector<CasoValidar> casos = {
        {"TX sin lista", {}, u"cualquier cosa", true},
        {"TX lista S", {.valores = u"S,N"}, u"S", true},
        {"TX lista N", {.valores = u"S,N"}, u"N", true},
        {"TX lista blanco", {.valores = u"S,N"}, u"  ", true},
        {"TX lista trozo", {.valores = u"S,N"}, u",", true},
        {"TX lista fuera", {.valores = u"S,N"}, u"X", false},
        {"TX lista con mayusculas", {.valores = u"S,N"}, u"s", false},
        {"TX entre corchetes", {.prefijo = u"[", .sufijo = u"]", .valores = u"AB"}, u"[A]", true},
        {"TX entre corchetes fuera", {.prefijo = u"[", .sufijo = u"]", .valores = u"AB"}, u"[X]", false},
        {"NE sufijo doble", {.clave = u"NE", .sufijo = u"%"}, u"5%%", false},
        {"NE sufijo", {.clave = u"NE", .sufijo = u"%"}, u"5%", true},
        {"NE sin sufijo", {.clave = u"NE", .sufijo = u"%"}, u"5", true},
        {"NE 5 enteros", {.clave = u"NE", .enteros = 5}, u"00123", true},
        {"NE 5 enteros corto", {.clave = u"NE", .enteros = 5}, u"123", false},
        {"NE 5 enteros largo", {.clave = u"NE", .enteros = 5}, u"000123", false},
        {"NE sin signo con +", {.clave = u"NE", .enteros = 5}, u"+00123", false},
        {"NE sin signo con blanco", {.clave = u"NE", .enteros = 5}, u" 00123", false},
        {"NE solo menos -", {.clave = u"NE", .signo = u"-", .enteros = 5}, u"-00123", true},
        {"NE solo menos +", {.clave = u"NE", .signo = u"-", .enteros = 5}, u"+00123", false},
        {"NE solo menos sin signo", {.clave = u"NE", .signo = u"-", .enteros = 5}, u"00123", false},
        {"NE S con +", {.clave = u"NE", .signo = u"S"}, u"+5", true},
        {"NE S con blanco", {.clave = u"NE", .signo = u"S"}, u" 5", true},
        {"NE S sin signo", {.clave = u"NE", .signo = u"S"}, u"5", false},
        {"NE ambos -", {.clave = u"NE", .signo = u"+-"}, u"-5", true},
        {"NE ambos +", {.clave = u"NE", .signo = u"+-"}, u"+5", true},
        {"NE ambos blanco", {.clave = u"NE", .signo = u"+-"}, u" 5", false},
        {"NE decimal sin DECIMAL", {.clave = u"NE"}, u"12,5", false},
        {"NE vacio", {.clave = u"NE"}, u"", false},
        {"NE letras", {.clave = u"NE"}, u"4x2", false},
        {"IM cifras juntas", {.clave = u"IM", .enteros = 9, .decimal = true, .decimales = 2}, u"00000012345", true},
        {"IM cifras con coma", {.clave = u"IM", .enteros = 9, .decimal = true, .decimales = 2}, u"000000123,45", true},
        {"IM cifras pocas", {.clave = u"IM", .enteros = 9, .decimal = true, .decimales = 2}, u"1234", false},
        {"IM coma 12,50", {.clave = u"IM", .decimal = true, .decimales = 2, .separador = u","}, u"12,50", true},
        {"IM coma 12.50", {.clave = u"IM", .decimal = true, .decimales = 2, .separador = u","}, u"12.50", false},
        {"IM coma 12,5", {.clave = u"IM", .decimal = true, .decimales = 2, .separador = u","}, u"12,5", false},
        {"NE maximo 100", {.clave = u"NE", .maximo = 99}, u"100", false},
        {"NE maximo 99", {.clave = u"NE", .maximo = 99}, u"99", true},
        {"NE minimo 0", {.clave = u"NE", .minimo = 0}, u"0", true},
        {"NE minimo 10 con 9", {.clave = u"NE", .minimo = 10}, u"9", false},
        {"NE minimo 10 con 10", {.clave = u"NE", .minimo = 10}, u"10", true},
        {"PR", {.clave = u"PR", .decimal = true, .decimales = 3, .separador = u"."}, u"004.000", true},
        {"FD sin separador", {.clave = u"FD"}, u"05062004", true},
        {"FD sin separador con /", {.clave = u"FD"}, u"05/06/2004", false},
        {"FD sin separador 7 cifras", {.clave = u"FD"}, u"5062004", false},
        {"FD / con /", {.clave = u"FD", .separador = u"/"}, u"05/06/2004", true},
        {"FD / sin", {.clave = u"FD", .separador = u"/"}, u"05062004", false},
        {"FD / con -", {.clave = u"FD", .separador = u"/"}, u"05-06-2004", false},
        {"FD S con /", {.clave = u"FD", .separador = u"S"}, u"05/06/2004", true},
        {"FD S con -", {.clave = u"FD", .separador = u"S"}, u"05-06-2004", true},
        {"FD S sin", {.clave = u"FD", .separador = u"S"}, u"05062004", false},
        {"FD lista con 0", {.clave = u"FD", .separador = u"0/"}, u"05062004", true},
        {"FD logica 31 febrero", {.clave = u"FD", .valLogica = true}, u"31022004", false},
        {"FD sin logica 31 febrero", {.clave = u"FD"}, u"31022004", true},
        {"FD anio de dos cifras", {.clave = u"FD", .separador = u"/"}, u"05/06/04", false},
        {"FA", {.clave = u"FA", .valLogica = true}, u"20040605", true},
        {"FA dia primero", {.clave = u"FA", .valLogica = true}, u"05062004", false},
        {"NCF fisica con sociedad", {.clave = u"NCF", .pf = true}, kCifSociedad, false},
        {"NCF fisica con persona", {.clave = u"NCF", .pf = true}, kNifPersona, true},
        {"NCF juridica con persona", {.clave = u"NCF", .pj = true}, kNifPersona, false},
        {"NCF juridica con sociedad", {.clave = u"NCF", .pj = true}, kCifSociedad, true},
        {"NCF ambas", {.clave = u"NCF", .pf = true, .pj = true}, kCifSociedad, true},
        {"NCF ninguna", {.clave = u"NCF"}, kNifPersona, true},
        {"NCF letra mala con logica", {.clave = u"NCF", .valLogica = true}, u"12345678A", false},
        {"NCF letra mala sin logica", {.clave = u"NCF"}, u"12345678A", true},
        {"NCF mal formado", {.clave = u"NCF"}, u"12", false},
        {"PDF", {.clave = u"PDF"}, u"", true},
        {"IMG", {.clave = u"IMG"}, u"x", true},
        {"clave desconocida", {.clave = u"XX"}, u"A", false},
    };
    Cajas cajas;
    // Each row gets a type of its own, so no setting carries over from one case to the next.
    for (const CasoValidar& c : casos) EXPECT_EQ(tipo(c.ajustes)->booValidar(c.valor), c.valido) << c.caso;
    // A refused value shows in the result only; booValidar raises no box, even for letters in a
    // number.
    EXPECT_TRUE(cajas.cajas().empty());
}

// An empty number is refused even where empties are allowed, and an empty text passes as it does
// without the flag. The flag shows its effect in booValor_Vacio instead.
TEST(TipoDato, ValidarNoMiraVacioEsValido) {
    EXPECT_FALSE(tipo({.clave = u"NE", .vacioValido = true})->booValidar(u""));
    EXPECT_TRUE(tipo({.clave = u"TX", .vacioValido = true})->booValidar(u""));
}

// Built like CasoValidar, but vacio is the expected answer of booValor_Vacio: whether the value
// counts as empty, not whether it is right.
struct CasoVacio {
    const char* caso;
    Ajustes ajustes;
    Str valor;
    bool vacio;
};

TEST(TipoDato, ValorVacio) {
    // What is empty depends on the kind. A date is empty with zeros but not with blanks; a number
    // when it comes to zero, so a lone minus and +0,00 count, while no text at all or letters do
    // not; a text when only blanks are left. Prefix and suffix are taken off first, as in [ ] and
    // 0%. With VACIO_ES_VALIDO the answer turns to false for values that would otherwise be empty.
    const std::vector<CasoVacio> casos = {
        {"FD ceros", {.clave = u"FD"}, u"00000000", true},
        {"FD blancos", {.clave = u"FD"}, u"        ", false},
        {"FA ceros", {.clave = u"FA"}, u"00000000", true},
        {"FD fecha", {.clave = u"FD"}, u"05062004", false},
        {"NE vacio", {.clave = u"NE"}, u"", false},
        {"NE cero", {.clave = u"NE"}, u"0", true},
        {"NE ceros", {.clave = u"NE"}, u"0000", true},
        {"NE menos solo", {.clave = u"NE"}, u"-", true},
        {"NE +0,00", {.clave = u"NE"}, u"+0,00", true},
        {"NE cinco", {.clave = u"NE"}, u"5", false},
        {"IM ceros", {.clave = u"IM"}, u"000000000000", true},
        {"PR ceros", {.clave = u"PR"}, u"000000", true},
        {"NE letras", {.clave = u"NE"}, u"ab", false},
        {"TX blancos", {}, u"   ", true},
        {"TX vacio", {}, u"", true},
        {"TX letra", {}, u"A", false},
        {"TX corchetes", {.prefijo = u"[", .sufijo = u"]"}, u"[ ]", true},
        {"NE sufijo", {.clave = u"NE", .sufijo = u"%"}, u"0%", true},
        {"NCF blancos", {.clave = u"NCF"}, u"         ", true},
        {"PDF vacio", {.clave = u"PDF"}, u"", true},
        {"NE vacio valido", {.clave = u"NE", .vacioValido = true}, u"0", false},
        {"TX vacio valido", {.vacioValido = true}, u"", false},
        {"FD vacio valido", {.clave = u"FD", .vacioValido = true}, u"00000000", false},
        {"clave desconocida blanco", {.clave = u"XX"}, u"  ", true},
        {"clave desconocida letra", {.clave = u"XX"}, u"A", false},
    };
    for (const CasoVacio& c : casos) EXPECT_EQ(tipo(c.ajustes)->booValor_Vacio(c.valor), c.vacio) << c.caso;
}

TEST(TipoDato, LecturasNumericas) {
    struct Caso {
        Str clave;
        Str valor;
        double dbl;
        // Being a whole number, it can be compared exactly, with no tolerance.
        int64_t curEscalado;  // currency times 10,000
    };
    // Comma and point both mark the decimals, so 004.000 is 4 and not 4000. An amount keeps four
    // decimals: 1,23456 becomes 12346 and 1,23454 becomes 12345, while 0,00004 vanishes. Texts,
    // dates and NIFs read as 0 even when they hold digits, and so do letters in a number. The last
    // value times 10,000 is about 1e22, past the 9.2e18 of a 64-bit integer.
    const std::vector<Caso> casos = {
        {u"IM", u"12,5", 12.5, 125000},
        {u"IM", u"0000183500.00", 183500.0, 1835000000},
        {u"ND", u"1,23456", 1.23456, 12346},
        {u"ND", u"1,23454", 1.23454, 12345},
        {u"NE", u"-3", -3.0, -30000},
        {u"PR", u"004.000", 4.0, 40000},
        {u"NE", u"0,00004", 0.00004, 0},
        {u"NE", u"abc", 0.0, 0},
        {u"NE", u"", 0.0, 0},
        {u"TX", u"12,5", 0.0, 0},
        {u"FD", u"05062004", 0.0, 0},
        {u"NCF", u"12345678", 0.0, 0},
        // Beyond the range of an amount: the double, and 0 as an amount.
        {u"IM", u"999999999999999999", 999999999999999999.0, 0},
    };
    for (const Caso& c : casos) {
        const auto t = tipo({.clave = c.clave});
        // EXPECT_DOUBLE_EQ allows for the last few bits, which values such as 1.23456 need because
        // they have no exact binary form.
        EXPECT_DOUBLE_EQ(t->dblValor(c.valor), c.dbl) << prueba::u8(c.clave) << " " << prueba::u8(c.valor);
        EXPECT_EQ(t->curValor(c.valor).raw(), c.curEscalado) << prueba::u8(c.clave) << " " << prueba::u8(c.valor);
    }
}

}  // namespace
