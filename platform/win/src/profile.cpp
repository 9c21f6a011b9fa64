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

struct Classified {
    Kind kind = Kind::Blank;
    std::u16string_view name;   // views into the line classified
    std::u16string_view value;
};

Classified classifyText(std::u16string_view line) {
    Classified c;
    std::u16string_view s = trimBlanks(line);
    if (s.empty()) {
        c.kind = Kind::Blank;
    } else if (s.front() == u';') {
        c.kind = Kind::Comment;
    } else if (s.front() == u'[') {
        c.kind = Kind::Section;
        std::u16string_view name = s.substr(1);
        if (size_t close = name.find(u']'); close != std::u16string_view::npos) name = name.substr(0, close);
        c.name = trimBlanks(name);
    } else {
        c.kind = Kind::Key;
        size_t eq = s.find(u'=');
        if (eq == std::u16string_view::npos) {
            c.name = s;
        } else {
            c.name = trimBlanks(s.substr(0, eq));
            c.value = trimBlanks(s.substr(eq + 1));
        }
    }
    return c;
}

Str decode(std::string_view bytes) {
    Str text(bytes.size(), u'\0');
    for (size_t i = 0; i < bytes.size(); ++i) text[i] = rt::ansiToUnicode(uint8_t(bytes[i]));
    return text;
}

// Windows-1252 is one byte per character, so offsets into the text are
// offsets into the file.
struct Profile {
    std::string bytes;
    Str text;
    std::vector<Line> lines;

    explicit Profile(std::string content) : bytes(std::move(content)), text(decode(bytes)) {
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
        const Classified c = classifyText(std::u16string_view(text).substr(line.start, line.end - line.start));
        line.kind = c.kind;
        line.name = c.name;
        line.value = c.value;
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
            take(host, std::move(content));
            stamp_ = stamp;
            settled_ = settled;
        }
        View v{*ini_, sections_, keys_};
        return use(v);
    }

    // Answers from bytes the file does not hold (yet): the next read of the
    // file reads it.
    template <class F>
    auto serveBytes(const std::string& host, std::string content, F&& use) {
        std::lock_guard<std::mutex> lock(mutex_);
        take(host, std::move(content));
        settled_ = false;
        View v{*ini_, sections_, keys_};
        return use(v);
    }

private:
    void take(const std::string& host, std::string content) {
        if (ini_ && host == host_ && content == ini_->bytes) return;
        ini_.reset();
        sections_.clear();
        keys_.clear();
        host_ = host;
        ini_ = std::make_unique<Profile>(std::move(content));
        for (size_t i = 0; i < ini_->lines.size(); ++i)
            if (ini_->lines[i].kind == Kind::Section) sections_.emplace(rt::UCase(ini_->lines[i].name), i);
    }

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

const std::string kCrlf = "\r\n";

// One write applied to a file's bytes (section, key and value already
// checked): the new bytes, or nothing when the write leaves the file alone.
std::optional<std::string> applyWrite(std::string content, const Str& sec, const Str* key, const Str& k,
                                      const Str* value, const Str& v) {
    Profile ini(std::move(content));
    std::string out = ini.bytes;

    auto endsOpen = [&ini]() {
        return !ini.bytes.empty() && ini.bytes.back() != '\n' && ini.bytes.back() != '\r';
    };
    const std::string keyLine = ansiLine(k) + "=" + ansiLine(v);

    std::optional<size_t> h = ini.findSection(sec);
    if (!key) {
        if (!h) return std::nullopt;
        size_t e = ini.sectionEnd(*h);
        size_t from = ini.lines[*h].start;
        size_t to = e < ini.lines.size() ? ini.lines[e].start : ini.bytes.size();
        out.erase(from, to - from);
    } else if (!h) {
        if (!value) return std::nullopt;
        if (endsOpen()) out += kCrlf;
        out += "[" + ansiLine(sec) + "]" + kCrlf + keyLine + kCrlf;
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
        if (!value) return std::nullopt;
        // After the section's last key, so comments and blank lines that
        // lead into the next section stay with it.
        size_t anchor = *h;
        for (size_t j = *h + 1, e = ini.sectionEnd(*h); j < e; ++j)
            if (ini.lines[j].kind == Kind::Key) anchor = j;
        const Line& a = ini.lines[anchor];
        std::string insert = keyLine + kCrlf;
        if (a.next == a.end) insert = kCrlf + insert;  // the file ended without a line end
        out.insert(a.next, insert);
    }
    return out;
}

// A file under a batch: its bytes as lines under their sections, indexed as
// a parse of the bytes would find them, so that a write changes one line
// without a pass over the file.  A write it cannot mirror line by line (a
// deletion, or a line that would not read back as the key written) is
// applied to the whole bytes, which are then taken apart again.
class Pending {
public:
    enum class Outcome { Unchanged, Changed, Refused };

    explicit Pending(std::string content) { load(std::move(content)); }

    std::string bytes() const {
        std::string out;
        out.reserve(size_);
        for (const Section& s : sections_)
            for (const Text& l : s.lines) out.append(l.text).append(l.eol);
        return out;
    }

