// Server side of the component runtime.  A server library lists its classes
// once and gets the four entry points:
//
//     #include "com/server.h"
//     #include "TORVALEN_SVC.h"
//     #include "clsVdmMD5.h" ...
//     M817_COM_SERVER(
//         com::classEntry<clsVdmMD5>(TORVALEN_SVC::CLSID_clsVdmMD5, "TORVALEN_SVC.clsVdmMD5"),
//         com::classEntry<clsPDF>(TORVALEN_SVC::CLSID_clsPDF, "TORVALEN_SVC.clsPDF"))
//
// Use the macro in exactly one source file of the library; the library links
// the static library `com`.  An implementation class must be default
// constructible and derive from com::Implements.
#pragma once

#include <cstddef>
#include <span>

#include "com/com.h"

namespace com {

struct ClassEntry {
    Guid clsid;
    const char* name;
    // A new object with no reference taken yet.
    IUnknown* (*create)();
};

template <class T>
IUnknown* makeObject() {
    return static_cast<IUnknown*>(new T());
}

template <class T>
constexpr ClassEntry classEntry(const Guid& clsid, const char* name) {
    return ClassEntry{clsid, name, &makeObject<T>};
}

namespace server {
HRESULT getClassObject(std::span<const ClassEntry> classes, const Guid* clsid, const Guid* iid,
                       void** out) noexcept;
// anchor: any address inside the library, to find the library's own path.
HRESULT registerServer(std::span<const ClassEntry> classes, const void* anchor) noexcept;
HRESULT unregisterServer(std::span<const ClassEntry> classes) noexcept;
HRESULT canUnloadNow() noexcept;
}  // namespace server

}  // namespace com

// Exported whatever visibility the library builds with.
#define M817_COM_ENTRY extern "C" __attribute__((visibility("default"), used))

#define M817_COM_SERVER(...)                                                                   \
    namespace {                                                                                \
    const ::com::ClassEntry m817ComClasses[] = {__VA_ARGS__};                                  \
    }                                                                                          \
    M817_COM_ENTRY ::com::HRESULT DllGetClassObject(const ::com::Guid* clsid,                  \
                                                    const ::com::Guid* iid, void** out) {      \
        return ::com::server::getClassObject(m817ComClasses, clsid, iid, out);                 \
    }                                                                                          \
    M817_COM_ENTRY ::com::HRESULT DllRegisterServer() {                                        \
        return ::com::server::registerServer(m817ComClasses, m817ComClasses);                  \
    }                                                                                          \
    M817_COM_ENTRY ::com::HRESULT DllUnregisterServer() {                                      \
        return ::com::server::unregisterServer(m817ComClasses);                                \
    }                                                                                          \
    M817_COM_ENTRY ::com::HRESULT DllCanUnloadNow() { return ::com::server::canUnloadNow(); }  \
    static_assert(true, "")
