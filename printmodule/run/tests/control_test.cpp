// The run control object: the run INI, the error log and its "E01"
// records, the outcome keys and the objects it owns.
#include <gtest/gtest.h>

#include "FuncionesBasicas.h"
#include "Main_Codigo.h"
#include "../../data/tests/pdf_prueba.h"
#include "rt/file.h"
#include "run_prueba.h"

namespace torvalen {
// The settings the run keeps for its later steps.
struct clsControlPrueba {
    // These read the members by name, so renaming one in clsControl has to be followed here.
    static bool botonCancelar(const clsControl& c) { return c.m_booBotonCancelar; }
    static bool marcarGrave(const clsControl& c) { return c.m_booMarcarGrave; }
    // This setting is kept by the window object and not by the control object, so m_objVentana
    // must be set when it is asked for.
    static bool ventanaActiva(const clsControl& c) { return c.m_objVentana->booActivo(); }
    static bool copiaDebug(const clsControl& c) { return c.m_booCopiaDebug; }
    static std::u16string dirDebug(const clsControl& c) { return c.m_strDirDebug; }
    static std::u16string copiaSalida(const clsControl& c) { return c.m_strCopiaSalida; }
};
}  // namespace torvalen

namespace {

using prueba::fs::path;
using prueba::Str;
using torvalen::clsControlPrueba;

// Neither the tables nor an INI are loaded here: each test chooses its INI, and some depend on the
// state before anything was read.
class Control : public prueba::Ejecucion {
protected:
    // An INI whose data file and error log are usable, plus these lines.
    path iniValido(const std::string& mas = "") {
        prueba::escribir(dir / "DATOS.TXT", "0817");
        // COPIADEBUG=N keeps debug copies out of the folder, so tests that look for files there
        // see only those the run itself makes. The extra lines follow the fixed ones.
        return ini("FICHERODATOS=DATOS.TXT\r\nFICHEROERRORES=" + prueba::win(dir / "ERRORES.LOG") +
                   "\r\nCOPIADEBUG=N\r\n" + mas);
    }
    // The extension is the one FICHEROINTERNET must carry; std::nullopt switches that check off.
    bool leer(const path& p, const std::optional<Str>& ext = u"817") {
        return control().booLeer_ParametrosINI(prueba::u16(p), ext);
    }
    // The test folder stands for the program's folder. ERROREXE.LOG there takes the start-up
    // errors that come before the log named by the INI can be used.
    std::string errorExe() { return prueba::leer(dir / "ERROREXE.LOG"); }
};

// Nothing has been read yet, so these are the values a run has for each key its INI leaves out.
// Asking for a parameter at this point is allowed and gives an empty text or 0.
TEST_F(Control, Defaults) {
    torvalen::clsControl& c = control();
    EXPECT_FALSE(c.booDesarrollo());
    EXPECT_FALSE(c.booVdm());
    EXPECT_EQ(c.strIdioma(), u"C");
    EXPECT_TRUE(c.booOficial());
    EXPECT_EQ(c.intNum_Copias_Adm(), 0);
    EXPECT_EQ(c.intNum_Copias_Int(), 0);
    EXPECT_TRUE(c.booPonerNCopias());
    EXPECT_TRUE(c.booMostrar_Numero_Declaracion());
    EXPECT_TRUE(c.booEmitir_Log_Inicio());
    EXPECT_TRUE(c.booEmitir_Log_ImpCorrecta());
    EXPECT_TRUE(c.booEmitir_Log_Resumen());
    EXPECT_TRUE(c.booGenerarImpreso());
    EXPECT_TRUE(c.booGenerarSalida());
    EXPECT_TRUE(c.booGenerarPDF());
    EXPECT_FALSE(c.booError_Grave());
    EXPECT_FALSE(c.booFormatoASCII());
    EXPECT_FALSE(c.booModoInternet());
    EXPECT_TRUE(clsControlPrueba::botonCancelar(c));
    EXPECT_TRUE(clsControlPrueba::marcarGrave(c));
    EXPECT_TRUE(clsControlPrueba::ventanaActiva(c));
    EXPECT_FALSE(clsControlPrueba::copiaDebug(c));
    EXPECT_EQ(clsControlPrueba::dirDebug(c), prueba::u16(dir));
    // A missing key gives an empty text, or 0 when asked for as a number, and never an error.
    EXPECT_EQ(c.strParametroINI(u"FICHERODATOS"), u"");
    EXPECT_EQ(c.intParametroINI(u"COPIASINTERESADO"), 0);
    EXPECT_EQ(c.intNumParametrosINI(), 0);
}

// Tries a blank name, a file that does not exist, a file with another section only, and an INI
// with no lines given. In all of them the answer is a plain false, with neither a log line nor a
// box.
TEST_F(Control, IniThatCannotBeReadAnswersFalseAndLogsNothing) {
    // Left behind on purpose: even the call with a blank name must remove it, so the old log goes
    // before the name is looked at.
    prueba::escribir(dir / "ERROREXE.LOG", "de otra vez\r\n");
    EXPECT_FALSE(control().booLeer_ParametrosINI(u"  "));
    // The log beside the program is started again.
    EXPECT_FALSE(prueba::fs::exists(dir / "ERROREXE.LOG"));
    // Until an INI names another, the log is ERROREXE.LOG in the program's folder, with the folder
    // put in capitals.
    EXPECT_EQ(control().strNf_Log_Errores(), rt::UCase(prueba::u16(dir)) + u"\\ERROREXE.LOG");

    EXPECT_FALSE(control().booLeer_ParametrosINI(u"NOHAY.INI"));
    prueba::escribir(dir / "OTRA.INI", "[Otra]\r\nFICHERODATOS=X\r\n");
    EXPECT_FALSE(leer(dir / "OTRA.INI"));
    EXPECT_FALSE(leer(ini("")));
    EXPECT_FALSE(prueba::fs::exists(dir / "ERROREXE.LOG"));
    EXPECT_TRUE(cajas->boxes.empty());
}

// Two blanks count as no value. The INI does name a usable E.LOG, but the data file is checked
// first, so the line goes to ERROREXE.LOG instead.
TEST_F(Control, BlankDataFileIsLoggedBesideTheProgram) {
    EXPECT_FALSE(leer(ini("FICHERODATOS=  \r\nFICHEROERRORES=" + prueba::win(dir / "E.LOG") + "\r\n")));
    EXPECT_EQ(errorExe(), "Error leyendo parametro FICHERODATOS\r\n");
}

// A bare file name, an empty value and a folder that does not exist are all told to the user in a
// box, and nothing is logged beside the program.
TEST_F(Control, ErrorLogWithoutAFolderShowsTheBox) {
    for (const std::string& valor : {std::string("ERRORES.LOG"), std::string(""), prueba::win(dir / "NO" / "E.LOG")}) {
        // Cleared in each pass so that the count of 1 below belongs to this value alone.
        cajas->boxes.clear();
        EXPECT_FALSE(leer(ini("FICHERODATOS=DATOS.TXT\r\nFICHEROERRORES=" + valor + "\r\n")));
        ASSERT_EQ(cajas->boxes.size(), 1u) << valor;
        EXPECT_EQ(cajas->boxes[0].prompt, u"Ruta de fichero de errores incorrecta");
        EXPECT_EQ(cajas->boxes[0].title, u"ERROR");
        EXPECT_EQ(cajas->boxes[0].style, ui::vbCritical);
    }
    EXPECT_FALSE(prueba::fs::exists(dir / "ERROREXE.LOG"));
}

TEST_F(Control, ErrorLogThatCannotBeCreatedIsLoggedBesideTheProgram) {
    // A name in a folder that exists, leading nowhere.
    prueba::fs::create_symlink(dir / "no" / "hay" / "E.LOG", dir / "E.LOG");
    // The folder of the name exists, so the check that shows the box is passed. The failure comes
    // later, when the link leads into a folder that is not there and the file cannot be made; that
    // one is logged and shows no box.
    EXPECT_FALSE(leer(ini("FICHERODATOS=DATOS.TXT\r\nFICHEROERRORES=" + prueba::win(dir / "E.LOG") + "\r\n")));
    EXPECT_EQ(errorExe(), "Error leyendo parametro FICHEROERRORES\r\n");
    EXPECT_TRUE(cajas->boxes.empty());
}

// A log named like the data file or the run INI (any spelling) would empty
// it; a folder takes no log line.  Each is refused and left as it was.
TEST_F(Control, ErrorLogThatIsTheDataFileTheIniOrAFolderIsRefusedAndLeftAlone) {
    prueba::fs::create_directories(dir / "LOGS");
    // Each case pairs the value given for the log with the file or folder that must survive it.
    // The second spells the whole path in small letters, and the last two name a folder with and
    // without the closing backslash.
    const struct {
        std::string errores;
        path intacto;
    } casos[] = {
        {prueba::win(dir / "DATOS.TXT"), dir / "DATOS.TXT"},
        {rt::toUtf8(rt::LCase(rt::fromUtf8(prueba::win(dir / "datos.txt")))), dir / "DATOS.TXT"},
        {prueba::win(dir / "KX.INI"), dir / "KX.INI"},
        {prueba::win(dir / "LOGS") + "\\", dir / "LOGS"},
        {prueba::win(dir / "LOGS"), dir / "LOGS"},
    };
    for (const auto& caso : casos) {
        // Written again in each pass, so a case that emptied the file could not spoil the next
        // one.
        prueba::escribir(dir / "DATOS.TXT", "0817 datos del usuario\r\n");
        prueba::fs::remove(dir / "ERROREXE.LOG");
        // The data file is given by its bare name and the log by its full path, so comparing the
        // two texts would find no match; the refusal has to rest on the file each one leads to.
        const path p = ini("FICHERODATOS=DATOS.TXT\r\nFICHEROERRORES=" + caso.errores + "\r\nCOPIADEBUG=N\r\n");
        // Read after the INI is written and before it is used. A folder has no contents to
        // compare, so it leaves this empty and only its existence is checked below.
        const std::string antes = prueba::fs::is_directory(caso.intacto) ? "" : prueba::leer(caso.intacto);
        cajas->boxes.clear();
        EXPECT_FALSE(leer(p)) << caso.errores;
        EXPECT_EQ(errorExe(), "Error leyendo parametro FICHEROERRORES\r\n") << caso.errores;
        EXPECT_TRUE(cajas->boxes.empty()) << caso.errores;
        ASSERT_TRUE(prueba::fs::exists(caso.intacto)) << caso.errores;
        if (!antes.empty()) {
            EXPECT_EQ(prueba::leer(caso.intacto), antes) << caso.errores;
        }
    }
}

// The old log is deleted when the INI is read, not just emptied: there is no file until the first
// line is written, and that line is then the only one.
TEST_F(Control, ExistingErrorLogStartsEmpty) {
    prueba::escribir(dir / "ERRORES.LOG", "E01 de otra ejecucion\r\n");
    EXPECT_TRUE(leer(iniValido()));
    EXPECT_FALSE(prueba::fs::exists(dir / "ERRORES.LOG"));
    EXPECT_EQ(control().strNf_Log_Errores(), rt::fromUtf8(prueba::win(dir / "ERRORES.LOG")));
    EXPECT_TRUE(control().booLog_Escribir(u"una"));
    EXPECT_EQ(prueba::leer(dir / "ERRORES.LOG"), "una\r\n");
}

TEST_F(Control, LongPathsAreReadWhole) {
    // A log name whose first 254 characters name another file, which a cut
    // value would delete and write the log into.
    const std::string carpeta(254 - prueba::win(dir).size() - 2 - 5, 'L');
    prueba::fs::create_directory(dir / carpeta);
    // The 12 characters of "_ERRORES.LOG" come after the cut, so the whole name has 266.
    const std::string largo = prueba::win(dir) + "\\" + carpeta + "\\KX817_ERRORES.LOG";
    ASSERT_EQ(largo.substr(0, 254), prueba::win(dir) + "\\" + carpeta + "\\KX817");
    // The file a cut name would hit. It is checked after the INI is read, when an old log is
    // deleted, and the log line must land in the long name.
    prueba::escribir(dir / carpeta / "KX817", "del usuario\r\n");
    // Also far beyond 254 characters, but only read back as a value; nothing is created under this
    // name.
    const std::string salida = prueba::win(dir) + "\\" + std::string(200, 'S') + "\\" + std::string(100, 'S') + ".TXT";
    prueba::escribir(dir / "DATOS.TXT", "0817");
    ASSERT_TRUE(leer(ini("FICHERODATOS=DATOS.TXT\r\nFICHEROERRORES=" + largo + "\r\nCOPIASALIDA=" + salida +
                         "\r\nCOPIADEBUG=N\r\n")));
    EXPECT_EQ(control().strNf_Log_Errores(), rt::fromUtf8(largo));
    EXPECT_EQ(control().strParametroINI(u"COPIASALIDA"), rt::fromUtf8(salida));
    EXPECT_EQ(clsControlPrueba::copiaSalida(control()), rt::fromUtf8(salida));
    EXPECT_EQ(prueba::leer(dir / carpeta / "KX817"), "del usuario\r\n");
    EXPECT_TRUE(control().booLog_Escribir(u"una"));
    EXPECT_EQ(prueba::leer(dir / carpeta / "KX817_ERRORES.LOG"), "una\r\n");
    // Short values read as they are.
    EXPECT_EQ(control().strParametroINI(u"FICHERODATOS"), u"DATOS.TXT");
}

// Three runs: the right extension, a wrong one, and the same wrong one with no extension asked
// for. Each needs new objects, so that nothing read in one is left for the next.
TEST_F(Control, InternetFileMustHaveTheExpectedExtension) {
    EXPECT_TRUE(leer(iniValido("FICHEROINTERNET=C:\\ENVIO\\DECLARA.817\r\n")));
    EXPECT_TRUE(control().booModoInternet());
    EXPECT_EQ(control().strNF_Internet(), u"C:\\ENVIO\\DECLARA.817");

    g().tearDown();
    g().setUp();
    // The log of the INI has been accepted by the time this key is checked, so the error goes
    // there and not into ERROREXE.LOG.
    EXPECT_FALSE(leer(iniValido("FICHEROINTERNET=DECLARA.TXT\r\n")));
    // Written into the log the INI names, which exists by now.
    EXPECT_EQ(prueba::leer(dir / "ERRORES.LOG"), "Error leyendo parametro FICHEROINTERNET\r\n");

    g().tearDown();
    g().setUp();
    // The value refused above is accepted here, because without an expected extension there is
    // nothing to compare it with.
    EXPECT_TRUE(leer(iniValido("FICHEROINTERNET=DECLARA.TXT\r\n"), std::nullopt));
}

// The first two are the texts written in the INI, the last two the numbers the control object must
// give for them.
struct Copias {
    const char* adm;
    const char* interesado;
    int16_t copiasAdm;
    int16_t copiasInt;
};

TEST_F(Control, Copies) {
    // The two keys follow different rules. For the administration a number means one copy whatever
    // its value, so "3" and even "0" give 1, while "ABC" and an empty value give 0. For the other
    // key the number itself counts: "2" gives 2, "0" gives 0, and "X" or an empty value also 0.
    const Copias casos[] = {{"3", "2", 1, 2}, {"1", "", 1, 0}, {"ABC", "X", 0, 0}, {"", "1", 0, 1}, {"0", "0", 1, 0}};
    for (const Copias& c : casos) {
        g().tearDown();
        g().setUp();
        ASSERT_TRUE(leer(iniValido(std::string("COPIASADMINISTRACION=") + c.adm + "\r\nCOPIASINTERESADO=" +
                                   c.interesado + "\r\n")));
        EXPECT_EQ(control().intNum_Copias_Adm(), c.copiasAdm) << c.adm;
        EXPECT_EQ(control().intNum_Copias_Int(), c.copiasInt) << c.interesado;
    }
}

// Flags take effect only in the exact capital letter: DESARROLLO=s does not switch development on,
// and MOSTRARVENTANA=n leaves the window active. A flag with any other value keeps its default.
TEST_F(Control, LanguagePrinterAndFlagsCompareExactly) {
    ASSERT_TRUE(leer(iniValido("IDIOMA=EUSKERA\r\nIMPRESORA=Oficina 2\r\nVDM=S\r\nDESARROLLO=s\r\n"
                               "MOSTRARVENTANA=n\r\nBOTONCANCELAR=N\r\nOFICIAL=N\r\nPONERNCOPIAS=N\r\n"
                               "LOGINICIO=N\r\nLOGRESUMEN=N\r\nLOGIMPCORRECTA=N\r\nERRORGRAVEACTIVO=N\r\n"
                               "FORMATODATOS=ASCII\r\nMOSTRARNUMERODECLARACION=N\r\nCOPIASALIDA=C:\\SALIDA\r\n"
                               "OTRACLAVE=guardada\r\n")));
    torvalen::clsControl& c = control();
    // Only the first letter of the language is kept: EUSKERA becomes "E".
    EXPECT_EQ(c.strIdioma(), u"E");
    EXPECT_EQ(c.strImpresora(), u"Oficina 2");
    EXPECT_TRUE(c.booVdm());
    EXPECT_FALSE(c.booDesarrollo());
    EXPECT_TRUE(clsControlPrueba::ventanaActiva(c));
    EXPECT_FALSE(clsControlPrueba::botonCancelar(c));
    EXPECT_FALSE(c.booOficial());
    EXPECT_FALSE(c.booPonerNCopias());
    EXPECT_FALSE(c.booEmitir_Log_Inicio());
    EXPECT_FALSE(c.booEmitir_Log_Resumen());
    EXPECT_FALSE(c.booEmitir_Log_ImpCorrecta());
    EXPECT_FALSE(clsControlPrueba::marcarGrave(c));
    EXPECT_TRUE(c.booFormatoASCII());
    EXPECT_FALSE(c.booMostrar_Numero_Declaracion());
    EXPECT_EQ(clsControlPrueba::copiaSalida(c), u"C:\\SALIDA");
    // Every key is kept, the unknown ones too.
    EXPECT_EQ(c.strParametroINI(u"OTRACLAVE"), u"guardada");
    // Key names are found in any spelling, unlike the values of the flags.
    EXPECT_EQ(c.strParametroINI(u"otraclave"), u"guardada");
    // The 3 lines iniValido always writes and the 16 given here, OTRACLAVE among them.
    EXPECT_EQ(c.intNumParametrosINI(), 19);
    // The data file is given back as the INI has it, without a folder added.
    EXPECT_EQ(c.strNf_Datos_In(), u"DATOS.TXT");
    EXPECT_EQ(c.strNf_ParametrosINI(), prueba::u16(dir / "KX.INI"));

    g().tearDown();
    g().setUp();
    // The opposite cases: an empty language falls back to "C", a capital N does switch the window
    // off, and "ascii" in small letters is not taken as ASCII.
    ASSERT_TRUE(leer(iniValido("IDIOMA=\r\nMOSTRARVENTANA=N\r\nFORMATODATOS=ascii\r\nCOPIASINTERESADO=2\r\n")));
    EXPECT_EQ(control().strIdioma(), u"C");
    EXPECT_FALSE(clsControlPrueba::ventanaActiva(control()));
    EXPECT_FALSE(control().booFormatoASCII());
    EXPECT_EQ(control().intParametroINI(u"COPIASINTERESADO"), 2);
    // A value that holds no number, here an empty one, reads as 0.
    EXPECT_EQ(control().intParametroINI(u"IDIOMA"), 0);
}

// Two copies are made at different moments: the data file and the INI as soon as the INI is read,
// the log only at the release, because lines are still being added to it until then.
TEST_F(Control, DebugCopiesGoToTheFolderTheIniNames) {
    prueba::fs::create_directory(dir / "debug");
    prueba::escribir(dir / "DATOS.TXT", "datos\r\n");
    const path p = ini("FICHERODATOS=" + prueba::win(dir / "DATOS.TXT") + "\r\nFICHEROERRORES=" +
                       prueba::win(dir / "ERRORES.LOG") + "\r\nCOPIADEBUG=" + prueba::win(dir / "debug") + "\r\n");
    ASSERT_TRUE(leer(p));
    EXPECT_EQ(prueba::leer(dir / "debug" / "vdmdat.txt"), "datos\r\n");
    EXPECT_EQ(prueba::leer(dir / "debug" / "vdmpar.txt"), prueba::leer(p));
    // The log is copied when the run control object goes.
    control().booLog_Escribir(u"ultima");
    g().tearDown();
    EXPECT_EQ(prueba::leer(dir / "debug" / "vdmerr.txt"), "ultima\r\n");
    g().setUp();

    // "N": no copies at all.
    prueba::fs::remove_all(dir / "debug");
    // The folder starts empty again, so whatever is found in it afterwards could only come from
    // the run with "N".
    prueba::fs::create_directory(dir / "debug");
    ASSERT_TRUE(leer(iniValido()));
    g().tearDown();
    g().setUp();
    EXPECT_TRUE(prueba::fs::is_empty(dir / "debug"));
    // The program's folder is the default place for the copies, so it must have stayed without
    // them too.
    EXPECT_FALSE(prueba::fs::exists(dir / "vdmdat.txt"));
}

TEST_F(Control, DebugCopiesReplaceTheirNamesAndNeverWriteThroughALink) {
    // Names anyone can guess, in a folder others may write: each already
    // names somebody else's file through a link.
    prueba::fs::create_directory(dir / "debug");
    // The target of all three links. Opening a copy's name for writing would follow the link and
    // overwrite this file, so it must still say "ajeno" at the end.
    prueba::escribir(dir / "AJENO.TXT", "ajeno");
    for (const char* nombre : {"vdmdat.txt", "vdmpar.txt", "vdmerr.txt"})
        prueba::fs::create_symlink(dir / "AJENO.TXT", dir / "debug" / nombre);
    prueba::escribir(dir / "DATOS.TXT", "datos\r\n");
    const path p = ini("FICHERODATOS=" + prueba::win(dir / "DATOS.TXT") + "\r\nFICHEROERRORES=" +
                       prueba::win(dir / "ERRORES.LOG") + "\r\nCOPIADEBUG=" + prueba::win(dir / "debug") + "\r\n");
    // Kept before the release, which writes FINPROCESO into the INI. The copy was made when the
    // INI was read and must match the text of that moment.
    const std::string iniLeido = prueba::leer(p);
    ASSERT_TRUE(leer(p));
    control().booLog_Escribir(u"ultima");
    g().tearDown();
    g().setUp();
    EXPECT_EQ(prueba::leer(dir / "AJENO.TXT"), "ajeno");
    const std::pair<const char*, std::string> copias[] = {
        {"vdmdat.txt", "datos\r\n"}, {"vdmpar.txt", iniLeido}, {"vdmerr.txt", "ultima\r\n"}};
    for (const auto& [nombre, contenido] : copias) {
        SCOPED_TRACE(nombre);
        // The name must now be a file of its own: the link was replaced and not followed.
        EXPECT_FALSE(prueba::fs::is_symlink(dir / "debug" / nombre));
        EXPECT_EQ(prueba::leer(dir / "debug" / nombre), contenido);
    }
    // Nothing else is left in the folder.
    EXPECT_EQ(std::distance(prueba::fs::directory_iterator(dir / "debug"), prueba::fs::directory_iterator()), 3);
}

// The log can be set without reading an INI. An empty line answers false and does not even create
// the file.
TEST_F(Control, LogLines) {
    control().strNf_Log_Errores(prueba::u16(dir / "L.LOG"));
    EXPECT_FALSE(control().booLog_Escribir(u""));
    EXPECT_FALSE(prueba::fs::exists(dir / "L.LOG"));
    EXPECT_TRUE(control().booLog_Escribir(u"[MAIN] uno"));
    EXPECT_TRUE(control().booLog_Escribir(u"dos \u00F1"));
    EXPECT_EQ(prueba::leer(dir / "L.LOG"), "[MAIN] uno\r\ndos \xF1\r\n");
    // A log that cannot be written.
    control().strNf_Log_Errores(prueba::u16(dir));
    EXPECT_FALSE(control().booLog_Escribir(u"tres"));
}

// The "E01" records of logical errors, column by column.
class ErroresLogicos : public Control {
protected:
    // Control alone leaves the catalogue out, and without it booError_Logico logs nothing. If the
    // INI cannot be read here, the failed assertion in SetUp keeps the test body from running.
    void SetUp() override {
        Control::SetUp();
        cargarTablas();
        ASSERT_TRUE(leer(iniValido()));
    }
    // Returns every line unfiltered, so a stray one would upset the counts in the tests. The bytes
    // are decoded first, which makes each column one character, accented letters included.
    std::vector<Str> registros() {
        std::vector<Str> r;
        const Str todo = prueba::ansi(prueba::leer(dir / "ERRORES.LOG"));
        size_t i = 0;
        while (i < todo.size()) {
            const size_t fin = todo.find(u"\r\n", i);
            r.push_back(todo.substr(i, fin - i));
            i = fin + 2;
        }
        return r;
    }
    // Reads one key of the INI back. It hides the inherited ini() that writes the file, but
    // iniValido belongs to the base class and still reaches that one.
    Str ini(const Str& clave) {
        return FuncionesBasicas::INI_strLeerString(prueba::u16(dir / "KX.INI"), u"Parametros", clave, u"(nada)");
    }
    // Checks a whole record: 3 + 5 + 32 + 4 + 3 + 250 = 297 columns, the 32 after the number being
    // blank here. The expected text may have at most 250 characters, since the padding is 250
    // minus its length. The length is asserted first because substr throws when it starts beyond
    // the end of a short record.
    static void columnas(const Str& r, const Str& numero, const Str& codigo, const Str& grupo, const Str& texto) {
        ASSERT_EQ(r.size(), 297u);
        EXPECT_EQ(r.substr(0, 3), u"E01");
        EXPECT_EQ(r.substr(3, 5), numero);
        EXPECT_EQ(r.substr(8, 32), Str(32, u' '));
        EXPECT_EQ(r.substr(40, 4), codigo);
        EXPECT_EQ(r.substr(44, 3), grupo);
        EXPECT_EQ(r.substr(47), texto + Str(250 - texto.size(), u' '));
    }
};

// The internal code G8 is logged under its external code 9008, and the name of the field is added
// to the catalogue's description.
TEST_F(ErroresLogicos, GraveErrorWritesItsCodeAndMarksTheReturn) {
    control().lngNumero_Declaracion_En_Proceso(3);
    EXPECT_TRUE(control().booError_Logico(u"G8", u"NIF DEL DECLARANTE"));
    const std::vector<Str> r = registros();
    ASSERT_EQ(r.size(), 1u);
    columnas(r[0], u"00003", u"9008", u"GRV", u"Valor no v\u00E1lido para el tipo de dato del campo NIF DEL DECLARANTE");
    EXPECT_EQ(ini(u"CODIGOERROR"), u"9008");
    EXPECT_TRUE(control().booError_Grave());
    EXPECT_TRUE(cajas->boxes.empty());

    // The last grave code stays.
    EXPECT_TRUE(control().booError_Logico(u"G7"));
    // A later grave error replaces the code in the INI, while the log keeps both records. G7 is
    // given no field here, so its description stands alone.
    EXPECT_EQ(ini(u"CODIGOERROR"), u"9007");
    columnas(registros().at(1), u"00003", u"9007", u"GRV", u"Longitud de registro incorrecta");
}

// Codes of the group INF answer false, leave CODIGOERROR unwritten and do not mark the return. No
// return has been started, so the number is 00000.
TEST_F(ErroresLogicos, OtherErrorsOnlyLogTheirRecord) {
    EXPECT_FALSE(control().booError_Logico(u"G5"));
    EXPECT_FALSE(control().booError_Logico(u"G1", u"14/06/2024 , 10:00:00", u"[INICIO]"));
    const std::vector<Str> r = registros();
    ASSERT_EQ(r.size(), 2u);
    columnas(r[0], u"00000", u"1005", u"INF", u"Declaraci\u00F3n impresa correctamente");
    // The third argument goes in front of the description and the second after it.
    columnas(r[1], u"00000", u"1001", u"INF", u"[INICIO] Inicio del proceso 14/06/2024 , 10:00:00");
    EXPECT_EQ(ini(u"CODIGOERROR"), u"(nada)");
    EXPECT_FALSE(control().booError_Grave());
}

TEST_F(ErroresLogicos, GraveMarkingSwitchedOff) {
    // SetUp has already read an INI without this line, so the test starts over with new objects,
    // which need the catalogue loaded again.
    g().tearDown();
    g().setUp();
    cargarTablas();
    ASSERT_TRUE(leer(iniValido("ERRORGRAVEACTIVO=N\r\n")));
    EXPECT_TRUE(control().booError_Logico(u"G9", u"EJERCICIO"));
    EXPECT_FALSE(control().booError_Grave());
    EXPECT_EQ(ini(u"CODIGOERROR"), u"9009");
    columnas(registros().at(0), u"00000", u"9009", u"GRV", u"Campo obligatorio sin valor EJERCICIO");
}

// A code the catalogue does not hold raises error 91 inside the function, which shows it in a box.
// The record is written all the same: the internal code padded to 4 columns, three blanks for the
// group, and only the field as text.
TEST_F(ErroresLogicos, UnknownCodeShowsTheBoxAndStillLeavesItsTrace) {
    EXPECT_FALSE(control().booError_Logico(u"G99", u"CAMPO"));
    ASSERT_EQ(cajas->boxes.size(), 1u);
    EXPECT_EQ(cajas->boxes[0].prompt, u"[91]:" + rt::standardDescription(91));
    EXPECT_EQ(cajas->boxes[0].title, u"[CONTR10]booError_Logico");
    const std::vector<Str> r = registros();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].substr(40, 4), u"G99 ");
    EXPECT_EQ(r[0].substr(44, 3), u"   ");
    EXPECT_EQ(rt::Trim(r[0].substr(47)), u"CAMPO");
    EXPECT_FALSE(control().booError_Grave());
    EXPECT_EQ(ini(u"CODIGOERROR"), u"(nada)");
}

