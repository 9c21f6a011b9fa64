#include "rt/number.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include "rt/error.h"

namespace rt {

namespace {

// Wide enough for the product of two amounts.
__extension__ typedef __int128 int128;

constexpr int kOverflow = 6;
constexpr int kDivisionByZero = 11;
constexpr int kTypeMismatch = 13;
constexpr int kInvalidCall = 5;

Str ascii(std::string_view s) { return Str(s.begin(), s.end()); }

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Round to nearest, halves to even, whatever the FPU mode says.
template <class F>
F roundHalfEven(F d) {
    F f = std::floor(d);
    F diff = d - f;
    if (diff > F(0.5)) return f + 1;
    if (diff < F(0.5)) return f;
    return std::fmod(f, F(2)) == 0 ? f : f + 1;
}

// Signed 64-bit division rounding halves to even.
int64_t divRoundHalfEven(int128 num, int64_t den) {
    int128 q = num / den;
    int128 r = num % den;
    int128 twice = r * 2;
    if (twice < 0) twice = -twice;
    if (twice > den || (twice == den && (q % 2) != 0)) q += (num < 0) ? -1 : 1;
    if (q > std::numeric_limits<int64_t>::max() || q < std::numeric_limits<int64_t>::min())
        raise(kOverflow);
    return static_cast<int64_t>(q);
}

// ---------------------------------------------------------------- parsing

// A number read from text: digits x 10^exp10 (no leading zeros, "" for
// zero), or an integer read from "&H" / "&O".
struct Parsed {
    bool negative = false;
    std::string digits;
    int64_t exp10 = 0;
    bool isInteger = false;
    int64_t integer = 0;
};

// Leading zeros, of the integer part or of the fraction, leave no digit:
// the exponent keeps their place.
void pushDigit(Parsed& p, char16_t c) {
    if (p.digits.empty() && c == u'0') return;
    p.digits.push_back(static_cast<char>(c));
}

// The exponent of the digits read, from the written exponent and the number
// of fraction digits; trailing zeros of the digits move into it.
void setExponent(Parsed& p, int64_t exponent, int64_t fractionDigits) {
    int64_t trailing = 0;
    while (!p.digits.empty() && p.digits.back() == '0') {
        p.digits.pop_back();
        ++trailing;
    }
    p.exp10 = exponent - fractionDigits + trailing;
    if (p.digits.empty()) p.exp10 = 0;
}

// "&H"/"&O" digits; the value fits 16 bits -> signed 16-bit, 32 bits ->
// signed 32-bit, beyond that overflow (answered as false).
bool finishRadix(uint64_t value, Parsed& p) {
    if (value > 0xFFFFFFFFull) return false;
    p.isInteger = true;
    if (value <= 0xFFFF)
        p.integer = static_cast<int16_t>(static_cast<uint16_t>(value));
    else
        p.integer = static_cast<int32_t>(static_cast<uint32_t>(value));
    return true;
}

bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

enum class Scan { ok, notNumeric, overflow };

// The grammar of CDbl and IsNumeric under the Spanish settings.
Scan scanLocale(std::u16string_view s, Parsed& p) {
    size_t i = 0, n = s.size();
    while (i < n && isBlank(s[i])) ++i;
    size_t end = n;
    while (end > i && isBlank(s[end - 1])) --end;
    if (i == end) return Scan::notNumeric;

    if (s[i] == u'&' && i + 1 < end) {
        char16_t k = s[i + 1];
        int radix = (k == u'H' || k == u'h') ? 16 : (k == u'O' || k == u'o') ? 8 : 0;
        if (radix == 0) return Scan::notNumeric;
        i += 2;
        if (i == end) return Scan::notNumeric;
        uint64_t value = 0;
        for (; i < end; ++i) {
            int v = hexValue(s[i]);
            if (v < 0 || v >= radix) return Scan::notNumeric;
            value = value * radix + v;
            if (value > 0xFFFFFFFFull) return Scan::overflow;
        }
        return finishRadix(value, p) ? Scan::ok : Scan::overflow;
    }

    if (s[i] == u'+' || s[i] == u'-') {
        p.negative = s[i] == u'-';
        ++i;
    }
    bool anyDigit = false;
    int64_t fractionDigits = 0;
    // Integer part: digits, "." only between digits.
    while (i < end) {
        char16_t c = s[i];
        if (isDigit(c)) {
            pushDigit(p, c);
            anyDigit = true;
            ++i;
        } else if (c == u'.' && anyDigit && i + 1 < end && isDigit(s[i + 1])) {
            ++i;
        } else {
            break;
        }
    }
    if (i < end && s[i] == u',') {
        ++i;
        while (i < end && isDigit(s[i])) {
            pushDigit(p, s[i]);
            ++fractionDigits;
            anyDigit = true;
            ++i;
        }
    }
    if (!anyDigit) return Scan::notNumeric;
    int64_t exponent = 0;
    if (i < end && (s[i] == u'E' || s[i] == u'e')) {
        ++i;
        bool expNegative = false;
        if (i < end && (s[i] == u'+' || s[i] == u'-')) {
            expNegative = s[i] == u'-';
            ++i;
        }
        if (i == end || !isDigit(s[i])) return Scan::notNumeric;
        for (; i < end && isDigit(s[i]); ++i)
            if (exponent < 1000000) exponent = exponent * 10 + (s[i] - u'0');
        if (expNegative) exponent = -exponent;
    }
    if (i != end) return Scan::notNumeric;
    setExponent(p, exponent, fractionDigits);
    return Scan::ok;
}

bool isValBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n'; }

// The leading-number reader's grammar; never fails.
Parsed scanVal(std::u16string_view s) {
    Parsed p;
    size_t i = 0, n = s.size();
    auto skip = [&] {
        while (i < n && isValBlank(s[i])) ++i;
    };
    skip();
    if (i < n && s[i] == u'&') {
        ++i;
        skip();
        int radix = 0;
        if (i < n && (s[i] == u'H' || s[i] == u'h')) radix = 16;
        if (i < n && (s[i] == u'O' || s[i] == u'o')) radix = 8;
        if (radix == 0) return p;
        ++i;
        uint64_t value = 0;
        for (;;) {
            skip();
            if (i == n) break;
            int v = hexValue(s[i]);
            if (v < 0 || v >= radix) break;
            value = value * radix + v;
            if (value > 0xFFFFFFFFull) raise(kOverflow);
            ++i;
        }
        finishRadix(value, p);
        return p;
    }
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        p.negative = s[i] == u'-';
        ++i;
    }
    int64_t fractionDigits = 0;
    bool anyDigit = false, inFraction = false;
    for (;;) {
        skip();
        if (i == n) break;
        char16_t c = s[i];
        if (isDigit(c)) {
            if (inFraction) ++fractionDigits;
            pushDigit(p, c);
            anyDigit = true;
            ++i;
        } else if (c == u'.' && !inFraction) {
            inFraction = true;
            ++i;
        } else {
            break;
        }
    }
    int64_t exponent = 0;
    if (anyDigit && i < n && (s[i] == u'E' || s[i] == u'e' || s[i] == u'D' || s[i] == u'd')) {
        ++i;
        skip();
        bool expNegative = false;
        if (i < n && (s[i] == u'+' || s[i] == u'-')) {
            expNegative = s[i] == u'-';
            ++i;
        }
        for (;;) {
            skip();
            if (i == n || !isDigit(s[i])) break;
            if (exponent < 1000000) exponent = exponent * 10 + (s[i] - u'0');
            ++i;
        }
        if (expNegative) exponent = -exponent;
    }
    setExponent(p, exponent, fractionDigits);
    return p;
}

double toDouble(const Parsed& p) {
    if (p.isInteger) return static_cast<double>(p.integer);
    if (p.digits.empty()) return 0.0;
    // Magnitude: the number lies in [10^(mag-1), 10^mag).
    int64_t mag = static_cast<int64_t>(p.digits.size()) + p.exp10;
    if (mag > 400) raise(kOverflow);
    if (mag < -400) return 0.0;
    std::string text = p.digits + "e" + std::to_string(p.exp10);
    double d = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    if (ec == std::errc::result_out_of_range) {
        if (mag > 0) raise(kOverflow);
        d = 0.0;
    } else if (ec != std::errc() || ptr != text.data() + text.size()) {
        raise(kTypeMismatch);
    }
    if (!std::isfinite(d)) raise(kOverflow);
    return p.negative ? -d : d;
}

Currency toCurrency(const Parsed& p) {
    if (p.isInteger) return Currency::fromRaw(p.integer * Currency::kScale);
    if (p.digits.empty()) return Currency();
    int64_t e = p.exp10 + 4;  // scale to ten-thousandths
    int64_t mag = static_cast<int64_t>(p.digits.size()) + e;
    if (mag > 19) raise(kOverflow);
    int128 value = 0;
    if (e >= 0) {
        for (char c : p.digits) value = value * 10 + (c - '0');
        for (int64_t k = 0; k < e; ++k) value *= 10;
    } else {
        int64_t keep = mag;  // digits that stay whole
        if (keep < 0) return Currency();
        for (int64_t k = 0; k < keep; ++k) value = value * 10 + (p.digits[k] - '0');
        // Half to even on the dropped digits.
        char first = p.digits[keep];
        bool rest = false;
        for (size_t k = keep + 1; k < p.digits.size(); ++k)
            if (p.digits[k] != '0') rest = true;
        if (first > '5' || (first == '5' && (rest || (value % 2) != 0))) value += 1;
    }
    if (p.negative) value = -value;
    if (value > std::numeric_limits<int64_t>::max() || value < std::numeric_limits<int64_t>::min())
        raise(kOverflow);
    return Currency::fromRaw(static_cast<int64_t>(value));
}

Parsed parseLocale(std::u16string_view s) {
    Parsed p;
    switch (scanLocale(s, p)) {
        case Scan::ok: return p;
        case Scan::overflow: raise(kOverflow);
        case Scan::notNumeric: break;
    }
    raise(kTypeMismatch);
}

// ---------------------------------------------------------------- output

// Up to 15 significant digits as printf's %.15G writes them.
std::string general15(double d) {
    char buf[64];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15);
    if (ec != std::errc()) raise(kOverflow);
    std::string s(buf, ptr);
    for (char& c : s)
        if (c == 'e') c = 'E';
    return s;
}

