// Reading a data file into the group tree and the content file, line by
// line, with the sample tables.
#include <gtest/gtest.h>

#include <functional>

#include "FuncionesBasicas.h"
#include "Proceso_Datos.h"
#include "rt/faults.h"
#include "rt/path.h"
#include "run_prueba.h"
#include "vista_prueba.h"

namespace {

using prueba::Str;
using torvalen::clsGrupo817;

std::vector<std::string> lineas(const std::string& texto) {
    std::vector<std::string> r;
    size_t i = 0;
    while (i < texto.size()) {
        size_t fin = texto.find("\r\n", i);
        if (fin == std::string::npos) fin = texto.size();
        r.push_back(texto.substr(i, fin - i));
        i = fin + 2;
    }
    return r;
}

std::string unir(const std::vector<std::string>& l, const std::string& fin = "\r\n", bool ultimo = true) {
    std::string r;
    for (size_t i = 0; i < l.size(); ++i) {
        r += l[i];
        if (ultimo || i + 1 < l.size()) r += fin;
    }
    return r;
}

// Passes the record road's calls through to the run's, and calls a hook
// each time a record asks for its input layouts.
class ServiciosEspia : public torvalen::RunServices {
public:
    explicit ServiciosEspia(torvalen::RunServices& r) : r_(r) {}
    std::function<void()> alCargar;
    rt::Ref<torvalen::clsFormato> objFormato() override {
        if (alCargar) alCargar();
        return r_.objFormato();
    }
    rt::Ref<torvalen::clsFormato> objFormatoSalida() override { return r_.objFormatoSalida(); }
    rt::Ref<torvalen::clsMaestroDatos> objMaestroDatos() override { return r_.objMaestroDatos(); }
    rt::Ref<TORVALEN_SVC::_clsPDF> objPDF() override { return r_.objPDF(); }
    bool booError_Logico(const Str& c, const std::optional<Str>& d, const std::optional<Str>& i) override {
        return r_.booError_Logico(c, d, i);
    }
    void Error_Desarrollo(const Str& o, const Str& d) override { r_.Error_Desarrollo(o, d); }
    void Error_Ejecucion(const Str& t) override { r_.Error_Ejecucion(t); }
    Str strQuitarDecimales(const Str& n, int16_t d) override { return r_.strQuitarDecimales(n, d); }
    bool booBorrarFichero(const Str& f) override { return r_.booBorrarFichero(f); }

private:
    torvalen::RunServices& r_;
};

class CargarDatos : public prueba::Ejecucion {
protected:
    prueba::VistasGrabadas vistas;
    std::vector<std::string> L;      // the sample data file's lines
    std::vector<std::string> C;      // its content file's lines

