// The catalogues read from one table each: the error catalogue (ERR_KX),
// the message catalogue (MEN_KX) and the code-to-string list.  Whatever the
// table holds, each entry is found under its key with the values of the
// first row of that key.
#include <functional>

#include "clsListaErrores.h"
#include "clsListaStrings.h"
#include "clsMensajesLista.h"
#include "clsMiError.h"
#include "table_model.h"

namespace {

using tablefuzz::Str;

bool firstOf(size_t r, const std::function<Str(size_t)>& key) {
    for (size_t q = 0; q < r; ++q)
        if (rt::equalsText(key(q), key(r))) return false;
    return true;
}

}  // namespace

M817_FUZZ_TARGET(catalogues) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto path = rt::fromUtf8(fuzz::writeFile("KX.TAB", bytes).string());
    const tablefuzz::Model m = tablefuzz::modelOf(bytes, u'|', u'#', u'\u00C7', std::nullopt);
    const auto cell = [&](size_t r, const Str& name) { return tablefuzz::valueOf(m, r, name); };

    auto errores = rt::makeRef<torvalen::clsListaErrores>();
    if (errores->booIniciar(path) && errores->booCargado()) {
        const auto key = [&](size_t r) { return cell(r, u"TIPO") + cell(r, u"CLV_INTERNA"); };
        size_t keys = 0;
        for (size_t r = 0; r < m.rows.size(); ++r) {
            if (!firstOf(r, key)) continue;
            ++keys;
            const auto e = errores->objError(key(r));
            FUZZ_CHECK(e && errores->booFound());
            FUZZ_CHECK(e->strTipo() == cell(r, u"TIPO") && e->strClave_Interna() == cell(r, u"CLV_INTERNA"));
            FUZZ_CHECK(e->strClave_Externa() == cell(r, u"CLV_EXTERNA"));
            FUZZ_CHECK(e->strGrupo() == cell(r, u"GRUPO") && e->strDescripcion() == cell(r, u"DESCRIPCION"));
            FUZZ_CHECK(e->booGrave() == (cell(r, u"GRUPO") == u"GRV"));
        }
        FUZZ_CHECK(static_cast<size_t>(errores->intCount()) == keys);
    }

    auto mensajes = rt::makeRef<torvalen::clsMensajesLista>();
    if (mensajes->booIniciar(path)) {
        const auto key = [&](size_t r) { return cell(r, u"CLAVE"); };
        for (size_t r = 0; r < m.rows.size(); ++r) {
            if (!firstOf(r, key)) continue;
            // Every column after the first is a language.
            for (size_t c = 1; c < m.names.size() && c < 8; ++c) {
                bool repeated = false;
                for (size_t d = 0; d < c; ++d) repeated = repeated || rt::equalsText(m.names[d], m.names[c]);
                // The texts by language keep a text trimmed.
                if (!repeated)
                    FUZZ_CHECK(mensajes->strMensaje(key(r), m.names[c]) == rt::Trim(cell(r, m.names[c])));
            }
        }
    }

    auto codigos = rt::makeRef<torvalen::clsListaStrings>();
    FUZZ_CHECK(codigos->booIniciar(path));
    const auto code = [&](size_t r) { return cell(r, u"CODIGO"); };
    for (size_t r = 0; r < m.rows.size(); ++r) {
        if (rt::Trim(code(r)).empty() || !firstOf(r, code)) continue;
        FUZZ_CHECK(codigos->strString(code(r)) == cell(r, u"DESCRIPCION"));
        FUZZ_CHECK(codigos->booFound() && codigos->booExiste(code(r)));
    }
    FUZZ_CHECK(codigos->strString(u" ").empty() && !codigos->booFound());
    return 0;
}