void checkFinite(double d) {
    if (!std::isfinite(d)) raise(kOverflow);
}

std::string currencyText(Currency c, char point) {
    int64_t raw = c.raw();
    uint64_t mag = raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
    std::string s = std::to_string(mag / 10000);
    uint64_t frac = mag % 10000;
    if (frac != 0) {
        std::string f = std::to_string(frac);
        f.insert(0, 4 - f.size(), '0');
        while (f.back() == '0') f.pop_back();
        s += point;
        s += f;
    }
    if (raw < 0) s.insert(0, 1, '-');
    return s;
}

// " .5" form of the language's Str: blank or minus first, no zero before
// the point.
Str strForm(std::string s) {
    bool negative = !s.empty() && s[0] == '-';
    if (negative) s.erase(0, 1);
    if (s.size() > 1 && s[0] == '0' && s[1] == '.') s.erase(0, 1);
    s.insert(0, 1, negative ? '-' : ' ');
    return ascii(s);
}

// ---------------------------------------------------------------- Format

// |value| as decimal digits: value = 0.d1d2d3... x 10^intLen, i.e. the
// first intLen digits are the integer part.
struct Decimal {
    std::string digits;  // no leading or trailing zeros; "" for zero
    int64_t intLen = 0;
};

void normalise(Decimal& x) {
    size_t lead = x.digits.find_first_not_of('0');
    if (lead == std::string::npos) {
        x.digits.clear();
        x.intLen = 0;
        return;
    }
    x.digits.erase(0, lead);
    x.intLen -= static_cast<int64_t>(lead);
    while (x.digits.back() == '0') x.digits.pop_back();
}

