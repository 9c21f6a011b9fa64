// The runtime's Variant: Empty (never assigned), Null (no valid data) and
// Missing (an optional argument not passed) are three different states, next
// to flags, the numeric types, dates, text and object references.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "rt/datetime.h"
#include "rt/error.h"
#include "rt/number.h"
#include "rt/object.h"

namespace rt {

// The type numbers the language's VarType answers (Missing is an error
// value there, hence vbError).
enum class VarType : int16_t {
    vbEmpty = 0,
    vbNull = 1,
    vbInteger = 2,
    vbLong = 3,
    vbDouble = 5,
    vbCurrency = 6,
    vbDate = 7,
    vbString = 8,
    vbObject = 9,
    vbError = 10,
    vbBoolean = 11,
};

class Variant {
public:
    Variant() noexcept = default;  // Empty
    Variant(bool b) : v_(b) {}
    Variant(int16_t n) : v_(n) {}
    Variant(int32_t n) : v_(n) {}
    Variant(double d) : v_(d) {}
    Variant(Currency c) : v_(c) {}
    Variant(Date d) : v_(d) {}
    Variant(Str s) : v_(std::move(s)) {}
    Variant(std::u16string_view s) : v_(Str(s)) {}
    Variant(const char16_t* s) : v_(Str(s)) {}
    // Narrow text would silently become a flag; text is always u"...".
    Variant(const char*) = delete;
    template <class T, class = std::enable_if_t<std::is_convertible_v<T*, Object*>>>
    Variant(const Ref<T>& o) : v_(Ref<Object>(o)) {}
    template <class T, class = std::enable_if_t<std::is_convertible_v<T*, Object*>>>
    Variant(T* o) : v_(Ref<Object>(o)) {}
    Variant(std::nullptr_t) : v_(Ref<Object>()) {}  // Nothing

    static Variant Null() { return Variant(NullTag{}); }
    static Variant Missing() { return Variant(MissingTag{}); }

    VarType varType() const noexcept;
    bool IsEmpty() const noexcept { return v_.index() == 0; }
    bool IsNull() const noexcept { return std::holds_alternative<NullTag>(v_); }
    bool IsMissing() const noexcept { return std::holds_alternative<MissingTag>(v_); }
    bool IsObject() const noexcept { return std::holds_alternative<Ref<Object>>(v_); }
    bool IsString() const noexcept { return std::holds_alternative<Str>(v_); }
    // As the language's IsNumeric: Empty, flags and numbers are numeric,
    // a text when it reads as a number; Null, dates and objects are not.
    bool IsNumeric() const;

    // Conversions with the language's rules: Empty reads as "" / 0 / false,
    // Null raises 94, a value that is no number raises 13 (Missing and
    // objects included), a number out of the type's range raises 6.
    // Flags are -1 and 0 as numbers and "Verdadero" / "Falso" as text.
    Str toStr() const;
    double toDouble() const;
    int16_t toInt() const;
    int32_t toLong() const;
    Currency toCurrency() const;
    bool toBool() const;
    Date toDate() const;
    // The object held (Nothing included); anything else raises 424.
    Ref<Object> toObject() const;
    // The object held as T; Nothing stays Nothing, another class raises 13.
    template <class T>
    Ref<T> objectAs() const {
        Ref<Object> o = toObject();
        if (!o) return Ref<T>();
        T* t = dynamic_cast<T*>(o.get());
        if (!t) raise(13);
        return Ref<T>(t);
    }

private:
    struct NullTag {};
    struct MissingTag {};
    explicit Variant(NullTag t) : v_(t) {}
    explicit Variant(MissingTag t) : v_(t) {}

    friend std::optional<int> compare(const Variant& a, const Variant& b, bool textCompare);

    std::variant<std::monostate, NullTag, MissingTag, bool, int16_t, int32_t, double, Currency,
                 Date, Str, Ref<Object>>
        v_;
};

// Comparison as the language's "<", "=", ">" on two variants: <0, 0, >0;
// no answer when either side is Null.  Numbers (flags, dates and Empty
// included) compare by value; texts by character code, or without case when
// textCompare; a number is less than a text; Empty against a text is "".
// Objects and Missing cannot be compared (13).
std::optional<int> compare(const Variant& a, const Variant& b, bool textCompare = false);
// Equality as an "If a = b" takes it: false when either side is Null.
bool operator==(const Variant& a, const Variant& b);

// Format of a variant: numbers and dates as in number.h; a text that reads
// as a number is formatted as that number, any other text comes back as it
// is; Empty gives ""; Null raises 94 as any other text conversion of Null.
Str Format(const Variant& v, std::u16string_view pattern);

}  // namespace rt
