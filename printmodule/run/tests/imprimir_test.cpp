// The print job of a return on a recording printer: which pages print, in
// which order, over which background, with which values at which places.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <limits>
#include <regex>
#include <sstream>

#include "../../data/tests/pdf_prueba.h"
#include "../../../platform/print/tests/wmf_builder.h"
#include "Imprimir.h"
#include "clsImpresora.h"
#include "print/recording.h"
#include "rt/text.h"
#include "run_prueba.h"
#include "vista_prueba.h"

namespace {

using prueba::Str;
using torvalen::clsGrupo817;
namespace fs = prueba::fs;

// One text the printer drew: its place and its characters, trailing blanks
// left out.
struct Texto {
    int x = 0;
    int y = 0;
    std::string texto;
    // Places have to match exactly. Leading blanks count, so a right-aligned value also shows its
    // padding.
    bool operator==(const Texto& o) const { return x == o.x && y == o.y && texto == o.texto; }
};

// Lets a failed comparison print the texts in readable form instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Texto& t) {
    return os << "(" << t.x << "," << t.y << ",\"" << t.texto << "\")";
}

// One page of the recording: its background's file (empty when none was
// painted), the pictures and the texts in the order they were drawn.
struct Pagina {
    std::string fondo;
    // Whole lines of the recording, with the background's own line among them, so a page with a
    // background and two blocks has three.
    std::vector<std::string> imagenes;
    std::vector<Texto> textos;
    // Compares whole texts, not parts of them: a value cut to its width is not found under its
    // full form.
    bool tiene(const std::string& t) const {
        for (const Texto& x : textos)
            if (x.texto == t) return true;
        return false;
    }
    int veces(const std::string& t) const {
        int n = 0;
        for (const Texto& x : textos) n += x.texto == t;
        return n;
    }
};

