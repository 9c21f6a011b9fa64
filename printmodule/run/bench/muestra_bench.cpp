// The sample run, phase by phase, in one process: start-up and tables,
// reading the data file, the seal, the barcode blocks and the printing to
// the PDF printer; and, on the same sealed file in the same run, the
// compression and encoder libraries called directly, the way the barcode
// generator calls them.
//
//   muestra_bench            the sample of samples/, best of five runs
//
// Prints each phase's time, the total and the barcode ratio ours/direct.
// Fails (exit 1) when the first run takes 1 s or more in all or the ratio is
// above 1.2.
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Globals.h"
#include "Imprimir.h"
#include "Partidas_Compuestas.h"
#include "Proceso_Datos.h"
#include "TORVALEN_SVC.h"
#include "com/com.h"
#include "pdfenc/pdfenc.h"
#include "pkware/pkdclvb.h"
#include "rt/app.h"
#include "rt/file.h"
#include "rt/path.h"
#include "rt/text.h"
#include "ui/msgbox.h"

namespace {

namespace fs = std::filesystem;
using Str = std::u16string;
using reloj = std::chrono::steady_clock;

// The steady clock is not moved by changes to the system time, so a phase cannot come out
// negative.
double segundos(reloj::time_point t0) { return std::chrono::duration<double>(reloj::now() - t0).count(); }

// Turns an absolute path into the drive form the program works with: /tmp/a becomes C:\tmp\a. A
// relative path would get the drive without a root. rt::resolvePath is used for the way back.
Str win(const fs::path& p) {
    std::string s = "C:" + p.string();
    for (char& c : s)
        if (c == '/') c = '\\';
    return rt::fromUtf8(s);
}

// Times are in seconds and become milliseconds only when printed. A field starts at 0, which suits
// one run but not a search for the minimum; main sets its own start values.
struct Fases {
    double tablas = 0, lectura = 0, sello = 0, barras = 0, impresion = 0;
    double total() const { return tablas + lectura + sello + barras + impresion; }
};

// One whole run of the sample in the scratch folder; the sealed file is kept
// for the direct calls.
bool unaEjecucion(const fs::path& dir, const fs::path& muestras, Fases& f, fs::path& sellado) {
    torvalen::Globals& g = torvalen::globals();
    // The folder is shared by the five runs, so the data file is laid down afresh each time,
    // before the clock starts.
    fs::copy_file(muestras / "DATOS817.TXT", dir / "DATOS817.TXT", fs::copy_options::overwrite_existing);

    auto t = reloj::now();
    g.setUp();
    // The closing slash is needed because the file names are simply appended to this text.
    const Str tab = rt::fromUtf8((muestras / "_TAB").string() + "/");
    g.gstrDirImp = rt::fromUtf8((muestras / "_IMP").string() + "/");
    // Once a load fails, ok skips the loads that follow, and the run is given up after the phase.
    bool ok = g.gobjControl->objListaErrores()->booIniciar(tab + u"ERR_KX.TAB");
    // The types come before the formats and the master data, which are each handed this list
    // before they load their own table.
    ok = ok && g.gobjTiposLista->booIniciar(tab + u"TIP_KX.TAB");
    g.gobjControl->objFormato_Log()->objListaTipos(g.gobjTiposLista);
    ok = ok && g.gobjControl->objFormato_Log()->booIniciar(tab + u"LOG_KX.FMT", false);
    ok = ok && g.gobjMensajesLista->booIniciar(tab + u"MEN_KX.TAB");
    g.gobjFormato->objListaTipos(g.gobjTiposLista);
    ok = ok && g.gobjFormato->booIniciar(tab + u"IN_KX.FMT", true);
    // The same format file is loaded a second time into an object of its own for the output.
    g.gobjFormatoSalida()->objListaTipos(g.gobjTiposLista);
    ok = ok && g.gobjFormatoSalida()->booIniciar(tab + u"IN_KX.FMT", true);
    g.gobjMaestroDatos->objListaTipos(g.gobjTiposLista);
    ok = ok && g.gobjMaestroDatos->booIniciar(tab + u"DEF_KX.TAB");
    g.gobjMaestroDatos->objValores(g.gobjListaValorDatos);
    const fs::path ini = dir / "KX817.INI";
    std::FILE* fi = std::fopen(ini.c_str(), "wb");
    if (!fi) return false;
    // The line ends are written out as CR LF, and the file is opened in binary so that they stay
    // so. The data file is named without a folder here.
    const std::string texto = "[Parametros]\r\nFICHERODATOS=DATOS817.TXT\r\nFICHEROERRORES=" +
                              rt::toUtf8(win(dir / "ERRORES.LOG")) +
                              "\r\nCOPIASADMINISTRACION=1\r\nCOPIASINTERESADO=1\r\nIMPRESORA=PDF\r\nIDIOMA=C\r\n"
                              "OFICIAL=S\r\nMOSTRARVENTANA=N\r\nCOPIADEBUG=N\r\n";
    std::fwrite(texto.data(), 1, texto.size(), fi);
    std::fclose(fi);
    ok = ok && g.gobjControl->booLeer_ParametrosINI(win(ini), u"817");
    // Set after the INI has been read, with the full path in the scratch folder.
    g.gobjControl->strNf_Datos_In(win(dir / "DATOS817.TXT"));
    g.gobjImpresora = rt::makeRef<torvalen::clsImpresora>();
    ok = ok && g.gobjImpresora->booSeleccionar(u"PDF");
    ok = ok && g.gobjControl->objPDF();
    f.tablas = segundos(t);
    if (!ok) return false;

    t = reloj::now();
    g.gobjControl->ProcesoDatos_Iniciar();
    g.gobjControl->Declaracion_Iniciar();
    Proceso_Datos::Cargar_Datos();
    g.gobjGrupo817->booFinSalidaPDF();
    f.lectura = segundos(t);
    // Reading and closing the output give no result that is used here; a grave error is asked of
    // the control object instead.
    if (g.gobjControl->booError_Grave()) return false;

    t = reloj::now();
    // The seal object is made inside the timed part, so its creation counts in the phase.
    auto sello = com::createObject<TORVALEN_SVC::_clsVdmMD5>(TORVALEN_SVC::CLSID_clsVdmMD5);
    sello->booUtilizarTemporal(true);
    if (!sello->booCodificarFichero(g.gobjGrupo817->strNF_Salida())) return false;
    // The later steps work on the file named here, not on the group's own output file.
    const Str copia = sello->strFicheroCodificado();
    f.sello = segundos(t);
    sellado = dir / "VDMPDF.txt";
    // Copied after the clock has stopped, because the run deletes copia at its end while main
    // still needs the sealed data.
    fs::copy_file(rt::resolvePath(copia), sellado, fs::copy_options::overwrite_existing);

    t = reloj::now();
    auto pdf = g.gobjControl->objPDF();
    pdf->strNF_Origen(copia);
    if (!pdf->booGenerar()) return false;
    // From here on the master data reads the group's values instead of the general list given to
    // it during start-up.
    g.gobjMaestroDatos->objValores(g.gobjGrupo817->objValores());
    Partidas_Compuestas::ComponerPDF();
    f.barras = segundos(t);

    t = reloj::now();
    torvalen::Imprimir_Datos(g.gobjGrupo817->colSubGrupos(), g.gobjGrupo817);
    f.impresion = segundos(t);

    g.gobjControl->Declaracion_Terminar();
    g.gobjControl->ProcesoDatos_Finalizar();
    // Deleted last, once the barcode and printing phases are over.
    rt::resume([&] { rt::Kill(copia); });
    g.tearDown();
    return true;
}

template <class F>
F simbolo(void* lib, const char* nombre) {
    // A missing name ends the process with 2, the code for a bench that could not run, as against
    // 1 for a missed target. The cast is not checked, so F must match the library's real
    // signature.
    void* s = dlsym(lib, nombre);
    if (!s) {
        std::fprintf(stderr, "missing %s\n", nombre);
        std::exit(2);
    }
    return reinterpret_cast<F>(s);
}

// The barcode step with the libraries called directly: compression into a
// file, then the encoder's counting pass and one image per block.
double directo(void* pk, void* enc, const fs::path& sellado, const fs::path& dir) {
    // The searches for the library functions are inside the timed part and count as direct time.
    const auto t = reloj::now();
    const std::string comprimido = (dir / "directo.pk").string();
    const int32_t out = simbolo<PKCreateFileFn>(pk, "PKCreateFile")(comprimido.c_str());
    const int32_t in = simbolo<PKOpenFileFn>(pk, "PKOpenFile")(sellado.c_str());
    uint32_t leidos = 0, escritos = 0;
    simbolo<PKCompressH2HFn>(pk, "PKCompressH2H")(in, out, 4096, 1, &leidos, &escritos);
    // Closed before the encoder opens the same file by name, so that all the compressed data is
    // there to read.
    simbolo<PKCloseFileFn>(pk, "PKCloseFile")(out);
    simbolo<PKCloseFileFn>(pk, "PKCloseFile")(in);

    simbolo<PDFSetDimTypeFn>(enc, "PDFSetDimType")(0);
    // The same 58 goes to intFormato in main; the two must change together or the ratio compares
    // different work.
    simbolo<PDFSetRowColFn>(enc, "PDFSetRowCol")(58, 0);
    simbolo<PDFSetECCPercentFn>(enc, "PDFSetECCPercent")(10);
    simbolo<MPDFEnableFn>(enc, "MPDFEnable")();
    simbolo<MPDFBlockCountFn>(enc, "MPDFBlockCount")(-1);
    PDFObjectRecord entrada{}, salida{};
    auto crear = simbolo<MakeFilenameObjectFn>(enc, "MakeFilenameObject");
    auto codificar = simbolo<PDFEncodeFn>(enc, "PDFEncode");
    auto abortar = simbolo<PDFAbortFn>(enc, "PDFAbort");
    crear(&entrada, PDFENC_INPUT, comprimido.c_str());
    codificar(&entrada, 0);
    // The first encoding serves to learn the number of blocks. The input is then dropped and made
    // again, so that the second pass starts from the beginning.
    const int32_t n = simbolo<MPDFQueryBlockCountFn>(enc, "MPDFQueryBlockCount")();
    abortar(&entrada);
    crear(&entrada, PDFENC_INPUT, comprimido.c_str());
    simbolo<PDFOutputAsDIBFileFn>(enc, "PDFOutputAsDIBFile")(0x640001, 0);
    for (int32_t i = 1; i <= n; ++i) {
        // One call gives one block. A result of 0 or less ends the loop early, even if the count
        // promised more.
        if (codificar(&entrada, 0) <= 0) break;
        const std::string imagen = (dir / ("directo" + std::to_string(i) + ".bmp")).string();
        crear(&salida, PDFENC_OUTPUT, imagen.c_str());
        int32_t tam = 0;
        simbolo<PDFMakeImageFn>(enc, "PDFMakeImage")(&salida, &tam);
    }
    abortar(&salida);
    abortar(&entrada);
    // the compressed file is gone when the step ends, as the generator's is
    std::error_code ec;
    fs::remove(comprimido, ec);
    // Taken before the images are removed: their cleaning up is not part of the step, while that
    // of the compressed file is.
    const double s = segundos(t);
    for (int32_t i = 1; i <= n; ++i) fs::remove(dir / ("directo" + std::to_string(i) + ".bmp"), ec);
    return s;
}

}  // namespace

