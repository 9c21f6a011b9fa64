/*
 * Rewrites text in place into a small character set: capitals without accents, digits and a choice
 * of signs, with a blank for whatever has no counterpart. Two rule functions, for codes below 128
 * and from 128 up, fill a table of 256 entries. The conversion takes each character to its ANSI
 * code, looks up the replacement and turns that back to Unicode, so positions in the text never
 * shift.
 */
#include "FuncionesBasicas_Host.h"

#include <array>
#include <cstdint>

#include "rt/error.h"
#include "rt/text.h"
#include "ui/msgbox.h"

namespace FuncionesBasicas {

namespace {

constexpr uint8_t kBlank = 32;

// Codes under 128: the asterisk (42) is decided by the caller's flag.
constexpr uint8_t lowCode(uint8_t c) {
    if (c < 32) return kBlank;
    switch (c) {
    case 34: case 39: case 91: case 93: case 94: case 96: return kBlank;
    default: break;
    }
    if (c >= 97 && c <= 122) return static_cast<uint8_t>(c - 32);
    if (c >= 123) return kBlank;
    return c;
}

constexpr uint8_t highCode(uint8_t c) {
    auto in = [c](int from, int to) { return c >= from && c <= to; };
    if (c == 128) return 'E';
    // 209 is the single result above 127: Ñ stays a letter of its own instead of falling to N.
    if (c == 165 || c == 208 || c == 209 || c == 241) return 209;
    if (in(192, 198) || in(224, 230)) return 'A';
    if (in(200, 203) || in(232, 235)) return 'E';
    if (in(204, 207) || in(236, 239)) return 'I';
    if (in(210, 214) || in(242, 246)) return 'O';
    if (in(217, 220) || in(249, 252)) return 'U';
    if (c == 162 || c == 169 || c == 199 || c == 231) return 'C';
    if (c == 163) return 'L';
    if (c == 174) return 'R';
    if (c == 215) return 'X';
    if (c == 216 || c == 248) return '0';
    if (c == 221 || c == 253 || c == 255) return 'Y';
    if (c == 222 || c == 254) return 'P';
    if (c == 223) return 'B';
    if (c == 240) return 'O';
    if (c == 247) return '/';
    return kBlank;
}

constexpr std::array<uint8_t, 256> makeTable() {
    std::array<uint8_t, 256> t{};
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end.
    for (int c = 0; c < 256; ++c)
        t[static_cast<size_t>(c)] = c < 128 ? lowCode(static_cast<uint8_t>(c))
                                            : highCode(static_cast<uint8_t>(c));
    return t;
}

constexpr std::array<uint8_t, 256> kHost = makeTable();

void showError(const rt::ErrObject& e) {
    ui::MsgBox(e.Description, ui::vbInformation, u"booConvertir_Cadena_HOST");
}

}  // namespace

bool booConvertir_Cadena_HOST(std::u16string& p_strCadena, bool p_booAsteriscos) {
    bool ok = true;
    const size_t longitud = p_strCadena.size();
    for (size_t i = 0; i < p_strCadena.size(); ++i) {
        // The trap surrounds one character, so a fault shows its box, leaves that character as it
        // was and lets the rest be converted; the result is then false.
        const bool paso = rt::resume([&] {
            const uint8_t code = rt::unicodeToAnsi(p_strCadena[i]);
            uint8_t nuevo = kHost[code];
            // The table keeps 42 as it is, so the flag has to override it here.
            if (code == '*' && p_booAsteriscos) nuevo = kBlank;
            p_strCadena[i] = rt::ansiToUnicode(nuevo);
        });
        if (!paso) {
            ok = false;
            showError(rt::Err());
        }
    }
    return ok && p_strCadena.size() == longitud;
}

bool booConvertir_Cadena_HOST_SinAsteriscos(std::u16string& p_strCadena) {
    return rt::trapLeave(false, [&] { return booConvertir_Cadena_HOST(p_strCadena, true); },
                         showError);
}

}  // namespace FuncionesBasicas
