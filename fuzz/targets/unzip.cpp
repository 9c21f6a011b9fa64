// The unzip control on any archive: counting and describing answer within
// the entries, extraction writes nothing outside its folder, refuses a
// hostile name before writing anything, leaves nothing when it fails, and
// what it writes is each entry's data.
#include <zip.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "controls.h"
#include "fuzz/fuzz.h"
#include "rt/text.h"
#include "zipctl/zipctl.h"

namespace {

namespace fs = std::filesystem;
using zipctl::IDispatchControl;

enum : int32_t { kArchive = 1, kSpec = 2, kEntry = 3, kFolder = 4, kListOnly = 11, kKeep = 12, kFlat = 14,
                 kCount = 16, kEncrypted = 20, kPassword = 21, kError = 24, kName = 32, kAction = 34 };

rt::Variant get(IDispatchControl& c, int32_t id) {
    rt::Variant v;
    FUZZ_CHECK(c.GetProperty(id, v) == com::S_OK);
    return v;
}

void put(IDispatchControl& c, int32_t id, const rt::Variant& v) { FUZZ_CHECK(c.PutProperty(id, v) == com::S_OK); }

int32_t act(IDispatchControl& c, int32_t action) {
    put(c, kAction, rt::Variant(action));
    return get(c, kError).toLong();
}

// Every path under a folder with its bytes ("" for a folder).
std::map<std::string, std::string> contents(const fs::path& dir) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const std::string rel = fs::relative(it->path(), dir).string();
        out[rel] = it->is_regular_file() ? fuzz::readFile(it->path()) : std::string();
    }
    return out;
}

// An entry's name as the control writes it: through text, so that bytes
// that are no UTF-8 (libzip hands some on as they are) become U+FFFD.
std::string asWritten(const std::string& name) { return rt::toUtf8(rt::fromUtf8(name)); }

// The entries as libzip reads them: name and data; nothing when the data
// does not read back or would be too large to write in a run.
struct Entry {
    std::string name;
    std::optional<std::string> data;
};

std::optional<std::vector<Entry>> entriesOf(const std::string& archive) {
    int err = 0;
    zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY, &err);
    if (!z) return std::nullopt;
    std::vector<Entry> out;
    uint64_t total = 0;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        Entry e;
        const char* name = zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        e.name = name ? name : "";
        zip_stat_t st;
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
            total += st.size;
            if (st.size <= (1u << 22) && total <= (1u << 24)) {
                if (zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0)) {
                    std::string data(static_cast<size_t>(st.size), '\0');
                    const zip_int64_t got = zip_fread(f, data.data(), data.size());
                    char more;
                    const bool whole = got == static_cast<zip_int64_t>(data.size()) && zip_fread(f, &more, 1) == 0;
                    if (zip_fclose(f) == 0 && whole) e.data = data;
                }
            }
        }
        out.push_back(std::move(e));
    }
    zip_discard(z);
    if (total > (1u << 24)) return std::nullopt;
    return out;
}

}  // namespace

