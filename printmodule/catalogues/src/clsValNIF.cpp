/*
 * Builds the NIF validator by handing its core a fixed policy.
 */
#include "clsValNIF.h"

namespace torvalen {

namespace {
constexpr valcore::NifPolicy kPolicy{u"[VALNIF10]", false, false};
}  // namespace

clsValNIF::clsValNIF() : core_(kPolicy) {}

}  // namespace torvalen
