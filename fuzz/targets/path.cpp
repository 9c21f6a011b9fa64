// The path resolver: a drive path stays inside its drive's folder whatever
// ".." it holds, the answer is a host path that resolves to itself, an
// existing file is found whatever case the path spells it in, and the only
// error is 76 for a drive the map does not name.
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzz.h"
#include "rt/error.h"
#include "rt/path.h"
#include "rt/text.h"

namespace {

namespace fs = std::filesystem;

// Files and folders the paths can find; no two differ by case only.
const std::vector<std::string> kPlanted = {
    "DATOS/D817.TXT", "DATOS/Sub/a.b", "_TAB/IN_KX.FMT", "_TAB/DEF_KX.TAB", "Año/Ñandú.ini", "x",
};

struct Tree {
    fs::path c = fuzz::scratch() / "drive-c";
    fs::path d = fuzz::scratch() / "drive-d";
};

// The planted files of both drives, made again when the scratch folder was
// emptied (between the inputs of a replay).
const Tree& tree() {
    static const Tree t;
    if (!fs::exists(t.d / "x")) {
        for (const fs::path& root : {t.c, t.d}) {
            for (const std::string& p : kPlanted) {
                fs::create_directories((root / p).parent_path());
                fuzz::writeFile(fs::relative(root / p, fuzz::scratch()).string(), "x");
            }
        }
    }
    return t;
}

bool drivePath(std::u16string_view p) {
    return p.size() >= 2 && ((p[0] >= u'A' && p[0] <= u'Z') || (p[0] >= u'a' && p[0] <= u'z')) && p[1] == u':';
}

bool inside(const std::string& host, const fs::path& root) {
    const std::string r = root.string();
    return host.compare(0, r.size(), r) == 0 && (host.size() == r.size() || host[r.size()] == '/');
}

}  // namespace

M817_FUZZ_TARGET(path) {
    const Tree& t = tree();
    rt::setDriveMap(rt::fromUtf8("C=" + t.c.string() + ";D=" + t.d.string() + ";e=" + t.d.string() + "/DATOS"));

    fuzz::Bytes in(data, size);
    const uint8_t mode = in.byte();
    rt::Str path;
    std::string expected;
    if (mode & 0x80) {
        // A planted file, its case and separators changed.
        const std::string& p = kPlanted[in.byte() % kPlanted.size()];
        path = u"D:";
        for (const char16_t c : u"\\" + rt::fromUtf8(p)) {
            const uint8_t flip = in.byte();
            char16_t out = c == u'/' ? ((flip & 1) ? u'/' : u'\\') : c;
            if (flip & 2) out = rt::UCase(rt::Str(1, out))[0];
            if (flip & 4) out = rt::LCase(rt::Str(1, out))[0];
            path.push_back(out);
        }
        expected = (t.d / p).string();
    } else {
        static const char16_t* const prefixes[] = {u"D:", u"d:\\", u"C:", u"\\", u"", u"E:", u"Z:", u"c:/"};
        path = prefixes[mode % 8] + rt::fromAnsi(in.rest());
    }

    std::string host;
    try {
        host = rt::resolvePath(path);
    } catch (const rt::Error& e) {
        // Only a drive the map does not name fails.
        FUZZ_CHECK(e.number() == 76);
        FUZZ_CHECK(drivePath(path));
        const char16_t drive = rt::UCase(path.substr(0, 1))[0];
        FUZZ_CHECK(drive != u'C' && drive != u'D' && drive != u'E');
        return 0;
    }
    if (!expected.empty()) FUZZ_CHECK(host == expected);

    rt::Str cut = path.substr(0, path.find(u'\0'));
    const bool onDrive = drivePath(cut);
    if (onDrive || (!cut.empty() && cut[0] == u'\\')) {
        const char16_t drive = onDrive ? rt::UCase(cut.substr(0, 1))[0] : u'C';
        const fs::path root = drive == u'C' ? t.c : drive == u'D' ? t.d : t.d / "DATOS";
        FUZZ_CHECK(inside(host, root));
        // Separators become "/", and ".." and "." are gone.
        FUZZ_CHECK(host.find('\\') == std::string::npos);
        FUZZ_CHECK(host.find("/../") == std::string::npos && host.find("/./") == std::string::npos);
        FUZZ_CHECK(host.size() < 3 || (host.compare(host.size() - 3, 3, "/..") != 0 &&
                                       host.compare(host.size() - 2, 2, "/.") != 0));
        FUZZ_CHECK(rt::resolvePath(rt::fromUtf8(host)) == host);
    }
    return 0;
}
