// The program from its start to its end: the start-up errors with what the
// INI, the log and the folders hold afterwards, dialog mode, the deletions
// at the end, and the executable run without a display.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <set>

#include "FuncionesBasicas.h"
#include "Main_Codigo.h"
#include "print/recording.h"
#include "rt/app.h"
#include "run_prueba.h"
#include "testsupport/env.h"
#include "ui/forms.h"

namespace {

using prueba::fs::path;
using prueba::Str;

// A parameter manager whose answers the test scripts.
class GestorPrueba : public com::Implements<GestorPrueba, TORVALEN_PARAMS::_clsGestorParametros> {
public:
    // With these defaults every step of the dialog succeeds. A test turns one to false to make
    // just that step fail or be cancelled.
    bool inicializar = true, cargar = true, aceptar = true, validar = true;
    // Handed back by booValidarParametros whatever its result, so a test can also see that the
    // text is not shown when another step is the one that fails.
    Str mensaje;
    // What Main hands to the manager. Main works on this same object through the factory, so the
    // tests can read the paths here after the run.
    Str ini, definiciones, datos, log;
    // Counts the calls of booInicializar, booCargarParametros and booValidarParametros only. The
    // property setters leave it alone, so 0 means that none of the three steps was asked for.
    int llamadas = 0;
    std::string escribir;  // what the dialog writes into the INI

    void strFicheroINI(const std::u16string& v) override { ini = v; }
    std::u16string strFicheroINI() const override { return ini; }
    void strFicheroParametros(const std::u16string& v) override { definiciones = v; }
    std::u16string strFicheroParametros() const override { return definiciones; }
    void strFicheroDatosDefecto(const std::u16string& v) override { datos = v; }
    void strFicheroLOGDefecto(const std::u16string& v) override { log = v; }
    // The parameter queries give neutral answers and the setter drops its value. Nothing a test
    // expects can therefore come from the manager itself, only from the INI it writes.
    int32_t lngParametro(const std::u16string&) const override { return 0; }
    void strParametro(const std::u16string&, const std::u16string&) override {}
    std::u16string strParametro(const std::u16string&) const override { return {}; }
    bool BooVdm() const override { return false; }
    std::u16string strParametroCont(int16_t) const override { return {}; }
    bool booInicializar() override {
        ++llamadas;
        return inicializar;
    }
    // Two separate answers: the return value says whether the INI could be loaded, and the
    // reference argument whether the user accepted. A cancelled dialog is true with a false
    // argument.
    bool booCargarParametros(bool& a) override {
        ++llamadas;
        a = aceptar;
        // A failed or cancelled dialog writes nothing, which the test of the start-up errors
        // relies on when it compares the folder before and after. The path comes from Main in the
        // program's own form, so it is resolved before the host's file system sees it.
        if (cargar && aceptar && !escribir.empty()) prueba::escribir(rt::resolvePath(ini), escribir);
        return cargar;
    }
    bool booValidarParametros(std::u16string& m) override {
        ++llamadas;
        m = mensaje;
        return validar;
    }
};

// Runs the whole of Main inside a temporary program folder laid out as the program expects it,
// with tables, images, a destination and a data file. Results are read from what the run leaves
// behind: the INI, the log, the folders and the recorded boxes.
class Programa : public prueba::Ejecucion {
protected:
    print::TestPrinters impresoras;
    // Held by the fixture as well as by the program, so it outlives the run and can be questioned
    // afterwards. Each test gets a new one with the default answers.
    rt::Ref<GestorPrueba> gestor = rt::makeRef<GestorPrueba>();

