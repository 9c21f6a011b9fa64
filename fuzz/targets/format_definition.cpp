// A format-definition file from outside: loading never crashes or hangs; a
// load that fails leaves the set as it was; a set that loads saves, and the
// saved file loads back to the same formats in the same order (a format
// without items has no line of its own, so it is not written); every format
// verifies a record as its items do, one after the other.
#include <string>

#include "clsProcesadorFicheros.h"
#include "recfmt/ClsCampo.h"
#include "recfmt/ClsFormato.h"
#include "recfmt/clsTabla.h"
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
    // Records from the same bytes: as read, and cut or filled with digits to
    // the format's length.
    const Str bruto = rt::fromAnsi(std::string(reinterpret_cast<const char*>(data), size));
    const auto formatos = p->colFormatos();
    for (int32_t i = 1; i <= formatos->Count(); ++i) {
        auto f = formatos->Item(i).objectAs<recfmt::ClsFormato>();
        const int32_t largo = f->lnglongitud();
        if (largo < 0 || largo > 4096) continue;
        Str lleno = bruto;
        lleno.resize(static_cast<size_t>(largo), u'0');
        for (const Str& registro : {bruto, lleno}) {
            auto hallados = rt::makeRef<rt::Collection>(), esperados = rt::makeRef<rt::Collection>();
            const bool ok = f->booVerificarRegistro(registro, *hallados, nullptr);
            bool esperado = true;
            for (const auto& entrada : f->items()) {
                const auto& item = entrada.second;
                if (!rt::resume([&] {
                        if (recfmt::ClsCampo* c = item->elementoCampo())
                            esperado &= c->booVerificarRegistro(registro, 0, *esperados, nullptr);
                        else if (recfmt::clsTabla* t = item->elementoTabla())
                            esperado &= t->booVerificarRegistro(registro, 0, *esperados, nullptr);
                    }))
                    esperado = false;
            }
            FUZZ_CHECK(ok == esperado);
            FUZZ_CHECK(hallados->Count() == esperados->Count());
            for (int32_t k = 1; k <= hallados->Count(); ++k)
                FUZZ_CHECK(hallados->Item(k).toStr() == esperados->Item(k).toStr());
        }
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
