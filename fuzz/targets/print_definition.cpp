// A print-definition file from outside: loading never crashes or hangs; the
// grid accessors agree with what was loaded; every loaded page prints its
// test values, a page, a listing and an annex on a recording printer without
// a hang, and the listing consumes at most its rows.
#include <string>

#include "ClsProcesadorImpresion.h"
#include "FuncModuloImpresion.h"
#include "fuzz/fuzz.h"
#include "print/recording.h"
#include "rt/text.h"

namespace {
using Str = std::u16string;
using Col = rt::Ref<rt::Collection>;

Col coleccion() { return Col(new rt::Collection()); }
}  // namespace

M817_FUZZ_TARGET(print_definition) {
    fuzz::Bytes in(data, size);
    const uint8_t control = in.byte();
    const auto path = fuzz::writeFile("impreso.txt", std::string(in.rest()));
    print::TestPrinters impresoras;
    auto p = rt::Ref<ClsProcesadorImpresion>(new ClsProcesadorImpresion(
        [](const Str& linea, const Col& campos, const Str& separador, int16_t n) {
            return fsp::booFSP_COL(linea, campos, separador, n, fsp::kBoxProcesadorFicheros);
        }));
    if (control & 1) p->strSeparadorFicheroCarga(u"|");
    p->booCargar(rt::fromUtf8(path.string()));
    const int32_t paginas = p->lngNumPaginas();
    FUZZ_CHECK(paginas >= 0 && paginas <= 32767);
    for (int16_t i = 1; i <= paginas && i <= 8; ++i) {
        const Str codigo = p->strCodigoPagina(i);
        FUZZ_CHECK(p->strPaginaGrid(i).rfind(codigo + u"\t", 0) == 0);
        const int32_t campos = p->lngNumCampos(codigo);
        for (int32_t c = 1; c <= campos && c <= 8; ++c) FUZZ_CHECK(!p->strCamposGrid(codigo, c).empty());
        p->ImprimirDePrueba(codigo);
        Col datos = coleccion();
        for (int32_t k = 0; k < 40; ++k) datos->Add(Str(u"V") + rt::fromUtf8(std::to_string(k)), rt::fromUtf8("K_" + std::to_string(k)));
        p->MAC_ImprimirPagina(datos, codigo, (control & 2) != 0);
        Col filas = coleccion();
        for (int32_t f = 0; f < 3; ++f) filas->Add(datos);
        p->MAC_ImprimirListado(datos, filas, codigo, (control >> 2) & 3, u"Fuzz");
        FUZZ_CHECK(filas->Count() >= 0 && filas->Count() <= 3);
        Col items = coleccion();
        Col item = coleccion();
        item->Add(int32_t{control}, Str(u"K_PX"));
        item->Add(Str(u"D"), Str(u"K_ALIN"));
        item->Add(Str(u"ANEXO"), Str(u"K_VALOR"));
        items->Add(item);
        p->COL_ImprimirAnexo(items, codigo);
        FUZZ_CHECK(items->Count() == 0);
        p->FinalizarDocumento();
    }
    return 0;
}
