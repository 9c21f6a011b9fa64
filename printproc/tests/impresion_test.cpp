// Printing on the recording printer: pages, the watermark, listings, annexes,
// test pages, the printer selection and the boxes of what fails.
#include <gtest/gtest.h>

#include <filesystem>

#include "print/recording.h"
#include "prueba.h"
#include "rt/app.h"
#include "rt/number.h"
#include "testsupport/boxes.h"
#include "testsupport/files.h"

using prueba::Str;
using prueba::u8;

namespace {

// Each C line has 16 fields, among them y (3), x (4), counter (6), type (9), alignment (10), vital
// (11), length (14) and row flag (16). F01 needs a value for counter 1 to print, V01 and B01 are
// vital pages, L01 has header field 10 and row fields 20 and 21, A01 has no fields of its own, T01
// sets counters against short lengths, and B01 puts its picture before its text. The tests rely on
// these positions and on the order of the lines.
const char* const kDefinicion[] = {
    "P@F01@Hoja@F01.WMF@N@",
    "C@F01@1000@1200@@1@@@T@I@S@@@10@Nombre@N",
    "C@F01@1400@1200@@2@@@N@D@N@@@5@Importe@N",
    "P@V01@Vital@F01.WMF@S@",
    "C@V01@1000@1200@@1@@@T@I@N@@@10@Nombre@N",
    "P@L01@Listado@L01.WMF@N@",
    "C@L01@1400@1200@@10@@@T@I@S@@@20@Titulo@N",
    "C@L01@3000@1200@@20@@@T@I@N@@@10@Concepto@S",
    "C@L01@3000@6000@@21@@@N@D@N@@@8@Importe@S",
    "P@A01@Anexo@A01.WMF@N@",
    "P@T01@Prueba@F01.WMF@N@",
    "C@T01@1000@1000@@7@@@T@I@N@@@5@a@N",
    "C@T01@1200@1000@@123@@@T@I@N@@@2@b@N",
    "C@T01@1400@1000@@12@@@T@I@N@@@3@c@N",
    "P@B01@Imagen@F01.WMF@S@",
    "C@B01@2000@3000@@5@@@B@D@N@@@3@Sello@N",
    "C@B01@1000@1200@@1@@@T@I@N@@@10@Nombre@N",
};

// Runs the processor against a recording printer. Members are destroyed in reverse order, so the
// processor goes first, while the recorders and the directory still exist.
class Impresion : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<const char*> lineas(std::begin(kDefinicion), std::end(kDefinicion));
        const auto f = dir.write("def.txt", prueba::fichero(lineas));
        ASSERT_TRUE(p->booCargar(rt::fromUtf8(f.string())));
        p->strRutaArchivo(rt::fromUtf8(prueba::muestras()));
        ASSERT_TRUE(p->booInicializarImpresora());
        // Empties the record, so that a test counts only the lines it causes itself.
        impresoras.clear();
    }
    std::vector<std::string> lineas() const { return impresoras.lines(); }
    std::vector<prueba::Texto> textos() const { return prueba::textos(lineas()); }
    size_t cuenta(const std::string& palabra) const { return prueba::de(lineas(), palabra).size(); }
    // The y a text of the current font is placed at for a field at y.
    int colocado(int y) {
        // The text is placed so that its bottom edge falls at y + 10 + 161. With a height of
        // 181.3, CLng(-20.3) is -20 and the text starts at y - 10. Measuring sets the processor's
        // font on the current printer, so a test that looks at the printer's own font must do that
        // before calling this.
        auto impresora = print::currentPrinter();
        impresora->fontName(p->strTipoLetra());
        impresora->fontSize(p->dblTamañoLetra());
        return y + 10 + rt::CLng(161 - impresora->textHeight(u"["));
    }
    std::vector<Str> titulos() {
        std::vector<Str> t;
        for (const auto& b : cajas.boxes()) t.push_back(b.title);
        return t;
    }
    Str muestra(const char* nombre) const { return rt::fromUtf8(prueba::muestras() + "/" + nombre); }

    print::TestPrinters impresoras{{print::TestPrinter{u"REC"}}};
    testsupport::TempDir dir{"printproc"};
    testsupport::RecordedBoxes cajas;
    rt::Ref<ClsProcesadorImpresion> p = prueba::procesador();
};

