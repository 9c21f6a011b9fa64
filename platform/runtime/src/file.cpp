/*
 * Implements numbered file access in the manner of classic Basic on top of POSIX calls, along with
 * copying, renaming and deleting by path. Open() or OpenReserved() puts an OpenFile into a
 * process-wide table, the other numbered calls work on that entry, and Close() empties the slot.
 * Each entry keeps its own position and passes it to pread and pwrite, so the descriptor's
 * position plays no part there. Sharing is checked against the table for this process and through
 * byte locks for other ones. System errors leave as runtime error numbers.
 */
#include "rt/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <memory>

#include "rt/error.h"
#include "rt/faults.h"
#include "rt/path.h"
#include "rt/lasting.h"

namespace rt {

namespace {

using faults::Op;

// Slot 0 of the table stays empty, because opening rejects numbers below 1. That leaves 0 free to
// mean "no file" in FileGuard.
constexpr int16_t kMaxNumber = 511;
// FreeFile stops here; 256 to 511 can be opened only by naming the number.
constexpr int16_t kFreeFileMax = 255;
constexpr int32_t kDefaultRecordLength = 128;
constexpr int32_t kMaxRecordLength = 32767;
constexpr size_t kBlock = 64 * 1024;

// Share modes across processes: every open holds a shared lock on the bytes
// that stand for its access and for what it denies, far beyond any content.
// An open that wants to read tests whether anybody holds "deny read", and so
// on.  Open-file-description locks also tell two opens of one process apart.
constexpr off_t kLockBase = 0x7fff'ffff'ffff'0000;
// Offsets from kLockBase, one byte each, so kDenyWrite lies at kLockBase + 3. kReserved is apart
// from the four share bytes: OpenReserved locks it exclusively.
enum LockByte { kAccRead = 0, kAccWrite = 1, kDenyRead = 2, kDenyWrite = 3, kReserved = 4 };

// Holds the descriptor but has no destructor that closes it, so whoever takes an entry out of the
// table must close fd.
struct OpenFile {
    int fd = -1;
    OpenMode mode = OpenMode::Input;
    bool canRead = false;
    bool canWrite = false;
    bool denyRead = false;
    bool denyWrite = false;
    int32_t recordLength = 0;
    dev_t dev = 0;
    ino_t ino = 0;
    int64_t pos = 0;       // next byte, 0-based
    int64_t size = 0;      // length as last seen
    bool eofFlag = false;  // Binary and Random: the last Get came up short
    // Mirrors the file from bufStart to bufStart + buf.size(). An empty buffer forces the next
    // text read to go to the file.
    std::string buf;       // read cache for text reads
    int64_t bufStart = 0;
};

using FileTable = std::array<std::unique_ptr<OpenFile>, kMaxNumber + 1>;

// Never destroyed: a caller's global released at exit may still close its
// files.
FileTable& fileTable() {
    static FileTable* const files = lasting<FileTable>();
    return *files;
}

int32_t errorFor(int err) {
    switch (err) {
        case ENOENT:
            return 53;
        case ENOTDIR:
            return 76;
        case EEXIST:
            return 58;
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY:
        case EBUSY:
        case EAGAIN:
            return 70;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return 61;
        case EIO:
            return 57;
        case EMFILE:
        case ENFILE:
            return 67;
        case EXDEV:
            return 74;
        // Also catches every errno value not listed, so the result is a usable number in each
        // case.
        default:
            return 75;
    }
}

bool parentExists(const std::string& host) {
    const size_t slash = host.find_last_of('/');
    if (slash == std::string::npos) return true;
    // For "/a.txt" the slash is at 0, and cutting there would leave an empty string, which stat
    // rejects; the parent is the root.
    const std::string parent = slash == 0 ? std::string("/") : host.substr(0, slash);
    struct stat st {};
    return ::stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A missing file in a missing folder is "path not found", as the platform
// reports it.
[[noreturn]] void raiseErrno(int err, const std::string& host) {
    // err comes in as a parameter because the stat inside parentExists may overwrite errno.
    if (err == ENOENT && !parentExists(host)) raise(76);
    raise(errorFor(err));
}

// The caller picks the number for an empty path, since the same omission counts as 53 for a file
// to be read or deleted and as 75 for one to be written. A path that resolves to nothing is
// treated alike.
std::string hostPath(std::u16string_view path, int32_t errorWhenEmpty) {
    if (path.empty()) raise(errorWhenEmpty);
    std::string host = resolvePath(path);
    if (host.empty()) raise(errorWhenEmpty);
    return host;
}

// The reference is valid until the number is closed, as the table owns the object.
OpenFile& entry(int16_t n) {
    if (n < 1 || n > kMaxNumber || !fileTable()[n]) raise(52);
    return *fileTable()[n];
}

// Device and inode identify the file itself, so it is found under a second hard link or another
// spelling of its path as well.
const OpenFile* openedInProcess(dev_t dev, ino_t ino) {
    for (const auto& f : fileTable())
        if (f && f->dev == dev && f->ino == ino) return f.get();
    return nullptr;
}

// stat follows links, so a link counts as the file it points to. A name that cannot be examined
// counts as not open.
const OpenFile* openedInProcess(const std::string& host) {
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0) return nullptr;
    return openedInProcess(st.st_dev, st.st_ino);
}

bool lockHeldByOther(int fd, LockByte b) {
    struct flock fl {};
    // A write lock conflicts with shared locks too, so asking for one reveals either kind of
    // holder. The query itself takes no lock, and locks held through fd's own open file
    // description are not reported.
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kLockBase + b;
    fl.l_len = 1;
    if (::fcntl(fd, F_OFD_GETLK, &fl) != 0) return false;  // no lock support: nothing to honour
    return fl.l_type != F_UNLCK;
}

// Looks both ways: the wanted access against what others deny, and the wanted denials against the
// access others have. Reading while denying writes tests kDenyRead and kAccWrite.
bool othersDeny(int fd, bool read, bool write, bool denyRead, bool denyWrite) {
    return (read && lockHeldByOther(fd, kDenyRead)) || (write && lockHeldByOther(fd, kDenyWrite)) ||
           (denyRead && lockHeldByOther(fd, kAccRead)) ||
           (denyWrite && lockHeldByOther(fd, kAccWrite));
}

// Answers false when another holder took the byte in between.
bool holdLock(int fd, LockByte b) {
    struct flock fl {};
    fl.l_type = F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kLockBase + b;
    fl.l_len = 1;
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return true;
    // Only a conflict counts as failure. Where locks are not supported the open goes on, just as
    // lockHeldByOther then reports no holder.
    return errno != EAGAIN && errno != EACCES;
}

void closeQuietly(int fd) {
    if (fd >= 0) ::close(fd);
}

void refreshSize(OpenFile& f) {
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) raise(errorFor(errno));
    f.size = st.st_size;
}

bool atEnd(OpenFile& f) {
    // The remembered size is enough while pos lies before it. Only at the apparent end is the real
    // length fetched, so data appended meanwhile by another process is noticed.
    if (f.pos < f.size) return false;
    refreshSize(f);
    return f.pos >= f.size;
}

// Next byte of a text read, -1 at the end.
int peekByte(OpenFile& f) {
    // Leaves pos alone; the caller advances it. Any pos outside the cached range causes a refill,
    // so Seek needs no cache handling: with a full first block, pos 65535 is served from memory
    // and 65536 reads again.
    const int64_t end = f.bufStart + static_cast<int64_t>(f.buf.size());
    if (f.pos < f.bufStart || f.pos >= end) {
        f.buf.resize(kBlock);
        ssize_t got;
        do {
            got = ::pread(f.fd, f.buf.data(), kBlock, f.pos);
        } while (got < 0 && errno == EINTR);
        if (got < 0) {
            // The buffer was enlarged before the read, so it must be emptied or its filler would
            // later pass for file content. errno is saved before other calls can change it.
            const int err = errno;
            f.buf.clear();
            raise(errorFor(err));
        }
        f.buf.resize(static_cast<size_t>(got));
        f.bufStart = f.pos;
        if (got == 0) return -1;
    }
    // Going through unsigned char keeps the byte 0xFF at 255, distinct from the -1 that marks the
    // end.
    return static_cast<unsigned char>(f.buf[static_cast<size_t>(f.pos - f.bufStart)]);
}

// Returns only when all bytes are written. On an error pos still tells how far it got: 10 of 30
// bytes written at offset 100 leave pos at 110.
void writeAt(OpenFile& f, int64_t offset, std::string_view bytes) {
    // Other numbers open on the same file must not read stale bytes.
    for (const auto& other : fileTable())
        if (other && other->dev == f.dev && other->ino == f.ino) other->buf.clear();
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::pwrite(f.fd, bytes.data() + done, bytes.size() - done,
                                     static_cast<off_t>(offset + static_cast<int64_t>(done)));
        if (put < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            f.pos = offset + static_cast<int64_t>(done);
            raise(errorFor(err));
        }
        done += static_cast<size_t>(put);
    }
    f.pos = offset + static_cast<int64_t>(bytes.size());
    if (f.pos > f.size) f.size = f.pos;
}

