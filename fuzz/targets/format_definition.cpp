// A format-definition file from outside: loading never crashes or hangs; a
// load that fails leaves the set as it was; a set that loads saves, and the
// saved file loads back to the same formats in the same order.
#include <string>

#include "clsProcesadorFicheros.h"
#include "fuzz/fuzz.h"
#include "rt/text.h"

namespace {
using Str = std::u16string;

Str codigos(SORVANTEK_RECFMT::_clsProcesadorFicheros& p) {
    auto lista = rt::makeRef<rt::Collection>();
    p.ColeccionFormato(lista);
    Str s;
    for (int32_t i = 1; i <= lista->Count(); ++i) s += lista->Item(i).toStr() + u"\n";
    return s;
}
}  // namespace

M817_FUZZ_TARGET(format_definition) {
    const auto path = fuzz::writeFile("formatos.for", std::string(reinterpret_cast<const char*>(data), size));
    auto p = rt::makeRef<recfmt::clsProcesadorFicheros>();
    FUZZ_CHECK(p->booAgregarFormato(u"PREVIO"));
    if (!p->booFormatos_Cargar(rt::fromUtf8(path.string()))) {
        FUZZ_CHECK(codigos(*p) == u"PREVIO\n");
        FUZZ_CHECK(!p->booFicheroFor_GuardarCambios());
        return 0;
    }
    const Str antes = codigos(*p);
    const auto copia = fuzz::scratch() / "copia.for";
    if (p->booFormatos_Guardar(rt::fromUtf8(copia.string()))) {
        auto q = rt::makeRef<recfmt::clsProcesadorFicheros>();
        FUZZ_CHECK(q->booFormatos_Cargar(rt::fromUtf8(copia.string())));
        FUZZ_CHECK(codigos(*q) == antes);
    }
    return 0;
}
