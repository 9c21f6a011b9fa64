// Data master: loading DEF_KX-style tables, lookups, value lists and their
// binding, and the values of items and sub-items.
#include <gtest/gtest.h>

#include "ayuda_pruebas.h"
#include "clsMaestroDatos.h"
#include "clsTiposLista.h"
#include "rt/clock.h"

using namespace torvalen;
using prueba::Cajas;
using Str = std::u16string;

namespace {

// Gives each test a fresh master that already has its type list but no data table, so a test can
// choose between loading through cargar, loading by hand to watch the messages, and not loading at
// all.
class Maestro : public ::testing::Test {
protected:
    void SetUp() override {
        lista = rt::makeRef<clsTiposLista>();
        ASSERT_TRUE(lista->booIniciar(u"data/tipos.tab"));
        maestro = rt::makeRef<clsMaestroDatos>();
        // The types are set before any load, because the definitions read from a table refer to
        // types of this list.
        maestro->objListaTipos(lista);
    }
    // Some tests fix the random source to get predictable list keys. Resetting it here keeps that
    // choice from leaking into the next test, even when an assertion ends a test early.
    void TearDown() override { rt::resetRandomSource(); }
    // Loads datos.tab, whose refused rows show boxes, and points the master
    // at a new list.
    void cargar(bool descripciones = false) {
        // This recorder lives only for the load, so a test that creates its own Cajas afterwards
        // starts from an empty record and can count just the boxes it causes.
        Cajas cajas;
        ASSERT_TRUE(maestro->booIniciar(u"data/datos.tab", descripciones));
        valores = rt::makeRef<clsListaValorDatos>();
        maestro->objValores(valores);
        // Reading the list back proves that it was taken, since a master can refuse a list and the
        // setter returns nothing.
        ASSERT_EQ(maestro->objValores(), valores);
    }
    rt::Ref<clsDefinicionDato> dato(const Str& nombre) { return maestro->objDato_Nombre(nombre); }

    rt::Ref<clsTiposLista> lista;
    rt::Ref<clsMaestroDatos> maestro;
    rt::Ref<clsListaValorDatos> valores;
};

TEST_F(Maestro, CargaConFilasRepetidas) {
    Cajas cajas;
    ASSERT_TRUE(maestro->booIniciar(u"data/datos.tab"));
    // Counter 7 twice, box 11 twice, the names TEXTO_B and BLOQUE1 twice.
    EXPECT_EQ(cajas.titulos(), std::vector<Str>(4, u"[DATMAE10]AddDato"));
    for (const auto& b : cajas.cajas()) {
        EXPECT_EQ(b.prompt, u"[457]:This key is already associated with an element of this collection");
        EXPECT_EQ(b.style, 10);
    }
    // One row is lost entirely, the second with counter 7. The other three rejected entries cost a
    // definition only its box or name index, so those rows still count among the 13.
    EXPECT_EQ(maestro->intCount(), 13);

    std::vector<Str> claves;
    // Positions run from 1 in load order and have nothing to do with counters: position 4 holds
    // the definition with counter 9.
    for (int16_t i = 1; i <= maestro->intCount(); ++i) {
        const auto d = maestro->objDato(i);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->objMaestroDatos(), maestro.get());
        claves.push_back(d->strNombre());
    }
    EXPECT_EQ(claves, (std::vector<Str>{u"IMPORTE_A", u"TEXTO_B", u"PARTIDA_REPETIDA", u"TEXTO_B", u"SIN_MEM",
                                        u"BLOQUE1", u"BLOQUE2", u"FOTO", u"NUMERO_N", u"TIPO_DESCONOCIDO",
                                        u"POR_ALIAS", u"BLOQUE1", u"FECHA_F"}));
    // The collection is keyed by the counter written as text, so key "9" and position 4 must lead
    // to the same object.
    EXPECT_EQ(maestro->colDatos()->Item(u"9").objectAs<clsDefinicionDato>(), maestro->objDato(4));