int main() {
    const char* build = std::getenv("M817_BUILD");
    // Without M817_BUILD the build folder is two levels above the program: /b/bench/muestra_bench
    // gives /b/lib.
    const fs::path lib = fs::path(build ? build : fs::canonical("/proc/self/exe").parent_path().parent_path()) / "lib";
    const fs::path muestras = PM_SAMPLES_DIR;
    // mkdtemp writes the real name over the X characters, so this has to be an array and not a
    // pointer to a literal.
    char plantilla[] = "/tmp/m817_bench_XXXXXX";
    if (!mkdtemp(plantilla)) return 2;
    const fs::path dir = plantilla;
    // A last argument of 0 keeps a value already set outside; the PDF path alone is forced, so
    // that the output lands in the scratch folder.
    setenv("M817_REGISTRY", (lib.parent_path() / "registry").c_str(), 0);
    setenv("M817_PDF", (dir / "KX817.pdf").c_str(), 1);
    setenv("M817_UI", "console", 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("M817_SVC_SETTINGS", (muestras / "svc" / "TORVALEN_SVC.ini").c_str(), 0);
    rt::App::setPath(rt::fromUtf8(dir.string()));
    // Boxes are recorded instead of shown, so nothing waits for an answer, and main can print them
    // if a run fails.
    auto cajas = std::make_shared<ui::RecordingBackend>();
    ui::setMsgBoxBackend(cajas);

    void* pk = dlopen((lib / PKDCL_LIBRARY_NAME).c_str(), RTLD_NOW);
    void* enc = dlopen((lib / "libPDFENC32.so").c_str(), RTLD_NOW);
    if (!pk || !enc) {
        std::fprintf(stderr, "outside libraries not found in %s\n", lib.c_str());
        return 2;
    }

    Fases mejor;
    // The zeros of a new Fases would win each comparison below, so the search starts from a time
    // no phase reaches.
    mejor.tablas = mejor.lectura = mejor.sello = mejor.barras = mejor.impresion = 1e9;
    double mejorDirecto = 1e9;
    double primera = 0;
    fs::path ultimo;
    for (int i = 0; i < 5; ++i) {
        Fases f;
        fs::path sellado;
        if (!unaEjecucion(dir, muestras, f, sellado)) {
            std::fprintf(stderr, "the sample run failed\n");
            for (const auto& c : cajas->boxes) std::fprintf(stderr, "  %s: %s\n", rt::toUtf8(c.title).c_str(), rt::toUtf8(c.prompt).c_str());
            return 2;
        }
        // The first run is judged apart, because it bears the one-time costs that later runs no
        // longer show.
        if (i == 0) primera = f.total();
        // Each phase keeps its own best, perhaps from different runs, so the total printed can be
        // lower than that of any single run.
        mejor.tablas = std::min(mejor.tablas, f.tablas);
        mejor.lectura = std::min(mejor.lectura, f.lectura);
        mejor.sello = std::min(mejor.sello, f.sello);
        mejor.barras = std::min(mejor.barras, f.barras);
        mejor.impresion = std::min(mejor.impresion, f.impresion);
        ultimo = sellado;
        std::error_code ec;
        // The PDFs go so that the next run starts without them; the sealed copy ends in .txt and
        // stays for the direct comparison.
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".pdf") fs::remove(e.path(), ec);
    }
    // The barcode step alone, ours and direct in turn, on the same sealed
    // file: best of twenty each, so that a few milliseconds are not noise.
    double mejorNuestro = 1e9;
    {
        auto pdf = com::createObject<TORVALEN_SVC::_clsPDF>(TORVALEN_SVC::CLSID_clsPDF);
        pdf->intNum_Maximo_Bloques(8);
        pdf->intFormato(58);
        pdf->strNF_Origen(win(ultimo));
        // Taking turns spreads a passing load on the machine over both sides instead of letting it
        // fall on one.
        for (int i = 0; i < 20; ++i) {
            const auto t = reloj::now();
            if (!pdf->booGenerar()) return 2;
            mejorNuestro = std::min(mejorNuestro, segundos(t));
            // Called after the time has been taken, so clearing the blocks does not count against
            // the generator.
            pdf->Borrar();
            mejorDirecto = std::min(mejorDirecto, directo(pk, enc, ultimo, dir));
        }
    }
    // Best against best: 6 ms against 5 ms is 1.2.
    const double ratio = mejorNuestro / mejorDirecto;
    std::printf("phase                    ms (best of 5)\n");
    std::printf("start-up and tables  %10.2f\n", mejor.tablas * 1e3);
    std::printf("reading              %10.2f\n", mejor.lectura * 1e3);
    std::printf("seal                 %10.2f\n", mejor.sello * 1e3);
    std::printf("barcode blocks       %10.2f\n", mejor.barras * 1e3);
    std::printf("  generator alone    %10.2f   direct library calls %.2f ms, ratio %.2f (target <= 1.2)\n",
                mejorNuestro * 1e3, mejorDirecto * 1e3, ratio);
    std::printf("printing             %10.2f\n", mejor.impresion * 1e3);
    std::printf("total                %10.2f\n", mejor.total() * 1e3);
    std::printf("first run, in all    %10.2f   (target < 1000; printer list and fonts made)\n", primera * 1e3);
    std::error_code ec;
    fs::remove_all(dir, ec);
    // A ratio of exactly 1.2 still passes, a first run of exactly one second does not.
    return primera < 1.0 && ratio <= 1.2 ? 0 : 1;
}
