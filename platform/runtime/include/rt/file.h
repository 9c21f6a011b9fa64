// The runtime's files: the table of numbered open files and the file
// functions, raising the runtime's error numbers as the system's code expects
// (52 bad file number, 53 not found, 54 bad mode, 55 already open, 58 already
// exists, 61 disk full, 62 input past end, 63 bad record number, 67 too many
// files, 70 permission denied or locked, 75 path/file access, 76 path not
// found).  Every path goes through rt::resolvePath.  Text files are
// Windows-1252; Print ends lines with CR LF.  One thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rt/text.h"

namespace rt {

enum class OpenMode { Input, Output, Append, Binary, Random };
// Default: Read for Input, Write for Output and Append, and for Binary and
// Random read-write, else read-only, else write-only, whichever opens.
enum class Access { Default, Read, Write, ReadWrite };
// What the open denies to every other open of the same file, in this process
// or another.
enum class Lock { Shared, LockRead, LockWrite, LockReadWrite };

// File numbers run from 1 to 511; FreeFile answers the lowest free one from 1
// to 255 (67 when none is free).
int16_t FreeFile();

// Opens a file under a number.  Input needs an existing file (53); Output
// creates or empties it; Append creates it or goes to its end; Binary and
// Random create it unless opened for reading only.  A number in use raises
// 55, as does Output or Append of a file this process holds open already; an
// open that another holder's lock denies (or whose lock denies another
// holder's access) raises 70 and leaves the file untouched.  A folder or a
// device raises 75.  recordLength is the record size of Random (default 128).
void Open(std::u16string_view path, OpenMode mode, Access access, Lock lock, int16_t fileNumber,
          int32_t recordLength = 0);
inline void Open(std::u16string_view path, OpenMode mode, int16_t fileNumber) {
    Open(path, mode, Access::Default, Lock::Shared, fileNumber);
}

// Opens a file under a number to hold its name for this holder alone:
// Binary with read-write access, every other open denied, here or in another
// process.  The file is made when absent (exclusively, so no two holders make
// it), and never opened through a link at its last component.  A name that
// is in use raises 58: held by another holder, a link, something other than
// a plain file, a file of another user or with another name, or a file this
// holder may not open.  Other failures (no
// folder, no rights in it, disk full) raise their own numbers.
void OpenReserved(std::u16string_view path, int16_t fileNumber);
// Deletes path while the file open under fileNumber stays open and locked,
// so that nobody can take the name in between; only when path still names
// that file (53 when it no longer does).
void KillOpen(int16_t fileNumber, std::u16string_view path);
// Empties the file at path, or makes it (exclusively) when absent; never
// through a link at its last component (58).  75 for what is not a plain
// file, 55 when this process holds it open, 70 when another holder's lock
// denies writing.
void MakeEmpty(std::u16string_view path);

// Closing a number that is not open does nothing; 0 or above 511 raises 52.
void Close(int16_t fileNumber);
void CloseAll();

// Input (and text reads of Binary): true once the position is at the end of
// the file, so right after the last line has been read.  Binary and Random:
// true after a Get that could not fill its buffer.  Output and Append: 54.
bool Eof(int16_t fileNumber);
// Length of the file in bytes (6 above 2^31 - 1).
int32_t LOF(int16_t fileNumber);
// Next position, 1-based: a byte, or a record for Random.
int64_t Seek(int16_t fileNumber);
// Moves to a position, 1-based (63 below 1).  Past the end is allowed.
void Seek(int16_t fileNumber, int64_t position);
// Binary: the last byte read or written; Random: the last record; text modes:
// the byte position divided by 128.
int64_t Loc(int16_t fileNumber);

// Input or Binary.  A line ends at CR LF, a lone CR or a lone LF, which is
// consumed and not kept; a last line without line end is answered whole.  62
// at the end of the file.
Str LineInput(int16_t fileNumber);
// Input or Binary: the next count characters (bytes), line ends included; 62
// when fewer remain (nothing is consumed then).
Str InputChars(int16_t fileNumber, int32_t count);

// Output or Append: the text in Windows-1252, followed by CR LF / not.
void Print(int16_t fileNumber, std::u16string_view text);
void PrintNoNewline(int16_t fileNumber, std::u16string_view text);

// Binary and Random.  Get reads bytes.size() bytes at a 1-based position (a
// record number for Random) or at the current position; at the end of the
// file it reads what there is, leaves the rest of bytes unchanged, sets Eof and
// answers the number of bytes read.  Put writes the bytes, growing the file.
// A buffer larger than the record length of Random raises 59; a Get on a file
// opened for writing only, or a Put on one opened for reading only, 75.
int32_t Get(int16_t fileNumber, int64_t position, std::string& bytes);
int32_t Get(int16_t fileNumber, std::string& bytes);
void Put(int16_t fileNumber, int64_t position, std::string_view bytes);
void Put(int16_t fileNumber, std::string_view bytes);

// Makes sure a file number is closed when the guard goes out of scope;
// errors of that close are ignored.
class FileGuard {
  public:
    FileGuard() noexcept = default;
    explicit FileGuard(int16_t fileNumber) noexcept : number_(fileNumber) {}
    FileGuard(FileGuard&& o) noexcept : number_(o.number_) { o.number_ = 0; }
    FileGuard& operator=(FileGuard&& o) noexcept;
    FileGuard(const FileGuard&) = delete;
    FileGuard& operator=(const FileGuard&) = delete;
    ~FileGuard() { reset(); }

