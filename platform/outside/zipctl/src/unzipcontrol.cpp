// The unzip control: counts, describes and extracts the entries of an
// archive.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "control.h"
#include "controls.h"
#include "rt/text.h"

namespace zipctl {

namespace {

namespace fs = std::filesystem;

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

// Closes the archive however the action leaves.
struct Archive {
    zip_t* z = nullptr;
    ~Archive() {
        if (z) zip_discard(z);
    }
};

std::u16string withSlashes(std::u16string name) {
    for (char16_t& c : name)
        if (c == u'\\') c = u'/';
    return name;
}

// Writes one entry's data beside its target and renames it over the target
// only when the whole entry has been read and checked.
int32_t writeEntry(zip_t* z, zip_uint64_t index, const fs::path& target, bool withPassword) {
    // libzip leaks what it set up when, with a password given, it meets an
    // encryption it cannot undo; such an entry cannot be read either way.
    zip_stat_t st;
    if (withPassword && zip_stat_index(z, index, 0, &st) == 0 && (st.valid & ZIP_STAT_ENCRYPTION_METHOD) &&
        st.encryption_method != ZIP_EM_NONE && !zip_encryption_method_supported(st.encryption_method, 1))
        return UNZIP_CORRUPT;
    zip_file_t* zf = zip_fopen_index(z, index, 0);
    if (!zf) {
        const int why = zip_error_code_zip(zip_get_error(z));
        return why == ZIP_ER_NOPASSWD || why == ZIP_ER_WRONGPASSWD ? UNZIP_PASSWORD : UNZIP_CORRUPT;
    }
    std::string part;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        part = target.string() + ".part" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        zip_fclose(zf);
        return UNZIP_CANNOT_WRITE;
    }
    int32_t result = UNZIP_OK;
    char buf[65536];
    for (;;) {
        const zip_int64_t n = zip_fread(zf, buf, sizeof buf);
        if (n < 0) {
            const int why = zip_error_code_zip(zip_file_get_error(zf));
            result = why == ZIP_ER_WRONGPASSWD ? UNZIP_PASSWORD : UNZIP_CORRUPT;
            break;
        }
        if (n == 0) break;
        const char* p = buf;
        zip_int64_t left = n;
        while (left > 0) {
            const ssize_t w = ::write(fd, p, static_cast<size_t>(left));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                result = UNZIP_CANNOT_WRITE;
                break;
            }
            p += w;
            left -= w;
        }
        if (result != UNZIP_OK) break;
    }
    if (zip_fclose(zf) != 0 && result == UNZIP_OK) result = UNZIP_CORRUPT;
    if (::close(fd) != 0 && result == UNZIP_OK) result = UNZIP_CANNOT_WRITE;
    if (result == UNZIP_OK && ::rename(part.c_str(), target.c_str()) != 0) result = UNZIP_CANNOT_WRITE;
    if (result != UNZIP_OK) ::unlink(part.c_str());
    return result;
}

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
        Archive a;
        const std::string host = hostPath(text(kArchive));
        int err = 0;
        if (host.empty() || !(a.z = zip_open(host.c_str(), ZIP_RDONLY, &err))) return UNZIP_BAD_ARCHIVE;

        // The entries the file pattern selects, in the archive's order.
        std::vector<std::pair<zip_uint64_t, std::u16string>> entries;
        const zip_int64_t total = zip_get_num_entries(a.z, 0);
        const std::u16string spec = text(kSpec);
        const bool all = spec.empty() || spec == u"*" || spec == u"*.*";
        for (zip_int64_t i = 0; i < total; ++i) {
            const char* name = zip_get_name(a.z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
            if (!name) return UNZIP_BAD_ARCHIVE;
            std::u16string n = rt::fromUtf8(name);
            if (all || rt::equalsText(n, spec)) entries.emplace_back(static_cast<zip_uint64_t>(i), std::move(n));
        }

        if (action == kCountAction) {
            store(kCount, rt::Variant(static_cast<int32_t>(entries.size())));
            return UNZIP_OK;
        }
        if (action == kDescribeAction) {
            const int32_t k = number(kEntry);
            if (k < 0 || static_cast<size_t>(k) >= entries.size()) return UNZIP_NO_SUCH_ENTRY;
            store(kName, rt::Variant(entries[static_cast<size_t>(k)].second));
            return UNZIP_OK;
        }

        // Extraction: every name is checked before anything is written.
        for (const auto& [index, name] : entries)
            if (landsOutside(name)) return UNZIP_HOSTILE_NAME;
        if (flag(kListOnly)) return UNZIP_OK;
        const std::string folder = hostPath(text(kFolder));
        std::error_code ec;
        if (folder.empty() || !fs::is_directory(folder, ec)) return UNZIP_CANNOT_WRITE;
        if (flag(kEncrypted)) zip_set_default_password(a.z, rt::toAnsi(text(kPassword)).c_str());
        else zip_set_default_password(a.z, nullptr);

        for (const auto& [index, name] : entries) {
            const std::u16string path = withSlashes(name);
            const bool directory = path.back() == u'/';
            fs::path target(folder);
            if (flag(kFlat)) {
                if (directory) continue;
                target /= rt::toUtf8(path.substr(path.rfind(u'/') + 1));
            } else {
                target /= rt::toUtf8(path);
            }
            if (directory) {
                fs::create_directories(target, ec);
                if (!fs::is_directory(target, ec)) return UNZIP_CANNOT_WRITE;
                continue;
            }
            fs::create_directories(target.parent_path(), ec);
            if (flag(kKeepExisting) && fs::exists(fs::symlink_status(target, ec))) continue;
            const int32_t r = writeEntry(a.z, index, target, flag(kEncrypted));
            if (r != UNZIP_OK) return r;
        }
        return UNZIP_OK;
    }
};

}  // namespace

com::IUnknown* newUnzipControl() { return static_cast<IDispatchControl*>(new UnzipControl()); }

}  // namespace zipctl
