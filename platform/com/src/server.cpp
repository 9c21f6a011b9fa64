/*
 * Does the work behind a server library's exported entry points. getClassObject looks the class up
 * in the library's table and hands out a ClassObject, whose CreateInstance calls the table's
 * create function. Live objects and server locks are counted per library, and canUnloadNow answers
 * from both counts. Registration passes the same table on to the registry file. Exceptions end
 * here as result codes, since the entry points are called across a library boundary.
 */
#include "com/server.h"

#include <dlfcn.h>

#include <filesystem>
#include <new>
#include <vector>

#include "com/registry.h"

namespace com {

namespace {

// Class objects count too, so a held factory alone keeps the library in use.
int32_t liveObjects = 0;
int32_t serverLocks = 0;

class ClassObject final : public Implements<ClassObject, IClassFactory> {
public:
    explicit ClassObject(const ClassEntry& entry) : entry_(entry) {}

    HRESULT CreateInstance(const Guid& iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        try {
            // Holding the new object in a Ref frees it when the query fails.
            rt::Ref<IUnknown> object(entry_.create());
            if (!object) return E_OUTOFMEMORY;
            // On success the query takes its own reference and the Ref then drops the first,
            // leaving the caller exactly one.
            return object->QueryInterface(iid, out);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        } catch (...) {
            return E_FAIL;
        }
    }

    HRESULT LockServer(bool lock) override {
        if (lock) {
            ++serverLocks;
        } else if (serverLocks > 0) {
            // An unlock without a lock is ignored, so the count cannot go below zero.
            --serverLocks;
        }
        return S_OK;
    }

private:
    // Points into the library's class table, which must outlive this object; M817_COM_SERVER makes
    // that table static.
    const ClassEntry& entry_;
};

}  // namespace

namespace detail {
void objectCreated() noexcept { ++liveObjects; }
void objectDestroyed() noexcept { --liveObjects; }
}  // namespace detail

namespace server {

HRESULT getClassObject(std::span<const ClassEntry> classes, const Guid* clsid, const Guid* iid,
                       void** out) noexcept {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!clsid || !iid) return E_POINTER;
    for (const ClassEntry& entry : classes) {
        if (entry.clsid != *clsid) continue;
        try {
            rt::Ref<IUnknown> factory(static_cast<IUnknown*>(new ClassObject(entry)));
            // An interface other than those of a class object fails here, and the Ref frees the
            // factory on return.
            return factory->QueryInterface(*iid, out);
        } catch (...) {
            return E_OUTOFMEMORY;
        }
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT registerServer(std::span<const ClassEntry> classes, const void* anchor) noexcept {
    try {
        Dl_info info{};
        // Asks the loader which library holds the anchor address; M817_COM_SERVER passes its class
        // table.
        if (!dladdr(anchor, &info) || !info.dli_fname || !*info.dli_fname) return SELFREG_E_CLASS;
        const std::string library =
            std::filesystem::absolute(info.dli_fname).lexically_normal().string();
        std::vector<RegistryEntry> entries;
        for (const ClassEntry& entry : classes)
            entries.push_back({entry.clsid, entry.name ? entry.name : "", library});
        registerClasses(entries);
        return S_OK;
    } catch (...) {
        return SELFREG_E_CLASS;
    }
}

HRESULT unregisterServer(std::span<const ClassEntry> classes) noexcept {
    try {
        std::vector<Guid> clsids;
        for (const ClassEntry& entry : classes) clsids.push_back(entry.clsid);
        unregisterClasses(clsids);
        return S_OK;
    } catch (...) {
        return SELFREG_E_CLASS;
    }
}

HRESULT canUnloadNow() noexcept { return liveObjects == 0 && serverLocks == 0 ? S_OK : S_FALSE; }

}  // namespace server
}  // namespace com
