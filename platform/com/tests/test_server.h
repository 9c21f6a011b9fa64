// Interfaces and class identifiers of the server library built for the tests.
#pragma once

#include <cstdint>

#include "com/com.h"
#include "rt/error.h"

namespace TEST_SERVER {

class _clsCounter : public virtual com::IUnknown {
public:
    static constexpr com::Guid IID = com::guid("{6B1F4A2E-3C5D-4E7F-8A9B-0C1D2E3F4A51}");
    virtual int32_t lngAdd(int32_t amount) = 0;
    virtual int32_t lngValue() const = 0;
    // Raises the error number, as a member of a server does.
    virtual void Fail(int32_t number) = 0;
};

class _clsLabel : public virtual com::IUnknown {
public:
    static constexpr com::Guid IID = com::guid("{6B1F4A2E-3C5D-4E7F-8A9B-0C1D2E3F4A52}");
    virtual rt::Str strLabel() const = 0;
    virtual void strLabel(rt::Str value) = 0;
};

// Served by nothing.
class _clsUnknownToAll : public virtual com::IUnknown {
public:
    static constexpr com::Guid IID = com::guid("{6B1F4A2E-3C5D-4E7F-8A9B-0C1D2E3F4A53}");
    virtual void Nothing() = 0;
};

// Counter and label in one object.
inline constexpr com::Guid CLSID_clsCounter = com::guid("{0D6E2B7C-91A4-4F3B-B5C8-7E2A9D4C1F01}");
// A label only.
inline constexpr com::Guid CLSID_clsLabel = com::guid("{0D6E2B7C-91A4-4F3B-B5C8-7E2A9D4C1F02}");
// Not in the server's table.
inline constexpr com::Guid CLSID_notServed = com::guid("{0D6E2B7C-91A4-4F3B-B5C8-7E2A9D4C1F03}");

}  // namespace TEST_SERVER

// Exported by the test server: its objects alive now.
using TestServerLiveObjectsFn = int32_t (*)();
inline constexpr const char* kTestServerLiveObjects = "TestServerLiveObjects";
