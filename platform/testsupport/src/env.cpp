#include "testsupport/env.h"

#include <stdlib.h>

#include <cstdlib>

#include "rt/path.h"

namespace testsupport {

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    if (old_)
        ::setenv(name_.c_str(), old_->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

ScopedDriveMap::ScopedDriveMap(std::u16string_view map) { rt::setDriveMap(map); }

ScopedDriveMap::~ScopedDriveMap() { rt::setDriveMap(u""); }

}  // namespace testsupport