// The mode is judged before the access: an Output file gives 54, a Binary one opened for writing
// alone gives 75.
void requireTextRead(const OpenFile& f) {
    if (f.mode != OpenMode::Input && f.mode != OpenMode::Binary) raise(54);
    if (!f.canRead) raise(75);
}

// A Random transfer may be shorter than the record or fill it exactly; Binary has no limit.
void requireRecords(const OpenFile& f, size_t size) {
    if (f.mode != OpenMode::Binary && f.mode != OpenMode::Random) raise(54);
    if (f.mode == OpenMode::Random && size > static_cast<size_t>(f.recordLength)) raise(59);
}

int64_t offsetOf(const OpenFile& f, int64_t position) {
    // Positions count from 1, in records for Random and in bytes otherwise. Record 3 with length
    // 128 starts at byte 256, while position 3 in Binary is byte 2.
    if (position < 1) raise(63);
    if (f.mode == OpenMode::Random) {
        // Dividing the limit keeps the test itself in range; the product below could otherwise
        // overflow a signed 64-bit value.
        if (position > std::numeric_limits<int64_t>::max() / f.recordLength) raise(63);
        return (position - 1) * f.recordLength;
    }
    return position - 1;
}

// flags is what open() gets, read and write are what the caller is granted, which can be less:
// {O_RDWR, false, true} opens for both, yet a Get on it raises 75.
struct Attempt {
    int flags;
    bool read;
    bool write;
};

}  // namespace

