// UTF-8 at the edges, trimming, case and the 1-based text helpers.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "rt/error.h"
#include "rt/text.h"

namespace rt {
namespace {

// Both directions fall back on this one character: fromUtf8 for bytes that do not decode, toUtf8
// for a surrogate without its partner.
constexpr char16_t kReplacement = 0xFFFD;

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Expects a code point that is not a surrogate; toUtf8 replaces lone ones before calling. Each
// continuation byte carries six bits: U+00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void appendUtf16(Str& out, uint32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        // Taking off 0x10000 leaves twenty bits, ten for each half of the pair: U+1F600 leaves
        // 0xF600, which gives 0xD83D and 0xDE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

// Lengths and positions beyond what a text can hold behave as "the rest".
size_t clampCount(int64_t n) {
    // The callers refuse a negative n first, since the cast would turn it into a huge count. The
    // largest size_t is fine as a length for substr, which stops at the end of the text.
    return n > static_cast<int64_t>(std::numeric_limits<int32_t>::max())
               ? std::numeric_limits<size_t>::max()
               : static_cast<size_t>(n);
}

// Has no bounds check of its own: the caller must make sure that pos + find.size() does not pass
// the end of s. InStr and InStrRev limit their loops for this.
bool sameAt(std::u16string_view s, size_t pos, std::u16string_view find, bool textCompare) {
    for (size_t k = 0; k < find.size(); ++k) {
        char16_t a = s[pos + k];
        char16_t b = find[k];
        // Folding is tried only on units that differ, so equal characters cost one comparison in
        // either mode.
        if (a != b && (!textCompare || upperChar(a) != upperChar(b))) return false;
    }
    return true;
}

// Runs before the count is cast to size_t, where a negative number would become an enormous
// length. Below zero raises 5, above 2147483647 raises 6.
void checkRepeatCount(int64_t n) {
    if (n < 0) raise(5);
    if (n > std::numeric_limits<int32_t>::max()) raise(6);
}

}  // namespace

Str fromUtf8(std::string_view utf8) {
    Str out;
    // Enough for any input: a UTF-16 unit written here uses up at least one byte, and a four-byte
    // sequence gives just two units.
    out.reserve(utf8.size());
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n) {
        const uint8_t b0 = static_cast<uint8_t>(utf8[i]);
        if (b0 < 0x80) {
            out += static_cast<char16_t>(b0);
            ++i;
            continue;
        }
        // Ranges of the second byte exclude overlong forms, surrogates and
        // code points past U+10FFFF; a bad sequence gives one U+FFFD for its
        // longest valid beginning.
        int need;
        uint32_t cp;
        // These limits apply to the second byte alone; later bytes may be anything from 0x80 to
        // 0xBF. After 0xE0 the lower limit rises to 0xA0, so E0 80 80 is refused as an overlong
        // form.
        uint8_t lo = 0x80, hi = 0xBF;
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            need = 1;
            cp = b0 & 0x1F;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            need = 2;
            cp = b0 & 0x0F;
            if (b0 == 0xE0) lo = 0xA0;
            if (b0 == 0xED) hi = 0x9F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            need = 3;
            cp = b0 & 0x07;
            if (b0 == 0xF0) lo = 0x90;
            if (b0 == 0xF4) hi = 0x8F;
        } else {
            // 0x80 to 0xC1 and 0xF5 to 0xFF cannot begin a sequence, so each such byte becomes one
            // replacement character by itself.
            out += kReplacement;
            ++i;
            continue;
        }
        // The lead byte is used up before the rest is checked, so the outer loop moves on even
        // when the very next byte is wrong.
        ++i;
        bool ok = true;
        for (int k = 0; k < need; ++k) {
            if (i >= n) {
                ok = false;
                break;
            }
            const uint8_t b = static_cast<uint8_t>(utf8[i]);
            if (b < (k == 0 ? lo : 0x80) || b > (k == 0 ? hi : 0xBF)) {
                // The offending byte is not skipped; the outer loop reads it again as a possible
                // beginning. E2 82 41 therefore gives U+FFFD followed by "A", and the letter is
                // not lost.
                ok = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
            ++i;
        }
        if (ok) {
            appendUtf16(out, cp);
        } else {
            out += kReplacement;
        }
    }
    return out;
}

