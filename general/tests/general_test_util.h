// Scratch folders, environment settings, file helpers and a registry of the
// test's own for the general library's tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "com/registry.h"
#include "rt/text.h"
#include "testsupport/env.h"
#include "testsupport/files.h"
#include "testsupport/registry.h"

namespace gentest {

using testsupport::readAll;
using testsupport::ScopedEnv;
using testsupport::writeFile;

// A folder of the test's own, removed afterwards; drive C: is the host's
// root whatever the setting says.
class ScratchDir : public testsupport::SystemDir {
public:
    ScratchDir() : SystemDir("m817-gen") {}
};

inline std::string narrow(const std::u16string& s) { return rt::toUtf8(s); }

// The library registered into a registry of the test's own, as outside
// callers find it.
class Registered : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(com::registerServer(GENLIB_SERVER_LIBRARY), ""); }

private:
    testsupport::TempRegistry registry_;
};

}  // namespace gentest
