// Scratch folders, environment settings and file helpers for the general
// library's tests.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "rt/path.h"
#include "rt/text.h"

namespace gentest {

// A folder of the test's own, removed afterwards; drive C: is the host's
// root whatever the setting says.
class ScratchDir {
public:
    ScratchDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "m817-gen-XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp");
        path_ = tmpl;
        rt::setDriveMap(u"C=/");
    }
    ~ScratchDir() {
        rt::setDriveMap(u"");
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string host(const std::string& name) const { return (path_ / name).string(); }
    // The folder as the system writes it: "C:\..." with backslashes.
    std::u16string system() const {
        std::u16string out = u"C:";
        for (char16_t c : rt::fromUtf8(path_.string())) out.push_back(c == u'/' ? u'\\' : c);
        return out;
    }
    std::u16string system(const std::u16string& name) const { return system() + u"\\" + name; }

private:
    std::filesystem::path path_;
};

// Sets an environment variable for the test's lifetime.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string narrow(const std::u16string& s) { return rt::toUtf8(s); }

}  // namespace gentest