TEST_F(Impresion, ColocacionPorLaAlturaDelCorchete) {
    // Sizes on both sides of the default, one with a decimal comma. At 20 points a line is taller
    // than 171 twips, so the text has to start above the field's y.
    for (const char16_t* tam : {u"8", u"20", u"5,5"}) {
        p->TamañoLetra(tam);
        impresoras.clear();
        p->MAC_ImprimirPagina(prueba::datos({{1, "ANA"}, {2, "12"}}), u"F01");
        const auto t = textos();
        ASSERT_EQ(t.size(), 2u) << impresoras.text();
        EXPECT_EQ(t[0].texto, "ANA       ");
        EXPECT_EQ(t[0].x, 1200);
        EXPECT_EQ(t[0].y, colocado(1000));
        EXPECT_EQ(t[1].texto, "   12");
        EXPECT_EQ(t[1].y, colocado(1400));
        EXPECT_DOUBLE_EQ(std::stod(t[0].size), p->dblTamañoLetra());
        // The bottom of the line lies 171 twips below the field's y.
        auto impresora = print::currentPrinter();
        // CLng rounds the start to a whole twip, which can move the bottom edge by up to half a
        // twip.
        EXPECT_NEAR(t[0].y + impresora->textHeight(u"["), 1000 + 171, 0.5);
    }
}

// In the first call counter 2 has a value but is not vital, so it cannot make the page print;
// counter 1 is vital and blank.
TEST_F(Impresion, DecisionDeImprimirLaPagina) {
    // Not vital, no vital value: nothing at all, no page.
    p->MAC_ImprimirPagina(prueba::datos({{1, "   "}, {2, "12"}}), u"F01");
    EXPECT_TRUE(lineas().empty()) << impresoras.text();
    // A missing vital value is that field's box, still nothing printed.
    p->MAC_ImprimirPagina(prueba::coleccion(), u"F01");
    EXPECT_TRUE(lineas().empty());
    EXPECT_EQ(titulos(), std::vector<Str>{u"Valor Campo"});
    cajas.boxes().clear();
    // Always: background, no text for blank values, then a page break.
    p->MAC_ImprimirPagina(prueba::datos({{1, ""}, {2, ""}}), u"F01", true);
    EXPECT_EQ(cuenta("picture"), 1u);
    EXPECT_TRUE(textos().empty());
    // A vital value, or a vital page.
    p->MAC_ImprimirPagina(prueba::datos({{1, "ANA"}, {2, ""}}), u"F01");
    p->MAC_ImprimirPagina(prueba::datos({{1, ""}}), u"V01");
    p->FinalizarDocumento();
    // Three pages: the forced one, the one with ANA and the vital V01. The one text is ANA, since
    // the other values are blank.
    EXPECT_EQ(cuenta("page"), 3u) << impresoras.text();
    EXPECT_EQ(textos().size(), 1u);
    EXPECT_EQ(prueba::de(lineas(), "end"), std::vector<std::string>{"end pages=3"});
    EXPECT_TRUE(cajas.boxes().empty());
}

TEST_F(Impresion, ValorEnBlancoNoImprimeNiCambiaLaLetra) {
    auto impresora = print::currentPrinter();
    impresora->fontName(u"Arial");
    impresora->fontSize(12);
    // Printing is forced so that the fields are reached. A blank value has to be dropped before
    // the font is set, or the printer would no longer hold Arial 12.
    p->MAC_ImprimirPagina(prueba::datos({{1, "   "}, {2, "  "}}), u"F01", true);
    EXPECT_TRUE(textos().empty()) << impresoras.text();
    EXPECT_EQ(impresora->fontName(), u"Arial");
    EXPECT_EQ(impresora->fontSize(), 12);
    EXPECT_TRUE(cajas.boxes().empty());
}

