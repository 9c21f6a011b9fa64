// The general library's fixed-number validator on any text: it never
// shows a box; a number is correct only when well formed and ending in its
// control letter; the control letter is one of the alphabet's and depends
// only on the seven digits; the text is held trimmed and in upper case; the
// same text again keeps the verdicts.
#include <string>

#include "clsValNumFijo.h"
#include "fuzz/fuzz.h"
#include "rt/text.h"

namespace {

constexpr std::u16string_view kLetras = u"ABCDEFGHYJKLMNXPQRSTUVW";

struct Verdict {
    std::u16string valor;
    int16_t error;
    bool fmt, val;
    std::u16string letra;
    std::u16string tipo;
    bool operator==(const Verdict&) const = default;
};

Verdict of(genlib::clsValNumFijo& v) {
    return {v.strValor(), v.intError(), v.booFmtCorrecto(), v.booValCorrecto(), v.strLetraControl(),
            v.strTipo().toStr()};
}

}  // namespace

M817_FUZZ_TARGET(val_numfijo) {
    fuzz::Bytes in(data, size);
    const uint8_t flags = in.byte();
    const std::u16string text = rt::fromAnsi(std::string(in.rest()));

    auto v = rt::makeRef<genlib::clsValNumFijo>();
    v->booAutoFormato(flags & 1);
    v->strValor(text);
    const Verdict first = of(*v);

    FUZZ_CHECK(fuzz::boxes().boxes.empty());
    if (!(flags & 1)) FUZZ_CHECK(first.valor == rt::UCase(rt::Trim(text)));
    FUZZ_CHECK(first.error == 0 || first.error == 1 || first.error == 2 || first.error == 5);
    FUZZ_CHECK(!first.val || first.fmt);
    if (first.fmt) {
        FUZZ_CHECK(first.error == 0);
        FUZZ_CHECK(first.letra.size() == 1 && kLetras.find(first.letra[0]) != std::u16string_view::npos);
        FUZZ_CHECK(first.valor.size() == 8 || first.valor.size() == 9);
        FUZZ_CHECK(first.val == (first.valor.back() == first.letra[0]));
        FUZZ_CHECK(first.tipo == (first.valor.size() == 9 ? first.valor.substr(0, 1) : std::u16string()));
        // The letter comes from the seven digits alone.
        auto other = rt::makeRef<genlib::clsValNumFijo>();
        const std::u16string digits = first.valor.substr(first.valor.size() - 8, 7);
        other->strValor(u"Q" + digits + first.letra);
        FUZZ_CHECK(other->booValCorrecto());
        FUZZ_CHECK(other->strLetraControl() == first.letra);
    } else {
        FUZZ_CHECK(!first.val);
        FUZZ_CHECK(first.letra.empty());
    }
    // The same text again changes nothing.
    v->strValor(text);
    FUZZ_CHECK(of(*v) == first);
    return 0;
}
