// Temporary folder and names, short names, system folders, and the atomic
// replacement of a file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "detail.h"
#include "rt/error.h"
#include "rt/faults.h"
#include "rt/path.h"
#include "rt/text.h"
#include "win/win.h"

namespace win {

namespace detail {

namespace {

// One write call may take only part of the bytes, so the loop goes on from what is done until all
// are out; a call broken off by a signal is tried again. On false the file may hold a part, which
// replaceFile removes. Empty bytes succeed without a write.
bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// Mixes clock, process and a counter so that threads and processes seldom pick the same name. It
// promises no uniqueness: the exclusive create in replaceFile settles a clash.
uint32_t nextSalt() {
    static std::atomic<uint32_t> counter{0};
    auto t = std::chrono::steady_clock::now().time_since_epoch().count();
    return uint32_t(t) ^ (uint32_t(::getpid()) << 16) ^ (counter.fetch_add(1) * 2654435761u);
}

struct Target {
    std::string path;  // symbolic links followed
    bool existed = false;
    struct stat st {};
    std::string dir;   // with its final "/", or empty for the current folder
    std::string base;
};

// The file a replacement writes, unless it may not be replaced.
std::optional<Target> targetOf(const std::string& hostPath) {
    Target t;
    t.path = hostPath;
    // realpath gives null for a file that does not exist yet; the path then stays as passed in,
    // which is how a new file can be made. Its result is allocated for us to free.
    if (char* real = ::realpath(hostPath.c_str(), nullptr)) {
        t.path = real;
        std::free(real);
    }
    t.existed = ::stat(t.path.c_str(), &t.st) == 0;
    if (t.existed && !S_ISREG(t.st.st_mode)) return std::nullopt;
    // A read-only file is not replaced, as the platform's write fails on it.
    if (t.existed && ((t.st.st_mode & 0222) == 0 || ::access(t.path.c_str(), W_OK) != 0)) return std::nullopt;
    // "/a/b.ini" splits into "/a/" and "b.ini", a bare "b.ini" into "" and "b.ini", so dir + name
    // is a usable path in both cases.
    size_t slash = t.path.rfind('/');
    t.dir = slash == std::string::npos ? std::string() : t.path.substr(0, slash + 1);
    t.base = slash == std::string::npos ? t.path : t.path.substr(slash + 1);
    return t;
}

}  // namespace

// Making the temporary file and renaming it both change the folder, so the folder needs write and
// search permission. An empty dir is asked as ".", since access fails on an empty path.
bool replaceable(const std::string& hostPath) {
    const std::optional<Target> t = targetOf(hostPath);
    return t && ::access(t->dir.empty() ? "." : t->dir.c_str(), W_OK | X_OK) == 0;
}

bool replaceFile(const std::string& hostPath, const std::string& bytes) {
    const std::optional<Target> t = targetOf(hostPath);
    if (!t) return false;
    const std::string& target = t->path;
    const std::string& dir = t->dir;
    const std::string& base = t->base;
    const bool existed = t->existed;
    const struct stat& st = t->st;

    // The runtime's injected faults: each stands for the system call it
    // precedes failing.
    auto fault = [](rt::faults::Op op) {
        try {
            rt::faults::check(op);
            return false;
        } catch (const rt::Error&) {
            return true;
        }
    };
    if (fault(rt::faults::Op::Open)) return false;
    std::string temp;
    int fd = -1;
    // Only a name already taken leads to another try, with a new salt; other errors end the
    // replacement at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        char salt[16];
        std::snprintf(salt, sizeof salt, "%08x", unsigned(nextSalt()));
        temp = dir + "." + base + "." + salt + ".tmp";
        // The bytes of an existing file stay private to the owner until fchmod below gives them
        // the old mode; a new file gets the usual mode, cut by the umask.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, existed ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    bool ok = !fault(rt::faults::Op::Write) && writeAll(fd, bytes);
    // After the writing, since a write may clear the set-id bits, and before fsync and rename, so
    // the file never appears under its final name with the wrong mode.
    if (ok && existed) ok = ::fchmod(fd, st.st_mode & 07777) == 0;
    if (ok) ok = ::fsync(fd) == 0;
    // Closes whatever happened before, and counts a failure, as some file systems report a lost
    // write only here.
    if (::close(fd) != 0) ok = false;
    if (ok) ok = !fault(rt::faults::Op::Rename) && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace detail

namespace {

std::string hostTempFolder() {
    const char* env = std::getenv("TMPDIR");
    // A relative TMPDIR is ignored. Final slashes go, but "/" itself stays.
    std::string dir = (env && env[0] == '/') ? env : "/tmp";
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

// The host folder as the system writes paths: on the drive whose folder
// holds it (the deepest such folder), else the host path itself.
Str systemFolder(const std::string& host) {
    std::optional<Str> best;
    size_t bestLength = 0;
    // Only the mapped letters: asking for the others one by one raises
    // an error for each, which costs more than all the rest of a call.
    for (const auto& [letter, folder] : rt::mappedDrives()) {
        if (folder.empty() || folder[0] != '/') continue;
        std::string rest;
        // Needs its own case: the prefix test below would look for a second slash right after the
        // "/".
        if (folder == "/") {
            rest = host.substr(1);
        } else if (host == folder) {
            // The slash after the prefix must be there: a drive on "/data" holds "/data/tmp",
            // giving "tmp" as the rest, but not "/database".
            rest.clear();
        } else if (host.compare(0, folder.size(), folder) == 0 && host[folder.size()] == '/') {
            rest = host.substr(folder.size() + 1);
        } else {
            continue;
        }
        if (best && folder.size() <= bestLength) continue;
        Str path{letter, u':', u'\\'};
        for (char16_t c : rt::fromUtf8(rest)) path.push_back(c == u'/' ? u'\\' : c);
        best = path;
        bestLength = folder.size();
    }
    if (best) return *best;
    return rt::fromUtf8(host);
}

}  // namespace

uint32_t GetTempPathA(uint32_t size, Str& buffer) {
    Str path = systemFolder(hostTempFolder());
    // A drive's root, such as "D:\", already ends in a backslash and gets no second one.
    if (path.empty() || path.back() != u'\\') path.push_back(u'\\');
    return detail::answerText(path, buffer, size);
}

uint32_t GetTempFileNameA(const Str& pathName, const Str& prefix, uint32_t unique, Str& tempFileName) {
    Str folder(detail::cstr(pathName));
    if (folder.empty()) return 0;
    if (folder.back() != u'\\' && folder.back() != u'/') folder.push_back(u'\\');
    Str pre(detail::cstr(prefix).substr(0, 3));

    auto nameFor = [&](uint32_t n) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04X", unsigned(n & 0xFFFF));
        return folder + pre + rt::fromUtf8(hex) + u".TMP";
    };
    // A number given by the caller only forms a name: no file is made or looked for. The name
    // takes its low 16 bits, so 0x12345 gives "2345", while the whole number is returned.
    if (unique != 0) {
        tempFileName = nameFor(unique);
        tempFileName.push_back(u'\0');
        return unique;
    }

    std::string hostFolder;
    try {
        hostFolder = rt::resolvePath(folder);
    } catch (const rt::Error&) {
        return 0;
    }
    if (hostFolder.empty()) return 0;
    if (hostFolder.back() != '/') hostFolder.push_back('/');
    const std::string hostPrefix = rt::toUtf8(pre);

    uint32_t start = uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()) & 0xFFFF;
    // Tries each 16-bit number once, wrapping round: from 0xFFFF the next is 0, skipped because 0
    // is the answer for failure, then 1.
    for (uint32_t i = 0; i < 0x10000; ++i) {
        uint32_t n = (start + i) & 0xFFFF;
        if (n == 0) continue;
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04X", unsigned(n));
        std::string host = hostFolder + hostPrefix + hex + ".TMP";
        // Creating the file exclusively claims the name; it is left behind empty for the caller.
        int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            tempFileName = nameFor(n);
            tempFileName.push_back(u'\0');
            return n;
        }
        if (errno != EEXIST) return 0;
    }
    return 0;
}

// No shortening is done: the path of an existing file or folder is answered as given, and 0 if it
// is empty, cannot be resolved or is not found.
uint32_t GetShortPathNameA(const Str& longPath, Str& shortPath, uint32_t size) {
    std::u16string_view path = detail::cstr(longPath);
    if (path.empty()) return 0;
    try {
        struct stat st;
        if (::stat(rt::resolvePath(path).c_str(), &st) != 0) return 0;
    } catch (const rt::Error&) {
        return 0;
    }
    return detail::answerText(path, shortPath, size);
}

// The text has 10 characters: a size of 11 answers 10, a size of 10 answers 11 and leaves buffer
// alone.
uint32_t GetWindowsDirectoryA(Str& buffer, uint32_t size) {
    return detail::answerText(u"C:\\WINDOWS", buffer, size);
}

uint32_t GetSystemDirectoryA(Str& buffer, uint32_t size) {
    return detail::answerText(u"C:\\WINDOWS\\system32", buffer, size);
}

}  // namespace win
