// The code-page tables and UTF-8: every byte of either page comes back as
// itself, conversions between the pages keep lengths, any UTF-8 input gives
// valid UTF-16, and UTF-16 of any kind gives valid UTF-8.
#include <string>

#include "fuzz/fuzz.h"
#include "rt/text.h"
#include "win/win.h"

namespace {

// Well-formed UTF-8: no overlong form, surrogate or code point past U+10FFFF.
bool validUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<uint8_t>(s[i]);
        size_t need;
        uint32_t cp;
        if (b < 0x80) {
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            need = 1, cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            need = 2, cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            need = 3, cp = b & 0x07;
        } else {
            return false;
        }
        for (size_t k = 1; k <= need; ++k) {
            if (i + k >= s.size()) return false;
            const auto c = static_cast<uint8_t>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        const uint32_t least = need == 1 ? 0x80 : need == 2 ? 0x800 : 0x10000;
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += need + 1;
    }
    return true;
}

bool lone(const std::u16string& s) {
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= s.size() || s[i + 1] < 0xDC00 || s[i + 1] > 0xDFFF) return true;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return true;
        }
    }
    return false;
}

}  // namespace

M817_FUZZ_TARGET(codepages) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // The two pages, both ways.
    const rt::Str ansi = rt::fromAnsi(bytes);
    FUZZ_CHECK(ansi.size() == bytes.size());
    FUZZ_CHECK(rt::toAnsi(ansi) == bytes);
    const rt::Str oem = rt::fromOem(bytes);
    FUZZ_CHECK(oem.size() == bytes.size());
    FUZZ_CHECK(rt::toOem(oem) == bytes);
    const std::string a = rt::oemToAnsiBytes(bytes);
    const std::string o = rt::ansiToOemBytes(bytes);
    FUZZ_CHECK(a.size() == bytes.size() && o.size() == bytes.size());
    std::string wa, wo;
    FUZZ_CHECK(win::OemToCharA(bytes, wa) && wa == a);
    FUZZ_CHECK(win::CharToOemA(bytes, wo) && wo == o);

    // Case by the page: same length, and equal without case to the text.
    const rt::Str up = rt::UCase(ansi);
    const rt::Str low = rt::LCase(ansi);
    FUZZ_CHECK(up.size() == ansi.size() && low.size() == ansi.size());
    FUZZ_CHECK(rt::equalsText(up, ansi) && rt::equalsText(low, ansi));
    FUZZ_CHECK(rt::compareText(up, low) == 0);

    // UTF-8 in, UTF-16 out and back.
    const rt::Str u16 = rt::fromUtf8(bytes);
    FUZZ_CHECK(!lone(u16));
    const std::string back = rt::toUtf8(u16);
    FUZZ_CHECK(validUtf8(back));
    if (validUtf8(bytes)) FUZZ_CHECK(back == bytes);
    FUZZ_CHECK(rt::fromUtf8(back) == u16);

    // Any 16-bit text, unpaired surrogates included, gives valid UTF-8.
    rt::Str raw(size / 2, u'\0');
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    const std::string raw8 = rt::toUtf8(raw);
    FUZZ_CHECK(validUtf8(raw8));
    if (!lone(raw)) FUZZ_CHECK(rt::fromUtf8(raw8) == raw);
    // Any 16-bit text becomes one byte per character in either page.
    FUZZ_CHECK(rt::toAnsi(raw).size() == raw.size() && rt::toOem(raw).size() == raw.size());
    return 0;
}
