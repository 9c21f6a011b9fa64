// Profile (INI) files: whatever the file holds, reads answer within the
// buffer given, and a write changes the one key or section it names and
// keeps every other value, or fails and keeps the file whole.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz.h"
#include "rt/faults.h"
#include "rt/text.h"
#include "win/win.h"

namespace {

using win::Str;

constexpr uint32_t kBig = 1u << 20;
constexpr char16_t kDefault[] = u"\x01" u"def";

// Names of a list answer: n characters, each name ended by a NUL.
std::vector<Str> namesOf(const Str& buffer, uint32_t n) {
    std::vector<Str> names;
    Str cur;
    for (uint32_t i = 0; i < n; ++i) {
        if (buffer[i] == u'\0') {
            names.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(buffer[i]);
        }
    }
    return names;
}

struct Reader {
    Str file;

    Str value(const Str& s, const Str& k, uint32_t size = kBig) const {
        Str buffer = u"untouched";
        const uint32_t n = win::GetPrivateProfileStringA(&s, &k, kDefault, buffer, size, file);
        if (size == 0) {
            FUZZ_CHECK(n == 0);
            return {};
        }
        FUZZ_CHECK(n <= size - 1);
        FUZZ_CHECK(buffer.size() == n + 1 && buffer[n] == u'\0');
        return buffer.substr(0, n);
    }

    std::vector<Str> list(const Str* s, uint32_t size = kBig) const {
        Str buffer;
        const uint32_t n = win::GetPrivateProfileStringA(s, nullptr, u"", buffer, size, file);
        if (n == 0) return {};
        // A list that does not fit is cut to size - 2; one that fits may
        // take the whole buffer.
        FUZZ_CHECK(n + 1 <= size && buffer.size() <= size);
        FUZZ_CHECK(buffer.size() >= n + 1 && buffer[n] == u'\0');
        return namesOf(buffer, n);
    }
};

using Values = std::map<std::pair<Str, Str>, Str>;

// Every value the file answers, by (section, key) as listed, at most a few
// hundred.
Values snapshot(const Reader& r) {
    Values all;
    const auto sections = r.list(nullptr);
    for (size_t i = 0; i < sections.size() && i < 24; ++i) {
        const auto keys = r.list(&sections[i]);
        for (size_t j = 0; j < keys.size() && j < 24; ++j)
            all[{rt::UCase(sections[i]), rt::UCase(keys[j])}] = r.value(sections[i], keys[j]);
    }
    return all;
}

// Lengths of the common prefix and suffix of two byte strings, not
// overlapping in either.
size_t keptAround(const std::string& a, const std::string& b) {
    size_t p = 0;
    while (p < a.size() && p < b.size() && a[p] == b[p]) ++p;
    size_t q = 0;
    while (q < a.size() - p && q < b.size() - p && a[a.size() - 1 - q] == b[b.size() - 1 - q]) ++q;
    return p + q;
}

size_t longestLine(const std::string& s) {
    size_t best = 0, cur = 0;
    for (char c : s) {
        if (c == '\r' || c == '\n') {
            cur = 0;
        } else {
            best = std::max(best, ++cur);
        }
    }
    return best;
}

Str pick(const std::vector<Str>& names, uint8_t choice, const Str& fresh) {
    if (names.empty() || choice % (names.size() + 1) == names.size()) return fresh;
    return names[choice % (names.size() + 1)];
}

}  // namespace

M817_FUZZ_TARGET(profile) {
    fuzz::Bytes in(data, size);
    const uint8_t action = in.byte();
    const uint8_t choice = in.byte();
    const uint8_t small = in.byte();
    const std::string content(in.rest());
    const auto path = fuzz::writeFile("p.ini", content);
    const Reader r{rt::fromUtf8(path.string())};

    // Reads of anything in the file stay within the buffer; a short buffer
    // answers a prefix of the whole answer.
    const Values before = snapshot(r);
    const auto sections = r.list(nullptr);
    const uint32_t cut = small % 12;
    if (!sections.empty()) {
        const auto keys = r.list(&sections[0]);
        r.list(&sections[0], cut);
        r.list(nullptr, cut);
        if (!keys.empty()) {
            const Str whole = r.value(sections[0], keys[0]);
            const Str part = r.value(sections[0], keys[0], cut);
            FUZZ_CHECK(cut == 0 || whole.substr(0, part.size()) == part);
        }
    }

    // What follows compares values by name; NUL in a name cuts it short, as
    // the Windows functions' strings do, so those files stop here.
    if (content.find('\0') != std::string::npos) return 0;

    const Str section = pick(sections, choice, u"FUZZSECCION");
    const auto keys = r.list(&section);
    const Str key = pick(keys, static_cast<uint8_t>(choice >> 3), u"FUZZCLAVE");
    const Str value = u"V" + rt::fromUtf8(std::to_string(choice * 7 + small));
    const bool exists = r.value(section, key) != kDefault;
    const bool sectionExists =
        std::any_of(sections.begin(), sections.end(), [&](const Str& s) { return rt::equalsText(s, section); });

    switch (action % 4) {
        case 0:
            return 0;
        case 1: {  // write a key
            FUZZ_CHECK(win::WritePrivateProfileStringA(&section, &key, &value, r.file) == 1);
            FUZZ_CHECK(r.value(section, key) == value);
            const std::string after = fuzz::readFile(path);
            // A new key or section is an insertion; a changed key rewrites
            // one line.
            FUZZ_CHECK(keptAround(content, after) >= content.size() - (exists ? longestLine(content) : 0));
            for (const auto& [name, v] : before) {
                if (rt::equalsText(name.first, section) && rt::equalsText(name.second, key)) continue;
                FUZZ_CHECK(r.value(name.first, name.second) == v);
            }
            break;
        }
        case 2: {  // delete a key
            FUZZ_CHECK(win::WritePrivateProfileStringA(&section, &key, nullptr, r.file) == 1);
            for (const auto& [name, v] : before) {
                if (rt::equalsText(name.first, section) && rt::equalsText(name.second, key)) continue;
                FUZZ_CHECK(r.value(name.first, name.second) == v);
            }
            break;
        }
        case 3: {  // a write under a fault fails and keeps the file whole
            const rt::faults::Op ops[] = {rt::faults::Op::Open, rt::faults::Op::Read, rt::faults::Op::Write,
                                          rt::faults::Op::Rename};
            const rt::faults::Op op = ops[(action >> 2) % 4];
            const bool wholeSection = action & 0x10;
            rt::faults::arm(op, 61);
            const int32_t done = wholeSection ? win::WritePrivateProfileStringA(&section, nullptr, nullptr, r.file)
                                              : win::WritePrivateProfileStringA(&section, &key, &value, r.file);
            rt::faults::disarm();
            // The file is read first; deleting a section it does not hold
            // then writes nothing, so only a failed read fails it.
            const bool readFails = op == rt::faults::Op::Open || op == rt::faults::Op::Read;
            FUZZ_CHECK(done == ((wholeSection && !sectionExists && !readFails) ? 1 : 0));
            FUZZ_CHECK(fuzz::readFile(path) == content);
            break;
        }
    }
    return 0;
}