    // The repeated counter is left out altogether.
    EXPECT_EQ(maestro->objDato_Contador(7)->strNombre(), u"TEXTO_B");
    EXPECT_FALSE(maestro->booExiste_Partida(12));
    // A repeated box number: filed, no name entry.
    EXPECT_EQ(maestro->objDato_Contador(8)->strNombre(), u"PARTIDA_REPETIDA");
    EXPECT_EQ(maestro->objDato_Partida(11)->intNum_Contador(), 7);
    // A repeated name: filed with its box, the name finds the first.
    EXPECT_EQ(maestro->objDato_Partida(13)->intNum_Contador(), 9);
    // The lookup in lower case finds TEXTO_B, so names are matched without regard to case. Of the
    // two definitions with that name, counters 7 and 9, the first keeps the entry.
    EXPECT_EQ(maestro->objDato_Nombre(u"texto_b")->intNum_Contador(), 7);
    // A barcode item with a repeated name gets no block number.
    EXPECT_EQ(maestro->intNum_PDFs(), 2);
    EXPECT_EQ(maestro->objDato_PDF(1)->intNum_Contador(), 11);
    EXPECT_EQ(maestro->objDato_PDF(2)->intNum_Contador(), 12);
    // Being a barcode item depends on the definition's type and not on having a block number, so
    // counter 17 still says yes although only counters 11 and 12 were numbered.
    EXPECT_TRUE(maestro->objDato_Contador(17)->booEsPDF());

    EXPECT_TRUE(maestro->booExiste_Partida(10));
    EXPECT_TRUE(maestro->booExiste_Partida(16));
    EXPECT_FALSE(maestro->booExiste_Partida(-3));
    EXPECT_FALSE(maestro->booExiste_Partida(0));
    EXPECT_EQ(maestro->colIndicePartidas()->Item(u"10").toInt(), 1);
    EXPECT_EQ(maestro->colTipos(), lista->colTipos());
    EXPECT_EQ(maestro->Ajustar_Valores(), 0);
}

TEST_F(Maestro, CamposYTiposDeUnaDefinicion) {
    Cajas cajas;
    ASSERT_TRUE(maestro->booIniciar(u"data/datos.tab", true));
    const auto a = maestro->objDato_Contador(1);
    EXPECT_EQ(a->intNum_Partida(), 10);
    EXPECT_EQ(a->strNombre(), u"IMPORTE_A");
    EXPECT_EQ(a->strModelo(), u"817");
    EXPECT_FALSE(a->booCon_Subpartidas());
    // Comparing references and not contents shows that definitions share the type objects of the
    // list instead of holding copies.
    EXPECT_EQ(a->objTipo_Mem(), lista->objTipo(u"IMP_DEC"));
    EXPECT_EQ(a->objTipo_Ext(), lista->objTipo(u"IMP"));
    EXPECT_EQ(a->intLong_Ext(), 12);
    EXPECT_EQ(a->objTipo_Sal(), lista->objTipo(u"IMP"));
    EXPECT_EQ(a->intLong_Sal(), 12);
    EXPECT_EQ(a->objTipo_Imp(), lista->objTipo(u"IMP_DEC"));
    EXPECT_FALSE(a->booAuxiliar());
    EXPECT_TRUE(a->booObligatorio());
    EXPECT_EQ(a->strDescripcion(), u"Importe A");
    EXPECT_TRUE(a->booActivo());
    EXPECT_EQ(a->intEstado(), 0);
    EXPECT_TRUE(a->booEsImporte());
    EXPECT_FALSE(a->booEsPDF());

    const auto b = maestro->objDato_Contador(7);
    EXPECT_TRUE(b->booCon_Subpartidas());
    EXPECT_TRUE(b->booAuxiliar());
    EXPECT_FALSE(b->booObligatorio());

    EXPECT_FALSE(maestro->objDato_Contador(10)->objTipo_Mem());
    // Unknown keys give no type and no message; aliases are found.
    const auto desconocido = maestro->objDato_Contador(15);
    EXPECT_FALSE(desconocido->objTipo_Mem());
    EXPECT_FALSE(desconocido->objTipo_Imp());
    EXPECT_FALSE(desconocido->booEsImporte());
    const auto alias = maestro->objDato_Contador(16);
    EXPECT_EQ(alias->objTipo_Mem(), lista->objTipo(u"TX"));
    EXPECT_EQ(alias->objTipo_Imp(), lista->objTipo(u"NE"));
    EXPECT_TRUE(maestro->objDato_Contador(13)->booEsImagen());
    EXPECT_FALSE(maestro->objDato_Contador(11)->booEsImagen());
    EXPECT_TRUE(maestro->objDato_Contador(11)->booEsPDF());
    // The four boxes are those of the repeated rows in the table. The unknown type keys and the
    // empty memory type added none.
    EXPECT_EQ(cajas.cajas().size(), 4u);

    // Without descriptions asked for, none is read.
    ASSERT_TRUE(maestro->booIniciar(u"data/datos.tab"));
    EXPECT_EQ(maestro->objDato_Contador(1)->strDescripcion(), u"");
}