// Reserves nothing: a second call before the number is opened returns the same one.
int16_t FreeFile() {
    for (int16_t n = 1; n <= kFreeFileMax; ++n)
        if (!fileTable()[n]) return n;
    raise(67);
}

// Works from arguments to path, descriptor, sharing checks and truncation, and fills the table
// slot last, so a failure at any stage leaves the number unused.
void Open(std::u16string_view path, OpenMode mode, Access access, Lock lock, int16_t fileNumber,
          int32_t recordLength) {
    if (fileNumber < 1 || fileNumber > kMaxNumber) raise(52);
    if (fileTable()[fileNumber]) raise(55);
    // Only Random calculates with the record length, so the other modes store it unchecked.
    if (mode == OpenMode::Random) {
        if (recordLength == 0) recordLength = kDefaultRecordLength;
        if (recordLength < 1 || recordLength > kMaxRecordLength) raise(59);
    }

    // The openings to try, in order, with the access each one gives.
    std::array<Attempt, 3> attempts{};
    size_t count = 0;
    const bool records = mode == OpenMode::Binary || mode == OpenMode::Random;
    switch (mode) {
        case OpenMode::Input:
            if (access == Access::Write || access == Access::ReadWrite) raise(54);
            attempts[count++] = {O_RDONLY, true, false};
            break;
        case OpenMode::Output:
        case OpenMode::Append:
            if (access == Access::Read) raise(54);
            if (access == Access::ReadWrite) {
                attempts[count++] = {O_RDWR, true, true};
            } else {
                // Read access too, when the file allows it, so that the share
                // locks can be held.
                attempts[count++] = {O_RDWR, false, true};
                attempts[count++] = {O_WRONLY, false, true};
            }
            break;
        case OpenMode::Binary:
        case OpenMode::Random:
            switch (access) {
                case Access::Default:
                    // Default access settles for less: a file without write permission fails the
                    // first attempt, opens read-only with the second, and a later Put then raises
                    // 75.
                    attempts[count++] = {O_RDWR, true, true};
                    attempts[count++] = {O_RDONLY, true, false};
                    attempts[count++] = {O_WRONLY, false, true};
                    break;
                case Access::Read:
                    attempts[count++] = {O_RDONLY, true, false};
                    break;
                case Access::Write:
                    attempts[count++] = {O_RDWR, false, true};
                    attempts[count++] = {O_WRONLY, false, true};
                    break;
                case Access::ReadWrite:
                    attempts[count++] = {O_RDWR, true, true};
                    break;
            }
            break;
    }
    const bool denyRead = lock == Lock::LockRead || lock == Lock::LockReadWrite;
    const bool denyWrite = lock == Lock::LockWrite || lock == Lock::LockReadWrite;

    const std::string host = hostPath(path, 75);
    faults::check(Op::Open);

    struct stat st {};
    // The type is tested before open(), which could block on a pipe, and again by fstat on what
    // was really opened, since the name may have changed hands in between.
    if (::stat(host.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) raise(75);
    } else if (errno != ENOENT || mode == OpenMode::Input || (records && access == Access::Read)) {
        // Only a missing file may go on, and only when this open is able to create it.
        raiseErrno(errno, host);
    }

    int fd = -1;
    int firstError = 0;
    Attempt got{};
    for (size_t i = 0; i < count && fd < 0; ++i) {
        int flags = attempts[i].flags | O_CLOEXEC;
        if (attempts[i].write) flags |= O_CREAT;
        fd = ::open(host.c_str(), flags, 0666);
        if (fd >= 0) {
            got = attempts[i];
        } else if (firstError == 0) {
            // The first error is the one reported, as it belongs to the access really wanted and
            // not to a fallback.
            firstError = errno;
        }
    }
    if (fd < 0) raiseErrno(firstError, host);

    try {
        if (::fstat(fd, &st) != 0) raise(errorFor(errno));
        if (!S_ISREG(st.st_mode)) raise(75);
        // A file open in this program cannot be opened again to be rewritten.
        if ((mode == OpenMode::Output || mode == OpenMode::Append) &&
            openedInProcess(st.st_dev, st.st_ino))
            raise(55);
        // The same two-way test as othersDeny, made on the table. If another number holds the file
        // with denyWrite, an open that got write access ends in 70.
        for (const auto& f : fileTable()) {
            if (!f || f->dev != st.st_dev || f->ino != st.st_ino) continue;
            if ((f->denyRead && got.read) || (f->denyWrite && got.write) ||
                (denyRead && f->canRead) || (denyWrite && f->canWrite))
                raise(70);
        }
        if (othersDeny(fd, got.read, got.write, denyRead, denyWrite)) raise(70);
        // A shared lock needs a descriptor open for reading, so a write-only opening holds none.
        if ((got.flags & O_ACCMODE) != O_WRONLY) {
            if ((got.read && !holdLock(fd, kAccRead)) || (got.write && !holdLock(fd, kAccWrite)) ||
                (denyRead && !holdLock(fd, kDenyRead)) || (denyWrite && !holdLock(fd, kDenyWrite)))
                raise(70);
        }
        // Emptied here and not with O_TRUNC at the open, so that an Output refused by the checks
        // above leaves the old content intact.
        if (mode == OpenMode::Output) {
            if (::ftruncate(fd, 0) != 0) raise(errorFor(errno));
            st.st_size = 0;
        }
    } catch (...) {
        closeQuietly(fd);
        throw;
    }

    auto f = std::make_unique<OpenFile>();
    f->fd = fd;
    f->mode = mode;
    f->canRead = got.read;
    f->canWrite = got.write;
    f->denyRead = denyRead;
    f->denyWrite = denyWrite;
    f->recordLength = recordLength;
    f->dev = st.st_dev;
    f->ino = st.st_ino;
    f->size = st.st_size;
    // Append means starting at the length seen now; later writes go to pos and do not look for the
    // end again.
    f->pos = mode == OpenMode::Append ? st.st_size : 0;
    fileTable()[fileNumber] = std::move(f);
}

