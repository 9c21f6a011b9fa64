#include "clsValFecha.h"

namespace torvalen {

namespace {

using Str = std::u16string;

constexpr valcore::FechaPolicy kPolitica{
    .tagAnalisis = u"[VALFEC10]",
    .primerAnoSiglo19 = 50,
    .nombreFormato = u"strFormato",
};

constexpr std::u16string_view kDDMMAAAA = u"DDMMAAAA";
constexpr std::u16string_view kAAAAMMDD = u"AAAAMMDD";

}  // namespace

clsValFecha::clsValFecha() : FechaCore(kPolitica) {}

void clsValFecha::strFormato(const Str& value) {
    // Only the two exact names select an order; anything else keeps the one held.
    if (value == kDDMMAAAA) {
        Formato(kDiaMesAno);
    } else if (value == kAAAAMMDD) {
        Formato(kAnoMesDia);
    }
}

Str clsValFecha::strFormato() const {
    return Str(Formato() == kAnoMesDia ? kAAAAMMDD : kDDMMAAAA);
}

}  // namespace torvalen
