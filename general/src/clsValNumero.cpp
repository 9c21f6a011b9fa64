/*
 * Gives the number core its policy, with 100 for run-time errors.
 */
#include "clsValNumero.h"

namespace genlib {

namespace {
constexpr valcore::NumeroPolicy kPolicy{100, u"[VALNUM10]", u"[ValNumero]strEntero_con_miles"};
}  // namespace

clsValNumero::clsValNumero() : core_(kPolicy) {}

}  // namespace genlib
