// The five entry points over the implode core.  Handles index a table of
// open descriptors; nothing here lets an exception out.
#include "pkware/pkdclvb.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "pkware/implode.h"
#include "rt/path.h"
#include "rt/text.h"

#define PKDCL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// A file created for writing is written beside its target and renamed over
// it once a compression into it is complete (or at its close, when nothing
// was compressed into it); a failed compression leaves the target as it was.
// An empty target of its own (a reserved temporary file, above all) is
// written in place and emptied again on failure: replacing a file by
// renaming makes the file system write the new one out at once.
struct OpenFile {
    int fd;
    bool writable;
    std::string temp;    // the file written, beside the target
    std::string target;  // the file it replaces
    bool inPlace = false;
    bool placed = false;
    bool failed = false;
    OpenFile(int f, bool w) : fd(f), writable(w) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (inPlace && failed && ::ftruncate(fd, 0) != 0) {
            // Nothing more can be done: the caller was told of the failure.
        }
        ::close(fd);
        if (temp.empty() || placed) return;
        if (failed || ::rename(temp.c_str(), target.c_str()) != 0) ::unlink(temp.c_str());
    }
    bool place() {
        if (temp.empty() || placed) return true;
        placed = ::rename(temp.c_str(), target.c_str()) == 0;
        return placed;
    }
};

// Shared so that a close racing a compression leaves the descriptor valid
// until the compression is done with it.
std::mutex gMutex;
std::map<int32_t, std::shared_ptr<OpenFile>> gFiles;
int32_t gNext = 1;

int32_t addFile(std::shared_ptr<OpenFile> file) {
    std::lock_guard lock(gMutex);
    while (gFiles.count(gNext)) gNext = gNext == INT32_MAX ? 1 : gNext + 1;
    const int32_t h = gNext;
    gNext = gNext == INT32_MAX ? 1 : gNext + 1;
    gFiles.emplace(h, std::move(file));
    return h;
}

std::shared_ptr<OpenFile> findFile(int32_t h) {
    std::lock_guard lock(gMutex);
    auto it = gFiles.find(h);
    return it == gFiles.end() ? nullptr : it->second;
}

// Host path of an ANSI system path; empty when there is none.
std::string hostPath(const char* ansi) {
    if (!ansi || !*ansi) return {};
    return rt::resolvePath(rt::fromAnsi(ansi));
}

bool readAll(int fd, std::vector<uint8_t>& out) {
    uint8_t buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        out.insert(out.end(), buf, buf + n);
    }
}

bool writeAll(int fd, const uint8_t* p, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

uint32_t clamp32(uint64_t v) { return v > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(v); }

// Regular files only, as the platform's own open does not hand out folders;
// nor a device, which could feed the read without end, or a pipe, whose
// open would wait for a writer.
int openForReading(const std::string& path) {
    if (path.empty()) return -1;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The file a write to `path` replaces: the target of a link, itself else.
std::string replacedFile(const std::string& path) {
    std::string target = path;
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        target = real;
        std::free(real);
    }
    return target;
}

// A new file beside `path`, so that renaming it over `path` stays in one
// folder; it takes the permission bits of the file it will replace.
int createTemporary(const std::string& path, std::string& tmpName) {
    static std::atomic<unsigned> counter{0};
    struct stat old {};
    const bool replaces = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmpName = path + ".~" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        int fd = ::open(tmpName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replaces ? 0600 : 0666);
        if (fd >= 0 && replaces && ::fchmod(fd, old.st_mode & 07777) != 0) {
            ::close(fd);
            ::unlink(tmpName.c_str());
            return -1;
        }
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The target for writing in place: an empty regular file of this user with
// no other name, reached without a link; -1 otherwise.
int openEmptyInPlace(const std::string& target) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0 && st.st_nlink == 1 &&
        st.st_uid == ::geteuid())
        return fd;
    ::close(fd);
    return -1;
}

