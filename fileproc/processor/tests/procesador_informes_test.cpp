// The file processor on the sample format set: reports to the printer (a
// recording printer, and the PDF printer read back with poppler), and every
// record of the sample data file identified and verified.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "SORVANTEK_RECFMT.h"
#include "clsProcesadorFicheros.h"
#include "print/printer.h"
#include "print/recording.h"
#include "rt/text.h"
#include "testsupport/boxes.h"
#include "testsupport/env.h"
#include "testsupport/files.h"

namespace {

using Str = std::u16string;
using Col = rt::Ref<rt::Collection>;
namespace fs = std::filesystem;

std::string u8(const Str& s) { return rt::toUtf8(s); }
Col nueva() { return rt::makeRef<rt::Collection>(); }
const Str kFormatos = rt::fromUtf8(std::string(RECFMT_SAMPLES_DIR) + "/recfmt/FORMATOS.FOR");
const Str kRegistros = rt::fromUtf8(std::string(RECFMT_SAMPLES_DIR) + "/recfmt/REGISTROS.TXT");

// Runs the command through the shell and collects what it writes to standard output. A pipe that
// can't be opened gives an empty string and the exit status is dropped, so a tool that fails shows
// up as missing text in the caller's checks.
std::string salida(const std::string& orden) {
    std::string out;
    FILE* f = ::popen(orden.c_str(), "r");
    if (!f) return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    ::pclose(f);
    return out;
}

// Splits at '\n' and drops it; a carriage return stays at the end of the line for the caller to
// remove. A final newline adds no extra element, while a blank line inside does: "a\n\nb\n" gives
// "a", "", "b".
std::vector<std::string> lineas(const std::string& texto) {
    std::vector<std::string> r;
    size_t i = 0;
    while (i < texto.size()) {
        size_t j = texto.find('\n', i);
        if (j == std::string::npos) j = texto.size();
        r.push_back(texto.substr(i, j - i));
        i = j + 1;
    }
    return r;
}

class Informes : public ::testing::Test {
protected:
    Informes() { p_ = rt::makeRef<recfmt::clsProcesadorFicheros>(); }
    // The load is asserted here and not in the constructor because ASSERT needs a function that
    // returns void; when it fails, gtest skips the test body.
    void SetUp() override { ASSERT_TRUE(p_->booFormatos_Cargar(kFormatos)); }