Decimal decimalOf(double d) {
    Decimal x;
    d = std::fabs(d);
    if (d == 0) return x;
    char buf[64];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific, 14);
    if (ec != std::errc()) raise(kOverflow);
    std::string s(buf, ptr);
    size_t e = s.find('e');
    std::string mant = s.substr(0, e);
    int exp = std::stoi(s.substr(e + 1));
    x.digits = mant.substr(0, 1) + mant.substr(2);
    x.intLen = exp + 1;
    normalise(x);
    return x;
}

Decimal decimalOf(uint64_t mag, int64_t scaleDigits) {
    Decimal x;
    x.digits = std::to_string(mag);
    x.intLen = static_cast<int64_t>(x.digits.size()) - scaleDigits;
    normalise(x);
    return x;
}

// Rounds half away from zero to k decimals.
void roundTo(Decimal& x, int64_t k) {
    int64_t keep = x.intLen + k;
    if (keep >= static_cast<int64_t>(x.digits.size())) return;
    if (keep < 0) {
        x.digits.clear();
        x.intLen = 0;
        return;
    }
    bool up = x.digits[keep] >= '5';
    x.digits.resize(keep);
    if (up) {
        int64_t i = keep - 1;
        while (i >= 0 && x.digits[i] == '9') x.digits[i--] = '0';
        if (i >= 0) {
            ++x.digits[i];
        } else {
            x.digits.insert(0, 1, '1');
            ++x.intLen;
        }
    }
    normalise(x);
}

