// The data types of TIP_KX.TAB: any table loads to its end or fails with
// the list's box; every row it used is filed under its external key with
// its settings as the table wrote them, the first of a repeated key kept;
// and every check of every type answers for any value.
#include <set>

#include "clsTiposLista.h"
#include "table_model.h"

namespace {

using tablefuzz::Str;

bool flag(const Str& v) { return v == u"S"; }

}  // namespace

M817_FUZZ_TARGET(types) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto path = fuzz::writeFile("TIP_KX.TAB", bytes);
    auto lista = rt::makeRef<torvalen::clsTiposLista>();
    const bool ok = lista->booIniciar(rt::fromUtf8(path.string()));
    bool failedBox = false;
    for (const auto& b : fuzz::boxes().boxes) failedBox = failedBox || b.title == u"[TIPLIS10]booIniciar";
    FUZZ_CHECK(ok != failedBox);

    const tablefuzz::Model m = tablefuzz::modelOf(bytes, u'|', u'#', u'\u00C7', std::nullopt);
    if (ok) {
        std::vector<Str> keys;
        for (size_t r = 0; r < m.rows.size(); ++r) {
            const Str key = tablefuzz::valueOf(m, r, u"CLAVE_EXTERNA");
            bool seen = false;
            for (const Str& k : keys) seen = seen || rt::equalsText(k, key);
            if (seen) continue;
            keys.push_back(key);
            const auto t = lista->objTipo(key);
            FUZZ_CHECK(t);
            FUZZ_CHECK(t->strClave_Externa() == key);
            FUZZ_CHECK(t->strClave_Interna() == tablefuzz::valueOf(m, r, u"CLAVE_INTERNA"));
            FUZZ_CHECK(t->strAlias() == tablefuzz::valueOf(m, r, u"ALIAS"));
            FUZZ_CHECK(t->strPrefijo() == tablefuzz::valueOf(m, r, u"PREFIJO"));
            FUZZ_CHECK(t->strSufijo() == tablefuzz::valueOf(m, r, u"SUFIJO"));
            FUZZ_CHECK(t->strSigno() == tablefuzz::valueOf(m, r, u"SIGNO"));
            FUZZ_CHECK(t->strSeparador() == tablefuzz::valueOf(m, r, u"SEPARADOR"));
            FUZZ_CHECK(t->strValores_Validos() == tablefuzz::valueOf(m, r, u"VALORES"));
            FUZZ_CHECK(t->booPF() == flag(tablefuzz::valueOf(m, r, u"FISICO")));
            FUZZ_CHECK(t->booPJ() == flag(tablefuzz::valueOf(m, r, u"JURIDICO")));
            FUZZ_CHECK(t->booDecimal() == flag(tablefuzz::valueOf(m, r, u"DECIMAL")));
            FUZZ_CHECK(t->booVacio_es_valido() == flag(tablefuzz::valueOf(m, r, u"VACIO_VALIDO")));
            FUZZ_CHECK(t->booAgrupar_Valores() == (tablefuzz::valueOf(m, r, u"AGRUPAR") != u"N"));
        }
        FUZZ_CHECK(static_cast<size_t>(lista->intCount()) == keys.size());
    }

    // Every type checks, empties, reads and forms every value the table
    // holds, and the words of the kinds it knows.
    std::vector<Str> values{u"", u" ", u"0", u"-1", u"+00123", u"12,50", u"05/06/2004", u"20040605", u"16254987J"};
    for (size_t r = 0; r < m.rows.size() && values.size() < 40; ++r)
        for (const Str& v : m.rows[r]) values.push_back(v);
    const auto tipos = lista->colTipos();
    for (int32_t i = 1; tipos && i <= tipos->Count() && i <= 12; ++i) {
        const auto t = tipos->Item(i).objectAs<torvalen::clsTipoDato>();
        FUZZ_CHECK(t);
        for (const Str& v : values) {
            t->booValidar(v);
            t->booValor_Vacio(v);
            t->dblValor(v);
            t->curValor(v);
            t->strForma_Imp(v);
            for (int16_t w : {int16_t(0), int16_t(1), int16_t(8), int16_t(20)}) {
                const Str out = t->strForma_Out(v, w);
                (void)out;
            }
        }
    }
    lista = nullptr;
    return 0;
}
