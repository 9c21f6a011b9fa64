// The unzip control: counts, describes and extracts the entries of an
// archive.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "control.h"
#include "controls.h"
#include "rt/text.h"

namespace zipctl {

namespace {

// These identifiers are the control's interface to its callers, as listed in zipctl.h, so an
// existing number cannot be changed.
enum : int32_t {
    kArchive = 1,
    kSpec = 2,
    kEntry = 3,
    kFolder = 4,
    kListOnly = 11,
    kKeepExisting = 12,
    kFlat = 14,
    kCount = 16,
    kEncrypted = 20,
    kPassword = 21,
    kError = 24,
    kName = 32,
    kAction = 34,
};
enum : int32_t { kCountAction = 1, kDescribeAction = 7, kExtractAction = 8 };

// Brings both kinds of separator to one, because partsOf() splits at "/" alone.
std::u16string withSlashes(std::u16string name) {
    for (char16_t& c : name)
        if (c == u'\\') c = u'/';
    return name;
}

// The default applies when the setting is absent, empty, too large for 64 bits or followed by
// other characters, such as "10MB". A leading minus is turned away first, since strtoull would
// accept it and wrap to a huge value. A plain "0" is valid and lets no data through.
uint64_t unzipLimit() {
    const char* env = std::getenv("M817_UNZIP_LIMIT");
    if (!env || !*env || env[0] == '-') return kDefaultUnzipLimit;
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(env, &end, 10);
    if (errno != 0 || *end != '\0') return kDefaultUnzipLimit;
    return v;
}

// The parts of an entry's path, "." and empty parts left out.
std::vector<std::string> partsOf(const std::u16string& path) {
    // "a//./b/" gives "a" and "b". A ".." part would be kept, so names must have passed
    // landsOutside() before they come here.
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(u'/', start);
        if (end == std::u16string::npos) end = path.size();
        const std::u16string part = path.substr(start, end - start);
        if (!part.empty() && part != u".") parts.push_back(rt::toUtf8(part));
        start = end + 1;
    }
    return parts;
}

// Owns one descriptor and closes it on destruction. A move leaves -1 behind, so a descriptor is
// never closed twice.
struct Fd {
    int fd = -1;
    Fd() = default;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& o) noexcept : fd(o.fd) { o.fd = -1; }
    Fd& operator=(Fd&& o) noexcept {
        if (this != &o) {
            reset();
            fd = o.fd;
            o.fd = -1;
        }
        return *this;
    }
    ~Fd() { reset(); }
    void reset() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

// Everything one extraction writes below the destination: each folder and
// file is reached from the destination's descriptor without following a
// link, so nothing lands outside it; the files are written beside their
// targets and renamed into place once every entry is written; a failure
// takes back what the call wrote.
class Extraction {
public:
    // The destination descriptor is borrowed and must stay open until this object is destroyed,
    // because the destructor may still need it to remove files.
    Extraction(int destination, uint64_t limit) : dest_(destination), limit_(limit) {}
    Extraction(const Extraction&) = delete;
    Extraction& operator=(const Extraction&) = delete;
    // Runs on every way out, exceptions included. After a successful commit() the lists are empty
    // and nothing is removed.
    ~Extraction() { rollBack(); }

    int32_t makeFolder(const std::vector<std::string>& parts) {
        const Fd made = folder(parts, parts.size(), true);
        // failure() reads errno, so it has to follow folder() directly, with no other system call
        // between them.
        return made.fd < 0 ? failure() : UNZIP_OK;
    }

