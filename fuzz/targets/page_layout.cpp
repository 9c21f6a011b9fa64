// A page layout table printed as the run prints a page and the three blocks
// of a continuation page, over the sample data items, on a recording
// printer: whatever the table holds, printing ends, and no line prints more
// than its block's rows (one text or picture a line on a page, four urban
// rows, three transferor rows, one rustic property).
#include <algorithm>
#include <cstdlib>
#include <string>

#include "Globals.h"
#include "Imprimir.h"
#include "clsImpresora.h"
#include "print/recording.h"
#include "rt/app.h"
#include "rt/text.h"
#include "sample_tables.h"

namespace {

using Str = std::u16string;

struct Run {
    print::TestPrinters impresoras;
    Str carpeta;

    Run() {
        if (const char* b = std::getenv("M817_BUILD"))
            setenv("M817_REGISTRY", (std::string(b) + "/registry").c_str(), 0);
        rt::App::setPath(rt::fromUtf8(fuzz::scratch().string()));
        torvalen::Globals& g = torvalen::globals();
        g.setUp();
        g.gobjTiposLista = samplefuzz::tipos();
        g.gobjMaestroDatos->objListaTipos(g.gobjTiposLista);
        FUZZ_CHECK(g.gobjMaestroDatos->booIniciar(samplefuzz::tab("DEF_KX.TAB")));
        g.gobjImpresora = rt::makeRef<torvalen::clsImpresora>();
        std::string c = "C:" + fuzz::scratch().string();
        for (char& ch : c)
            if (ch == '/') ch = '\\';
        carpeta = rt::fromUtf8(c) + u"\\";
        g.gstrDirImp = carpeta;
        // A form model's values, with sub-items past one page of each block,
        // and a barcode item that names a file that is no picture.
        auto grupo = g.gobjGrupo817;
        g.gobjMaestroDatos->objValores(grupo->objValores());
        auto poner = [&](const char16_t* nombre, const Str& valor, int16_t sub) {
            auto d = g.gobjMaestroDatos->objDato_Nombre(nombre);
            FUZZ_CHECK(d && (sub == 0 ? d->booAddValor(valor) : d->booAddValor(valor, sub)));
        };
        poner(u"NOMBRE_MOD", u"SUJETO", 0);
        poner(u"VALOR_DECLARADO_MOD", u"0000183500.00", 0);
        for (int16_t i = 0; i < 9; ++i) {
            poner(u"REF_CATASTRAL_URB", u"URB", i);
            poner(u"NIF_TRA", u"TRA", i);
            poner(u"NUM_PARCELA_RUS", u"12345", i);
        }
        fuzz::writeFile("NOIMAGEN.BMP", "BM no picture");
        poner(u"BLOQUE_PDF1", carpeta + u"NOIMAGEN.BMP", 0);
    }
};

Run& run() {
    static Run r;
    return r;
}

size_t textos(const print::TestPrinters& p) {
    size_t n = 0;
    for (const std::string& l : p.lines()) n += l.rfind("text ", 0) == 0 || l.rfind("picture ", 0) == 0;
    return n;
}

}  // namespace

M817_FUZZ_TARGET(page_layout) {
    Run& r = run();
    fuzz::Bytes in(data, size);
    const int16_t pagina = static_cast<int16_t>(1 + in.byte() % 3);
    const std::string tabla(in.rest());
    fuzz::writeFile("DEF81701.TAB", tabla);
    fuzz::writeFile("DEF81702.TAB", tabla);
    // lines the reader can see: at most one more than the line ends
    const size_t lineas =
        1 + static_cast<size_t>(std::count(tabla.begin(), tabla.end(), '\n') + std::count(tabla.begin(), tabla.end(), '\r'));

    r.impresoras.clear();
    torvalen::gbooPrimeraPagina = true;
    torvalen::gstrFicheroWMF = r.carpeta + u"KX81701.WMF";
    torvalen::gstrFicheroTAB = r.carpeta + u"DEF81701.TAB";
    torvalen::Imprimir_Documento(false);
    FUZZ_CHECK(textos(r.impresoras) <= lineas);

    torvalen::gstrFicheroTAB = r.carpeta + u"DEF81702.TAB";
    r.impresoras.clear();
    torvalen::Imprimir_Urbanas(false, pagina);
    FUZZ_CHECK(textos(r.impresoras) <= 4 * lineas);
    r.impresoras.clear();
    torvalen::Imprimir_Transmitentes(false, pagina);
    FUZZ_CHECK(textos(r.impresoras) <= 3 * lineas);
    r.impresoras.clear();
    torvalen::Imprimir_Rusticas(false, pagina);
    FUZZ_CHECK(textos(r.impresoras) <= lineas);
    (void)torvalen::intSalto(u"1", u"2");
    torvalen::globals().gobjImpresora->FinDoc();
    return 0;
}
