// The outside libraries the services call by name: the compression library
// (libPKDCLVB.so), the Macro-PDF417 encoder (libPDFENC32.so) and the zip
// controls (libZIPCTL.so).
//
// A library is looked for, by its file name, in these folders in order:
//   1. the folder of the module that holds the services (TORVALEN_SVC.so,
//      or the program the services are built into);
//   2. <build>/lib, where <build> is the setting M817_BUILD;
//   3. the folder of the setting M817_OUTSIDE_LIBS.
// Only absolute folders count: nothing is ever loaded from the current
// folder.  A library found nowhere raises 53 ("File not found: <name>"); one
// found that will not load raises 48; a missing export raises 453.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "com/com.h"
#include "rt/error.h"
#include "rt/variant.h"
#include "zipctl/zipctl.h"

namespace svc {

// The folders searched, in order (absolute folders only).
std::vector<std::string> outsideLibraryFolders();

// One loaded library; unloaded again when the object goes.
class OutsideLibrary {
public:
    // Raises 53 or 48 as above.
    explicit OutsideLibrary(const char* fileName);
    ~OutsideLibrary();
    OutsideLibrary(const OutsideLibrary&) = delete;
    OutsideLibrary& operator=(const OutsideLibrary&) = delete;

    const std::string& path() const { return path_; }

    // The export of that name; raises 453 when there is none.
    template <class Fn>
    Fn function(const char* name) const {
        void* address = symbol(name);
        Fn fn = nullptr;
        static_assert(sizeof(fn) == sizeof(address));
        std::memcpy(&fn, &address, sizeof fn);
        return fn;
    }

private:
    void* symbol(const char* name) const;

    std::string name_;
    std::string path_;
    void* handle_ = nullptr;
};

// A control of the zip controls library, made when its window is made.
// When it cannot be made every property step raises the error that kept it
// from being made, so each step fails with its own box.
class OutsideControl {
public:
    explicit OutsideControl(const com::Guid& clsid);
    ~OutsideControl();
    OutsideControl(const OutsideControl&) = delete;
    OutsideControl& operator=(const OutsideControl&) = delete;

    bool exists() const { return static_cast<bool>(control_); }
    // Raise 438 for an identifier the control lacks, 13 for a value of the
    // wrong kind, 440 for any other failure of the control.
    void put(int32_t dispid, const rt::Variant& value);
    rt::Variant get(int32_t dispid);

private:
    void check() const;

    std::unique_ptr<OutsideLibrary> library_;
    rt::Ref<zipctl::IDispatchControl> control_;
    rt::Error failure_{91};
};

}  // namespace svc