TEST_F(Maestro, BusquedasQueNoEncuentran) {
    cargar();
    Cajas cajas;
    // Blocks number 1 and 2, so 0 and 3 are the nearest misses on each side. Both are answered
    // quietly, while -1 further down raises a box.
    EXPECT_FALSE(maestro->objDato_PDF(0));
    EXPECT_FALSE(maestro->objDato_PDF(3));
    EXPECT_FALSE(maestro->booExiste_Partida(99));
    EXPECT_TRUE(cajas.cajas().empty());

    // This definition exists under counter 8, but its row was rejected at the repeated box number,
    // before its name was filed. It can be reached by counter or position, not by name.
    EXPECT_FALSE(maestro->objDato_Nombre(u"PARTIDA_REPETIDA"));
    EXPECT_FALSE(maestro->objDato_Nombre(u"NO_EXISTE"));
    EXPECT_FALSE(maestro->objDato_Contador(99));
    EXPECT_FALSE(maestro->objDato_Partida(99));
    EXPECT_FALSE(maestro->objDato(0));
    // One past the last of the 13 definitions.
    EXPECT_FALSE(maestro->objDato(14));
    EXPECT_FALSE(maestro->objDato_PDF(-1));
    EXPECT_EQ(cajas.titulos(),
              (std::vector<Str>{u"[DATMAE10]objDato_Nombre", u"[DATMAE10]objDato_Nombre", u"[DATMAE10]objDato_Contador",
                                u"[DATMAE10]objDato_Partida", u"[DATMAE10]objDato", u"[DATMAE10]objDato",
                                u"[DATMAE10]objDato_PDF"}));
    // A missing key and a bad position fail with different errors: the first box comes from a name
    // lookup and gives 5, the fifth from objDato(0) and gives 9.
    EXPECT_EQ(cajas.cajas()[0].prompt, u"[5]:Invalid procedure call or argument");
    EXPECT_EQ(cajas.cajas()[4].prompt, u"[9]:Subscript out of range");
}

