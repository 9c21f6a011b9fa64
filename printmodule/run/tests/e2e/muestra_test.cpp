// The program end to end: TORVALEN run on a copy of samples/ with the PDF
// printer, as the README's run command does, and what it leaves read back by
// real peers: pdftotext for the pages, pdftoppm and zxing-cpp for the
// barcode page, our explode and the services library's seal check for the
// blocks' content.
#include <ZXing/ReadBarcode.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TORVALEN_SVC.h"
#include "cola_cups.h"
#include "com/com.h"
#include "pkware/implode.h"
#include "rt/text.h"
#include "testsupport/files.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testsupport::readAll;
using testsupport::writeFile;

const fs::path kBuild = std::getenv("M817_BUILD") ? std::getenv("M817_BUILD") : "";

// The system's own form of a host path: drive C: is the host's root.
std::string win(const fs::path& p) {
    std::string s = "C:" + p.string();
    std::replace(s.begin(), s.end(), '/', '\\');
    return s;
}

// The output of a command run by the shell.
std::string salida(const std::string& orden) {
    std::string out;
    if (FILE* f = popen(orden.c_str(), "r")) {
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
        pclose(f);
    }
    return out;
}

std::vector<std::string> lineas(const std::string& texto) {
    std::vector<std::string> out;
    std::istringstream in(texto);
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        out.push_back(l);
    }
    return out;
}

// Page kind of a page: the background's "Hoja nn".
std::string hoja(const std::string& pagina) {
    std::smatch m;
    static const std::regex r("Hoja (0[1-6])");
    return std::regex_search(pagina, m, r) ? m[1].str() : "?";
}

// Every PDF417 symbol on a page rendered at 300 dpi.
std::vector<ZXing::Result> simbolos(const fs::path& pdf, int pagina, const fs::path& carpeta) {
    const fs::path base = carpeta / ("pagina" + std::to_string(pagina));
    salida("pdftoppm -r 300 -gray -singlefile -f " + std::to_string(pagina) + " -l " + std::to_string(pagina) + " '" +
           pdf.string() + "' '" + base.string() + "' 2>/dev/null");
    const std::string pgm = readAll(base.string() + ".pgm");
    std::istringstream in(pgm);
    std::string magia;
    int w = 0, h = 0, maximo = 0;
    in >> magia >> w >> h >> maximo;
    in.get();
    if (magia != "P5" || maximo != 255 || w <= 0 || h <= 0) return {};
    const size_t inicio = static_cast<size_t>(in.tellg());
    if (pgm.size() < inicio + static_cast<size_t>(w) * h) return {};
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::PDF417);
    hints.setTryHarder(true);
    ZXing::Results r = ZXing::ReadBarcodes(
        ZXing::ImageView(reinterpret_cast<const uint8_t*>(pgm.data() + inicio), w, h, ZXing::ImageFormat::Lum), hints);
    // a symbol the reader finds twice counts once
    std::vector<ZXing::Result> out;
    for (const ZXing::Result& x : r)
        if (x.isValid() && std::none_of(out.begin(), out.end(), [&](const ZXing::Result& y) {
                return y.bytes() == x.bytes() && y.sequenceIndex() == x.sequenceIndex();
            }))
            out.push_back(x);
    return out;
}

// A copy of samples/ in a scratch folder, set up as scripts/run-sample does,
// and the program run on it.
class Muestra : public ::testing::Test {
protected:
    void SetUp() override { preparar("PDF"); }

    // The copy, its INI naming the printer.
    void preparar(const std::string& impresora) {
        ASSERT_FALSE(kBuild.empty());
        for (const auto& e : fs::directory_iterator(PM_SAMPLES_DIR)) {
            if (e.path().filename() == "tools") continue;
            fs::copy(e.path(), dir.path() / e.path().filename(), fs::copy_options::recursive);
        }
        fs::create_directories(destino());
        fs::permissions(dir.path() / "svc" / "TORVALEN_SVC.ini", fs::perms::owner_read | fs::perms::owner_write);
        fs::create_directories(temporal());
        fs::create_directories(dir.path() / "run");
        fs::permissions(dir.path() / "run", fs::perms::owner_all);
        std::string ini;
        for (const std::string& l : lineas(readAll(dir.path() / "KX817.INI"))) {
            std::string linea = l;
            if (l.rfind("FICHEROERRORES=", 0) == 0) linea = "FICHEROERRORES=" + win(log());
            if (l.rfind("UNIDAD=", 0) == 0) linea = "UNIDAD=" + win(destino());
            if (l.rfind("IMPRESORA=", 0) == 0) linea = "IMPRESORA=" + impresora;
            ini += linea + "\r\n";
        }
        writeFile(dir.path() / "KX817.INI", ini);
        datos = readAll(dir.path() / "DATOS817.TXT");
    }