// Takes a file for exclusive use in Binary mode, creating it if needed. A name that is already
// held or is unsuitable gives 58, so a caller can tell that from other failures and try another
// name.
void OpenReserved(std::u16string_view path, int16_t fileNumber) {
    if (fileNumber < 1 || fileNumber > kMaxNumber) raise(52);
    if (fileTable()[fileNumber]) raise(55);
    const std::string host = hostPath(path, 75);
    faults::check(Op::Open);

    int fd = -1;
    bool made = false;
    // Another process may create or delete the name between the two opens. ENOENT followed by
    // EEXIST shows that, so the loop starts over and gives up with 58 once tries exceeds 100.
    for (int tries = 0; fd < 0; ++tries) {
        fd = ::open(host.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) break;
        // A link, or a file that is not ours to open, holds the name.
        if (errno == ELOOP || errno == EACCES || errno == EPERM || errno == EISDIR) raise(58);
        if (errno != ENOENT) raiseErrno(errno, host);
        fd = ::open(host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // A file created here by O_EXCL needs no owner or link check below; a found one does.
        made = fd >= 0;
        if (fd >= 0) break;
        if (errno != EEXIST) raiseErrno(errno, host);
        if (tries > 100) raise(58);
    }
    try {
        struct stat st {};
        if (::fstat(fd, &st) != 0) raise(errorFor(errno));
        if (!S_ISREG(st.st_mode)) raise(58);
        // A file found at the name is held only when it is this user's and
        // has no other name: one planted in a shared folder by someone else,
        // or a second name of another file, would take what is written.
        if (!made && (st.st_uid != ::geteuid() || st.st_nlink != 1)) raise(58);
        if (openedInProcess(st.st_dev, st.st_ino)) raise(58);
        // One exclusive lock decides between holders that try at once.
        struct flock fl {};
        // Unlike the shared locks this one excludes its own kind, so of two processes arriving
        // together one gets 58.
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = kLockBase + kReserved;
        fl.l_len = 1;
        if (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
            if (errno == EAGAIN || errno == EACCES) raise(58);
            raise(errorFor(errno));
        }
        // With all four flags set, even an ordinary open that merely reads the file is enough to
        // refuse.
        if (othersDeny(fd, true, true, true, true)) raise(58);
        if (!holdLock(fd, kAccRead) || !holdLock(fd, kAccWrite) || !holdLock(fd, kDenyRead) ||
            !holdLock(fd, kDenyWrite))
            raise(58);
        // The last holder may have deleted the name after this open: the
        // file held must still be the one the name names.
        struct stat now {};
        if (::lstat(host.c_str(), &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino)
            raise(58);

        auto f = std::make_unique<OpenFile>();
        f->fd = fd;
        f->mode = OpenMode::Binary;
        f->canRead = true;
        f->canWrite = true;
        f->denyRead = true;
        f->denyWrite = true;
        f->dev = st.st_dev;
        f->ino = st.st_ino;
        f->size = st.st_size;
        fileTable()[fileNumber] = std::move(f);
    } catch (...) {
        closeQuietly(fd);
        throw;
    }
}

// Deletes the name while the number stays usable until Close, because the content lives on as long
// as a descriptor refers to it. The path must still lead to the very file that is open, otherwise
// 53 is raised and nothing is deleted.
void KillOpen(int16_t fileNumber, std::u16string_view path) {
    const OpenFile& f = entry(fileNumber);
    const std::string host = hostPath(path, 53);
    struct stat st {};
    if (::lstat(host.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) raise(53);
        raise(errorFor(errno));
    }
    if (st.st_dev != f.dev || st.st_ino != f.ino) raise(53);
    faults::check(Op::Delete);
    if (::unlink(host.c_str()) != 0) {
        if (errno == ENOENT) raise(53);
        raise(errorFor(errno));
    }
}

// Leaves an empty file at the path without using a file number. A file it has to create is
// accessible to its owner alone, by mode 0600.
void MakeEmpty(std::u16string_view path) {
    const std::string host = hostPath(path, 75);
    faults::check(Op::Open);
    int fd = -1;
    for (int tries = 0; fd < 0; ++tries) {
        // O_NONBLOCK keeps a pipe without a reader from holding up the open; it fails with ENXIO
        // instead, which becomes 75.
        fd = ::open(host.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) break;
        if (errno == ELOOP) raise(58);
        if (errno != ENOENT) raiseErrno(errno, host);
        fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) break;
        if (errno != EEXIST) raiseErrno(errno, host);
        if (tries > 100) raise(58);
    }
    try {
        struct stat st {};
        if (::fstat(fd, &st) != 0) raise(errorFor(errno));
        if (!S_ISREG(st.st_mode)) raise(75);
        if (openedInProcess(st.st_dev, st.st_ino)) raise(55);
        if (othersDeny(fd, false, true, false, false)) raise(70);
        if (::ftruncate(fd, 0) != 0) raise(errorFor(errno));
    } catch (...) {
        closeQuietly(fd);
        throw;
    }
    if (::close(fd) != 0 && errno == EIO) raise(57);
}

void Close(int16_t fileNumber) {
    if (fileNumber < 1 || fileNumber > kMaxNumber) raise(52);
    // The slot is emptied before the descriptor is closed, so the number is free again even when
    // 57 is raised. Closing an unused number does nothing.
    std::unique_ptr<OpenFile> f = std::move(fileTable()[fileNumber]);
    if (!f) return;
    // Of the errors close can give, only EIO is passed on, as it can mean that written data was
    // lost.
    if (::close(f->fd) != 0 && errno == EIO) raise(57);
}

// A failing close does not keep the rest open: every number is tried, and the first failure is
// raised at the end.
void CloseAll() {
    int32_t failure = 0;
    for (int16_t n = 1; n <= kMaxNumber; ++n) {
        if (!fileTable()[n]) continue;
        try {
            Close(n);
        } catch (const Error& e) {
            if (failure == 0) failure = e.number();
        }
    }
    if (failure != 0) raise(failure);
}

// Input looks at the position, whereas Binary and Random report whether the last Get came up
// short. After a Get of exactly the last record the answer is therefore still False; the next Get
// turns it True.
bool Eof(int16_t fileNumber) {
    OpenFile& f = entry(fileNumber);
    switch (f.mode) {
        case OpenMode::Input:
            return atEnd(f);
        case OpenMode::Binary:
        case OpenMode::Random:
            return f.eofFlag;
        default:
            raise(54);
    }
}

// Asks the system each time, since others may have changed the file. A length above 2147483647
// does not fit the result and raises 6.
int32_t LOF(int16_t fileNumber) {
    OpenFile& f = entry(fileNumber);
    refreshSize(f);
    if (f.size > std::numeric_limits<int32_t>::max()) raise(6);
    return static_cast<int32_t>(f.size);
}

int64_t Seek(int16_t fileNumber) {
    const OpenFile& f = entry(fileNumber);
    // The inverse of offsetOf: pos 256 with record length 128 gives record 3.
    if (f.mode == OpenMode::Random) return f.pos / f.recordLength + 1;
    return f.pos + 1;
}

// A position past the end is accepted; a write there extends the file. The flag is cleared because
// it described a read at the old place.
void Seek(int16_t fileNumber, int64_t position) {
    OpenFile& f = entry(fileNumber);
    f.pos = offsetOf(f, position);
    f.eofFlag = false;
}

// For Random this is the number of the record last transferred: Get on record 3 of length 128
// leaves pos at 384, which gives 3. Input, Output and Append count whole blocks of 128 bytes, so
// pos 300 gives 2.
int64_t Loc(int16_t fileNumber) {
    const OpenFile& f = entry(fileNumber);
    switch (f.mode) {
        case OpenMode::Binary:
            return f.pos;
        case OpenMode::Random:
            return f.pos / f.recordLength;
        default:
            return f.pos / 128;
    }
}

// A line ends at CR LF, a lone CR, a lone LF or the end of the file, and the terminator is
// consumed but not returned. Starting at the end raises 62, so an empty result means an empty
// line.
Str LineInput(int16_t fileNumber) {
    OpenFile& f = entry(fileNumber);
    requireTextRead(f);
    faults::check(Op::Read);
    if (atEnd(f)) raise(62);
    std::string line;
    for (;;) {
        const int c = peekByte(f);
        if (c < 0) break;
        ++f.pos;
        if (c == '\r') {
            // When CR is the last byte of the cached block, this call loads the next one, so a
            // pair split across blocks still counts as one line end.
            if (peekByte(f) == '\n') ++f.pos;
            break;
        }
        if (c == '\n') break;
        line.push_back(static_cast<char>(c));
    }
    if (f.mode == OpenMode::Binary) f.eofFlag = atEnd(f);
    return fromAnsi(line);
}

Str InputChars(int16_t fileNumber, int32_t count) {
    OpenFile& f = entry(fileNumber);
    requireTextRead(f);
    if (count < 0) raise(5);
    faults::check(Op::Read);
    // count is in bytes, before the conversion to text. The length is refreshed only if the known
    // one is too small; asking for 5 with 3 left raises 62 and leaves pos where it was.
    if (f.pos + count > f.size) {
        refreshSize(f);
        if (f.pos + count > f.size) raise(62);
    }
    std::string bytes;
    bytes.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const int c = peekByte(f);
        if (c < 0) raise(62);  // cut short under us
        bytes.push_back(static_cast<char>(c));
        ++f.pos;
    }
    if (f.mode == OpenMode::Binary) f.eofFlag = atEnd(f);
    return fromAnsi(bytes);
}