// An empty value padded to its width becomes an empty string here, which is how the expected lists
// write a blank row.
std::string sinBlancosFinales(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Rebuilds the pages from the recording's lines. A page line opens a new entry and the pictures
// and texts after it go to that entry; whatever comes before the first page is left out, as are
// lines of other kinds.
std::vector<Pagina> paginas(const std::vector<std::string>& lineas) {
    static const std::regex texto(R"re(^text x=(-?\d+) y=(-?\d+) .* opaque=\d "(.*)"$)re");
    static const std::regex fichero(R"re(file="([^"]*)")re");
    std::vector<Pagina> out;
    for (const std::string& l : lineas) {
        std::smatch m;
        if (l.rfind("page ", 0) == 0) {
            out.emplace_back();
        } else if (l.rfind("picture ", 0) == 0 && !out.empty()) {
            // When the line names no file the search leaves the match empty, and the name below
            // becomes an empty string.
            std::regex_search(l, m, fichero);
            const std::string nombre = m.size() > 1 ? fs::path(m[1].str()).filename().string() : std::string();
            // Only a metafile that is the first picture of its page counts as the background. The
            // test has to run before the line is added below, or the list would never be empty
            // here.
            if (out.back().fondo.empty() && out.back().imagenes.empty() && l.find("kind=wmf") != std::string::npos)
                out.back().fondo = nombre;
            out.back().imagenes.push_back(l);
        } else if (std::regex_match(l, m, texto) && !out.empty()) {
            std::string t = m[3].str();
            // The recording doubles quotation marks inside a text. One of each pair is removed and
            // the search goes on after the one kept, so four marks in a row become two and not
            // one.
            for (size_t i = t.find("\"\""); i != std::string::npos; i = t.find("\"\"", i + 1)) t.erase(i, 1);
            out.back().textos.push_back({std::stoi(m[1].str()), std::stoi(m[2].str()), sinBlancosFinales(t)});
        }
    }
    return out;
}

// Reduces a run to the order of its pages; a page without a background stays in the list as an
// empty string, so the count of pages is checked as well.
std::vector<std::string> fondos(const std::vector<Pagina>& ps) {
    std::vector<std::string> out;
    for (const Pagina& p : ps) out.push_back(p.fondo);
    return out;
}

// Builds a return as a tree of groups (root, declaration, case file, form model), prints it on a
// recording printer and reads the result back as pages. A test first stores values with poner and
// sets the control's options, then starts the print, and at last compares pages, boxes and the
// error log. The values printed come from the groups, so the tree has to be complete before the
// print starts.
class Impresion : public prueba::Ejecucion {
protected:
    void SetUp() override {
        prueba::Ejecucion::SetUp();
        cargarTablas();
        torvalen::Globals& gl = g();
        if (!gl.gobjMensajesLista) gl.gobjMensajesLista = rt::makeRef<torvalen::clsMensajesLista>();
        // A fatal failure in SetUp keeps the test body from running, so no test prints without its
        // message list.
        ASSERT_TRUE(gl.gobjMensajesLista->booIniciar(prueba::kTab + u"MEN_KX.TAB"));
        // The printer in use is the recording one.
        gl.gobjImpresora = rt::makeRef<torvalen::clsImpresora>();
        gl.gstrDirImp = rt::fromUtf8(PM_SAMPLES_DIR "/_IMP/");
        control().strNf_Log_Errores(rt::fromUtf8(prueba::win(dir / "ERRORES.LOG")));
        // The default run is official, with one copy of kind 0 and two of kind 1; kind 2 has no
        // count of its own here.
        control().booOficial(true);
        control().intNum_Copias_Adm(1);
        control().intNum_Copias_Int(2);
        // These globals outlive a test, so without the reset the counts of the test before would
        // carry over.
        torvalen::gintContadorEjemplares = 0;
        torvalen::gbooPrimeraPagina = true;
    }

    // A new group under the parent (the root when none).
    rt::Ref<clsGrupo817> grupo(const rt::Ref<clsGrupo817>& padre) { return padre->objNuevoSubGrupo(); }

    // Stores a value of the group.
    void poner(const rt::Ref<clsGrupo817>& grupo, const Str& nombre, const Str& valor, int16_t sub = 0) {
        // The data master works on one list of values at a time, so the group's list is selected
        // before the item is looked up. It stays selected afterwards: whoever reads a value next
        // has to select its own list first.
        g().gobjMaestroDatos->objValores(grupo->objValores());
        auto d = g().gobjMaestroDatos->objDato_Nombre(nombre);
        ASSERT_TRUE(d) << rt::toUtf8(nombre);
        // Index 0 takes the call without an index, so a loop from 0 stores its first value as the
        // plain one. A failed check here leaves this helper but not the calling test.
        ASSERT_TRUE(sub == 0 ? d->booAddValor(valor) : d->booAddValor(valor, sub)) << rt::toUtf8(nombre);
    }

    // A presenter (the root) with one declaration, its case file and one
    // form model with one transferor.
    void retornoConPresentador() {
        raiz()->booPresentador(true);
        poner(raiz(), u"NIF_PRE", u"B12345674");
        poner(raiz(), u"NOMBRE_PRE", u"GESTORIA PRESENTADORA SL");
        declaracion = grupo(raiz());
        poner(declaracion, u"NOMBRE_DEC", u"DECLARANTE PRIMERO");
        expediente = grupo(declaracion);
        poner(expediente, u"NUM_EXPEDIENTE_EXP", u"0000000077");
        modelo = grupo(expediente);
        poner(modelo, u"NOMBRE_MOD", u"SUJETO PASIVO UNO");
        poner(modelo, u"NOMBRE_TRA", u"TRANSMITENTE CERO");
        // A single transferor fits on page 01, so this return has no continuation page until a
        // test raises a count.
        modelo->intNumTransmitentes(1);
    }

    rt::Ref<clsGrupo817> raiz() { return g().gobjGrupo817; }

    // With a presenter, the declarations are the root's subgroups and the root itself is passed as
    // the presenter. A return without one is passed as a list that holds the root, with an empty
    // second argument.
    void imprimirConPresentador() { torvalen::Imprimir_Datos(raiz()->colSubGrupos(), raiz()); }

    // Parses the whole recording again at each call, so the result covers what has been printed up
    // to then.
    std::vector<Pagina> paginasImpresas() { return paginas(impresoras.lines()); }

    // The sample's page files in a folder of the test, with this table for
    // page 02.
    void carpetaPaginas(const std::string& filas02) {
        const fs::path imp = dir / "_IMP";
        fs::create_directories(imp);
        // The folder has to be new: copying onto an existing file is an error, so this can be
        // called once in a test. The page 02 table is written after the copy so that it replaces
        // the sample's.
        for (const auto& e : fs::directory_iterator(PM_SAMPLES_DIR "/_IMP")) fs::copy_file(e.path(), imp / e.path().filename());
        prueba::escribir(imp / "DEF81702.TAB",
                         "# page 02\r\nF0_CON_VAL@F0_POS_HOR@F0_POS_VER@F0_ATR_VIT@F0_PAR_ALI@F0_PAR_LON\r\n" + filas02 +
                             "# end\r\n");
        g().gstrDirImp = rt::fromUtf8(prueba::win(imp)) + u"\\";
    }

    std::string log() { return prueba::leer(dir / "ERRORES.LOG"); }
    // Records of the log with the catalogue entry's external code.
    int registros(const Str& codigo) {
        // The log holds the external code, so the catalogue translates the internal one first.
        // Both sides are trimmed because the field in the log has a fixed width.
        const Str externo = rt::Trim(control().objListaErrores()->objError(codigo)->strClave_Externa());
        std::istringstream in(log());
        int n = 0;
        // A record starts with E01 and has its code in the four characters from position 40. The
        // length is tested first, since taking a part that starts past the end of a short line
        // would throw.
        for (std::string l; std::getline(in, l);)
            if (l.size() > 44 && l.compare(0, 3, "E01") == 0 && rt::Trim(rt::fromAnsi(l.substr(40, 4))) == externo) ++n;
        return n;
    }

    print::TestPrinters impresoras;
    rt::Ref<clsGrupo817> declaracion, expediente, modelo;
};

TEST_F(Impresion, OfficialRunPrintsCoversEachCopyKindAndItsBarcodePages) {
    auto generador = rt::makeRef<camino::PdfPrueba>();
    // The generator counts how often the block images are deleted, which is checked after the
    // print.
    control().objPDF(generador);
    retornoConPresentador();
    imprimirConPresentador();
    // the block images go at the end of the job
    EXPECT_EQ(generador->borrados, 1);
    const std::vector<Pagina> ps = paginasImpresas();
    // covers, kind 0 with its barcode page, two copies of kind 1 without,
    // kind 2 with its barcode page
    EXPECT_EQ(fondos(ps), (std::vector<std::string>{"KX81705.WMF", "KX81704.WMF", "KX81701.WMF", "KX81703.WMF",
                                                    "KX81701.WMF", "KX81701.WMF", "KX81701.WMF", "KX81703.WMF"}));
    const std::vector<std::string> lineas = impresoras.lines();
    ASSERT_FALSE(lineas.empty());
    // One job holds all of them: two covers, two pages of kind 0, two of kind 1 and two of kind 2.
    EXPECT_EQ(lineas.back(), "end pages=8");
    ASSERT_EQ(ps.size(), 8u);

    // page 04 is overprinted with the first case file
    EXPECT_TRUE(ps[1].tiene("GESTORIA PRESENTADORA SL"));
    EXPECT_TRUE(ps[1].tiene("0000000077"));
    EXPECT_FALSE(ps[0].tiene("0000000077"));
    // page 01 in its four passes: declaration, case file, presenter, form
    // model with its first transferor
    for (const char* t : {"DECLARANTE PRIMERO", "0000000077", "GESTORIA PRESENTADORA SL", "SUJETO PASIVO UNO",
                          "TRANSMITENTE CERO"})
        EXPECT_TRUE(ps[2].tiene(t)) << t;
    // the captions of each kind, in Spanish and Basque
    EXPECT_TRUE(ps[0].tiene("Ejemplar para la Administración"));
    EXPECT_TRUE(ps[0].tiene("Administrazioarentzako alea"));
    EXPECT_TRUE(ps[2].tiene("Ejemplar para la Administración"));
    EXPECT_TRUE(ps[3].tiene("Ejemplar para la Administración"));
    EXPECT_TRUE(ps[4].tiene("Ejemplar para el interesado"));
    EXPECT_TRUE(ps[5].tiene("Interesdunarentzako alea"));
    EXPECT_TRUE(ps[6].tiene("Ejemplar para la entidad colaboradora"));
    EXPECT_TRUE(ps[7].tiene("Ejemplar para la entidad colaboradora"));
    // the barcode page carries the root's values
    EXPECT_TRUE(ps[3].tiene("GESTORIA PRESENTADORA SL"));
    // Here the root is the presenter, so the declarant's name, stored one level below, does not
    // reach the barcode page.
    EXPECT_FALSE(ps[3].tiene("DECLARANTE PRIMERO"));
    // Counts the copy kinds and not the copies: page 01 was printed four times, but for three
    // kinds.
    EXPECT_EQ(torvalen::gintContadorEjemplares, 3);
    EXPECT_TRUE(cajas->boxes.empty());
    EXPECT_EQ(log(), "");
}

TEST_F(Impresion, BothCountsZeroPrintOnlyTheCoversOfTheFirstKind) {
    retornoConPresentador();
    control().intNum_Copias_Adm(0);
    control().intNum_Copias_Int(0);
    imprimirConPresentador();
    // Without copies there is no page 01 and no barcode page either, and the later kinds print
    // nothing, not even a cover.
    EXPECT_EQ(fondos(paginasImpresas()), (std::vector<std::string>{"KX81705.WMF", "KX81704.WMF"}));
    EXPECT_EQ(impresoras.lines().back(), "end pages=2");
}

TEST_F(Impresion, RunThatIsNotOfficialPrintsOneCopyWithItsBarcodePage) {
    retornoConPresentador();
    control().booOficial(false);
    // The count of three is there to be ignored: one form page is printed all the same.
    control().intNum_Copias_Adm(3);
    imprimirConPresentador();
    const std::vector<Pagina> ps = paginasImpresas();
    EXPECT_EQ(fondos(ps),
              (std::vector<std::string>{"KX81705.WMF", "KX81704.WMF", "KX81701.WMF", "KX81703.WMF"}));
    for (const Pagina& p : ps) EXPECT_TRUE(p.tiene("Ejemplar sin validez oficial")) << p.fondo;
    // The copy counter belongs to official runs and stays where SetUp put it.
    EXPECT_EQ(torvalen::gintContadorEjemplares, 0);
}

TEST_F(Impresion, ReturnWithoutPresenterHasItsOwnCoverAndNoPresenterPass) {
    poner(raiz(), u"NOMBRE_DEC", u"DECLARANTE SOLO");
    auto exp = grupo(raiz());
    poner(exp, u"NUM_EXPEDIENTE_EXP", u"0000000005");
    auto mod = grupo(exp);
    poner(mod, u"NOMBRE_MOD", u"SUJETO SOLO");
    control().booOficial(false);
    // The root is the declaration itself here, so it travels inside a list of one and the
    // presenter is left empty.
    auto lista = rt::makeRef<rt::Collection>();
    lista->Add(rt::Variant(raiz()));
    torvalen::Imprimir_Datos(lista, {});
    const std::vector<Pagina> ps = paginasImpresas();
    // One cover takes the place of the two that a presenter gets.
    EXPECT_EQ(fondos(ps), (std::vector<std::string>{"KX81706.WMF", "KX81701.WMF", "KX81703.WMF"}));
    ASSERT_EQ(ps.size(), 3u);
    EXPECT_TRUE(ps[0].tiene("DECLARANTE SOLO"));
    EXPECT_TRUE(ps[1].tiene("DECLARANTE SOLO"));
    EXPECT_TRUE(ps[1].tiene("0000000005"));
    EXPECT_TRUE(ps[1].tiene("SUJETO SOLO"));
    // The barcode page prints the root's values again, and without a presenter those are the
    // declarant's.
    EXPECT_TRUE(ps[2].tiene("DECLARANTE SOLO"));
    EXPECT_TRUE(cajas->boxes.empty());
}

TEST_F(Impresion, FirstDeclarationWithoutCaseFileKeepsTheRestOfTheCopyKind) {
    raiz()->booPresentador(true);
    poner(raiz(), u"NOMBRE_PRE", u"GESTORIA PRESENTADORA SL");
    auto vacia = grupo(raiz());
    poner(vacia, u"NOMBRE_DEC", u"SIN EXPEDIENTE");
    auto segunda = grupo(raiz());
    poner(segunda, u"NOMBRE_DEC", u"CON EXPEDIENTE");
    auto exp = grupo(segunda);
    poner(exp, u"NUM_EXPEDIENTE_EXP", u"0000000099");
    // The result is not needed: the case file keeps its new form model, which has no values but is
    // enough for a page 01 to print.
    grupo(exp);
    control().booOficial(false);
    imprimirConPresentador();
    const std::vector<Pagina> ps = paginasImpresas();
    EXPECT_EQ(fondos(ps),
              (std::vector<std::string>{"KX81705.WMF", "KX81704.WMF", "KX81701.WMF", "KX81703.WMF"}));
    ASSERT_EQ(ps.size(), 4u);
    // page 04 keeps the presenter's values alone
    EXPECT_TRUE(ps[1].tiene("GESTORIA PRESENTADORA SL"));
    EXPECT_FALSE(ps[1].tiene("0000000099"));
    EXPECT_TRUE(ps[2].tiene("CON EXPEDIENTE"));
    EXPECT_TRUE(cajas->boxes.empty());
    // A declaration without a case file is passed over without an error, unlike a presenter
    // without any declaration.
    EXPECT_EQ(registros(u"G3"), 0);
}

// A presenter whose return holds no declaration (its records came after
// the declaration, which the root then took for its own) prints no form:
// the run says so and does not count the return as printed.
TEST_F(Impresion, PresenterWithoutDeclarationIsReportedAndNotPrinted) {
    raiz()->booPresentador(true);
    poner(raiz(), u"NOMBRE_PRE", u"GESTORIA PRESENTADORA SL");
    control().booOficial(false);
    imprimirConPresentador();
    const std::vector<Pagina> ps = paginasImpresas();
    // The covers are printed before the lack of a declaration is noticed, so they are in the job
    // although no form follows.
    EXPECT_EQ(fondos(ps), (std::vector<std::string>{"KX81705.WMF", "KX81704.WMF"}));
    ASSERT_EQ(cajas->boxes.size(), 1u);
    EXPECT_EQ(cajas->boxes[0].title, u"[PRODAT10]Imprimir_Modelo");
    EXPECT_EQ(registros(u"G3"), 1);
    EXPECT_TRUE(control().booError_Grave());
}

// A progress window whose user clicks cancel as soon as the footer shows
// the administration copy's caption, that is while kind 0 prints.
class VistaQueCancela : public prueba::VistaGrabada {
public:
    // The base is initialised before the member, so it gets its copy of the pointer before the
    // pointer is moved from. Both then share one state, which the test reads as well.
    explicit VistaQueCancela(std::shared_ptr<Estado> e) : VistaGrabada(e), e_(std::move(e)) {}
    void Etiquetas(const Str& m, const Str& c, const Str& p) override {
        VistaGrabada::Etiquetas(m, c, p);
        // The same footer can be sent again with later refreshes; the flag keeps this to a single
        // click.
        if (!clicado_ && p == u"Ejemplar para la Administraci\u00F3n") {
            clicado_ = true;
            ++e_->clics;
        }
    }

private:
    std::shared_ptr<Estado> e_;
    bool clicado_ = false;
};

// Runs the print job with a window that cancels itself. All views share the one state, so the test
// can read the clicks without holding a view.
class ImpresionCancelada : public Impresion {
protected:
    void SetUp() override {
        // every progress window of the run gets this view
        torvalen::clsFormProceso::setFabricaVista([e = estado] { return std::make_unique<VistaQueCancela>(e); });
        // Comes after the factory is set, so that a window created during this step already gets
        // the cancelling view.
        Impresion::SetUp();
    }
    void TearDown() override {
        Impresion::TearDown();
        // The factory is static and would otherwise stay in force for the tests that follow. It is
        // reset after the base has finished, in the reverse order of SetUp.
        torvalen::clsFormProceso::setFabricaVista(nullptr);
    }
    std::shared_ptr<prueba::VistaGrabada::Estado> estado = std::make_shared<prueba::VistaGrabada::Estado>();
};

TEST_F(ImpresionCancelada, CancelDuringTheFirstKindEndsTheJobAfterIt) {
    rt::Ref<torvalen::clsFormProceso> ventana = control().objVentana();
    ASSERT_TRUE(ventana);
    // An inactive or unshown window ignores its refreshes, so the click would never be seen
    // without these two calls.
    ventana->booActivo(true);
    ventana->Mostrar();
    // The answer has to be queued before the print starts, because the question comes up in the
    // middle of it.
    cajas->answers.push_back(ui::vbYes);
    auto generador = rt::makeRef<camino::PdfPrueba>();
    control().objPDF(generador);
    retornoConPresentador();
    imprimirConPresentador();
    // The click was taken by a refresh during the print and is not left waiting.
    EXPECT_EQ(estado->clics, 0);
    // the block images stay until the end of the return, which deletes them
    EXPECT_EQ(generador->borrados, 0);
    // After a cancelled print the end of the return does the deleting, so the count is checked
    // both before and after this call.
    control().Declaracion_Terminar();
    EXPECT_EQ(generador->borrados, 1);
    ASSERT_EQ(cajas->boxes.size(), 1u);
    // The low four bits hold the buttons; the mask takes away the icon, which is not checked here.
    EXPECT_EQ(cajas->boxes[0].style & 0xF, ui::vbYesNo);
    EXPECT_TRUE(control().booProceso_Cancelado());
    // kind 0 finishes with its barcode page; kinds 1 and 2 never start
    const std::vector<Pagina> ps = paginasImpresas();
    EXPECT_EQ(fondos(ps),
              (std::vector<std::string>{"KX81705.WMF", "KX81704.WMF", "KX81701.WMF", "KX81703.WMF"}));
    // the pages made are a whole job
    EXPECT_EQ(impresoras.lines().back(), "end pages=4");
    // Kind 0 was completed and counted before the cancel took effect.
    EXPECT_EQ(torvalen::gintContadorEjemplares, 1);
}

// A continuation page whose places the test knows.
const char* const kPagina02 =
    "903@9000@300@C@I@3\r\n"
    "404@1000@300@C@I@10\r\n"
    "421@1000@1000@M@C@1\r\n"
    "601@1000@2000@1@I@20\r\n"
    "601@1000@2500@2@I@20\r\n"
    "615@5000@2000@U@D@16\r\n"
    "501@1000@8000@3@I@9\r\n"
    "501@1000@8600@4@I@9\r\n"
    "502@3000@8000@T@I@20\r\n"
    "425@1000@11000@N@C@1\r\n"
    "705@1000@12000@R@I@5\r\n";

TEST_F(Impresion, ContinuationPagesCarryFourUrbanOneRusticAndThreeTransferorsEach) {
    // The markers 1 and 2 give the urban rows a step of 2500 - 2000 = 500, and 3 and 4 give the
    // transferor rows 8600 - 8000 = 600.
    carpetaPaginas(kPagina02);
    retornoConPresentador();
    control().booOficial(false);
    poner(modelo, u"URB_MODAL1", u"X");
    poner(modelo, u"RUS_MODAL1", u"X");
    for (int16_t i = 0; i < 5; ++i) {
        poner(modelo, u"REF_CATASTRAL_URB", u"URB" + rt::fromUtf8(std::to_string(i)), i);
        // Stored as 1000.00, the value prints as 1.000,00, aligned to the right in 16 places:
        // eight blanks and eight characters.
        poner(modelo, u"VALOR_URB", rt::fromUtf8(std::to_string(i + 1)) + u"000.00", i);
    }
    for (int16_t i = 0; i < 4; ++i) {
        poner(modelo, u"NIF_TRA", u"T" + rt::fromUtf8(std::to_string(i)), i);
        poner(modelo, u"NOMBRE_TRA", u"NOMBRE T" + rt::fromUtf8(std::to_string(i)), i);
    }
    poner(modelo, u"NUM_PARCELA_RUS", u"P0");
    // Five urban properties need two pages, one rustic property one, and four transferors one, as
    // the first is on page 01. The larger number, two, is the number of continuation pages.
    modelo->intNumUrbanos(5);
    modelo->intNumRusticos(1);
    modelo->intNumTransmitentes(4);
    imprimirConPresentador();
    const std::vector<Pagina> ps = paginasImpresas();
    ASSERT_EQ(fondos(ps), (std::vector<std::string>{"KX81705.WMF", "KX81704.WMF", "KX81701.WMF", "KX81702.WMF",
                                                    "KX81702.WMF", "KX81703.WMF"}));
    // urban block, then rustic, then transferors, each with the header lines
    const std::vector<Texto> primera = {
        {9000, 300, "-2"}, {1000, 300, "SUJETO PAS"}, {1000, 1000, "X"},
        {1000, 2000, "URB0"}, {1000, 2500, "URB1"}, {1000, 3000, "URB2"}, {1000, 3500, "URB3"},
        {5000, 2000, "        1.000,00"}, {5000, 2500, "        2.000,00"},
        {5000, 3000, "        3.000,00"}, {5000, 3500, "        4.000,00"},
        {9000, 300, "-2"}, {1000, 300, "SUJETO PAS"}, {1000, 11000, "X"}, {1000, 12000, "P0"},
        {9000, 300, "-2"}, {1000, 300, "SUJETO PAS"},
        {1000, 8000, "T1"}, {1000, 8600, "T2"}, {1000, 9200, "T3"},
        {3000, 8000, "NOMBRE T1"}, {3000, 8600, "NOMBRE T2"}, {3000, 9200, "NOMBRE T3"},
    };
    // Within a block a table line prints all its rows before the next line starts, so the four
    // references come before the four values. The lines marked 2 and 4 give the step and print
    // nothing themselves. T0 is missing because it belongs to page 01.
    EXPECT_EQ(ps[3].textos, primera);
    // the fifth property alone, then three empty rows
    const std::vector<Texto> segunda = {
        {9000, 300, "-3"}, {1000, 300, "SUJETO PAS"}, {1000, 1000, "X"},
        {1000, 2000, "URB4"}, {1000, 2500, ""}, {1000, 3000, ""}, {1000, 3500, ""},
        {5000, 2000, "        5.000,00"}, {5000, 2500, ""}, {5000, 3000, ""}, {5000, 3500, ""},
    };
    // The second page has neither a rustic nor a transferor block, and so their header lines are
    // missing too. Rows without a property are still drawn, as blanks.
    EXPECT_EQ(ps[4].textos, segunda);
    // the mark of the last continuation page stays in the form model's list
    g().gobjMaestroDatos->objValores(modelo->objValores());
    // Continuation pages are numbered from -2, so the second one leaves -3 behind.
    EXPECT_EQ(g().gobjMaestroDatos->objDato_Nombre(u"PAG_DOS")->strValor(), u"-3");
    EXPECT_TRUE(cajas->boxes.empty());
}

// Times a file was opened, watched from outside the process's own files.
// Its reads are watched too: the queue merges an event with the one before
// it when they are the same, and every open is followed by a read.
class Aperturas {
public:
    // Non-blocking, so that contar can empty the queue and come back when nothing is left instead
    // of waiting for the next event.
    explicit Aperturas(const fs::path& fichero) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0) inotify_add_watch(fd_, fichero.c_str(), IN_OPEN | IN_ACCESS);
    }
    ~Aperturas() {
        if (fd_ >= 0) close(fd_);
    }
    // A copy would close the same descriptor a second time.
    Aperturas(const Aperturas&) = delete;
    Aperturas& operator=(const Aperturas&) = delete;
    bool vigilando() const { return fd_ >= 0; }
    // Empties the queue and adds to the total, so a second call returns the earlier openings plus
    // the new ones.
    int contar() {
        // The events are read in place through a cast pointer, which needs the buffer aligned as
        // they are.
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;)
            for (ssize_t i = 0; i < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + i);
                // Reads are in the queue to keep two openings apart and are not counted.
                veces_ += (e->mask & IN_OPEN) != 0;
                // An event has a variable length: its fixed part and then as many bytes of name as
                // len says.
                i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        return veces_;
    }

private:
    int fd_;
    int veces_ = 0;
};

