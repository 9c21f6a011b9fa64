// Profile (INI) files.  The file is kept as its bytes: lines are located by
// offset so that a write changes only the bytes of the line it touches.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "detail.h"
#include "rt/error.h"
#include "rt/faults.h"
#include "rt/path.h"
#include "rt/text.h"
#include "win/win.h"

namespace win {

namespace {

bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view trimBlanks(std::u16string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

enum class Kind { Blank, Comment, Section, Key };

struct Line {
    size_t start = 0;  // first byte
    size_t end = 0;    // one past the last byte before the line end
    size_t next = 0;   // first byte of the next line
    Kind kind = Kind::Blank;
    std::u16string_view name;   // section or key name, trimmed
    std::u16string_view value;  // key value, trimmed
};

// Windows-1252 is one byte per character, so offsets into the text are
// offsets into the file.
struct Profile {
    std::string bytes;
    Str text;
    std::vector<Line> lines;

    explicit Profile(std::string content) : bytes(std::move(content)) {
        text.resize(bytes.size());
        for (size_t i = 0; i < bytes.size(); ++i) text[i] = rt::ansiToUnicode(uint8_t(bytes[i]));
        size_t pos = 0;
        while (pos < text.size()) {
            Line line;
            line.start = pos;
            while (pos < text.size() && text[pos] != u'\r' && text[pos] != u'\n') ++pos;
            line.end = pos;
            if (pos < text.size() && text[pos] == u'\r') ++pos;
            if (pos < text.size() && text[pos] == u'\n') ++pos;
            line.next = pos;
            classify(line);
            lines.push_back(line);
        }
    }

    void classify(Line& line) const {
        std::u16string_view s = trimBlanks(std::u16string_view(text).substr(line.start, line.end - line.start));
        if (s.empty()) {
            line.kind = Kind::Blank;
        } else if (s.front() == u';') {
            line.kind = Kind::Comment;
        } else if (s.front() == u'[') {
            line.kind = Kind::Section;
            std::u16string_view name = s.substr(1);
            if (size_t close = name.find(u']'); close != std::u16string_view::npos) name = name.substr(0, close);
            line.name = trimBlanks(name);
        } else {
            line.kind = Kind::Key;
            size_t eq = s.find(u'=');
            if (eq == std::u16string_view::npos) {
                line.name = s;
            } else {
                line.name = trimBlanks(s.substr(0, eq));
                line.value = trimBlanks(s.substr(eq + 1));
            }
        }
    }

    // Index of the header of the first section of that name.
    std::optional<size_t> findSection(std::u16string_view name) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].kind == Kind::Section && rt::equalsText(lines[i].name, name)) return i;
        return std::nullopt;
    }

    // One past the last line of the section whose header is at index h.
    size_t sectionEnd(size_t h) const {
        size_t i = h + 1;
        while (i < lines.size() && lines[i].kind != Kind::Section) ++i;
        return i;
    }

    std::optional<size_t> findKey(size_t h, std::u16string_view name) const {
        for (size_t i = h + 1, e = sectionEnd(h); i < e; ++i)
            if (lines[i].kind == Kind::Key && rt::equalsText(lines[i].name, name)) return i;
        return std::nullopt;
    }
};

// Texts cross into the profile functions as Windows-1252, as the system's
// calls pass them.
Str asAnsi(std::u16string_view s) { return rt::fromAnsi(rt::toAnsi(s)); }

bool hasLineBreak(std::u16string_view s) { return s.find_first_of(u"\r\n") != std::u16string_view::npos; }

// Names the file's lines can hold: a "]" would end a section's name early,
// an "=" would end a key's name early, and a key beginning with "[" or ";"
// would read back as a section or a comment.
bool sectionFits(std::u16string_view s) { return s.find(u']') == std::u16string_view::npos; }
bool keyFits(std::u16string_view k) {
    return k.find(u'=') == std::u16string_view::npos && (k.empty() || (k.front() != u'[' && k.front() != u';'));
}

enum class ReadResult { Ok, Missing, Failed };

// What tells a file's bytes apart without reading them: which file it is,
// its size and the times a change to it moves.
struct Stamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    struct timespec mtime {}, ctime {};
    bool operator==(const Stamp& o) const {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

Stamp stampOf(const struct stat& st) { return Stamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim}; }

// A file whose times lie this far before a read cannot be changed after it
// without moving one of them: it is more than the coarsest time a file
// system keeps (two seconds).
constexpr time_t kSettledSeconds = 3;

bool settledBefore(const Stamp& s, const struct timespec& read) {
    return s.mtime.tv_sec + kSettledSeconds <= read.tv_sec && s.ctime.tv_sec + kSettledSeconds <= read.tv_sec;
}

