// The controls as the services drive them: loaded by name, created through
// the library's class object, set and read by dispatch identifier.  Info-ZIP
// unzip and zip are the peers that read and write the archives.
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "rt/text.h"
#include "zipctl/zipctl.h"

namespace fs = std::filesystem;
using zipctl::IDispatchControl;

namespace {

// M817_BUILD, when set and not empty, names the build whose lib folder is used. Otherwise the
// folder fixed at compile time serves.
std::string libraryPath() {
    const char* build = std::getenv("M817_BUILD");
    const std::string folder = build && *build ? std::string(build) + "/lib" : ZIPCTL_LIBRARY_DIR;
    return folder + "/" + zipctl::kZipControlLibrary;
}

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // An ASSERT returns from this helper alone; the test is marked as failed but goes on. It also
    // needs the helper to return void.
    ASSERT_TRUE(out.good()) << p;
}

// A file that cannot be opened reads as an empty string, so a comparison with non-empty bytes also
// shows that the file exists.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Run {
    // Stays -1 when the shell cannot be started, which no exit status can equal.
    int status = -1;
    std::string out;
};

// Runs a shell command; its standard output and exit status.
Run run(const std::string& command) {
    Run r;
    FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int st = pclose(p);
    // A shell ended by a signal has no exit status, so it too reports -1 and fails a check for 0.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// Single quotes keep blanks and shell characters literal. The path itself must not hold a single
// quote, which holds for the folder and file names used here.
std::string quote(const fs::path& p) { return "'" + p.string() + "'"; }

// Entry names as `unzip -Z1` lists them, in the archive's order.
std::vector<std::string> listed(const fs::path& archive) {
    // The status is not looked at: if unzip fails, the list comes out empty or short and the
    // comparison in the test fails.
    Run r = run("unzip -Z1 " + quote(archive));
    std::vector<std::string> names;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) names.push_back(line);
    return names;
}

// Bytes of a pseudo-random file, every byte value present.
std::string pattern(size_t n, uint32_t seed) {
    std::string s(n, '\0');
    // Unsigned arithmetic wraps, so one seed gives the same bytes on every run and a failing test
    // can be repeated.
    uint32_t x = seed * 2654435761u + 7u;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of a generator that works modulo a power of
        // two repeat after short cycles. Such bytes hardly compress, unlike the runs of one letter
        // used elsewhere.
        s[i] = char(x >> 24);
    }
    return s;
}