    // The write as WritePrivateProfileStringA makes it on the file; permit
    // is asked once the write would change the file, and a refusal leaves
    // it as it was.
    template <class Permit>
    Outcome write(const Str& sec, const Str* key, const Str& k, const Str* value, const Str& v, Permit&& permit) {
        auto s = index_.find(rt::UCase(sec));
        if (s == index_.end() && !(key && value)) return Outcome::Unchanged;
        if (s != index_.end() && key && !value && !sections_[s->second].keys.count(rt::UCase(k)))
            return Outcome::Unchanged;
        if (!permit()) return Outcome::Refused;
        if (!(key && value && mirror(sec, k, v))) {
            if (auto out = applyWrite(bytes(), sec, key, k, value, v)) load(std::move(*out));
        }
        return Outcome::Changed;
    }

private:
    struct Text {
        std::string text;  // without its line end
        std::string eol;   // "" only for a last line without one
    };
    struct Section {
        std::vector<Text> lines;               // the header first (none for the lines before any section)
        std::unordered_map<Str, size_t> keys;  // upper-cased name -> line of the first key of that name
        size_t lastKey = 0;                    // the last key line, else the header
    };

    void load(std::string content) {
        Profile ini(std::move(content));
        sections_.assign(1, Section());
        index_.clear();
        size_ = ini.bytes.size();
        for (const Line& l : ini.lines) {
            if (l.kind == Kind::Section) {
                sections_.emplace_back();
                index_.try_emplace(rt::UCase(l.name), sections_.size() - 1);
            }
            Section& s = sections_.back();
            s.lines.push_back({ini.bytes.substr(l.start, l.end - l.start), ini.bytes.substr(l.end, l.next - l.end)});
            if (l.kind == Kind::Key && sections_.size() > 1) {
                s.keys.try_emplace(rt::UCase(l.name), s.lines.size() - 1);
                s.lastKey = s.lines.size() - 1;
            }
        }
    }

    Text* lastLine() {
        for (auto s = sections_.rbegin(); s != sections_.rend(); ++s)
            if (!s->lines.empty()) return &s->lines.back();
        return nullptr;
    }

    // The name of the key the line reads back as, when it reads as a key.
    static std::optional<Str> keyName(const std::string& line) {
        const Str text = decode(line);
        const Classified c = classifyText(text);
        if (c.kind != Kind::Key) return std::nullopt;
        return rt::UCase(c.name);
    }

    void lineEnd(Text& l) {
        if (!l.eol.empty()) return;
        l.eol = kCrlf;
        size_ += kCrlf.size();
    }

    // The write of a value as applyWrite makes it, line by line; false,
    // with nothing changed, when it cannot be.
    bool mirror(const Str& sec, const Str& k, const Str& v) {
        const std::string value = ansiLine(v);
        auto s = index_.find(rt::UCase(sec));
        if (s == index_.end()) {
            Text header{"[" + ansiLine(sec) + "]", kCrlf};
            Text line{ansiLine(k) + "=" + value, kCrlf};
            const Str headerText = decode(header.text);
            const Classified h = classifyText(headerText);
            const auto name = keyName(line.text);
            if (h.kind != Kind::Section || !name) return false;
            if (Text* last = lastLine()) lineEnd(*last);
            Section added;
            size_ += header.text.size() + line.text.size() + 2 * kCrlf.size();
            added.lines = {std::move(header), std::move(line)};
            added.keys.emplace(*name, 1);
            added.lastKey = 1;
            sections_.push_back(std::move(added));
            index_.try_emplace(rt::UCase(h.name), sections_.size() - 1);
            return true;
        }
        Section& section = sections_[s->second];
        const Str upper = rt::UCase(k);
        if (auto i = section.keys.find(upper); i != section.keys.end()) {
            Text& l = section.lines[i->second];
            // The key keeps its name as the file spells it.
            const Str old = decode(l.text);
            std::string text = ansiLine(classifyText(old).name) + "=" + value;
            if (keyName(text) != i->first) return false;
            size_ = size_ - l.text.size() + text.size();
            l.text = std::move(text);
            return true;
        }
        Text line{ansiLine(k) + "=" + value, kCrlf};
        const auto name = keyName(line.text);
        if (!name) return false;
        lineEnd(section.lines[section.lastKey]);  // the file ended without a line end
        size_ += line.text.size() + kCrlf.size();
        // Only lines that are no keys follow the last key: no key moves.
        section.lines.insert(section.lines.begin() + std::ptrdiff_t(section.lastKey + 1), std::move(line));
        ++section.lastKey;
        section.keys.try_emplace(*name, section.lastKey);
        return true;
    }

    std::vector<Section> sections_;  // the first: the lines before any section
    std::unordered_map<Str, size_t> index_;  // upper-cased name -> first section of that name
    size_t size_ = 0;
};

bool faulted(rt::faults::Op op) {
    try {
        rt::faults::check(op);
        return false;
    } catch (const rt::Error&) {
        return true;
    }
}

}  // namespace

