/*
 * Converts, compares and formats a value that holds one of several types. Each conversion visits
 * the stored alternative and either returns a plain value or raises: Null gives error 94, and
 * kinds with no conversion give 13. Empty converts to the zero or empty value of the target, and
 * True counts as -1 wherever a number is wanted. compare and Format are built on these
 * conversions, so a change to one of them also changes how values are ordered and printed.
 */
#include "rt/variant.h"

#include "rt/text.h"

namespace rt {

namespace {

constexpr int kTypeMismatch = 13;
constexpr int kInvalidUseOfNull = 94;
constexpr int kObjectRequired = 424;

// Joins several lambdas into one callable, so that std::visit picks the one matching the stored
// type. A lambda naming the exact type wins over the generic const auto& one, which therefore
// catches just the types not listed.
template <class... F>
struct Overload : F... {
    using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

}  // namespace

VarType Variant::varType() const noexcept {
    // Indexed by the position of the stored alternative, so the order must be that of the
    // variant's declaration. An alternative added or moved there needs the same change here, or
    // values report the wrong type.
    static constexpr VarType types[] = {
        VarType::vbEmpty,  VarType::vbNull,     VarType::vbError,    VarType::vbBoolean,
        VarType::vbInteger, VarType::vbLong,    VarType::vbDouble,   VarType::vbCurrency,
        VarType::vbDate,   VarType::vbString,   VarType::vbObject,
    };
    return types[v_.index()];
}

bool Variant::IsNumeric() const {
    return std::visit(Overload{
                          [](std::monostate) { return true; },
                          [](bool) { return true; },
                          [](int16_t) { return true; },
                          [](int32_t) { return true; },
                          [](double) { return true; },
                          [](Currency) { return true; },
                          [](const Str& s) { return rt::IsNumeric(s); },
                          [](const auto&) { return false; },
                      },
                      v_);
}

Str Variant::toStr() const {
    // std::visit needs the same return type from each lambda. Those that only raise return nothing
    // to deduce it from, so they spell it out; the other conversions do the same.
    return std::visit(Overload{
                          [](std::monostate) { return Str(); },
                          [](NullTag) -> Str { raise(kInvalidUseOfNull); },
                          [](bool b) { return Str(b ? u"Verdadero" : u"Falso"); },
                          [](int16_t n) { return CStrNum(static_cast<int32_t>(n)); },
                          [](int32_t n) { return CStrNum(n); },
                          [](double d) { return CStrNum(d); },
                          [](Currency c) { return CStrNum(c); },
                          [](Date d) { return CStrDate(d); },
                          [](const Str& s) { return s; },
                          [](const auto&) -> Str { raise(kTypeMismatch); },
                      },
                      v_);
}

// True becomes -1, not 1, and the other numeric conversions agree. A date gives its underlying
// number, so compare can set dates beside doubles.
double Variant::toDouble() const {
    return std::visit(Overload{
                          [](std::monostate) { return 0.0; },
                          [](NullTag) -> double { raise(kInvalidUseOfNull); },
                          [](bool b) { return b ? -1.0 : 0.0; },
                          [](int16_t n) { return static_cast<double>(n); },
                          [](int32_t n) { return static_cast<double>(n); },
                          [](double d) { return d; },
                          [](Currency c) { return c.toDouble(); },
                          [](Date d) { return d.value; },
                          [](const Str& s) { return CDbl(s); },
                          [](const auto&) -> double { raise(kTypeMismatch); },
                      },
                      v_);
}

// A 32-bit number goes through double to CInt instead of a bare cast, so a value too wide for 16
// bits is CInt's to handle and is not silently cut. The cast to a view on the text line selects
// the form of CInt that takes text.
int16_t Variant::toInt() const {
    return std::visit(Overload{
                          [](std::monostate) { return int16_t{0}; },
                          [](NullTag) -> int16_t { raise(kInvalidUseOfNull); },
                          [](bool b) { return static_cast<int16_t>(b ? -1 : 0); },
                          [](int16_t n) { return n; },
                          [](int32_t n) { return CInt(static_cast<double>(n)); },
                          [](double d) { return CInt(d); },
                          [](Currency c) { return CInt(c); },
                          [](Date d) { return CInt(d.value); },
                          [](const Str& s) { return CInt(std::u16string_view(s)); },
                          [](const auto&) -> int16_t { raise(kTypeMismatch); },
                      },
                      v_);
}

// Both integer types fit and are returned directly; doubles, currency, dates and texts are left to
// CLng.
int32_t Variant::toLong() const {
    return std::visit(Overload{
                          [](std::monostate) { return int32_t{0}; },
                          [](NullTag) -> int32_t { raise(kInvalidUseOfNull); },
                          [](bool b) { return b ? -1 : 0; },
                          [](int16_t n) { return static_cast<int32_t>(n); },
                          [](int32_t n) { return n; },
                          [](double d) { return CLng(d); },
                          [](Currency c) { return CLng(c); },
                          [](Date d) { return CLng(d.value); },
                          [](const Str& s) { return CLng(std::u16string_view(s)); },
                          [](const auto&) -> int32_t { raise(kTypeMismatch); },
                      },
                      v_);
}

// Whole numbers enter through fromInt without passing through a double, which compare relies on
// for its exact path.
Currency Variant::toCurrency() const {
    return std::visit(Overload{
                          [](std::monostate) { return Currency(); },
                          [](NullTag) -> Currency { raise(kInvalidUseOfNull); },
                          [](bool b) { return Currency::fromInt(b ? -1 : 0); },
                          [](int16_t n) { return Currency::fromInt(n); },
                          [](int32_t n) { return Currency::fromInt(n); },
                          [](double d) { return CCur(d); },
                          [](Currency c) { return c; },
                          [](Date d) { return CCur(d.value); },
                          [](const Str& s) { return CCur(std::u16string_view(s)); },
                          [](const auto&) -> Currency { raise(kTypeMismatch); },
                      },
                      v_);
}

// Any value other than zero is true, for dates and currency too. Currency is tested on its raw
// value, so no conversion can round a small amount to zero.
bool Variant::toBool() const {
    return std::visit(Overload{
                          [](std::monostate) { return false; },
                          [](NullTag) -> bool { raise(kInvalidUseOfNull); },
                          [](bool b) { return b; },
                          [](int16_t n) { return n != 0; },
                          [](int32_t n) { return n != 0; },
                          [](double d) { return d != 0; },
                          [](Currency c) { return c.raw() != 0; },
                          [](Date d) { return d.value != 0; },
                          [](const Str& s) {
                              // The words are tried before the number, since CDbl is meant for
                              // numeric text. Case and outer spaces do not matter, so " verdadero
                              // " is true. The Spanish words are those toStr writes, which lets a
                              // Boolean turned into text be read back; the English ones are
                              // accepted as well. Any other text is judged by its number: "0" is
                              // false and "2" is true.
                              Str t = Trim(s);
                              if (equalsText(t, u"Verdadero") || equalsText(t, u"True"))
                                  return true;
                              if (equalsText(t, u"Falso") || equalsText(t, u"False"))
                                  return false;
                              return CDbl(s) != 0;
                          },
                          [](const auto&) -> bool { raise(kTypeMismatch); },
                      },
                      v_);
}

Date Variant::toDate() const {
    return std::visit(Overload{
                          [](std::monostate) { return Date{}; },
                          [](NullTag) -> Date { raise(kInvalidUseOfNull); },
                          [](Date d) { return d; },
                          [](bool b) { return Date{b ? -1.0 : 0.0}; },
                          [](int16_t n) { return Date{static_cast<double>(n)}; },
                          [](int32_t n) { return Date{static_cast<double>(n)}; },
                          [](double d) { return Date{d}; },
                          [](Currency c) { return Date{c.toDouble()}; },
                          [](const Str& s) { return Date{CDbl(s)}; },
                          [](const auto&) -> Date { raise(kTypeMismatch); },
                      },
                      v_);
}

// Nothing is converted: anything but a stored object raises 424, Empty and Null included, unlike
// the 94 that Null gives elsewhere.
Ref<Object> Variant::toObject() const {
    if (const auto* o = std::get_if<Ref<Object>>(&v_)) return *o;
    raise(kObjectRequired);
}

// Gives -1, 0 or 1, or nothing when either side is Null, so callers must check for a result before
// using it.
std::optional<int> compare(const Variant& a, const Variant& b, bool textCompare) {
    using V = Variant;
    if (a.IsNull() || b.IsNull()) return std::nullopt;
    auto unusable = [](const V& v) { return v.IsMissing() || v.IsObject(); };
    // Comes after the Null test, so Null beside an object gives no result instead of an error.
    if (unusable(a) || unusable(b)) raise(kTypeMismatch);

    const bool aText = a.IsString(), bText = b.IsString();
    if (aText || bText) {
        if (aText && bText) {
            const Str& x = std::get<Str>(a.v_);
            const Str& y = std::get<Str>(b.v_);
            // Without textCompare the order is by code unit: "a" is above "B" (0x61 against 0x42),
            // while with it "A" is below "B".
            int c = textCompare ? compareText(x, y) : x.compare(y);
            // The library's compare promises only the sign of its result, so it is brought down to
            // -1, 0 or 1.
            return c < 0 ? -1 : c > 0 ? 1 : 0;
        }
        // Empty stands for "" beside a text; any number is below a text.
        if (a.IsEmpty()) return std::get<Str>(b.v_).empty() ? 0 : -1;
        // Mirrors the case above with the sides exchanged; the two must change together, or
        // swapping the arguments would no longer reverse the result.
        if (b.IsEmpty()) return std::get<Str>(a.v_).empty() ? 0 : 1;
        // The text is not read as a number: 5 against "3" gives -1 because the number's side is
        // always the lower.
        return aText ? 1 : -1;
    }

    // Exact when neither side is a double or a date.
    auto exact = [](const V& v) {
        return !std::holds_alternative<double>(v.v_) && !std::holds_alternative<Date>(v.v_);
    };
    // Integers, Booleans, currency and Empty meet as Currency, which keeps decimal amounts clear
    // of binary rounding. Empty equals 0 here, and True, being -1, is below it.
    if (exact(a) && exact(b)) {
        Currency x = a.toCurrency(), y = b.toCurrency();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    // One double or date is enough to bring both sides here, so a date is compared by its
    // underlying number.
    double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : x > y ? 1 : 0;
}

// Null equals nothing, not even another Null, since compare then gives no result. Objects and
// missing values raise 13 through compare instead of being unequal.
bool operator==(const Variant& a, const Variant& b) {
    std::optional<int> c = compare(a, b);
    return c && *c == 0;
}

Str Format(const Variant& v, std::u16string_view pattern) {
    switch (v.varType()) {
        case VarType::vbEmpty: return Str();
        case VarType::vbNull: raise(kInvalidUseOfNull);
        case VarType::vbString: {
            Str s = v.toStr();
            // Text that is not a number ignores the pattern and comes back unchanged, as does any
            // text when the pattern is empty. Numeric text is converted and formatted like a
            // double.
            if (pattern.empty() || !rt::IsNumeric(s)) return s;
            return Format(CDbl(s), pattern);
        }
        case VarType::vbDate: return Format(v.toDate(), pattern);
        case VarType::vbCurrency: return Format(v.toCurrency(), pattern);
        case VarType::vbInteger:
        case VarType::vbLong:
        // Booleans share the integer path, so True is formatted as -1 and not as the word toStr
        // gives.
        case VarType::vbBoolean: return Format(v.toLong(), pattern);
        case VarType::vbDouble: return Format(v.toDouble(), pattern);
        // Objects and missing values end here.
        default: raise(kTypeMismatch);
    }
}

}  // namespace rt