// Each test gets its own loaded library and its own temporary folder. The helpers build on one
// another: make() creates a control, put() and get() reach its properties, and zip(),
// unzipAction(), names() and extract() wrap those into whole operations that return the control's
// error code.
class Controls : public ::testing::Test {
protected:
    void SetUp() override {
        // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a test.
        // RTLD_LOCAL keeps the library's symbols out of the lookup of libraries loaded later.
        library_ = dlopen(libraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << dlerror();
        getClassObject_ = reinterpret_cast<GetClassObject>(dlsym(library_, "DllGetClassObject"));
        ASSERT_NE(getClassObject_, nullptr);
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/zipctl-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }

    void TearDown() override {
        // The overload with an error code does not throw for a file system error. It also copes
        // with an empty dir_, since TearDown runs even when SetUp stopped before the folder was
        // made.
        std::error_code ec;
        fs::remove_all(dir_, ec);
        // Controls made by a test are released by then; the library may go.
        if (library_) dlclose(library_);
    }

    // Goes the way of a COM client: class object first, then the control from its factory. Both
    // steps use EXPECT because the function returns a value, so a null factory has to be caught by
    // hand before it is called.
    rt::Ref<IDispatchControl> make(const com::Guid& clsid) {
        void* p = nullptr;
        EXPECT_EQ(getClassObject_(&clsid, &com::IClassFactory::IID, &p), com::S_OK);
        auto factory = com::adopt(static_cast<com::IClassFactory*>(p));
        if (!factory) return nullptr;
        void* obj = nullptr;
        EXPECT_EQ(factory->CreateInstance(IDispatchControl::IID, &obj), com::S_OK);
        return com::adopt(static_cast<IDispatchControl*>(obj));
    }

    // The ASSERT leaves put() and not the test, so a refused property is reported with its number
    // and the following calls still run.
    static void put(IDispatchControl& c, int32_t id, const rt::Variant& v) {
        ASSERT_EQ(c.PutProperty(id, v), com::S_OK) << "property " << id;
    }
    static rt::Variant get(IDispatchControl& c, int32_t id) {
        rt::Variant v;
        EXPECT_EQ(c.GetProperty(id, v), com::S_OK) << "property " << id;
        return v;
    }

    // Zips the files as the services' zip window does; the error code.
    int32_t zip(const fs::path& archive, const std::vector<fs::path>& files, const std::u16string& password = u"",
                bool namesOnly = true, bool deflate = true) {
        auto c = make(zipctl::CLSID_ZipControl);
        // make() has already recorded the failure; -1 merely keeps the code from being taken for
        // success.
        if (!c) return -1;
        put(*c, 46, true);
        put(*c, 34, false);
        // An empty password means no encryption, so this helper cannot ask for encryption without
        // a password. The error test sets the properties itself for that case.
        if (!password.empty()) {
            put(*c, 34, true);
            put(*c, 35, password);
        }
        std::u16string list;
        // Every path is quoted and a blank stands between two of them, as in `"/tmp/a.txt"
        // "/tmp/b.txt"`, so a blank inside a path does not split it.
        for (const fs::path& f : files) {
            if (!list.empty()) list += u' ';
            list += u"\"" + rt::fromUtf8(f.string()) + u"\"";
        }
        put(*c, 2, list);
        put(*c, 17, namesOnly);
        put(*c, 28, deflate);
        put(*c, 1, rt::fromUtf8(archive.string()));
        // This has to come last: writing the action runs it with the properties as they stand at
        // that moment, and the error code is ready to read straight afterwards.
        put(*c, 40, int32_t{4});
        return get(*c, 39).toLong();
    }

    // The common settings of the services' unzip window, then one action.
    int32_t unzipAction(IDispatchControl& c, const fs::path& archive, int32_t action, const fs::path& folder = {},
                        const std::u16string& password = u"") {
        // Only action 8 is given a name pattern and a target folder. For the others property 11,
        // which ExtractionOptions shows to suppress writing, is switched on.
        const bool extract = action == 8;
        put(c, 23, int32_t{0});
        put(c, 10, true);
        put(c, 11, !extract);
        // The options are put back on every call, so a control used for several actions carries
        // nothing over from the one before. Property 3, the entry index, is left out on purpose of
        // the callers: they set it themselves before action 7.
        for (int32_t id : {12, 14, 13, 15, 19, 18, 35}) put(c, id, false);
        put(c, 1, rt::fromUtf8(archive.string()));
        put(c, 2, std::u16string(extract ? u"*.*" : u""));
        put(c, 4, extract ? rt::fromUtf8(folder.string()) : std::u16string());
        put(c, 20, !password.empty());
        put(c, 21, password);
        put(c, 37, std::u16string());
        for (int32_t id : {5, 22, 9, 8}) put(c, id, false);
        // As with the zip control, the action is written after all other settings because the
        // write starts the work.
        put(c, 34, action);
        return get(c, 24).toLong();
    }

    // Entry names through actions 1 and 7.
    std::vector<std::u16string> names(const fs::path& archive) {
        auto c = make(zipctl::CLSID_UnzipControl);
        std::vector<std::u16string> out;
        EXPECT_EQ(unzipAction(*c, archive, 1), 0);
        // Action 1 leaves the number of entries in property 16. Each index from 0 to that number
        // less one then goes into property 3, and action 7 leaves the name of that entry in
        // property 32.
        const int32_t n = get(*c, 16).toLong();
        for (int32_t k = 0; k < n; ++k) {
            put(*c, 3, k);
            EXPECT_EQ(unzipAction(*c, archive, 7), 0);
            // Returns the index to -1, the value a new control starts with.
            put(*c, 3, int32_t{-1});
            out.push_back(get(*c, 32).toStr());
        }
        return out;
    }

    int32_t extract(const fs::path& archive, const fs::path& folder, const std::u16string& password = u"") {
        // A new control for each extraction, so no setting or open archive from an earlier call
        // can affect the result.
        auto c = make(zipctl::CLSID_UnzipControl);
        return unzipAction(*c, archive, 8, folder, password);
    }

    // An archive with the given entries, written through libzip directly.
    fs::path rawArchive(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries) {
        // Needed for names that the zip control would rewrite: `/tmp/evil.txt` would lose its
        // leading separator there, while ZIP_FL_ENC_RAW stores the bytes as given. An existing
        // archive of the same name is replaced.
        const fs::path p = dir_ / name;
        int err = 0;
        zip_t* z = zip_open(p.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        EXPECT_NE(z, nullptr);
        // The data stays with the caller until the archive is closed.
        for (const auto& [entry, bytes] : entries) {
            // The final 0 tells libzip not to free the buffer. The strings belong to the caller's
            // argument, which outlives this call, and zip_close below reads them before the
            // function returns.
            zip_source_t* s = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
            EXPECT_GE(zip_file_add(z, entry.c_str(), s, ZIP_FL_ENC_RAW), 0) << entry;
        }
        EXPECT_EQ(zip_close(z), 0);
        return p;
    }

    fs::path folder(const std::string& name) {
        // Parents are made as well, and a folder that already exists is no error, so `x/y` works
        // in one call and can be asked for again.
        fs::create_directories(dir_ / name);
        return dir_ / name;
    }

    using GetClassObject = com::HRESULT (*)(const com::Guid*, const com::Guid*, void**);
    void* library_ = nullptr;
    // Points into the loaded library and is valid only until TearDown closes it.
    GetClassObject getClassObject_ = nullptr;
    fs::path dir_;
};

TEST_F(Controls, LibraryExportsOnlyTheServerEntryPoints) {
    for (const char* name : {"DllGetClassObject", "DllRegisterServer", "DllUnregisterServer", "DllCanUnloadNow"})
        EXPECT_NE(dlsym(library_, name), nullptr) << name;
    // This is the mangled name of rt::resolvePath taking a char16_t string view, an internal
    // function that must stay hidden. If its signature changes, the name here has to change too,
    // or the lookup finds nothing whatever the library exports.
    EXPECT_EQ(dlsym(library_, "_ZN2rt11resolvePathESt17basic_string_viewIDsSt11char_traitsIDsEE"), nullptr);
}

TEST_F(Controls, ThreeFilesZipInListOrderAndUnzipReadsThemBack) {
    // The names are not in alphabetical order, so a sorted archive would be noticed. The contents
    // cover line ends that must not be converted, bytes that hardly compress and a run that
    // compresses well.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"uno.txt", "primera linea\r\nsegunda linea\r\n"},
        {"dos.bin", pattern(70000, 2)},
        {"tres.txt", std::string(5000, 'x')},
    };
    std::vector<fs::path> paths;
    for (const auto& [name, bytes] : files) {
        paths.push_back(dir_ / name);
        writeFile(paths.back(), bytes);
    }
    const fs::path archive = dir_ / "tres.zip";
    // The later checks all need the archive, so the test stops here if it was not written.
    ASSERT_EQ(zip(archive, paths), 0);

    EXPECT_EQ(listed(archive), (std::vector<std::string>{"uno.txt", "dos.bin", "tres.txt"}));
    EXPECT_EQ(run("unzip -tq " + quote(archive)).status, 0);
    for (const auto& [name, bytes] : files) EXPECT_EQ(run("unzip -p " + quote(archive) + " " + name).out, bytes);
    // Deflated: the repeated text shrinks.
    EXPECT_NE(run("unzip -v " + quote(archive)).out.find("Defl"), std::string::npos);

    // The same order is now checked through the unzip control, after Info-ZIP has confirmed the
    // archive on its own.
    EXPECT_EQ(names(archive), (std::vector<std::u16string>{u"uno.txt", u"dos.bin", u"tres.txt"}));
    const fs::path out = folder("out");
    ASSERT_EQ(extract(archive, out), 0);
    for (const auto& [name, bytes] : files) EXPECT_EQ(readAll(out / name), bytes) << name;
    // Counts the names in the folder, so a leftover temporary file would show as a fourth.
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 3);
}

