#include "F_COMPRESOR.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "rt/path.h"
#include "rt/text.h"
#include "ui/msgbox.h"

namespace {

void showError(const rt::ErrObject& e, const char16_t* title) { ui::MsgBox(e.Description, ui::vbInformation, title); }

bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

std::string hostOf(const std::u16string& path) {
    try {
        return rt::resolvePath(path);
    } catch (...) {
        return {};
    }
}

// Where the upper-cased name would find another file than the caller named
// (a folder holding names that differ only in case), the control is given a
// link under the upper-cased name, in a private folder, to the caller's
// file: the archive holds the file named, under the upper-cased entry name.
class CaseStaging {
public:
    CaseStaging() = default;
    CaseStaging(const CaseStaging&) = delete;
    CaseStaging& operator=(const CaseStaging&) = delete;
    ~CaseStaging() {
        for (const std::string& link : links_) ::unlink(link.c_str());
        if (!folder_.empty()) ::rmdir(folder_.c_str());
    }

    std::u16string nameFor(const std::u16string& upper, const std::u16string& given) {
        const std::string file = hostOf(given);
        if (file.empty() || sameFile(file, hostOf(upper))) return upper;
        struct stat st {};
        if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return upper;
        if (folder_.empty() && !makeFolder()) return upper;
        const size_t cut = upper.find_last_of(u"\\/");
        const std::string link = folder_ + "/" + rt::toUtf8(cut == std::u16string::npos ? upper : upper.substr(cut + 1));
        if (::symlink(file.c_str(), link.c_str()) != 0) return upper;
        links_.push_back(link);
        return rt::fromUtf8(link);
    }

private:
    bool makeFolder() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/m817-zip-XXXXXX";
        if (!::mkdtemp(pattern.data())) return false;
        folder_ = pattern;
        return true;
    }

    std::string folder_;
    std::vector<std::string> links_;
};

}  // namespace

F_COMPRESOR::F_COMPRESOR() : Compresor(zipctl::CLSID_ZipControl) {}

void F_COMPRESOR::AddFile(const std::u16string& name) {
    rt::trapLeave(
        false,
        [&] {
            const std::u16string trimmed = rt::Trim(name);
            const std::u16string n = rt::UCase(trimmed);
            if (!n.empty()) {
                names_.push_back(n);
                given_.push_back(trimmed);
            }
            return true;
        },
        [](const rt::ErrObject& e) { showError(e, u"AddFile"); });
}

bool F_COMPRESOR::booComprimir() {
    bool ok = true;
    auto step = [&](auto&& body) {
        ok = rt::trapLeave(
                 false,
                 [&] {
                     body();
                     return true;
                 },
                 [](const rt::ErrObject& e) { showError(e, u"Comprimir"); }) &&
             ok;
    };
    step([&] { Compresor.put(46, true); });
    step([&] { Compresor.put(34, false); });
    if (!password_.empty()) {
        step([&] { Compresor.put(34, true); });
        step([&] { Compresor.put(35, password_); });
    }
    CaseStaging staging;
    step([&] {
        std::u16string list;
        for (size_t i = 0; i < names_.size(); ++i) {
            if (!list.empty()) list += u' ';
            list += u'"' + staging.nameFor(names_[i], given_[i]) + u'"';
        }
        Compresor.put(2, list);
    });
    step([&] { Compresor.put(17, true); });
    step([&] { Compresor.put(28, true); });
    step([&] { Compresor.put(1, archivo_); });
    // An existing archive is not deleted first: the control writes the new
    // one beside it and replaces it only once complete, so a failed zip
    // never loses the old archive.
    step([&] { Compresor.put(40, int32_t{4}); });
    int32_t code = -1;
    step([&] { code = Compresor.get(39).toLong(); });
    return ok && code == 0;
}