// Before a successful load the lookups return null without a message, unlike the same misses on a
// loaded master, which show a box.
TEST_F(Maestro, AntesDeCargarYCargaFallida) {
    Cajas cajas;
    EXPECT_EQ(maestro->intCount(), 0);
    EXPECT_EQ(maestro->intNum_PDFs(), 0);
    EXPECT_FALSE(maestro->colDatos());
    EXPECT_FALSE(maestro->objDato_Nombre(u"IMPORTE_A"));
    EXPECT_FALSE(maestro->objDato_Contador(1));
    EXPECT_FALSE(maestro->objDato(1));
    EXPECT_FALSE(maestro->objDato_PDF(1));
    EXPECT_FALSE(maestro->booExiste_Partida(1));
    auto lista1 = rt::makeRef<clsListaValorDatos>();
    // A master without a table does not take the list and does not activate it either, so lista1
    // stays free to be offered again later.
    maestro->objValores(lista1);
    EXPECT_FALSE(maestro->objValores());
    EXPECT_FALSE(lista1->booActivo());
    maestro->Vaciar_Valores();
    EXPECT_TRUE(cajas.cajas().empty());

    EXPECT_FALSE(maestro->booIniciar(u"data/no_existe.tab"));
    EXPECT_TRUE(cajas.cajas().empty());

    // A counter outside 16 bits stops the load; the master is not loaded.
    EXPECT_FALSE(maestro->booIniciar(u"data/datos_desborde.tab"));
    EXPECT_EQ(cajas.titulos(), (std::vector<Str>{u"[DATMAE10]booIniciar"}));
    EXPECT_EQ(cajas.cajas()[0].prompt, u"[6]:Overflow");
    // The definition read before the overflow is still in the collection and counted, yet the
    // lookups below ignore it. The count alone therefore does not tell whether the master is
    // usable.
    EXPECT_EQ(maestro->intCount(), 1);
    EXPECT_FALSE(maestro->objDato_Contador(1));
    EXPECT_FALSE(maestro->objDato_Nombre(u"UNO"));
    maestro->objValores(lista1);
    EXPECT_FALSE(maestro->objValores());
    // Still the single overflow box: after the failed load, the lookups and the offered list are
    // turned down in silence, just as before any load.
    EXPECT_EQ(cajas.cajas().size(), 1u);
}

TEST_F(Maestro, VincularListas) {
    // The key of a list is drawn when it is first bound, so the source must be fixed before
    // objValores. The results at 0.0, 0.5 and 0.999999 are 00001, 50000 and 99999: five digits
    // padded with zeros, where zero itself does not come up.
    rt::setRandomSource([] { return 0.0; });
    {
        Cajas filasRechazadas;
        ASSERT_TRUE(maestro->booIniciar(u"data/datos.tab"));
    }
    Cajas cajas;
    auto primera = rt::makeRef<clsListaValorDatos>();
    EXPECT_FALSE(primera->booActivo());
    EXPECT_EQ(primera->strClave(), u"");
    // Binding a new list activates it: it takes the table's path as its name and draws its key.
    // Until then both are blank.
    maestro->objValores(primera);
    EXPECT_EQ(maestro->objValores(), primera);
    EXPECT_TRUE(primera->booActivo());
    EXPECT_EQ(primera->strNombre(), u"data/datos.tab");
    EXPECT_EQ(primera->strClave(), u"00001");

    rt::setRandomSource([] { return 0.999999; });
    auto segunda = rt::makeRef<clsListaValorDatos>();
    maestro->objValores(segunda);
    EXPECT_EQ(segunda->strClave(), u"99999");
    rt::setRandomSource([] { return 0.5; });
    auto tercera = rt::makeRef<clsListaValorDatos>();
    maestro->objValores(tercera);
    EXPECT_EQ(tercera->strClave(), u"50000");
    // A list bound to this table is taken again.
    maestro->objValores(primera);
    EXPECT_EQ(maestro->objValores(), primera);
    // The source now returns 0.5, so a second draw would have given 50000. The unchanged key shows
    // that rebinding does not activate the list again.
    EXPECT_EQ(primera->strClave(), u"00001");
    EXPECT_TRUE(cajas.cajas().empty());

    // A list bound to a master of another table is refused.
    auto otro = rt::makeRef<clsMaestroDatos>();
    otro->objListaTipos(lista);
    {
        Cajas filasRechazadas;
        // Both paths lead to the same file but differ as text. A list is tied to the path exactly
        // as it was given, so "./data/datos.tab" counts as another table.
        ASSERT_TRUE(otro->booIniciar(u"./data/datos.tab"));
    }
    otro->objValores(primera);
    EXPECT_FALSE(otro->objValores());
    ASSERT_EQ(cajas.cajas().size(), 1u);
    EXPECT_EQ(cajas.cajas()[0].prompt, u"[1]: Set ObjValores");
    EXPECT_EQ(cajas.cajas()[0].title, u"[DATMAE10]:Set objValores");
    EXPECT_EQ(cajas.cajas()[0].style, 10);
    auto suya = rt::makeRef<clsListaValorDatos>();
    otro->objValores(suya);
    otro->objValores(primera);
    // A refusal leaves the current list in place. Here that is suya, while the first refusal left
    // null because otro had no list yet.
    EXPECT_EQ(otro->objValores(), suya);
    // Nor does the master take the other's list.
    maestro->objValores(suya);
    EXPECT_EQ(maestro->objValores(), primera);
    // One box for each of the three refusals: primera offered twice to otro, and suya offered once
    // to maestro.
    EXPECT_EQ(cajas.cajas().size(), 3u);
    // No list at all changes nothing.
    maestro->objValores(nullptr);
    EXPECT_EQ(maestro->objValores(), primera);

    // A new load drops the current list, which stays bound to the path.
    {
        Cajas filasRechazadas;
        ASSERT_TRUE(maestro->booIniciar(u"data/datos.tab"));
    }
    EXPECT_FALSE(maestro->objValores());
    // The list can be taken again because the path has not changed, even though the definitions
    // were loaded anew.
    maestro->objValores(primera);
    EXPECT_EQ(maestro->objValores(), primera);
}

