#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "rt/error.h"
#include "rt/path.h"
#include "rt/text.h"
#include "testsupport/env.h"
#include "testsupport/files.h"

namespace fs = std::filesystem;

namespace {

// A folder tree of known names, with drive D: mapped to it.
class PathTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(base + "/Datos/Sub Carpeta");
        fs::create_directories(base + "/A\xc3\xb1o");  // "Año" in UTF-8
        std::ofstream(base + "/Datos/Fichero.Txt") << "x";
        std::ofstream(base + "/Datos/Sub Carpeta/KX817.wmf") << "x";
    }
    testsupport::TempDir temp_{"m817-path"};
    std::string base = temp_.path().string();
    testsupport::ScopedDriveMap drives_{u"D=" + rt::fromUtf8(base)};
};

TEST_F(PathTest, DrivePathsMatchExactlyThenWithoutCaseWithEitherSeparator) {
    using namespace std::literals;
    struct Case {
        std::u16string_view system;
        const char* host;  // below base
    };
    const Case cases[] = {
        {u"D:\\Datos\\Fichero.Txt", "/Datos/Fichero.Txt"},
        {u"D:\\DATOS\\FICHERO.TXT", "/Datos/Fichero.Txt"},
        {u"d:/datos/fichero.txt", "/Datos/Fichero.Txt"},
        {u"D:\\datos/FICHERO.txt", "/Datos/Fichero.Txt"},
        {u"D:\\\\DATOS\\\\FICHERO.TXT", "/Datos/Fichero.Txt"},
        {u"D:\\DATOS\\SUB CARPETA\\kx817.WMF", "/Datos/Sub Carpeta/KX817.wmf"},
        {u"D:\\A\u00D1O", "/A\xc3\xb1o"},  // ñ and Ñ are one letter without case
        {u"D:\\DATOS\\", "/Datos"},
        {u"D:\\", ""},
        {u"D:", ""},
        {u"D:\\DATOS\\.\\FICHERO.TXT", "/Datos/Fichero.Txt"},
        {u"D:\\DATOS\\..\\DATOS\\FICHERO.TXT", "/Datos/Fichero.Txt"},
        // ".." stops at the drive's root.
        {u"D:\\..\\..\\DATOS", "/Datos"},
        // A component that does not exist keeps its text, and so does the rest.
        {u"D:\\DATOS\\NUEVO.TXT", "/Datos/NUEVO.TXT"},
        {u"D:\\NOHAY\\Sub\\X.TXT", "/NOHAY/Sub/X.TXT"},
        // The system's texts end at a NUL.
        {u"D:\\DATOS\0\\X"sv, "/Datos"},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::resolvePath(c.system), base + c.host) << rt::toUtf8(c.system);
}

TEST_F(PathTest, ExactNameWinsOverOtherCases) {
    fs::create_directories(base + "/Dup");
    fs::create_directories(base + "/DUP");
    fs::create_directories(base + "/dUp");
    EXPECT_EQ(rt::resolvePath(u"D:\\Dup"), base + "/Dup");
    EXPECT_EQ(rt::resolvePath(u"D:\\dUp"), base + "/dUp");
    // No exact name: the same choice every time, whatever the folder's order.
    EXPECT_EQ(rt::resolvePath(u"D:\\dup"), base + "/DUP");
}

// Times each watched folder was opened (listed).  Its listings are watched
// too: the queue merges an event with the one before it when they are the
// same.
class Listados {
public:
    Listados() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~Listados() {
        if (fd_ >= 0) ::close(fd_);
    }
    Listados(const Listados&) = delete;
    Listados& operator=(const Listados&) = delete;
    bool vigilar(const std::string& carpeta) {
        const int w = fd_ < 0 ? -1 : inotify_add_watch(fd_, carpeta.c_str(), IN_OPEN | IN_ACCESS);
        if (w < 0) return false;
        carpetas_[w] = carpeta;
        return true;
    }
    int veces(const std::string& carpeta) {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
            for (ssize_t i = 0; i < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + i);
                if ((e->mask & IN_OPEN) && e->len == 0) ++veces_[carpetas_[e->wd]];
                i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        return veces_[carpeta];
    }

private:
    int fd_;
    std::map<int, std::string> carpetas_;
    std::map<std::string, int> veces_;
};

