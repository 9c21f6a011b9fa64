// The component runtime: in-process component servers on dlopen.
//
// Deliverables meet only through this runtime.  The pieces:
//  - com::Guid names classes (CLSID) and interfaces (IID); its text form is
//    "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
//  - An interface is an abstract class deriving `public virtual com::IUnknown`
//    (itself a virtual rt::Object, so it is reference counted and held in
//    rt::Ref<I>), with a `static constexpr com::Guid IID` and its members
//    declared pure virtual in slot order.  Interfaces derive from IUnknown
//    only, never from each other.
//  - An implementation lists its interfaces once:
//        class clsPDF : public com::Implements<clsPDF, _clsPDF> { ... };
//    Implements supplies QueryInterface.  Lookup goes by IID, never by
//    dynamic_cast, because the objects live in other dlopen'ed libraries.
//  - com::query<I>(obj) answers the object's interface I, or null.
//  - com::createObject<I>(clsid) looks the class up in the registry file,
//    loads its library (once; it stays loaded), asks the class object for a
//    new object and answers its interface I.  Raises 429 when the class is
//    not registered, its library cannot be loaded or lacks the entry point,
//    or the library does not serve the class; 430 when the object does not
//    support I; 7 when the server is out of memory.
//  - A server library declares its classes in one table and gets the four
//    entry points (com/server.h); registration (com/registry.h, and the
//    command m817-regsvr) writes class identifier -> library into the
//    registry file named by M817_REGISTRY.  In CMake,
//    m817_com_server(<target>) links the runtime and registers the library
//    after each build into <build>/registry (M817_BUILD_REGISTRY).
//
// Pointers passed through QueryInterface, DllGetClassObject and
// CreateInstance carry one reference, which com::adopt takes over.
//
// Each deliverable has one public header named after it, which outside
// callers include; it holds only interfaces and class identifiers:
//
//     // TORVALEN_SVC.h
//     #include "com/com.h"
//     namespace TORVALEN_SVC {
//     class _clsVdmMD5 : public virtual com::IUnknown {
//     public:
//         static constexpr com::Guid IID = com::guid("{...}");
//         virtual void booUtilizarTemporal(bool value) = 0;     // slot 1
//         virtual bool booCodificarFichero(const rt::Str& path) = 0;
//         ...
//     };
//     inline constexpr com::Guid CLSID_clsVdmMD5 = com::guid("{...}");
//     }
//
// and a caller writes
//     auto seal = com::createObject<TORVALEN_SVC::_clsVdmMD5>(TORVALEN_SVC::CLSID_clsVdmMD5);
//
// One thread: counts and caches are not locked.
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "rt/object.h"

namespace com {

// Result codes of the entry points and of the runtime's own interfaces.
using HRESULT = int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);
inline constexpr HRESULT SELFREG_E_CLASS = static_cast<HRESULT>(0x80040201u);

struct Guid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    std::array<uint8_t, 8> data4{};

    // Reads "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", hex digits in either
    // case; anything else answers nothing.
    static constexpr std::optional<Guid> parse(std::string_view text);
    // The braced form with upper-case digits.
    std::string format() const;

    friend constexpr bool operator==(const Guid&, const Guid&) = default;
    friend constexpr auto operator<=>(const Guid&, const Guid&) = default;
};
static_assert(sizeof(Guid) == 16 && std::is_standard_layout_v<Guid>);

namespace detail {
constexpr int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
}  // namespace detail