std::string integerDigits(const Decimal& x) {
    std::string s;
    for (int64_t i = 0; i < x.intLen; ++i)
        s += i < static_cast<int64_t>(x.digits.size()) ? x.digits[i] : '0';
    return s;
}

std::string fractionDigits(const Decimal& x, int64_t k) {
    std::string s;
    for (int64_t j = 0; j < k; ++j) {
        int64_t i = x.intLen + j;
        s += (i >= 0 && i < static_cast<int64_t>(x.digits.size())) ? x.digits[i] : '0';
    }
    return s;
}

struct Token {
    enum Kind { zero, hash, point, comma, literal } kind;
    Str text;  // literal text
};

std::vector<Token> tokenize(std::u16string_view pat) {
    std::vector<Token> out;
    auto lit = [&](Str t) {
        if (!out.empty() && out.back().kind == Token::literal)
            out.back().text += t;
        else
            out.push_back({Token::literal, std::move(t)});
    };
    for (size_t i = 0; i < pat.size(); ++i) {
        char16_t c = pat[i];
        switch (c) {
            case u'0': out.push_back({Token::zero, {}}); break;
            case u'#': out.push_back({Token::hash, {}}); break;
            case u'.': out.push_back({Token::point, {}}); break;
            case u',': out.push_back({Token::comma, {}}); break;
            case u'\\':
                if (i + 1 < pat.size()) lit(Str(1, pat[++i]));
                break;
            case u'"': {
                size_t close = pat.find(u'"', i + 1);
                if (close == std::u16string_view::npos) close = pat.size();
                lit(Str(pat.substr(i + 1, close - i - 1)));
                i = close;
                break;
            }
            case u';':
            case u'%':
                raise(kInvalidCall);
            case u'E':
            case u'e':
                if (i + 1 < pat.size() && (pat[i + 1] == u'+' || pat[i + 1] == u'-'))
                    raise(kInvalidCall);
                lit(Str(1, c));
                break;
            default: lit(Str(1, c)); break;
        }
    }
    return out;
}