    // Opens under FreeFile() and guards the number.
    static FileGuard open(std::u16string_view path, OpenMode mode, Access access = Access::Default,
                          Lock lock = Lock::Shared, int32_t recordLength = 0);

    int16_t number() const noexcept { return number_; }
    // Stops guarding; the file stays open.
    int16_t release() noexcept {
        int16_t n = number_;
        number_ = 0;
        return n;
    }
    // Closes now.
    void reset() noexcept;

  private:
    int16_t number_ = 0;
};

// File functions.
// GetAttr flags.
inline constexpr int32_t vbNormal = 0;
inline constexpr int32_t vbReadOnly = 1;
inline constexpr int32_t vbDirectory = 16;

// Copies a file over dst (replaced when it exists).  53 when src is missing,
// 76 when dst's folder is, 70 when either is open in this process.  A copy that
// fails part-way removes the incomplete dst.
void FileCopy(std::u16string_view src, std::u16string_view dst);
// Deletes a file: 53 when missing, 75 for a folder or a file open in this
// process.  Wildcards are not expanded.
void Kill(std::u16string_view path);
// Bytes of a file (0 for a folder), 53 when missing.
int32_t FileLen(std::u16string_view path);
// vbDirectory for a folder, vbReadOnly for a file nobody may write, otherwise
// vbNormal; 53 when missing.
int32_t GetAttr(std::u16string_view path);
// Renames a file or folder: 53 when missing, 58 when newPath exists, 74 across
// file systems, 75 when the file is open in this process.
void Name(std::u16string_view oldPath, std::u16string_view newPath);
// Writes bytes to a new file in path's folder and renames it over path, so a
// reader sees the old file or the new one, never a part; a failure leaves the
// old file as it was.  An existing file keeps its permissions.
void replaceFileAtomically(std::u16string_view path, std::string_view bytes);
// Renames a file over newPath, which is replaced when it exists (a reader
// sees the old file or the new one): 53 when oldPath is missing, 75 when
// newPath is a folder or either file is open in this process.
void NameReplacing(std::u16string_view oldPath, std::u16string_view newPath);
// Both paths reach one and the same file (device and inode), whatever their
// spelling or the links on the way.  Never raises.
bool sameFile(std::u16string_view a, std::u16string_view b) noexcept;
// 75 when the folder exists, 76 when its parent does not.
void MkDir(std::u16string_view path);
// 76 when missing, 75 when not empty.
void RmDir(std::u16string_view path);
// The path names an existing file or folder.  Never raises.
bool fileExists(std::u16string_view path) noexcept;

}  // namespace rt
