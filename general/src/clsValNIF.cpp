/*
 * Constructs the validator's core with the policy constant defined here.
 */
#include "clsValNIF.h"

namespace genlib {

namespace {
constexpr valcore::NifPolicy kPolicy{u"[ValNif]", true, true};
}  // namespace

clsValNIF::clsValNIF() : core_(kPolicy) {}

}  // namespace genlib