void PrintNoNewline(int16_t fileNumber, std::u16string_view text) {
    OpenFile& f = entry(fileNumber);
    if (f.mode != OpenMode::Output && f.mode != OpenMode::Append) raise(54);
    faults::check(Op::Write);
    writeAt(f, f.pos, toAnsi(text));
}

void Print(int16_t fileNumber, std::u16string_view text) {
    OpenFile& f = entry(fileNumber);
    if (f.mode != OpenMode::Output && f.mode != OpenMode::Append) raise(54);
    faults::check(Op::Write);
    // Text and line end are joined first and go out through one writeAt call.
    std::string bytes = toAnsi(text);
    bytes += "\r\n";
    writeAt(f, f.pos, bytes);
}

namespace {

// The size of bytes on entry is the amount wanted. The buffer is not shortened when less arrives,
// so the returned count tells how much of it is file content.
int32_t getAt(OpenFile& f, int64_t offset, std::string& bytes) {
    requireRecords(f, bytes.size());
    if (!f.canRead) raise(75);
    faults::check(Op::Read);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(f.fd, bytes.data() + done, bytes.size() - done,
                                    static_cast<off_t>(offset + static_cast<int64_t>(done)));
        if (got < 0) {
            if (errno == EINTR) continue;
            raise(errorFor(errno));
        }
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    f.eofFlag = done < bytes.size();
    // Random moves on by a whole record however little was read: 10 bytes at offset 256 with
    // length 128 leave pos at 384. Binary moves by the bytes that arrived.
    f.pos = offset + (f.mode == OpenMode::Random ? f.recordLength : static_cast<int64_t>(done));
    return static_cast<int32_t>(done);
}

void putAt(OpenFile& f, int64_t offset, std::string_view bytes) {
    requireRecords(f, bytes.size());
    if (!f.canWrite) raise(75);
    faults::check(Op::Write);
    f.eofFlag = false;
    writeAt(f, offset, bytes);
    // writeAt stops after the last byte written, so a short record needs this step to the next
    // one; the rest of the record is not written.
    if (f.mode == OpenMode::Random) f.pos = offset + f.recordLength;
}

}  // namespace

