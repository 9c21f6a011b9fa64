// The sample program folder's tables, loaded once per process, for the
// targets whose readers need the tables that come before theirs.
#pragma once

#include "clsTiposLista.h"
#include "fuzz/fuzz.h"
#include "rt/text.h"

namespace samplefuzz {

inline std::u16string tab(const char* name) {
    return rt::fromUtf8(fuzz::sourcePath(std::string("samples/_TAB/") + name).string());
}

inline const rt::Ref<torvalen::clsTiposLista>& tipos() {
    static const rt::Ref<torvalen::clsTiposLista> t = [] {
        auto l = rt::makeRef<torvalen::clsTiposLista>();
        FUZZ_CHECK(l->booIniciar(tab("TIP_KX.TAB")));
        return l;
    }();
    return t;
}

}  // namespace samplefuzz
