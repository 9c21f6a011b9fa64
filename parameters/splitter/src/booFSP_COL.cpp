#include "FuncModuloImpresion.h"

#include <limits>

#include "rt/error.h"
#include "rt/text.h"

namespace fsp {

namespace {

// The record's character index is a 16-bit integer.
constexpr size_t kMaxRecord = std::numeric_limits<int16_t>::max();

bool isDropped(char16_t c) { return c == u'\t' || c == u'\n' || c == u'\r'; }

}  // namespace

bool booFSP_COL(const Str& p_strRegistro, const rt::Ref<rt::Collection>& p_Datos,
                const Str& p_strSeparador, int16_t p_intCampos, const BoxStyle& box) {
    bool ok = true;
    // Each step that fails shows its box; the routine goes on with the next.
    auto step = [&](auto&& body) {
        if (!rt::resume(body)) {
            ok = false;
            ui::MsgBox(rt::Err().Description, box.style, box.title);
        }
    };
    if (!p_Datos) {
        step([] { rt::raise(91); });
        return false;
    }
    rt::Collection& datos = *p_Datos;
    step([&] {
        while (datos.Count() > 0) datos.Remove(1);
    });

    Str current;
    step([&] {
        if (p_strRegistro.size() > kMaxRecord) rt::raise(6);
        for (char16_t c : p_strRegistro) {
            // A dropped character becomes the empty text, which an empty
            // separator matches.
            const std::u16string_view ch = isDropped(c) ? std::u16string_view() : std::u16string_view(&c, 1);
            if (ch == p_strSeparador) {
                datos.Add(rt::Trim(current));
                current.clear();
            } else {
                current.append(ch);
            }
        }
    });
    step([&] {
        if (!current.empty()) datos.Add(rt::Trim(current));
    });
    step([&] {
        if (p_intCampos > 0) {
            while (datos.Count() < p_intCampos) datos.Add(Str());
        }
    });
    return ok;
}

}  // namespace fsp
