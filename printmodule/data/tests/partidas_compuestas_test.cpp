// Derived items: marks from codes, runs of nines blanked, the transferor
// count and the barcode items, each in the current value list.
#include <gtest/gtest.h>

#include "Partidas_Compuestas.h"
#include "camino_prueba.h"
#include "pdf_prueba.h"

namespace {

using camino::Str;

// Shared ground for the derivation tests: SetUp loads the services, guardar plants raw answers in
// items, and a test then calls a static Partidas_Compuestas function and reads the outcome back
// through s. Those functions are not handed s, so they work on the value list that the loaded
// services hold, and loading has to come first.
class Derivadas : public ::testing::Test {
protected:
    void SetUp() override { s.cargar(); }
    // The item is dereferenced without a check, so nombre must exist in the loaded table. An
    // ASSERT inside a void helper leaves only the helper: a failed store marks the test as failed,
    // but the calling test carries on.
    void guardar(const Str& nombre, const Str& valor, int16_t sub = 0) {
        ASSERT_TRUE(s.maestro->objDato_Nombre(nombre)->booAddValor(valor, sub));
    }
    camino::Servicios s;
};

// One item set, one derivation run, what the items then hold ("-" for an
// item that received nothing).
struct Caso {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* nombre;
    // A plain pointer to a function without arguments, so steps that need a sub-item number, such
    // as ComponerUrbana, cannot be rows and have tests of their own.
    void (*componer)();
    const char16_t* item;
    const char16_t* valor;
    // Pairs of item and expected text. "-" asks tieneValor for the absence of a value, while an
    // empty text compares what valor reads, so the two are different expectations.
    std::vector<std::pair<const char16_t*, const char16_t*>> despues;
};

class Composicion : public Derivadas, public ::testing::WithParamInterface<Caso> {};

TEST_P(Composicion, Items) {
    const Caso& c = GetParam();
    guardar(c.item, c.valor);
    c.componer();
    for (const auto& [item, esperado] : c.despues) {
        // Wrapped in Str because comparing two char16_t pointers would compare addresses and the
        // "-" would not be recognised.
        if (Str(esperado) == u"-")
            EXPECT_FALSE(s.tieneValor(item)) << rt::toUtf8(item);
        else
            EXPECT_EQ(s.valor(item), esperado) << rt::toUtf8(item);
    }
    // Holds for the rows that derive no mark too: an unknown code such as TIPO_EXP 3 is passed
    // over silently, without a box or a logical error.
    EXPECT_TRUE(s.cajas->boxes.empty());
    EXPECT_TRUE(s.logicos.empty());
}

const auto expediente = &Partidas_Compuestas::ComponerExpediente;
const auto modelo = &Partidas_Compuestas::ComponerModelo;

// COMPLEMENTARIA is rewritten in place: S or 1 gives X, N or 0 gives one blank, and anything else,
// such as a small s or an X from an earlier run, stays as it was. The other codes mark a second
// item and leave its siblings without a value. Blanks count differently by item: " E " still marks
// EXENTO_MOD, but " 99999" in PROTOCOLO_EXP is not taken for the run of nines and is kept.
INSTANTIATE_TEST_SUITE_P(
    Partidas, Composicion,
    ::testing::Values(
        Caso{"ComplementariaS", expediente, u"COMPLEMENTARIA", u"S", {{u"COMPLEMENTARIA", u"X"}}},
        Caso{"Complementaria1", expediente, u"COMPLEMENTARIA", u"1", {{u"COMPLEMENTARIA", u"X"}}},
        Caso{"ComplementariaN", expediente, u"COMPLEMENTARIA", u"N", {{u"COMPLEMENTARIA", u" "}}},
        Caso{"Complementaria0", modelo, u"COMPLEMENTARIA", u"0", {{u"COMPLEMENTARIA", u" "}}},
        Caso{"ComplementariaMinuscula", expediente, u"COMPLEMENTARIA", u"s", {{u"COMPLEMENTARIA", u"s"}}},
        Caso{"ComplementariaYaMarcada", modelo, u"COMPLEMENTARIA", u"X", {{u"COMPLEMENTARIA", u"X"}}},
        Caso{"DocumentoPublico", expediente, u"TIPO_EXP", u"1", {{u"DOC_PUB_EXP", u"X"}, {u"DOC_PRIV_EXP", u"-"}}},
        Caso{"DocumentoPrivado", expediente, u"TIPO_EXP", u"2", {{u"DOC_PRIV_EXP", u"X"}, {u"DOC_PUB_EXP", u"-"}}},
        Caso{"DocumentoOtro", expediente, u"TIPO_EXP", u"3", {{u"DOC_PRIV_EXP", u"-"}, {u"DOC_PUB_EXP", u"-"}}},
        Caso{"ProtocoloNueves", expediente, u"PROTOCOLO_EXP", u"99999", {{u"PROTOCOLO_EXP", u""}}},
        Caso{"ProtocoloConBlanco", expediente, u"PROTOCOLO_EXP", u" 99999", {{u"PROTOCOLO_EXP", u" 99999"}}},
        Caso{"ProtocoloOtro", expediente, u"PROTOCOLO_EXP", u"01234", {{u"PROTOCOLO_EXP", u"01234"}}},
        Caso{"ExentoE", modelo, u"CLASE_EXENTO", u" E ", {{u"EXENTO_MOD", u"X"}, {u"NOSUJ_MOD", u"-"}}},
        Caso{"Exento1", modelo, u"CLASE_EXENTO", u"1", {{u"EXENTO_MOD", u"X"}, {u"NOSUJ_MOD", u"-"}}},
        Caso{"NoSujeto", modelo, u"CLASE_EXENTO", u"2", {{u"NOSUJ_MOD", u"X"}, {u"EXENTO_MOD", u"-"}}},
        Caso{"NingunaEnBlanco", modelo, u"CLASE_EXENTO", u" ", {{u"NOSUJ_MOD", u"-"}, {u"EXENTO_MOD", u"-"}}},
        Caso{"Ninguna0", modelo, u"CLASE_EXENTO", u"0", {{u"NOSUJ_MOD", u"-"}, {u"EXENTO_MOD", u"-"}}},
        Caso{"Modalidad1", modelo, u"MODALIDAD", u"1",
             {{u"MOD_MODAL1", u"X"}, {u"MOD_MODAL2", u"-"}, {u"MOD_MODAL3", u"-"}}},
        Caso{"Modalidad3", modelo, u"MODALIDAD", u"3",
             {{u"MOD_MODAL1", u"-"}, {u"MOD_MODAL2", u"-"}, {u"MOD_MODAL3", u"X"}}},
        Caso{"Modalidad4", modelo, u"MODALIDAD", u"4",
             {{u"MOD_MODAL1", u"-"}, {u"MOD_MODAL2", u"-"}, {u"MOD_MODAL3", u"-"}}},
        Caso{"GravamenUrbano2", modelo, u"TIPO_GRAV_URB", u"2",
             {{u"URB_MODAL1", u"-"}, {u"URB_MODAL2", u"X"}, {u"URB_MODAL3", u"-"}, {u"RUS_MODAL2", u"-"}}},
        Caso{"GravamenRustico3", modelo, u"TIPO_GRAV_RUS", u"3",
             {{u"RUS_MODAL3", u"X"}, {u"RUS_MODAL1", u"-"}, {u"URB_MODAL3", u"-"}}}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

TEST_F(Derivadas, TransferorCountIsTheMainValue) {
    // Called once per transferor with a growing number, so the last call decides: 1, 2 and 3 leave
    // "3".
    for (int16_t n = 1; n <= 3; ++n) Partidas_Compuestas::ComponerTransmitente(n);
    EXPECT_EQ(s.valor(u"NUM_TRANS_TRA"), u"3");
    // One value after three calls shows that the main value is replaced and not stored once per
    // transferor.
    EXPECT_EQ(s.maestro->objDato_Nombre(u"NUM_TRANS_TRA")->intNumValores(), 1);
}

// Sub-items 0 and 1 both hold answers but only 1 is composed, so a mark that came from the wrong
// sub-item or landed in the wrong one would show up here.
TEST_F(Derivadas, UrbanAnswersMarkTheirOwnBoxAtTheirSubItem) {
    guardar(u"VIV_HAB_URB", u"S", 0);
    guardar(u"VIV_HAB_URB", u"N", 1);
    guardar(u"REG_GAN_URB", u"1", 1);
    guardar(u"CAMB_TIT_URB", u"0", 1);
    Partidas_Compuestas::ComponerUrbana(1);
    EXPECT_EQ(s.valor(u"NO_VIVHAB_URB", 1), u"X");
    // Reading a sub-item that received nothing gives an empty text, not an error.
    EXPECT_EQ(s.valor(u"NO_VIVHAB_URB", 0), u"");
    // The S stored at sub-item 0 would mark this item, but no run was made for 0.
    EXPECT_FALSE(s.tieneValor(u"SI_VIVHAB_URB"));
    EXPECT_EQ(s.valor(u"SI_REGGAN_URB", 1), u"X");
    EXPECT_FALSE(s.tieneValor(u"NO_REGGAN_URB"));
    EXPECT_EQ(s.valor(u"NO_CAMBTIT_URB", 1), u"X");
    EXPECT_TRUE(s.ejecuciones.empty());
}

TEST_F(Derivadas, NinesAreBlankedAtTheirSubItemOnly) {
    guardar(u"NUM_FIJO_URB", u"999999999", 0);
    guardar(u"NUM_FIJO_URB", u"999999999", 1);
    Partidas_Compuestas::ComponerUrbana(1);
    EXPECT_EQ(s.valor(u"NUM_FIJO_URB", 1), u"");
    EXPECT_EQ(s.valor(u"NUM_FIJO_URB", 0), u"999999999");

    // Eight nines, one short of the nine that are blanked, so the value is an ordinary number and
    // stays.
    guardar(u"NUM_FIJO_URB", u"99999999", 2);
    Partidas_Compuestas::ComponerUrbana(2);
    EXPECT_EQ(s.valor(u"NUM_FIJO_URB", 2), u"99999999");

    // The lengths differ by item: three nines blank NUM_POL_RUS and five blank NUM_PARCELA_RUS, so
    // the five nines in NUM_POL_RUS at sub-item 1 must survive.
    guardar(u"NUM_POL_RUS", u"999", 0);
    guardar(u"NUM_PARCELA_RUS", u"99999", 0);
    guardar(u"NUM_POL_RUS", u"99999", 1);
    guardar(u"NUM_PARCELA_RUS", u" 99999 ", 1);
    Partidas_Compuestas::ComponerRustica(0);
    Partidas_Compuestas::ComponerRustica(1);
    EXPECT_EQ(s.valor(u"NUM_POL_RUS", 0), u"");
    EXPECT_EQ(s.valor(u"NUM_PARCELA_RUS", 0), u"");
    EXPECT_EQ(s.valor(u"NUM_POL_RUS", 1), u"99999");
    // That comparison is trimmed.
    EXPECT_EQ(s.valor(u"NUM_PARCELA_RUS", 1), u"");
}

TEST_F(Derivadas, BarcodeItemsTakeTheBlockPaths) {
    auto pdf = rt::makeRef<camino::PdfPrueba>();
    // The test keeps its own reference, so changing pdf->bloques later changes what the next
    // ComponerPDF sees.
    s.pdf = pdf;
    // A run before leaves all eight filled.
    for (int i = 1; i <= 8; ++i) pdf->bloques.push_back(u"C:\\TMP\\OLD" + rt::fromUtf8(std::to_string(i)) + u".BMP");
    Partidas_Compuestas::ComponerPDF();
    EXPECT_EQ(s.valor(u"BLOQUE_PDF8"), u"C:\\TMP\\OLD8.BMP");

    // Only two blocks now, against a maximum that is still 8. For numbers 3 to 8 the generator
    // answers with an empty variant, and the run must clear what the first one left there.
    pdf->bloques = {u"C:\\TMP\\B1.BMP", u"C:\\TMP\\B2.BMP"};
    Partidas_Compuestas::ComponerPDF();
    EXPECT_EQ(s.valor(u"BLOQUE_PDF1"), u"C:\\TMP\\B1.BMP");
    EXPECT_EQ(s.valor(u"BLOQUE_PDF2"), u"C:\\TMP\\B2.BMP");
    for (int i = 3; i <= 8; ++i) {
        const Str item = u"BLOQUE_PDF" + rt::fromUtf8(std::to_string(i));
        EXPECT_EQ(s.valor(item), u"") << i;
        // A count of 0 tells a cleared item from one that holds an empty text.
        EXPECT_EQ(s.maestro->objDato_Nombre(item)->intNumValores(), 0) << i;
    }
    EXPECT_TRUE(s.ejecuciones.empty());
}

TEST_F(Derivadas, BarcodeItemBeyondTheTableIsReportedAndTheLoopGoesOn) {
    auto pdf = rt::makeRef<camino::PdfPrueba>();
    // The generator claims ten blocks but the table has items for eight, so numbers 9 and 10 fail
    // and leave one report apiece.
    pdf->maximo = 10;
    pdf->bloques = {u"A.BMP"};
    s.pdf = pdf;
    Partidas_Compuestas::ComponerPDF();
    EXPECT_EQ(s.valor(u"BLOQUE_PDF1"), u"A.BMP");
    ASSERT_EQ(s.ejecuciones.size(), 2u);
    EXPECT_EQ(s.ejecuciones[0].titulo, u"[PARCOM10]ComponerPDF");
    EXPECT_EQ(s.ejecuciones[1].titulo, u"[PARCOM10]ComponerPDF");
}

// No generator is set, and the whole run gives a single report, unlike the missing items above,
// which are reported block by block.
TEST_F(Derivadas, WithoutGeneratorOneReport) {
    Partidas_Compuestas::ComponerPDF();
    ASSERT_EQ(s.ejecuciones.size(), 1u);
    EXPECT_EQ(s.ejecuciones[0].numero, 91);
}

// Loads a different item table, one that lacks some of the items the derivations ask for, to show
// how each function behaves when a lookup fails.
class DerivadasSinPartidas : public ::testing::Test {
protected:
    void SetUp() override { s.cargar(camino::kTab + u"IN_KX.FMT", camino::kDatos + u"camino_def.tab"); }
    camino::Servicios s;
};

TEST_F(DerivadasSinPartidas, EachStepThatFailsShowsItsBoxAndTheNextRuns) {
    ASSERT_TRUE(s.maestro->objDato_Nombre(u"TIPO_EXP")->booAddValor(u"1"));
    ASSERT_TRUE(s.maestro->objDato_Nombre(u"PROTOCOLO_EXP")->booAddValor(u"99999"));
    Partidas_Compuestas::ComponerExpediente();
    EXPECT_EQ(s.valor(u"DOC_PUB_EXP"), u"X");
    EXPECT_EQ(s.valor(u"PROTOCOLO_EXP"), u"");
    std::vector<Str> titulos;
    for (const ui::BoxRecord& b : s.cajas->boxes) titulos.push_back(b.title);
    // The order matters: the failed lookup shows its own box first, then the step that asked for
    // the item shows its box. Both marks checked above were still made, so the failure did not end
    // the run.
    EXPECT_EQ(titulos, (std::vector<Str>{u"[DATMAE10]objDato_Nombre", u"Componer Expediente"}));
    EXPECT_EQ(s.cajas->boxes[1].prompt, rt::standardDescription(91));
    EXPECT_EQ(s.cajas->boxes[1].style, ui::vbInformation);

    // Emptied so that the count below covers the second run alone.
    s.cajas->boxes.clear();
    Partidas_Compuestas::ComponerModelo();
    // Five steps, none of whose items exist.
    int modelo = 0;
    // Adds 1 for each matching title. The lookups may show boxes of their own in between, so the
    // total number of boxes would not count the steps.
    for (const ui::BoxRecord& b : s.cajas->boxes) modelo += b.title == u"Componer modelo";
    EXPECT_EQ(modelo, 5);
}

// Unlike ComponerModelo, which goes on to its next step, this one leaves at the first missing
// item: one lookup box and one report, however many items would have followed.
TEST_F(DerivadasSinPartidas, UrbanStopsAtItsFirstFailure) {
    Partidas_Compuestas::ComponerUrbana(0);
    ASSERT_EQ(s.ejecuciones.size(), 1u);
    EXPECT_EQ(s.ejecuciones[0].titulo, u"[PARCOM10]ComponerUrbana");
    EXPECT_EQ(s.cajas->boxes.size(), 1u);
}

// These two neither report nor swallow the failure: the rt::Error reaches the caller, which must
// be ready to catch it.
TEST_F(DerivadasSinPartidas, TransferorAndRusticLeaveTheirErrorsToTheCaller) {
    EXPECT_THROW(Partidas_Compuestas::ComponerTransmitente(1), rt::Error);
    EXPECT_THROW(Partidas_Compuestas::ComponerRustica(0), rt::Error);
    EXPECT_TRUE(s.ejecuciones.empty());
}

}  // namespace