TEST_F(Impresion, ContinuationPageReadsItsLayoutOnceABlockAndOnceARowStep) {
    carpetaPaginas(kPagina02);
    retornoConPresentador();
    control().booOficial(false);
    for (int16_t i = 0; i < 4; ++i) poner(modelo, u"REF_CATASTRAL_URB", u"URB" + rt::fromUtf8(std::to_string(i)), i);
    for (int16_t i = 0; i < 4; ++i) poner(modelo, u"NIF_TRA", u"T" + rt::fromUtf8(std::to_string(i)), i);
    // Four urban properties and transferors 1 to 3 fill both blocks of one page exactly, so no
    // second page adds openings.
    modelo->intNumUrbanos(4);
    modelo->intNumTransmitentes(4);
    // The watch starts after the folder has been written and before the print, so the openings
    // counted are those of the print alone.
    Aperturas aperturas(dir / "_IMP" / "DEF81702.TAB");
    ASSERT_TRUE(aperturas.vigilando());
    imprimirConPresentador();
    const std::vector<Pagina> ps = paginasImpresas();
    ASSERT_EQ(fondos(ps), (std::vector<std::string>{"KX81705.WMF", "KX81704.WMF", "KX81701.WMF", "KX81702.WMF",
                                                    "KX81703.WMF"}));
    EXPECT_TRUE(ps[3].tiene("URB3"));
    EXPECT_TRUE(ps[3].tiene("T3"));
    // one continuation page with an urban and a transferor block (no rustic
    // property): each block once, and its row step once, however many rows
    // and lines it prints
    EXPECT_EQ(aperturas.contar(), 2 + 2);
    EXPECT_TRUE(cajas->boxes.empty());
}

