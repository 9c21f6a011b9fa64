// The record road end to end over the sample tables: a data file read the
// way the run reads it, its groups and value lists, and the barcode-content
// file the root writes.
#include <gtest/gtest.h>

#include "FuncionesBasicas.h"
#include "FuncionesBasicas_Host.h"
#include "Formato_In.h"
#include "Formato_Out.h"
#include "Partidas_Compuestas.h"
#include "Proceso_Datos.h"
#include "rt/file.h"
#include "rt/path.h"
#include "run_prueba.h"

namespace {

using prueba::Str;
using torvalen::clsGrupo817;

// Reads a data file as the run does, through the run's own reading.
void cargarDatos(const Str& fichero) {
    // Replaces the file name that SetUp took from KX.INI, so it must run after SetUp and before
    // Cargar_Datos, which reads whatever file the control names at that moment.
    torvalen::globals().gobjControl->strNf_Datos_In(fichero);
    Proceso_Datos::Cargar_Datos();
}

// Every test starts with the sample tables loaded and the parameters read from a KX.INI in its own
// folder; the tests then choose the data file through cargarDatos.
class Camino : public prueba::Ejecucion {
protected:
    void SetUp() override {
        prueba::Ejecucion::SetUp();
        cargarTablas();
        // A stub that holds no record. Each test of this fixture names its own data file before
        // anything is read.
        prueba::escribir(dir / "DATOS.TXT", "0817");
        prueba::escribir(dir / "KX.INI", "[Parametros]\r\nFICHERODATOS=DATOS.TXT\r\nFICHEROERRORES=" +
                                             prueba::win(dir / "ERRORES.LOG") + "\r\nCOPIADEBUG=N\r\n");
        // A fatal failure here makes GoogleTest skip the test body, so no test reads data with
        // half-set parameters.
        ASSERT_TRUE(control().booLeer_ParametrosINI(prueba::u16(dir / "KX.INI")));
    }