bool isPlaceholder(const Token& t) { return t.kind == Token::zero || t.kind == Token::hash; }

Str formatDecimal(Decimal x, bool negative, std::u16string_view pattern) {
    std::vector<Token> toks = tokenize(pattern);
    size_t pointAt = toks.size();
    for (size_t i = 0; i < toks.size(); ++i) {
        if (toks[i].kind != Token::point) continue;
        if (pointAt != toks.size()) raise(kInvalidCall);
        pointAt = i;
    }
    std::vector<Token> intPart(toks.begin(), toks.begin() + pointAt);
    std::vector<Token> decPart;
    if (pointAt < toks.size()) decPart.assign(toks.begin() + pointAt + 1, toks.end());

    // Integer part: placeholders, grouping commas between them.
    bool grouping = false;
    int64_t minInt = 0;
    bool seenZero = false;
    size_t firstPh = intPart.size(), lastPh = intPart.size();
    for (size_t i = 0; i < intPart.size(); ++i) {
        if (isPlaceholder(intPart[i])) {
            if (firstPh == intPart.size()) firstPh = i;
            lastPh = i;
            if (intPart[i].kind == Token::zero) seenZero = true;
            if (seenZero) ++minInt;
        }
    }
    for (size_t i = 0; i < intPart.size(); ++i) {
        if (intPart[i].kind != Token::comma) continue;
        if (firstPh < i && i < lastPh)
            grouping = true;
        else
            raise(kInvalidCall);
    }
    // Decimal part: '0' and '#'; a comma there is not supported.
    int64_t maxDec = 0, minDec = 0;
    for (const Token& t : decPart) {
        if (t.kind == Token::comma) raise(kInvalidCall);
        if (isPlaceholder(t)) {
            ++maxDec;
            if (t.kind == Token::zero) minDec = maxDec;
        }
    }

    roundTo(x, maxDec);
    bool shownZero = x.digits.empty();
    std::string intDigits = integerDigits(x);
    if (static_cast<int64_t>(intDigits.size()) < minInt)
        intDigits.insert(0, minInt - intDigits.size(), '0');
    std::string frac = fractionDigits(x, maxDec);
    while (static_cast<int64_t>(frac.size()) > minDec && frac.back() == '0') frac.pop_back();

    Str out;
    if (negative && !shownZero) out += u'-';

    if (firstPh == intPart.size()) {
        // No integer placeholders: the digits stand right before the point.
        for (const Token& t : intPart) out += t.text;
        if (pointAt < toks.size()) out += ascii(intDigits);
    } else if (grouping) {
        for (size_t i = 0; i < intPart.size(); ++i) {
            const Token& t = intPart[i];
            if (t.kind == Token::literal && firstPh < i && i < lastPh) raise(kInvalidCall);
        }
        std::string grouped;
        for (size_t i = 0; i < intDigits.size(); ++i) {
            if (i > 0 && (intDigits.size() - i) % 3 == 0) grouped += '.';
            grouped += intDigits[i];
        }
        for (size_t i = 0; i < firstPh; ++i) out += intPart[i].text;
        out += ascii(grouped);
        for (size_t i = lastPh + 1; i < intPart.size(); ++i) out += intPart[i].text;
    } else {
        // Digits fill the placeholders from the right; the leftmost one takes
        // whatever is left over.
        Str built;
        size_t remaining = intDigits.size();
        for (size_t i = intPart.size(); i-- > 0;) {
            const Token& t = intPart[i];
            if (t.kind == Token::literal) {
                built.insert(0, t.text);
            } else if (i == firstPh) {
                built.insert(0, ascii(intDigits.substr(0, remaining)));
                remaining = 0;
            } else if (remaining > 0) {
                built.insert(0, 1, static_cast<char16_t>(intDigits[--remaining]));
            }
        }
        out += built;
    }

    if (pointAt < toks.size()) {
        out += u',';
        size_t next = 0;
        for (const Token& t : decPart) {
            if (t.kind == Token::literal)
                out += t.text;
            else if (next < frac.size())
                out += static_cast<char16_t>(frac[next++]);
        }
    }
    return out;
}