TEST(ListaValorDatos, ActivacionYRegistros) {
    auto l = rt::makeRef<clsListaValorDatos>();
    // A name made only of spaces does not activate a list.
    EXPECT_FALSE(l->booActivar(u"   "));
    EXPECT_FALSE(l->booActivo());
    EXPECT_FALSE(l->colValores());
    // The collection is created only on request: plain colValores leaves it null, and passing true
    // builds it.
    EXPECT_TRUE(l->colValores(true));
    // Records can be filed before activation but are not found or counted.
    EXPECT_TRUE(l->objAddNuevoValorDato(3));
    EXPECT_EQ(l->intCount(), 0);
    EXPECT_FALSE(l->objValor_Contador(3));
    EXPECT_TRUE(l->booActivar(u"T"));
    // Activation happens once. A second name is refused and the first one stays, which is what
    // ties a list to a single table.
    EXPECT_FALSE(l->booActivar(u"OTRA"));
    EXPECT_EQ(l->strNombre(), u"T");
    // No random source is fixed in this test, so only the length of the key can be checked.
    EXPECT_EQ(rt::Len(l->strClave()), 5);
    // The record filed before activation was kept and becomes visible now, so the earlier count of
    // 0 came from the inactive state and not from a lost record.
    EXPECT_EQ(l->intCount(), 1);
    EXPECT_TRUE(l->objValor_Contador(3));
    EXPECT_FALSE(l->objAddNuevoValorDato(3));  // already filed
    EXPECT_FALSE(l->objValor_Contador(4));
}

