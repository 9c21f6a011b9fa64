// Record layouts from any *.FMT table (over the sample data types): the
// load ends with its answer and its box, each layout accounts for the
// fields it holds, one layout per record code; then records of every
// length are laid into each layout and every field is extracted and placed,
// each operation ending with one of the field states and the record keeping
// its length.  Conditions that lead back to themselves must not hang.
#include <set>

#include "clsFormato.h"
#include "sample_tables.h"
#include "table_model.h"

namespace {

using tablefuzz::Str;

const std::set<int16_t> kStates{0, 10, 20, 30, 40, 50, 60, 70, 80, 100, 110, 200};

}  // namespace

M817_FUZZ_TARGET(layouts) {
    fuzz::Bytes in(data, size);
    const uint8_t flags = in.byte();
    const std::string bytes(in.rest());
    const auto tipos = samplefuzz::tipos();
    const auto path = fuzz::writeFile("IN_KX.FMT", bytes);
    auto formato = rt::makeRef<torvalen::clsFormato>();
    formato->objListaTipos(tipos);
    const bool ok = formato->booIniciar(rt::fromUtf8(path.string()), flags & 1);
    FUZZ_CHECK(formato->booIniciado());
    bool failedBox = false;
    for (const auto& b : fuzz::boxes().boxes) failedBox = failedBox || b.title == u"[FORMAT10]booIniciar";
    FUZZ_CHECK(ok != failedBox);

    const tablefuzz::Model m = tablefuzz::modelOf(bytes, u'|', u'#', u'\u00C7', std::nullopt);
    if (ok) {
        // One layout per record code, in the order the codes first come.
        std::vector<Str> codes;
        for (size_t r = 0; r < m.rows.size(); ++r) {
            const Str code = tablefuzz::valueOf(m, r, u"REGISTRO");
            bool seen = false;
            for (const Str& c : codes) seen = seen || rt::equalsText(c, code);
            if (!seen) codes.push_back(code);
        }
        FUZZ_CHECK(static_cast<size_t>(formato->intNum_Registros()) == codes.size());
        for (size_t i = 0; i < codes.size() && i < 32000; ++i) {
            const auto r = formato->objRegistro_Ind(static_cast<int16_t>(i + 1));
            FUZZ_CHECK(r && r->strClave() == codes[i]);
            FUZZ_CHECK(formato->objRegistro_Clave(codes[i]).get() == r.get());
        }
    }

    // Records laid into each layout: blanks, zeros and the table's own text,
    // shorter than, as long as and longer than the layout.
    const Str text = rt::fromAnsi(bytes);
    for (int16_t i = 1; i <= formato->intNum_Registros() && i <= 8; ++i) {
        const auto r = formato->objRegistro_Ind(i);
        const auto campos = r->colCampos();
        const int32_t count = campos ? campos->Count() : 0;
        FUZZ_CHECK(count == r->intNum_Campos());
        int32_t longest = 0;
        for (int32_t k = 1; k <= count; ++k)
            longest = std::max(longest, campos->Item(k).objectAs<torvalen::clsCampoFormato>()->lngPos_fin());
        FUZZ_CHECK(r->lngLongitud() == longest);

        const size_t length = static_cast<size_t>(std::clamp<int32_t>(r->lngLongitud(), 0, 2048));
        std::vector<Str> records{Str(length, u' '), Str(length, u'0'), text.substr(0, length),
                                 text.substr(0, length / 2), text.substr(0, length + 3)};
        for (const Str& record : records) {
            r->strReg_Activo(record);
            FUZZ_CHECK(r->booCargado() == !record.empty() || count == 0);
            for (int32_t k = 1; k <= count && k <= 64; ++k) {
                const auto campo = campos->Item(k).objectAs<torvalen::clsCampoFormato>();
                const Str v = r->strExtraer_objCampo(campo);
                FUZZ_CHECK(kStates.count(r->intEstado()) == 1);
                // Within the field, unless the table gave it a longer fixed
                // value or default.
                if (campo->strValor().empty())
                    FUZZ_CHECK(static_cast<int64_t>(v.size()) <= std::max<int64_t>(0, campo->lngLongitud()));
                r->booCumpleCondicionObligatorio(campo);
                if (!r->booCargado()) continue;
                const size_t before = r->strReg_Activo().size();
                r->booAlojar_Valor(campo, rt::Variant(v + u"1"));
                FUZZ_CHECK(kStates.count(r->intEstado()) == 1);
                FUZZ_CHECK(r->strReg_Activo().size() == before);
                r->booAlojar_Valor(campo, rt::Variant::Null());
            }
        }
        r->strReg_Activo(u"");
    }
    return 0;
}
