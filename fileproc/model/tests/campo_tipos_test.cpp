// Type codes, their classes, prefixes, suffixes, widths and defaults.
#include "ayuda.h"
#include "rt/app.h"

namespace recfmt::prueba {
namespace {

// Pins down what a type code decides for a field: its class, prefix, suffix, real width and
// default value. Tests build a field from a definition, ask it for these derived values and
// compare them, with a recorder catching the box that an unknown type raises. The tables are the
// reference for the codes, so a change to one of them shows up here as a mismatch.
struct CasoTipo {
    const char16_t* codigo;
    const char* clase;
    const char* prefijo;
    const char* sufijo;
    int32_t anchoDe9;
    const char* defecto;
};

// The real width is prefix plus length plus suffix: for length 9, NE+ gives 3 + 9 + 1 = 13. NE+-
// gives 12, because its prefix has no plus and the sign takes one of the nine positions.
TEST(CampoTipos, CadaCodigoTieneSuClasePrefijoSufijoAnchoYDefecto) {
    const CasoTipo casos[] = {
        {u"TXT", "FTO_TXT", "", "", 9, ""},
        {u"NUM", "FTO_NUM", "", "", 9, "0"},
        {u"NUM+-", "FTO_NUM+-", "", "", 9, "+0"},
        {u"DEC3+-", "FTO_DEC3", "", "", 9, "+0.000"},
        {u"DEC3", "FTO_DEC3+", "", "", 9, "0.000"},
        {u"INE+", "FTO_NUM", "*\\+", "#", 13, "0"},
        {u"NE+", "FTO_NUM", "*@+", "#", 13, "0"},
        {u"NNE+", "FTO_NUM", "*&+", "#", 13, "0"},
        {u"NE+-", "FTO_NUM+-", "*@", "#", 12, "+0"},
        {u"NNE+-", "FTO_NUM+-", "*&", "#", 12, "+0"},
        {u"CENT+-", "FTO_CENT+-", "", "", 9, ""},
        {u"CENT", "FTO_CENT", "", "", 9, ""},
        {u"CENT3+-", "FTO_CENT3+-", "", "", 9, ""},
        {u"CENT3", "FTO_CENT3", "", "", 9, ""},
    };
    testsupport::RecordedBoxes r;
    for (const auto& c : casos) {
        SCOPED_TRACE(u8(c.codigo));
        auto f = campo({.nom = u"X", .tip = c.codigo, .lon = u"9"});
        EXPECT_EQ(u8(f->strTipoCampo()), u8(c.codigo));
        EXPECT_EQ(u8(f->strClaseFormato()), c.clase);
        EXPECT_EQ(u8(f->strPrefijoCampo()), c.prefijo);
        EXPECT_EQ(u8(f->strSufijoCampo()), c.sufijo);
        EXPECT_EQ(f->lngLongRealCampo(), c.anchoDe9);
        EXPECT_EQ(u8(f->strValorPorDefecto()), c.defecto);
        EXPECT_EQ(u8(f->strTipoObjeto()), "CAMPO");
    }
    EXPECT_TRUE(r.boxes().empty());
}

TEST(CampoTipos, UnCampoNuevoEsDeTipoDesconocidoYLoDiceCadaVez) {
    testsupport::RecordedBoxes r;
    auto f = rt::makeRef<ClsCampo>();
    EXPECT_EQ(u8(f->strTipoCampo()), " ");
    EXPECT_EQ(f->lngLongRealCampo(), 0);
    // Type, width, prefix and suffix can be read without a box. The default value and the class
    // below raise one apiece, which makes the two expected at the end.
    EXPECT_TRUE(r.boxes().empty()) << "prefix and suffix ask no class";
    EXPECT_EQ(u8(f->strValorPorDefecto()), "");
    EXPECT_EQ(u8(f->strClaseFormato()), "FTO_TXT");
    const Caja desconocido{"Tipo de campo desconocido ' '", ui::vbOKOnly, u8(rt::App::Title())};
    EXPECT_EQ(cajas(r), (std::vector<Caja>{desconocido, desconocido}));
}

TEST(CampoTipos, ElTipoSeComparaExactoYLaAsignacionLoPoneEnMayusculas) {
    testsupport::RecordedBoxes r;
    // Assigning the type also trims it, so the later exact comparison sees TXT.
    auto f = campo({.nom = u"X", .tip = u"  txt ", .lon = u"3"});
    EXPECT_EQ(u8(f->strTipoCampo()), "TXT");
    EXPECT_EQ(u8(f->strClaseFormato()), "FTO_TXT");
    EXPECT_TRUE(r.boxes().empty());
}

TEST(CampoTipos, ElValorCiegoEsElDefectoSalvoVacioOFiller) {
    struct {
        const char16_t* tipo;
        const char16_t* ciego;
        const char* defecto;
    } casos[] = {
        {u"NUM", u"FILLER", "0"},  {u"NUM", u"filler", "0"},   {u"NUM", u"00123", "00123"},
        {u"CENT", u"", ""},        {u"CENT3", u"", ""},        {u"NUM+-", u"", "+0"},
        {u"TXT", u"FILLER", ""},   {u"DEC3", u" ", "0.000"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(u8(c.tipo) + "/" + u8(c.ciego));
        EXPECT_EQ(u8(campo({.nom = u"X", .tip = c.tipo, .lon = u"5", .cie = c.ciego})->strValorPorDefecto()),
                  c.defecto);
    }
}

TEST(CampoTipos, ListaDeTiposDejaSoloLosCatorceEnOrden) {
    auto c = lista({u"viejo", u"otro"});
    // The keyed entry proves that the list is emptied of keys as well as values before the codes
    // are added.
    c->Add(rt::Variant(int32_t{7}), Str(u"CLAVE"));
    rt::makeRef<ClsCampo>()->ObtenerListaTipos(*c);
    EXPECT_EQ(textos(*c), (std::vector<std::string>{"TXT", "NUM", "NUM+-", "DEC3+-", "DEC3", "INE+", "NE+", "NNE+",
                                                     "NE+-", "NNE+-", "CENT+-", "CENT", "CENT3+-", "CENT3"}));
    EXPECT_FALSE(c->Exists(u"CLAVE"));
}

TEST(CampoTipos, ObligatorioSoloFallaConElTextoVacioExacto) {
    auto obligatorio = campo({.nom = u"X", .obl = u"S"});
    auto libre = campo({.nom = u"X"});
    // A blank counts as a value here; a caller that trims first would turn it into a missing one.
    EXPECT_TRUE(obligatorio->booCumpleObligatorio(u" "));
    EXPECT_TRUE(obligatorio->booCumpleObligatorio(u"a"));
    EXPECT_FALSE(obligatorio->booCumpleObligatorio(u""));
    EXPECT_TRUE(libre->booCumpleObligatorio(u""));
}

}  // namespace
}  // namespace recfmt::prueba