TEST_F(Controls, PasswordArchiveOpensWithUnzipAndTheRightPasswordOnly) {
    writeFile(dir_ / "secreto.txt", "contenido reservado\r\n");
    const fs::path archive = dir_ / "clave.zip";
    ASSERT_EQ(zip(archive, {dir_ / "secreto.txt"}, u"s3creto"), 0);

    EXPECT_EQ(run("unzip -P s3creto -p " + quote(archive) + " secreto.txt").out, "contenido reservado\r\n");
    // Any status but 0 will do, since the point is that a wrong password does not pass.
    EXPECT_NE(run("unzip -P otra -p " + quote(archive) + " secreto.txt").status, 0);
    // The stored bytes are not the plain text.
    EXPECT_EQ(readAll(archive).find("contenido reservado"), std::string::npos);

    // A missing and a wrong password give the same code. Each try has a folder of its own, so the
    // emptiness check cannot be disturbed by another extraction.
    EXPECT_EQ(extract(archive, folder("sin")), zipctl::UNZIP_PASSWORD);
    EXPECT_TRUE(fs::is_empty(dir_ / "sin"));
    EXPECT_EQ(extract(archive, folder("mala"), u"otra"), zipctl::UNZIP_PASSWORD);
    EXPECT_TRUE(fs::is_empty(dir_ / "mala")) << "no partial file is left behind";
    ASSERT_EQ(extract(archive, folder("buena"), u"s3creto"), 0);
    EXPECT_EQ(readAll(dir_ / "buena" / "secreto.txt"), "contenido reservado\r\n");
}

TEST_F(Controls, UnzipReadsArchivesOfInfoZipWithAndWithoutPassword) {
    writeFile(dir_ / "a.txt", "aaa");
    writeFile(dir_ / "b.txt", pattern(3000, 9));
    ASSERT_EQ(run("cd " + quote(dir_) + " && zip -q plain.zip a.txt b.txt").status, 0);
    // The files are given as b then a, the reverse of the first archive, so the names below can
    // match only if they come in the archive's own order.
    ASSERT_EQ(run("cd " + quote(dir_) + " && zip -q -P pw locked.zip b.txt a.txt").status, 0);

    EXPECT_EQ(names(dir_ / "plain.zip"), (std::vector<std::u16string>{u"a.txt", u"b.txt"}));
    ASSERT_EQ(extract(dir_ / "plain.zip", folder("p")), 0);
    EXPECT_EQ(readAll(dir_ / "p" / "b.txt"), readAll(dir_ / "b.txt"));

    // No password is passed: traditional zip encryption covers the data of an entry and not its
    // name, so listing works without one.
    EXPECT_EQ(names(dir_ / "locked.zip"), (std::vector<std::u16string>{u"b.txt", u"a.txt"}));
    ASSERT_EQ(extract(dir_ / "locked.zip", folder("l"), u"pw"), 0);
    EXPECT_EQ(readAll(dir_ / "l" / "a.txt"), "aaa");
}

