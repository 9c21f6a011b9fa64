#include "svcSettings.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

#include "rt/error.h"
#include "rt/text.h"
#include "win/win.h"
#include "rt/lasting.h"

namespace svc {

std::string settingsPath() {
    if (const char* p = std::getenv("M817_SVC_SETTINGS"); p && *p) return p;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config/m817/TORVALEN_SVC.ini";
    return {};
}

std::u16string readDefaultKey(const std::string& path) {
    if (path.empty()) return {};
    std::u16string key;
    rt::resume([&] {
        const std::u16string section = u"Sello";
        const std::u16string name = u"Clave";
        // Room for more than 64 characters, so an over-long key reaches the
        // seal's own length check instead of being cut to size here.
        constexpr uint32_t size = 1024;
        std::u16string buffer(size, u'\0');
        const uint32_t n = win::GetPrivateProfileStringA(&section, &name, u"", buffer, size,
                                                          rt::fromUtf8(path));
        key = buffer.substr(0, n);
    });
    // A key that others can read is used still, but said once per process
    // and file.
    struct stat st {};
    if (!key.empty() && ::stat(path.c_str(), &st) == 0 && (st.st_mode & (S_IRGRP | S_IROTH)) != 0) {
        static std::mutex guard;
        static auto* const warned = rt::lasting<std::set<std::string>>();
        std::lock_guard<std::mutex> lock(guard);
        if (warned->insert(path).second)
            std::fprintf(stderr,
                         "TORVALEN_SVC: warning: the seal key file %s can be read by other users; "
                         "make it readable by its owner only\n",
                         path.c_str());
    }
    return key;
}

const std::u16string& defaultKey() {
    // Never destroyed: an object released at exit may still seal.
    static const std::u16string* const key = rt::lasting<std::u16string>(readDefaultKey(settingsPath()));
    return *key;
}

}  // namespace svc
