// Helpers shared by the services tests: a scratch folder per test, files
// written byte for byte, and MD5 from OpenSSL as the peer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "testsupport/env.h"
#include "testsupport/files.h"

namespace svctest {

// The default key of tests/data/TORVALEN_SVC.ini, which every test runs under.
extern const std::u16string kTestKey;

// The shared test scaffolding, under the names these tests use.
using testsupport::ScopedEnv;
using testsupport::readAll;
using testsupport::writeFile;

// A fresh folder under the system's temporary folder, removed at the end.
class ScratchDir : public testsupport::TempDir {
public:
    ScratchDir() : TempDir("svc_test") {}
};

std::u16string u16(const std::filesystem::path& p);
std::u16string u16(const std::string& ascii);
std::string narrow(const std::u16string& ascii);

// Plain MD5 as upper-case hexadecimal, computed by OpenSSL.
std::string opensslMd5(const std::string& bytes);

// Deterministic bytes covering the whole byte range.
std::string patternBytes(size_t n, uint32_t seed = 1);

}  // namespace svctest