int16_t extract(const char* source, const char* destination, uint32_t* bytesWritten) {
    const std::string src = hostPath(source);
    const std::string named = hostPath(destination);
    const std::string dst = named.empty() ? named : replacedFile(named);
    const int in = openForReading(src);
    if (in < 0) return PKDCL_OPEN_ERROR;
    std::vector<uint8_t> stream;
    const bool read = readAll(in, stream);
    ::close(in);
    if (!read) return PKDCL_READ_ERROR;
    if (dst.empty()) return PKDCL_CREATE_ERROR;

    // Removed again unless renamed into place, whatever happens meanwhile.
    struct Temporary {
        std::string name;
        int fd = -1;
        bool kept = false;
        ~Temporary() {
            if (fd >= 0) ::close(fd);
            if (!kept && !name.empty()) ::unlink(name.c_str());
        }
    } tmp;
    tmp.fd = createTemporary(dst, tmp.name);
    if (tmp.fd < 0) {
        tmp.name.clear();
        return PKDCL_CREATE_ERROR;
    }
    uint64_t written = 0;
    pkware::ExplodeStatus st = pkware::explode(stream, [&](const uint8_t* p, size_t n) {
        written += n;
        return writeAll(tmp.fd, p, n);
    });
    if (st == pkware::ExplodeStatus::SinkFailed) return PKDCL_WRITE_ERROR;
    if (st != pkware::ExplodeStatus::Ok) return PKDCL_BAD_DATA;
    const int fd = tmp.fd;
    tmp.fd = -1;
    if (::close(fd) != 0) return PKDCL_WRITE_ERROR;
    if (::rename(tmp.name.c_str(), dst.c_str()) != 0) return PKDCL_CREATE_ERROR;
    tmp.kept = true;
    if (bytesWritten) *bytesWritten = clamp32(written);
    return PKDCL_OK;
}

int32_t compress(int32_t inHandle, int32_t outHandle, int32_t dictSize, int32_t literalMode, uint32_t* bytesRead,
                 uint32_t* bytesWritten) {
    auto in = findFile(inHandle);
    auto out = findFile(outHandle);
    // Whatever fails from here on leaves the file it replaces as it was.
    if (out && out->writable) out->failed = true;
    if (dictSize != 1024 && dictSize != 2048 && dictSize != 4096) return PKDCL_INVALID_DICTSIZE;
    if (literalMode != pkware::kBinary && literalMode != pkware::kAscii) return PKDCL_INVALID_MODE;
    if (!in || in->writable || !out || !out->writable) return PKDCL_BAD_HANDLE;
    std::vector<uint8_t> data;
    if (!readAll(in->fd, data)) return PKDCL_READ_ERROR;
    if (bytesRead) *bytesRead = clamp32(data.size());
    std::vector<uint8_t> packed;
    try {
        packed = pkware::implode(data, literalMode, static_cast<unsigned>(dictSize));
    } catch (const std::length_error&) {
        return PKDCL_TOO_LARGE;
    }
    if (!writeAll(out->fd, packed.data(), packed.size())) return PKDCL_WRITE_ERROR;
    if (!out->place()) return PKDCL_CREATE_ERROR;
    out->failed = false;
    if (bytesWritten) *bytesWritten = clamp32(packed.size());
    return PKDCL_OK;
}

}  // namespace

PKDCL_EXPORT int32_t PKOpenFile(const char* path) {
    try {
        int fd = openForReading(hostPath(path));
        return fd < 0 ? -1 : addFile(std::make_shared<OpenFile>(fd, false));
    } catch (...) {
        return -1;
    }
}

PKDCL_EXPORT int32_t PKCreateFile(const char* path) {
    try {
        const std::string host = hostPath(path);
        if (host.empty()) return -1;
        const std::string target = replacedFile(host);
        struct stat st {};
        if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return -1;
        if (const int fd = openEmptyInPlace(target); fd >= 0) {
            auto file = std::make_shared<OpenFile>(fd, true);
            file->inPlace = true;
            return addFile(std::move(file));
        }
        std::string temp;
        const int fd = createTemporary(target, temp);
        if (fd < 0) return -1;
        auto file = std::make_shared<OpenFile>(fd, true);
        file->temp = temp;
        file->target = target;
        return addFile(std::move(file));
    } catch (...) {
        return -1;
    }
}

PKDCL_EXPORT int32_t PKCloseFile(int32_t handle) {
    std::shared_ptr<OpenFile> file;  // released outside the lock
    std::lock_guard lock(gMutex);
    auto it = gFiles.find(handle);
    if (it == gFiles.end()) return PKDCL_BAD_HANDLE;
    file = std::move(it->second);
    gFiles.erase(it);
    return PKDCL_OK;
}

PKDCL_EXPORT int32_t PKCompressH2H(int32_t in, int32_t out, int32_t dictSize, int32_t literalMode,
                                   uint32_t* bytesRead, uint32_t* bytesWritten) {
    if (bytesRead) *bytesRead = 0;
    if (bytesWritten) *bytesWritten = 0;
    try {
        return compress(in, out, dictSize, literalMode, bytesRead, bytesWritten);
    } catch (const std::bad_alloc&) {
        return PKDCL_NO_MEMORY;
    } catch (...) {
        return PKDCL_INTERNAL_ERROR;
    }
}

PKDCL_EXPORT int16_t PKExtractFile2File(const char* source, const char* destination, uint32_t* bytesWritten) {
    if (bytesWritten) *bytesWritten = 0;
    try {
        return extract(source, destination, bytesWritten);
    } catch (const std::bad_alloc&) {
        return PKDCL_NO_MEMORY;
    } catch (...) {
        return PKDCL_INTERNAL_ERROR;
    }
}