TEST_F(Controls, NamesOnlyStoredAndFoldersKept) {
    fs::create_directories(dir_ / "sub");
    writeFile(dir_ / "sub" / "x.txt", std::string(2000, 'q'));
    const fs::path stored = dir_ / "stored.zip";
    // The last two arguments are names only on and deflate off. The text is 2000 equal letters,
    // which would surely be deflated if the flag were ignored.
    ASSERT_EQ(zip(stored, {dir_ / "sub" / "x.txt"}, u"", true, false), 0);
    EXPECT_EQ(listed(stored), std::vector<std::string>{"x.txt"});
    EXPECT_NE(run("unzip -v " + quote(stored)).out.find("Stored"), std::string::npos);

    const fs::path deep = dir_ / "deep.zip";
    ASSERT_EQ(zip(deep, {dir_ / "sub" / "x.txt"}, u"", false), 0);
    // The entry name is the full path less its first separator: `/tmp/zipctl-ab/sub/x.txt` is
    // stored as `tmp/zipctl-ab/sub/x.txt`.
    const std::string expected = (dir_ / "sub" / "x.txt").string().substr(1);
    EXPECT_EQ(listed(deep), std::vector<std::string>{expected});
    ASSERT_EQ(extract(deep, folder("d")), 0);
    // The stored path is built again below the target folder, with all its parent folders.
    EXPECT_EQ(readAll(dir_ / "d" / expected), std::string(2000, 'q'));
}

TEST_F(Controls, ZipErrorsLeaveAnExistingArchiveAsItWas) {
    writeFile(dir_ / "a.txt", "a");
    const fs::path archive = dir_ / "old.zip";
    ASSERT_EQ(zip(archive, {dir_ / "a.txt"}), 0);
    // The whole archive is kept as bytes, so any rewrite shows, even one that left the same
    // entries in it.
    const std::string before = readAll(archive);

    // Each case is one request that the zip control must turn down, with the code it must give.
    // The properties are held raw because the zip() helper cannot form a broken list, a wrong
    // action or encryption without a password.
    struct Case {
        const char* what;
        std::u16string list;
        std::u16string password;
        bool encrypt;
        int32_t action;
        int32_t code;
    };
    const std::u16string a = rt::fromUtf8((dir_ / "a.txt").string());
    // This file is never made. In its case a good file comes first in the list, so the refusal has
    // to cover the whole request and not just the missing name.
    const std::u16string missing = rt::fromUtf8((dir_ / "missing.txt").string());
    // The folder exists, so what has to refuse it is the check for a regular file and not the one
    // for existence.
    const std::u16string folderName = rt::fromUtf8(dir_.string());
    const Case cases[] = {
        {"empty list", u"", u"", false, 4, zipctl::ZIP_NOTHING_TO_DO},
        {"missing file", u"\"" + a + u"\" \"" + missing + u"\"", u"", false, 4, zipctl::ZIP_FILE_MISSING},
        {"a folder is no file", u"\"" + folderName + u"\"", u"", false, 4, zipctl::ZIP_FILE_MISSING},
        {"unknown action", u"\"" + a + u"\"", u"", false, 3, zipctl::ZIP_BAD_ACTION},
        {"encryption without password", u"\"" + a + u"\"", u"", true, 4, zipctl::ZIP_NO_PASSWORD},
        {"open quote", u"\"" + a, u"", false, 4, zipctl::ZIP_BAD_LIST},
        {"one name twice", u"\"" + a + u"\" \"" + a + u"\"", u"", false, 4, zipctl::ZIP_DUPLICATE_NAME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new control per case, so neither the error code nor a property of the last case can
        // carry over.
        auto ctl = make(zipctl::CLSID_ZipControl);
        put(*ctl, 34, c.encrypt);
        put(*ctl, 35, c.password);
        put(*ctl, 2, c.list);
        put(*ctl, 1, rt::fromUtf8(archive.string()));
        put(*ctl, 40, c.action);
        EXPECT_EQ(get(*ctl, 39).toLong(), c.code);
        // Checked after each case and not once at the end, so the trace names the request that
        // touched the archive.
        EXPECT_EQ(readAll(archive), before);
    }
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);

    // An archive in a folder that does not exist cannot be written.
    EXPECT_EQ(zip(dir_ / "no" / "such.zip", {dir_ / "a.txt"}), zipctl::ZIP_CANNOT_WRITE);
}

