// A data line from outside, through identification and verification against
// the sample format set: slices are taken only of an identified record; a
// record that no format takes gets the no-format finding; a
// record that verifies needs no correction, and a correction keeps the
// record's length.
#include <string>

#include "clsProcesadorFicheros.h"
#include "fuzz/fuzz.h"
#include "rt/text.h"

namespace {
using Str = std::u16string;

const rt::Ref<recfmt::clsProcesadorFicheros>& procesador() {
    static const rt::Ref<recfmt::clsProcesadorFicheros> p = [] {
        auto r = rt::makeRef<recfmt::clsProcesadorFicheros>();
        FUZZ_CHECK(r->booFormatos_Cargar(rt::fromUtf8(fuzz::sourcePath("samples/recfmt/FORMATOS.FOR").string())));
        return r;
    }();
    return p;
}
}  // namespace

M817_FUZZ_TARGET(recfmt_record) {
    const auto& p = procesador();
    const Str registro = rt::fromAnsi(std::string(reinterpret_cast<const char*>(data), size));
    const Str codigo = p->strFormato(registro);
    auto trozos = rt::makeRef<rt::Collection>();
    const bool partido = p->booFTO_COL(registro, trozos);
    if (partido) FUZZ_CHECK(!codigo.empty());
    if (codigo.empty()) FUZZ_CHECK(trozos->Count() == 0);
    auto errores = rt::makeRef<rt::Collection>();
    Str hallado = u"x";
    const bool bien = p->booFTO_Validar_Extendida(registro, errores, hallado);
    FUZZ_CHECK(hallado == codigo);
    if (codigo.empty()) {
        FUZZ_CHECK(!bien && errores->Count() == 1);
        FUZZ_CHECK(errores->Item(1).toStr() == u"El registro no pertenece a ninguno de los formatos posibles.");
        return 0;
    }
    auto mods = rt::makeRef<rt::Collection>();
    const Str corregido = p->strCorregirErroresFormato(registro, codigo, mods);
    if (bien) FUZZ_CHECK(corregido == registro && mods->Count() == 0);
    if (rt::Len(registro) == rt::Len(p->strMAVAC_FTO(codigo))) FUZZ_CHECK(rt::Len(corregido) == rt::Len(registro));
    return 0;
}