TEST_F(Impresion, SevenTransferorsFillTwoContinuationPages) {
    carpetaPaginas(kPagina02);
    retornoConPresentador();
    control().booOficial(false);
    for (int16_t i = 0; i < 7; ++i) poner(modelo, u"NIF_TRA", u"T" + rt::fromUtf8(std::to_string(i)), i);
    modelo->intNumTransmitentes(7);
    imprimirConPresentador();
    const std::vector<Pagina> ps = paginasImpresas();
    // Two covers, page 01, two continuation pages and the barcode page. Six transferors remain
    // after the first, three to a page.
    ASSERT_EQ(ps.size(), 6u);
    EXPECT_EQ(ps[3].fondo, "KX81702.WMF");
    EXPECT_EQ(ps[4].fondo, "KX81702.WMF");
    // the names hold only transferor 0's: their rows print empty
    const std::vector<Texto> primera = {{9000, 300, "-2"}, {1000, 300, "SUJETO PAS"}, {1000, 8000, "T1"},
                                        {1000, 8600, "T2"},  {1000, 9200, "T3"},       {3000, 8000, ""},
                                        {3000, 8600, ""},    {3000, 9200, ""}};
    const std::vector<Texto> segunda = {{9000, 300, "-3"}, {1000, 300, "SUJETO PAS"}, {1000, 8000, "T4"},
                                        {1000, 8600, "T5"},  {1000, 9200, "T6"},       {3000, 8000, ""},
                                        {3000, 8600, ""},    {3000, 9200, ""}};
    EXPECT_EQ(ps[3].textos, primera);
    EXPECT_EQ(ps[4].textos, segunda);
    // transferor 0 is on page 01
    EXPECT_TRUE(ps[2].tiene("T0"));
    EXPECT_FALSE(ps[3].tiene("T0"));
}

