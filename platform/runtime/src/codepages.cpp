// Windows-1252 ("ANSI") and code page 850 ("OEM") tables, both ways.
// Byte -> Unicode is exact for every byte.  Unicode -> byte is exact where the
// page holds the character, else one best-fit byte, else '?': one code unit
// always gives one byte, so fixed-width records keep their widths.
#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstdint>
#include <string>
#include <string_view>

#include "rt/text.h"

namespace rt {
namespace {

// 0x80-0x9F of Windows-1252; the five unassigned bytes answer the C1 control
// of the same value, as Windows does.  0xA0-0xFF are Latin-1.
constexpr std::array<char16_t, 32> kAnsi80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// 0x80-0xFF of code page 850; 0x00-0x7F are ASCII (controls, not glyphs).
constexpr std::array<char16_t, 128> kOem80 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // B0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // C8
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  // D0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  // D8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // E0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  // E8
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // F0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// Latin Extended-A (U+0100-U+017F) reduced to its base letter.
constexpr std::u16string_view kLatinExtA =
    u"AaAaAaCcCcCcCcDd"
    u"DdEeEeEeEeEeGgGg"
    u"GgGgHhHhIiIiIiIi"
    u"IiIiJjKkkLlLlLlL"
    u"lLlNnNnNnnNnOoOo"
    u"OoOoRrRrRrSsSsSs"
    u"SsTtTtTtUuUuUuUu"
    u"UuUuWwYyYZzZzZzs";
static_assert(kLatinExtA.size() == 128);

struct Fold {
    char16_t from;
    char16_t to;  // always ASCII or Latin-1, which both pages hold
};

// Best fits shared by both pages; a page that holds the character itself
// never reaches them.
constexpr Fold kFolds[] = {
    {0x0110, 0x00D0},  // D with stroke -> Eth, its look-alike
    // Latin Extended-B, the letters with diacritics in current use.
    {0x0180, u'b'}, {0x0197, u'I'}, {0x019A, u'l'}, {0x01AB, u't'}, {0x01AE, u'T'},
    {0x01AF, u'U'}, {0x01B0, u'u'}, {0x01B6, u'z'}, {0x01CD, u'A'}, {0x01CE, u'a'},
    {0x01CF, u'I'}, {0x01D0, u'i'}, {0x01D1, u'O'}, {0x01D2, u'o'}, {0x01D3, u'U'},
    {0x01D4, u'u'}, {0x01D5, 0x00DC}, {0x01D6, 0x00FC}, {0x01D7, 0x00DC}, {0x01D8, 0x00FC},
    {0x01D9, 0x00DC}, {0x01DA, 0x00FC}, {0x01DB, 0x00DC}, {0x01DC, 0x00FC}, {0x01DE, 0x00C4},
    {0x01DF, 0x00E4}, {0x01E4, u'G'}, {0x01E5, u'g'}, {0x01E6, u'G'}, {0x01E7, u'g'},
    {0x01E8, u'K'}, {0x01E9, u'k'}, {0x01EA, u'O'}, {0x01EB, u'o'}, {0x01EC, u'O'},
    {0x01ED, u'o'}, {0x01F0, u'j'}, {0x0218, u'S'}, {0x0219, u's'}, {0x021A, u'T'},
    {0x021B, u't'},
    // Spacing modifiers and combining marks.
    {0x02B9, u'\''}, {0x02BA, u'"'}, {0x02BC, u'\''}, {0x02C4, u'^'}, {0x02C6, u'^'},
    {0x02C8, u'\''}, {0x02CB, u'`'}, {0x02CD, u'_'}, {0x02DC, u'~'}, {0x0300, u'`'},
    {0x0301, 0x00B4}, {0x0302, u'^'}, {0x0303, u'~'}, {0x0308, 0x00A8}, {0x030E, u'"'},
    {0x0327, 0x00B8}, {0x0331, u'_'}, {0x0332, u'_'},
    // Spaces, dashes, quotes and other punctuation.
    {0x2000, u' '}, {0x2001, u' '}, {0x2002, u' '}, {0x2003, u' '}, {0x2004, u' '},
    {0x2005, u' '}, {0x2006, u' '}, {0x2007, u' '}, {0x2008, u' '}, {0x2009, u' '},
    {0x200A, u' '}, {0x2010, u'-'}, {0x2011, u'-'}, {0x2012, u'-'}, {0x2013, u'-'},
    {0x2014, u'-'}, {0x2015, u'-'}, {0x2017, u'='}, {0x2018, u'\''}, {0x2019, u'\''},
    {0x201A, u','}, {0x201B, u'\''}, {0x201C, u'"'}, {0x201D, u'"'}, {0x201E, u'"'},
    {0x201F, u'"'}, {0x2020, u'+'}, {0x2021, u'+'}, {0x2022, 0x00B7}, {0x2024, u'.'},
    {0x2026, u'.'}, {0x202F, u' '}, {0x2030, u'%'}, {0x2032, u'\''}, {0x2033, u'"'},
    {0x2035, u'`'}, {0x2039, u'<'}, {0x203A, u'>'}, {0x2044, u'/'}, {0x205F, u' '},
    // Super- and subscript digits, letter-like symbols.
    {0x2070, u'0'}, {0x2074, u'4'}, {0x2075, u'5'}, {0x2076, u'6'}, {0x2077, u'7'},
    {0x2078, u'8'}, {0x2079, u'9'}, {0x207F, u'n'}, {0x2080, u'0'}, {0x2081, u'1'},
    {0x2082, u'2'}, {0x2083, u'3'}, {0x2084, u'4'}, {0x2085, u'5'}, {0x2086, u'6'},
    {0x2087, u'7'}, {0x2088, u'8'}, {0x2089, u'9'}, {0x20A7, u'P'}, {0x2102, u'C'},
    {0x2124, u'Z'}, {0x212A, u'K'}, {0x212B, 0x00C5},
    // Mathematical operators and brackets.
    {0x2212, u'-'}, {0x2215, u'/'}, {0x2216, u'\\'}, {0x2217, u'*'}, {0x2219, 0x00B7},
    {0x2223, u'|'}, {0x2236, u':'}, {0x223C, u'~'}, {0x2329, u'<'}, {0x232A, u'>'},
    {0x3000, u' '}, {0x3008, u'<'}, {0x3009, u'>'},
    // Box drawing and blocks of the DOS pages: corners and crossings '+',
    // horizontals '-', verticals the broken bar.
    {0x2500, u'-'}, {0x2502, 0x00A6}, {0x250C, u'+'}, {0x2510, u'+'}, {0x2514, u'+'},
    {0x2518, u'+'}, {0x251C, u'+'}, {0x2524, 0x00A6}, {0x252C, u'-'}, {0x2534, u'-'},
    {0x253C, u'+'}, {0x2550, u'-'}, {0x2551, 0x00A6}, {0x2552, u'+'}, {0x2553, u'+'},
    {0x2554, u'+'}, {0x2555, u'+'}, {0x2556, u'+'}, {0x2557, u'+'}, {0x2558, u'+'},
    {0x2559, u'+'}, {0x255A, u'+'}, {0x255B, u'+'}, {0x255C, u'+'}, {0x255D, u'+'},
    {0x255E, 0x00A6}, {0x255F, 0x00A6}, {0x2560, 0x00A6}, {0x2561, 0x00A6}, {0x2562, 0x00A6},
    {0x2563, 0x00A6}, {0x2564, u'-'}, {0x2565, u'-'}, {0x2566, u'-'}, {0x2567, u'-'},
    {0x2568, u'-'}, {0x2569, u'-'}, {0x256A, u'+'}, {0x256B, u'+'}, {0x256C, u'+'},
    {0x2580, 0x00AF}, {0x2584, u'_'}, {0x2588, 0x00A6}, {0x258C, 0x00A6}, {0x2590, 0x00A6},
    {0x2591, 0x00A6}, {0x2592, 0x00A6}, {0x2593, 0x00A6}, {0x25A0, 0x00A6},
};

class Page {
public:
    template <class ToUnicode>
    explicit Page(ToUnicode toUnicode, bool c1Identity) {
        for (int b = 0; b < 256; ++b) forward_[b] = toUnicode(static_cast<uint8_t>(b));
        reverse_.fill('?');
        for (int i = 0; i < 128; ++i) {
            reverse_[0x100 + i] = exactOr(kLatinExtA[i], '?');
        }
        for (const Fold& f : kFolds) reverse_[f.from] = exactOr(f.to, '?');
        for (char16_t c = 0xFF01; c <= 0xFF5E; ++c) {
            reverse_[c] = static_cast<uint8_t>(c - 0xFF01 + 0x21);  // full-width ASCII
        }
        if (c1Identity) {
            for (char16_t c = 0x80; c <= 0x9F; ++c) reverse_[c] = static_cast<uint8_t>(c);
        }
        // Exact counterparts win over every best fit.
        for (int b = 0; b < 256; ++b) reverse_[forward_[b]] = static_cast<uint8_t>(b);
    }

