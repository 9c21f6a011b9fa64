// The road of one data file: loading, destination, seal, barcode blocks and
// printing, with a seal and a barcode generator that can be made to fail.
#include <gtest/gtest.h>

#include <regex>

#include "FuncionesBasicas.h"
#include "Main_Codigo.h"
#include "Proceso_Datos.h"
#include "clsImpresora.h"
#include "../../data/tests/pdf_prueba.h"
#include "com/com.h"
#include "print/recording.h"
#include "rt/path.h"
#include "run_prueba.h"

namespace {

using prueba::fs::path;
using prueba::Str;

// The services library's seal, or a failure when the test asks for one.
class SelloPrueba : public com::Implements<SelloPrueba, TORVALEN_SVC::_clsVdmMD5> {
public:
    // Set before the run, it makes the sealing fail. The other members go on answering from the
    // real object.
    bool fallar = false;
    // The services library's own object, so a run that does not ask for the failure gets a genuine
    // seal, which the test can then verify.
    rt::Ref<TORVALEN_SVC::_clsVdmMD5> real =
        com::createObject<TORVALEN_SVC::_clsVdmMD5>(TORVALEN_SVC::CLSID_clsVdmMD5);

    bool booUtilizarTemporal() const override { return real->booUtilizarTemporal(); }
    void booUtilizarTemporal(bool v) override { real->booUtilizarTemporal(v); }
    std::u16string strMarcaFichero() const override { return real->strMarcaFichero(); }
    std::u16string strMD5() const override { return real->strMD5(); }
    void strClave(const std::u16string& v) override { real->strClave(v); }
    // Empty on failure, so a caller that looks only at the file name finds no sealed copy either.
    std::u16string strFicheroCodificado() const override { return fallar ? u"" : real->strFicheroCodificado(); }
    int16_t intError() const override { return real->intError(); }
    bool booClaveIncorrecta() const override { return real->booClaveIncorrecta(); }
    std::u16string strError() const override { return real->strError(); }
    // Does nothing, so the boxes a test finds are not the seal object's own.
    void MsgBoxError() override {}
    // When failing, the real object is not even called, and no sealed file can appear on disk.
    bool booCodificarFichero(const std::u16string& f) override { return !fallar && real->booCodificarFichero(f); }
    bool booDeCodificarFichero(const std::u16string& f) override { return real->booDeCodificarFichero(f); }
};

// Calls Procesar_Datos directly, without Main. What start-up would have done, such as loading the
// tables and messages and resolving the data file's name, is therefore done here, and the order
// matters.
class ProcesarDatos : public prueba::Ejecucion {
protected:
    print::TestPrinters impresoras;
    rt::Ref<camino::PdfPrueba> pdf = rt::makeRef<camino::PdfPrueba>();
    // Null until SetUp makes it; the factory then gives the program this same object, so a test
    // can set fallar just before the run.
    rt::Ref<SelloPrueba> sello;
    path destino;