TEST_F(Impresion, AsManyRusticPropertiesAsAFormModelCanCountEndAfterTheirLastPage) {
    // With no lines in the table, the continuation pages have no text and the test measures the
    // number of pages alone.
    carpetaPaginas("");
    // a background that costs nothing to draw, for the many pages
    prueba::escribir(dir / "_IMP" / "KX81702.WMF", wmftest::Builder(0, 0, 100, 100, 1440).bytes());
    retornoConPresentador();
    control().booOficial(false);
    // 32767 is the largest value of the type, so a page counter of the same type could not step
    // past the last page to end its loop.
    modelo->intNumRusticos(std::numeric_limits<int16_t>::max());
    imprimirConPresentador();
    // the two covers, page 01, one continuation page a property, the
    // barcode page
    EXPECT_EQ(impresoras.lines().back(), "end pages=" + std::to_string(3 + 32767 + 1));
}

TEST_F(Impresion, WithoutRowMarkersEveryRowPrintsAtTheLinesOwnHeight) {
    // The urban block has its first marker but not the second, and the transferor block has
    // neither. Both steps are therefore 0 and all rows land on the height of their line.
    carpetaPaginas(
        "601@1000@2000@1@I@20\r\n"
        "501@1000@8000@T@I@9\r\n");
    retornoConPresentador();
    control().booOficial(false);
    for (int16_t i = 0; i < 3; ++i) poner(modelo, u"REF_CATASTRAL_URB", u"URB" + rt::fromUtf8(std::to_string(i)), i);
    for (int16_t i = 0; i < 3; ++i) poner(modelo, u"NIF_TRA", u"T" + rt::fromUtf8(std::to_string(i)), i);
    modelo->intNumUrbanos(3);
    modelo->intNumTransmitentes(3);
    imprimirConPresentador();
    const std::vector<Pagina> ps = paginasImpresas();
    ASSERT_EQ(ps.size(), 5u);
    const std::vector<Texto> esperado = {{1000, 2000, "URB0"}, {1000, 2000, "URB1"}, {1000, 2000, "URB2"},
                                         {1000, 2000, ""},     {1000, 8000, "T1"},   {1000, 8000, "T2"},
                                         {1000, 8000, ""}};
    // The blocks keep their full number of rows: three properties and one blank, then two
    // transferors and one blank.
    EXPECT_EQ(ps[3].textos, esperado);
}

