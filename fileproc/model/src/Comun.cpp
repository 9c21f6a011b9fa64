#include "recfmt/Comun.h"

#include <charconv>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <system_error>
#include <string>

#include "ui/msgbox.h"

namespace recfmt {

void cajaError(std::u16string_view titulo) {
    ui::MsgBox(rt::Err().Description, ui::vbInformation, Str(titulo));
}

void cajaMensaje(std::u16string_view texto, std::u16string_view titulo) {
    ui::MsgBox(Str(texto), ui::vbInformation, Str(titulo));
}

Str texto(int64_t n) {
    const std::string s = std::to_string(n);
    return Str(s.begin(), s.end());
}

namespace {

bool digito(char16_t c) { return c >= u'0' && c <= u'9'; }

// Length of the numeric text at the start of s (blanks around included),
// 0 when s does not start with one.
size_t largoNumerico(std::u16string_view s, bool todo) {
    size_t i = 0;
    while (i < s.size() && s[i] == u' ') ++i;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ++i;
    size_t digitos = 0;
    while (i < s.size() && digito(s[i])) ++i, ++digitos;
    size_t fin = i;
    if (i < s.size() && s[i] == u'.') {
        ++i;
        while (i < s.size() && digito(s[i])) ++i, ++digitos;
        // "5." is numeric, "." alone is not.
        fin = i;
    }
    if (digitos == 0) return 0;
    if (todo) {
        while (fin < s.size() && s[fin] == u' ') ++fin;
        return fin == s.size() ? fin : 0;
    }
    return fin;
}

double leer(std::u16string_view s) {
    std::string ascii;
    for (char16_t c : s)
        if (c != u' ') ascii.push_back(static_cast<char>(c));
    if (!ascii.empty() && ascii.back() == '.') ascii.pop_back();
    // from_chars reads "." whatever the host's locale, but takes no "+".
    const bool negativo = !ascii.empty() && ascii[0] == '-';
    const size_t desde = (!ascii.empty() && (ascii[0] == '+' || ascii[0] == '-')) ? 1 : 0;
    double d = 0;
    const auto r = std::from_chars(ascii.data() + desde, ascii.data() + ascii.size(), d);
    if (r.ec == std::errc::result_out_of_range || !std::isfinite(d)) rt::raise(6);
    return negativo ? -d : d;
}

}  // namespace

bool esTextoNumerico(std::u16string_view s) { return largoNumerico(s, true) != 0; }

double valorNumerico(std::u16string_view s) {
    if (!esTextoNumerico(s)) rt::raise(13);
    return leer(s);
}

double numeroInicial(std::u16string_view s) {
    const size_t n = largoNumerico(s, false);
    return n == 0 ? 0.0 : leer(s.substr(0, n));
}

bool soloDigitos(std::u16string_view s) {
#if defined(__SSE2__)
    // Eight characters a step; a span of eight or more ends with a step
    // that overlaps the one before, so no character is looked at alone.
    if (s.size() >= 8) {
        const __m128i cero = _mm_set1_epi16(u'0'), nueve = _mm_set1_epi16(9);
        __m128i ajeno = _mm_setzero_si128();
        const auto paso = [&](size_t i) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
            // Below '0' wraps round to a large value; past 9 survives.
            ajeno = _mm_or_si128(ajeno, _mm_subs_epu16(_mm_sub_epi16(v, cero), nueve));
        };
        for (size_t i = 0; i + 8 <= s.size(); i += 8) paso(i);
        paso(s.size() - 8);
        return _mm_movemask_epi8(_mm_cmpeq_epi16(ajeno, _mm_setzero_si128())) == 0xFFFF;
    }
#endif
    bool ajeno = false;
    for (char16_t c : s) ajeno |= static_cast<char16_t>(c - u'0') > 9;
    return !ajeno;
}

void vaciar(rt::Collection& c) {
    while (c.Count() > 0) c.Remove(1);
}

}  // namespace recfmt