int32_t Get(int16_t fileNumber, int64_t position, std::string& bytes) {
    OpenFile& f = entry(fileNumber);
    // Comes before offsetOf so that a wrong mode gives 54 even if the position is bad too.
    requireRecords(f, bytes.size());
    return getAt(f, offsetOf(f, position), bytes);
}

int32_t Get(int16_t fileNumber, std::string& bytes) {
    OpenFile& f = entry(fileNumber);
    return getAt(f, f.pos, bytes);
}

void Put(int16_t fileNumber, int64_t position, std::string_view bytes) {
    OpenFile& f = entry(fileNumber);
    requireRecords(f, bytes.size());
    putAt(f, offsetOf(f, position), bytes);
}

void Put(int16_t fileNumber, std::string_view bytes) {
    OpenFile& f = entry(fileNumber);
    putAt(f, f.pos, bytes);
}

FileGuard& FileGuard::operator=(FileGuard&& o) noexcept {
    if (this != &o) {
        // The file held so far is closed before the new number is taken over. Setting the source
        // to 0 leaves one owner, so the number is closed once.
        reset();
        number_ = o.number_;
        o.number_ = 0;
    }
    return *this;
}

FileGuard FileGuard::open(std::u16string_view path, OpenMode mode, Access access, Lock lock,
                          int32_t recordLength) {
    const int16_t n = FreeFile();
    // If this raises, no guard exists yet, and none is needed, since a failed Open leaves the slot
    // empty.
    Open(path, mode, access, lock, n, recordLength);
    return FileGuard(n);
}

void FileGuard::reset() noexcept {
    const int16_t n = release();
    if (n == 0) return;
    // An exception leaving a noexcept function would end the program, so a failed close goes
    // unreported here.
    try {
        Close(n);
    } catch (...) {
    }
}