// The answer, the mark on the return and the code in the INI must not depend on the log: the
// record is lost here and the other three still happen.
TEST_F(ErroresLogicos, LogThatCannotBeWrittenStillAnswersGrave) {
    control().strNf_Log_Errores(prueba::u16(dir));
    EXPECT_TRUE(control().booError_Logico(u"G10", u"RELLENO"));
    EXPECT_TRUE(control().booError_Grave());
    EXPECT_EQ(ini(u"CODIGOERROR"), u"9010");
}

// Without the catalogue the call gives up quietly, with no record and no box, unlike an unknown
// code once the catalogue is loaded.
TEST_F(Control, BeforeTheCatalogueIsLoadedNothingIsLogged) {
    ASSERT_TRUE(leer(iniValido()));
    EXPECT_FALSE(control().booError_Logico(u"G8", u"X"));
    EXPECT_FALSE(prueba::fs::exists(dir / "ERRORES.LOG"));
    EXPECT_FALSE(control().booError_Grave());
    EXPECT_TRUE(cajas->boxes.empty());
}

TEST_F(Control, DeveloperMessages) {
    control().Error_Desarrollo(u"[FOROUT]", u"000_NIF");
    // Leaves error 13 pending in rt::Err(). The next message must then show the text and number of
    // that error in place of the text it is given.
    rt::resume([] { rt::raise(13); });
    control().Error_Desarrollo(u"[Error Desarrollo]", u"no se muestra");
    ASSERT_EQ(cajas->boxes.size(), 2u);
    EXPECT_EQ(cajas->boxes[0].prompt, u"000_NIF");
    EXPECT_EQ(cajas->boxes[0].title, u"[FOROUT]");
    EXPECT_EQ(cajas->boxes[0].style, ui::vbInformation);
    EXPECT_EQ(cajas->boxes[1].prompt, u"Type mismatch (13)");
    EXPECT_EQ(cajas->boxes[1].title, u"[Error Desarrollo]");
    // The error state outlives this test's calls, so it is cleared before another test can show
    // it.
    rt::Err().Clear();
}