TEST_F(Impresion, MarcaDeAguaCuatroVecesPorYYSuLeyenda) {
    p->strBorradorWMF(muestra("BORRADOR.WMF"));
    p->MAC_ImprimirPagina(prueba::datos({{1, "ANA"}, {2, "1"}}), u"F01");
    const auto l = lineas();
    const auto imagenes = prueba::de(l, "picture");
    ASSERT_EQ(imagenes.size(), 5u) << impresoras.text();
    EXPECT_NE(imagenes[0].find("x=0 y=0 "), std::string::npos);
    EXPECT_NE(imagenes[0].find("op=copy"), std::string::npos);
    EXPECT_NE(imagenes[0].find("F01.WMF"), std::string::npos);
    // Index 0 of the pictures is the background, so the loop looks at i + 1. The first watermark
    // lies in the page's corner, the others share x = 4000 and lie 5000 apart. They are combined
    // with op=and, which keeps the background under them, whereas the background itself is copied.
    const char* sitios[] = {"x=0 y=0 ", "x=4000 y=2000 ", "x=4000 y=7000 ", "x=4000 y=12000 "};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(imagenes[size_t(i + 1)].rfind(std::string("picture ") + sitios[i], 0), 0u) << imagenes[size_t(i + 1)];
        EXPECT_NE(imagenes[size_t(i + 1)].find("op=and"), std::string::npos);
        EXPECT_NE(imagenes[size_t(i + 1)].find("BORRADOR.WMF"), std::string::npos);
    }
    const auto t = textos();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].texto, "Ejemplar no válido para su presentación.");
    EXPECT_EQ(t[0].x, 0);
    EXPECT_EQ(t[0].y, 0);
    // The caption comes after the four drawings, the fields after it.
    EXPECT_LT(std::find(l.begin(), l.end(), imagenes[4]) - l.begin(),
              std::find_if(l.begin(), l.end(), [](const std::string& s) { return s.rfind("text", 0) == 0; }) - l.begin());
    // Every kind of page carries it.
    impresoras.clear();
    p->COL_ImprimirAnexo(prueba::coleccion(), u"A01");
    auto filas = prueba::coleccion();
    filas->Add(prueba::datos({{20, "X"}, {21, "1"}}));
    p->MAC_ImprimirListado(prueba::datos({{10, "T"}}), filas, u"L01", 10, u"Listado");
    p->ImprimirDePrueba(u"T01");
    size_t y = 0;
    for (const auto& s : prueba::de(lineas(), "picture")) y += s.find("op=and") != std::string::npos;
    // Four drawings for each of three pages: the annex without items, the listing of one row and
    // the test page.
    EXPECT_EQ(y, 12u) << impresoras.text();
    EXPECT_TRUE(cajas.boxes().empty());
}