// Works on a record alone, without master or definition. intAddValor returns a state: 0 when the
// value fills a new place or is ignored, 2 when it replaces one already stored.
TEST(ValorDato, GuardarEnUnRegistro) {
    const auto tx = prueba::tipo({});
    auto v = rt::makeRef<clsValorDato>();
    EXPECT_EQ(v->intNumValores(), 0);
    EXPECT_FALSE(v->colStrValores());
    EXPECT_EQ(v->strValor(), u"");
    EXPECT_EQ(v->strValor(0), u"");
    // A negative sub-item returns 0 like a success, so the state alone does not prove that a value
    // was stored; the count does.
    EXPECT_EQ(v->intAddValor(u"A", tx.get(), -1), 0);
    EXPECT_EQ(v->intNumValores(), 0);
    EXPECT_EQ(v->intAddValor(u"A", tx.get()), 0);
    EXPECT_EQ(v->strValor(), u"A");
    EXPECT_TRUE(v->booTieneValor());
    // A unique flag given false at sub-item 0 leaves the main value.
    EXPECT_EQ(v->intAddValor(u"B", tx.get(), 0, false), 2);
    EXPECT_EQ(v->strValor(0), u"B");
    EXPECT_EQ(v->strValor(), u"A");
    // At sub-item 1 the main value is not set by the flag but by the merge.
    EXPECT_EQ(v->intAddValor(u"B", tx.get(), 1), 0);
    EXPECT_EQ(v->strValor(), u"B");
    // C replaces the B at sub-item 1, hence state 2. B and C differ, so the merged main value
    // becomes the grouped marker even though the flag is true.
    EXPECT_EQ(v->intAddValor(u"C", tx.get(), 1, true), 2);
    EXPECT_EQ(v->strValor(), kValorAgrupado);
    EXPECT_EQ(v->colStrValores()->Count(), 2);
    EXPECT_EQ(v->strValor(-1), u"");
    // Two values occupy sub-items 0 and 1, so 2 is just past the end and reads as blank, as -1
    // does.
    EXPECT_EQ(v->strValor(2), u"");
    v->Vaciar();
    EXPECT_EQ(v->intNumValores(), 0);
    EXPECT_EQ(v->strValor(), u"");
    EXPECT_EQ(v->strValor(0), u"");
}

