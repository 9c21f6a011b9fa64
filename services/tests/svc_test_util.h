// Helpers shared by the services tests: a scratch folder per test, files
// written byte for byte, and MD5 from OpenSSL as the peer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace svctest {

// The default key of tests/data/TORVALEN_SVC.ini, which every test runs under.
extern const std::u16string kTestKey;

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    bool had_ = false;
    std::string old_;
};

// A fresh folder under the system's temporary folder, removed at the end.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // Writes bytes to a file in the folder and answers its path.
    std::filesystem::path write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path path_;
};

void writeFile(const std::filesystem::path& p, const std::string& bytes);
std::string readAll(const std::filesystem::path& p);
std::u16string u16(const std::filesystem::path& p);
std::u16string u16(const std::string& ascii);
std::string narrow(const std::u16string& ascii);

// Plain MD5 as upper-case hexadecimal, computed by OpenSSL.
std::string opensslMd5(const std::string& bytes);

// Deterministic bytes covering the whole byte range.
std::string patternBytes(size_t n, uint32_t seed = 1);

}  // namespace svctest