M817_FUZZ_TARGET(unzip) {
    fuzz::Bytes in(data, size);
    const uint8_t flags = in.byte();
    const std::string archive(in.rest());
    fuzz::clearScratch();
    const fs::path zipPath = fuzz::writeFile("a.zip", archive);
    const fs::path box = fuzz::scratch() / "box";
    const fs::path out = box / "out";
    fs::create_directories(out);
    fuzz::writeFile("box/keep.txt", "the user's file");
    const auto before = contents(fuzz::scratch());

    auto control = com::query<IDispatchControl>(zipctl::newUnzipControl());
    FUZZ_CHECK(control);
    IDispatchControl& c = *control;
    put(c, kArchive, rt::Variant(rt::fromUtf8(zipPath.string())));
    put(c, kSpec, rt::Variant(std::u16string(u"")));

    const int32_t counted = act(c, 1);
    FUZZ_CHECK(counted == zipctl::UNZIP_OK || counted == zipctl::UNZIP_BAD_ARCHIVE);
    const auto entries = entriesOf(zipPath.string());
    if (counted != zipctl::UNZIP_OK) {
        FUZZ_CHECK(contents(fuzz::scratch()) == before);
        return 0;
    }
    const int32_t n = get(c, kCount).toLong();
    FUZZ_CHECK(n >= 0);
    bool hostile = false;
    for (int32_t k = 0; k <= n && k < 64; ++k) {
        put(c, kEntry, rt::Variant(k));
        const int32_t described = act(c, 7);
        if (k == n) {
            FUZZ_CHECK(described == zipctl::UNZIP_NO_SUCH_ENTRY);
        } else {
            FUZZ_CHECK(described == zipctl::UNZIP_OK);
            const std::u16string name = get(c, kName).toStr();
            if (entries && static_cast<size_t>(k) < entries->size())
                FUZZ_CHECK(name == rt::fromUtf8((*entries)[static_cast<size_t>(k)].name));
        }
    }
    if (entries) {
        FUZZ_CHECK(static_cast<size_t>(n) == entries->size());
        for (const Entry& e : *entries) hostile = hostile || zipctl::landsOutside(rt::fromUtf8(e.name));
    }

    // Listing only writes nothing.
    put(c, kFolder, rt::Variant(rt::fromUtf8(out.string())));
    put(c, kListOnly, rt::Variant(true));
    const int32_t listed = act(c, 8);
    FUZZ_CHECK(contents(fuzz::scratch()) == before);
    if (entries) FUZZ_CHECK(listed == (hostile ? zipctl::UNZIP_HOSTILE_NAME : zipctl::UNZIP_OK));

    // Extraction, unless the entries would take too much room to write.
    if (!entries) return 0;
    put(c, kListOnly, rt::Variant(false));
    put(c, kFlat, rt::Variant(static_cast<bool>(flags & 1)));
    put(c, kKeep, rt::Variant(static_cast<bool>(flags & 2)));
    if (flags & 4) {
        put(c, kEncrypted, rt::Variant(true));
        put(c, kPassword, rt::Variant(std::u16string(u"clave")));
    }
    const int32_t extracted = act(c, 8);
    FUZZ_CHECK(extracted >= zipctl::UNZIP_OK && extracted <= zipctl::UNZIP_TOO_LARGE);
    auto after = contents(fuzz::scratch());
    // Nothing outside the folder changed.
    std::map<std::string, std::string> outside, inside;
    for (const auto& [p, bytes] : after) (p == "box/out" || p.rfind("box/out/", 0) == 0 ? inside : outside)[p] = bytes;
    std::map<std::string, std::string> outsideBefore = before;
    outsideBefore.erase("box/out");
    FUZZ_CHECK(outside == outsideBefore);
    // Only the entries and their folders are written: no partial file stays.
    std::set<std::string> allowed{"box/out"};
    for (const Entry& e : *entries) {
        std::string name = asWritten(e.name);
        for (char& ch : name)
            if (ch == '\\') ch = '/';
        if (flags & 1) name = name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);
        fs::path p = (fs::path("box/out") / name).lexically_normal();
        if (p.filename().empty()) p = p.parent_path();
        // An absolute name is never written; it has no place in the folder.
        if (!p.is_relative()) continue;
        for (; p != "box" && !p.empty(); p = p.parent_path()) allowed.insert(p.string());
    }
    for (const auto& [p, bytes] : inside) FUZZ_CHECK(allowed.count(p) == 1);
    if (hostile) FUZZ_CHECK(extracted == zipctl::UNZIP_HOSTILE_NAME);
    // A failed extraction takes back all it wrote.
    if (extracted != zipctl::UNZIP_OK) FUZZ_CHECK(inside.size() == 1);
    if (extracted == zipctl::UNZIP_OK && !(flags & 1)) {
        // Each file entry holds its data (the last of a name wins).
        std::map<std::string, const Entry*> last;
        for (const Entry& e : *entries) {
            std::string name = asWritten(e.name);
            for (char& ch : name)
                if (ch == '\\') ch = '/';
            if (!name.empty() && name.back() != '/') last[fs::path(name).lexically_normal().string()] = &e;
        }
        for (const auto& [name, e] : last) {
            const fs::path p = out / name;
            if (e->data && !(flags & 2)) FUZZ_CHECK(fuzz::readFile(p) == *e->data);
        }
    }
    return 0;
}
