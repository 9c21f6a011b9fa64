// The zip and unzip controls, libZIPCTL.so, loaded at run time by that name
// and asked for a control through its DllGetClassObject (the component
// runtime's server entry point).  A control is driven the late-bound way:
// every property is set and read by its dispatch identifier; setting the
// action property runs the action at once and its error code is read back.
//
// Zip control (CLSID_ZipControl):
//   1   text   the archive to write (system or host path)
//   2   text   the files to put in: each name in double quotes, the quoted
//              names separated by blanks (an unquoted name ends at a blank)
//   17  flag   store each file under its file name alone (default true);
//              false keeps its folders, less the drive and the leading "\"
//   28  flag   deflate the data (default true); false stores it as it is
//   34  flag   encrypt every entry with the password (traditional PKWARE
//              encryption, which common unzip tools read)
//   35  text   the password
//   46  flag   no prompts; the control never asks anything, so it is kept
//              and read back only
//   40  long   action: 4 zips the list into the archive
//   39  long   read only: the last action's error code (ZipError)
// The archive is written beside its final name and renamed over it only
// once complete, so an existing archive survives a failed zip whole.
//
// Unzip control (CLSID_UnzipControl):
//   1   text   the archive to read
//   2   text   the entries to act on: "", "*" or "*.*" for every entry,
//              else the entries of exactly that name (case ignored)
//   3   long   the entry that action 7 describes, from 0; -1 for none
//   4   text   the folder to extract into
//   11  flag   list only: action 8 writes nothing
//   12  flag   leave files that already exist as they are; false
//              overwrites them
//   14  flag   extract every entry into the folder itself, ignoring the
//              folders in its name; false recreates them inside it
//   20  flag   the entries are encrypted with the password
//   21  text   the password
//   5, 8, 9, 10, 13, 15, 18, 19, 22, 35   flags, and 23 (long) and
//              37 (text): accepted and read back, no effect here
//   34  long   action: 1 counts the entries, 7 describes entry 3, 8 extracts
//   24  long   read only: the last action's error code (UnzipError)
//   16  long   read only: the count of the last action 1
//   32  text   read only: the entry name of the last action 7
// An entry whose name would land outside the folder (an absolute name, a
// drive prefix, a ".." part) is never written: action 8 refuses the whole
// archive before writing anything.
//
// Properties answer S_OK; an unknown identifier DISP_E_MEMBERNOTFOUND, a
// value of the wrong kind DISP_E_TYPEMISMATCH, a read-only property set or
// a write-only one read DISP_E_MEMBERNOTFOUND as well.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "com/com.h"
#include "rt/variant.h"

namespace zipctl {

inline constexpr com::HRESULT DISP_E_MEMBERNOTFOUND = static_cast<com::HRESULT>(0x80020003u);
inline constexpr com::HRESULT DISP_E_TYPEMISMATCH = static_cast<com::HRESULT>(0x80020005u);

// A control, set and read by dispatch identifier.
class IDispatchControl : public virtual com::IUnknown {
public:
    static constexpr com::Guid IID = com::guid("{5C1E7A52-3B0F-4C8E-9D61-2A7F4E90B3C4}");
    virtual com::HRESULT PutProperty(int32_t dispid, const rt::Variant& value) = 0;
    virtual com::HRESULT GetProperty(int32_t dispid, rt::Variant& value) = 0;

protected:
    ~IDispatchControl() override = default;
};

inline constexpr com::Guid CLSID_ZipControl = com::guid("{9E2B6C14-7D3A-4F05-B8E1-6C4D2A9F0E71}");
inline constexpr com::Guid CLSID_UnzipControl = com::guid("{A41F8D27-0C6B-4E92-8F3D-5B7E1C2A6D08}");

// The library's file name, for dlopen.
inline constexpr const char* kZipControlLibrary = "libZIPCTL.so";

enum ZipError : int32_t {
    ZIP_OK = 0,
    ZIP_NOTHING_TO_DO = 1,    // the list names no file
    ZIP_FILE_MISSING = 2,     // a listed file is missing or is no plain file
    ZIP_CANNOT_WRITE = 3,     // the archive cannot be written
    ZIP_BAD_ACTION = 4,       // an action other than 4
    ZIP_NO_PASSWORD = 5,      // encryption asked without a password
    ZIP_BAD_LIST = 6,         // an unterminated quote in the list
    ZIP_DUPLICATE_NAME = 7,   // two files under one entry name
};

enum UnzipError : int32_t {
    UNZIP_OK = 0,
    UNZIP_BAD_ARCHIVE = 1,    // missing, unreadable or not a zip archive
    UNZIP_HOSTILE_NAME = 2,   // an entry would land outside the folder
    UNZIP_PASSWORD = 3,       // a password is missing or wrong
    UNZIP_CANNOT_WRITE = 4,   // the folder or a file cannot be written
    UNZIP_BAD_ACTION = 5,     // an action other than 1, 7, 8
    UNZIP_NO_SUCH_ENTRY = 6,  // action 7 with an entry number out of range
    UNZIP_CORRUPT = 7,        // an entry's data does not check
    UNZIP_TOO_LARGE = 8,      // the entries would write more than the limit
};

// What one extraction may write at most, in bytes: the setting
// M817_UNZIP_LIMIT, else this.
inline constexpr uint64_t kDefaultUnzipLimit = uint64_t(4) << 30;

// True when an entry name would land outside the folder it is extracted
// into: empty, absolute ("/" or "\" first), a drive prefix ("C:"), or a
// ".." part between separators of either kind.
inline bool landsOutside(std::u16string_view name) {
    if (name.empty()) return true;
    if (name.front() == u'/' || name.front() == u'\\') return true;
    if (name.size() >= 2 && name[1] == u':') return true;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of(u"/\\", start);
        if (end == std::u16string_view::npos) end = name.size();
        if (name.substr(start, end - start) == u"..") return true;
        start = end + 1;
    }
    return false;
}

}  // namespace zipctl