    char16_t toUnicode(uint8_t b) const { return forward_[b]; }
    uint8_t fromUnicode(char16_t c) const { return reverse_[c]; }

private:
    uint8_t exactOr(char16_t c, uint8_t fallback) const {
        for (int b = 0; b < 256; ++b) {
            if (forward_[b] == c) return static_cast<uint8_t>(b);
        }
        return fallback;
    }

    std::array<char16_t, 256> forward_{};
    std::array<uint8_t, 0x10000> reverse_{};
};

// Windows maps U+0080-U+009F to the bytes of the same value in its ANSI page;
// in the OEM page they have no counterpart.
const Page& ansiPage() {
    static const Page page(
        [](uint8_t b) -> char16_t {
            if (b >= 0x80 && b <= 0x9F) return kAnsi80[b - 0x80];
            return b;
        },
        true);
    return page;
}

const Page& oemPage() {
    static const Page page(
        [](uint8_t b) -> char16_t { return b < 0x80 ? char16_t(b) : kOem80[b - 0x80]; }, false);
    return page;
}

// Both pages keep the ASCII bytes as they are: runs of them are widened
// sixteen at a time, the rest looked up.
Str decode(std::string_view bytes, const Page& page) {
    Str out(bytes.size(), u'\0');
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i cero = _mm_setzero_si128();
    for (; i + 16 <= bytes.size(); i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i));
        if (_mm_movemask_epi8(v) != 0) {
            for (size_t j = i; j < i + 16; ++j) out[j] = page.toUnicode(static_cast<uint8_t>(bytes[j]));
            continue;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out.data() + i), _mm_unpacklo_epi8(v, cero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out.data() + i + 8), _mm_unpackhi_epi8(v, cero));
    }
