// The zip control: writes the listed files into a new archive.
#include <sys/stat.h>
#include <zip.h>

#include <optional>
#include <set>
#include <vector>

#include "control.h"
#include "controls.h"
#include "rt/text.h"

namespace zipctl {

namespace {

// These numbers are the dispatch identifiers by which a caller sets and reads the control. The
// constructor pairs each one with a kind and a starting value, so a new property needs an entry in
// both places.
enum : int32_t {
    kArchive = 1,
    kList = 2,
    kNamesOnly = 17,
    kDeflate = 28,
    kEncrypt = 34,
    kPassword = 35,
    kError = 39,
    kAction = 40,
    kNoPrompts = 46,
};
constexpr int32_t kZipAction = 4;

// The names of the list: quoted names, or unquoted ones ending at a blank.
std::optional<std::vector<std::u16string>> parseList(const std::u16string& list) {
    // For the list `"a b" c.txt` the first pass finds the closing quote at index 4, stores `a b`
    // and goes on at 5. The blank is skipped, and `c.txt` runs to the end of the text.
    std::vector<std::u16string> names;
    size_t i = 0;
    while (i < list.size()) {
        if (list[i] == u' ') {
            ++i;
        } else if (list[i] == u'"') {
            const size_t close = list.find(u'"', i + 1);
            if (close == std::u16string::npos) return std::nullopt;
            // An empty pair of quotes adds no name, so a list of `""` alone comes back empty and
            // run() answers ZIP_NOTHING_TO_DO, not ZIP_BAD_LIST.
            if (close > i + 1) names.push_back(list.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            size_t end = list.find(u' ', i);
            if (end == std::u16string::npos) end = list.size();
            names.push_back(list.substr(i, end - i));
            i = end;
        }
    }
    return names;
}

// The entry name of a listed file: its file name alone, or its whole path
// less the drive and the leading separators, with "/" between folders.
std::u16string entryName(const std::u16string& path, bool namesOnly) {
    std::u16string p = path;
    for (char16_t& c : p)
        if (c == u'\\') c = u'/';
    if (namesOnly) {
        // A path that ends in a separator gives an empty name here, which run() refuses.
        const size_t slash = p.rfind(u'/');
        return slash == std::u16string::npos ? p : p.substr(slash + 1);
    }
    // The drive goes first, since the separators after it lead only once it is gone:
    // `C:\docs\a.txt` turns into `C:/docs/a.txt`, `/docs/a.txt` and at last `docs/a.txt`.
    if (p.size() >= 2 && p[1] == u':') p.erase(0, 2);
    const size_t first = p.find_first_not_of(u'/');
    return first == std::u16string::npos ? std::u16string() : p.substr(first);
}

bool plainFile(const std::string& host) {
    // stat follows links, so a link to a regular file passes while a folder or a dangling link
    // does not.
    struct stat st;
    return !host.empty() && ::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// run() checks the whole request before it opens the archive, then queues every file, and
// zip_close does the writing. Each way out after the open must close or discard the handle.
class ZipControl : public Control {
public:
    ZipControl()
        : Control({{kArchive, Kind::Text, false, std::u16string()},
                   {kList, Kind::Text, false, std::u16string()},
                   {kNamesOnly, Kind::Flag, false, true},
                   {kDeflate, Kind::Flag, false, true},
                   {kEncrypt, Kind::Flag, false, false},
                   {kPassword, Kind::Text, false, std::u16string()},
                   {kNoPrompts, Kind::Flag, false, false},
                   {kAction, Kind::Long, false, int32_t{0}},
                   {kError, Kind::Long, true, int32_t{0}}},
                  kAction, kError) {}

protected:
    int32_t run(int32_t action) override {
        if (action != kZipAction) return ZIP_BAD_ACTION;
        const auto list = parseList(text(kList));
        if (!list) return ZIP_BAD_LIST;
        if (list->empty()) return ZIP_NOTHING_TO_DO;
        const bool encrypt = flag(kEncrypt);
        const std::string password = rt::toAnsi(text(kPassword));
        // A password set while encryption is off is ignored.
        if (encrypt && password.empty()) return ZIP_NO_PASSWORD;

        struct Item {
            std::string host;
            std::string entry;
        };
        std::vector<Item> items;
        // Two files from different folders can clash here: with names only, `/a/x.txt` and
        // `/b/x.txt` both become `x.txt`.
        std::set<std::string> entries;
        for (const std::u16string& name : *list) {
            Item item{hostPath(name), rt::toUtf8(entryName(name, flag(kNamesOnly)))};
            if (!plainFile(item.host) || item.entry.empty()) return ZIP_FILE_MISSING;
            if (!entries.insert(item.entry).second) return ZIP_DUPLICATE_NAME;
            items.push_back(std::move(item));
        }
        const std::string archive = hostPath(text(kArchive));
        if (archive.empty()) return ZIP_CANNOT_WRITE;

        // libzip writes a temporary file beside the archive and renames it
        // over the archive only when the whole archive is written.
        int err = 0;
        // ZIP_TRUNCATE starts from an empty archive, so whatever already stands at that path need
        // not be a zip file.
        zip_t* z = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        if (!z) return ZIP_CANNOT_WRITE;
        for (const Item& item : items) {
            // Offset 0 and length -1 take the whole file. Its bytes are read during zip_close, not
            // here.
            zip_source_t* src = zip_source_file(z, item.host.c_str(), 0, -1);
            if (!src) {
                zip_discard(z);
                return ZIP_FILE_MISSING;
            }
            const zip_int64_t index = zip_file_add(z, item.entry.c_str(), src, ZIP_FL_ENC_GUESS);
            if (index < 0) {
                // The archive owns the source only after a successful add. On failure it is still
                // ours, and zip_discard would not free it.
                zip_source_free(src);
                zip_discard(z);
                return ZIP_CANNOT_WRITE;
            }
            const zip_uint64_t at = static_cast<zip_uint64_t>(index);
            if (zip_set_file_compression(z, at, flag(kDeflate) ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) != 0 ||
                (encrypt &&
                 zip_file_set_encryption(z, at, ZIP_EM_TRAD_PKWARE, password.c_str()) != 0)) {
                zip_discard(z);
                return ZIP_CANNOT_WRITE;
            }
        }
        if (zip_close(z) != 0) {
            // The error lives in the handle, so it is read before the discard. A failed zip_close
            // leaves the handle open, hence the discard.
            const int why = zip_error_code_zip(zip_get_error(z));
            zip_discard(z);
            // The sources are opened this late, so a file that vanished after the earlier check
            // shows up here as an open or read error and is reported as missing.
            return why == ZIP_ER_OPEN || why == ZIP_ER_READ || why == ZIP_ER_NOENT ? ZIP_FILE_MISSING
                                                                                  : ZIP_CANNOT_WRITE;
        }
        return ZIP_OK;
    }
};

}  // namespace

com::IUnknown* newZipControl() { return static_cast<IDispatchControl*>(new ZipControl()); }

}  // namespace zipctl