void FileCopy(std::u16string_view src, std::u16string_view dst) {
    const std::string from = hostPath(src, 53);
    const std::string to = hostPath(dst, 75);

    faults::check(Op::Open);
    // Not blocking: a pipe would hold the open until someone wrote into it.
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0) raiseErrno(errno, from);
    int out = -1;
    bool created = false;
    try {
        struct stat st {};
        if (::fstat(in, &st) != 0) raise(errorFor(errno));
        if (!S_ISREG(st.st_mode)) raise(75);
        if (openedInProcess(st.st_dev, st.st_ino)) raise(70);
        if (othersDeny(in, true, false, false, false)) raise(70);
        struct stat dt {};
        // This has to be settled before the truncation below, which would empty the source if both
        // paths lead to one file.
        if (::stat(to.c_str(), &dt) == 0) {
            // The same file: its content already is the source's.
            if (dt.st_dev == st.st_dev && dt.st_ino == st.st_ino) {
                ::close(in);
                return;
            }
            if (!S_ISREG(dt.st_mode)) raise(75);
            if (openedInProcess(dt.st_dev, dt.st_ino)) raise(70);
        }

        faults::check(Op::Open);
        // The mode applies only to a newly created file, reduced by the umask. O_TRUNC is left out
        // because the lock test must come before any content is dropped.
        out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, st.st_mode & 0777);
        if (out < 0) raiseErrno(errno, to);
        created = true;
        if (othersDeny(out, false, true, false, false)) {
            created = false;  // somebody else's file: leave it alone
            raise(70);
        }
        if (::ftruncate(out, 0) != 0) raise(errorFor(errno));

        std::string block(kBlock, '\0');
        for (;;) {
            faults::check(Op::Read);
            const ssize_t got = ::read(in, block.data(), block.size());
            if (got < 0) {
                if (errno == EINTR) continue;
                raise(errorFor(errno));
            }
            if (got == 0) break;
            faults::check(Op::Write);
            size_t done = 0;
            // write may take fewer bytes than offered, so the rest is sent from done onwards.
            while (done < static_cast<size_t>(got)) {
                const ssize_t put =
                    ::write(out, block.data() + done, static_cast<size_t>(got) - done);
                if (put < 0) {
                    if (errno == EINTR) continue;
                    raise(errorFor(errno));
                }
                done += static_cast<size_t>(put);
            }
        }
        const int closed = ::close(out);
        // Reset before the raise, or the handler would close the same descriptor number again,
        // which may belong to another file by then.
        out = -1;
        if (closed != 0 && errno == EIO) raise(57);
        ::close(in);
    } catch (...) {
        closeQuietly(out);
        closeQuietly(in);
        // No half copy is left looking like a whole one.
        if (created) ::unlink(to.c_str());
        throw;
    }
}

void Kill(std::u16string_view path) {
    const std::string host = hostPath(path, 53);
    struct stat st {};
    if (::lstat(host.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) raise(53);
        raise(errorFor(errno));
    }
    if (S_ISDIR(st.st_mode)) raise(75);
    // lstat and unlink treat a link as itself, while this test follows it, so a link to a file
    // open here is refused as well.
    if (openedInProcess(host)) raise(75);
    faults::check(Op::Delete);
    if (::unlink(host.c_str()) != 0) {
        if (errno == ENOENT) raise(53);
        raise(errorFor(errno));
    }
}

namespace {

// Follows links, and reports a path that runs through a non-folder as 53, where errorFor alone
// would give 76.
struct stat statOf(std::u16string_view path) {
    const std::string host = hostPath(path, 53);
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) raise(53);
        raise(errorFor(errno));
    }
    return st;
}

}  // namespace

int32_t FileLen(std::u16string_view path) {
    const struct stat st = statOf(path);
    if (S_ISDIR(st.st_mode)) return 0;
    if (st.st_size > std::numeric_limits<int32_t>::max()) raise(6);
    return static_cast<int32_t>(st.st_size);
}

int32_t GetAttr(std::u16string_view path) {
    const struct stat st = statOf(path);
    int32_t attr = S_ISDIR(st.st_mode) ? vbDirectory : vbNormal;
    // Read-only means that no class of user has a write bit: 0444 qualifies, 0644 does not.
    if ((st.st_mode & 0222) == 0) attr |= vbReadOnly;
    return attr;
}

// The file a rename moves: 53 when it is missing, 75 while this process
// has it open.
static struct stat renameSource(const std::string& from) {
    struct stat st {};
    if (::lstat(from.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) raise(53);
        raise(errorFor(errno));
    }
    if (openedInProcess(from)) raise(75);
    return st;
}

void Name(std::u16string_view oldPath, std::u16string_view newPath) {
    const std::string from = hostPath(oldPath, 53);
    const std::string to = hostPath(newPath, 75);
    const struct stat st = renameSource(from);
    struct stat nt {};
    if (::lstat(to.c_str(), &nt) == 0) {
        if (nt.st_dev == st.st_dev && nt.st_ino == st.st_ino) return;  // the same file
        raise(58);
    }
    faults::check(Op::Rename);
    // The flag makes the kernel refuse a target that appeared after the lstat above; EEXIST then
    // becomes 58.
    int done = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    // Where the flag is not supported, the plain rename takes over, with the earlier lstat as the
    // check for an existing target.
    if (done != 0 && (errno == EINVAL || errno == ENOSYS))
        done = ::rename(from.c_str(), to.c_str());
    // Judged by the target path: the source was found above, so ENOENT points to a missing target
    // folder and becomes 76.
    if (done != 0) raiseErrno(errno, to);
}

