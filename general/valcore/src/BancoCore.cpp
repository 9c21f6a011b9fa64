#include "BancoCore.h"

#include "rt/text.h"

namespace valcore {

namespace {

// 2 to the power (position - 1) modulo 11, positions 1 to 10.
constexpr int kPeso[10] = {1, 2, 4, 8, 5, 10, 9, 7, 3, 6};

// The value of the character at a 1-based position: 0 for anything but a
// digit and for a position past the end.
int digitAt(const std::u16string& s, int position) {
    const std::u16string c = rt::Mid(s, position, 1);
    return (!c.empty() && c[0] >= u'0' && c[0] <= u'9') ? c[0] - u'0' : 0;
}

// 11 - (sum mod 11), with 10 written as 1 and 11 as 0.
char16_t controlDigit(int sum) {
    int d = 11 - sum % 11;
    if (d == 10) d = 1;
    if (d == 11) d = 0;
    return static_cast<char16_t>(u'0' + d);
}

}  // namespace

std::u16string digitosControlBanco(const std::u16string& oficina, const std::u16string& cuenta) {
    int sum = 0;
    for (int p = 8; p >= 1; --p) sum += digitAt(oficina, p) * kPeso[p + 1];
    const char16_t first = controlDigit(sum);
    sum = 0;
    for (int p = 10; p >= 1; --p) sum += digitAt(cuenta, p) * kPeso[p - 1];
    return std::u16string{first, controlDigit(sum)};
}

}  // namespace valcore