TEST_F(Impresion, MissingBackgroundIsOneReportAndThePageStillPrints) {
    carpetaPaginas("");
    fs::remove(dir / "_IMP" / "KX81701.WMF");
    retornoConPresentador();
    control().booOficial(false);
    imprimirConPresentador();
    const std::vector<Pagina> ps = paginasImpresas();
    // The page keeps its place in the job with an empty name for its background.
    EXPECT_EQ(fondos(ps), (std::vector<std::string>{"KX81705.WMF", "KX81704.WMF", "", "KX81703.WMF"}));
    ASSERT_EQ(ps.size(), 4u);
    EXPECT_TRUE(ps[2].tiene("DECLARANTE PRIMERO"));
    EXPECT_TRUE(ps[2].tiene("SUJETO PASIVO UNO"));
    // Page 01 is printed in four passes, yet the missing file is reported a single time.
    ASSERT_EQ(cajas->boxes.size(), 1u);
    EXPECT_EQ(cajas->boxes[0].title, u"[IMPGEN10]Imprimir_Documento");
    EXPECT_EQ(registros(u"G3"), 1);
}

TEST_F(Impresion, ContinuationPageWithoutItsBackgroundStillCarriesTheBlock) {
    carpetaPaginas(kPagina02);
    fs::remove(dir / "_IMP" / "KX81702.WMF");
    retornoConPresentador();
    control().booOficial(false);
    poner(modelo, u"REF_CATASTRAL_URB", u"URB0");
    modelo->intNumUrbanos(1);
    imprimirConPresentador();
    const std::vector<Pagina> ps = paginasImpresas();
    // The page of the block is still started without its background; otherwise there would be four
    // pages and not five.
    EXPECT_EQ(fondos(ps), (std::vector<std::string>{"KX81705.WMF", "KX81704.WMF", "KX81701.WMF", "", "KX81703.WMF"}));
    ASSERT_EQ(ps.size(), 5u);
    EXPECT_TRUE(ps[3].tiene("URB0"));
    EXPECT_TRUE(ps[3].tiene("-2"));
    ASSERT_EQ(cajas->boxes.size(), 1u);
    // The report comes from the block's own method here, not from the one that prints page 01.
    EXPECT_EQ(cajas->boxes[0].title, u"[IMPGEN10]Imprimir_Urbanas");
    EXPECT_EQ(registros(u"G3"), 1);
}