    fs::path log() const { return dir.path() / "KX817_ERRORES.LOG"; }
    fs::path destino() const { return dir.path() / "DESTINO"; }
    fs::path temporal() const { return dir.path() / "tmp"; }
    fs::path pdf() const { return dir.path() / "KX817.pdf"; }

    // Runs TORVALEN with the copy's INI, without a display, and answers its
    // exit status; a run that does not end within two minutes is killed.
    int ejecutar(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            if (v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0 || v.rfind("M817_", 0) == 0 ||
                v.rfind("TMPDIR=", 0) == 0 || v.rfind("XDG_RUNTIME_DIR=", 0) == 0)
                continue;
            env.push_back(v);
        }
        for (const std::string& v :
             {"M817_APP_PATH=" + dir.path().string(), std::string("M817_DRIVES=C=/"),
              "M817_REGISTRY=" + (kBuild / "registry").string(),
              "M817_SVC_SETTINGS=" + (dir.path() / "svc" / "TORVALEN_SVC.ini").string(), "M817_PDF=" + pdf().string(),
              "TMPDIR=" + temporal().string(), "XDG_RUNTIME_DIR=" + (dir.path() / "run").string(),
              std::string("M817_UI=console"), std::string("QT_QPA_PLATFORM=offscreen")})
            env.push_back(v);
        // Under the sanitizers the program's own memory errors still stop
        // it; leaks of the outside libraries it unloads (the encoder's
        // settings) are not what these tests look at.
        env.erase(std::remove_if(env.begin(), env.end(),
                                 [](const std::string& e) { return e.rfind("ASAN_OPTIONS=", 0) == 0; }),
                  env.end());
        env.push_back("ASAN_OPTIONS=detect_leaks=0");
        for (const std::string& v : extra) {
            const std::string nombre = v.substr(0, v.find('=') + 1);
            env.erase(std::remove_if(env.begin(), env.end(), [&](const std::string& e) { return e.rfind(nombre, 0) == 0; }),
                      env.end());
            env.push_back(v);
        }
        std::vector<char*> envp;
        for (std::string& v : env) envp.push_back(v.data());
        envp.push_back(nullptr);
        std::string programa = (kBuild / "bin" / "TORVALEN").string();
        std::string argumento = win(dir.path() / "KX817.INI");
        char* argv[] = {programa.data(), argumento.data(), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, programa.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
        int estado = 0;
        const auto fin = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (waitpid(pid, &estado, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > fin) {
                kill(pid, SIGKILL);
                waitpid(pid, &estado, 0);
                return -2;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return WIFEXITED(estado) ? WEXITSTATUS(estado) : -3;
    }

    // The symbols of the page, in order, give back the sealed content file
    // VDMPDF.txt, whose seal checks; answers how many there are.
    size_t comprobarCodigoDeBarras(const fs::path& archivo, int pagina) {
        const fs::path vdm = dir.path() / "VDMPDF.txt";
        const std::string sellado = readAll(vdm);
        EXPECT_FALSE(sellado.empty());
        std::vector<ZXing::Result> bloques = simbolos(archivo, pagina, dir.path());
        setenv("M817_REGISTRY", (kBuild / "registry").c_str(), 1);
        setenv("M817_SVC_SETTINGS", (dir.path() / "svc" / "TORVALEN_SVC.ini").c_str(), 1);
        setenv("M817_DRIVES", "C=/", 1);
        // as many as the generator makes of the same file; the encoder and
        // the compression library stay loaded for the test's life, so that
        // what they keep is not taken for lost when the generator lets them go
        for (const char* biblioteca : {"libPDFENC32.so", "libPKDCLVB.so"}) {
            static std::map<std::string, void*> cargadas;
            if (!cargadas.count(biblioteca)) cargadas[biblioteca] = dlopen((kBuild / "lib" / biblioteca).c_str(), RTLD_NOW);
            EXPECT_NE(cargadas[biblioteca], nullptr) << biblioteca;
        }
        auto generador = com::createObject<TORVALEN_SVC::_clsPDF>(TORVALEN_SVC::CLSID_clsPDF);
        generador->intNum_Maximo_Bloques(8);
        generador->intFormato(58);
        generador->strNF_Origen(rt::fromUtf8(win(vdm)));
        EXPECT_TRUE(generador->booGenerar());
        EXPECT_EQ(static_cast<size_t>(generador->intNum_Bloques()), bloques.size());
        generador->Borrar();
        if (bloques.empty()) {
            ADD_FAILURE() << "no symbol on page " << pagina;
            return 0;
        }
        std::sort(bloques.begin(), bloques.end(),
                  [](const ZXing::Result& a, const ZXing::Result& b) { return a.sequenceIndex() < b.sequenceIndex(); });
        std::vector<uint8_t> flujo;
        if (bloques.size() == 1 && bloques[0].sequenceSize() <= 1) {
            flujo.assign(bloques[0].bytes().begin(), bloques[0].bytes().end());
        } else {
            for (size_t i = 0; i < bloques.size(); ++i) {
                EXPECT_EQ(bloques[i].sequenceIndex(), static_cast<int>(i));
                EXPECT_EQ(bloques[i].sequenceSize(), static_cast<int>(bloques.size()));
            }
            ZXing::Result unido = ZXing::MergeStructuredAppendSequence(ZXing::Results(bloques.begin(), bloques.end()));
            EXPECT_TRUE(unido.isValid());
            flujo.assign(unido.bytes().begin(), unido.bytes().end());
        }
        // our explode gives back the sealed file: the content lines, then
        // the seal line
        const std::vector<uint8_t> contenido = pkware::explode(flujo);
        EXPECT_EQ(std::string(contenido.begin(), contenido.end()), sellado);
        const std::vector<std::string> ls = lineas(sellado);
        EXPECT_EQ(ls.size(), 16u);
        EXPECT_TRUE(!ls.empty() && std::regex_match(ls.back(), std::regex("Z[0-9A-F]{32}")));
        // the seal checks with the services library, with the run's key
        auto sello = com::createObject<TORVALEN_SVC::_clsVdmMD5>(TORVALEN_SVC::CLSID_clsVdmMD5);
        EXPECT_TRUE(sello->booDeCodificarFichero(rt::fromUtf8(win(vdm))));
        return bloques.size();
    }

    // A key of section Parametros of the copy's INI.
    std::string clave(const std::string& nombre) {
        for (const std::string& l : lineas(readAll(dir.path() / "KX817.INI")))
            if (l.rfind(nombre + "=", 0) == 0) return l.substr(nombre.size() + 1);
        return "(nada)";
    }

    // The codes of the log's E01 records, in order.
    std::vector<std::string> codigos() {
        std::vector<std::string> out;
        for (const std::string& l : lineas(readAll(log())))
            if (l.size() >= 44 && l.compare(0, 3, "E01") == 0) {
                std::string c = l.substr(40, 4);
                while (!c.empty() && c.back() == ' ') c.pop_back();
                out.push_back(c);
            }
        return out;
    }

    // The text of each page of the PDF.
    std::vector<std::string> paginas() {
        std::vector<std::string> out;
        const std::string t = salida("pdftotext -layout '" + pdf().string() + "' - 2>/dev/null");
        size_t i = 0;
        for (size_t j; (j = t.find('\f', i)) != std::string::npos; i = j + 1) out.push_back(t.substr(i, j - i));
        return out;
    }

    testsupport::TempDir dir{"pm_muestra"};
    // Folders the spooler's filters can read.
    void abrirPermisos() {
        fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
    }
    std::string datos;
};

TEST_F(Muestra, SampleReturnPrintsItsCopiesWithBarcodesThatGiveBackTheSealedContent) {
    ASSERT_EQ(ejecutar(), 0);

    // the outcome and the log
    EXPECT_EQ(clave("FINPROCESO"), "S");
    EXPECT_EQ(clave("CODIGOERROR"), "0");
    EXPECT_EQ(codigos(), (std::vector<std::string>{"1001", "1001", "1005"})) << readAll(log());
    // the data file handed over, whole, and gone from the program folder
    EXPECT_EQ(readAll(destino() / "TRANSMIN"), datos);
    EXPECT_FALSE(fs::exists(dir.path() / "DATOS817.TXT"));
    // nothing left in the temporary folder
    EXPECT_TRUE(fs::is_empty(temporal())) << fs::directory_iterator(temporal())->path();

    // the pages: the covers, then per copy every form model's page with its
    // continuation page, and the barcode page after the copies that carry one
    const std::vector<std::string> ps = paginas();
    std::vector<std::string> kinds;
    for (const std::string& p : ps) kinds.push_back(hoja(p));
    const std::vector<std::string> esperado = {"05", "04", "01", "02", "01", "02", "03", "01", "02",
                                               "01", "02", "01", "02", "01", "02", "03"};
    ASSERT_EQ(kinds, esperado);
    EXPECT_NE(ps[0].find("GESTORIA ARABA SL"), std::string::npos);
    EXPECT_NE(ps[0].find("B01122332"), std::string::npos);
    EXPECT_NE(ps[1].find("GESTORIA ARABA SL"), std::string::npos);
    // each copy's caption
    for (int i : {0, 2, 6}) EXPECT_NE(ps[i].find("Ejemplar para la Administración"), std::string::npos) << i;
    for (int i : {7, 10}) EXPECT_NE(ps[i].find("Ejemplar para el interesado"), std::string::npos) << i;
    for (int i : {11, 15}) EXPECT_NE(ps[i].find("Ejemplar para la entidad colaboradora"), std::string::npos) << i;
    // the first declaration's page: names, spaced NIF, amounts and dates in
    // their printed forms
    for (const char* t : {"URIARTE LASA, MIREN", "1 6 2 5 4 9 8 7 J", "183.500,00", "7.340,00", "03/06/2024",
                          "VITORIA-GASTEIZ", "GESTORIA ARABA SL", "ZABALA ARANA, IKER", "GARCIA ORMAETXEA, JON"})
        EXPECT_NE(ps[2].find(t), std::string::npos) << t;
    // its continuation page: the second transferor, the urban and the rustic
    // property, the page mark
    for (const char* t : {"ZABALA ARANA, NEREA", "0159001234567890AB", "155.000,00", "LEZAMA", "28.500,00", "-2"})
        EXPECT_NE(ps[3].find(t), std::string::npos) << t;

    // the barcode page decodes into the blocks of the sealed content file
    const size_t n = comprobarCodigoDeBarras(pdf(), 7);
    // the second barcode page is the same
    EXPECT_EQ(simbolos(pdf(), 16, dir.path()).size(), n);
}

TEST_F(Muestra, GravelyWrongDataFilePrintsNothingAndSaysWhy) {
    // the first transferor's record loses its last characters
    std::vector<std::string> ls = lineas(datos);
    ASSERT_GT(ls.size(), 4u);
    ASSERT_EQ(ls[4].substr(4, 2), "03");
    ls[4].resize(ls[4].size() - 10);
    std::string malos;
    for (const std::string& l : ls) malos += l + "\r\n";
    writeFile(dir.path() / "DATOS817.TXT", malos);

    ASSERT_EQ(ejecutar(), 0);
    EXPECT_EQ(clave("FINPROCESO"), "S");
    EXPECT_EQ(clave("CODIGOERROR"), "9007");
    const std::vector<std::string> cs = codigos();
    ASSERT_FALSE(cs.empty()) << readAll(log());
    EXPECT_NE(std::find(cs.begin(), cs.end(), "9007"), cs.end()) << readAll(log());
    EXPECT_EQ(cs.back(), "2006") << readAll(log());
    EXPECT_EQ(std::count(cs.begin(), cs.end(), "1005"), 0);
    // no pages, nothing sealed
    EXPECT_FALSE(fs::exists(pdf()));
    EXPECT_FALSE(fs::exists(dir.path() / "VDMPDF.txt"));
    // a gravely wrong return is still handed over
    EXPECT_EQ(readAll(destino() / "TRANSMIN"), malos);
    EXPECT_TRUE(fs::is_empty(temporal()));
}

// A data-entry program that writes the presenter's record after the return
// it presents: the declaration has loaded as a return without presenter,
// which the presenter would overwrite, so that no form of the return would
// be left to print.  The record is out of sequence and nothing is printed.
TEST_F(Muestra, PresenterAfterItsDeclarationIsOutOfSequenceAndNothingPrints) {
    std::vector<std::string> ls = lineas(datos);
    ASSERT_GT(ls.size(), 8u);
    ASSERT_EQ(ls[0].substr(4, 2), "99");
    ASSERT_EQ(ls[8].substr(4, 2), "00");
    std::string desordenados;
    for (size_t i = 1; i < 8; ++i) desordenados += ls[i] + "\r\n";
    desordenados += ls[0] + "\r\n";
    writeFile(dir.path() / "DATOS817.TXT", desordenados);

    ASSERT_EQ(ejecutar(), 0);
    EXPECT_EQ(clave("FINPROCESO"), "S");
    EXPECT_EQ(clave("CODIGOERROR"), "9018");
    const std::vector<std::string> cs = codigos();
    EXPECT_NE(std::find(cs.begin(), cs.end(), "9018"), cs.end()) << readAll(log());
    EXPECT_EQ(std::count(cs.begin(), cs.end(), "1005"), 0) << readAll(log());
    ASSERT_FALSE(cs.empty());
    EXPECT_EQ(cs.back(), "2006") << readAll(log());
    EXPECT_FALSE(fs::exists(pdf()));
    // the data file is still handed over whole
    EXPECT_EQ(readAll(destino() / "TRANSMIN"), desordenados);
}

// The same run printed through a real spooler's print-to-PDF queue, chosen
// by its name in the run INI.
class MuestraCups : public Muestra {
protected:
    void SetUp() override {
        ASSERT_EQ(geteuid(), 0u) << "the spooler of the test runs as root";
        abrirPermisos();
        cups = std::make_unique<prueba::ColaCups>(dir.path() / "cups");
        ASSERT_TRUE(cups->activa()) << cups->registro();
        ASSERT_TRUE(cups->anadir(cola)) << cups->salidaLpadmin();
        preparar(cola);
    }
    void TearDown() override { cups.reset(); }

    const std::string cola = "m817muestra" + std::to_string(getpid());
    std::unique_ptr<prueba::ColaCups> cups;
};

// The pages of a PDF, 0 when it is no PDF (yet).
int numeroPaginas(const fs::path& pdf) {
    const std::string info = salida("pdfinfo '" + pdf.string() + "' 2>/dev/null");
    std::smatch m;
    static const std::regex r("Pages: *([0-9]+)");
    return std::regex_search(info, m, r) ? std::stoi(m[1].str()) : 0;
}

TEST_F(MuestraCups, SampleReturnThroughAPrintToPdfQueue) {
    ASSERT_EQ(ejecutar({"CUPS_SERVER=" + cups->socket()}), 0);
    EXPECT_EQ(clave("FINPROCESO"), "S");
    EXPECT_EQ(clave("CODIGOERROR"), "0");
    EXPECT_EQ(codigos(), (std::vector<std::string>{"1001", "1001", "1005"})) << readAll(log());
    // nothing went to the PDF printer's file
    EXPECT_FALSE(fs::exists(pdf()));

    // the queue writes its file once the job has gone through its filters
    fs::path impreso;
    for (int i = 0; i < 1200 && impreso.empty() && cups->registro().find("Filter failed") == std::string::npos; ++i) {
        for (const auto& e : fs::directory_iterator(cups->salida()))
            if (e.path().extension() == ".pdf" && numeroPaginas(e.path()) == 16) impreso = e.path();
        if (impreso.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(impreso.empty()) << cups->registro();
    // the barcode pages still decode into the sealed content
    const size_t n = comprobarCodigoDeBarras(impreso, 7);
    EXPECT_EQ(simbolos(impreso, 16, dir.path()).size(), n);
}

}  // namespace
