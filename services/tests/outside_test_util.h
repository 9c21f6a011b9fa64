// Helpers for the tests of the classes over the outside libraries: a
// library folder standing in for <build>/lib that holds only the libraries
// a test picks, the scripted stand-ins, and boxes recorded.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "scripted.h"
#include "svc_test_util.h"
#include "testsupport/boxes.h"

namespace svctest {

// Where the services look for their outside libraries during the test:
// <scratch>/build/lib, and nothing else.
class LibraryFolder {
public:
    explicit LibraryFolder(const std::filesystem::path& scratch);
    // Puts a library into the folder (a link to it).
    void add(const std::filesystem::path& library) const;
    const std::filesystem::path& path() const { return lib_; }

private:
    std::filesystem::path lib_;
    ScopedEnv build_;
    ScopedEnv extra_;
};

// The libraries the build made.
std::filesystem::path builtLibrary(const char* fileName);
// The scripted stand-ins.
std::filesystem::path scriptedPkware();
std::filesystem::path scriptedPdfEnc();
std::filesystem::path scriptedPdfEncWithoutImages();

// Holds a scripted library loaded, so that its script and log outlive the
// services' own loading and unloading of it.
class Scripted {
public:
    explicit Scripted(const std::filesystem::path& library);
    ~Scripted();
    Scripted(const Scripted&) = delete;
    Scripted& operator=(const Scripted&) = delete;
    void set(const ScriptedPdfEnc& script) const;
    void set(const ScriptedPkware& script) const;
    // The calls logged since the script was set, one per entry.
    std::vector<std::string> calls() const;

private:
    void* handle_ = nullptr;
    bool pdfenc_ = false;
};

// Records every box of its life.
using testsupport::RecordedBoxes;

// Files in a folder (names only), sorted.
std::vector<std::string> filesIn(const std::filesystem::path& folder);

}  // namespace svctest