// `settled`, when given, tells whether the bytes read can be known again by
// the file's stamp alone.
ReadResult readFile(const std::string& path, std::string& out, Stamp* stamp = nullptr, bool* settled = nullptr) {
    if (settled) *settled = false;
    struct timespec started {};
    ::clock_gettime(CLOCK_REALTIME, &started);
    // The runtime's injected faults reach the profile files too.
    try {
        rt::faults::check(rt::faults::Op::Open);
    } catch (const rt::Error&) {
        return ReadResult::Failed;
    }
    // Not blocking on a pipe, and only a plain file: a device could feed us
    // without end.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadResult::Failed;
    }
    // Taken before the bytes: a change while they are read moves it.
    if (stamp) *stamp = stampOf(st);
    out.clear();
    char buf[65536];
    for (;;) {
        try {
            rt::faults::check(rt::faults::Op::Read);
        } catch (const rt::Error&) {
            ::close(fd);
            return ReadResult::Failed;
        }
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        out.append(buf, size_t(n));
    }
    ::close(fd);
    if (stamp && settled) *settled = settledBefore(*stamp, started);
    return ReadResult::Ok;
}

// The last file read, parsed once with its sections and keys indexed: callers
// read a file one key per call, thousands of keys from one file, and parsing
// it again for each would make reading it quadratic in its size.  It serves
// only while the file holds the very same bytes.
class ParsedCache {
public:
    struct View {
        const Profile& ini;
        std::optional<size_t> section(std::u16string_view name) const {
            auto it = sections.find(rt::UCase(name));
            if (it == sections.end()) return std::nullopt;
            return it->second;
        }
        std::optional<size_t> key(size_t h, std::u16string_view name) {
            auto [it, nuevo] = keys.try_emplace(h);
            if (nuevo)
                for (size_t i = h + 1, e = ini.sectionEnd(h); i < e; ++i)
                    if (ini.lines[i].kind == Kind::Key) it->second.emplace(rt::UCase(ini.lines[i].name), i);
            auto k = it->second.find(rt::UCase(name));
            if (k == it->second.end()) return std::nullopt;
            return k->second;
        }
        const std::unordered_map<Str, size_t>& sections;
        std::unordered_map<size_t, std::unordered_map<Str, size_t>>& keys;
    };

    // Answers from the file as it is now.  The file is read again unless
    // it is the very file last read, its stamp unchanged and its times
    // settled before that read; then its bytes cannot have changed, and a
    // file read key by key is not read whole for every key.
    template <class F>
    auto serve(const std::string& host, F&& use) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!unchanged(host)) {
            std::string content;
            Stamp stamp;
            bool settled = false;
            ReadResult r = ReadResult::Missing;
            try {
                if (!host.empty()) r = readFile(host, content, &stamp, &settled);
            } catch (...) {
                r = ReadResult::Missing;
            }
            if (r != ReadResult::Ok) {
                content.clear();
                settled = false;
            }
            if (!ini_ || host != host_ || content != ini_->bytes) {
                ini_.reset();
                sections_.clear();
                keys_.clear();
                host_ = host;
                ini_ = std::make_unique<Profile>(std::move(content));
                for (size_t i = 0; i < ini_->lines.size(); ++i)
                    if (ini_->lines[i].kind == Kind::Section) sections_.emplace(rt::UCase(ini_->lines[i].name), i);
            }
            stamp_ = stamp;
            settled_ = settled;
        }
        View v{*ini_, sections_, keys_};
        return use(v);
    }

private:
    bool unchanged(const std::string& host) const {
        // Faults armed by tests reach every read, as they would the file.
        if (!ini_ || !settled_ || host.empty() || host != host_ || rt::faults::detail::anyArmed) return false;
        struct stat st;
        return ::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode) && stampOf(st) == stamp_;
    }

    std::mutex mutex_;
    std::string host_;
    Stamp stamp_;
    bool settled_ = false;
    std::unique_ptr<Profile> ini_;  // its views point into its own text
    std::unordered_map<Str, size_t> sections_;
    std::unordered_map<size_t, std::unordered_map<Str, size_t>> keys_;
};

// Never destroyed: a caller's globals may still read and write files while
// the process ends, after the static objects are gone.
ParsedCache& parsedCache() {
    static ParsedCache* const cache = new ParsedCache();
    return *cache;
}

// Copies a list of names, each ended by a NUL, then one more NUL.
uint32_t answerList(const std::vector<std::u16string_view>& names, Str& buffer, uint32_t size) {
    Str joined;
    for (auto n : names) {
        joined.append(n);
        joined.push_back(u'\0');
    }
    if (joined.size() + 1 <= size) {
        buffer = joined;
        buffer.push_back(u'\0');
        return uint32_t(joined.size());
    }
    if (size < 2) {
        if (size == 1) buffer = Str(1, u'\0');
        return 0;
    }
    buffer = joined.substr(0, size - 2);
    buffer.append(2, u'\0');
    return size - 2;
}

