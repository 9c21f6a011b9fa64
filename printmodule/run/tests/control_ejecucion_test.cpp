// The run and return brackets of the run control object: the outcome keys,
// the counters, the records of the error log and the release in its order.
#include <gtest/gtest.h>

#include <regex>

#include "FuncionesBasicas.h"
#include "rt/path.h"
#include "../../data/tests/pdf_prueba.h"
#include "run_prueba.h"
#include "vista_prueba.h"

namespace {

using prueba::fs::path;
using prueba::Str;

// One "E01" record: return number, external code, group, description.
struct Registro {
    // The values stay as text just as the record holds them, so a number keeps its leading zeros
    // ("00001") and only the description loses its padding.
    std::string numero, codigo, grupo, texto;
};

// SetUp loads the tables but leaves the INI to each test, because the extra lines differ. A test
// that rebuilds the objects with g().setUp() has to call cargarTablas() again before it logs
// anything.
class Brackets : public prueba::Ejecucion {
protected:
    prueba::VistasGrabadas vistas;

    void SetUp() override {
        prueba::Ejecucion::SetUp();
        cargarTablas();
    }
    // The data file has a bare name and the log a full path; extra lines go last. A failed
    // ASSERT_TRUE leaves only this helper, so the calling test carries on after it.
    void leerIni(const std::string& mas = "") {
        prueba::escribir(dir / "DATOS.TXT", "0817");
        ini("FICHERODATOS=DATOS.TXT\r\nFICHEROERRORES=" + prueba::win(dir / "ERRORES.LOG") + "\r\n" + mas);
        ASSERT_TRUE(control().booLeer_ParametrosINI(prueba::u16(dir / "KX.INI"), u"817"));
    }
    // Reads the file again on each call, so it sees what the run has written there. "(nada)" tells
    // a key that was never written from one written as "0".
    Str clave(const Str& k) {
        return FuncionesBasicas::INI_strLeerString(prueba::u16(dir / "KX.INI"), u"Parametros", k, u"(nada)");
    }
    // Picks the records out of the log by fixed columns: 3 for the mark, 5 number, 32 not looked
    // at here, 4 code, 3 group and 250 description, 297 in all. They come back in the order they
    // were written.
    std::vector<Registro> registros() {
        std::vector<Registro> r;
        std::string todo = prueba::leer(dir / "ERRORES.LOG");
        size_t i = 0;
        while (i < todo.size()) {
            const size_t fin = todo.find("\r\n", i);
            const std::string l = todo.substr(i, fin - i);
            i = fin + 2;
            // Plain log lines share the file with the records; the exact length and the mark tell
            // them apart.
            if (l.size() != 297 || l.compare(0, 3, "E01") != 0) continue;
            std::string t = l.substr(47);
            // For a description of blanks alone find_last_not_of gives npos, and npos + 1 wraps to
            // 0, so the whole text is erased.
            t.erase(t.find_last_not_of(' ') + 1);
            r.push_back({l.substr(3, 5), l.substr(40, 4), l.substr(44, 3), t});
        }
        return r;
    }
    std::vector<std::string> codigos() {
        std::vector<std::string> c;
        for (const Registro& r : registros()) c.push_back(r.codigo);
        return c;
    }
};

// Follows one return through the whole bracket. FINPROCESO is missing until the run starts, then
// stays "N" until the run is closed, which is how a reader of the INI can tell a finished run.
TEST_F(Brackets, AGraveRunWritesNThenSAndCountsTheReturnAsNotPrinted) {
    leerIni();
    EXPECT_EQ(clave(u"FINPROCESO"), u"(nada)");
    control().ProcesoDatos_Iniciar();
    EXPECT_EQ(clave(u"FINPROCESO"), u"N");
    EXPECT_EQ(clave(u"CODIGOERROR"), u"0");
    control().Declaracion_Iniciar();
    ASSERT_TRUE(control().objDeclaracion());
    EXPECT_EQ(control().objDeclaracion()->strReferencia_Interna().size(), 32u);
    EXPECT_EQ(control().objDeclaracion()->strReferencia_Impresion().size(), 32u);
    EXPECT_NE(control().objDeclaracion()->strReferencia_Interna(),
              control().objDeclaracion()->strReferencia_Impresion());
    EXPECT_EQ(control().lngNumero_Declaracion_En_Proceso(), 1);
    // The return is counted as processed when it starts, so the same 1 is expected again after it
    // ends; only the printed and not printed counters wait for the outcome.
    EXPECT_EQ(control().intProcesadas(), 1);
    EXPECT_TRUE(control().booError_Logico(u"G8", u"campo"));
    EXPECT_TRUE(control().booError_Grave());
    control().Declaracion_Terminar();
    EXPECT_FALSE(control().objDeclaracion());
    control().ProcesoDatos_Finalizar();
    EXPECT_EQ(clave(u"FINPROCESO"), u"S");
    // The log also receives 2006 for the unprinted return, but the INI keeps 9008, the code of the
    // error that caused it.
    EXPECT_EQ(clave(u"CODIGOERROR"), u"9008");
    EXPECT_EQ(control().intProcesadas(), 1);
    EXPECT_EQ(control().intImpresas(), 0);
    EXPECT_EQ(control().intNo_Impresas(), 1);

    const std::vector<Registro> r = registros();
    ASSERT_EQ(r.size(), 4u);
    // Starting the run logs 1001 twice, first with the date and then with the data file; 9008
    // comes from the logical error and 2006 from closing the return.
    EXPECT_EQ(codigos(), (std::vector<std::string>{"1001", "1001", "9008", "2006"}));
    // The start records carry the return number 0; the date, " , " and the
    // time, then the data file as read.
    EXPECT_EQ(r[0].numero, "00000");
    EXPECT_EQ(r[1].numero, "00000");
    EXPECT_TRUE(std::regex_match(r[0].texto, std::regex(R"(Inicio del proceso \d\d/\d\d/\d{4} , \d\d:\d\d:\d\d)")))
        << r[0].texto;
    EXPECT_EQ(r[1].texto, "Inicio del proceso DATOS.TXT");
    EXPECT_EQ(r[2].numero, "00001");
    EXPECT_EQ(r[3].numero, "00001");
    EXPECT_EQ(r[3].grupo, "AVI");
}

TEST_F(Brackets, AReturnWithoutGraveErrorIsPrintedAndKeepsCodeZero) {
    leerIni();
    control().ProcesoDatos_Iniciar();
    control().Declaracion_Iniciar();
    control().Declaracion_Terminar();
    control().ProcesoDatos_Finalizar();
    EXPECT_EQ(codigos(), (std::vector<std::string>{"1001", "1001", "1005"}));
    EXPECT_EQ(control().intImpresas(), 1);
    EXPECT_EQ(control().intNo_Impresas(), 0);
    EXPECT_EQ(clave(u"CODIGOERROR"), u"0");
    EXPECT_EQ(clave(u"FINPROCESO"), u"S");
}

TEST_F(Brackets, AGraveReturnWithoutCodeOfItsOwnStillSaysNotPrinted) {
    // A refused destination or a failed seal marks the return without a
    // code: the outcome must not read as printed.
    leerIni();
    control().ProcesoDatos_Iniciar();
    control().Declaracion_Iniciar();
    control().booError_Grave(true);
    control().Declaracion_Terminar();
    control().ProcesoDatos_Finalizar();
    // CODIGOERROR still held "0" here, so 2006 becomes the outcome. With an earlier grave code, as
    // 9008 in the first test, that code would have stayed.
    EXPECT_EQ(clave(u"CODIGOERROR"), u"2006");
    EXPECT_EQ(control().intNo_Impresas(), 1);
}

// The switches silence the records only: the return is still counted as printed.
TEST_F(Brackets, LogSwitches) {
    leerIni("LOGINICIO=N\r\nLOGIMPCORRECTA=N\r\n");
    control().ProcesoDatos_Iniciar();
    control().Declaracion_Iniciar();
    control().Declaracion_Terminar();
    control().ProcesoDatos_Finalizar();
    EXPECT_TRUE(codigos().empty());
    EXPECT_EQ(control().intImpresas(), 1);
}

// With ERRORGRAVEACTIVO=N a grave error still answers true, is logged and leaves its code in the
// INI. Only the mark on the return is missing, so closing it logs 1005 and counts it as printed.
TEST_F(Brackets, GraveMarkingOffKeepsTheReturnPrintableButNotTheCode) {
    leerIni("ERRORGRAVEACTIVO=N\r\n");
    control().ProcesoDatos_Iniciar();
    control().Declaracion_Iniciar();
    EXPECT_TRUE(control().booError_Logico(u"G9"));
    EXPECT_FALSE(control().booError_Grave());
    EXPECT_EQ(clave(u"CODIGOERROR"), u"9009");
    control().Declaracion_Terminar();
    EXPECT_EQ(control().intImpresas(), 1);
    EXPECT_EQ(codigos(), (std::vector<std::string>{"1001", "1001", "9009", "1005"}));
}

// Runs with grave marking on and off, since a cancelled return must count as not printed in both
// cases, unlike the ordinary grave error of the test above.
TEST_F(Brackets, ACancelIsLoggedOnceAndTheReturnIsNotPrinted) {
    for (const char* grave : {"S", "N"}) {
        SCOPED_TRACE(grave);
        // The objects of the previous pass go before its log and boxes are cleared, so each pass
        // sees only its own records.
        g().tearDown();
        prueba::fs::remove(dir / "ERRORES.LOG");
        cajas->boxes.clear();
        g().setUp();
        cargarTablas();
        leerIni(std::string("ERRORGRAVEACTIVO=") + grave + "\r\n");
        control().objVentana()->Mostrar();
        control().ProcesoDatos_Iniciar();
        control().Declaracion_Iniciar();
        cajas->answers = {ui::vbYes};
        // A click is only noted by the window. Nothing is cancelled until Ventana_Actualizar looks
        // at it, hence the check for false just before that call.
        vistas.ultima().clics = 1;
        EXPECT_FALSE(control().booProceso_Cancelado());
        control().Ventana_Actualizar();
        EXPECT_TRUE(control().booProceso_Cancelado());
        // Further updates after the cancel must not add a second 9012 record.
        control().Ventana_Actualizar();
        control().Ventana_Actualizar();
        control().Declaracion_Terminar();
        control().ProcesoDatos_Finalizar();
        EXPECT_EQ(codigos(), (std::vector<std::string>{"1001", "1001", "9012", "2006"}));
        EXPECT_EQ(control().intNo_Impresas(), 1);
        EXPECT_EQ(control().intImpresas(), 0);
        EXPECT_EQ(clave(u"CODIGOERROR"), u"9012");
        // The end of the run hides the window.
        EXPECT_FALSE(vistas.ultima().visible);
    }
}

// Between the start and the end of the run the setters are ignored without an error; both switches
// keep their default of true until the run is closed.
TEST_F(Brackets, SwitchesAreLockedDuringARun) {
    leerIni();
    control().ProcesoDatos_Iniciar();
    control().booGenerarPDF(false);
    control().booGenerarSalida(false);
    EXPECT_TRUE(control().booGenerarPDF());
    EXPECT_TRUE(control().booGenerarSalida());
    control().ProcesoDatos_Finalizar();
    control().booGenerarPDF(false);
    EXPECT_FALSE(control().booGenerarPDF());
}

TEST_F(Brackets, TheCancelButtonSwitchReachesTheWindow) {
    leerIni("BOTONCANCELAR=N\r\n");
    control().objVentana()->Mostrar();
    control().ProcesoDatos_Iniciar();
    EXPECT_FALSE(vistas.ultima().boton);
}

TEST_F(Brackets, ReleaseInItsOrder) {
    prueba::fs::create_directory(dir / "debug");
    leerIni("COPIADEBUG=" + prueba::win(dir / "debug") + "\r\n");
    auto pdf = rt::makeRef<camino::PdfPrueba>();
    control().objPDF(pdf);
    control().objVentana()->Mostrar();
    ASSERT_TRUE(g().gobjGrupo817->booInicioSalidaPDF());
    // The name is asked for now because the group that knows it is gone after the tear-down.
    const std::string contenido = rt::resolvePath(g().gobjGrupo817->strNF_Salida());
    ASSERT_TRUE(prueba::fs::exists(contenido));
    control().ProcesoDatos_Iniciar();
    control().Declaracion_Iniciar();
    control().Declaracion_Terminar();
    EXPECT_EQ(pdf->borrados, 1);
    control().ProcesoDatos_Finalizar();
    // Taken before the tear-down and read after it, to see that the window was unloaded.
    prueba::VistaGrabada::Estado& ventana = vistas.ultima();
    g().tearDown();
    EXPECT_FALSE(prueba::fs::exists(contenido));
    // One clearing came with the return and the second comes with the release. The count of 1
    // below is the test's own reference, so the control object has let go of its one.
    EXPECT_EQ(pdf->borrados, 2);
    EXPECT_EQ(pdf->refCount(), 1);
    EXPECT_TRUE(ventana.descargada);
    // The copy of the log is made last, so it holds every record.
    EXPECT_EQ(prueba::leer(dir / "debug" / "vdmerr.txt"), prueba::leer(dir / "ERRORES.LOG"));
    EXPECT_EQ(clave(u"FINPROCESO"), u"S");
    g().setUp();
}

TEST_F(Brackets, ReleaseWritesTheEndOnlyWhileTheIniExists) {
    leerIni();
    control().ProcesoDatos_Iniciar();
    control().ProcesoDatos_Finalizar();
    // The run has already written its end; what is tested is that the release does not bring back
    // a deleted INI just to write "S" into it.
    prueba::fs::remove(dir / "KX.INI");
    g().tearDown();
    EXPECT_FALSE(prueba::fs::exists(dir / "KX.INI"));
    g().setUp();
}

// The first half has no earlier code, so 2010 is written, and the release adds "S" although no run
// was started. In the second half G16 has already left 9016, and 3000 must not replace it.
TEST_F(Brackets, AStartUpCodeIsWrittenOnlyWhenNoOtherWas) {
    leerIni();
    control().CodigoErrorArranque(u"2010");
    EXPECT_EQ(clave(u"CODIGOERROR"), u"2010");
    g().tearDown();
    EXPECT_EQ(clave(u"FINPROCESO"), u"S");
    g().setUp();
    cargarTablas();
    leerIni();
    control().booError_Logico(u"G16", u"X");
    control().CodigoErrorArranque(u"3000");
    EXPECT_EQ(clave(u"CODIGOERROR"), u"9016");
}

// Works without an INI having been read. The second request must give the same object, not a new
// one.
TEST_F(Brackets, TemporaryFolderOfTheServicesLibrary) {
    ASSERT_TRUE(control().objDatos_Out());
    EXPECT_EQ(control().objDatos_Out(), control().objDatos_Out());
    EXPECT_FALSE(control().strNf_Datos_Out().empty());
}

}  // namespace