TEST_F(Impresion, Listados) {
    // Ten rows fit on a page, so 25 rows need 3 pages and 20 rows exactly 2, without an empty
    // third. No rows means no page, even though the header has a value.
    struct {
        int filas;
        int paginas;
    } casos[] = {{25, 3}, {20, 2}, {5, 1}, {0, 0}};
    for (const auto& c : casos) {
        impresoras.clear();
        auto filas = prueba::coleccion();
        for (int i = 1; i <= c.filas; ++i)
            filas->Add(prueba::datos({{20, ("C" + std::to_string(i)).c_str()}, {21, std::to_string(i).c_str()}}));
        p->MAC_ImprimirListado(prueba::datos({{10, "TITULO"}}), filas, u"L01", 10, u"Listado");
        p->FinalizarDocumento();
        EXPECT_EQ(filas->Count(), 0) << c.filas;
        EXPECT_EQ(cuenta("page"), size_t(c.paginas)) << c.filas;
        if (c.paginas == 0) {
            EXPECT_TRUE(lineas().empty());
            continue;
        }
        EXPECT_EQ(prueba::de(lineas(), "end"), std::vector<std::string>{"end pages=" + std::to_string(c.paginas)});
        // Per page: the header, then each row's two fields at 200 twips apart,
        // starting again at row 1 on every page.
        int fila = 0, pagina = 0;
        for (const auto& l : lineas()) {
            // The page line comes before the content of its page, so the page number goes up and
            // the row count starts again here.
            if (l.rfind("page ", 0) == 0) {
                ++pagina;
                fila = 0;
                continue;
            }
            const auto t = prueba::textos({l});
            if (t.empty()) continue;
            if (t[0].texto == "TITULO              ") {
                EXPECT_EQ(t[0].y, colocado(1400));
                continue;
            }
            // x = 1200 is the first column, and it alone moves on to the next row; the second
            // column, at 6000, reuses the row number. This works because counter 20 stands before
            // 21 in the definition.
            if (t[0].x == 1200) {
                ++fila;
                // Rows run on across pages: page 3, row 5 is (3 - 1) * 10 + 5 = 25, printed as C25
                // and 10 - 1 - 2 = 7 blanks.
                const int n = (pagina - 1) * 10 + fila;
                EXPECT_EQ(t[0].texto, "C" + std::to_string(n) + std::string(size_t(10 - 1 - std::to_string(n).size()), ' '));
                EXPECT_EQ(t[0].y, colocado(3000 + (fila - 1) * 200)) << l;
            } else {
                EXPECT_EQ(t[0].x, 6000);
                EXPECT_EQ(t[0].y, colocado(3000 + (fila - 1) * 200)) << l;
            }
            EXPECT_LE(fila, 10);
        }
        EXPECT_EQ(textos().size(), size_t(c.paginas + 2 * c.filas));
    }
    EXPECT_TRUE(cajas.boxes().empty());
}

// The header's one vital field is blank, so the listing is left out whole: the 25 rows stay with
// the caller, and the open document goes on from ANA's page to LUIS's, 2 pages in one job.
TEST_F(Impresion, ListadoSinNadaQueImprimirNoConsumeNiDejaPaginasEnBlanco) {
    auto filas = prueba::coleccion();
    for (int i = 1; i <= 25; ++i) filas->Add(prueba::datos({{20, "C"}, {21, "1"}}));
    p->MAC_ImprimirPagina(prueba::datos({{1, "ANA"}, {2, "1"}}), u"F01");
    p->MAC_ImprimirListado(prueba::datos({{10, "  "}}), filas, u"L01", 10, u"Listado");
    p->MAC_ImprimirPagina(prueba::datos({{1, "LUIS"}, {2, "2"}}), u"F01");
    p->FinalizarDocumento();
    EXPECT_EQ(filas->Count(), 25);
    EXPECT_EQ(prueba::de(lineas(), "end"), std::vector<std::string>{"end pages=2"}) << impresoras.text();
    const auto t = textos();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[2].texto, "LUIS      ");
}

TEST_F(Impresion, ListadoDeTantasPaginasComoCabenEnDieciseisBitsTermina) {
    // 32767 listing pages of one row each: the page count's limit.  The
    // header is blank, so nothing prints and no row is consumed.
    auto filas = prueba::coleccion();
    // 32767 is the largest int16_t. A 16-bit page counter cannot step past it, so the point of the
    // test is that the call comes back at all.
    for (int i = 1; i <= 32767; ++i) filas->Add(prueba::datos({{20, "C"}}));
    p->MAC_ImprimirListado(prueba::datos({{10, " "}}), filas, u"L01", 1, u"Listado");
    EXPECT_EQ(filas->Count(), 32767);
    EXPECT_TRUE(lineas().empty());
    EXPECT_TRUE(cajas.boxes().empty());
}

