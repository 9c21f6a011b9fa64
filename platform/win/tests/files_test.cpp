/*
 * Checks the temporary folder, temporary file name, short name and system folder calls, mostly
 * against real files in a scratch folder. The tests build Windows paths from systemDir(), call the
 * win functions, then use rt::resolvePath to follow answers back to the host folder dir. TMPDIR is
 * shared by the whole process, so tests that depend on it set it through a scoped object. Several
 * buffers start as "untouched" to show that a refused call writes nothing.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <string>

#include "rt/path.h"
#include "rt/text.h"
#include "scratch.h"
#include "win/win.h"

namespace fs = std::filesystem;
using win::Str;

namespace {

// Sets TMPDIR for one test and puts back what was there.
class TempDirSetting {
public:
    // Null removes the variable, which differs from setting it empty. The old value is copied
    // first, since setenv may overwrite the text getenv points to.
    explicit TempDirSetting(const char* value) {
        if (const char* old = ::getenv("TMPDIR")) previous_ = old;
        if (value)
            ::setenv("TMPDIR", value, 1);
        else
            ::unsetenv("TMPDIR");
    }
    ~TempDirSetting() {
        if (previous_)
            ::setenv("TMPDIR", previous_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

private:
    std::optional<std::string> previous_;
};

class Files : public Scratch {
protected:
    static Str tempPath() {
        Str buffer;
        uint32_t n = win::GetTempPathA(1024, buffer);
        // The count leaves out the closing null, so the cut drops it.
        return buffer.substr(0, n);
    }
};

TEST_F(Files, TempPathIsTheHostFolderOnDriveC) {
    {
        TempDirSetting t(dir.c_str());
        const Str path = tempPath();
        EXPECT_EQ(path, systemDir() + u"\\");
        // The system upper-cases it and appends names; it still finds the folder.
        EXPECT_EQ(rt::resolvePath(rt::UCase(path)), dir);
        EXPECT_EQ(rt::resolvePath(rt::UCase(path) + u"X.TMP"), dir + "/X.TMP");
    }
    // The cast gives the braced list one element type, since a bare nullptr has another. All three
    // values fall back to /tmp, seen on drive C.
    for (const char* unusable : {static_cast<const char*>(nullptr), "", "relative/tmp"}) {
        TempDirSetting t(unusable);
        EXPECT_EQ(tempPath(), u"C:\\tmp\\") << (unusable ? unusable : "unset");
    }
    {
        TempDirSetting t((dir + "///").c_str());
        EXPECT_EQ(tempPath(), systemDir() + u"\\");
    }
}

TEST_F(Files, TempPathTakesTheDeepestDriveThatHoldsIt) {
    fs::create_directories(dir + "/sub/tmp");
    TempDirSetting t((dir + "/sub/tmp").c_str());
    // The folder lies under both drives: T: would give T:\sub\tmp\, but U: maps the deeper folder
    // and wins.
    rt::setDriveMap(u"T=" + rt::fromUtf8(dir) + u";U=" + rt::fromUtf8(dir + "/sub"));
    EXPECT_EQ(tempPath(), u"U:\\tmp\\");
    EXPECT_EQ(rt::resolvePath(u"U:\\TMP\\"), dir + "/sub/tmp");

    // No drive holds it: the host path, still ending in "\".
    rt::setDriveMap(u"C=" + rt::fromUtf8(dir + "/sub/other"));
    const Str host = tempPath();
    EXPECT_EQ(host, rt::fromUtf8(dir) + u"/sub/tmp\\");
    EXPECT_EQ(rt::resolvePath(rt::UCase(host)), dir + "/sub/tmp");
}

TEST_F(Files, TempPathAnswersTheSizeNeededWhenTheBufferIsSmall) {
    TempDirSetting t("/tmp");
    Str buffer = u"untouched";
    // The path has 7 characters, so 8 is the smallest size that fits. Success answers 7 without
    // the null, a refusal answers 8 with it.
    EXPECT_EQ(win::GetTempPathA(8, buffer), 7u);
    EXPECT_EQ(buffer, Str(u"C:\\tmp\\") + u'\0');
    buffer = u"untouched";
    EXPECT_EQ(win::GetTempPathA(7, buffer), 8u);
    EXPECT_EQ(buffer, u"untouched");
}

TEST_F(Files, TempFileNameWithNumberZeroMakesANewEmptyFile) {
    const Str folder = rt::UCase(systemDir()) + u"\\";
    const std::regex form("(.*)VDM([0-9A-F]{4})\\.TMP");
    Str first, second;
    uint32_t a = win::GetTempFileNameA(folder, u"VDM", 0, first);
    // The first call left its file in place, so the same arguments must now yield another number.
    uint32_t b = win::GetTempFileNameA(folder, u"VDM", 0, second);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    for (auto [name, number] : {std::pair{first, a}, std::pair{second, b}}) {
        ASSERT_FALSE(name.empty());
        EXPECT_EQ(name.back(), u'\0');
        name.pop_back();
        std::smatch m;
        const std::string text = rt::toUtf8(name);
        ASSERT_TRUE(std::regex_match(text, m, form)) << text;
        EXPECT_EQ(rt::fromUtf8(m[1].str()), folder);
        EXPECT_EQ(std::stoul(m[2].str(), nullptr, 16), number);
        const std::string host = rt::resolvePath(name);
        EXPECT_EQ(fs::path(host).parent_path(), fs::path(dir));
        ASSERT_TRUE(fs::is_regular_file(host));
        EXPECT_EQ(fs::file_size(host), 0u);
        struct stat st;
        ASSERT_EQ(::stat(host.c_str(), &st), 0);
        // The mask drops the file type bits; what remains must be read and write for the owner
        // alone.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
}

TEST_F(Files, TempFileNameFormsNamesWithoutMakingThem) {
    struct Case {
        Str folder, prefix;
        uint32_t unique;
        Str name;
    };
    const Case cases[] = {
        {u"C:\\TEMP\\", u"_$$", 0x1A2B, u"C:\\TEMP\\_$$1A2B.TMP"},
        {u"C:\\TEMP", u"VDM", 1, u"C:\\TEMP\\VDM0001.TMP"},  // the separator is added
        {u"C:\\TEMP\\", u"LONGPREFIX", 0xBEEF, u"C:\\TEMP\\LONBEEF.TMP"},
        {u"C:\\TEMP\\", u"", 0xFFFF, u"C:\\TEMP\\FFFF.TMP"},
        {u"C:\\TEMP\\", u"AB", 0x12345, u"C:\\TEMP\\AB2345.TMP"},  // the low 16 bits
        {u"C:/TEMP/", u"X", 10, u"C:/TEMP/X000A.TMP"},
    };
    for (const auto& c : cases) {
        Str name;
        // The answer is the number as passed, even when the name holds less of it: 0x12345 comes
        // back whole beside AB2345.
        EXPECT_EQ(win::GetTempFileNameA(c.folder, c.prefix, c.unique, name), c.unique);
        EXPECT_EQ(name, c.name + u'\0');
    }
    // Only the name: nothing is made, even in a folder that exists.
    Str name;
    EXPECT_EQ(win::GetTempFileNameA(systemDir(), u"VDM", 7, name), 7u);
    EXPECT_FALSE(fs::exists(rt::resolvePath(name)));
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(Files, TempFileNameFailsWithoutAFolder) {
    Str name = u"untouched";
    // Number zero has to create a file, so a folder that can't be found gives 0 and leaves the
    // name alone.
    EXPECT_EQ(win::GetTempFileNameA(systemDir() + u"\\NOHAY\\", u"VDM", 0, name), 0u);
    EXPECT_EQ(name, u"untouched");
    EXPECT_EQ(win::GetTempFileNameA(u"", u"VDM", 0, name), 0u);
    EXPECT_EQ(win::GetTempFileNameA(u"Q:\\", u"VDM", 0, name), 0u);
    EXPECT_EQ(name, u"untouched");
}

TEST_F(Files, ShortNameOfAnExistingPathIsThePathAsGiven) {
    spit(dir + "/Largo nombre.txt", "x");
    const Str given = rt::UCase(systemDir()) + u"\\LARGO NOMBRE.TXT";
    Str buffer;
    // The file on disk is in mixed case, yet the answer keeps the upper case of the request.
    uint32_t n = win::GetShortPathNameA(given, buffer, 512);
    EXPECT_EQ(n, given.size());
    EXPECT_EQ(buffer, given + u'\0');

    buffer = u"untouched";
    // One short: this size has no room for the closing null, so the answer is the size that would
    // do.
    EXPECT_EQ(win::GetShortPathNameA(given, buffer, uint32_t(given.size())), given.size() + 1);
    EXPECT_EQ(buffer, u"untouched");
    EXPECT_EQ(win::GetShortPathNameA(systemDir() + u"\\NOHAY.TXT", buffer, 512), 0u);
    EXPECT_EQ(win::GetShortPathNameA(u"", buffer, 512), 0u);
    EXPECT_EQ(win::GetShortPathNameA(systemDir(), buffer, 512), systemDir().size());  // a folder
}

TEST_F(Files, WindowsAndSystemFolders) {
    Str buffer;
    uint32_t n = win::GetWindowsDirectoryA(buffer, 1024);
    EXPECT_EQ(buffer.substr(0, n), u"C:\\WINDOWS");
    n = win::GetSystemDirectoryA(buffer, 256);
    EXPECT_EQ(buffer.substr(0, n), u"C:\\WINDOWS\\system32");
    buffer = u"untouched";
    // C:\WINDOWS has 10 characters, 11 with the null.
    EXPECT_EQ(win::GetWindowsDirectoryA(buffer, 5), 11u);
    EXPECT_EQ(buffer, u"untouched");
}

}  // namespace