TEST_F(Maestro, ValoresYSubpartidas) {
    cargar();
    const auto b = dato(u"TEXTO_B");
    EXPECT_FALSE(b->booTieneValor());
    EXPECT_EQ(b->intNumValores(), 0);
    EXPECT_EQ(b->strValorSubPartida(0), u"");

    // Sub-item 2 of an empty record: "", "" and "A"; the main value merges
    // them, blanks skipped.
    EXPECT_TRUE(b->booAddValor(u"A", int16_t{2}));
    EXPECT_EQ(b->intEstado(), 0);
    EXPECT_EQ(b->intNumValores(), 3);
    EXPECT_EQ(b->strValorSubPartida(0), u"");
    EXPECT_EQ(b->strValorSubPartida(1), u"");
    EXPECT_EQ(b->strValorSubPartida(2), u"A");
    EXPECT_EQ(b->strValor(), u"A");
    // Sub-item 0 of a record with three values is replaced.
    EXPECT_TRUE(b->booAddValor(u"B", int16_t{0}));
    // State 2 reports a replacement even though the old value was only the blank used as filler.
    // The main value is rebuilt from B, blank and A, and becomes the marker because B and A
    // differ.
    EXPECT_EQ(b->intEstado(), 2);
    EXPECT_EQ(b->strValorSubPartida(0), u"B");
    EXPECT_EQ(b->strValorSubPartida(2), u"A");
    EXPECT_EQ(b->strValor(), kValorAgrupado);
    EXPECT_EQ(b->strValorSubPartida(5), u"");
    EXPECT_EQ(b->strValorSubPartida(-1), u"");
    EXPECT_EQ(b->strValorSubPartida_Imp(2), u"A");

    // A negative sub-item stores nothing.
    const auto n = dato(u"NUMERO_N");
    EXPECT_TRUE(n->booAddValor(u"7", int16_t{-1}));
    EXPECT_EQ(n->intEstado(), 0);
    EXPECT_EQ(n->intNumValores(), 0);
    EXPECT_FALSE(n->booTieneValor());

    // Numbers are summed by the memory type.
    EXPECT_TRUE(n->booAddValor(u"10"));
    EXPECT_EQ(n->strValor(), u"10");
    EXPECT_TRUE(n->booAddValor(u"5", int16_t{1}));
    // For this type, merging means adding: 10 at sub-item 0 and 5 at sub-item 1 give 15, where a
    // text type would give the marker.
    EXPECT_EQ(n->strValor(), u"15");
    EXPECT_EQ(n->curValor(), rt::Currency::fromInt(15));
    EXPECT_DOUBLE_EQ(n->dblValor(), 15.0);
    EXPECT_EQ(n->strValor_Imp(), u"15");

    // An item without sub-items refuses sub-item 2.
    const auto a = dato(u"IMPORTE_A");
    // State 1 marks the refusal and nothing is stored. The next accepted value sets the state back
    // to 0, so intEstado describes the last call only and must be read straight after it.
    EXPECT_FALSE(a->booAddValor(u"1", int16_t{2}));
    EXPECT_EQ(a->intEstado(), 1);
    EXPECT_FALSE(a->booTieneValor());
    EXPECT_TRUE(a->booAddValor(u"0000183500.00"));
    EXPECT_EQ(a->intEstado(), 0);
    EXPECT_EQ(a->curValor(), rt::Currency::fromInt(183500));
    // The value arrives padded with zeros and with a decimal point. The print type drops the
    // padding and writes a dot for thousands and a comma for decimals.
    EXPECT_EQ(a->strValor_Imp(), u"183.500,00");
    EXPECT_EQ(a->strValorSubPartida_Imp(0), u"183.500,00");

    // Without a memory type the second value is kept, the main value stays
    // and the state is 200.
    const auto s = dato(u"SIN_MEM");
    EXPECT_TRUE(s->booAddValor(u"X"));
    // Returns true although no merge was possible, so a caller that cares about the main value has
    // to look at the state as well.
    EXPECT_TRUE(s->booAddValor(u"Y", int16_t{1}));
    EXPECT_EQ(s->intEstado(), 200);
    EXPECT_EQ(s->intNumValores(), 2);
    EXPECT_EQ(s->strValorSubPartida(1), u"Y");
    EXPECT_EQ(s->strValor(), u"X");
    EXPECT_EQ(s->curValor(), rt::Currency());

    // Differing dates merge to the marker, printed as the list's text.
    lista->strTextoValorAgrupadoImp(u"VARIAS");
    const auto fecha = dato(u"FECHA_F");
    EXPECT_TRUE(fecha->booAddValor(u"05062004"));
    EXPECT_EQ(fecha->strValor_Imp(), u"05062004");
    EXPECT_TRUE(fecha->booAddValor(u"06062004", int16_t{1}));
    EXPECT_EQ(fecha->strValor(), kValorAgrupado);
    EXPECT_EQ(fecha->strValor_Imp(), u"VARIAS");
    // The marker stands for the main value alone, so each sub-item still prints its own date.
    EXPECT_EQ(fecha->strValorSubPartida_Imp(1), u"06062004");

    // No print type: no printed form.
    EXPECT_TRUE(dato(u"TIPO_DESCONOCIDO")->booAddValor(u"Q"));
    EXPECT_EQ(dato(u"TIPO_DESCONOCIDO")->strValor(), u"Q");
    EXPECT_EQ(dato(u"TIPO_DESCONOCIDO")->strValor_Imp(), u"");
    EXPECT_EQ(dato(u"TIPO_DESCONOCIDO")->curValor(), rt::Currency());
}

TEST_F(Maestro, DefinicionInactiva) {
    cargar();
    const auto b = dato(u"TEXTO_B");
    ASSERT_TRUE(b->booAddValor(u"A"));
    ASSERT_TRUE(b->booAddValor(u"A", int16_t{1}));
    // Switching a definition off hides its values without erasing them: the main value and the
    // count read as empty, while a direct read of a sub-item still answers. Switching it on again
    // brings everything back.
    b->booActivo(false);
    EXPECT_EQ(b->strValor(), u"");
    EXPECT_FALSE(b->booTieneValor());
    EXPECT_EQ(b->intNumValores(), 0);
    EXPECT_EQ(b->strValorSubPartida(1), u"A");
    b->booActivo(true);
    EXPECT_EQ(b->strValor(), u"A");
    EXPECT_EQ(b->intNumValores(), 2);
}