constexpr std::optional<Guid> Guid::parse(std::string_view text) {
    if (text.size() != 38 || text.front() != '{' || text.back() != '}') return std::nullopt;
    std::array<uint8_t, 16> b{};
    std::size_t n = 0;
    for (std::size_t i = 1; i < 37;) {
        if (i == 9 || i == 14 || i == 19 || i == 24) {
            if (text[i] != '-') return std::nullopt;
            ++i;
            continue;
        }
        const int hi = detail::hexDigit(text[i]);
        const int lo = detail::hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        b[n++] = static_cast<uint8_t>(hi * 16 + lo);
        i += 2;
    }
    Guid g;
    g.data1 = (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
    g.data2 = static_cast<uint16_t>((b[4] << 8) | b[5]);
    g.data3 = static_cast<uint16_t>((b[6] << 8) | b[7]);
    for (std::size_t k = 0; k < 8; ++k) g.data4[k] = b[8 + k];
    return g;
}

// A GUID constant from its text; a malformed text does not compile.
consteval Guid guid(std::string_view text) {
    const auto g = Guid::parse(text);
    if (!g) throw "malformed GUID text";
    return *g;
}

// The root of every interface.
class IUnknown : public virtual rt::Object {
public:
    static constexpr Guid IID = guid("{00000000-0000-0000-C000-000000000046}");
    // Stores in *out the object's interface iid, carrying one new reference,
    // or null with E_NOINTERFACE.
    virtual HRESULT QueryInterface(const Guid& iid, void** out) = 0;

protected:
    ~IUnknown() override = default;
};

// The class object a server hands out for each of its classes.
class IClassFactory : public virtual IUnknown {
public:
    static constexpr Guid IID = guid("{00000001-0000-0000-C000-000000000046}");
    // A new object's interface iid in *out, carrying one reference.
    virtual HRESULT CreateInstance(const Guid& iid, void** out) = 0;
    // Keeps the server from answering that it can be unloaded.
    virtual HRESULT LockServer(bool lock) = 0;

protected:
    ~IClassFactory() override = default;
};

namespace detail {
// Live objects of the library this runtime is built into; the server's
// can-unload answer reads it.
void objectCreated() noexcept;
void objectDestroyed() noexcept;
}  // namespace detail

// Base of an implementation class Impl serving the interfaces Is...:
// provides QueryInterface over IUnknown and every listed interface.
template <class Impl, class... Is>
class Implements : public Is... {
    static_assert(sizeof...(Is) > 0, "an implementation serves at least one interface");
    static_assert((std::is_base_of_v<IUnknown, Is> && ...), "interfaces derive from com::IUnknown");

public:
    HRESULT QueryInterface(const Guid& iid, void** out) override {
        static_assert(std::is_base_of_v<Implements, Impl>, "Impl derives from Implements<Impl, ...>");
        if (!out) return E_POINTER;
        void* found = nullptr;
        if (iid == IUnknown::IID) {
            found = static_cast<IUnknown*>(this);
        } else {
            // The first listed interface with that IID.
            (void)((iid == Is::IID && ((found = static_cast<Is*>(this)), true)) || ...);
        }
        *out = found;
        if (!found) return E_NOINTERFACE;
        this->AddRef();
        return S_OK;
    }

protected:
    Implements() noexcept { detail::objectCreated(); }
    ~Implements() override { detail::objectDestroyed(); }
};

// Takes over the reference that p carries.
template <class I>
rt::Ref<I> adopt(I* p) noexcept {
    rt::Ref<I> r(p);
    if (p) p->Release();
    return r;
}

// The object's interface I, or null when obj is null or does not serve I.
template <class I>
rt::Ref<I> query(IUnknown* obj) {
    if (!obj) return nullptr;
    void* p = nullptr;
    if (obj->QueryInterface(I::IID, &p) != S_OK || !p) return nullptr;
    return adopt(static_cast<I*>(p));
}

template <class I, class U>
rt::Ref<I> query(const rt::Ref<U>& obj) {
    return query<I>(static_cast<IUnknown*>(obj.get()));
}

namespace detail {
// A new object of the class, interface iid, carrying one reference; raises
// as createObject does.
void* createInstance(const Guid& clsid, const Guid& iid);
}  // namespace detail

// Creates an object of a registered class and answers its interface I.
template <class I = IUnknown>
rt::Ref<I> createObject(const Guid& clsid) {
    return adopt(static_cast<I*>(detail::createInstance(clsid, I::IID)));
}

}  // namespace com

template <>
struct std::hash<com::Guid> {
    std::size_t operator()(const com::Guid& g) const noexcept {
        uint64_t hi = (uint64_t{g.data1} << 32) | (uint64_t{g.data2} << 16) | g.data3;
        uint64_t lo = 0;
        for (uint8_t b : g.data4) lo = (lo << 8) | b;
        return std::hash<uint64_t>{}(hi ^ (lo * 0x9E3779B97F4A7C15ull));
    }
};