TEST_F(Impresion, RowsPastTheLastPlaceAPositionCanHoldAreReportedNotWrappedRound) {
    carpetaPaginas(
        "601@1000@2147483000@1@I@20\r\n"
        "601@1000@2147483500@2@I@20\r\n"
        "501@1000@2147483000@3@I@9\r\n"
        "501@1000@2147483500@4@I@9\r\n");
    retornoConPresentador();
    control().booOficial(false);
    // The rows are 500 apart from 2147483000 on. The second is at 2147483500, still within the
    // limit of 2147483647, but the third would be at 2147484000.
    for (int16_t i = 0; i < 4; ++i) {
        poner(modelo, u"REF_CATASTRAL_URB", u"URB" + rt::fromUtf8(std::to_string(i)), i);
        poner(modelo, u"NIF_TRA", u"T" + rt::fromUtf8(std::to_string(i)), i);
    }
    modelo->intNumUrbanos(4);
    modelo->intNumTransmitentes(4);
    imprimirConPresentador();
    // each block prints its rows up to the last place there is and reports
    // the next one
    std::vector<Str> titulos;
    for (const ui::BoxRecord& b : cajas->boxes) {
        titulos.push_back(b.title);
        EXPECT_EQ(b.prompt, u"Overflow (6)");
    }
    // One box from each block, in this order: the overflow ends the urban block but does not keep
    // the transferors from printing.
    EXPECT_EQ(titulos, (std::vector<Str>{u"[IMPGEN10]Imprimir_Urbanas", u"[IMPGEN10]Imprimir_Transmitentes"}));
    auto impreso = [&](const std::string& texto) {
        for (const Pagina& p : paginasImpresas())
            if (p.tiene(texto)) return true;
        return false;
    };
    // A place that had wrapped round would show up as a negative height.
    for (const Pagina& p : paginasImpresas())
        for (const Texto& t : p.textos) EXPECT_GE(t.y, 0) << t;
    EXPECT_TRUE(impreso("URB1"));
    EXPECT_FALSE(impreso("URB2"));
    // T2 is the second row of its block and T3 the third, because the block starts at T1.
    EXPECT_TRUE(impreso("T2"));
    EXPECT_FALSE(impreso("T3"));
}