    void SetUp() override {
        prueba::Ejecucion::SetUp();
        cargarTablas();
        ASSERT_TRUE(g().gobjMensajesLista->booIniciar(prueba::kTab + u"MEN_KX.TAB"));
        L = lineas(prueba::leer(PM_SAMPLES_DIR "/DATOS817.TXT"));
        C = lineas(prueba::leer("data/CONTENIDO_15.TXT"));
        ASSERT_EQ(L.size(), 15u);
        ASSERT_EQ(C.size(), 15u);
    }
    void TearDown() override {
        rt::faults::disarm();
        prueba::Ejecucion::TearDown();
    }
    // Reads these bytes as the run's data file.
    void cargar(const std::string& datos, const std::string& mas = "") {
        prueba::escribir(dir / "DATOS.TXT", datos);
        ini("FICHERODATOS=" + prueba::win(dir / "DATOS.TXT") + "\r\nFICHEROERRORES=" + prueba::win(dir / "ERRORES.LOG") +
            "\r\n" + mas);
        ASSERT_TRUE(control().booLeer_ParametrosINI(prueba::u16(dir / "KX.INI"), u"817"));
        Proceso_Datos::Cargar_Datos();
    }
    std::vector<std::string> contenido() {
        const Str f = g().gobjGrupo817->strNF_Salida();
        if (f.empty()) return {};
        return lineas(prueba::leer(rt::resolvePath(f)));
    }
    std::vector<std::string> codigos() {
        std::vector<std::string> c;
        for (const std::string& l : lineas(prueba::leer(dir / "ERRORES.LOG")))
            if (l.size() > 44 && l.compare(0, 3, "E01") == 0) c.push_back(l.substr(40, 4));
        return c;
    }
    Str en(const rt::Ref<clsGrupo817>& grupo, const Str& item, int16_t sub = -1) {
        g().gobjMaestroDatos->objValores(grupo->objValores());
        rt::Ref<torvalen::clsDefinicionDato> d = g().gobjMaestroDatos->objDato_Nombre(item);
        return sub < 0 ? d->strValor() : d->strValorSubPartida(sub);
    }
    std::vector<std::string> primeros(size_t n) { return {C.begin(), C.begin() + static_cast<long>(n)}; }
};

TEST_F(CargarDatos, LineEndsBlankShortAndUnknownLinesAllGiveTheSameReturn) {
    std::vector<std::string> conRuido;
    for (size_t i = 0; i < L.size(); ++i) {
        conRuido.push_back(L[i]);
        if (i == 0) conRuido.insert(conRuido.end(), {"", "   ", "0817", "081799"});
        if (i == 3) conRuido.push_back("0817XX" + std::string(200, '1'));
        if (i == 7) conRuido.push_back("081706" + std::string(200, '0'));
    }
    const struct {
        const char* nombre;
        std::string datos;
    } casos[] = {
        {"CR LF", unir(L)},
        {"lone CR", unir(L, "\r")},
        {"lone LF", unir(L, "\n")},
        {"last line without line end", unir(L, "\r\n", false)},
        {"blank, short and unknown lines", unir(conRuido)},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        g().tearDown();
        prueba::fs::remove(dir / "ERRORES.LOG");
        g().setUp();
        cargarTablas();
        cargar(caso.datos, "LOGINICIO=N\r\n");
        EXPECT_FALSE(control().booError_Grave());
        EXPECT_EQ(contenido(), C);
        EXPECT_TRUE(codigos().empty());
        EXPECT_TRUE(cajas->boxes.empty());
        ASSERT_EQ(g().gobjGrupo817->intSubGrupos(), 2);
        // The rustic property of the last line is there whole.
        EXPECT_EQ(g().gobjGrupo817->objSubGrupo(2)->objSubGrupo(1)->objSubGrupo(1)->intNumRusticos(), 1);
    }
}

TEST_F(CargarDatos, TheWindowSaysItIsReading) {
    cargar(unir(L));
    EXPECT_EQ(control().objVentana()->intEstado(), 2);
    EXPECT_EQ(control().objVentana()->strMensaje(), u"Leyendo los datos de la declaraci\u00F3n...");
}

TEST_F(CargarDatos, ThreeTransferorsGiveSubItemsZeroToTwoAndLinesOneToThree) {
    // Presenter, declaration, case file, form model and its first
    // transferor three times over.
    cargar(unir({L[0], L[1], L[2], L[3], L[4], L[5], L[4]}));
    EXPECT_FALSE(control().booError_Grave());
    const rt::Ref<clsGrupo817> modelo = g().gobjGrupo817->objSubGrupo(1)->objSubGrupo(1)->objSubGrupo(1);
    EXPECT_EQ(modelo->intNumTransmitentes(), 3);
    EXPECT_EQ(en(modelo, u"NIF_TRA", 0), u"72345678Y");
    EXPECT_EQ(en(modelo, u"NIF_TRA", 1), u"72876543P");
    EXPECT_EQ(en(modelo, u"NIF_TRA", 2), u"72345678Y");
    EXPECT_EQ(en(modelo, u"NUM_TRANS_TRA"), u"3");
    const std::vector<std::string> c = contenido();
    ASSERT_EQ(c.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(c.begin(), c.begin() + 6), primeros(6));
    // The third is the first transferor's line built as number 3.
    EXPECT_EQ(c[6].size(), C[4].size());
}

TEST_F(CargarDatos, RecordsOutOfSequence) {
    const struct {
        const char* nombre;
        std::vector<std::string> datos;
        std::vector<std::string> codigos;
        size_t lineasContenido;
    } casos[] = {
        // G19: a case file before any declaration, and nothing is read after.
        {"case file first", {L[0], L[2], L[1]}, {"9019"}, 1},
        // G20: a form model before any case file.
        {"form model without case file", {L[0], L[1], L[3]}, {"9020"}, 2},
        // A transferor, an urban and a rustic property with no form model:
        // out of sequence too, never a crash.
        {"transferor without form model", {L[0], L[1], L[2], L[4]}, {"9020"}, 3},
        {"urban property without form model", {L[0], L[1], L[6]}, {"9020"}, 2},
        {"rustic property first", {L[7], L[0]}, {"9020"}, 0},
        // G18 too: a presenter after a declaration that came without one,
        // which would take the declaration's place in the root.
        {"presenter after its declaration", {L[1], L[2], L[3], L[0]}, {"9018"}, 0},
        // G18: a second declaration without presenter loads into the root.
        {"two declarations without presenter", {L[1], L[8]}, {"9018"}, 0},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        g().tearDown();
        prueba::fs::remove(dir / "ERRORES.LOG");
        cajas->boxes.clear();
        g().setUp();
        cargarTablas();
        cargar(unir(caso.datos), "LOGINICIO=N\r\n");
        EXPECT_TRUE(control().booError_Grave());
        EXPECT_EQ(codigos(), caso.codigos);
        EXPECT_EQ(contenido(), primeros(caso.lineasContenido));
        EXPECT_TRUE(cajas->boxes.empty());
    }
    // Without presenter the root is the declaration, and there is no
    // content file.
    EXPECT_FALSE(g().gobjGrupo817->booPresentador());
    EXPECT_EQ(g().gobjGrupo817->intSubGrupos(), 0);
    EXPECT_EQ(g().gobjGrupo817->strNF_Salida(), u"");
}

TEST_F(CargarDatos, OemTextIsConvertedOnlyWhenTheRunSaysAscii) {
    // "é" in code page 850 is 0x82: an E once converted, a blank when read
    // as Windows-1252.
    std::string presentador = L[0];
    const size_t p = presentador.find("GESTORIA");
    ASSERT_NE(p, std::string::npos);
    presentador.replace(p, 8, "GEST\x82RIA");
    for (const char* formato : {"ASCII", "ANSI", "ascii"}) {
        SCOPED_TRACE(formato);
        g().tearDown();
        g().setUp();
        cargarTablas();
        cargar(unir({presentador, L[1]}), std::string("FORMATODATOS=") + formato + "\r\n");
        EXPECT_EQ(rt::Trim(en(g().gobjGrupo817, u"NOMBRE_PRE")),
                  std::string(formato) == "ASCII" ? u"GESTERIA ARABA SL" : u"GEST RIA ARABA SL");
    }
}

TEST_F(CargarDatos, ACancelStopsBeforeTheNextLine) {
    // Confirmed while the declaration loads: nothing after it is read.
    ServiciosEspia espia(torvalen::runServices());
    int cargas = 0;
    espia.alCargar = [&] {
        if (++cargas == 2) control().objVentana()->booCancelado(true);
    };
    torvalen::RunServices* antes = torvalen::setRunServices(&espia);
    cargar(unir(L));
    torvalen::setRunServices(antes);
    EXPECT_TRUE(control().booProceso_Cancelado());
    EXPECT_EQ(g().gobjGrupo817->intSubGrupos(), 1);
    EXPECT_EQ(g().gobjGrupo817->objSubGrupo(1)->intSubGrupos(), 0);
    // What was loaded stays, and the content file is closed.
    EXPECT_EQ(contenido(), primeros(2));
    EXPECT_FALSE(g().gobjGrupo817->booPrintSalidaPDF(u"x"));
}

TEST_F(CargarDatos, ACancelConfirmedAtTheFirstRefreshReadsNothing) {
    control().objVentana()->Mostrar();
    vistas.ultima().clics = 1;
    cajas->answers = {ui::vbYes};
    cargar(unir(L));
    EXPECT_TRUE(control().booProceso_Cancelado());
    EXPECT_EQ(g().gobjGrupo817->strNF_Salida(), u"");
    EXPECT_FALSE(g().gobjGrupo817->booPresentador());
}

TEST_F(CargarDatos, ASecondPresenterKeepsOneContentFile) {
    cargar(unir({L[0], L[1], L[0], L[8]}));
    EXPECT_FALSE(control().booError_Grave());
    const Str nombre = g().gobjGrupo817->strNF_Salida();
    ASSERT_FALSE(nombre.empty());
    const std::vector<std::string> c = contenido();
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0], C[0]);
    EXPECT_EQ(c[2], C[0]);
    // Releasing the root leaves nothing behind.
    const std::string fichero = rt::resolvePath(nombre);
    g().tearDown();
    EXPECT_FALSE(prueba::fs::exists(fichero));
    g().setUp();
}