TEST_F(Controls, ZippingOverAnExistingFileReplacesIt) {
    writeFile(dir_ / "a.txt", "nuevo");
    const fs::path archive = dir_ / "target.zip";
    // The text is no zip archive, so the call succeeds only if the old content is discarded
    // without being parsed.
    writeFile(archive, "not an archive at all");
    ASSERT_EQ(zip(archive, {dir_ / "a.txt"}), 0);
    EXPECT_EQ(listed(archive), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(run("unzip -p " + quote(archive) + " a.txt").out, "nuevo");
}

TEST_F(Controls, HostileEntryNamesAreRefusedBeforeAnythingIsWritten) {
    const char* hostile[] = {"../evil.txt", "a/../../evil.txt", "/tmp/evil.txt", "\\evil.txt",
                             "C:evil.txt", "C:\\evil.txt", "sub\\..\\..\\evil.txt", ".."};
    for (const char* name : hostile) {
        SCOPED_TRACE(name);
        // The good entry comes first. A control that checked each name just before writing it
        // would already have left good.txt in the folder when it reached the bad one.
        const fs::path archive = rawArchive("hostile.zip", {{"good.txt", "ok"}, {name, "evil"}});
        // Listing still works: the caller sees the names.
        EXPECT_EQ(names(archive).size(), 2u);
        fs::remove_all(dir_ / "x");
        // The target lies one level below x, so `../evil.txt` would land in x, where the check
        // below looks for it. That folder is removed before each pass.
        const fs::path out = folder("x/y");
        EXPECT_EQ(extract(archive, out), zipctl::UNZIP_HOSTILE_NAME);
        EXPECT_TRUE(fs::is_empty(out));
        EXPECT_FALSE(fs::exists(dir_ / "x" / "evil.txt"));
    }
    // This is where the absolute name would land. The check relies on no such file being there
    // before the test starts.
    EXPECT_FALSE(fs::exists("/tmp/evil.txt"));

    // Names that only look alike stay inside.
    const fs::path fine = rawArchive("fine.zip", {{"..a/b..txt", "1"}, {"c/./d.txt", "2"}});
    ASSERT_EQ(extract(fine, folder("f")), 0);
    EXPECT_EQ(readAll(dir_ / "f" / "..a" / "b..txt"), "1");
    EXPECT_EQ(readAll(dir_ / "f" / "c" / "d.txt"), "2");
}

// Calls the name check directly and so needs no fixture. Both separators count, as does a drive
// letter. `a/..` is outside although it leads back to the target folder itself, and so is an empty
// name, as neither names anything below the target.
TEST(EntryNames, LandsOutside) {
    const std::pair<std::u16string, bool> cases[] = {
        {u"a.txt", false}, {u"a/b/c.txt", false}, {u"a\\b.txt", false}, {u"..a", false},
        {u"a..", false},   {u"dir/", false},       {u"", true},          {u"..", true},
        {u"../a", true},   {u"a/..", true},        {u"a\\..\\..\\b", true}, {u"/a", true},
        {u"\\a", true},    {u"d:a", true},         {u"D:\\a", true},
    };
    for (const auto& [name, outside] : cases) EXPECT_EQ(zipctl::landsOutside(name), outside) << rt::toUtf8(name);
}

TEST_F(Controls, EmptyArchiveCountsNothingAndExtractsNothing) {
    // The end-of-central-directory record alone.
    std::string eocd = "PK\x05\x06";
    // The record is 22 bytes: the 4 of the signature and these 18. With all of them zero it states
    // no entries, an empty directory and no comment, which is a complete archive.
    eocd.append(18, '\0');
    writeFile(dir_ / "empty.zip", eocd);
    EXPECT_TRUE(names(dir_ / "empty.zip").empty());
    const fs::path out = folder("e");
    // Having nothing to extract counts as success, not as an error.
    EXPECT_EQ(extract(dir_ / "empty.zip", out), 0);
    EXPECT_TRUE(fs::is_empty(out));
}

TEST_F(Controls, UnzipErrors) {
    writeFile(dir_ / "junk.zip", "this is not a zip archive, it only has the name");
    writeFile(dir_ / "a.txt", "a");
    ASSERT_EQ(zip(dir_ / "a.zip", {dir_ / "a.txt"}), 0);

    // One control goes through all of these calls, so each code must come from its own action and
    // not from the one before.
    auto c = make(zipctl::CLSID_UnzipControl);
    EXPECT_EQ(unzipAction(*c, dir_ / "none.zip", 1), zipctl::UNZIP_BAD_ARCHIVE);
    EXPECT_EQ(unzipAction(*c, dir_ / "junk.zip", 1), zipctl::UNZIP_BAD_ARCHIVE);
    EXPECT_EQ(unzipAction(*c, dir_ / "a.zip", 2), zipctl::UNZIP_BAD_ACTION);
    // The archive holds one entry at index 0, so 1 is the first index past the end. unzipAction
    // does not touch this property, so the value stays in force.
    put(*c, 3, int32_t{1});
    EXPECT_EQ(unzipAction(*c, dir_ / "a.zip", 7), zipctl::UNZIP_NO_SUCH_ENTRY);
    EXPECT_EQ(unzipAction(*c, dir_ / "a.zip", 8, dir_ / "no-such-folder"), zipctl::UNZIP_CANNOT_WRITE);
    // A later success clears the code.
    EXPECT_EQ(unzipAction(*c, dir_ / "a.zip", 1), 0);
    // The count is that of a.zip, read after several failed actions on the same control.
    EXPECT_EQ(get(*c, 16).toLong(), 1);

    // A flipped byte inside the compressed data fails its check and leaves
    // no file.
    writeFile(dir_ / "big.txt", pattern(20000, 4));
    ASSERT_EQ(zip(dir_ / "big.zip", {dir_ / "big.txt"}), 0);
    std::string bytes = readAll(dir_ / "big.zip");
    // The local header takes 30 bytes and the name `big.txt` another 7, so this lands about 5000
    // bytes into the data. Pseudo-random content hardly shrinks, so the compressed data surely
    // reaches that far.
    bytes[30 + 7 + 5000] ^= 0x55;
    writeFile(dir_ / "bad.zip", bytes);
    const fs::path out = folder("bad");
    EXPECT_EQ(extract(dir_ / "bad.zip", out), zipctl::UNZIP_CORRUPT);
    // The damage comes to light only while the data is being unpacked, so output already begun has
    // to be removed again.
    EXPECT_TRUE(fs::is_empty(out));
}

TEST_F(Controls, PropertiesRefuseUnknownIdentifiersAndWrongKinds) {
    auto z = make(zipctl::CLSID_ZipControl);
    auto u = make(zipctl::CLSID_UnzipControl);
    rt::Variant v;
    EXPECT_EQ(z->PutProperty(99, true), zipctl::DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(z->GetProperty(99, v), zipctl::DISP_E_MEMBERNOTFOUND);
    // Identifier 39 exists, as the zip helper reads it, yet writing it gives the same answer as an
    // unknown one.
    EXPECT_EQ(z->PutProperty(39, int32_t{0}), zipctl::DISP_E_MEMBERNOTFOUND) << "read only";
    EXPECT_EQ(u->PutProperty(16, int32_t{3}), zipctl::DISP_E_MEMBERNOTFOUND) << "read only";
    EXPECT_EQ(z->PutProperty(1, true), zipctl::DISP_E_TYPEMISMATCH);
    // A text is not converted to a flag, nor to a number two lines below, even where it could be
    // read as one.
    EXPECT_EQ(z->PutProperty(46, std::u16string(u"S")), zipctl::DISP_E_TYPEMISMATCH);
    EXPECT_EQ(u->PutProperty(34, std::u16string(u"8")), zipctl::DISP_E_TYPEMISMATCH);
    // A 16-bit number serves a 32-bit property; values read back.
    EXPECT_EQ(u->PutProperty(23, int16_t{0}), com::S_OK);
    EXPECT_EQ(u->PutProperty(37, std::u16string(u"kept")), com::S_OK);
    EXPECT_EQ(get(*u, 37).toStr(), u"kept");
    // These two were not set before, so they show the starting values: names only is on, and the
    // entry index is -1.
    EXPECT_EQ(get(*z, 17).toBool(), true);
    EXPECT_EQ(get(*u, 3).toLong(), -1);
    // One class serves only its control.
    EXPECT_FALSE(com::query<com::IClassFactory>(z));
}

TEST_F(Controls, ExtractionOptions) {
    // The three entries are a file in a folder, a file at the top and a folder of its own, marked
    // by the closing slash and without data.
    const fs::path archive = rawArchive("opts.zip", {{"sub/a.txt", "nuevo"}, {"b.txt", "b"}, {"dir/", ""}});
    const fs::path out = folder("o");
    fs::create_directories(out / "sub");
    // The old content differs from that of the entry, so each step below can tell whether the file
    // was kept or replaced.
    writeFile(out / "sub" / "a.txt", "viejo");

    // The same control serves every step and keeps its properties between actions, so each step
    // writes only what differs from the last one. Moving or removing a step changes the settings
    // of those after it.
    auto c = make(zipctl::CLSID_UnzipControl);
    // List only: nothing is written.
    put(*c, 11, true);
    put(*c, 1, rt::fromUtf8(archive.string()));
    put(*c, 4, rt::fromUtf8(out.string()));
    put(*c, 34, int32_t{8});
    EXPECT_EQ(get(*c, 24).toLong(), 0);
    EXPECT_FALSE(fs::exists(out / "b.txt"));
    // Keep existing files.
    put(*c, 11, false);
    put(*c, 12, true);
    // The action is written again although its value is the same: each write runs it anew.
    put(*c, 34, int32_t{8});
    EXPECT_EQ(get(*c, 24).toLong(), 0);
    EXPECT_EQ(readAll(out / "sub" / "a.txt"), "viejo");
    // Keeping existing files must not stop the extraction; the entries that are not there yet are
    // still written.
    EXPECT_EQ(readAll(out / "b.txt"), "b");
    EXPECT_TRUE(fs::is_directory(out / "dir"));
    // Overwrite them.
    put(*c, 12, false);
    put(*c, 34, int32_t{8});
    EXPECT_EQ(readAll(out / "sub" / "a.txt"), "nuevo");
    // Flat: the folders in the names are ignored.
    const fs::path flat = folder("flat");
    put(*c, 14, true);
    put(*c, 4, rt::fromUtf8(flat.string()));
    put(*c, 34, int32_t{8});
    EXPECT_EQ(get(*c, 24).toLong(), 0);
    EXPECT_EQ(readAll(flat / "a.txt"), "nuevo");
    // The two are a.txt and b.txt. The folder entry leaves nothing behind when folders are
    // ignored.
    EXPECT_EQ(std::distance(fs::directory_iterator(flat), fs::directory_iterator()), 2);
    // One entry by name.
    const fs::path one = folder("one");
    put(*c, 14, false);
    // The entry is stored as `b.txt`, so finding it shows that names are matched without regard to
    // case.
    put(*c, 2, std::u16string(u"B.TXT"));
    put(*c, 4, rt::fromUtf8(one.string()));
    put(*c, 34, int32_t{8});
    EXPECT_EQ(get(*c, 24).toLong(), 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(one), fs::directory_iterator()), 1);
    EXPECT_EQ(readAll(one / "b.txt"), "b");
}

TEST_F(Controls, SystemPathsResolveWithoutRegardToCase) {
    fs::create_directories(dir_ / "Datos");
    writeFile(dir_ / "Datos" / "Fichero.txt", "abc");
    // The services upper-case the names they are given.
    std::u16string upper = rt::fromUtf8((dir_ / "DATOS" / "FICHERO.TXT").string());
    for (char16_t& ch : upper)
        if (ch >= u'a' && ch <= u'z') ch = char16_t(ch - 32);
    auto c = make(zipctl::CLSID_ZipControl);
    put(*c, 2, u"\"" + upper + u"\"");
    put(*c, 1, rt::fromUtf8((dir_ / "c.zip").string()));
    put(*c, 40, int32_t{4});
    ASSERT_EQ(get(*c, 39).toLong(), 0);
    // The entry keeps the spelling of the list and not that of the disk, because entryName works
    // on the name as given while the resolved path serves only to read the file.
    EXPECT_EQ(listed(dir_ / "c.zip"), std::vector<std::string>{"FICHERO.TXT"});
}

}  // namespace