// ---------------------------------------------------------------- dates

struct DateParts {
    int year, month, day, hour, minute, second;
};

// Days from 1970-01-01 to a civil date and back (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void civilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

// Serial 0 is 30/12/1899; a negative serial counts days back, its fraction
// still being the time of day.  Seconds round to the nearest.
DateParts partsOf(Date date) {
    double v = date.value;
    // 01/01/100 to 31/12/9999, the range dates may hold.
    if (!std::isfinite(v) || v < -657434.0 || v >= 2958466.0) raise(kOverflow);
    double whole = std::trunc(v);
    double frac = std::fabs(v - whole);
    int64_t secs = std::llround(frac * 86400.0);
    int64_t day = static_cast<int64_t>(whole);
    if (secs >= 86400) {
        secs -= 86400;
        day += 1;
    }
    static const int64_t epoch = daysFromCivil(1899, 12, 30);
    DateParts p{};
    civilFromDays(epoch + day, p.year, p.month, p.day);
    p.hour = static_cast<int>(secs / 3600);
    p.minute = static_cast<int>(secs / 60 % 60);
    p.second = static_cast<int>(secs % 60);
    return p;
}

char16_t lowerAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? c + 32 : c; }

bool isDateLetter(char16_t c) {
    switch (c) {
        case u'd': case u'D': case u'm': case u'M': case u'y': case u'Y':
        case u'h': case u'H': case u'n': case u'N': case u's': case u'S':
            return true;
        default:
            return false;
    }
}

bool isDatePattern(std::u16string_view pat) {
    for (size_t i = 0; i < pat.size(); ++i) {
        char16_t c = pat[i];
        if (c == u'\\') {
            ++i;
        } else if (c == u'"') {
            size_t close = pat.find(u'"', i + 1);
            if (close == std::u16string_view::npos) return false;
            i = close;
        } else if (isDateLetter(c) || lowerAscii(c) == u'w' || lowerAscii(c) == u'q') {
            return true;
        }
    }
    return false;
}

Str twoDigits(int v, bool pad) {
    std::string s = std::to_string(v);
    if (pad && s.size() < 2) s.insert(0, 1, '0');
    return ascii(s);
}