TEST_F(Impresion, LineOfAnUnknownItemIsReportedAndTheNextLinesPrint) {
    const fs::path imp = dir / "_IMP";
    // This folder holds the background and the table of page 03 and nothing else, which is enough
    // because the test prints that page alone.
    fs::create_directories(imp);
    fs::copy_file(PM_SAMPLES_DIR "/_IMP/KX81703.WMF", imp / "KX81703.WMF");
    prueba::escribir(imp / "DEF81703.TAB",
                     "F0_CON_VAL@F0_POS_HOR@F0_POS_VER@F0_ATR_VIT@F0_PAR_ALI@F0_PAR_LON\r\n"
                     "102@100@100@V@I@9\r\n"
                     "999@100@200@V@I@9\r\n"
                     "103@100@300@V@X@0\r\n"
                     "# end\r\n");
    g().gstrDirImp = rt::fromUtf8(prueba::win(imp)) + u"\\";
    retornoConPresentador();
    // The last value stored left the form model's list selected, yet the page prints the root's
    // values. As the page is printed on its own here, FinDoc ends the job before the recording is
    // read.
    torvalen::Imprimir_PDF();
    g().gobjImpresora->FinDoc();
    const std::vector<Pagina> ps = paginasImpresas();
    ASSERT_EQ(ps.size(), 1u);
    // the alignment X prints the value as it is
    const std::vector<Texto> esperado = {{100, 100, "B12345674"}, {100, 300, "GESTORIA PRESENTADORA SL"}};
    // The unknown item 999 leaves a gap at height 200. The line after it has width 0, which would
    // cut the name to nothing under I, D or C.
    EXPECT_EQ(ps[0].textos, esperado);
    ASSERT_FALSE(cajas->boxes.empty());
    EXPECT_EQ(cajas->boxes.back().title, u"[IMPGEN10]Cargar_Pagina");
    EXPECT_EQ(registros(u"G3"), 1);
}

// A 1-bit bitmap of 100 x 100 pixels at 3937 pixels per metre (100 dpi).
std::string bloque() {
    // 100 pixels of one bit take 13 bytes, and the rows of a bitmap are filled up to a multiple of
    // four, hence 16.
    const int w = 100, h = 100, fila = 16;
    std::string b;
    // Numbers in a bitmap file are stored with the low byte first; u32 writes its low half first
    // for the same reason.
    auto u16 = [&](uint16_t v) { b.push_back(char(v & 0xFF)); b.push_back(char(v >> 8)); };
    auto u32 = [&](uint32_t v) { u16(uint16_t(v & 0xFFFF)); u16(uint16_t(v >> 16)); };
    b += "BM";
    // The file header, the information header, two palette entries of four bytes and the pixels:
    // 14 + 40 + 8 + 1600 = 1662 bytes.
    u32(14 + 40 + 8 + fila * h);
    u32(0);
    // The pixels start right after the palette, at byte 62.
    u32(14 + 40 + 8);
    u32(40);
    u32(w);
    u32(h);
    u16(1);
    // One bit per pixel, so the palette below has two entries, black and white.
    u16(1);
    u32(0);
    u32(fila * h);
    u32(3937);
    u32(3937);
    u32(2);
    u32(0);
    u32(0x00000000);
    u32(0x00FFFFFF);
    // The two byte values alternate along a row and change places every ten rows, which gives a
    // pattern of blocks.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < fila; ++x) b.push_back(char((y / 10 + x) % 2 ? 0xF0 : 0x0F));
    return b;
}

TEST_F(Impresion, BarcodeItemsPrintTheirBlockImagesAtTheirOwnSize) {
    retornoConPresentador();
    prueba::escribir(dir / "BLOQUE1.BMP", bloque());
    prueba::escribir(dir / "BLOQUE2.BMP", bloque());
    // The value of the item is the path of the image and not its content, so the file has to exist
    // when the page prints.
    poner(raiz(), u"BLOQUE_PDF1", rt::fromUtf8(prueba::win(dir / "BLOQUE1.BMP")));
    poner(raiz(), u"BLOQUE_PDF2", rt::fromUtf8(prueba::win(dir / "BLOQUE2.BMP")));
    torvalen::Imprimir_PDF();
    g().gobjImpresora->FinDoc();
    const std::vector<Pagina> ps = paginasImpresas();
    ASSERT_EQ(ps.size(), 1u);
    EXPECT_EQ(ps[0].fondo, "KX81703.WMF");
    // the background, then the two blocks at their places; blocks 3 to 8
    // hold nothing and print nothing
    ASSERT_EQ(ps[0].imagenes.size(), 3u);
    for (int n = 1; n <= 2; ++n) {
        const std::string& l = ps[0].imagenes[n];
        // 100 pixels at 100 per inch are one inch, which is 1440 twips; the size comes from the
        // image's own resolution.
        EXPECT_NE(l.find(" w=1440 h=1440 kind=bitmap op=copy"), std::string::npos) << l;
        EXPECT_NE(l.find("BLOQUE" + std::to_string(n) + ".BMP"), std::string::npos) << l;
    }
    EXPECT_TRUE(cajas->boxes.empty());
}

}  // namespace