TEST_F(Impresion, MaximoDeFilasCeroSeRechaza) {
    auto filas = prueba::coleccion();
    filas->Add(prueba::datos({{20, "C"}}));
    // A title of the test's own shows that the rejected call leaves the application title as it
    // was.
    rt::App::setTitle(u"Programa");
    p->MAC_ImprimirListado(prueba::datos({{10, "T"}}), filas, u"L01", 0, u"Listado");
    EXPECT_EQ(rt::App::Title(), u"Programa");
    EXPECT_EQ(titulos(), std::vector<Str>{u"Imprimir Documento"});
    EXPECT_NE(cajas.boxes()[0].prompt.find(u"al menos 1"), Str::npos);
    EXPECT_EQ(filas->Count(), 1);
    EXPECT_TRUE(lineas().empty());
    // A negative maximum gives no page.
    cajas.boxes().clear();
    p->MAC_ImprimirListado(prueba::datos({{10, "T"}}), filas, u"L01", -3, u"Listado");
    EXPECT_TRUE(cajas.boxes().empty());
    EXPECT_TRUE(lineas().empty());
    // The title is shared by the whole process, so it is cleared for the tests that follow.
    rt::App::setTitle(u"");
}

TEST_F(Impresion, AnexoConsumeSusElementos) {
    auto items = prueba::coleccion();
    // The arguments are x, y, alignment, length and text. Lower-case d aligns to the right as D
    // does; X is no alignment, so that item is not printed but still removed, which is why Count
    // reaches 0 with three texts.
    items->Add(prueba::anexo(1200, 1400, "I", 10, "UNO"));
    items->Add(prueba::anexo(1300, 1800, "d", 6, "DOS"));
    items->Add(prueba::anexo(1400, 2200, "X", 30, "NO SE IMPRIME"));
    items->Add(prueba::anexo(1500, 2600, "C", 7, "TRES"));
    p->COL_ImprimirAnexo(items, u"A01");
    p->FinalizarDocumento();
    EXPECT_EQ(items->Count(), 0);
    const auto t = textos();
    ASSERT_EQ(t.size(), 3u) << impresoras.text();
    EXPECT_EQ(t[0].texto, "UNO       ");
    EXPECT_EQ(t[0].x, 1200);
    EXPECT_EQ(t[0].y, colocado(1400));
    EXPECT_EQ(t[1].texto, "   DOS");
    EXPECT_EQ(t[1].x, 1300);
    // TRES in 7 leaves 3 blanks: 1 before and 2 after, the odd one going to the right.
    EXPECT_EQ(t[2].texto, " TRES  ");
    EXPECT_EQ(t[2].y, colocado(2600));
    EXPECT_EQ(cuenta("picture"), 1u);
    EXPECT_TRUE(cajas.boxes().empty());

    // No items: the background alone on its page; a broken item is shown
    // and consumed like the others.
    impresoras.clear();
    // The first item will be text where a collection is expected. The second has value, alignment
    // and length but no position, and still prints, at x = 0. Together they give three boxes, so
    // one item can report more than one failure.
    auto malos = prueba::coleccion();
    malos->Add(Str(u"no es un elemento"));
    auto incompleto = prueba::coleccion();
    incompleto->Add(Str(u"SOLO"), Str(u"K_VALOR"));
    incompleto->Add(Str(u"I"), Str(u"K_ALIN"));
    incompleto->Add(int32_t{4}, Str(u"K_LON"));
    malos->Add(incompleto);
    p->COL_ImprimirAnexo(prueba::coleccion(), u"A01");
    p->COL_ImprimirAnexo(malos, u"A01");
    p->FinalizarDocumento();
    EXPECT_EQ(malos->Count(), 0);
    EXPECT_EQ(prueba::de(lineas(), "end"), std::vector<std::string>{"end pages=2"});
    const auto t2 = textos();
    ASSERT_EQ(t2.size(), 1u) << impresoras.text();
    EXPECT_EQ(t2[0].texto, "SOLO");
    EXPECT_EQ(t2[0].x, 0);
    EXPECT_EQ(titulos(), (std::vector<Str>{u"Imprimir Anexo", u"Imprimir Anexo", u"Imprimir Anexo"}));
}