    // What an item holds in a group's list.
    Str en(const rt::Ref<clsGrupo817>& grupo, const Str& item, int16_t sub = -1) {
        // The definitions are shared by all groups and answer from the value list they are pointed
        // at, so the list is switched before each question. It stays switched afterwards: the last
        // group asked about remains the current one.
        g().gobjMaestroDatos->objValores(grupo->objValores());
        rt::Ref<torvalen::clsDefinicionDato> d = g().gobjMaestroDatos->objDato_Nombre(item);
        // Sub-items count from 0, so -1 can stand for the item's single value: with two
        // transferors, NIF_TRA is asked for with 0 and 1.
        return sub < 0 ? d->strValor() : d->strValorSubPartida(sub);
    }
    // Switches the shared list just as en does, but asks only whether the item is held. It serves
    // for items that must be absent, which is not the same as holding a blank, as COMPLEMENTARIA
    // does.
    bool tiene(const rt::Ref<clsGrupo817>& grupo, const Str& item) {
        g().gobjMaestroDatos->objValores(grupo->objValores());
        return g().gobjMaestroDatos->objDato_Nombre(item)->booTieneValor();
    }
    // The root chooses the file's name, so it is asked for on each call. Releasing the root
    // deletes the file, so this has to be called before tearDown.
    std::string contenido() { return prueba::leer(rt::resolvePath(g().gobjGrupo817->strNF_Salida())); }
    std::string log() { return prueba::leer(dir / "ERRORES.LOG"); }
};

TEST_F(Camino, PresenterAndTwoDeclarationsGiveTheHandWrittenContentFile) {
    cargarDatos(u"data/DATOS_11.TXT");
    EXPECT_FALSE(control().booError_Grave());
    EXPECT_EQ(log(), "");
    // The streamed text is evaluated only when the expectation fails, that is, when there is at
    // least one box, so front() is never called on an empty list.
    EXPECT_TRUE(cajas->boxes.empty()) << rt::toUtf8(cajas->boxes.front().title) << ": "
                                      << rt::toUtf8(cajas->boxes.front().prompt);
    ASSERT_FALSE(g().gobjGrupo817->strNF_Salida().empty());
    EXPECT_EQ(contenido(), prueba::leer("data/CONTENIDO_11.TXT"));

    // Root (presenter), two declarations, each with one case file holding
    // one form model of two transferors.
    const rt::Ref<clsGrupo817>& raiz = g().gobjGrupo817;
    EXPECT_TRUE(raiz->booPresentador());
    ASSERT_EQ(raiz->intSubGrupos(), 2);
    // Sub-groups are numbered from 1, and intIndex gives back that same number.
    for (int16_t d = 1; d <= 2; ++d) {
        rt::Ref<clsGrupo817> declaracion = raiz->objSubGrupo(d);
        EXPECT_EQ(declaracion->intIndex(), d);
        // Fatal checks, because the next lines go down through objSubGrupo(1) at both levels and
        // need those groups to exist.
        ASSERT_EQ(declaracion->intSubGrupos(), 1);
        ASSERT_EQ(declaracion->objSubGrupo(1)->intSubGrupos(), 1);
        rt::Ref<clsGrupo817> modelo = declaracion->objSubGrupo(1)->objSubGrupo(1);
        EXPECT_EQ(modelo->intNumTransmitentes(), 2);
        EXPECT_EQ(modelo->intNumUrbanos(), 0);
        // The form model is the lowest group: its transferors are sub-items in its value list, not
        // groups of their own.
        EXPECT_EQ(modelo->intSubGrupos(), 0);
        EXPECT_FALSE(modelo->booError());
    }
    EXPECT_FALSE(raiz->booError());
}

TEST_F(Camino, ValueListsOfEveryGroup) {
    cargarDatos(u"../../../samples/DATOS817.TXT");
    EXPECT_FALSE(control().booError_Grave());
    EXPECT_EQ(contenido(), prueba::leer("data/CONTENIDO_15.TXT"));
    EXPECT_TRUE(cajas->boxes.empty());

    const rt::Ref<clsGrupo817> raiz = g().gobjGrupo817;
    // Each name follows one branch of the tree: dec2 leads to exp2 and exp2 to mod2, each time
    // through sub-group number 1.
    const rt::Ref<clsGrupo817> dec1 = raiz->objSubGrupo(1);
    const rt::Ref<clsGrupo817> dec2 = raiz->objSubGrupo(2);
    const rt::Ref<clsGrupo817> exp1 = dec1->objSubGrupo(1);
    const rt::Ref<clsGrupo817> exp2 = dec2->objSubGrupo(1);
    const rt::Ref<clsGrupo817> mod1 = exp1->objSubGrupo(1);
    const rt::Ref<clsGrupo817> mod2 = exp2->objSubGrupo(1);

    // Presenter: its own items only, dates day first.
    EXPECT_EQ(en(raiz, u"NIF_PRE"), u"B01122332");
    EXPECT_EQ(en(raiz, u"FECHA_PRESENTACION_PRE"), u"14062024");
    // With a presenter in the root, the declarant's items go to the declaration's own list and not
    // to the root's.
    EXPECT_FALSE(tiene(raiz, u"NIF_DEC"));

    // Declarations: the office, the street with its type, the date.
    EXPECT_EQ(en(dec1, u"OFI_LIQ"), u"VARNEO");
    EXPECT_EQ(en(dec1, u"NOM_VIA_DEC"), u"CL/SAN PRUDENCIO");
    EXPECT_EQ(en(dec1, u"FECHA_DEVENGO_DEC"), u"03062024");
    // Only the second declaration has a representative; for the first the item is absent, not
    // blank.
    EXPECT_FALSE(tiene(dec1, u"NIF_REP_DEC"));
    EXPECT_EQ(en(dec2, u"NIF_REP_DEC"), u"30111222J");
    EXPECT_EQ(en(dec2, u"NOM_VIA_DEC"), u"PZ/MOYUA");
    // An item of the case file below must not show up in the declaration above it.
    EXPECT_FALSE(tiene(dec1, u"NUM_EXPEDIENTE_EXP"));

    // Case files: the marks and the protocol.
    EXPECT_EQ(en(exp1, u"COMPLEMENTARIA"), u" ");
    EXPECT_EQ(en(exp1, u"DOC_PUB_EXP"), u"X");
    // The two document marks exclude each other: the public one is X here and the private one is
    // not held at all, while exp2 has the private one.
    EXPECT_FALSE(tiene(exp1, u"DOC_PRIV_EXP"));
    EXPECT_EQ(en(exp1, u"PROTOCOLO_EXP"), u"01234");
    EXPECT_EQ(en(exp2, u"DOC_PRIV_EXP"), u"X");
    EXPECT_EQ(en(exp2, u"PROTOCOLO_EXP"), u"");
    EXPECT_EQ(en(exp2, u"FECHA_DOCUMENTO_EXP"), u"10062024");

    // Form models: amounts and percentages in their kept forms, the marks,
    // and one value per transferor and property.
    EXPECT_EQ(en(mod1, u"VALOR_DECLARADO_MOD"), u"0000183500.00");
    // Percentages keep three digits, a point and three decimals; amounts keep ten digits, a point
    // and two decimals. The figures agree: 4 percent of 183500.00 is 7340.00.
    EXPECT_EQ(en(mod1, u"TIPO_IMPOSITIVO_MOD"), u"004.000");
    EXPECT_EQ(en(mod1, u"CUOTA_MOD"), u"0000007340.00");
    EXPECT_EQ(en(mod1, u"MOD_MODAL1"), u"X");
    EXPECT_EQ(en(mod1, u"URB_MODAL1"), u"X");
    EXPECT_EQ(en(mod1, u"RUS_MODAL1"), u"X");
    EXPECT_FALSE(tiene(mod1, u"EXENTO_MOD"));
    EXPECT_FALSE(tiene(mod1, u"NOSUJ_MOD"));
    EXPECT_EQ(en(mod1, u"COMPLEMENTARIA"), u" ");
    // The number of transferors is one value for the whole form model, so it is asked for without
    // a sub-item.
    EXPECT_EQ(en(mod1, u"NUM_TRANS_TRA"), u"2");
    EXPECT_EQ(en(mod1, u"NIF_TRA", 0), u"72345678Y");
    EXPECT_EQ(en(mod1, u"NIF_TRA", 1), u"72876543P");
    EXPECT_EQ(en(mod1, u"NOM_VIA_TRA", 0), u"AV/GASTEIZ");
    EXPECT_EQ(en(mod1, u"COEF_PART_TRA", 1), u"050.000");
    EXPECT_EQ(en(mod1, u"SI_VIVHAB_URB", 0), u"X");
    EXPECT_EQ(en(mod1, u"NO_REGGAN_URB", 0), u"X");
    EXPECT_EQ(en(mod1, u"SI_CAMBTIT_URB", 0), u"X");
    EXPECT_EQ(en(mod1, u"NUM_FIJO_URB", 0), u"001234567");
    EXPECT_EQ(en(mod1, u"NUM_POL_RUS", 0), u"007");
    EXPECT_EQ(en(mod2, u"REDUCCION_MOD"), u"010.000");
    // The mark's name carries the modality, so mod2 holds URB_MODAL2 and must not hold URB_MODAL1.
    EXPECT_EQ(en(mod2, u"URB_MODAL2"), u"X");
    EXPECT_FALSE(tiene(mod2, u"URB_MODAL1"));
    // These properties have no fixed or parcel number and read as empty text, yet the counts below
    // still include them.
    EXPECT_EQ(en(mod2, u"NUM_FIJO_URB", 0), u"");
    EXPECT_EQ(en(mod2, u"NUM_PARCELA_RUS", 0), u"");
    EXPECT_EQ(en(mod2, u"NO_CAMBTIT_URB", 0), u"X");
    EXPECT_EQ(mod2->intNumUrbanos(), 1);
    EXPECT_EQ(mod2->intNumRusticos(), 1);

    // The start-up's own list received nothing.
    g().gobjMaestroDatos->objValores(g().gobjListaValorDatos);
    // The calls to en left the master on mod2's list, so it was pointed back first. A count of
    // zero shows that loading wrote to the groups' lists and not to this one.
    EXPECT_EQ(g().gobjListaValorDatos->intCount(), 0);
}

TEST_F(Camino, AGraveRecordGetsNoLineAndStopsTheReading) {
    // The second declaration's NIF is wrong: "G8", the return is gravely
    // wrong, and no further line is read or written.
    std::string datos = prueba::leer("data/DATOS_11.TXT");
    const size_t inicio = datos.find("0817002024      30654321J");
    // Without this check a failed search would give npos, and adding 16 to it would wrap round to
    // a wrong position.
    ASSERT_NE(inicio, std::string::npos);
    // The NIF starts 16 characters into the record and takes 9. Only its last letter changes, J to
    // A, and the length stays the same, so the columns after it do not move.
    datos.replace(inicio + 16, 9, "30654321A");
    prueba::escribir(dir / "MAL.TXT", datos);
    cargarDatos(prueba::u16(dir / "MAL.TXT"));
    EXPECT_TRUE(control().booError_Grave());
    const std::string esperado = prueba::leer("data/CONTENIDO_11.TXT");
    // The presenter and the whole first declaration: six lines.
    size_t fin = 0;
    // Each pass finds the next line end and steps over its two characters, so fin ends at the
    // start of the seventh line. The six are presenter, declaration, case file, form model and two
    // transferors.
    for (int i = 0; i < 6; ++i) fin = esperado.find("\r\n", fin) + 2;
    EXPECT_EQ(contenido(), esperado.substr(0, fin));
    // The error marks the declaration at fault and the root above it, but not the first
    // declaration, which had loaded whole.
    EXPECT_TRUE(g().gobjGrupo817->booError());
    EXPECT_TRUE(g().gobjGrupo817->objSubGrupo(2)->booError());
    EXPECT_FALSE(g().gobjGrupo817->objSubGrupo(1)->booError());
    EXPECT_EQ(g().gobjGrupo817->objSubGrupo(2)->intSubGrupos(), 0);
    const Str registro = prueba::ansi(log());
    // Mid counts from 1: the code takes columns 41 to 44 of the log line, and the description
    // starts at column 48 with trailing blanks, hence the Trim.
    EXPECT_EQ(rt::Mid(registro, 41, 4), u"9008");
    EXPECT_EQ(rt::Trim(rt::Mid(registro, 48, 250)),
              u"Valor no v\u00E1lido para el tipo de dato del campo NIF DEL DECLARANTE");
    // The same code is also written back to the run's own INI file.
    EXPECT_EQ(FuncionesBasicas::INI_strLeerString(prueba::u16(dir / "KX.INI"), u"Parametros", u"CODIGOERROR", u""),
              u"9008");
}

TEST_F(Camino, ReleasingTheRootDeletesTheContentFile) {
    cargarDatos(u"data/DATOS_11.TXT");
    // The path is copied first, because after tearDown the root that knows the name is gone.
    const std::string fichero = rt::resolvePath(g().gobjGrupo817->strNF_Salida());
    ASSERT_TRUE(prueba::fs::exists(fichero));
    g().tearDown();
    EXPECT_FALSE(prueba::fs::exists(fichero));
    g().setUp();
}

TEST_F(Camino, WithoutPresenterThereIsNoContentFile) {
    std::string datos = prueba::leer("data/DATOS_11.TXT");
    // Drops the first line, the presenter's, together with its two line-end characters.
    datos.erase(0, datos.find("\r\n") + 2);
    prueba::escribir(dir / "SINPRE.TXT", datos);
    cargarDatos(prueba::u16(dir / "SINPRE.TXT"));
    // Without a presenter the first declaration takes the root itself, and no content file is
    // started.
    EXPECT_EQ(g().gobjGrupo817->strNF_Salida(), u"");
    EXPECT_FALSE(g().gobjGrupo817->booPresentador());
    // The second declaration loads into the root too, after "G18".
    EXPECT_EQ(rt::Mid(prueba::ansi(log()), 41, 4), u"9018");
    EXPECT_TRUE(control().booError_Grave());
}

// The content file of the root group.
class ContenidoGrupo : public prueba::Ejecucion {};

TEST_F(ContenidoGrupo, LinesGoToANewTemporaryFile) {
    const rt::Ref<clsGrupo817>& raiz = g().gobjGrupo817;
    ASSERT_TRUE(raiz->booInicioSalidaPDF());
    const Str nombre = raiz->strNF_Salida();
    ASSERT_FALSE(nombre.empty());
    EXPECT_TRUE(raiz->booPrintSalidaPDF(u"0817 una \u00D1"));
    // An empty text still writes a line end, which gives the second CR LF in the expected bytes.
    EXPECT_TRUE(raiz->booPrintSalidaPDF(u""));
    EXPECT_TRUE(raiz->booFinSalidaPDF());
    // After the close, writing and closing again are refused with false and raise nothing.
    EXPECT_FALSE(raiz->booPrintSalidaPDF(u"tarde"));
    EXPECT_FALSE(raiz->booFinSalidaPDF());
    // The file is written in Windows-1252, where the letter U+00D1 is the single byte D1.
    EXPECT_EQ(prueba::leer(rt::resolvePath(nombre)), "0817 una \xD1\r\n\r\n");
    EXPECT_TRUE(cajas->boxes.empty());
}

TEST_F(ContenidoGrupo, ASecondFileReplacesTheFirstWhichIsDeleted) {
    const rt::Ref<clsGrupo817>& raiz = g().gobjGrupo817;
    ASSERT_TRUE(raiz->booInicioSalidaPDF());
    const std::string primero = rt::resolvePath(raiz->strNF_Salida());
    raiz->booPrintSalidaPDF(u"primero");
    // The first file is still open here, so a new start has to close and delete it before the name
    // is replaced.
    ASSERT_TRUE(raiz->booInicioSalidaPDF());
    const std::string segundo = rt::resolvePath(raiz->strNF_Salida());
    EXPECT_NE(primero, segundo);
    EXPECT_FALSE(prueba::fs::exists(primero));
    raiz->booPrintSalidaPDF(u"segundo");
    raiz->booFinSalidaPDF();
    EXPECT_EQ(prueba::leer(segundo), "segundo\r\n");
    g().tearDown();
    EXPECT_FALSE(prueba::fs::exists(segundo));
    g().setUp();
}

TEST_F(ContenidoGrupo, AClosedNumberIsNeverWrittenAgain) {
    // Once the content file is closed, its number may serve another file.
    const rt::Ref<clsGrupo817>& raiz = g().gobjGrupo817;
    ASSERT_TRUE(raiz->booInicioSalidaPDF());
    ASSERT_TRUE(raiz->booFinSalidaPDF());
    // Opened after the root's file was closed, so it may get the same file number. A root that
    // still wrote by that number would put its line in this file.
    rt::FileGuard otro = rt::FileGuard::open(prueba::u16(dir / "OTRO.TXT"), rt::OpenMode::Output);
    EXPECT_FALSE(raiz->booPrintSalidaPDF(u"no va aqui"));
    // Closed before it is read, so that a stray line could not stay unseen in a buffer.
    otro.reset();
    EXPECT_EQ(prueba::leer(dir / "OTRO.TXT"), "");
}

TEST_F(ContenidoGrupo, ReleaseClosesAnOpenFileAndIgnoresAMissingOne) {
    const rt::Ref<clsGrupo817>& raiz = g().gobjGrupo817;
    ASSERT_TRUE(raiz->booInicioSalidaPDF());
    const std::string abierto = rt::resolvePath(raiz->strNF_Salida());
    raiz->booPrintSalidaPDF(u"sin cerrar");
    g().tearDown();
    EXPECT_FALSE(prueba::fs::exists(abierto));
    g().setUp();

    // After the seal the root names the sealed copy; one already gone
    // shows nothing.
    g().gobjGrupo817->strNF_Salida(prueba::u16(dir / "SELLADO.TXT"));
    // SELLADO.TXT was never created, so the release finds nothing to delete and must stay silent.
    g().tearDown();
    EXPECT_TRUE(cajas->boxes.empty());
    g().setUp();
}

TEST_F(ContenidoGrupo, WithoutTheServicesLibraryNoFileIsMade) {
    const prueba::fs::path vacio = dir / "registry";
    prueba::escribir(vacio, "");
    const char* antes = std::getenv("M817_REGISTRY");
    // Copied into a string because the setenv below may invalidate the pointer that getenv
    // returned.
    const std::string guardado = antes ? antes : "";
    setenv("M817_REGISTRY", vacio.string().c_str(), 1);
    // The failure is told by the return value alone: no name is kept, later lines are refused and
    // no box appears.
    EXPECT_FALSE(g().gobjGrupo817->booInicioSalidaPDF());
    EXPECT_EQ(g().gobjGrupo817->strNF_Salida(), u"");
    EXPECT_FALSE(g().gobjGrupo817->booPrintSalidaPDF(u"x"));
    setenv("M817_REGISTRY", guardado.c_str(), 1);
    EXPECT_TRUE(cajas->boxes.empty());
}

}  // namespace