Str formatDate(Date date, std::u16string_view pat) {
    DateParts p = partsOf(date);
    Str out;
    bool afterHour = false;  // an "m" right after an hour means minutes
    for (size_t i = 0; i < pat.size();) {
        char16_t c = pat[i];
        if (c == u'\\') {
            if (i + 1 < pat.size()) out += pat[i + 1];
            i += 2;
            continue;
        }
        if (c == u'"') {
            size_t close = pat.find(u'"', i + 1);
            if (close == std::u16string_view::npos) close = pat.size();
            out += pat.substr(i + 1, close - i - 1);
            i = close + 1;
            continue;
        }
        char16_t l = lowerAscii(c);
        if (!isDateLetter(c)) {
            if (l == u'a' || l == u'p') {
                // AM/PM and A/P are not supported.
                auto rest = pat.substr(i);
                auto starts = [&](std::u16string_view w) {
                    if (rest.size() < w.size()) return false;
                    for (size_t k = 0; k < w.size(); ++k)
                        if (lowerAscii(rest[k]) != w[k]) return false;
                    return true;
                };
                if (starts(u"am/pm") || starts(u"a/p") || starts(u"ampm")) raise(kInvalidCall);
            }
            if (l == u'w' || l == u'q' || l == u'c') raise(kInvalidCall);
            out += c;
            ++i;
            continue;
        }
        size_t run = 1;
        while (i + run < pat.size() && lowerAscii(pat[i + run]) == l) ++run;
        // A day, month, hour, minute or second: one letter or two.
        auto field = [&](int value) {
            if (run > 2) raise(kInvalidCall);
            out += twoDigits(value, run == 2);
        };
        switch (l) {
            case u'd':
                field(p.day);
                afterHour = false;
                break;
            case u'm':
                field(afterHour ? p.minute : p.month);
                afterHour = false;
                break;
            case u'y':
                if (run == 2) {
                    out += twoDigits(p.year % 100, true);
                } else if (run == 4) {
                    std::string y = std::to_string(p.year);
                    if (y.size() < 4) y.insert(0, 4 - y.size(), '0');
                    out += ascii(y);
                } else {
                    raise(kInvalidCall);
                }
                afterHour = false;
                break;
            case u'h':
                field(p.hour);
                afterHour = true;
                break;
            case u'n':
                field(p.minute);
                afterHour = false;
                break;
            case u's':
                field(p.second);
                afterHour = false;
                break;
            default: break;
        }
        i += run;
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------- Currency

Currency Currency::fromInt(int64_t units) {
    int64_t r;
    if (__builtin_mul_overflow(units, kScale, &r)) raise(kOverflow);
    return Currency(r);
}

Currency Currency::operator-() const {
    if (v_ == std::numeric_limits<int64_t>::min()) raise(kOverflow);
    return Currency(-v_);
}

Currency operator+(Currency a, Currency b) {
    int64_t r;
    if (__builtin_add_overflow(a.v_, b.v_, &r)) raise(kOverflow);
    return Currency(r);
}

Currency operator-(Currency a, Currency b) {
    int64_t r;
    if (__builtin_sub_overflow(a.v_, b.v_, &r)) raise(kOverflow);
    return Currency(r);
}

Currency operator*(Currency a, Currency b) {
    int128 p = static_cast<int128>(a.v_) * b.v_;
    return Currency(divRoundHalfEven(p, Currency::kScale));
}

double operator/(Currency a, Currency b) {
    if (b.v_ == 0) raise(kDivisionByZero);
    return static_cast<double>(a.v_) / static_cast<double>(b.v_);
}

Currency Int(Currency c) {
    int64_t r = c.raw();
    int64_t q = r / Currency::kScale;
    if (r % Currency::kScale < 0) --q;
    return Currency::fromRaw(q * Currency::kScale);
}

// ---------------------------------------------------------------- conversions

int16_t CInt(double d) {
    if (!std::isfinite(d)) raise(kOverflow);
    double r = roundHalfEven(d);
    if (r < -32768.0 || r > 32767.0) raise(kOverflow);
    return static_cast<int16_t>(r);
}

int32_t CLng(double d) {
    if (!std::isfinite(d)) raise(kOverflow);
    double r = roundHalfEven(d);
    if (r < -2147483648.0 || r > 2147483647.0) raise(kOverflow);
    return static_cast<int32_t>(r);
}

int16_t CInt(Currency c) {
    int64_t r = divRoundHalfEven(c.raw(), Currency::kScale);
    if (r < -32768 || r > 32767) raise(kOverflow);
    return static_cast<int16_t>(r);
}

int32_t CLng(Currency c) {
    int64_t r = divRoundHalfEven(c.raw(), Currency::kScale);
    if (r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max())
        raise(kOverflow);
    return static_cast<int32_t>(r);
}

Currency CCur(double d) {
    if (!std::isfinite(d)) raise(kOverflow);
    // The product is rounded as a double, as the language does: 0.00025
    // (a hair above the half) gives 0.0002, as its text says.
    double product = d * Currency::kScale;
    if (std::fabs(product) < 4503599627370496.0) {  // 2^52: no overflow here
        return Currency::fromRaw(static_cast<int64_t>(roundHalfEven(product)));
    }
    // Near the range edges a double product loses units; a long double holds
    // it exactly (53 + 10 significant bits), so the edges are judged on the
    // true value.
    long double exact = roundHalfEven(static_cast<long double>(d) * Currency::kScale);
    if (exact >= 9223372036854775808.0L || exact < -9223372036854775808.0L) raise(kOverflow);
    return Currency::fromRaw(static_cast<int64_t>(exact));
}

double CDbl(std::u16string_view s) { return toDouble(parseLocale(s)); }
int16_t CInt(std::u16string_view s) { return CInt(CDbl(s)); }
int32_t CLng(std::u16string_view s) { return CLng(CDbl(s)); }
Currency CCur(std::u16string_view s) { return toCurrency(parseLocale(s)); }

bool IsNumeric(std::u16string_view s) {
    Parsed p;
    if (scanLocale(s, p) != Scan::ok) return false;
    if (p.isInteger || p.digits.empty()) return true;
    int64_t mag = static_cast<int64_t>(p.digits.size()) + p.exp10;
    if (mag < 300) return true;
    try {
        toDouble(p);
        return true;
    } catch (const Error&) {
        return false;
    }
}

double Val(std::u16string_view s) { return toDouble(scanVal(s)); }

Str StrNum(double d) {
    checkFinite(d);
    if (d == 0) return u" 0";
    return strForm(general15(d));
}
Str StrNum(int32_t n) { return StrNum(static_cast<int64_t>(n)); }
Str StrNum(int64_t n) { return ascii((n < 0 ? "" : " ") + std::to_string(n)); }
Str StrNum(Currency c) { return strForm(currencyText(c, '.')); }

Str CStrNum(double d) {
    checkFinite(d);
    if (d == 0) return u"0";
    std::string s = general15(d);
    for (char& c : s)
        if (c == '.') c = ',';
    return ascii(s);
}
Str CStrNum(int32_t n) { return ascii(std::to_string(n)); }
Str CStrNum(int64_t n) { return ascii(std::to_string(n)); }
Str CStrNum(Currency c) { return ascii(currencyText(c, ',')); }

Str Format(double d, std::u16string_view pattern) {
    checkFinite(d);
    if (pattern.empty()) return CStrNum(d);
    if (isDatePattern(pattern)) return formatDate(Date{d}, pattern);
    return formatDecimal(decimalOf(d), d < 0, pattern);
}

Str Format(Currency c, std::u16string_view pattern) {
    if (pattern.empty()) return CStrNum(c);
    if (isDatePattern(pattern)) return formatDate(Date{c.toDouble()}, pattern);
    int64_t raw = c.raw();
    uint64_t mag = raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
    return formatDecimal(decimalOf(mag, 4), raw < 0, pattern);
}

Str Format(int32_t n, std::u16string_view pattern) {
    return Format(static_cast<int64_t>(n), pattern);
}

Str Format(int64_t n, std::u16string_view pattern) {
    if (pattern.empty()) return CStrNum(n);
    if (isDatePattern(pattern)) return formatDate(Date{static_cast<double>(n)}, pattern);
    uint64_t mag = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    return formatDecimal(decimalOf(mag, 0), n < 0, pattern);
}

Str Format(Date d, std::u16string_view pattern) {
    if (pattern.empty()) return CStrDate(d);
    if (isDatePattern(pattern)) return formatDate(d, pattern);
    return Format(d.value, pattern);
}

Str CStrDate(Date d) {
    DateParts p = partsOf(d);
    bool hasDate = !(p.year == 1899 && p.month == 12 && p.day == 30);
    bool hasTime = p.hour != 0 || p.minute != 0 || p.second != 0;
    if (!hasDate) return formatDate(d, u"h:nn:ss");
    if (!hasTime) return formatDate(d, u"dd/mm/yyyy");
    return formatDate(d, u"dd/mm/yyyy h:nn:ss");
}

}  // namespace rt
