// A component registry of the test's own.
#pragma once

#include <filesystem>
#include <string>

#include "testsupport/env.h"
#include "testsupport/files.h"

namespace testsupport {

// A fresh folder with M817_REGISTRY naming the file "registry" in it, for
// the life of the object; the folder is the test's to use for more.
class TempRegistry {
public:
    TempRegistry();

    const std::filesystem::path& folder() const { return dir_.path(); }
    const std::string& file() const { return file_; }

private:
    TempDir dir_;
    std::string file_;
    ScopedEnv env_;
};

}  // namespace testsupport