namespace detail {

struct PendingProfile {
    Str name;  // the file's name as the batch was opened with it
    std::string host;
    bool readable = true;  // else every write and read of it fails, as the file's reading does
    bool writable = true;  // else every write that would change it fails
    bool changed = false;
    std::unique_ptr<Pending> pending;
    PendingProfile* outer = nullptr;  // the batch opened before it in this thread
};

}  // namespace detail

namespace {

// The batches open in this thread, innermost first, chained through their
// own state: nothing to destroy, so a global that writes its INI while the
// process ends still finds the chain (empty) after the thread's objects
// are gone.
thread_local detail::PendingProfile* openBatches = nullptr;

detail::PendingProfile* batchFor(const std::string& host) {
    for (detail::PendingProfile* b = openBatches; b; b = b->outer)
        if (b->host == host) return b;
    return nullptr;
}

// The batch opened with that very name: its writes, one per key, need not
// resolve the name again.
detail::PendingProfile* batchNamed(std::u16string_view name) {
    for (detail::PendingProfile* b = openBatches; b; b = b->outer)
        if (b->name == name) return b;
    return nullptr;
}

void closeBatch(const detail::PendingProfile* b) {
    for (detail::PendingProfile** p = &openBatches; *p; p = &(*p)->outer)
        if (*p == b) {
            *p = b->outer;
            return;
        }
}

}  // namespace

ProfileBatch::ProfileBatch(const Str& fileName) {
    std::string host;
    try {
        host = rt::resolvePath(detail::cstr(fileName));
    } catch (...) {
        return;
    }
    if (host.empty()) return;
    named_ = true;
    if (batchFor(host)) return;
    auto b = std::make_unique<detail::PendingProfile>();
    b->name = Str(detail::cstr(fileName));
    b->host = host;
    std::string content;
    const ReadResult r = readFile(host, content);
    if (r == ReadResult::Failed) {
        b->readable = false;
        content.clear();
    } else if (r == ReadResult::Missing) {
        content.clear();
    }
    b->writable = b->readable && detail::replaceable(host);
    b->pending = std::make_unique<Pending>(std::move(content));
    b->outer = openBatches;
    openBatches = b.get();
    state_ = std::move(b);
}

ProfileBatch::~ProfileBatch() {
    if (state_) closeBatch(state_.get());
}

bool ProfileBatch::commit() {
    if (!state_) return named_;
    closeBatch(state_.get());
    std::unique_ptr<detail::PendingProfile> b = std::move(state_);
    if (!b->writable) return false;
    if (!b->changed) return true;
    // No key reached the disk before this: the one flush before the rename
    // keeps the file as safe as a flush per key did, since a crash on the
    // way leaves the old file whole.
    return detail::replaceFile(b->host, b->pending->bytes());
}

uint32_t GetPrivateProfileStringA(const Str* section, const Str* key, const Str& def, Str& buffer,
                                  uint32_t size, const Str& fileName) {
    std::string host;
    try {
        host = rt::resolvePath(detail::cstr(fileName));
    } catch (...) {
        host.clear();
    }
    auto answer = [&](ParsedCache::View& v) -> uint32_t {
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
    };
    // A file under a batch answers what the batch has written so far.
    if (detail::PendingProfile* b = host.empty() ? nullptr : batchFor(host))
        return parsedCache().serveBytes(host, b->readable ? b->pending->bytes() : std::string(), answer);
    return parsedCache().serve(host, answer);
}

int32_t WritePrivateProfileStringA(const Str* section, const Str* key, const Str* value,
                                   const Str& fileName) {
    if (!section) return 0;
    const Str sec = asAnsi(trimBlanks(detail::cstr(*section)));
    const Str k = key ? asAnsi(trimBlanks(detail::cstr(*key))) : Str();
    const Str v = value ? asAnsi(detail::cstr(*value)) : Str();
    if (hasLineBreak(sec) || hasLineBreak(k) || hasLineBreak(v)) return 0;
    if (!sectionFits(sec) || (key && !keyFits(k))) return 0;

    detail::PendingProfile* b = batchNamed(detail::cstr(fileName));
    std::string host;
    if (!b) {
        try {
            host = rt::resolvePath(detail::cstr(fileName));
        } catch (...) {
            return 0;
        }
        if (host.empty()) return 0;
        b = batchFor(host);
    }
    if (b) {
        if (!b->readable) return 0;
        // The key goes into the new file the batch writes at its end: a disk
        // write refused (the fault hook) refuses it now, as it would alone.
        auto permit = [b] { return b->writable && !faulted(rt::faults::Op::Write); };
        const Pending::Outcome o = b->pending->write(sec, key, k, value, v, permit);
        if (o == Pending::Outcome::Refused) return 0;
        if (o == Pending::Outcome::Changed) b->changed = true;
        return 1;
    }
    std::string content;
    ReadResult r = readFile(host, content);
    if (r == ReadResult::Failed) return 0;
    std::optional<std::string> out = applyWrite(std::move(content), sec, key, k, value, v);
    if (!out) return 1;
    // A new file renamed over the old one: the stamp of the last read no
    // longer matches.
    return detail::replaceFile(host, *out) ? 1 : 0;
}

}  // namespace win
