/*
 * Keeps class registrations as lines of one text file. Lookups parse the file afresh on each call
 * and take no lock. Changes take the lock first, then read the file, edit the lines in memory and
 * write the whole file back; reading before locking could lose another process's change. Lines
 * that are no entries travel along as text and keep their order.
 */
#include "com/registry.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "rt/error.h"

namespace com {

namespace {

namespace fs = std::filesystem;

// One line of the file: an entry, or text kept as it is.
struct Line {
    // When set, writeLines builds the line from it and does not use text.
    std::optional<RegistryEntry> entry;
    std::string text;
};

bool validField(const std::string& s) {
    return !s.empty() && s.find_first_of("\t\r\n", 0) == std::string::npos &&
           s.find('\0') == std::string::npos;
}

std::optional<RegistryEntry> parseEntry(const std::string& line) {
    const auto tab1 = line.find('\t');
    if (tab1 == std::string::npos) return std::nullopt;
    const auto tab2 = line.find('\t', tab1 + 1);
    // An entry has exactly two tabs; a third makes the line plain text.
    if (tab2 == std::string::npos || line.find('\t', tab2 + 1) != std::string::npos) return std::nullopt;
    const auto clsid = Guid::parse(std::string_view(line).substr(0, tab1));
    if (!clsid) return std::nullopt;
    RegistryEntry e{*clsid, line.substr(tab1 + 1, tab2 - tab1 - 1), line.substr(tab2 + 1)};
    // A field holding a line break or a NUL is none that a registration
    // writes: the line is kept as text.
    if (e.library.empty()) return std::nullopt;
    for (const std::string* f : {&e.name, &e.library})
        if (f->find_first_of(std::string("\r\n\0", 3)) != std::string::npos) return std::nullopt;
    return e;
}

// Reads the registry; a registry that does not exist yet is empty.
std::vector<Line> readLines(const std::string& path) {
    std::vector<Line> lines;
    std::error_code ec;
    const auto status = fs::status(path, ec);
    // Tested before ec, because a missing file can set ec as well.
    if (status.type() == fs::file_type::not_found) return lines;
    if (ec || status.type() != fs::file_type::regular) rt::raise(75);
    std::ifstream in(path, std::ios::binary);
    if (!in) rt::raise(75);
    std::string text;
    while (std::getline(in, text)) {
        // Takes off one CR, so files with CRLF line ends parse. A line ending in two CRs keeps one
        // in its text, which writeLines provides for.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        Line line;
        if (!text.empty() && text.front() != '#') line.entry = parseEntry(text);
        line.text = std::move(text);
        lines.push_back(std::move(line));
    }
    // Tells a read error from the normal end of the file. Without it a registration could write
    // back a cut-off registry.
    if (in.bad()) rt::raise(75);
    return lines;
}

void writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) rt::raise(75);
        // write may take only part of the data; the loop goes on from there.
        done += static_cast<std::size_t>(n);
    }
}

// Replaces the registry by the lines, through a temporary file in the same
// folder renamed over it.
void writeLines(const std::string& path, const std::vector<Line>& lines) {
    std::string data;
    for (const Line& line : lines) {
        if (line.entry) {
            data += line.entry->clsid.format() + '\t' + line.entry->name + '\t' + line.entry->library;
        } else {
            data += line.text;
            // A line read with a CR left at its end keeps it: written as
            // "...\r\n" it would lose that CR on the next read and might
            // then be taken for an entry.
            if (!line.text.empty() && line.text.back() == '\r') data += '\r';
        }
        data += '\n';
    }

    mode_t mode = 0644;
    // An existing registry keeps its permission bits. They must be set explicitly, since mkstemp
    // creates the file open to its owner only.
    struct stat st{};
    if (::stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;

    // mkstemp fills in the X characters in place, so temp holds the real file name afterwards.
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) rt::raise(75);
    try {
        writeAll(fd, data);
        // Syncing before the rename keeps a crash from leaving the registry's name on data that
        // never reached the disk.
        if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) rt::raise(75);
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    if (::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        rt::raise(75);
    }
}

// Holds the registry's lock file for one read-modify-write.
class Lock {
public:
    explicit Lock(const std::string& path) {
        const fs::path folder = fs::path(path).parent_path();
        std::error_code ec;
        // The error is not looked at: if the folder is still missing, the open below fails and
        // raises 75.
        if (!folder.empty()) fs::create_directories(folder, ec);
        fd_ = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) rt::raise(75);
        // Waits until another holder lets go; a signal only restarts the wait.
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(fd_);
                rt::raise(75);
            }
        }
    }
    // Closing the descriptor releases the lock. The lock file itself stays in the folder.
    ~Lock() { ::close(fd_); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace

std::string registryPath() {
    // A setting that is present but empty counts as not set; the same goes for HOME.
    if (const char* set = std::getenv("M817_REGISTRY"); set && *set) return set;
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    }
    if (home.empty()) rt::raise(75);
    return (fs::path(home) / ".config" / "m817" / "registry").string();
}

std::optional<RegistryEntry> findClass(const Guid& clsid) {
    // With several lines for one class the first one wins.
    for (Line& line : readLines(registryPath()))
        if (line.entry && line.entry->clsid == clsid) return std::move(line.entry);
    return std::nullopt;
}

std::vector<RegistryEntry> registeredClasses() {
    std::vector<RegistryEntry> entries;
    for (Line& line : readLines(registryPath()))
        if (line.entry) entries.push_back(std::move(*line.entry));
    return entries;
}

void registerClasses(const std::vector<RegistryEntry>& entries) {
    // Checks the whole batch before touching anything, so one bad entry leaves the registry as it
    // was.
    for (const RegistryEntry& e : entries)
        if (!validField(e.name) || !validField(e.library)) rt::raise(5);
    const std::string path = registryPath();
    Lock lock(path);
    std::vector<Line> lines = readLines(path);
    for (const RegistryEntry& e : entries) {
        bool placed = false;
        // The first line of the class is replaced where it stands and further ones are dropped:
        // lines A, B, A with a new A become new A, B. Raising placed before moving on is what
        // tells the two cases apart.
        for (auto it = lines.begin(); it != lines.end();) {
            if (it->entry && it->entry->clsid == e.clsid) {
                if (placed) {
                    it = lines.erase(it);
                    continue;
                }
                it->entry = e;
                placed = true;
            }
            ++it;
        }
        // A class given twice in one call finds this line on its second turn and replaces it, so
        // the last one counts.
        if (!placed) lines.push_back(Line{e, {}});
    }
    writeLines(path, lines);
}

void unregisterClasses(const std::vector<Guid>& clsids) {
    const std::string path = registryPath();
    std::error_code ec;
    // With no registry there is nothing to remove, and neither folder nor lock file gets created.
    if (!fs::exists(path, ec) && !ec) return;
    Lock lock(path);
    std::vector<Line> lines = readLines(path);
    const auto before = lines.size();
    std::erase_if(lines, [&](const Line& line) {
        if (!line.entry) return false;
        for (const Guid& g : clsids)
            if (line.entry->clsid == g) return true;
        return false;
    });
    // When nothing matched, the file is not rewritten.
    if (lines.size() != before) writeLines(path, lines);
}

}  // namespace com
