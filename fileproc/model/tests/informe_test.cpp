// The correction report and its notes.
#include "ayuda.h"
#include "recfmt/ClsFormato.h"
#include "recfmt/clsInformeErrores.h"

namespace recfmt::prueba {
namespace {

// Inicializar has to run before the check: it stores the record and starts strRegistroCorregido
// from it, and corrections are then written into that text. The field gets row 0, which stands for
// a field outside a table. The boolean result is dropped, so callers judge by the report, or by
// the error texts if they pass errores.
rt::Ref<clsInformeErrores> verificar(ClsCampo& f, const Str& registro, std::vector<std::string>* errores = nullptr) {
    auto informe = rt::makeRef<clsInformeErrores>();
    informe->Inicializar(u"R1", registro);
    auto e = lista({});
    f.booVerificarRegistro(registro, 0, *e, informe.get());
    if (errores) *errores = textos(*e);
    return informe;
}

TEST(Informe, UnContenidoErroneoSeCorrigeAlDefecto) {
    testsupport::RecordedBoxes r;
    // The field starts at position 3 and is 5 long, so in "ab12a45cd" it covers positions 3 to 7,
    // "12a45". The letter makes the whole slice wrong: all five characters become "00000", while
    // "ab" and "cd" around them stay.
    auto f = campoEn({.con = u"8", .nom = u"IMP", .tip = u"NUM", .lon = u"5", .des = u"Importe"}, 3);
    auto informe = verificar(*f, u"ab12a45cd");
    EXPECT_EQ(u8(informe->strFormato), "R1");
    EXPECT_EQ(u8(informe->strRegistro), "ab12a45cd");
    EXPECT_EQ(u8(informe->strRegistroCorregido), "ab00000cd");
    EXPECT_EQ(informe->lngCorregidos(), 1);
    ASSERT_EQ(informe->notas().size(), 1u);
    const auto& n = informe->notas()[0];
    // The note does not take the format name from the report, although the report was initialised
    // with "R1".
    EXPECT_EQ(u8(n->strFormato()), "");
    EXPECT_EQ(u8(n->strCampo()), "IMP");
    EXPECT_EQ(u8(n->strDescripcionCampo()), "Importe");
    EXPECT_EQ(n->lngContador(), 8);
    EXPECT_EQ(n->lngFila(), 0);
    EXPECT_EQ(u8(n->strValor()), "12a45");
    EXPECT_EQ(n->lngError(), 2);
    EXPECT_EQ(u8(n->strDesCas()), "Contenido incorrecto en campo numérico");
    EXPECT_EQ(u8(n->strDesEus()), "@");
    EXPECT_TRUE(n->booCorregido());
    EXPECT_EQ(u8(n->strValorCorregido()), "00000");

    // The list already holds one entry, so a count of 2 shows that InformeModificaciones appends
    // and leaves earlier entries alone. The new warning is therefore item 2, a collection read by
    // key.
    auto avisos = lista({u"de antes"});
    informe->InformeModificaciones(*avisos);
    ASSERT_EQ(avisos->Count(), 2);
    auto aviso = avisos->Item(2).objectAs<rt::Collection>();
    EXPECT_EQ(u8(aviso->Item(u"ERROR_DESCRIPCION").toStr()), "Contenido no numérico, se asume '00000'.");
    EXPECT_EQ(u8(aviso->Item(u"CAMPO_DESCRIPCION").toStr()), "Importe");
    EXPECT_EQ(u8(aviso->Item(u"CAMPO_VALOR").toStr()), "12a45");
    EXPECT_TRUE(r.boxes().empty());
}

// Each case runs one field over one record and compares three results that can differ: the
// corrected text, the number of corrections and the number of warnings.
TEST(Informe, CasosDeCorreccion) {
    struct Caso {
        const char* nombre;
        Def def;
        int32_t inicio;
        Str registro;
        const char* corregido;
        int32_t corregidos;
        size_t avisos;
    };
    // A field with counter 0 is corrected and counted, yet gives no warning. A bad NE+ prefix
    // resets the digits too: "**+0012#" becomes "*@+0000#", losing a valid 0012. When prefix and
    // content are both wrong, the one value counts as two corrections. The fixed value "+5" is
    // written at the field's width as "+05", so the two-character record "ab" grows to three.
    const Caso casos[] = {
        {"mandatory value missing: noted, never corrected", {.con = u"4", .nom = u"A", .lon = u"3", .obl = u"S"}, 5,
         u"abcd", "abcd", 0, 0},
        {"counter 0: corrected, no warning", {.nom = u"A", .tip = u"NUM", .lon = u"2"}, 1, u"x1yy", "00yy", 1, 0},
        {"wrong NE+ prefix", {.con = u"2", .nom = u"A", .tip = u"NE+", .lon = u"4"}, 1, u"**+0012#", "*@+0000#", 1, 1},
        {"wrong prefix and content: two notes, the same value twice",
         {.con = u"2", .nom = u"A", .tip = u"NE+", .lon = u"4"}, 2, u"_**+0x12#_", "_*@+0000#_", 2, 2},
        {"a fixed value is the correction", {.con = u"1", .nom = u"A", .tip = u"NUM+-", .lon = u"3", .cie = u"+5"}, 1,
         u"ab", "+05", 1, 1},
        {"clean record", {.con = u"1", .nom = u"A", .tip = u"NUM", .lon = u"3"}, 1, u"123", "123", 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        testsupport::RecordedBoxes r;
        auto f = campoEn(c.def, c.inicio);
        auto informe = verificar(*f, c.registro);
        EXPECT_EQ(u8(informe->strRegistroCorregido), c.corregido);
        EXPECT_EQ(informe->lngCorregidos(), c.corregidos);
        auto avisos = lista({});
        informe->InformeModificaciones(*avisos);
        EXPECT_EQ(static_cast<size_t>(avisos->Count()), c.avisos);
        EXPECT_TRUE(r.boxes().empty());
    }
}

// The field has no counter, but its correction is still noted, so the view has one note to work
// on.
TEST(Informe, LasNotasSeVenComoColeccionQueNoTocaAlInforme) {
    auto f = campoEn({.nom = u"A", .tip = u"NUM", .lon = u"2"}, 1);
    auto informe = verificar(*f, u"xx");
    auto vista = informe->colNotas();
    ASSERT_EQ(vista->Count(), 1);
    EXPECT_EQ(vista->Item(1).objectAs<clsInformeNota>()->lngError(), 2);
    // The view now gets a plain string and loses its real note. The report must still hold its own
    // note and its count of 1, so colNotas has to hand out a separate collection each caller may
    // change.
    vista->Add(rt::Variant(Str(u"no soy una nota")));
    vista->Remove(1);
    EXPECT_EQ(informe->notas().size(), 1u);
    EXPECT_EQ(informe->lngCorregidos(), 1);
    auto avisos = lista({});
    // This must still run after the view was altered, because the report walks its own notes and
    // does not meet the string added above.
    informe->InformeModificaciones(*avisos);

    // The public interface answers what the note holds.
    auto nota = com::query<SORVANTEK_RECFMT::_clsInformeNota>(informe->notas()[0]);
    ASSERT_TRUE(nota);
    // Written through the interface and read back through the class, which shows that both reach
    // the same note and not a copy.
    nota->strFormato(u"R1");
    EXPECT_EQ(u8(informe->notas()[0]->strFormato()), "R1");
    EXPECT_EQ(u8(nota->strValorCorregido()), "00");

    // A second Inicializar drops the old notes and replaces the corrected text, so one report
    // object can serve record after record.
    informe->Inicializar(u"R2", u"zz");
    EXPECT_TRUE(informe->notas().empty());
    EXPECT_EQ(u8(informe->strRegistroCorregido), "zz");
}

TEST(Informe, UnaNotaNuevaEstaVacia) {
    auto n = rt::makeRef<clsInformeNota>();
    // The joined text is empty only if each of the four parts is empty.
    EXPECT_EQ(u8(n->strCampo() + n->strValor() + n->strDesCas() + n->strValorCorregido()), "");
    EXPECT_EQ(n->lngContador() + n->lngFila() + n->lngError(), 0);
    EXPECT_FALSE(n->booCorregido());
}

}  // namespace
}  // namespace recfmt::prueba