// No run is open here, so the setters take effect at once; during a run they are ignored.
TEST_F(Control, SettersOfTheSwitches) {
    control().booGenerarPDF(false);
    control().booGenerarSalida(false);
    EXPECT_FALSE(control().booGenerarPDF());
    EXPECT_FALSE(control().booGenerarSalida());
}

TEST_F(Control, BarcodeGeneratorGivenByTheTestIsClearedOnRelease) {
    auto pdf = rt::makeRef<camino::PdfPrueba>();
    control().objPDF(pdf);
    // PdfPrueba is cast to the interface the control object returns, so that both sides of the
    // comparison are the same kind of pointer.
    EXPECT_EQ(control().objPDF().get(), static_cast<TORVALEN_SVC::_clsPDF*>(pdf.get()));
    ASSERT_TRUE(leer(iniValido()));
    g().tearDown();
    // No return was processed, so this single clearing comes from the release itself.
    EXPECT_EQ(pdf->borrados, 1);
    EXPECT_EQ(pdf->refCount(), 1);
    // Releasing writes the end of the process into the INI.
    EXPECT_EQ(FuncionesBasicas::INI_strLeerString(prueba::u16(dir / "KX.INI"), u"Parametros", u"FINPROCESO", u""),
              u"S");
    g().setUp();
}

TEST_F(Control, BarcodeGeneratorOfTheServicesLibrary) {
    rt::Ref<TORVALEN_SVC::_clsPDF> pdf = control().objPDF();
    ASSERT_TRUE(pdf);
    // The generator is made once and kept, so asking again gives the same object.
    EXPECT_EQ(control().objPDF(), pdf);
    EXPECT_EQ(pdf->intNum_Bloques(), 0);

    // A registry that does not know the class: no generator, no message.
    const path vacio = dir / "registry";
    prueba::escribir(vacio, "");
    const char* antes = std::getenv("M817_REGISTRY");
    // Copied before setenv is called, because the pointer from getenv may no longer hold the old
    // value afterwards.
    const std::string guardado = antes ? antes : "";
    setenv("M817_REGISTRY", vacio.string().c_str(), 1);
    // The control object already holds a generator from the first half, so only a new one will
    // look the class up again in the empty registry.
    g().tearDown();
    g().setUp();
    EXPECT_FALSE(control().objPDF());
    EXPECT_TRUE(cajas->boxes.empty());
    setenv("M817_REGISTRY", guardado.c_str(), 1);
}

}  // namespace