TEST_F(Maestro, CadaListaGuardaSusValores) {
    cargar();
    const auto a = dato(u"IMPORTE_A");
    ASSERT_TRUE(a->booAddValor(u"1.00"));
    auto grupo = rt::makeRef<clsListaValorDatos>();
    maestro->objValores(grupo);
    // The definition reads through the list that is current in its master, so the reference held
    // in a sees 1.00 or 2.00 depending on the list, with no new lookup.
    EXPECT_EQ(a->strValor(), u"");
    ASSERT_TRUE(a->booAddValor(u"2.00"));
    // Storing a value files the missing record in the current list. The new list gets its own and
    // the one in valores is left alone.
    EXPECT_EQ(grupo->intCount(), 1);
    maestro->objValores(valores);
    EXPECT_EQ(a->strValor(), u"1.00");
    maestro->objValores(grupo);
    EXPECT_EQ(a->strValor(), u"2.00");
}

TEST_F(Maestro, SinListaActualNoSeGuarda) {
    Cajas cajas;
    ASSERT_TRUE(maestro->booIniciar(u"data/datos.tab"));
    const auto a = maestro->objDato_Nombre(u"IMPORTE_A");
    // With no current list there is nowhere to file the value, so the call returns false. The
    // state stays at 0, which means that only the return value reveals this failure.
    EXPECT_FALSE(a->booAddValor(u"1"));
    EXPECT_EQ(a->intEstado(), 0);
    EXPECT_EQ(a->strValor(), u"");
    // A definition whose master is gone answers nothing and stores nothing.
    maestro.reset();
    EXPECT_EQ(a->objMaestroDatos(), nullptr);
    EXPECT_FALSE(a->booAddValor(u"1"));
    EXPECT_EQ(a->strValor(), u"");
}

TEST_F(Maestro, Vaciar) {
    cargar();
    const auto a = dato(u"IMPORTE_A");
    const auto b = dato(u"TEXTO_B");
    ASSERT_TRUE(a->booAddValor(u"1.00"));
    ASSERT_TRUE(b->booAddValor(u"X", int16_t{1}));
    a->Vaciar();
    EXPECT_EQ(a->strValor(), u"");
    EXPECT_FALSE(a->booTieneValor());
    EXPECT_EQ(valores->intCount(), 2);  // the record stays filed
    // The emptied record is kept for comparison: the next value must go into this same object, so
    // references held elsewhere remain valid.
    const auto registro = valores->objValor_Contador(1);
    ASSERT_TRUE(a->booAddValor(u"3.00"));
    EXPECT_EQ(valores->objValor_Contador(1), registro);
    EXPECT_EQ(a->strValor(), u"3.00");

    // Empties the records of the whole current list in one call. As with a single item, the
    // records stay filed and the count remains 2.
    maestro->Vaciar_Valores();
    EXPECT_EQ(a->strValor(), u"");
    EXPECT_EQ(b->intNumValores(), 0);
    EXPECT_EQ(valores->intCount(), 2);
    // An item without a record empties nothing.
    dato(u"FOTO")->Vaciar();
    EXPECT_EQ(valores->intCount(), 2);
}

TEST_F(Maestro, BloquesDelCodigoDeBarras) {
    cargar();
    // The block number and the name lead to the same definition, so a path stored through one is
    // read, and later emptied, through the other. Its printed form is the path unchanged.
    EXPECT_TRUE(maestro->objDato_PDF(1)->booAddValor(u"/tmp/bloque1.bmp"));
    EXPECT_EQ(dato(u"BLOQUE1")->strValor(), u"/tmp/bloque1.bmp");
    EXPECT_EQ(dato(u"BLOQUE1")->strValor_Imp(), u"/tmp/bloque1.bmp");
    maestro->objDato_PDF(1)->Vaciar();
    EXPECT_FALSE(dato(u"BLOQUE1")->booTieneValor());
}

}  // namespace
