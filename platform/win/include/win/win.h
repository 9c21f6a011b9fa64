// The Windows functions the system calls, over POSIX.  They keep the Windows
// shape (a buffer and its size in, a length out) with C++ types:
//  - texts are rt::Str; an optional text is a pointer (nullptr is the NULL
//    the Windows function accepts);
//  - text arguments end at their first NUL, as C strings do;
//  - a buffer argument receives what the function writes into the caller's
//    buffer: the answer followed by its terminating NUL (two after a list),
//    never more than the size given.  Left(buffer, answer) is the text.  When
//    the function fails, or answers the size it would need, the buffer is
//    left as it was;
//  - every path goes through rt::resolvePath.
// One thread, as the system: the window backend is not guarded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rt/text.h"

namespace win {

using Str = std::u16string;

// ---- Profile (INI) files -------------------------------------------------
// Files are Windows-1252.  Section and key names compare without case
// (Windows-1252 rules) and with blanks (spaces, tabs) around them ignored;
// the first section of a name and the first key of a name in it are the ones
// that count.  Lines whose first non-blank is ";" are comments.  A file name
// without a folder is taken in the current folder.

// Reads from fileName:
//  - section and key given: the key's value, trimmed of blanks, without one
//    pair of matching quotes (" or ') around it; def (less its trailing
//    blanks) when the file, the section or the key is missing.  A value that
//    does not fit is cut to size - 1 characters and the answer is size - 1;
//  - key nullptr: the section's key names in file order, each once, each
//    ended by a NUL, then one more NUL; a missing section answers 0;
//  - section nullptr: the file's section names in the same form;
//  - a list that does not fit is cut to size - 2 characters, followed by two
//    NULs, and the answer is size - 2.
// Answers the number of characters copied, without the final NUL.
uint32_t GetPrivateProfileStringA(const Str* section, const Str* key, const Str& def, Str& buffer,
                                  uint32_t size, const Str& fileName);

// Writes key = value into section of fileName:
//  - a key present is given the new value on its own line, in place;
//  - a new key goes after the last key of its section, a new section at the
//    end of the file, and a missing file is made;
//  - value nullptr deletes the key; key nullptr deletes the section;
//  - every other byte of the file stays as it was; lines written end in CR LF;
//  - the file is replaced atomically (a temporary file in the same folder,
//    renamed over it).
// A section, key or value holding a line break is refused, as are a section
// holding "]" and a key holding "=" or beginning with "[" or ";": they would
// not read back as written.  A file that is read-only (nobody may write it,
// or this user may not) is not written.  Answers 1 on success, 0 on failure.
int32_t WritePrivateProfileStringA(const Str* section, const Str* key, const Str* value,
                                   const Str& fileName);

namespace detail {
struct PendingProfile;
}

// The profile writes to one file gathered, so that a run of them replaces
// the file once instead of once per key.  While the batch is open, in the
// thread that opened it, WritePrivateProfileStringA on that file answers as
// it would but changes only the batch's copy of it, which reads of the file
// see too; commit() writes the copy as one replacement of the file.  Dropped
// without commit() (a run that failed part-way) the batch leaves the file as
// it was.  The file is read when the batch opens: when it cannot be, every
// write and read of it fails, and when it cannot be replaced (read-only, a
// folder, no folder to write in) every write that would change it fails, as
// they would one by one.  A batch opened on a file that already has one
// joins it and does nothing of its own: only the outer one writes.
class ProfileBatch {
public:
    explicit ProfileBatch(const Str& fileName);
    ~ProfileBatch();
    ProfileBatch(const ProfileBatch&) = delete;
    ProfileBatch& operator=(const ProfileBatch&) = delete;

