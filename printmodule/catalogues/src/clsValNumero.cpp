/*
 * Wraps a number-validating core built with a fixed policy.
 */
#include "clsValNumero.h"

namespace torvalen {

namespace {
constexpr valcore::NumeroPolicy kPolicy{10, u"[VALNUM10]", u"[VALNUM10]strEntero_con_miles"};
}  // namespace

clsValNumero::clsValNumero() : core_(kPolicy) {}

std::u16string clsValNumero::strEntero_con_miles(
    const std::optional<std::u16string>& separador) const {
    // Missing keeps an omitted separator distinct from one given as empty text.
    return core_.strEntero_con_miles(separador ? rt::Variant(*separador) : rt::Variant::Missing());
}

}  // namespace torvalen