    void SetUp() override {
        prueba::Ejecucion::SetUp();
        cargarTablas();
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs without
        // its messages.
        ASSERT_TRUE(g().gobjMensajesLista->booIniciar(prueba::kTab + u"MEN_KX.TAB"));
        g().gstrDirImp = rt::fromUtf8(PM_SAMPLES_DIR "/_IMP/");
        sello = rt::makeRef<SelloPrueba>();
        Proceso_Datos::setFabricaSello([this] { return rt::Ref<TORVALEN_SVC::_clsVdmMD5>(sello); });
        control().objPDF(pdf);
        destino = dir / "DEST";
        prueba::fs::create_directory(destino);
        // The generator's one block image. Its content does not matter to these tests, only that
        // the file named in bloques exists.
        prueba::escribir(dir / "BLOQUE1.BMP", "bmp");
        pdf->bloques = {rt::fromUtf8(prueba::win(dir / "BLOQUE1.BMP"))};
    }
    void TearDown() override {
        // The factory captures this fixture and must not outlive it.
        Proceso_Datos::setFabricaSello({});
        prueba::Ejecucion::TearDown();
    }
    // Runs the road over this data file, named relative to the program.
    void procesar(const std::string& datos, const std::string& unidad) {
        prueba::escribir(dir / "DATOS.TXT", datos);
        ini("FICHERODATOS=DATOS.TXT\r\nFICHEROERRORES=" + prueba::win(dir / "ERRORES.LOG") + "\r\nUNIDAD=" + unidad +
            "\r\nMOSTRARVENTANA=N\r\n");
        // The parameters have to be read before the name is resolved and the road is run. A failed
        // ASSERT leaves only this helper, not the test that called it, whose checks would still
        // follow.
        ASSERT_TRUE(control().booLeer_ParametrosINI(prueba::u16(dir / "KX.INI"), u"817"));
        // The INI gives a bare DATOS.TXT. It is replaced by the full name beside the program
        // before Procesar_Datos opens it.
        control().strNf_Datos_In(Main_Codigo::strResolverRuta(control().strNf_Datos_In()));
        Proceso_Datos::Procesar_Datos();
    }
    std::string muestra() { return prueba::leer(PM_SAMPLES_DIR "/DATOS817.TXT"); }
    Str clave(const Str& k) {
        return FuncionesBasicas::INI_strLeerString(prueba::u16(dir / "KX.INI"), u"Parametros", k, u"(nada)");
    }
    // Codes of the E01 lines in log order. The tests compare the whole list, so a record too many
    // fails as well as a missing one.
    std::vector<std::string> codigos() {
        std::vector<std::string> c;
        const std::string todo = prueba::leer(dir / "ERRORES.LOG");
        for (size_t i = 0; i < todo.size();) {
            const size_t fin = todo.find("\r\n", i);
            if (todo.compare(i, 3, "E01") == 0) c.push_back(todo.substr(i + 40, 4));
            i = fin + 2;
        }
        return c;
    }
    // Looks through all the boxes by title, because the title tells which step complained.
    bool caja(const Str& titulo) {
        for (const ui::BoxRecord& b : cajas->boxes)
            if (b.title == titulo) return true;
        return false;
    }
    // The master data is first pointed at the group's current values; otherwise the lookup by name
    // would answer from whatever values it last held. For n = 1 the name is BLOQUE_PDF1.
    Str bloque(int n) {
        g().gobjMaestroDatos->objValores(g().gobjGrupo817->objValores());
        return g().gobjMaestroDatos->objDato_Nombre(u"BLOQUE_PDF" + rt::fromUtf8(std::to_string(n)))->strValor();
    }
    // Reads the file the group names at that moment: the sealed copy after a good seal, the plain
    // content file after a failed one.
    std::string contenido() { return prueba::leer(rt::resolvePath(g().gobjGrupo817->strNF_Salida())); }
};

TEST_F(ProcesarDatos, ASealedReturnGoesToTheDestinationToVdmpdfAndToTheBarcode) {
    procesar(muestra(), prueba::win(destino));
    EXPECT_EQ(clave(u"FINPROCESO"), u"S");
    EXPECT_EQ(clave(u"CODIGOERROR"), u"0");
    // The last record tells how the return ended: 1005 here, and 2006 where the seal or the
    // printer fails. The first two are the same in all three cases.
    EXPECT_EQ(codigos(), (std::vector<std::string>{"1001", "1001", "1005"}));
    EXPECT_FALSE(caja(u"Generar fichero"));
    EXPECT_FALSE(caja(u"Procesar Datos"));

    // The data file, resolved beside the program, is on the destination
    // and gone from its place.
    EXPECT_EQ(prueba::leer(destino / "TRANSMIN"), muestra());
    EXPECT_FALSE(prueba::fs::exists(dir / "DATOS.TXT"));

    // The root's content file is now the sealed copy: the content lines,
    // "Z", 32 upper-case hexadecimal digits and CR LF; VDMPDF.txt is its
    // copy, and the services library checks it.
    const std::string esperado = prueba::leer("data/CONTENIDO_15.TXT");
    const std::string sellado = contenido();
    // Fatal on purpose: if the file were shorter than the expected content, the substr below would
    // throw.
    ASSERT_EQ(sellado.compare(0, esperado.size(), esperado), 0);
    // The match covers all the rest of the file, so exactly 35 bytes may follow the content: Z, 32
    // digits, CR and LF.
    EXPECT_TRUE(std::regex_match(sellado.substr(esperado.size()), std::regex("Z[0-9A-F]{32}\r\n")));
    EXPECT_EQ(prueba::leer(dir / "VDMPDF.txt"), sellado);
    EXPECT_TRUE(com::createObject<TORVALEN_SVC::_clsVdmMD5>(TORVALEN_SVC::CLSID_clsVdmMD5)
                    ->booDeCodificarFichero(prueba::u16(dir / "VDMPDF.txt")));
    // The generator encoded the sealed copy; its blocks are the barcode
    // items, and its images were deleted at the end of the return.
    EXPECT_EQ(pdf->strNF_Origen(), g().gobjGrupo817->strNF_Salida());
    // The generator was given one block, so the first item holds its path and the second stays
    // empty.
    EXPECT_EQ(bloque(1), pdf->bloques[0]);
    EXPECT_EQ(bloque(2), u"");
    EXPECT_GE(pdf->borrados, 1);
    EXPECT_EQ(control().intImpresas(), 1);
    // Nothing else of ours in the program folder.
    for (const auto& e : prueba::fs::directory_iterator(dir)) {
        // Temporary files of the sealing would begin with VDM. Only VDMPDF.txt may remain, and
        // rfind from position 0 tests just the beginning of the name.
        const std::string nombre = e.path().filename().string();
        EXPECT_FALSE(nombre.rfind("VDM", 0) == 0 && nombre != "VDMPDF.txt") << nombre;
    }
}

TEST_F(ProcesarDatos, AFailedSealKeepsTheContentFileAndPrintsNothing) {
    sello->fallar = true;
    procesar(muestra(), prueba::win(destino));
    ASSERT_TRUE(caja(u"Generar fichero"));
    // The assertion above makes sure there is such a box; without it this loop could check nothing
    // and still pass.
    for (const ui::BoxRecord& b : cajas->boxes)
        if (b.title == u"Generar fichero") {
            EXPECT_EQ(b.prompt, u"Error al generar el MD5");
            EXPECT_EQ(b.style, ui::vbCritical);
        }
    // No complaint from the printing step: the return was given up before it.
    EXPECT_FALSE(caja(u"Imprimir Datos"));
    EXPECT_EQ(contenido(), prueba::leer("data/CONTENIDO_15.TXT"));
    EXPECT_FALSE(prueba::fs::exists(dir / "VDMPDF.txt"));
    // The generator works from the sealed copy, so without one it must not be given a file at all.
    EXPECT_EQ(pdf->strNF_Origen(), u"");
    EXPECT_EQ(clave(u"FINPROCESO"), u"S");
    EXPECT_NE(clave(u"CODIGOERROR"), u"0");
    EXPECT_EQ(codigos(), (std::vector<std::string>{"1001", "1001", "2006"}));
    EXPECT_EQ(control().intNo_Impresas(), 1);
    // The destination step came first.
    EXPECT_TRUE(prueba::fs::exists(destino / "TRANSMIN"));
}

TEST_F(ProcesarDatos, ABarcodeGeneratorThatFailsStillLetsTheReturnPrint) {
    // No blocks stands for a generator that produced nothing. The seal comes before it and is not
    // affected, and the return is printed with its barcode items empty.
    pdf->bloques.clear();
    procesar(muestra(), prueba::win(destino));
    EXPECT_TRUE(prueba::fs::exists(dir / "VDMPDF.txt"));
    EXPECT_EQ(bloque(1), u"");
    EXPECT_EQ(clave(u"CODIGOERROR"), u"0");
    EXPECT_EQ(control().intImpresas(), 1);
}

TEST_F(ProcesarDatos, AJobThePrinterDidNotTakeCountsTheReturnAsNotPrinted) {
    print::TestPrinters falla({print::TestPrinter{u"MAL"}.failingEndDoc()});
    // Made again after the failing printer is in place, so that this is the printer the object
    // meets.
    g().gobjImpresora = rt::makeRef<torvalen::clsImpresora>();
    procesar(muestra(), prueba::win(destino));
    EXPECT_TRUE(caja(u"Imprimir Datos"));
    EXPECT_EQ(clave(u"FINPROCESO"), u"S");
    // The failure comes only when the document is ended, after loading, destination and seal, yet
    // the return must still count as not printed.
    EXPECT_EQ(clave(u"CODIGOERROR"), u"2006");
    EXPECT_EQ(codigos(), (std::vector<std::string>{"1001", "1001", "2006"}));
    EXPECT_EQ(control().intImpresas(), 0);
    EXPECT_EQ(control().intNo_Impresas(), 1);
}

TEST_F(ProcesarDatos, AGravelyWrongReturnIsStillHandedOverButNotSealed) {
    std::string datos = muestra();
    const size_t p = datos.find("16254987J");
    // If the sample no longer held this text, the test would stop here and not go on with
    // unaltered data.
    ASSERT_NE(p, std::string::npos);
    // Only the last letter changes, J to A. The length stays at nine, so everything after it keeps
    // its position in the record.
    datos.replace(p, 9, "16254987A");
    procesar(datos, prueba::win(destino));
    // Handed over exactly as received, error included.
    EXPECT_EQ(prueba::leer(destino / "TRANSMIN"), datos);
    EXPECT_FALSE(prueba::fs::exists(dir / "VDMPDF.txt"));
    // The sealing is skipped in silence, not tried and failed.
    EXPECT_FALSE(caja(u"Generar fichero"));
    EXPECT_EQ(pdf->strNF_Origen(), u"");
    EXPECT_EQ(clave(u"CODIGOERROR"), u"9008");
    EXPECT_EQ(clave(u"FINPROCESO"), u"S");
    EXPECT_EQ(control().intNo_Impresas(), 1);
}

TEST_F(ProcesarDatos, ADestinationNobodyChoseStopsTheRun) {
    // No UNIDAD and nobody to answer the dialog.
    procesar(muestra(), "");
    // Without a destination the data file stays where it was, ready for another run.
    EXPECT_TRUE(prueba::fs::exists(dir / "DATOS.TXT"));
    EXPECT_FALSE(prueba::fs::exists(dir / "VDMPDF.txt"));
    EXPECT_EQ(pdf->strNF_Origen(), u"");
    EXPECT_EQ(clave(u"CODIGOERROR"), u"2006");
    EXPECT_EQ(control().intNo_Impresas(), 1);
}

TEST_F(ProcesarDatos, WithoutPresenterThereIsNothingToSeal) {
    // The first line is removed with its CR LF, hence the + 2. The text is then cut before the
    // next "081700", searched from position 10 so that one at the very beginning is not taken for
    // it.
    std::string datos = muestra();
    datos.erase(0, datos.find("\r\n") + 2);
    // One declaration only: the second would be out of sequence.
    datos = datos.substr(0, datos.find("081700", 10));
    procesar(datos, prueba::win(destino));
    // Here the sealing step is reached and complains, unlike the gravely wrong return, which never
    // gets to it.
    EXPECT_TRUE(caja(u"Generar fichero"));
    EXPECT_FALSE(prueba::fs::exists(dir / "VDMPDF.txt"));
    EXPECT_EQ(control().intNo_Impresas(), 1);
}

}  // namespace