std::string toUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // The bounds test must come before the look at the next unit, as a high surrogate may be
        // the last one in the text.
        if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            appendUtf8(out, 0x10000 + ((uint32_t(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (isHighSurrogate(c) || isLowSurrogate(c)) {
            // A lone surrogate has no UTF-8 form, so it does not survive a trip through toUtf8 and
            // fromUtf8: it comes back as U+FFFD.
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}

Str LTrim(std::u16string_view s) {
    const size_t first = s.find_first_not_of(u' ');
    return first == std::u16string_view::npos ? Str() : Str(s.substr(first));
}

Str RTrim(std::u16string_view s) {
    const size_t last = s.find_last_not_of(u' ');
    return last == std::u16string_view::npos ? Str() : Str(s.substr(0, last + 1));
}

// Only U+0020 counts as a space in the three trims; tabs, line ends and no-break spaces stay.
Str Trim(std::u16string_view s) {
    const size_t first = s.find_first_not_of(u' ');
    if (first == std::u16string_view::npos) return Str();
    const size_t last = s.find_last_not_of(u' ');
    return Str(s.substr(first, last - first + 1));
}

// Covers ASCII and the Windows-1252 letters; other characters come back unchanged. 0xF7 is left
// out because it is the division sign, whose partner at 0xD7 is the multiplication sign. The file
// search in path.cpp skips names whose UTF-8 length differs, so a pair added here must have equal
// lengths in UTF-8.
char16_t upperChar(char16_t c) {
    if (c >= u'a' && c <= u'z') return c - 0x20;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    switch (c) {
        case 0xFF: return 0x178;
        case 0x161: return 0x160;
        case 0x153: return 0x152;
        case 0x17E: return 0x17D;
        default: return c;
    }
}

// Must stay the exact inverse of the pairs in upperChar, 0xD7 being left out for the same reason
// as 0xF7 there.
char16_t lowerChar(char16_t c) {
    if (c >= u'A' && c <= u'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    switch (c) {
        case 0x178: return 0xFF;
        case 0x160: return 0x161;
        case 0x152: return 0x153;
        case 0x17D: return 0x17E;
        default: return c;
    }
}

Str UCase(std::u16string_view s) {
    Str out(s);
    for (char16_t& c : out) c = upperChar(c);
    return out;
}

Str LCase(std::u16string_view s) {
    Str out(s);
    for (char16_t& c : out) c = lowerChar(c);
    return out;
}

// Orders by the code of the upper-cased character, not by a language's alphabet: "é" folds to 0xC9
// and so sorts after "z", which folds to 0x5A. When one text begins the other, the shorter is the
// lower.
int compareText(std::u16string_view a, std::u16string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const char16_t ua = upperChar(a[i]);
        const char16_t ub = upperChar(b[i]);
        if (ua != ub) return ua < ub ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool equalsText(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && compareText(a, b) == 0;
}

Str Mid(std::u16string_view s, int64_t start) {
    if (start < 1) raise(5);
    // A start past the end is not an error but gives an empty text; it also keeps substr from
    // throwing.
    if (start > static_cast<int64_t>(s.size())) return Str();
    return Str(s.substr(static_cast<size_t>(start - 1)));
}

Str Mid(std::u16string_view s, int64_t start, int64_t length) {
    if (start < 1 || length < 0) raise(5);
    if (start > static_cast<int64_t>(s.size())) return Str();
    // Position 1 is index 0: Mid("abcdef", 3, 2) takes two characters from index 2, "cd".
    return Str(s.substr(static_cast<size_t>(start - 1), clampCount(length)));
}

Str Left(std::u16string_view s, int64_t length) {
    if (length < 0) raise(5);
    return Str(s.substr(0, clampCount(length)));
}

Str Right(std::u16string_view s, int64_t length) {
    if (length < 0) raise(5);
    // Returning the whole text here also keeps the subtraction below from wrapping round.
    if (length >= static_cast<int64_t>(s.size())) return Str(s);
    return Str(s.substr(s.size() - static_cast<size_t>(length)));
}

int32_t Len(std::u16string_view s) { return static_cast<int32_t>(s.size()); }

int32_t InStr(int64_t start, std::u16string_view s, std::u16string_view find, bool textCompare) {
    if (start < 1) raise(5);
    const int64_t len = static_cast<int64_t>(s.size());
    // An empty text is found where the search starts, up to one place past the end: in "abc" a
    // start of 4 gives 4 and a start of 5 gives 0.
    if (find.empty()) return start <= len + 1 ? static_cast<int32_t>(start) : 0;
    // The size test must precede the unsigned subtraction below, which would wrap if find were
    // longer than s.
    if (start > len || find.size() > s.size()) return 0;
    const size_t last = s.size() - find.size();
    for (size_t pos = static_cast<size_t>(start - 1); pos <= last; ++pos) {
        if (sameAt(s, pos, find, textCompare)) return static_cast<int32_t>(pos + 1);
    }
    return 0;
}

int32_t InStr(std::u16string_view s, std::u16string_view find, bool textCompare) {
    return InStr(1, s, find, textCompare);
}

int32_t InStrRev(std::u16string_view s, std::u16string_view find, int64_t start,
                 bool textCompare) {
    if (start == 0 || start < -1) raise(5);
    const int64_t len = static_cast<int64_t>(s.size());
    // -1 asks for a search from the end; zero and other negative starts were refused above.
    if (start == -1) start = len;
    if (len == 0 || start > len) return 0;
    if (find.empty()) return static_cast<int32_t>(start);
    if (static_cast<int64_t>(find.size()) > start) return 0;
    // The match must end at or before position start.
    for (size_t pos = static_cast<size_t>(start) - find.size() + 1; pos-- > 0;) {
        // In "abcabc", "bc" with start 5 is tried from index 3 downwards and found at index 1,
        // giving 2; the later one ends at position 6. Decrementing inside the loop test lets index
        // 0 be tried without the unsigned pos wrapping first.
        if (sameAt(s, pos, find, textCompare)) return static_cast<int32_t>(pos + 1);
    }
    return 0;
}

Str Replace(std::u16string_view s, std::u16string_view find, std::u16string_view with) {
    // An empty find would hit at the same place forever, as from would not advance.
    if (find.empty()) return Str(s);
    Str out;
    size_t from = 0;
    for (;;) {
        const size_t hit = s.find(find, from);
        if (hit == std::u16string_view::npos) break;
        out.append(s.substr(from, hit - from));
        out.append(with);
        // The search goes on after the match in s, so inserted text is not searched again:
        // replacing "aa" by "a" in "aaa" gives "aa".
        from = hit + find.size();
    }
    out.append(s.substr(from));
    return out;
}

Str Space(int64_t n) {
    checkRepeatCount(n);
    return Str(static_cast<size_t>(n), u' ');
}

Str String(int64_t n, char16_t c) {
    checkRepeatCount(n);
    return Str(static_cast<size_t>(n), c);
}

Str Chr(int32_t code) {
    if (code < 0 || code > 255) raise(5);
    return Str(1, ansiToUnicode(static_cast<uint8_t>(code)));
}

int32_t Asc(std::u16string_view s) {
    if (s.empty()) raise(5);
    return unicodeToAnsi(s[0]);
}

// Negative codes down to -32768 stand for the upper half, as 16-bit callers
// pass them.
Str ChrW(int32_t code) {
    if (code < -32768 || code > 65535) raise(5);
    // -1 becomes 65535 and -32768 becomes 32768.
    if (code < 0) code += 65536;
    return Str(1, static_cast<char16_t>(code));
}

int32_t AscW(std::u16string_view s) {
    if (s.empty()) raise(5);
    // The unit is widened without a sign, so results run from 0 to 65535: what ChrW made from -1
    // reads back as 65535.
    return s[0];
}

}  // namespace rt