namespace {

// Extraction into a folder that holds links, files of the user's and less
// room than an archive wants.
class Extraction : public Controls {
protected:
    // An archive whose last entry is encrypted, so that extracting it
    // without the password fails after the others are written.
    fs::path failingLast(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries) {
        const fs::path p = dir_ / name;
        int err = 0;
        zip_t* z = zip_open(p.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        EXPECT_NE(z, nullptr);
        // Ends as the index of the last entry added. The list must not be empty, or -1 would be
        // passed on as a huge unsigned index.
        zip_int64_t last = -1;
        for (const auto& [entry, bytes] : entries) {
            zip_source_t* s = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
            last = zip_file_add(z, entry.c_str(), s, ZIP_FL_ENC_RAW);
            EXPECT_GE(last, 0) << entry;
        }
        EXPECT_EQ(zip_file_set_encryption(z, zip_uint64_t(last), ZIP_EM_TRAD_PKWARE, "clave"), 0);
        EXPECT_EQ(zip_close(z), 0);
        return p;
    }

    // Every name below a folder, links as links, with what each holds.
    static std::vector<std::string> contents(const fs::path& root) {
        // Two calls can be compared to show that a tree did not change: a folder, a file with its
        // bytes and a link with its target each give a different line.
        std::vector<std::string> out;
        for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
            const fs::path rel = fs::relative(it->path(), root);
            // Links are tested first because is_directory follows them. The iterator itself does
            // not go into linked folders by default, so what lies behind a link is not listed.
            if (it->is_symlink()) out.push_back(rel.string() + " -> " + fs::read_symlink(it->path()).string());
            else if (it->is_directory()) out.push_back(rel.string() + "/");
            else out.push_back(rel.string() + " = " + readAll(it->path()));
        }
        // A directory iterator gives no fixed order, so two equal trees could otherwise compare as
        // different.
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(Extraction, LinksInTheDestinationNeverTakeAnEntryOutside) {
    const struct {
        const char* why;
        const char* entry;
    } cases[] = {
        {"a link to a folder", "sub/evil.txt"},
        {"a link deeper down", "real/deeper/evil.txt"},
        {"a link to a folder, as a folder entry", "sub/made/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Removing the tree deletes the links in it and not what they point to; the linked folder
        // is therefore removed by itself.
        fs::remove_all(dir_ / "out");
        fs::remove_all(dir_ / "elsewhere");
        const fs::path out = folder("out");
        const fs::path elsewhere = folder("elsewhere");
        fs::create_directory_symlink(elsewhere, out / "sub");
        fs::create_directories(out / "real");
        // This link lies below a real folder, so checking just the first part of an entry's path
        // would miss it.
        fs::create_directory_symlink(elsewhere, out / "real" / "deeper");
        const auto before = contents(out);
        const fs::path archive = rawArchive("links.zip", {{"good.txt", "ok"}, {c.entry, "evil"}});

        EXPECT_EQ(extract(archive, out), zipctl::UNZIP_HOSTILE_NAME);
        EXPECT_TRUE(fs::is_empty(elsewhere));
        // The archive also holds good.txt, so an unchanged tree shows that the harmless entry was
        // not written either. The links themselves must also still be there.
        EXPECT_EQ(contents(out), before);
    }
}

TEST_F(Extraction, ALinkAtAFileNameIsReplacedNotWrittenThrough) {
    const fs::path out = folder("out");
    const fs::path victim = dir_ / "victim.txt";
    writeFile(victim, "precious");
    // The link sits exactly where the entry goes. Opening that name for writing would follow it
    // and overwrite the victim.
    fs::create_symlink(victim, out / "a.txt");
    const fs::path archive = rawArchive("a.zip", {{"a.txt", "entry"}});
    ASSERT_EQ(extract(archive, out), 0);
    EXPECT_EQ(readAll(victim), "precious");
    // The name must now be a file of its own. Equal content alone would not prove it, as reading
    // through a link gives the same bytes.
    EXPECT_FALSE(fs::is_symlink(out / "a.txt"));
    EXPECT_EQ(readAll(out / "a.txt"), "entry");
}

TEST_F(Extraction, AFailedExtractionLeavesTheDestinationAsItWas) {
    const fs::path out = folder("out");
    fs::create_directories(out / "kept");
    writeFile(out / "two.txt", "old two");
    writeFile(out / "kept" / "three.txt", "old three");
    const auto before = contents(out);
    // The entries cover what has to be undone: new folders with a file in them, a replaced file at
    // the top, one in an existing folder, and an empty folder. The encrypted entry comes last, so
    // the failure arises after the others have been dealt with.
    const fs::path archive = failingLast("fails.zip", {{"new/deep/one.txt", "1"},
                                                       {"two.txt", "new two"},
                                                       {"kept/three.txt", "new three"},
                                                       {"made/", ""},
                                                       {"locked.txt", "needs the password"}});
    EXPECT_EQ(extract(archive, out), zipctl::UNZIP_PASSWORD);
    // Folders are part of the comparison, so `new`, `new/deep` and `made` must be gone as well as
    // the files.
    EXPECT_EQ(contents(out), before);

    // With the password all of it lands.
    ASSERT_EQ(extract(archive, out, u"clave"), 0);
    EXPECT_EQ(readAll(out / "new" / "deep" / "one.txt"), "1");
    EXPECT_EQ(readAll(out / "two.txt"), "new two");
    EXPECT_EQ(readAll(out / "kept" / "three.txt"), "new three");
    EXPECT_TRUE(fs::is_directory(out / "made"));
}

TEST_F(Extraction, AReplacedFileKeepsItsPermissions) {
    const fs::path out = folder("out");
    const struct {
        const char* name;
        fs::perms perms;
    } cases[] = {
        {"private.txt", fs::perms::owner_read | fs::perms::owner_write},
        {"group.txt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read},
        {"script.sh", fs::perms::owner_all},
    };
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& c : cases) {
        writeFile(out / c.name, "old");
        // Set explicitly, as the mode of a newly written file depends on the umask of whoever runs
        // the tests. The three cases are 0600, 0640 and 0700.
        fs::permissions(out / c.name, c.perms, fs::perm_options::replace);
        entries.push_back({c.name, std::string("new ") + c.name});
    }
    const fs::path archive = rawArchive("perms.zip", entries);
    ASSERT_EQ(extract(archive, out), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readAll(out / c.name), std::string("new ") + c.name);
        // The content was checked just before, so the mode belongs to the new file and not to an
        // old one left in place.
        EXPECT_EQ(fs::status(out / c.name).permissions(), c.perms);
    }
}

TEST_F(Extraction, AnArchiveThatWouldWriteMoreThanTheLimitIsRefused) {
    const std::string big(200000, '\0');  // deflates to a few hundred bytes
    const fs::path archive = rawArchive("bomb.zip", {{"small.txt", "ok"}, {"big.bin", big}});
    // Makes sure that the archive is far smaller than every numeric limit below, so a check of its
    // own size could not give the expected codes.
    ASSERT_LT(fs::file_size(archive), 2000u);
    // The entries unpack to 2 and 200000 bytes, 200002 together. A limit of 200001 is one byte
    // short although each entry alone would fit, and 200002 is enough, so the limit itself is
    // still allowed.
    const struct {
        const char* limit;
        int32_t expected;
    } cases[] = {
        {"100000", zipctl::UNZIP_TOO_LARGE},
        {"200001", zipctl::UNZIP_TOO_LARGE},  // the two entries together
        {"200002", zipctl::UNZIP_OK},
        {"", zipctl::UNZIP_OK},  // the default
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        fs::remove_all(dir_ / "out");
        const fs::path out = folder("out");
        // Set just around the extraction and removed straight afterwards, because the environment
        // belongs to the whole process and would reach the other tests.
        setenv("M817_UNZIP_LIMIT", c.limit, 1);
        EXPECT_EQ(extract(archive, out), c.expected);
        unsetenv("M817_UNZIP_LIMIT");
        if (c.expected == zipctl::UNZIP_OK) {
            EXPECT_EQ(fs::file_size(out / "big.bin"), big.size());
        } else {
            // Even small.txt, which comes first and fits every limit, must not be left behind.
            EXPECT_TRUE(fs::is_empty(out));
        }
    }
}

TEST_F(Extraction, OneControlKeepsTheArchiveOpenAndSeesItChange) {
    // Count, describe and extract on one control, then the archive is
    // written anew under the same name: the next actions see the new one.
    const fs::path archive = rawArchive("same.zip", {{"a.txt", "1"}, {"b.txt", "2"}});
    auto c = make(zipctl::CLSID_UnzipControl);
    ASSERT_EQ(unzipAction(*c, archive, 1), 0);
    EXPECT_EQ(get(*c, 16).toLong(), 2);
    put(*c, 3, int32_t{1});
    ASSERT_EQ(unzipAction(*c, archive, 7), 0);
    EXPECT_EQ(get(*c, 32).toStr(), u"b.txt");
    const fs::path out = folder("out");
    // Property 3 still holds 1 from the step before, and the extraction is not expected to depend
    // on it.
    ASSERT_EQ(unzipAction(*c, archive, 8, out), 0);
    EXPECT_EQ(readAll(out / "b.txt"), "2");

    // The path is the same but there are three entries now, so a count of 3 cannot come from what
    // the control kept of the first archive.
    rawArchive("same.zip", {{"c.txt", "3"}, {"d.txt", "4"}, {"e.txt", "5"}});
    ASSERT_EQ(unzipAction(*c, archive, 1), 0);
    EXPECT_EQ(get(*c, 16).toLong(), 3);
    // Index 2 did not exist in the first archive, so its name can come only from the new one.
    put(*c, 3, int32_t{2});
    ASSERT_EQ(unzipAction(*c, archive, 7), 0);
    EXPECT_EQ(get(*c, 32).toStr(), u"e.txt");
    fs::remove(archive);
    // With the file gone, the control must not go on answering from the archive it had open.
    EXPECT_EQ(unzipAction(*c, archive, 1), zipctl::UNZIP_BAD_ARCHIVE);
}

}  // namespace
