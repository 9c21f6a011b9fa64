/*
 * Finds shared libraries in a fixed list of absolute folders, loads them and hands out their
 * exports, and builds a zip control object on top of that. OutsideLibrary does the search and the
 * dlopen while it is constructed, so one that was constructed holds an open handle. OutsideControl
 * goes through an OutsideLibrary to the class factory and keeps either the control or the error
 * that stopped it. Its put and get raise that error first, and otherwise turn the control's result
 * codes into error numbers.
 */
#include "svcOutside.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "rt/error.h"
#include "rt/text.h"

namespace svc {

namespace {

namespace fs = std::filesystem;

// The folder of the module this code is linked into.
std::string findOwnFolder() {
    Dl_info info{};
    std::string file;
    if (dladdr(reinterpret_cast<void*>(&findOwnFolder), &info) != 0 && info.dli_fname && *info.dli_fname)
        file = info.dli_fname;
    std::error_code ec;
    // The program itself may be named by its bare name.
    if (file.empty() || file.front() != '/') file = fs::read_symlink("/proc/self/exe", ec).string();
    // read_symlink reports through ec instead of throwing, so a failed read arrives here as an
    // empty path, and addFolder later drops the empty folder.
    if (file.empty()) return {};
    return fs::path(file).parent_path().string();
}

// The module does not move while it runs: found once.
const std::string& ownFolder() {
    static const std::string folder = findOwnFolder();
    return folder;
}

void addFolder(std::vector<std::string>& out, const std::string& folder) {
    // A relative setting is dropped without an error: M817_BUILD=build gives build/lib, which does
    // not start with a slash.
    if (folder.empty() || folder.front() != '/') return;
    out.push_back(folder);
}

bool isFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::vector<std::string> outsideLibraryFolders() {
    std::vector<std::string> folders;
    addFolder(folders, ownFolder());
    if (const char* build = std::getenv("M817_BUILD"); build && *build)
        addFolder(folders, std::string(build) + "/lib");
    if (const char* extra = std::getenv("M817_OUTSIDE_LIBS"); extra && *extra) addFolder(folders, extra);
    return folders;
}

OutsideLibrary::OutsideLibrary(const char* fileName) : name_(fileName) {
    for (const std::string& folder : outsideLibraryFolders()) {
        const std::string candidate = folder + "/" + name_;
        // The first folder holding a regular file of that name wins; if that file then fails to
        // load, the later folders are not tried.
        if (isFile(candidate)) {
            path_ = candidate;
            break;
        }
    }
    if (path_.empty()) rt::raise(53, u"File not found: " + rt::fromUtf8(name_));
    // Kept mapped once loaded, as the platform keeps a library by name: its
    // own process-wide state outlives every handle to it.
    handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle_) rt::raise(48, u"Error in loading DLL: " + rt::fromUtf8(path_));
}

OutsideLibrary::~OutsideLibrary() {
    if (handle_) dlclose(handle_);
}

void* OutsideLibrary::symbol(const char* name) const {
    void* address = dlsym(handle_, name);
    if (!address)
        rt::raise(453, u"Can't find DLL entry point " + rt::fromUtf8(name) + u" in " + rt::fromUtf8(name_));
    return address;
}

OutsideControl::OutsideControl(const com::Guid& clsid) {
    try {
        library_ = std::make_unique<OutsideLibrary>(zipctl::kZipControlLibrary);
        using GetClassObject = com::HRESULT (*)(const com::Guid*, const com::Guid*, void**);
        auto getClassObject = library_->function<GetClassObject>("DllGetClassObject");
        void* p = nullptr;
        // S_OK with a null pointer counts as a failure too, so the cast below does not wrap null.
        if (getClassObject(&clsid, &com::IClassFactory::IID, &p) != com::S_OK || !p) rt::raise(429);
        const auto factory = com::adopt(static_cast<com::IClassFactory*>(p));
        void* object = nullptr;
        if (factory->CreateInstance(zipctl::IDispatchControl::IID, &object) != com::S_OK || !object)
            rt::raise(429);
        control_ = com::adopt(static_cast<zipctl::IDispatchControl*>(object));
    } catch (const rt::Error& e) {
        // Kept instead of thrown, so the constructor completes and the number survives: 53, 48 or
        // 453 from the library, 429 from the factory.
        failure_ = e;
    } catch (...) {
        failure_ = rt::Error(429);
    }
}

OutsideControl::~OutsideControl() {
    // The control's code lives in the library: the control goes first.
    control_.reset();
    library_.reset();
}

void OutsideControl::check() const {
    if (!control_) throw failure_;
}

namespace {

// S_OK alone passes: another success code, such as S_FALSE, would end as 440.
void raiseFor(com::HRESULT hr) {
    if (hr == com::S_OK) return;
    if (hr == zipctl::DISP_E_MEMBERNOTFOUND) rt::raise(438);
    if (hr == zipctl::DISP_E_TYPEMISMATCH) rt::raise(13);
    if (hr == com::E_OUTOFMEMORY) rt::raise(7);
    rt::raise(440);
}

}  // namespace

void OutsideControl::put(int32_t dispid, const rt::Variant& value) {
    check();
    raiseFor(control_->PutProperty(dispid, value));
}

rt::Variant OutsideControl::get(int32_t dispid) {
    check();
    rt::Variant v;
    raiseFor(control_->GetProperty(dispid, v));
    return v;
}

}  // namespace svc
