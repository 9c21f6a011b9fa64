// The general library's check of an intra-community VAT number on any two
// texts: it never shows a box and never fails; the getters answer what was
// set; blanks around either text change nothing; digits may be swapped for
// other digits without changing the verdict; a number that passes has 5 to
// 12 characters under a two-letter code, never Spain's.
#include <string>

#include "ClsValNifIntra.h"
#include "fuzz/fuzz.h"
#include "rt/text.h"

namespace {

bool verdict(const std::u16string& pais, const std::u16string& nif) {
    auto v = rt::makeRef<genlib::ClsValNifIntra>();
    v->strCodPais(pais);
    v->strNifIntraComunitario(nif);
    FUZZ_CHECK(v->strCodPais() == pais);
    FUZZ_CHECK(v->strNifIntraComunitario() == nif);
    const bool ok = v->booValidarNifIntracomunitario();
    FUZZ_CHECK(v->booValidarNifIntracomunitario() == ok);
    return ok;
}

}  // namespace

M817_FUZZ_TARGET(val_nifintra) {
    fuzz::Bytes in(data, size);
    const std::u16string pais = rt::fromAnsi(std::string(in.until('\n')));
    const std::u16string nif = rt::fromAnsi(std::string(in.rest()));

    const bool ok = verdict(pais, nif);
    FUZZ_CHECK(fuzz::boxes().boxes.empty());
    FUZZ_CHECK(verdict(u"  " + pais + u" ", u" " + nif + u"   ") == ok);
    std::u16string swapped = nif;
    for (char16_t& c : swapped)
        if (c >= u'0' && c <= u'9') c = c == u'7' ? u'3' : u'7';
    FUZZ_CHECK(verdict(pais, swapped) == ok);
    FUZZ_CHECK(!verdict(u"ES", nif));
    if (ok) {
        const std::u16string code = rt::Trim(pais), number = rt::Trim(nif);
        FUZZ_CHECK(code.size() == 2 && code[0] >= u'A' && code[0] <= u'Z' && code[1] >= u'A' && code[1] <= u'Z');
        FUZZ_CHECK(number.size() >= 5 && number.size() <= 12);
    }
    FUZZ_CHECK(fuzz::boxes().boxes.empty());
    return 0;
}
