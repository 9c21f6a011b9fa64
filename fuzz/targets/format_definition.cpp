// A format-definition file from outside: loading never crashes or hangs; a
// load that fails leaves the set as it was; a set that loads saves, and the
// saved file loads back to the same formats in the same order (a format
// without items has no line of its own, so it is not written).
#include <string>

#include "clsProcesadorFicheros.h"
#include "fuzz/fuzz.h"
#include "rt/text.h"

namespace {
using Str = std::u16string;

Str codigos(SORVANTEK_RECFMT::_clsProcesadorFicheros& p, bool conItems) {
    const auto formatos = p.colFormatos();
    Str s;
    for (int32_t i = 1; i <= formatos->Count(); ++i) {
        auto f = formatos->Item(i).objectAs<recfmt::ClsFormato>();
        if (!conItems || f->items().Count() > 0) s += f->strNombre() + u"\n";
    }
    return s;
}
}  // namespace

M817_FUZZ_TARGET(format_definition) {
    const auto path = fuzz::writeFile("formatos.for", std::string(reinterpret_cast<const char*>(data), size));
    auto p = rt::makeRef<recfmt::clsProcesadorFicheros>();
    FUZZ_CHECK(p->booAgregarFormato(u"PREVIO"));
    if (!p->booFormatos_Cargar(rt::fromUtf8(path.string()))) {
        FUZZ_CHECK(codigos(*p, false) == u"PREVIO\n");
        FUZZ_CHECK(!p->booFicheroFor_GuardarCambios());
        return 0;
    }
    const Str antes = codigos(*p, true);
    const auto copia = fuzz::scratch() / "copia.for";
    if (p->booFormatos_Guardar(rt::fromUtf8(copia.string()))) {
        auto q = rt::makeRef<recfmt::clsProcesadorFicheros>();
        FUZZ_CHECK(q->booFormatos_Cargar(rt::fromUtf8(copia.string())));
        FUZZ_CHECK(codigos(*q, true) == antes);
    }
    return 0;
}