uint32_t answerValue(std::u16string_view value, Str& buffer, uint32_t size) {
    if (size == 0) return 0;
    size_t n = std::min<size_t>(value.size(), size - 1);
    buffer = Str(value.substr(0, n));
    buffer.push_back(u'\0');
    return uint32_t(n);
}

std::u16string_view unquote(std::u16string_view v) {
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

std::string ansiLine(std::u16string_view text) { return rt::toAnsi(text); }

}  // namespace

uint32_t GetPrivateProfileStringA(const Str* section, const Str* key, const Str& def, Str& buffer,
                                  uint32_t size, const Str& fileName) {
    std::string host;
    try {
        host = rt::resolvePath(detail::cstr(fileName));
    } catch (...) {
        host.clear();
    }
    return parsedCache().serve(host, [&](ParsedCache::View& v) -> uint32_t {
        const Profile& ini = v.ini;
        if (!section || !key) {
            std::vector<std::u16string_view> names;
            std::unordered_set<Str> seen;
            auto add = [&](std::u16string_view n) {
                if (seen.insert(rt::UCase(n)).second) names.push_back(n);
            };
            if (!section) {
                for (const Line& l : ini.lines)
                    if (l.kind == Kind::Section) add(l.name);
            } else if (auto h = v.section(trimBlanks(asAnsi(detail::cstr(*section))))) {
                for (size_t i = *h + 1, e = ini.sectionEnd(*h); i < e; ++i)
                    if (ini.lines[i].kind == Kind::Key) add(ini.lines[i].name);
            }
            return answerList(names, buffer, size);
        }

        const Str sec = asAnsi(detail::cstr(*section));
        const Str k = asAnsi(detail::cstr(*key));
        if (auto h = v.section(trimBlanks(sec))) {
            if (auto i = v.key(*h, trimBlanks(k))) return answerValue(unquote(ini.lines[*i].value), buffer, size);
        }
        std::u16string_view d = detail::cstr(def);
        while (!d.empty() && d.back() == u' ') d.remove_suffix(1);
        return answerValue(asAnsi(d), buffer, size);
    });
}

int32_t WritePrivateProfileStringA(const Str* section, const Str* key, const Str* value,
                                   const Str& fileName) {
    if (!section) return 0;
    const Str sec = asAnsi(trimBlanks(detail::cstr(*section)));
    const Str k = key ? asAnsi(trimBlanks(detail::cstr(*key))) : Str();
    const Str v = value ? asAnsi(detail::cstr(*value)) : Str();
    if (hasLineBreak(sec) || hasLineBreak(k) || hasLineBreak(v)) return 0;
    if (!sectionFits(sec) || (key && !keyFits(k))) return 0;

    std::string host;
    try {
        host = rt::resolvePath(detail::cstr(fileName));
    } catch (...) {
        return 0;
    }
    if (host.empty()) return 0;
    std::string content;
    ReadResult r = readFile(host, content);
    if (r == ReadResult::Failed) return 0;
    Profile ini(std::move(content));
    std::string out = ini.bytes;

    const std::string crlf = "\r\n";
    auto endsOpen = [&ini]() {
        return !ini.bytes.empty() && ini.bytes.back() != '\n' && ini.bytes.back() != '\r';
    };
    const std::string keyLine = ansiLine(k) + "=" + ansiLine(v);

    std::optional<size_t> h = ini.findSection(sec);
    if (!key) {
        if (!h) return 1;
        size_t e = ini.sectionEnd(*h);
        size_t from = ini.lines[*h].start;
        size_t to = e < ini.lines.size() ? ini.lines[e].start : ini.bytes.size();
        out.erase(from, to - from);
    } else if (!h) {
        if (!value) return 1;
        if (endsOpen()) out += crlf;
        out += "[" + ansiLine(sec) + "]" + crlf + keyLine + crlf;
    } else if (auto i = ini.findKey(*h, k)) {
        const Line& l = ini.lines[*i];
        if (!value) {
            out.erase(l.start, l.next - l.start);
        } else {
            // The key keeps its name as the file spells it.
            std::string line = ansiLine(l.name) + "=" + ansiLine(v);
            out.replace(l.start, l.end - l.start, line);
        }
    } else {
        if (!value) return 1;
        // After the section's last key, so comments and blank lines that
        // lead into the next section stay with it.
        size_t anchor = *h;
        for (size_t j = *h + 1, e = ini.sectionEnd(*h); j < e; ++j)
            if (ini.lines[j].kind == Kind::Key) anchor = j;
        const Line& a = ini.lines[anchor];
        std::string insert = keyLine + crlf;
        if (a.next == a.end) insert = crlf + insert;  // the file ended without a line end
        out.insert(a.next, insert);
    }
    // A new file renamed over the old one: the stamp of the last read no
    // longer matches.
    return detail::replaceFile(host, out) ? 1 : 0;
}

}  // namespace win