TEST_F(Impresion, PaginaDePrueba) {
    // The test value is the counter followed by X up to the field's length: 7 in 5 is 7XXXX and 12
    // in 3 is 12X. 123 does not fit in 2, so XX stands in its place. The lower-case code still
    // finds T01.
    p->ImprimirDePrueba(u"t01");
    const auto t = textos();
    ASSERT_EQ(t.size(), 3u) << impresoras.text();
    EXPECT_EQ(t[0].texto, "7XXXX");
    EXPECT_EQ(t[1].texto, "XX");
    EXPECT_EQ(t[2].texto, "12X");
    EXPECT_EQ(t[2].y, colocado(1400));
    // The test page ends the document itself, on one page.
    EXPECT_EQ(prueba::de(lineas(), "end"), std::vector<std::string>{"end pages=1"});
    EXPECT_TRUE(cajas.boxes().empty());
}

TEST_F(Impresion, TituloDeLaAplicacionNombraElTrabajoYSeRestaura) {
    rt::App::setTitle(u"Programa");
    // The given title is the application's title only during the call. The job is named when the
    // document starts, so the title can be restored while the document is still open.
    p->ImprimirPagina(prueba::datos({{1, "ANA"}, {2, "1"}}), u"F01", u"Declaración 1");
    EXPECT_EQ(rt::App::Title(), u"Programa");
    p->FinalizarDocumento();
    auto filas = prueba::coleccion();
    filas->Add(prueba::datos({{20, "X"}, {21, "1"}}));
    p->MAC_ImprimirListado(prueba::datos({{10, "T"}}), filas, u"L01", 10, u"Listado 2");
    EXPECT_EQ(rt::App::Title(), u"Programa");
    p->FinalizarDocumento();
    // A call that fails has to restore the title as well, and it starts no job, hence the two
    // starts counted below.
    p->ImprimirPagina(prueba::coleccion(), u"NOHAY", u"Otro");
    p->MAC_ImprimirListado(prueba::coleccion(), filas, u"NOHAY", 10, u"Otro");
    EXPECT_EQ(rt::App::Title(), u"Programa");
    const auto inicios = prueba::de(lineas(), "start");
    ASSERT_EQ(inicios.size(), 2u);
    EXPECT_NE(inicios[0].find("job=\"Declaración 1\""), std::string::npos) << inicios[0];
    EXPECT_NE(inicios[1].find("job=\"Listado 2\""), std::string::npos) << inicios[1];
    rt::App::setTitle(u"");
}

TEST_F(Impresion, PaginaQueNoEstaCargada) {
    struct {
        std::function<void()> llamada;
        const char16_t* titulo;
    } casos[] = {
        {[&] { p->ImprimirDePrueba(u"Z9"); }, u"Impresion de prueba"},
        {[&] { p->COL_ImprimirAnexo(prueba::coleccion(), u"Z9"); }, u"Imprimir Documento"},
        {[&] { p->MAC_ImprimirPagina(prueba::coleccion(), u"Z9", true); }, u"Imprimir Documento"},
        {[&] { p->ImprimirPagina(prueba::coleccion(), u"Z9", u"T", true); }, u"Imprimir Documento"},
        {[&] { p->MAC_ImprimirListado(prueba::coleccion(), prueba::coleccion(), u"Z9", 10, u"T"); },
         u"Imprimir Documento"},
    };
    for (const auto& c : casos) {
        cajas.boxes().clear();
        c.llamada();
        // Two boxes in a fixed order: first the one with the method's title, then the one naming
        // the missing code. ASSERT keeps the indexing below from running when one is absent.
        ASSERT_EQ(cajas.boxes().size(), 2u);
        EXPECT_EQ(cajas.boxes()[0].title, Str(c.titulo));
        EXPECT_EQ(cajas.boxes()[0].style, ui::vbInformation);
        EXPECT_EQ(cajas.boxes()[1].prompt, u"No se encuentra la página cuyo código es 'Z9'");
        EXPECT_EQ(cajas.boxes()[1].title, u"");
        EXPECT_EQ(cajas.boxes()[1].style, ui::vbInformation);
    }
    EXPECT_TRUE(lineas().empty());
}