#endif
    for (; i < bytes.size(); ++i) out[i] = page.toUnicode(static_cast<uint8_t>(bytes[i]));
    return out;
}

std::string encode(std::u16string_view text, const Page& page) {
    std::string out(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i) out[i] = static_cast<char>(page.fromUnicode(text[i]));
    return out;
}

std::string mapBytes(std::string_view in, const Page& from, const Page& to) {
    std::string out(in.size(), '\0');
    for (size_t i = 0; i < in.size(); ++i) {
        out[i] = static_cast<char>(to.fromUnicode(from.toUnicode(static_cast<uint8_t>(in[i]))));
    }
    return out;
}

}  // namespace

char16_t ansiToUnicode(uint8_t b) { return ansiPage().toUnicode(b); }
uint8_t unicodeToAnsi(char16_t c) { return ansiPage().fromUnicode(c); }
char16_t oemToUnicode(uint8_t b) { return oemPage().toUnicode(b); }
uint8_t unicodeToOem(char16_t c) { return oemPage().fromUnicode(c); }

Str fromAnsi(std::string_view bytes) { return decode(bytes, ansiPage()); }
std::string toAnsi(std::u16string_view text) { return encode(text, ansiPage()); }
Str fromOem(std::string_view bytes) { return decode(bytes, oemPage()); }
std::string toOem(std::u16string_view text) { return encode(text, oemPage()); }

std::string oemToAnsiBytes(std::string_view oem) { return mapBytes(oem, oemPage(), ansiPage()); }
std::string ansiToOemBytes(std::string_view ansi) { return mapBytes(ansi, ansiPage(), oemPage()); }

}  // namespace rt
