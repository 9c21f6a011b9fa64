/*
 * Turns a class id into an object: the registry names a library, the library is loaded into the
 * process, its DllGetClassObject hands out a class factory, and the factory makes the object. What
 * goes wrong on that path is raised as 7, 429 or 430. Registration uses the same loader and symbol
 * lookup, but calls the library's own registration entry point and answers failures as text. Both
 * paths share one table of loaded libraries, keyed by path.
 */
#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "com/registry.h"
#include "rt/error.h"
#include "rt/lasting.h"

namespace com {

namespace {

using GetClassObjectFn = HRESULT (*)(const Guid*, const Guid*, void**);
using ServerFn = HRESULT (*)();

// Libraries stay loaded for the life of the process: objects and class
// objects may outlive any one creation, and their code must stay mapped.
void* loadLibrary(const std::string& path, std::string* failure) {
    static auto& handles = *rt::lasting<std::unordered_map<std::string, void*>>();
    if (auto it = handles.find(path); it != handles.end()) return it->second;
    // Clears an older error text, so that the dlerror below speaks of this dlopen.
    dlerror();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (failure) {
            const char* why = dlerror();
            *failure = why ? why : "cannot load " + path;
        }
        // A failed load is not remembered, so a later call tries the path again.
        return nullptr;
    }
    handles.emplace(path, handle);
    return handle;
}

template <class Fn>
Fn entryPoint(void* library, const char* name) {
    void* address = dlsym(library, name);
    Fn fn = nullptr;
    static_assert(sizeof(fn) == sizeof(address));
    // Copying the bytes avoids a cast between object and function pointers, which C++ supports
    // only conditionally. A missing symbol comes out as a null fn.
    std::memcpy(&fn, &address, sizeof(fn));
    return fn;
}

// Goes from the top four bits down, so leading zeros stay: 1 gives 0x00000001.
std::string hex(HRESULT hr) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out = "0x";
    const auto v = static_cast<uint32_t>(hr);
    for (int shift = 28; shift >= 0; shift -= 4) out += digits[(v >> shift) & 0xF];
    return out;
}

std::string callServer(const std::string& given, bool unregister) {
    const char* name = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    std::error_code ec;
    // An absolute path, so that the library finds itself under the same name
    // the registry will record.
    const std::string path = std::filesystem::absolute(given, ec).lexically_normal().string();
    if (ec || given.empty()) return "cannot load " + given + ": not a valid path";
    std::string failure;
    void* library = loadLibrary(path, &failure);
    if (!library) return "cannot load " + path + ": " + failure;
    auto fn = entryPoint<ServerFn>(library, name);
    if (!fn) return path + " is not a component server: it has no entry point " + name;
    const HRESULT hr = fn();
    // Success codes other than S_OK, such as S_FALSE, also count as failure here.
    if (hr == S_OK) return {};
    std::string registry;
    try {
        // registryPath raises when it finds no home folder; the message must still get out.
        registry = registryPath();
    } catch (...) {
        registry = "(none: no home folder)";
    }
    return std::string(name) + " of " + path + " failed (" + hex(hr) + "): the registry " + registry +
           " could not be " + (unregister ? "updated" : "written");
}

}  // namespace

std::string registerServer(const std::string& library) { return callServer(library, false); }
std::string unregisterServer(const std::string& library) { return callServer(library, true); }

namespace detail {

void* createInstance(const Guid& clsid, const Guid& iid) {
    std::optional<RegistryEntry> entry;
    try {
        // parseEntry refuses an empty library, which the call of front() below relies on.
        entry = findClass(clsid);
    } catch (...) {
        rt::raise(429);
    }
    // Only absolute paths: a relative one would load whatever the current
    // folder holds.
    if (!entry || entry->library.front() != '/') rt::raise(429);
    void* library = loadLibrary(entry->library, nullptr);
    if (!library) rt::raise(429);
    auto getClassObject = entryPoint<GetClassObjectFn>(library, "DllGetClassObject");
    if (!getClassObject) rt::raise(429);

    void* p = nullptr;
    HRESULT hr = getClassObject(&clsid, &IClassFactory::IID, &p);
    if (hr == E_OUTOFMEMORY) rt::raise(7);
    if (hr != S_OK || !p) rt::raise(429);
    const rt::Ref<IClassFactory> factory = adopt(static_cast<IClassFactory*>(p));

    void* object = nullptr;
    hr = factory->CreateInstance(iid, &object);
    // The reference taken by CreateInstance passes to the caller.
    if (hr == S_OK && object) return object;
    if (hr == E_NOINTERFACE)
        rt::raise(430, u"Class does not support Automation or does not support expected interface");
    if (hr == E_OUTOFMEMORY) rt::raise(7);
    rt::raise(429);
}

}  // namespace detail
}  // namespace com