TEST_F(PathTest, AFolderIsListedAgainOnlyWhenItsEntriesMayHaveChanged) {
    ::sleep(4);  // settled: the folders' times now lie well before the listings
    Listados listados;
    ASSERT_TRUE(listados.vigilar(base));
    ASSERT_TRUE(listados.vigilar(base + "/Datos"));
    for (int i = 0; i < 20; ++i) ASSERT_EQ(rt::resolvePath(u"D:\\DATOS\\FICHERO.TXT"), base + "/Datos/Fichero.Txt");
    EXPECT_EQ(listados.veces(base), 1);
    EXPECT_EQ(listados.veces(base + "/Datos"), 1);
    // A new entry is seen at once, and so is one gone.
    std::ofstream(base + "/Datos/FICHERO.txt") << "y";
    EXPECT_EQ(rt::resolvePath(u"D:\\DATOS\\FICHERO.TXT"), base + "/Datos/FICHERO.txt");
    fs::rename(base + "/Datos/FICHERO.txt", base + "/Datos/Otro.txt");
    fs::remove(base + "/Datos/Fichero.Txt");
    EXPECT_EQ(rt::resolvePath(u"D:\\DATOS\\FICHERO.TXT"), base + "/Datos/FICHERO.TXT");
    EXPECT_EQ(rt::resolvePath(u"D:\\DATOS\\OTRO.TXT"), base + "/Datos/Otro.txt");
    EXPECT_EQ(listados.veces(base), 1);
}

TEST_F(PathTest, HostPathsPassThrough) {
    const std::u16string host = rt::fromUtf8(base);
    EXPECT_EQ(rt::resolvePath(host + u"/Datos/Fichero.Txt"), base + "/Datos/Fichero.Txt");
    EXPECT_EQ(rt::resolvePath(host + u"/Datos/Nuevo.txt"), base + "/Datos/Nuevo.txt");
    // The system appends with "\" and upper-cases what it builds.
    EXPECT_EQ(rt::resolvePath(host + u"\\DATOS\\FICHERO.TXT"), base + "/Datos/Fichero.Txt");
    EXPECT_EQ(rt::resolvePath(u"/"), "/");
}

TEST_F(PathTest, CIsTheRootUnlessTheMapNamesIt) {
    // The map in force names only D:.
    std::u16string onC = u"C:";
    for (char16_t ch : rt::fromUtf8(base)) onC.push_back(ch == u'/' ? u'\\' : ch);
    EXPECT_EQ(rt::resolvePath(onC + u"\\DATOS\\FICHERO.TXT"), base + "/Datos/Fichero.Txt");
    // A path rooted without a drive is on C:.
    EXPECT_EQ(rt::resolvePath(onC.substr(2) + u"\\DATOS"), base + "/Datos");

    rt::setDriveMap(u"C=" + rt::fromUtf8(base + "/Datos") + u";D=/");
    EXPECT_EQ(rt::resolvePath(u"C:\\FICHERO.TXT"), base + "/Datos/Fichero.Txt");
    EXPECT_EQ(rt::resolvePath(u"\\FICHERO.TXT"), base + "/Datos/Fichero.Txt");
    EXPECT_EQ(rt::resolvePath(u"C:\\..\\X"), base + "/Datos/X");
}

TEST_F(PathTest, DriveMapComesFromTheSettingUnlessOverridden) {
    ::setenv("M817_DRIVES", (" e = " + base + "/Datos/;F=" + base).c_str(), 1);
    rt::setDriveMap(u"");
    EXPECT_EQ(rt::resolvePath(u"E:\\FICHERO.TXT"), base + "/Datos/Fichero.Txt");
    EXPECT_EQ(rt::resolvePath(u"f:\\datos"), base + "/Datos");
    EXPECT_EQ(rt::resolvePath(u"C:\\"), "/");
    // The setting is read on every call.
    ::setenv("M817_DRIVES", ("E=" + base).c_str(), 1);
    EXPECT_EQ(rt::resolvePath(u"E:\\DATOS"), base + "/Datos");
    // An override wins over the setting.
    rt::setDriveMap(u"E=" + rt::fromUtf8(base + "/Datos"));
    EXPECT_EQ(rt::resolvePath(u"E:\\FICHERO.TXT"), base + "/Datos/Fichero.Txt");
    ::unsetenv("M817_DRIVES");
}

TEST_F(PathTest, UnmappedDriveRaisesPathNotFound) {
    try {
        rt::resolvePath(u"Q:\\TRANSMIN");
        FAIL() << "no error raised";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), 76);
    }
}

TEST_F(PathTest, RelativePathsStayRelative) {
    const fs::path previous = fs::current_path();
    fs::current_path(base);
    EXPECT_EQ(rt::resolvePath(u"DATOS\\FICHERO.TXT"), "Datos/Fichero.Txt");
    EXPECT_EQ(rt::resolvePath(u"datos/sub carpeta/NUEVO"), "Datos/Sub Carpeta/NUEVO");
    const std::string self = fs::path(base).filename().string();
    EXPECT_EQ(rt::resolvePath(u"..\\" + rt::fromUtf8(self) + u"\\DATOS"), "../" + self + "/Datos");
    EXPECT_EQ(rt::resolvePath(u""), "");
    fs::current_path(previous);
}

TEST_F(PathTest, ResolvedPathsOpenTheRealFile) {
    std::ifstream in(rt::resolvePath(u"D:\\DATOS\\SUB CARPETA\\KX817.WMF"));
    std::string text;
    in >> text;
    EXPECT_EQ(text, "x");
}

}  // namespace