TEST_F(Impresion, CampoDeImagen) {
    const auto bmp = dir.write("sello.bmp", prueba::bmp(20, 10));
    const auto roto = dir.write("roto.bmp", "esto no es una imagen");
    // Paths that give no picture: a missing file, a directory, text in a .bmp, a device whose data
    // never ends, so that reading it to the end would hang, and no path at all.
    const Str casos[] = {rt::fromUtf8(dir.host("no-existe.bmp")), rt::fromUtf8(dir.path().string()),
                         rt::fromUtf8(roto.string()), u"/dev/zero", u""};
    for (const auto& ruta : casos) {
        impresoras.clear();
        cajas.boxes().clear();
        // B01 draws its picture before counter 1, so ANA appears only if the failed picture did
        // not end the page.
        p->MAC_ImprimirPagina(prueba::datos({{5, rt::toUtf8(ruta).c_str()}, {1, "ANA"}}), u"B01");
        // The field fails alone: the page and its other field print.
        EXPECT_EQ(cuenta("picture"), 1u) << u8(ruta);
        EXPECT_EQ(textos().size(), 1u) << u8(ruta);
        // An empty path counts as a blank value and is passed over without a box.
        if (ruta.empty()) {
            EXPECT_TRUE(cajas.boxes().empty());
            continue;
        }
        ASSERT_EQ(titulos(), std::vector<Str>{u"Imprimir Campo"}) << u8(ruta);
        EXPECT_TRUE(cajas.boxes()[0].prompt.ends_with(u" Contador '5'"));
    }
    impresoras.clear();
    cajas.boxes().clear();
    p->MAC_ImprimirPagina(prueba::datos({{5, (" " + bmp.string() + " ").c_str()}, {1, "ANA"}}), u"B01");
    const auto imagenes = prueba::de(lineas(), "picture");
    ASSERT_EQ(imagenes.size(), 2u);
    // The picture starts where a text of the field would, by the same font height, and the blanks
    // around its path did no harm. 20 by 10 pixels come to just under 15 twips a pixel, hence
    // 299.96 by 149.98.
    EXPECT_EQ(imagenes[1].rfind("picture x=3000 y=" + std::to_string(colocado(2000)) + " w=299.96 h=149.98 ", 0), 0u)
        << imagenes[1];
    EXPECT_NE(imagenes[1].find("kind=bitmap op=copy"), std::string::npos);
    EXPECT_TRUE(cajas.boxes().empty());
}

TEST_F(Impresion, FondoQueFaltaNoImpideElResto) {
    p->strRutaArchivo(rt::fromUtf8(dir.host("no-hay")));
    p->strBorradorWMF(muestra("BORRADOR.WMF"));
    // The folder does not exist, so the background gives one box; the four watermark drawings, the
    // caption and the two fields still print.
    p->MAC_ImprimirPagina(prueba::datos({{1, "ANA"}, {2, "1"}}), u"F01");
    EXPECT_EQ(titulos(), std::vector<Str>{u"Imprimir Preimpreso"});
    EXPECT_EQ(cuenta("picture"), 4u);
    EXPECT_EQ(textos().size(), 3u);
}

TEST_F(Impresion, TipoDeLetraQueLaImpresoraNoTiene) {
    print::TestPrinters sinCourier({print::TestPrinter{u"SIN"}.lacking(u"Courier New")});
    ASSERT_TRUE(p->booInicializarImpresora());
    p->MAC_ImprimirPagina(prueba::datos({{1, "ANA"}, {2, "1"}}), u"V01");
    const auto t = prueba::textos(sinCourier.lines());
    ASSERT_EQ(t.size(), 1u) << sinCourier.text();
    // The processor has to settle for another font whose name begins with COURIER; the test leaves
    // open which one, so it compares the beginning alone.
    EXPECT_EQ(u8(rt::UCase(rt::fromUtf8(t[0].font))).rfind("COURIER", 0), 0u) << t[0].font;
    EXPECT_NE(t[0].font, "Courier New");
    // Only the beginning is compared: "COURIER" is met by "Courier New".
    impresoras.clear();
    print::TestPrinters conCourier({print::TestPrinter{u"CON"}});
    p->TipoLetra(u"courier");
    p->MAC_ImprimirPagina(prueba::datos({{1, "ANA"}}), u"V01");
    const auto t2 = prueba::textos(conCourier.lines());
    ASSERT_EQ(t2.size(), 1u);
    EXPECT_EQ(u8(rt::UCase(rt::fromUtf8(t2[0].font))).rfind("COURIER", 0), 0u) << t2[0].font;
}