    // Declared before p_, so it is still recording while the processor is released.
    testsupport::RecordedBoxes boxes_;
    rt::Ref<SORVANTEK_RECFMT::_clsProcesadorFicheros> p_;
};

TEST_F(Informes, CadaFormatoEsUnTrabajoDeImpresion) {
    print::TestPrinters impresoras;
    ASSERT_TRUE(p_->booFormato_A_Impresora(u""));
    const std::vector<std::string> ops = impresoras.lines();
    std::vector<std::string> trabajos;
    size_t textos = 0;
    for (const std::string& l : ops) {
        // rfind with position 0 is a prefix test. Keeping just the first word reduces the log to
        // the order of starts and ends, which shows that one job closes before the next opens.
        if (l.rfind("start ", 0) == 0 || l.rfind("end ", 0) == 0) trabajos.push_back(l.substr(0, l.find(' ')));
        if (l.rfind("text ", 0) == 0) {
            ++textos;
            EXPECT_NE(l.find("font=\"Courier New\" size=8 "), std::string::npos) << l;
        }
    }
    EXPECT_EQ(trabajos, (std::vector<std::string>{"start", "end", "start", "end", "start", "end"}));
    EXPECT_GT(textos, 9u);
    EXPECT_TRUE(boxes_.boxes().empty());

    impresoras.clear();
    // The code is matched without its outer blanks and in either case. VALOR belongs to DAT and
    // REGISTROS to FIR, so the second must not turn up in this job.
    ASSERT_TRUE(p_->booFormato_A_Impresora(u" dat "));
    size_t starts = 0;
    // The comparison adds 1 or 0 per line.
    for (const std::string& l : impresoras.lines()) starts += l.rfind("start ", 0) == 0;
    EXPECT_EQ(starts, 1u);
    EXPECT_NE(impresoras.text().find("VALOR"), std::string::npos);
    EXPECT_EQ(impresoras.text().find("REGISTROS"), std::string::npos);
}

TEST_F(Informes, SinImpresoraLaCajaDeImpresion) {
    // An empty printer list makes the report fail with a false answer and exactly one box.
    print::TestPrinters ninguna(std::vector<print::TestPrinter>{});
    EXPECT_FALSE(p_->booFormato_A_Impresora(u"INI"));
    ASSERT_EQ(boxes_.boxes().size(), 1u);
    EXPECT_EQ(u8(boxes_.boxes()[0].title), "COL_IMP");
}

TEST_F(Informes, InformeAlPdfLeidoConPdftotext) {
    testsupport::TempDir dir("recfmt-pdf");
    // The first job takes this name as it stands; the later ones put -2 and -3 before the
    // extension. The variable is set before the printers are listed.
    testsupport::ScopedEnv env("M817_PDF", (dir.path() / "formatos.pdf").string());
    print::PrinterRef pdf;
    for (const print::PrinterRef& p : print::printers())
        if (p->deviceName() == u"PDF") pdf = p;
    ASSERT_TRUE(pdf);
    print::setCurrentPrinter(pdf);
    ASSERT_TRUE(p_->booFormato_A_Impresora(u""));
    EXPECT_TRUE(boxes_.boxes().empty());

    std::vector<fs::path> pdfs;
    for (const auto& e : fs::directory_iterator(dir.path())) pdfs.push_back(e.path());
    // directory_iterator gives no fixed order. Once sorted, '-' comes before '.', so
    // formatos-2.pdf is first and formatos.pdf, the first job, is last.
    std::sort(pdfs.begin(), pdfs.end());
    ASSERT_EQ(pdfs.size(), 3u);
    EXPECT_EQ(pdfs[0].filename(), "formatos-2.pdf");
    EXPECT_EQ(pdfs[2].filename(), "formatos.pdf");
    // One job per format, in load order: formatos, -2, -3.
    const std::vector<std::pair<fs::path, std::string>> orden = {
        {dir.path() / "formatos.pdf", "NIF"}, {dir.path() / "formatos-2.pdf", "VALOR"},
        {dir.path() / "formatos-3.pdf", "REGISTROS"}};
    auto informe = nueva();
    for (const auto& [fichero, campo] : orden) {
        SCOPED_TRACE(fichero.string());
        // The quotes keep the path one shell word, and the final dash sends the text to standard
        // output, where salida reads it.
        const std::string texto = salida("pdftotext -layout '" + fichero.string() + "' -");
        EXPECT_NE(texto.find(campo), std::string::npos) << texto;
        const std::string fuentes = salida("pdffonts '" + fichero.string() + "'");
        EXPECT_NE(fuentes.find("LiberationMono"), std::string::npos) << fuentes;
        // Each printed line is a report line of the format: the report
        // written to a text file holds the same words in the same order.
        const fs::path txt = dir.path() / (fichero.stem().string() + ".txt");
        // Turns the field that marks each PDF back into its format code: NIF is INI, VALOR is DAT
        // and the remaining one is FIR.
        ASSERT_TRUE(p_->booFormato_A_Fichero(rt::fromUtf8(campo == "NIF" ? "INI" : campo == "VALOR" ? "DAT" : "FIR"),
                                             rt::fromUtf8(txt.string())));
        std::string palabrasTxt, palabrasPdf;
        const std::regex blancos("\\s+");
        // Line breaks, page breaks and column padding differ between the two outputs, so each run
        // of white space becomes one blank before they are compared.
        palabrasTxt = std::regex_replace(rt::toUtf8(rt::fromAnsi(testsupport::readAll(txt))), blancos, " ");
        palabrasPdf = std::regex_replace(texto, blancos, " ");
        // A run at either end still leaves one blank, which is cut here.
        EXPECT_EQ(std::regex_replace(palabrasPdf, std::regex("^ | $"), ""),
                  std::regex_replace(palabrasTxt, std::regex("^ | $"), ""));
    }
    // 8-point lines: the heights of the first lines of a page.
    const std::string bbox = salida("pdftotext -bbox '" + (dir.path() / "formatos.pdf").string() + "' -");
    std::smatch m;
    // Takes the first box in the output that has this attribute order; group 1 is its top and
    // group 2 its bottom.
    ASSERT_TRUE(std::regex_search(bbox, m, std::regex("yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\"")));
    // 8 * 1.1328 is 9.0624, so a height from about 8.46 to 9.66 passes.
    EXPECT_NEAR(std::stod(m[2]) - std::stod(m[1]), 8 * 1.1328, 0.6);
}

TEST_F(Informes, RegistrosDeLaMuestraIdentificadosYVerificados) {
    const std::vector<std::string> registros = lineas(rt::toUtf8(rt::fromAnsi(testsupport::readAll(u8(kRegistros)))));
    std::vector<std::string> tipos;
    for (std::string l : registros) {
        // Files with CRLF endings leave the carriage return here; without this step it would count
        // as a character of the record.
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (l.empty()) continue;
        const Str r = rt::fromUtf8(l);
        auto e = nueva();
        Str codigo;
        EXPECT_TRUE(p_->booFTO_Validar_Extendida(r, e, codigo)) << l;
        EXPECT_EQ(e->Count(), 0) << l;
        tipos.push_back(u8(codigo));
    }
    EXPECT_EQ(tipos, (std::vector<std::string>{"INI", "DAT", "DAT", "DAT", "FIR"}));

    // The listing: INI shows and opens, the first DAT shows, the rest wait
    // for FIR, which shows.
    auto c = nueva();
    // A shown record adds four items: rule, title, rule and values. Three shown records make 12,
    // and the third title is item 4 + 4 + 2 = 10.
    p_->TratarFicheroDatos(kRegistros, c);
    EXPECT_EQ(c->Count(), 12);
    EXPECT_EQ(u8(c->Item(10).toStr()), "    Formato: FIR");
    // Save, load and save again: the same bytes.
    testsupport::TempDir dir("recfmt-muestra");
    const Str copia = rt::fromUtf8(dir.host("copia.for"));
    ASSERT_TRUE(p_->booFormatos_Guardar(copia));
    auto otro = rt::makeRef<recfmt::clsProcesadorFicheros>();
    ASSERT_TRUE(otro->booFormatos_Cargar(copia));
    ASSERT_TRUE(otro->booFormatos_Guardar(rt::fromUtf8(dir.host("otra.for"))));
    EXPECT_EQ(testsupport::readAll(dir.path() / "otra.for"), testsupport::readAll(dir.path() / "copia.for"));
    EXPECT_EQ(otro->lngNumFilasTabla(u"DAT", u"CONCEPTOS"), 3);
    // Index 1 is the first DAT record, cut to 55 characters so that no line ending goes in. The
    // raw value counts ten-thousandths: 12505000 is 1250.50.
    EXPECT_EQ(otro->curFTO_ExtraerCampo(rt::fromUtf8(registros[1].substr(0, 55)), u"IMPORTE", u"", 0,
                                        rt::Currency::fromInt(1))
                  .raw(),
              12505000);
    EXPECT_TRUE(boxes_.boxes().empty());
}

}  // namespace
