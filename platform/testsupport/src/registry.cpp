#include "testsupport/registry.h"

namespace testsupport {

TempRegistry::TempRegistry()
    : dir_("m817-registry"), file_((dir_.path() / "registry").string()), env_("M817_REGISTRY", file_) {}

}  // namespace testsupport
