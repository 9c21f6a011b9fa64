// Numbers as the runtime handles them: the fixed-point Currency, conversions
// between numbers and text, and Format.  The regional settings are fixed to
// those of Spain whatever the host says: decimal comma, thousands point,
// day/month/year dates.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "rt/datetime.h"

namespace rt {

using Str = std::u16string;

// 64-bit integer scaled by 10,000: four exact decimals, range about
// +-922,337,203,685,477.5807.  Every operation that leaves the range raises
// overflow (6).
class Currency {
public:
    static constexpr int64_t kScale = 10000;

    constexpr Currency() noexcept = default;
    static constexpr Currency fromRaw(int64_t scaled) noexcept { return Currency(scaled); }
    // Whole units; raises 6 outside the range.
    static Currency fromInt(int64_t units);

    constexpr int64_t raw() const noexcept { return v_; }
    double toDouble() const noexcept { return static_cast<double>(v_) / kScale; }

    Currency operator-() const;
    friend Currency operator+(Currency a, Currency b);
    friend Currency operator-(Currency a, Currency b);
    // The product keeps four decimals, the fifth rounding half to even.
    friend Currency operator*(Currency a, Currency b);
    // As in the language the quotient of two amounts is a double; a zero
    // divisor raises 11.
    friend double operator/(Currency a, Currency b);
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }
    Currency& operator*=(Currency o) { return *this = *this * o; }

    friend constexpr bool operator==(Currency, Currency) noexcept = default;
    friend constexpr std::strong_ordering operator<=>(Currency a, Currency b) noexcept {
        return a.v_ <=> b.v_;
    }

private:
    explicit constexpr Currency(int64_t scaled) noexcept : v_(scaled) {}
    int64_t v_ = 0;
};

// The greatest whole amount not above the value.
Currency Int(Currency c);

// Conversions to integers round halves to the even neighbour; a result out
// of the type's range (NaN and infinities included) raises 6.
int16_t CInt(double d);
int32_t CLng(double d);
int16_t CInt(Currency c);
int32_t CLng(Currency c);
// Rounds half to even at the fourth decimal.
Currency CCur(double d);

// Text to number under the Spanish settings: blanks (space, tab, CR, LF)
// around the number, a leading "+" or "-", digits with "." grouping the
// integer part, "," as the decimal separator, an exponent ("1,5E+3"), or
// "&H" / "&O" followed by hexadecimal / octal digits (read as a 16-bit
// number when the value fits 16 bits, else as a 32-bit one).
// A text outside that grammar raises 13 (type mismatch); a number beyond the
// range of a double raises 6.
double CDbl(std::u16string_view s);
// The same text read through CDbl, then converted as above.
int16_t CInt(std::u16string_view s);
int32_t CLng(std::u16string_view s);
// Read exactly (not through a double), rounding half to even at the fourth
// decimal.
Currency CCur(std::u16string_view s);
// Whether CDbl would read the text without an error.
bool IsNumeric(std::u16string_view s);

// The leading-number reader: blanks, tabs and line feeds are skipped
// anywhere; then an optional sign, digits with "." as the decimal point and
// an optional exponent ("E" or "D"), or "&H" / "&O" and their digits.
// Reading stops at the first character that does not fit; 0 when nothing
// numeric comes first.  Only a number beyond the range of a double raises 6.
double Val(std::u16string_view s);

// Number to text without regional settings: "." as the decimal point, a
// leading blank for a number that is not negative, no zero before the point
// (" .5"), up to 15 significant digits, exponent form past them (" 1E+16").
Str StrNum(double d);
Str StrNum(int32_t n);
Str StrNum(int64_t n);
Str StrNum(Currency c);

// Number to text under the Spanish settings: "," as the decimal point, no
// leading blank, up to 15 significant digits ("0,5", "-12,25", "1E+16",
// "1E-05").  A negative zero is written "0".
Str CStrNum(double d);
Str CStrNum(int32_t n);
Str CStrNum(int64_t n);
Str CStrNum(Currency c);

// Format under the Spanish settings.
// Number patterns: "0" a digit always shown, "#" a digit shown when
// significant, "." the decimal point (written ","), "," between digit
// placeholders groups the integer part by thousands (written "."); other
// characters, "\x" and "quoted text" are copied.  Values round half away
// from zero on their 15 significant digits ("0.00" of 2,675 is "2,68").
// Date patterns ("dd/mm/yyyy", "yyyymmdd", "hh:mm:ss", "hhmmss"...): d, dd,
// m, mm (minutes right after an hour), yy, yyyy, h, hh, n, nn, s, ss.
// A number given a date pattern is read as a date.  An empty pattern gives
// CStrNum.  Patterns beyond these (sections ";", "%", exponents, a comma
// that does not stand between integer placeholders, day and month names,
// day of year "y", week "w", quarter "q", AM/PM) raise 5.
Str Format(double d, std::u16string_view pattern);
Str Format(Currency c, std::u16string_view pattern);
Str Format(int32_t n, std::u16string_view pattern);
Str Format(int64_t n, std::u16string_view pattern);
Str Format(Date d, std::u16string_view pattern);

// Date to text under the Spanish settings: "dd/mm/yyyy", "h:nn:ss", or both
// separated by a blank; the part that is zero is left out.
Str CStrDate(Date d);

}  // namespace rt
