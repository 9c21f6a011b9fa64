#include "rt/path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <ctime>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "rt/error.h"
#include "rt/text.h"
#include "rt/lasting.h"

namespace rt {

namespace {

std::mutex overrideMutex;
// Never destroyed: paths may be resolved from a global released at exit.
// Made by the first override and never destroyed: paths may be resolved
// from a global released at exit.  Nothing is made while no override is set,
// so a library that is unloaded leaves nothing behind.
std::optional<std::u16string>*& overrideSlot() {
    static std::optional<std::u16string>* slot = nullptr;
    return slot;
}

std::optional<std::u16string>& driveOverride() {
    auto*& slot = overrideSlot();
    if (!slot) slot = lasting<std::optional<std::u16string>>();
    return *slot;
}

std::u16string currentDriveMap() {
    {
        std::lock_guard<std::mutex> lock(overrideMutex);
        if (overrideSlot() && *overrideSlot()) return **overrideSlot();
    }
    // Read on every call: the setting is short and may change between runs
    // of a test.
    const char* env = std::getenv("M817_DRIVES");
    return env ? fromUtf8(env) : std::u16string();
}

bool isSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

char16_t upperLetter(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }

bool isLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// The host folder of a drive letter, or nothing when the map does not name
// it.  "C:" is "/" unless the map names it.
std::optional<std::string> driveFolder(char16_t letter) {
    letter = upperLetter(letter);
    const std::u16string map = currentDriveMap();
    size_t pos = 0;
    while (pos <= map.size()) {
        size_t end = map.find(u';', pos);
        if (end == std::u16string::npos) end = map.size();
        std::u16string_view entry(map.data() + pos, end - pos);
        pos = end + 1;
        size_t eq = entry.find(u'=');
        if (eq == std::u16string_view::npos) continue;
        std::u16string_view name = entry.substr(0, eq);
        while (!name.empty() && name.front() == u' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == u' ') name.remove_suffix(1);
        if (!name.empty() && name.back() == u':') name.remove_suffix(1);
        if (name.size() != 1 || !isLetter(name[0]) || upperLetter(name[0]) != letter) continue;
        std::u16string_view value = entry.substr(eq + 1);
        while (!value.empty() && value.front() == u' ') value.remove_prefix(1);
        while (!value.empty() && value.back() == u' ') value.remove_suffix(1);
        std::string folder = toUtf8(value);
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        if (folder.empty()) continue;
        return folder;
    }
    if (letter == u'C') return std::string("/");
    return std::nullopt;
}

std::vector<std::u16string> splitComponents(std::u16string_view rest) {
    std::vector<std::u16string> parts;
    size_t i = 0;
    while (i < rest.size()) {
        while (i < rest.size() && isSeparator(rest[i])) ++i;
        size_t start = i;
        while (i < rest.size() && !isSeparator(rest[i])) ++i;
        if (i > start) parts.emplace_back(rest.substr(start, i - start));
    }
    return parts;
}

// A drive path names a place on that drive: ".." stops at its root, as it
// does on the system the paths are written for.
std::vector<std::u16string> normaliseOnDrive(std::vector<std::u16string> parts) {
    std::vector<std::u16string> out;
    for (auto& p : parts) {
        if (p == u".") continue;
        if (p == u"..") {
            if (!out.empty()) out.pop_back();
            continue;
        }
        out.push_back(std::move(p));
    }
    return out;
}

std::string join(const std::string& base, const std::string& name) {
    if (base.empty()) return name;
    if (base.back() == '/') return base + name;
    return base + "/" + name;
}

bool entryExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The entry of folder dir whose name equals name without regard to case; the
// smallest such name when there are several, so the answer does not depend
// on the order the folder lists them in.
std::optional<std::string> findWithoutCase(const std::string& dir, const std::string& name8,
                                           const std::u16string& name16) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return std::nullopt;
    std::optional<std::string> best;
    while (dirent* e = ::readdir(d)) {
        std::string entry = e->d_name;
        // Case pairs of Windows-1252 take the same number of UTF-8 bytes, so
        // a length mismatch can never be a match.
        if (entry.size() != name8.size()) continue;
        if (entry == "." || entry == "..") continue;
        if (!equalsText(fromUtf8(entry), name16)) continue;
        if (!best || entry < *best) best = entry;
    }
    ::closedir(d);
    return best;
}

// What tells a folder's entries apart without listing it: which folder it
// is and the times an entry made, renamed or removed in it moves.
struct FolderStamp {
    dev_t dev = 0;
    ino_t ino = 0;
    struct timespec mtime {}, ctime {};
    bool operator==(const FolderStamp& o) const {
        return dev == o.dev && ino == o.ino && mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec &&
               ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

// A folder whose times lie this far before a listing cannot change after it
// without moving one of them: more than the coarsest time a file system keeps
// (two seconds).
constexpr time_t kSettledSeconds = 3;

// Answers of listings, kept while their folder's stamp stays the same.  The
// system upper-cases the folders it builds (its own folder above all), so
// nearly every file it opens is found by listing each folder above it; a run
// opens its tables and pages over and over, and listing a large folder for
// every open made a run many times slower.  Only answers from folders whose
// times had settled before the listing are kept.
class CaseAnswers {
public:
    ~CaseAnswers() { gone() = true; }
    // Set once the answers are destroyed at exit: a global released after
    // them lists folders again.
    static bool& gone() {
        static bool g = false;
        return g;
    }
    std::optional<std::optional<std::string>> find(const std::string& key, const FolderStamp& stamp) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = answers_.find(key);
        if (it == answers_.end() || !(it->second.stamp == stamp)) return std::nullopt;
        return it->second.found;
    }
    void keep(std::string key, const FolderStamp& stamp, std::optional<std::string> found) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (answers_.size() >= kMost) answers_.clear();
        answers_[std::move(key)] = Answer{stamp, std::move(found)};
    }

private:
    static constexpr size_t kMost = 4096;
    struct Answer {
        FolderStamp stamp;
        std::optional<std::string> found;
    };
    std::mutex mutex_;
    std::unordered_map<std::string, Answer> answers_;
};

CaseAnswers* caseAnswers() {
    if (CaseAnswers::gone()) return nullptr;
    static CaseAnswers answers;
    return CaseAnswers::gone() ? nullptr : &answers;
}

// findWithoutCase, answered again without a listing while the folder is the
// same.
std::optional<std::string> findWithoutCaseKept(const std::string& dir, const std::string& name8,
                                               const std::u16string& name16) {
    CaseAnswers* answers = caseAnswers();
    struct stat st;
    const std::string folder = dir.empty() ? std::string(".") : dir;
    if (!answers || ::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return findWithoutCase(dir, name8, name16);
    const FolderStamp stamp{st.st_dev, st.st_ino, st.st_mtim, st.st_ctim};
    std::string key = folder;
    key.push_back('\0');
    key += name8;
    if (auto kept = answers->find(key, stamp)) return *kept;
    // Taken before the listing, as the stamp was: a change while the folder
    // is listed moves the stamp.
    struct timespec started {};
    ::clock_gettime(CLOCK_REALTIME, &started);
    std::optional<std::string> found = findWithoutCase(dir, name8, name16);
    if (stamp.mtime.tv_sec + kSettledSeconds <= started.tv_sec && stamp.ctime.tv_sec + kSettledSeconds <= started.tv_sec)
        answers->keep(std::move(key), stamp, found);
    return found;
}

}  // namespace

std::string resolvePath(std::u16string_view systemPath) {
    // The system's texts end at a NUL, as its platform's strings do.
    if (size_t nul = systemPath.find(u'\0'); nul != std::u16string_view::npos)
        systemPath = systemPath.substr(0, nul);
    if (systemPath.empty()) return std::string();

    std::string base;
    std::vector<std::u16string> parts;
    if (systemPath.size() >= 2 && isLetter(systemPath[0]) && systemPath[1] == u':') {
        std::optional<std::string> folder = driveFolder(systemPath[0]);
        if (!folder) raise(76);
        base = *folder;
        parts = normaliseOnDrive(splitComponents(systemPath.substr(2)));
    } else if (systemPath[0] == u'/') {
        base = "/";
        parts = splitComponents(systemPath);
    } else if (systemPath[0] == u'\\') {
        // Rooted without a drive: the root of the current drive, C:.
        std::optional<std::string> folder = driveFolder(u'C');
        base = *folder;
        parts = normaliseOnDrive(splitComponents(systemPath));
    } else {
        parts = splitComponents(systemPath);
    }
    if (parts.empty()) return base;

    std::vector<std::string> parts8;
    parts8.reserve(parts.size());
    std::string whole = base;
    for (const auto& p : parts) {
        parts8.push_back(toUtf8(p));
        whole = join(whole, parts8.back());
    }
    // The usual case: the path exists as written.
    if (entryExists(whole)) return whole;

    std::string out = base;
    bool missing = false;
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string exact = join(out, parts8[i]);
        if (!missing) {
            if (entryExists(exact)) {
                out = std::move(exact);
                continue;
            }
            if (auto found = findWithoutCaseKept(out, parts8[i], parts[i])) {
                out = join(out, *found);
                continue;
            }
            // Nothing below a missing component can exist: keep the rest as
            // written, for a file or folder about to be made.
            missing = true;
        }
        out = std::move(exact);
    }
    return out;
}

std::vector<std::pair<char16_t, std::string>> mappedDrives() {
    std::vector<std::pair<char16_t, std::string>> drives;
    for (char16_t letter = u'A'; letter <= u'Z'; ++letter) {
        if (std::optional<std::string> folder = driveFolder(letter)) drives.emplace_back(letter, *folder);
    }
    return drives;
}

void setDriveMap(std::u16string_view map) {
    std::lock_guard<std::mutex> lock(overrideMutex);
    if (map.empty()) {
        if (overrideSlot()) overrideSlot()->reset();
    } else
        driveOverride() = std::u16string(map);
}

}  // namespace rt