TEST_F(Impresion, FinDeDocumentoQueFalla) {
    print::TestPrinters falla({print::TestPrinter{u"MAL"}.failingEndDoc()});
    p->MAC_ImprimirPagina(prueba::datos({{1, "ANA"}}), u"V01");
    // The failing end of the document reaches the user as a box and does not come out of the call
    // as an error.
    p->FinalizarDocumento();
    EXPECT_EQ(titulos(), std::vector<Str>{u"Finalizar Documento"});
    // Nothing to send is no failure.
    cajas.boxes().clear();
    p->FinalizarDocumento();
    EXPECT_TRUE(cajas.boxes().empty());
}

TEST(Seleccion, ImpresoraPorNombreSinMayusculas) {
    testsupport::RecordedBoxes cajas;
    // Two names differ only in case, and neither is written like Laser 1. Once the name is
    // trimmed, the first match in the list wins.
    print::TestPrinters lista({print::TestPrinter{u"Alfa"}, print::TestPrinter{u"laser 1"},
                               print::TestPrinter{u"LASER 1"}});
    auto p = prueba::procesador();
    p->strImpresora(u"  Laser 1  ");
    EXPECT_TRUE(p->booInicializarImpresora());
    EXPECT_EQ(print::currentPrinter()->deviceName(), u"laser 1");
    EXPECT_TRUE(cajas.boxes().empty());
    // No name keeps the current printer.
    print::setCurrentPrinter(print::printers()[0]);
    p->strImpresora(u"");
    EXPECT_TRUE(p->booInicializarImpresora());
    EXPECT_EQ(print::currentPrinter()->deviceName(), u"Alfa");
    // A name that matches no printer: printing goes on where it was, and
    // the user is told.
    p->strImpresora(u"Beta");
    // The answer true says that there is a printer to print on, not that the one asked for was
    // found.
    EXPECT_TRUE(p->booInicializarImpresora());
    EXPECT_EQ(print::currentPrinter()->deviceName(), u"Alfa");
    ASSERT_EQ(cajas.boxes().size(), 1u);
    EXPECT_EQ(cajas.boxes()[0].title, u"Error Impresora");
    EXPECT_EQ(cajas.boxes()[0].prompt, u"No se encuentra la impresora 'Beta'. Se imprimirá en 'Alfa'.");
    // Orientation goes to the printer; one it does not take is shown.
    cajas.boxes().clear();
    p->strImpresora(u"");
    p->lngOrientacion(2);
    EXPECT_TRUE(p->booInicializarImpresora());
    EXPECT_EQ(print::currentPrinter()->orientation(), 2);
    p->lngOrientacion(7);
    // A refused orientation is shown but does not make initialising fail.
    EXPECT_TRUE(p->booInicializarImpresora());
    EXPECT_EQ(std::vector<Str>{cajas.boxes().at(0).title}, std::vector<Str>{u"Inicializar Impresora"});
}

TEST(Seleccion, SinImpresorasInstaladas) {
    testsupport::RecordedBoxes cajas;
    print::TestPrinters ninguna(std::vector<print::TestPrinter>{});
    auto p = prueba::procesador();
    // Without printers the answer is false and no box appears, whether or not a name was given.
    EXPECT_FALSE(p->booInicializarImpresora());
    p->strImpresora(u"PDF");
    EXPECT_FALSE(p->booInicializarImpresora());
    EXPECT_TRUE(cajas.boxes().empty());
}

}  // namespace
