/*
 * Decides whether a tax number has a length, and where required only digits, that its country code
 * allows. The caller stores both texts through the setters; booValidarNifIntracomunitario then
 * trims copies, finds the row in kCountries and hands its lengths to lengthCheck, which asks
 * ComprobarNumeroNif for the digit-only countries. The public calls run inside guarded, so an
 * error ends as a message box and a failure value.
 */
#include "ClsValNifIntra.h"

#include <array>
#include <utility>

#include "rt/error.h"
#include "rt/text.h"
#include "ui/msgbox.h"
#include "valfaults.h"

namespace genlib {

namespace {

struct Country {
    std::array<const char16_t*, 6> codes;  // unused slots null
    std::array<int, 3> lengths;            // in the order tried; unused 0
    bool digitsOnly;
};

// No code stands in two rows, so the first match is the only one. Greece is listed as EL; GR finds
// nothing.
const Country kCountries[] = {
    {{u"DK", u"FI", u"LU", u"SI", u"HU", u"MT"}, {8}, true},
    {{u"CZ"}, {8, 9, 10}, true},
    {{u"IE"}, {8}, false},
    {{u"AT", u"CY"}, {9}, false},
    {{u"DE", u"BE", u"EL", u"PT", u"EE"}, {9}, true},
    {{u"SK"}, {9, 10}, true},
    {{u"LT"}, {9, 12}, true},
    {{u"PL"}, {10}, true},
    {{u"FR"}, {11}, false},
    {{u"IT", u"LV"}, {11}, true},
    {{u"NL"}, {12}, false},
    {{u"SE"}, {12}, true},
    {{u"GB"}, {5, 9, 12}, false},
};

// The match is case-sensitive: "dk" finds nothing. The null test must come first, since a string
// cannot be compared with a null pointer.
const Country* findCountry(const std::u16string& code) {
    for (const Country& c : kCountries)
        for (const char16_t* k : c.codes)
            if (k && code == k) return &c;
    return nullptr;
}

std::span<const int> lengthsOf(const Country& c) {
    // {9, 12, 0} gives a span of 2; {8, 9, 10} has no closing 0, so the array size ends the count.
    std::size_t n = 0;
    while (n < c.lengths.size() && c.lengths[n] != 0) ++n;
    return {c.lengths.data(), n};
}

// The error box of this class: the description alone, as information.
void errorBox(const char16_t* title) {
    const rt::ErrObject& e = rt::Err();
    rt::resume([&] { ui::MsgBox(e.Description, ui::vbInformation, title); });
}

// Runs a procedure; a run-time error shows its box and the procedure
// answers its failure value.  Each procedure is a fault point named after
// its title.
template <class R, class Body>
R guarded(const char16_t* title, R failValue, Body&& body) {
    return rt::trapLeave(
        std::move(failValue),
        [&] {
            // Checked inside the trap, so an error raised here takes the same path as one from the
            // body. Testing anyArmed first spares building the name on ordinary calls.
            if (valcore::faults::detail::anyArmed)
                valcore::faults::check(u"ValNifIntra." + std::u16string(title));
            return body();
        },
        [title](const rt::ErrObject&) { errorBox(title); });
}

}  // namespace

// With only the number set, the check runs as for DK: 8 digits pass.
ClsValNifIntra::ClsValNifIntra() : strCodPais_(u"DK") {}

bool ClsValNifIntra::booValidarNifIntracomunitario() {
    return guarded(u"Validar nif intracomunitario", false, [&] {
        const std::u16string nif = rt::Trim(strNifIntraComunitario_);
        const std::u16string pais = rt::Trim(strCodPais_);
        const Country* c = findCountry(pais);
        if (!c) return false;
        return lengthCheck(nif, c->digitsOnly, lengthsOf(*c));
    });
}

bool ClsValNifIntra::lengthCheck(const std::u16string& nif, bool digitsOnly,
                                 std::span<const int> lengths) {
    return guarded(u"", false, [&] {
        for (int length : lengths) {
            // For SK, 10 digits fail at 9 and pass at 10. Where letters are allowed the length
            // alone decides. An error inside ComprobarNumeroNif also comes back as false, so the
            // loop goes on to the next length.
            const bool passes =
                digitsOnly ? ComprobarNumeroNif(nif, length) : rt::Len(nif) == length;
            if (passes) return true;
        }
        return false;
    });
}

bool ClsValNifIntra::ComprobarNumeroNif(const std::u16string& nif, int length) {
    return guarded(u"ComprobarNumeroNif", false, [&] {
        // Only ASCII digits count. An empty text passes this loop and fails on its length, as no
        // row allows 0.
        for (char16_t ch : nif)
            if (ch < u'0' || ch > u'9') return false;
        return rt::Len(nif) == length;
    });
}

void ClsValNifIntra::strCodPais(const std::u16string& value) {
    // The 0 is a dummy result: guarded needs a value to return.
    guarded(u"strCodPais", 0, [&] {
        strCodPais_ = value;
        return 0;
    });
}

std::u16string ClsValNifIntra::strCodPais() {
    return guarded(u"strCodPais", std::u16string(), [&] { return strCodPais_; });
}

void ClsValNifIntra::strNifIntraComunitario(const std::u16string& value) {
    guarded(u"strNifIntracomunitario ", 0, [&] {
        strNifIntraComunitario_ = value;
        return 0;
    });
}

std::u16string ClsValNifIntra::strNifIntraComunitario() {
    return guarded(u"strNifIntraComunitario ", std::u16string(),
                   [&] { return strNifIntraComunitario_; });
}

}  // namespace genlib