    void SetUp() override {
        // The base goes first because the lines below already build inside dir. TearDown keeps the
        // reverse order.
        prueba::Ejecucion::SetUp();
        // The tables are copied, not used in place, because a test removes them one by one and the
        // samples must stay as they are.
        prueba::fs::create_directory(dir / "_TAB");
        for (const auto& e : prueba::fs::directory_iterator(PM_SAMPLES_DIR "/_TAB"))
            prueba::fs::copy_file(e.path(), dir / "_TAB" / e.path().filename());
        prueba::fs::create_directory(dir / "_IMP");
        for (const auto& e : prueba::fs::directory_iterator(PM_SAMPLES_DIR "/_IMP"))
            prueba::fs::copy_file(e.path(), dir / "_IMP" / e.path().filename());
        // The folder that lineasIni names as UNIDAD. A run that gets far enough leaves the data
        // file here as TRANSMIN.
        prueba::fs::create_directory(dir / "DEST");
        // A copy again: a run that hands the data over takes this file away from its place.
        prueba::escribir(dir / "DATOS.TXT", prueba::leer(PM_SAMPLES_DIR "/DATOS817.TXT"));
        // The factory captures this fixture, so it must not stay registered once the test is over;
        // TearDown removes it.
        Main_Codigo::setFabricaGestor([this] { return rt::Ref<TORVALEN_PARAMS::_clsGestorParametros>(gestor); });
    }
    void TearDown() override {
        // The factory, the log opener and the command line belong to the process, not to the
        // fixture. Left in place they would reach the next test, with lambdas pointing at objects
        // that no longer exist.
        Main_Codigo::setFabricaGestor({});
        Main_Codigo::setAbridorLog({});
        rt::setCommand(std::nullopt);
        prueba::Ejecucion::TearDown();
    }
    // The INI for an ordinary run. The extra lines go at the end, still inside [Parametros], and
    // each must bring its own CR LF. FICHERODATOS is a bare name on purpose, so the run has to
    // find it beside the program.
    std::string lineasIni(const std::string& mas = "") {
        return "[Parametros]\r\nFICHERODATOS=DATOS.TXT\r\nFICHEROERRORES=" + prueba::win(dir / "ERRORES.LOG") +
               "\r\nUNIDAD=" + prueba::win(dir / "DEST") + "\r\nMOSTRARVENTANA=N\r\n" + mas;
    }
    // The command line chooses the mode: empty or blank means the dialog, anything else is taken
    // as the name of an INI. It has to be set before Main starts.
    void correr(const Str& comando) {
        rt::setCommand(comando);
        Main_Codigo::Main();
    }
    // The default "(nada)" tells a key that was never written from one written with an empty
    // value.
    Str clave(const path& ini, const Str& k) {
        return FuncionesBasicas::INI_strLeerString(prueba::u16(ini), u"Parametros", k, u"(nada)");
    }
    // Names at the top level of the program folder only. A set makes two listings comparable
    // whatever order the directory gives them in.
    std::set<std::string> ficheros() {
        std::set<std::string> r;
        for (const auto& e : prueba::fs::directory_iterator(dir)) r.insert(e.path().filename().string());
        return r;
    }
    // The message codes of the log, in the order they were written. Only lines starting with E01
    // count, so plain lines such as "[MAIN] Error..." are passed over.
    std::vector<std::string> codigos() {
        std::vector<std::string> c;
        const std::string todo = prueba::leer(dir / "ERRORES.LOG");
        for (size_t i = 0; i < todo.size();) {
            const size_t fin = todo.find("\r\n", i);
            // The code takes the four characters from offset 40, the same place as Mid(registro,
            // 41, 4), which counts from 1. Each line must end in CR LF, since fin + 2 is taken as
            // the start of the next.
            if (todo.compare(i, 3, "E01") == 0) c.push_back(todo.substr(i + 40, 4));
            i = fin + 2;
        }
        return c;
    }
    // The folder as the host writes it. Expected names add backslashes to it, so for a folder
    // /tmp/x the INI is /tmp/x\KX_PAR.INI, with both separators in one string.
    Str programa() { return rt::fromUtf8(dir.string()); }
};

TEST_F(Programa, DialogErrorsBeforeTheRunIniIsRead) {
    // Taken once, before the first case. The cases share the folder, so a file left by one of them
    // would also show in those after it.
    const std::set<std::string> antes = ficheros();
    // Each row makes one step go wrong and leaves the others good, so the box can come only from
    // that step. The cancelled dialog is the one row that ends in silence.
    const struct {
        const char* nombre;
        bool inicializar, cargar, aceptar, validar;
        Str caja;  // empty: no box
    } casos[] = {
        {"2000 cancelled dialog", true, true, false, true, u""},
        {"2001", false, true, true, true,
         u"Error leyendo el archivo de configuraci\u00F3n de par\u00E1metros para el fichero INI " + programa() +
             u"\\_PRN\\PAR_ENTRADA.TXT - [MAIN]"},
        {"2002", true, false, true, true, u"Error leyendo el fichero INI " + programa() + u"\\KX_PAR.INI - [MAIN]"},
        {"2003", true, true, true, false,
         u"Error en la validaci\u00F3n de par\u00E1metros del fichero INI\r\nFalta el fichero - [MAIN]"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        cajas->boxes.clear();
        gestor->inicializar = caso.inicializar;
        gestor->cargar = caso.cargar;
        gestor->aceptar = caso.aceptar;
        gestor->validar = caso.validar;
        // Set for all rows, although only the failed validation may show it, on a second line of
        // its box.
        gestor->mensaje = u"Falta el fichero";
        // Three blanks, not an empty string: a blank command line must also lead to the dialog.
        correr(u"   ");
        if (caso.caja.empty()) {
            EXPECT_TRUE(cajas->boxes.empty());
        } else {
            ASSERT_EQ(cajas->boxes.size(), 1u);
            EXPECT_EQ(cajas->boxes[0].prompt, caso.caja);
            EXPECT_EQ(cajas->boxes[0].style, ui::vbOKOnly);
        }
        // Nothing written: no INI, no log.
        EXPECT_EQ(ficheros(), antes);
    }
    // The manager keeps what the last case handed it, so one check after the loop is enough.
    EXPECT_EQ(gestor->definiciones, programa() + u"\\_PRN\\PAR_ENTRADA.TXT");
    EXPECT_EQ(gestor->ini, programa() + u"\\KX_PAR.INI");
    EXPECT_EQ(gestor->datos, u"A:\\TRANSMIN");
    EXPECT_EQ(gestor->log, programa() + u"\\KX_ERRORES.LOG");
}

TEST_F(Programa, DialogModeReadsTheIniTheDialogWrote) {
    // The file does not exist yet when Main starts; the manager writes it during
    // booCargarParametros. The run can succeed only if Main reads the INI after that call.
    gestor->escribir = lineasIni();
    correr(u"");
    const path ini = dir / "KX_PAR.INI";
    // FINPROCESO says only that the run ended, and failed runs set it to S as well. It takes
    // CODIGOERROR at 0 to tell that it went well.
    EXPECT_EQ(clave(ini, u"FINPROCESO"), u"S");
    EXPECT_EQ(clave(ini, u"CODIGOERROR"), u"0");
    EXPECT_EQ(prueba::leer(dir / "DEST" / "TRANSMIN"), prueba::leer(PM_SAMPLES_DIR "/DATOS817.TXT"));
    EXPECT_EQ(codigos().front(), "1001");
}

TEST_F(Programa, DialogModeWithTheParameterManagerAsFarAsTheRoad) {
    // The component's own dialog, answered by a user who presses Enter: its
    // default button, Aceptar.  It writes KX_PAR.INI, which the run then reads.
    auto formularios = std::make_shared<ui::ScriptedForms>();
    formularios->whileModal = [](ui::Form& f) { f.pressEnter(); };
    // The form backend is shared by the whole process, so the earlier one is kept and put back
    // straight after the run, before any check can leave the test.
    const auto anteriores = ui::setFormBackend(formularios);
    // An empty factory takes away the scripted manager that SetUp registered, and Main makes the
    // component's own.
    Main_Codigo::setFabricaGestor({});
    // The default data file is A:\TRANSMIN, so drive A is mapped onto the program folder and
    // DATOS.TXT takes the name TRANSMIN there.
    testsupport::ScopedDriveMap mapa(rt::fromUtf8("A=" + dir.string()));
    prueba::fs::rename(dir / "DATOS.TXT", dir / "TRANSMIN");
    prueba::fs::create_directory(dir / "_PRN");
    const std::string destino = prueba::win(dir / "DEST");
    // The first two rows leave the eighth field empty and end up with the default paths Main gave
    // the manager, as checked below. UNIDAD and MOSTRARVENTANA carry their value in that field.
    prueba::escribir(dir / "_PRN" / "PAR_ENTRADA.TXT",
                     "S|TXT|Parametros|FICHERODATOS|F_DATOS|1|Fichero de datos||SFC\r\n"
                     "S|TXT|Parametros|FICHEROERRORES|F_ERRORES|2|Fichero de errores||SFC\r\n"
                     "N|TXT|Parametros|UNIDAD|UNIDAD|3|Unidad|" + destino + "|TXT\r\n"
                     "N|TXT|Parametros|MOSTRARVENTANA|VENTANA|4|Ventana|N|TXT\r\n");
    correr(u"");
    ui::setFormBackend(anteriores);
    EXPECT_EQ(formularios->modalShown.size(), 1u);
    // The message is built only when the assertion fails, and then there is at least one box, so
    // boxes[0] exists.
    ASSERT_TRUE(cajas->boxes.empty()) << rt::toUtf8(cajas->boxes[0].title) << ": " << rt::toUtf8(cajas->boxes[0].prompt);
    const path ini = dir / "KX_PAR.INI";
    EXPECT_EQ(clave(ini, u"FICHERODATOS"), u"A:\\TRANSMIN");
    EXPECT_EQ(clave(ini, u"FICHEROERRORES"), programa() + u"\\KX_ERRORES.LOG");
    EXPECT_EQ(clave(ini, u"FINPROCESO"), u"S");
    EXPECT_EQ(clave(ini, u"CODIGOERROR"), u"0");
    EXPECT_EQ(prueba::leer(dir / "DEST" / "TRANSMIN"), prueba::leer(PM_SAMPLES_DIR "/DATOS817.TXT"));
    EXPECT_FALSE(prueba::fs::exists(dir / "TRANSMIN"));
}

TEST_F(Programa, IniModeNeverCallsTheManager) {
    prueba::escribir(dir / "KX.INI", lineasIni());
    correr(prueba::u16(dir / "KX.INI"));
    EXPECT_EQ(gestor->llamadas, 0);
    EXPECT_EQ(clave(dir / "KX.INI", u"FINPROCESO"), u"S");
    EXPECT_EQ(clave(dir / "KX.INI", u"CODIGOERROR"), u"0");
}

TEST_F(Programa, AnIniThatCannotBeReadIs2005) {
    prueba::escribir(dir / "KX.INI", lineasIni());
    // The second name belongs to a file that exists, but the quotes stay part of the name and it
    // is not found. Both commands must fail alike.
    for (const Str& comando : {prueba::u16(dir / "NOHAY.INI"), u"\"" + prueba::u16(dir / "KX.INI") + u"\""}) {
        cajas->boxes.clear();
        correr(comando);
        ASSERT_EQ(cajas->boxes.size(), 1u);
        EXPECT_EQ(cajas->boxes[0].prompt, u" Error leyendo el archivo de parametros[MAIN]");
        // The whole file is compared on both passes, so each run must start ERROREXE.LOG anew and
        // not add to it.
        EXPECT_EQ(prueba::leer(dir / "ERROREXE.LOG"), "[MAIN] Error leyendo el archivo de parametros\r\n");
    }
    // The quoted command must not have touched the INI inside the quotes.
    EXPECT_EQ(clave(dir / "KX.INI", u"FINPROCESO"), u"(nada)");
    // An INI that is there but names no data file: it says the run stopped.
    prueba::escribir(dir / "MAL.INI", "[Parametros]\r\nFICHERODATOS=\r\n");
    correr(prueba::u16(dir / "MAL.INI"));
    // Within one run the lines do add up: first the parameter at fault, then the report from MAIN.
    EXPECT_EQ(prueba::leer(dir / "ERROREXE.LOG"),
              "Error leyendo parametro FICHERODATOS\r\n[MAIN] Error leyendo el archivo de parametros\r\n");
    EXPECT_EQ(clave(dir / "MAL.INI", u"FINPROCESO"), u"S");
    EXPECT_EQ(clave(dir / "MAL.INI", u"CODIGOERROR"), u"2005");
}

TEST_F(Programa, EachMissingTableIs2010AndNothingIsDeleted) {
    // One table is missing at a time. It is put back at the end of the pass, so the next pass
    // fails on its own table and not on this one.
    for (const char* tabla : {"ERR_KX.TAB", "TIP_KX.TAB", "LOG_KX.FMT", "MEN_KX.TAB", "IN_KX.FMT", "DEF_KX.TAB"}) {
        SCOPED_TRACE(tabla);
        cajas->boxes.clear();
        const path t = dir / "_TAB" / tabla;
        const std::string guardada = prueba::leer(t);
        prueba::fs::remove(t);
        // Written afresh on each pass, because the run adds FINPROCESO and CODIGOERROR and the
        // values of one pass must not satisfy the checks of the next. Both deletions are asked
        // for, so that a run stopped at start-up can be seen to ignore them.
        prueba::escribir(dir / "KX.INI", lineasIni("BORRARFICHERODATOS=S\r\nBORRARFICHEROPARAMETROS=S\r\n"));
        correr(prueba::u16(dir / "KX.INI"));
        const Str ruta = FuncionesBasicas::strAddBS(FuncionesBasicas::strAddBS(programa()) + u"_TAB") +
                         rt::fromUtf8(tabla);
        ASSERT_EQ(cajas->boxes.size(), 1u);
        EXPECT_EQ(cajas->boxes[0].prompt, u" Error leyendo el archivo " + ruta + u"[MAIN]");
        // The whole log is this one line: nothing from the pass before, and no E01 record.
        EXPECT_EQ(prueba::ansi(prueba::leer(dir / "ERRORES.LOG")), u"[MAIN] Error leyendo el archivo " + ruta + u"\r\n");
        EXPECT_TRUE(prueba::fs::exists(dir / "DATOS.TXT"));
        EXPECT_FALSE(prueba::fs::exists(dir / "DEST" / "TRANSMIN"));
        // Reading the key also proves that the INI is still there, despite
        // BORRARFICHEROPARAMETROS=S.
        EXPECT_EQ(clave(dir / "KX.INI", u"FINPROCESO"), u"S");
        EXPECT_EQ(clave(dir / "KX.INI", u"CODIGOERROR"), u"2010");
        prueba::escribir(t, guardada);
    }
}

TEST_F(Programa, AMissingDataFileIsG16WithoutABoxAndNothingIsDeleted) {
    prueba::fs::remove(dir / "DATOS.TXT");
    // The INI asks for the log and itself to be deleted. The checks below read both, so they fail
    // if either deletion is carried out.
    prueba::escribir(dir / "KX.INI", lineasIni("BORRARFICHEROERRORES=S\r\nBORRARFICHEROPARAMETROS=S\r\n"));
    correr(prueba::u16(dir / "KX.INI"));
    EXPECT_TRUE(cajas->boxes.empty());
    EXPECT_EQ(codigos(), std::vector<std::string>{"9016"});
    EXPECT_NE(prueba::leer(dir / "ERRORES.LOG").find("DATOS.TXT"), std::string::npos);
    EXPECT_EQ(clave(dir / "KX.INI", u"CODIGOERROR"), u"9016");
    EXPECT_EQ(clave(dir / "KX.INI", u"FINPROCESO"), u"S");
}

// In dialog mode a gravely wrong run opens its error log for the user, also
// when it stopped at start-up over a data file that is not there, which
// shows no box of its own; in INI mode, and after a run that printed, it
// never does.
TEST_F(Programa, DialogModeOpensTheLogOfAGravelyWrongRunStartUpFailuresToo) {
    std::vector<Str> abiertos;
    // Stands in for the viewer: it notes the file it was asked to open and answers true, as if it
    // had opened.
    Main_Codigo::setAbridorLog([&](int32_t, const Str& f, const Str&, const Str&) {
        abiertos.push_back(f);
        return true;
    });
    const Str log = rt::fromUtf8(prueba::win(dir / "ERRORES.LOG"));
    // The last field is the number of times the log must be opened. The printed row uses up
    // DATOS.TXT, so another row that prints would have to write the file again first.
    const struct {
        const char* nombre;
        bool dialogo;
        std::string datos;
        size_t abiertos;
    } casos[] = {
        {"dialog, data file missing", true, "NOHAY.TXT", 1},
        {"dialog, printed", true, "DATOS.TXT", 0},
        {"INI, data file missing", false, "NOHAY.TXT", 0},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        abiertos.clear();
        cajas->boxes.clear();
        // Changes just the data file's name, so both modes run with otherwise equal settings:
        // FICHERODATOS=DATOS.TXT becomes FICHERODATOS=NOHAY.TXT.
        const std::string lineas = std::regex_replace(lineasIni(), std::regex("FICHERODATOS=DATOS.TXT"),
                                                      "FICHERODATOS=" + caso.datos);
        if (caso.dialogo) {
            gestor->escribir = lineas;
            correr(u"");
        } else {
            prueba::escribir(dir / "KX.INI", lineas);
            correr(prueba::u16(dir / "KX.INI"));
        }
        EXPECT_TRUE(cajas->boxes.empty());
        ASSERT_EQ(abiertos.size(), caso.abiertos);
        // Rows that expect no opening leave the list empty, and there is no first element to look
        // at.
        if (!abiertos.empty()) {
            EXPECT_EQ(abiertos[0], log);
        }
    }
}

TEST_F(Programa, NoPrinterIsG14AndAPrinterThatIsNotThereToo) {
    {
        // An empty list of printers, in force only inside these braces. The second half has the
        // fixture's printers again and fails because of the name alone.
        print::TestPrinters ninguna(std::vector<print::TestPrinter>{});
        prueba::escribir(dir / "KX.INI", lineasIni());
        correr(prueba::u16(dir / "KX.INI"));
        EXPECT_TRUE(cajas->boxes.empty());
        EXPECT_EQ(codigos(), std::vector<std::string>{"9014"});
        EXPECT_EQ(clave(dir / "KX.INI", u"CODIGOERROR"), u"9014");
        EXPECT_TRUE(prueba::fs::exists(dir / "DATOS.TXT"));
    }
    prueba::escribir(dir / "KX.INI", lineasIni("IMPRESORA=LASER MAL ESCRITA\r\n"));
    correr(prueba::u16(dir / "KX.INI"));
    // Still a single record, although the run before wrote to the same log: each run begins its
    // own.
    EXPECT_EQ(codigos(), std::vector<std::string>{"9014"});
    EXPECT_NE(prueba::leer(dir / "ERRORES.LOG").find("LASER MAL ESCRITA"), std::string::npos);
    EXPECT_TRUE(prueba::fs::exists(dir / "DATOS.TXT"));
    EXPECT_FALSE(prueba::fs::exists(dir / "DEST" / "TRANSMIN"));
}

TEST_F(Programa, AManagerThatCannotBeMadeIsReported) {
    // A null reference stands for a component that could not be created. The box then carries 429,
    // Visual Basic's error number for that case, and is critical, unlike those of the other dialog
    // errors.
    Main_Codigo::setFabricaGestor([] { return rt::Ref<TORVALEN_PARAMS::_clsGestorParametros>(); });
    correr(u"");
    ASSERT_EQ(cajas->boxes.size(), 1u);
    EXPECT_EQ(cajas->boxes[0].style, ui::vbCritical);
    EXPECT_NE(cajas->boxes[0].prompt.find(u"429"), Str::npos);
}

TEST_F(Programa, TheDeletionsTheIniAsksForComeAfterTheRun) {
    // All three deletions together, after a run that works. The data file's copy on the
    // destination must survive them.
    prueba::escribir(dir / "KX.INI",
                     lineasIni("BORRARFICHEROERRORES=S\r\nBORRARFICHERODATOS=S\r\nBORRARFICHEROPARAMETROS=S\r\n"));
    correr(prueba::u16(dir / "KX.INI"));
    EXPECT_FALSE(prueba::fs::exists(dir / "ERRORES.LOG"));
    EXPECT_FALSE(prueba::fs::exists(dir / "DATOS.TXT"));
    // The INI is gone before the run control object goes, and its last
    // write does not bring it back.
    EXPECT_FALSE(prueba::fs::exists(dir / "KX.INI"));
    EXPECT_TRUE(prueba::fs::exists(dir / "DEST" / "TRANSMIN"));
}

TEST_F(Programa, TheExecutableWithoutADisplayNeverWaits) {
    // Dialog mode with the real parameter manager, and INI mode, both with
    // no display: each ends on its own.
    prueba::escribir(dir / "KX.INI", lineasIni());
    // The single quotes are for the shell, which removes them, so the program receives the bare
    // path. The empty argument gives dialog mode.
    for (const std::string& argumentos : {std::string(), "'" + prueba::win(dir / "KX.INI") + "'"}) {
        // A separate process sees none of the hooks set in SetUp, so the folder reaches it through
        // the environment. Input comes from /dev/null, so a read cannot wait for a user either,
        // and after 60 seconds timeout ends it with 124.
        const std::string orden = "env -u DISPLAY -u WAYLAND_DISPLAY M817_PDF='" + dir.string() + "/' M817_APP_PATH='" + dir.string() +
                                  "' timeout 60 '" TORVALEN_EXE "' " + argumentos + " </dev/null >/dev/null 2>&1";
        // It ended by itself: not stopped by the time limit (124), nor by a
        // signal.  Its exit code belongs to the sanitizers when they run.
        const int estado = std::system(orden.c_str());
        ASSERT_TRUE(WIFEXITED(estado)) << orden;
        EXPECT_NE(WEXITSTATUS(estado), 124) << orden;
    }
    // Only the INI pass uses this file. The check is that the run reached its end, not that it
    // printed, as the test printers do not exist in the other process.
    EXPECT_EQ(clave(dir / "KX.INI", u"FINPROCESO"), u"S");
}

}  // namespace