TEST_F(CargarDatos, AMissingDataFileIsARunTimeError) {
    ini("FICHERODATOS=" + prueba::win(dir / "NOHAY.TXT") + "\r\nFICHEROERRORES=" + prueba::win(dir / "ERRORES.LOG") +
        "\r\nLOGINICIO=N\r\n");
    ASSERT_TRUE(control().booLeer_ParametrosINI(prueba::u16(dir / "KX.INI"), u"817"));
    Proceso_Datos::Cargar_Datos();
    ASSERT_EQ(cajas->boxes.size(), 1u);
    EXPECT_EQ(cajas->boxes[0].title, u"[PRODAT10]Cargar_Datos");
    EXPECT_EQ(cajas->boxes[0].style, ui::vbInformation);
    EXPECT_EQ(codigos(), std::vector<std::string>{"9003"});
    EXPECT_EQ(g().gobjGrupo817->strNF_Salida(), u"");
}

TEST_F(CargarDatos, AReadFailureStopsTheReadingAndTheReturnIsNotPrinted) {
    // The first read goes through, the next one fails for good.
    rt::faults::arm(rt::faults::Op::Read, 57, 300, rt::faults::always);
    cargar(unir(L), "LOGINICIO=N\r\nERRORGRAVEACTIVO=N\r\n");
    rt::faults::disarm();
    EXPECT_TRUE(control().booError_Grave());
    ASSERT_FALSE(cajas->boxes.empty());
    EXPECT_EQ(cajas->boxes[0].title, u"ObtenerLineaFichero");
    EXPECT_EQ(codigos(), std::vector<std::string>{"9003"});
    // The presenter was read whole.
    EXPECT_EQ(contenido(), primeros(1));
}

TEST_F(CargarDatos, AContentLineThatCannotBeWrittenStopsTheReadingAndTheReturnIsNotPrinted) {
    // The disk fills up at the third content line: the content file would
    // lack it, so the return must not be sealed and printed, whatever the
    // grave switch says.
    rt::faults::arm(rt::faults::Op::Write, 61, 2);
    cargar(unir(L), "LOGINICIO=N\r\nERRORGRAVEACTIVO=N\r\n");
    rt::faults::disarm();
    EXPECT_TRUE(control().booError_Grave());
    ASSERT_FALSE(cajas->boxes.empty());
    EXPECT_EQ(cajas->boxes[0].title, u"[PRODAT10]Cargar_Datos");
    EXPECT_EQ(codigos(), std::vector<std::string>{"9003"});
    EXPECT_EQ(contenido(), primeros(2));
}

}  // namespace