    // Writes one entry to a temporary file beside its target and leaves the target itself
    // untouched until commit(). The parts must not be empty, since the last one is taken as the
    // file name.
    int32_t write(zip_t* z, zip_uint64_t index, const std::vector<std::string>& parts, bool withPassword,
                  bool keepExisting) {
        const Fd parent = folder(parts, parts.size() - 1, true);
        if (parent.fd < 0) return failure();
        const std::string& name = parts.back();
        struct stat old {};
        const bool exists = ::fstatat(parent.fd, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
        const std::string key = joined(parts);
        // Files written earlier in this call are still under temporary names, so the disk check
        // alone would miss them. With flat extraction "a/x.txt" and "b/x.txt" both become "x.txt";
        // when existing files are kept, the first one wins.
        if (keepExisting && (exists || pendingNames_.count(key))) return UNZIP_OK;
        if (exists && S_ISDIR(old.st_mode)) return UNZIP_CANNOT_WRITE;

        // libzip leaks what it set up when, with a password given, it meets
        // an encryption it cannot undo; such an entry cannot be read either
        // way.
        zip_stat_t st;
        if (withPassword && zip_stat_index(z, index, 0, &st) == 0 && (st.valid & ZIP_STAT_ENCRYPTION_METHOD) &&
            st.encryption_method != ZIP_EM_NONE && !zip_encryption_method_supported(st.encryption_method, 1))
            return UNZIP_CORRUPT;
        zip_file_t* zf = zip_fopen_index(z, index, 0);
        if (!zf) {
            const int why = zip_error_code_zip(zip_get_error(z));
            return why == ZIP_ER_NOPASSWD || why == ZIP_ER_WRONGPASSWD ? UNZIP_PASSWORD : UNZIP_CORRUPT;
        }
        Pending pending{parts, {}};
        Fd out;
        // O_EXCL refuses a name already in use, and the next number is tried: ".x.txt.part123-0",
        // then ".x.txt.part123-1". This also happens when two entries share a target, as the first
        // temporary file is still there. Any error other than EEXIST ends the search.
        for (int attempt = 0; out.fd < 0 && attempt < 100; ++attempt) {
            pending.part = "." + name + ".part" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
            out = Fd(::openat(parent.fd, pending.part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              0666));
            if (out.fd < 0 && errno != EEXIST) break;
        }
        if (out.fd < 0) {
            zip_fclose(zf);
            return UNZIP_CANNOT_WRITE;
        }
        // Recorded before the first byte is written, so that every failure from here on has the
        // temporary file removed by rollBack().
        pending_.push_back(pending);
        pendingNames_.insert(key);
        int32_t result = UNZIP_OK;
        // A file it replaces keeps its permission bits: a private file stays
        // private.
        if (exists && S_ISREG(old.st_mode) && ::fchmod(out.fd, old.st_mode & 07777) != 0)
            result = UNZIP_CANNOT_WRITE;
        char buf[65536];
        while (result == UNZIP_OK) {
            const zip_int64_t n = zip_fread(zf, buf, sizeof buf);
            if (n < 0) {
                const int why = zip_error_code_zip(zip_file_get_error(zf));
                result = why == ZIP_ER_WRONGPASSWD ? UNZIP_PASSWORD : UNZIP_CORRUPT;
                break;
            }
            if (n == 0) break;
            written_ += static_cast<uint64_t>(n);
            // The total runs over all entries of the extraction and is checked before the block is
            // written, so the disk never receives more than the limit. Reaching it exactly is
            // allowed.
            if (written_ > limit_) {
                result = UNZIP_TOO_LARGE;
                break;
            }
            const char* p = buf;
            zip_int64_t left = n;
            while (left > 0) {
                // A write may take only part of the block or be interrupted by a signal, so the
                // loop goes on with what is left.
                const ssize_t w = ::write(out.fd, p, static_cast<size_t>(left));
                if (w < 0 && errno == EINTR) continue;
                if (w <= 0) {
                    result = UNZIP_CANNOT_WRITE;
                    break;
                }
                p += w;
                left -= w;
            }
        }
        if (zip_fclose(zf) != 0 && result == UNZIP_OK) result = UNZIP_CORRUPT;
        // Closed by hand instead of by the Fd, because some file systems report a failed write
        // only at close. Setting -1 afterwards keeps the destructor from closing the number again.
        const int closed = ::close(out.fd);
        out.fd = -1;
        if (closed != 0 && result == UNZIP_OK) result = UNZIP_CANNOT_WRITE;
        return result;
    }

    // Puts every written file in its place.
    int32_t commit() {
        // Renames run in the order of writing, so of two entries with the same target the later
        // one stays. If a rename fails, the destructor removes the files already placed where
        // nothing was, but a file that had been replaced is not brought back.
        for (Pending& p : pending_) {
            const Fd parent = folder(p.parts, p.parts.size() - 1, false);
            if (parent.fd < 0) return UNZIP_CANNOT_WRITE;
            struct stat now {};
            const bool existed = ::fstatat(parent.fd, p.parts.back().c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0;
            if (::renameat(parent.fd, p.part.c_str(), parent.fd, p.parts.back().c_str()) != 0)
                return UNZIP_CANNOT_WRITE;
            // An empty part name marks the file as renamed, so rollBack() does not look for its
            // temporary name.
            p.part.clear();
            if (!existed) placed_.push_back(p.parts);
        }
        // Emptying these lists is what makes the extraction final: rollBack() has nothing left to
        // remove.
        pending_.clear();
        placed_.clear();
        madeFolders_.clear();
        return UNZIP_OK;
    }

private:
    struct Pending {
        std::vector<std::string> parts;
        std::string part;  // the name written beside the target; "" once renamed
    };

    // A link or a file where a folder should be would take the entry out of
    // the destination.
    static int32_t failure() { return errno == ELOOP || errno == ENOTDIR ? UNZIP_HOSTILE_NAME : UNZIP_CANNOT_WRITE; }

    // No part contains "/", so different paths cannot give the same key: "a" and "b" become
    // "a/b/".
    static std::string joined(const std::vector<std::string>& parts) {
        std::string s;
        for (const std::string& p : parts) s += p + '/';
        return s;
    }

    // The folder of the first `count` parts, made where missing when asked;
    // an invalid descriptor when it cannot be reached.
    Fd folder(const std::vector<std::string>& parts, size_t count, bool make) {
        // Works on a duplicate, since each step closes the descriptor of the level above and the
        // destination must stay open. A count of 0 returns the destination itself.
        Fd current(::dup(dest_));
        std::vector<std::string> walked;
        for (size_t i = 0; i < count && current.fd >= 0; ++i) {
            walked.push_back(parts[i]);
            constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
            int next = ::openat(current.fd, parts[i].c_str(), kFlags);
            if (next < 0 && errno == ENOENT && make) {
                // EEXIST here means that someone else made the folder in the meantime. It is then
                // opened like any other but not recorded, so rollBack() removes only folders made
                // by this object.
                if (::mkdirat(current.fd, parts[i].c_str(), 0777) == 0) {
                    madeFolders_.push_back(walked);
                } else if (errno != EEXIST) {
                    return Fd();
                }
                next = ::openat(current.fd, parts[i].c_str(), kFlags);
            }
            current = Fd(next);
        }
        return current;
    }

    void removeAt(const std::vector<std::string>& parts, const std::string& name, int flags) {
        const Fd parent = folder(parts, parts.size() - 1, false);
        if (parent.fd >= 0) ::unlinkat(parent.fd, name.c_str(), flags);
    }

    // Takes back the files written, those placed where nothing was, and the
    // folders made, the deepest first.
    void rollBack() {
        // Files go before folders because AT_REMOVEDIR removes only an empty folder. Parents were
        // recorded before their children, hence the reverse walk below. A folder that someone else
        // has put files in stays.
        for (const Pending& p : pending_)
            if (!p.part.empty()) removeAt(p.parts, p.part, 0);
        for (const auto& parts : placed_) removeAt(parts, parts.back(), 0);
        for (auto it = madeFolders_.rbegin(); it != madeFolders_.rend(); ++it)
            removeAt(*it, it->back(), AT_REMOVEDIR);
    }

    int dest_;
    uint64_t limit_;
    uint64_t written_ = 0;
    std::vector<Pending> pending_;
    std::set<std::string> pendingNames_;
    std::vector<std::vector<std::string>> placed_;
    std::vector<std::vector<std::string>> madeFolders_;
};

// The archive stays open across the actions of one extraction (the count,
// each entry's name, the extraction itself) while its settings and the file
// on disk stay the same.
struct OpenArchive {
    // A null handle means that no archive is open. The entry list holds only for the pattern in
    // spec, and only while listed is true.
    zip_t* z = nullptr;
    std::string host;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    struct timespec mtime {};
    std::u16string spec;
    bool listed = false;
    // Each pair holds the entry's index in the archive and its name. The index differs from the
    // position in this list once a pattern filters it: if only archive entry 5 matches, it is
    // found at position 0 with index 5.
    std::vector<std::pair<zip_uint64_t, std::u16string>> entries;

    OpenArchive() = default;
    OpenArchive(const OpenArchive&) = delete;
    OpenArchive& operator=(const OpenArchive&) = delete;
    ~OpenArchive() { close(); }

    void close() {
        if (z) zip_discard(z);
        z = nullptr;
        listed = false;
        entries.clear();
    }
    // Device, inode, size and modification time together notice a file that was replaced or
    // rewritten under the same name between two actions.
    bool sameFile(const std::string& h, const struct stat& st) const {
        return z && h == host && st.st_dev == dev && st.st_ino == ino && st.st_size == size &&
               st.st_mtim.tv_sec == mtime.tv_sec && st.st_mtim.tv_nsec == mtime.tv_nsec;
    }
};

class UnzipControl : public Control {
public:
    UnzipControl()
        : Control({{kArchive, Kind::Text, false, std::u16string()},
                   {kSpec, Kind::Text, false, std::u16string()},
                   {kEntry, Kind::Long, false, int32_t{-1}},
                   {kFolder, Kind::Text, false, std::u16string()},
                   {5, Kind::Flag, false, false},
                   {8, Kind::Flag, false, false},
                   {9, Kind::Flag, false, false},
                   {10, Kind::Flag, false, false},
                   {kListOnly, Kind::Flag, false, false},
                   {kKeepExisting, Kind::Flag, false, false},
                   {13, Kind::Flag, false, false},
                   {kFlat, Kind::Flag, false, false},
                   {15, Kind::Flag, false, false},
                   {18, Kind::Flag, false, false},
                   {19, Kind::Flag, false, false},
                   {kEncrypted, Kind::Flag, false, false},
                   {kPassword, Kind::Text, false, std::u16string()},
                   {22, Kind::Flag, false, false},
                   {23, Kind::Long, false, int32_t{0}},
                   {35, Kind::Flag, false, false},
                   {37, Kind::Text, false, std::u16string()},
                   {kAction, Kind::Long, false, int32_t{0}},
                   {kError, Kind::Long, true, int32_t{0}},
                   {kCount, Kind::Long, true, int32_t{0}},
                   {kName, Kind::Text, true, std::u16string()}},
                  kAction, kError) {}

protected:
    int32_t run(int32_t action) override {
        if (action != kCountAction && action != kDescribeAction && action != kExtractAction)
            return UNZIP_BAD_ACTION;
        // An unknown action has returned by now without touching the archive. After an unreadable
        // archive the handle is closed as well, so the next action starts afresh.
        const int32_t result = act(action);
        // One extraction ends with its extraction.
        if (action == kExtractAction || result == UNZIP_BAD_ARCHIVE) archive_.close();
        return result;
    }

private:
    // The archive named, open; false when it cannot be read.
    bool openArchive() {
        const std::string host = hostPath(text(kArchive));
        struct stat st {};
        if (host.empty() || ::stat(host.c_str(), &st) != 0) return false;
        if (archive_.sameFile(host, st)) return true;
        archive_.close();
        int err = 0;
        archive_.z = zip_open(host.c_str(), ZIP_RDONLY, &err);
        if (!archive_.z) return false;
        archive_.host = host;
        archive_.dev = st.st_dev;
        archive_.ino = st.st_ino;
        archive_.size = st.st_size;
        archive_.mtime = st.st_mtim;
        return true;
    }

    // The entries the file pattern selects, in the archive's order.
    bool list() {
        const std::u16string spec = text(kSpec);
        if (archive_.listed && archive_.spec == spec) return true;
        // The old list is dropped before the new one is built. If a name cannot be read halfway,
        // listed stays false and the partial list is never taken for a complete one.
        archive_.entries.clear();
        archive_.listed = false;
        const zip_int64_t total = zip_get_num_entries(archive_.z, 0);
        const bool all = spec.empty() || spec == u"*" || spec == u"*.*";
        for (zip_int64_t i = 0; i < total; ++i) {
            // With this flag libzip guesses how the stored name is encoded and returns it as
            // UTF-8, which the conversion below expects.
            const char* name = zip_get_name(archive_.z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
            if (!name) return false;
            std::u16string n = rt::fromUtf8(name);
            if (all || rt::equalsText(n, spec))
                archive_.entries.emplace_back(static_cast<zip_uint64_t>(i), std::move(n));
        }
        archive_.spec = spec;
        archive_.listed = true;
        return true;
    }

    int32_t act(int32_t action) {
        if (!openArchive() || !list()) return UNZIP_BAD_ARCHIVE;
        const auto& entries = archive_.entries;
        zip_t* z = archive_.z;

        if (action == kCountAction) {
            store(kCount, rt::Variant(static_cast<int32_t>(entries.size())));
            return UNZIP_OK;
        }
        if (action == kDescribeAction) {
            const int32_t k = number(kEntry);
            // The number counts within the filtered list, not the archive, and the initial -1 is
            // out of range. On failure the name property keeps its earlier text.
            if (k < 0 || static_cast<size_t>(k) >= entries.size()) return UNZIP_NO_SUCH_ENTRY;
            store(kName, rt::Variant(entries[static_cast<size_t>(k)].second));
            return UNZIP_OK;
        }

        // Extraction: every name is checked before anything is written.
        for (const auto& [index, name] : entries)
            if (landsOutside(name)) return UNZIP_HOSTILE_NAME;
        if (flag(kListOnly)) return UNZIP_OK;
        // What the entries say they hold must fit under the limit before
        // anything is written; what they really write is counted as well.
        const uint64_t limit = unzipLimit();
        uint64_t declared = 0;
        for (const auto& [index, name] : entries) {
            zip_stat_t st;
            if (zip_stat_index(z, index, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
                // Compared by subtraction, since adding two 64-bit sizes could overflow. As
                // declared never exceeds limit, the difference cannot wrap: with a limit of 100
                // and 70 declared, a size of 40 is above 30 and is refused. Entries without a
                // stated size are caught by the count in write().
                if (st.size > limit - declared) return UNZIP_TOO_LARGE;
                declared += st.size;
            }
        }
        const std::string folder = hostPath(text(kFolder));
        if (folder.empty()) return UNZIP_CANNOT_WRITE;
        const Fd destination(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (destination.fd < 0) return UNZIP_CANNOT_WRITE;
        // The password belongs to the archive handle and must be set before write() opens an
        // entry, which names none itself.
        if (flag(kEncrypted)) zip_set_default_password(z, rt::toAnsi(text(kPassword)).c_str());
        else zip_set_default_password(z, nullptr);

        Extraction extraction(destination.fd, limit);
        for (const auto& [index, name] : entries) {
            const std::u16string path = withSlashes(name);
            // back() needs a name that is not empty, which landsOutside() has ensured above. A
            // closing slash is how a zip archive marks a folder.
            const bool directory = path.back() == u'/';
            std::vector<std::string> parts = partsOf(path);
            if (parts.empty()) continue;  // the destination itself
            if (flag(kFlat)) {
                if (directory) continue;
                // "docs/a.txt" becomes "a.txt". Folder entries were skipped just before, as they
                // have nothing to place.
                parts = {parts.back()};
            }
            const int32_t r = directory ? extraction.makeFolder(parts)
                                        : extraction.write(z, index, parts, flag(kEncrypted), flag(kKeepExisting));
            // Leaving here destroys the extraction before commit(), which removes everything
            // written so far: one bad entry undoes the whole archive.
            if (r != UNZIP_OK) return r;
        }
        return extraction.commit();
    }

    OpenArchive archive_;
};

}  // namespace

com::IUnknown* newUnzipControl() { return static_cast<IDispatchControl*>(new UnzipControl()); }

}  // namespace zipctl