    // Closes the batch, replacing the file (flushed, then renamed over it)
    // when a write changed it; later writes go to the file again.  Answers
    // false, the file left as it was, when it could not be written.
    bool commit();

private:
    std::unique_ptr<detail::PendingProfile> state_;  // none once committed, or when joined
    bool named_ = false;                             // the name reached a file
};

// ---- Folders, temporary files and names ----------------------------------
// The temporary folder is the host's ($TMPDIR when it is an absolute path,
// else /tmp) in the form the system writes paths: on the drive whose folder
// holds it ("C:\tmp\" with the default C: = /), else the host path itself;
// always with a trailing "\".  rt::resolvePath maps it back, also after the
// system upper-cases it.

// Answers the length (without NUL); the size needed (with NUL) when the
// buffer is too small.
uint32_t GetTempPathA(uint32_t size, Str& buffer);

// Forms pathName + "\" + up to three characters of prefix + four upper-case
// hexadecimal digits + ".TMP" into tempFileName.  With unique 0 the number is
// chosen so that the file is new, and the file is made empty (readable by
// its owner only); any other unique (its low 16 bits) only forms the name.
// Answers the number used, 0 on failure (no such folder, no rights, every
// number taken).
uint32_t GetTempFileNameA(const Str& pathName, const Str& prefix, uint32_t unique,
                          Str& tempFileName);

// The host keeps no short names: an existing path's short form is the path as
// given.  Answers its length, the size needed (with NUL) when the buffer is
// too small, 0 when the path does not exist.
uint32_t GetShortPathNameA(const Str& longPath, Str& shortPath, uint32_t size);

// "C:\WINDOWS" and "C:\WINDOWS\system32"; lengths as GetTempPathA.
uint32_t GetWindowsDirectoryA(Str& buffer, uint32_t size);
uint32_t GetSystemDirectoryA(Str& buffer, uint32_t size);

// The host's name as a NetBIOS name: up to the first ".", in upper case, at
// most 15 characters.  size: in, the buffer's size; out, the length (without
// NUL) on success, the size needed (with NUL) when the buffer is too small.
bool GetComputerNameA(Str& buffer, uint32_t& size);

// ---- Character sets ------------------------------------------------------
// OEM (code page 850) bytes to ANSI (Windows-1252) bytes and back, byte for
// byte over the runtime's tables (a character without a counterpart becomes
// its best fit, else "?").  dst receives as many bytes as src holds.
bool OemToCharA(std::string_view src, std::string& dst);
bool CharToOemA(std::string_view src, std::string& dst);

// ---- Waiting -------------------------------------------------------------
void Sleep(uint32_t milliseconds);

// ---- Windows of processes ------------------------------------------------
// Handles as the system holds them (32-bit).
using HWND = int32_t;
inline constexpr uint32_t GW_HWNDNEXT = 2;

// The list of top-level windows the functions below walk.  The host has none
// to offer: the default backend finds no windows.  Tests install a filled
// WindowList.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    virtual HWND findWindow(const Str* className, const Str* windowName) = 0;
    virtual HWND getWindow(HWND hwnd, uint32_t cmd) = 0;
    virtual HWND getParent(HWND hwnd) = 0;
    // Answers the thread; processId (when given) receives the process, 0 for
    // an unknown window.
    virtual uint32_t getWindowThreadProcessId(HWND hwnd, uint32_t* processId) = 0;
};

// Top-level windows in their order: the first is what FindWindowA without a
// class or title finds, GW_HWNDNEXT takes the next.  Class and title compare
// without case.
class WindowList : public WindowSystem {
public:
    struct Window {
        HWND hwnd = 0;
        HWND parent = 0;  // the owner; 0 for none
        uint32_t processId = 0;
        uint32_t threadId = 0;
        Str className;
        Str title;
    };
    std::vector<Window> windows;

    HWND findWindow(const Str* className, const Str* windowName) override;
    HWND getWindow(HWND hwnd, uint32_t cmd) override;
    HWND getParent(HWND hwnd) override;
    uint32_t getWindowThreadProcessId(HWND hwnd, uint32_t* processId) override;

private:
    const Window* find(HWND hwnd) const;
};

// Installs a backend (nullptr restores the one that finds no windows) and
// answers the previous one.
std::shared_ptr<WindowSystem> setWindowSystem(std::shared_ptr<WindowSystem> backend);

HWND FindWindowA(const Str* className, const Str* windowName);
HWND GetWindow(HWND hwnd, uint32_t cmd);
HWND GetParent(HWND hwnd);
uint32_t GetWindowThreadProcessId(HWND hwnd, uint32_t* processId);

}  // namespace win