// Unlike Name, puts the file over an existing one. rename swaps the entry in one step, so there is
// no moment without a file at the target name.
void NameReplacing(std::u16string_view oldPath, std::u16string_view newPath) {
    const std::string from = hostPath(oldPath, 53);
    const std::string to = hostPath(newPath, 75);
    const struct stat st = renameSource(from);
    struct stat nt {};
    if (::lstat(to.c_str(), &nt) == 0) {
        if (nt.st_dev == st.st_dev && nt.st_ino == st.st_ino) return;  // the same file
        if (S_ISDIR(nt.st_mode) || openedInProcess(to)) raise(75);
    }
    faults::check(Op::Rename);
    if (::rename(from.c_str(), to.c_str()) != 0) raiseErrno(errno, to);
}

// Answers true only when both paths lead to one existing file; two equal paths to a missing file
// give false, as does any error.
bool sameFile(std::u16string_view a, std::u16string_view b) noexcept {
    try {
        if (a.empty() || b.empty()) return false;
        const std::string ha = resolvePath(a);
        const std::string hb = resolvePath(b);
        struct stat sa {}, sb {};
        if (ha.empty() || hb.empty() || ::stat(ha.c_str(), &sa) != 0 || ::stat(hb.c_str(), &sb) != 0) return false;
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    } catch (...) {
        return false;
    }
}

// Writes the bytes to a temporary file, flushes it and renames it over the target, so a reader
// finds either the old content or the new. Up to the rename a failure leaves the target as it was
// and removes the temporary file.
void replaceFileAtomically(std::u16string_view path, std::string_view bytes) {
    const std::string host = hostPath(path, 75);
    struct stat st {};
    const bool exists = ::stat(host.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) raiseErrno(errno, host);
    if (exists) {
        if (!S_ISREG(st.st_mode)) raise(75);
        if (openedInProcess(st.st_dev, st.st_ino)) raise(70);
        const int probe = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
        if (probe >= 0) {
            const bool denied = othersDeny(probe, false, true, false, false);
            ::close(probe);
            if (denied) raise(70);
        }
    }

    const size_t slash = host.find_last_of('/');
    // The temporary file goes into the target's own folder, because rename does not work across
    // file systems. "/a/b.txt" splits into "/a/" and "b.txt".
    const std::string folder =
        slash == std::string::npos ? std::string() : host.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? host : host.substr(slash + 1);

    faults::check(Op::Open);
    static unsigned counter = 0;
    std::string temp;
    int fd = -1;
    for (int tries = 0; fd < 0; ++tries) {
        // Process 42 on its first try for b.txt uses ".b.txt.42-1.tmp". The counter rises with
        // each try, so a name already taken is followed by a different one.
        temp = folder + "." + base + "." + std::to_string(::getpid()) + "-" +
               std::to_string(++counter) + ".tmp";
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || tries > 100)) raiseErrno(errno, host);
    }
    try {
        // The rename brings in a new inode, so the permission bits of the old file have to be
        // carried over by hand.
        if (exists && ::fchmod(fd, st.st_mode & 07777) != 0) raise(errorFor(errno));
        faults::check(Op::Write);
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (put < 0) {
                if (errno == EINTR) continue;
                raise(errorFor(errno));
            }
            done += static_cast<size_t>(put);
        }
        // The content must reach the disk before the name points to it, or a crash could leave the
        // target name on an incomplete file.
        if (::fsync(fd) != 0) raise(errorFor(errno));
        const int closed = ::close(fd);
        fd = -1;
        // Here every close error counts, since the old file is still in place and can be kept.
        if (closed != 0) raise(errorFor(errno));
        faults::check(Op::Rename);
        if (::rename(temp.c_str(), host.c_str()) != 0) raise(errorFor(errno));
    } catch (...) {
        closeQuietly(fd);
        ::unlink(temp.c_str());
        throw;
    }
}

// An existing name is 75 here and not the 58 of errorFor. ENOENT can only concern the folders
// above, hence 76.
void MkDir(std::u16string_view path) {
    const std::string host = hostPath(path, 75);
    if (::mkdir(host.c_str(), 0777) != 0) {
        if (errno == EEXIST) raise(75);
        if (errno == ENOENT) raise(76);
        raise(errorFor(errno));
    }
}

// Removes empty folders only; one with content gives 75.
void RmDir(std::u16string_view path) {
    const std::string host = hostPath(path, 76);
    faults::check(Op::Delete);
    if (::rmdir(host.c_str()) != 0) {
        switch (errno) {
            case ENOENT:
            case ENOTDIR:
                raise(76);
            case ENOTEMPTY:
            case EEXIST:
            case EINVAL:
                raise(75);
            default:
                raise(errorFor(errno));
        }
    }
}

// Folders count as existing too, since no type is tested. A link whose target is gone does not,
// because stat follows it.
bool fileExists(std::u16string_view path) noexcept {
    try {
        if (path.empty()) return false;
        const std::string host = resolvePath(path);
        struct stat st {};
        return !host.empty() && ::stat(host.c_str(), &st) == 0;
    } catch (...) {
        return false;
    }
}

}  // namespace rt
