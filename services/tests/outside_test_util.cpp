/*
 * Gives tests a private library folder filled with links, and a handle on a scripted library
 * through which they set its answers and read back its calls. Scripted finds every entry point by
 * name with dlsym, so nothing links against the scripted libraries.
 */
#include "outside_test_util.h"

#include <dlfcn.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace svctest {

LibraryFolder::LibraryFolder(const fs::path& scratch)
    : lib_(scratch / "build" / "lib"),
      build_("M817_BUILD", (scratch / "build").string()),
      extra_("M817_OUTSIDE_LIBS", "") {
    fs::create_directories(lib_);
}

// The path should be absolute: a relative link target is resolved from the link's folder, not the
// working directory. A second library of the same file name throws.
void LibraryFolder::add(const fs::path& library) const {
    if (!fs::exists(library)) throw std::runtime_error("no library " + library.string());
    fs::create_symlink(library, lib_ / library.filename());
}

fs::path builtLibrary(const char* fileName) { return fs::path(SVC_SERVER_LIBRARY).parent_path() / fileName; }
fs::path scriptedPkware() { return fs::path(SVC_SCRIPTED_DIR) / "full" / "libPKDCLVB.so"; }
fs::path scriptedPdfEnc() { return fs::path(SVC_SCRIPTED_DIR) / "full" / "libPDFENC32.so"; }
fs::path scriptedPdfEncWithoutImages() { return fs::path(SVC_SCRIPTED_DIR) / "noimage" / "libPDFENC32.so"; }

// The exported setter tells which kind of library this is. Setting a default script then clears
// what an earlier test left.
Scripted::Scripted(const fs::path& library) {
    handle_ = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) throw std::runtime_error(dlerror());
    pdfenc_ = dlsym(handle_, "ScriptedPdfEncSet") != nullptr;
    if (pdfenc_)
        set(ScriptedPdfEnc{});
    else
        set(ScriptedPkware{});
}

Scripted::~Scripted() { dlclose(handle_); }

// Valid only when the loaded library is of the matching kind.
void Scripted::set(const ScriptedPdfEnc& script) const {
    reinterpret_cast<ScriptedPdfEncSetFn>(dlsym(handle_, "ScriptedPdfEncSet"))(&script);
}

void Scripted::set(const ScriptedPkware& script) const {
    reinterpret_cast<ScriptedPkwareSetFn>(dlsym(handle_, "ScriptedPkwareSet"))(&script);
}

std::vector<std::string> Scripted::calls() const {
    auto log = reinterpret_cast<ScriptedLogFn>(dlsym(handle_, pdfenc_ ? "ScriptedPdfEncLog" : "ScriptedPkwareLog"));
    std::vector<std::string> out;
    std::istringstream in(log());
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // Directory order is unspecified, so sorting makes the names comparable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace svctest
