// The library as the services load it: by name from the build's lib folder.
#include <dlfcn.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "peers.h"
#include "pkware/implode.h"
#include "pkware/pkdclvb.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Reads through stream buffer iterators, so line ends and zero bytes come back unchanged. A file
// that cannot be opened gives an empty vector, the same as an empty file; callers for which that
// matters check for it.
Bytes readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// Opening truncates an existing file but keeps the same file, with its permissions and other
// names. The stream closes on return, so the bytes are out before the library opens the path.
void writeFile(const fs::path& p, const Bytes& b) {
    std::ofstream f(p, std::ios::binary);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Loads the library once for the whole suite and looks up its functions by name, then gives each
// test a new folder of its own. Tests call through the function pointers, while pkware::implode
// and pkware::explode are called directly to prepare or check streams.
class Library : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The environment variable names the build folder, whose lib folder holds the library;
        // without it the suite cannot run.
        const char* build = std::getenv("M817_BUILD");
        ASSERT_NE(build, nullptr);
        // RTLD_NOW makes an unresolved symbol fail the load here rather than in the middle of a
        // test, and RTLD_LOCAL keeps the library's symbols from resolving those of objects loaded
        // later.
        lib_ = dlopen((fs::path(build) / "lib" / PKDCL_LIBRARY_NAME).c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(lib_, nullptr) << dlerror();
    }
    static void TearDownTestSuite() {
        if (lib_) dlclose(lib_);
        lib_ = nullptr;
    }

    void SetUp() override {
        // A fatal assertion in SetUpTestSuite ends just that function, so the handle is checked
        // again before dlsym uses it.
        ASSERT_NE(lib_, nullptr);
        open_ = sym<PKOpenFileFn>("PKOpenFile");
        create_ = sym<PKCreateFileFn>("PKCreateFile");
        close_ = sym<PKCloseFileFn>("PKCloseFile");
        compress_ = sym<PKCompressH2HFn>("PKCompressH2H");
        extract_ = sym<PKExtractFile2FileFn>("PKExtractFile2File");
        ASSERT_TRUE(open_ && create_ && close_ && compress_ && extract_);
        // mkdtemp writes the chosen name over the six X characters, so this must be a writable
        // array and not a pointer to a literal.
        char tmpl[] = "/tmp/pkdclvb-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    // Runs even when SetUp stopped early; dir_ is then still empty and there is nothing to remove.
    void TearDown() override { fs::remove_all(dir_); }

    // Gives null for a name the library does not export; SetUp checks all five results together.
    template <class F>
    static F sym(const char* name) {
        return reinterpret_cast<F>(dlsym(lib_, name));
    }

    // Compresses as the services do: create, open, compress, close both.
    int32_t compressFile(const std::string& src, const std::string& dst, int32_t dict, int32_t mode,
                         uint32_t* a = nullptr, uint32_t* b = nullptr) {
        // Neither handle is checked here: a failed open gives -1, which is never a table entry, so
        // the compression answers PKDCL_BAD_HANDLE and the close of -1 does nothing.
        int32_t out = create_(dst.c_str());
        int32_t in = open_(src.c_str());
        int32_t code = compress_(in, out, dict, mode, a, b);
        // Closing the output is what removes the temporary file, or empties a file written in
        // place, after a failed compression. On return the folder is therefore in its final state.
        close_(out);
        close_(in);
        return code;
    }

    // Counts the direct entries of the folder. Temporary files are made beside their target, so
    // one left next to a file in dir_ raises the count by one.
    size_t entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {})); }

    static inline void* lib_ = nullptr;
    PKOpenFileFn open_;
    PKCreateFileFn create_;
    PKCloseFileFn close_;
    PKCompressH2HFn compress_;
    PKExtractFile2FileFn extract_;
    fs::path dir_;
};

TEST_F(Library, ExportsOnlyItsFiveEntryPoints) {
    // The core and the runtime linked inside stay hidden.
    EXPECT_EQ(dlsym(lib_, "_ZN6pkware7implodeESt4spanIKhLm18446744073709551615EEij"), nullptr);
    // These are mangled C++ names and spell out the parameter types, so they must follow any
    // change of the signatures: dlsym also gives null for a name that exists nowhere.
    EXPECT_EQ(dlsym(lib_, "_ZN2rt11resolvePathB5cxx11ESt17basic_string_viewIDsSt11char_traitsIDsEE"), nullptr);
    // The decorated form a 32-bit Windows stdcall export would have, with the byte count of its
    // arguments; here the plain name is the exported one.
    EXPECT_EQ(dlsym(lib_, "_PKOpenFile@4"), nullptr);
}

TEST_F(Library, CompressesAndExtractsTheContentFileAsTheServicesCallIt) {
    // The path is relative, so the tests must run from the folder that holds data; the next check
    // catches a wrong one, as a missing file reads as empty.
    const Bytes content = readFile("data/sealed_content.txt");
    ASSERT_FALSE(content.empty());
    writeFile(dir_ / "VDM1.TMP", content);
    const std::string src = (dir_ / "VDM1.TMP").string(), packed = (dir_ / "VDM2.TMP").string(),
                      back = (dir_ / "VDM3.TMP").string();
    // Both start at a value that is not expected back, so a count left unwritten shows up.
    uint32_t a = 7, b = 7;
    ASSERT_EQ(compressFile(src, packed, 4096, 1, &a, &b), PKDCL_OK);
    const Bytes stream = readFile(packed);
    EXPECT_EQ(a, content.size());
    EXPECT_EQ(b, stream.size());
    ASSERT_GE(stream.size(), 2u);
    // The header's first byte is the literal mode passed in, 1. The second is the number of raw
    // low distance bits: with the six coded high bits, 6 + 6 = 12 bits span the 4096-byte
    // dictionary.
    EXPECT_EQ(stream[0], 1);
    EXPECT_EQ(stream[1], 6);
    EXPECT_LT(stream.size(), content.size());
    EXPECT_EQ(pkware::peers::stormExplode(stream, content.size()), content);

    uint32_t w = 0;
    EXPECT_EQ(extract_(packed.c_str(), back.c_str(), &w), PKDCL_OK);
    EXPECT_EQ(w, content.size());
    EXPECT_EQ(readFile(back), content);
}

TEST_F(Library, ExtractsStormLibsStreamsAndEmptyFiles) {
    const Bytes content = readFile("data/sealed_content.txt");
    writeFile(dir_ / "storm.bin", *pkware::peers::stormImplode(content));
    const std::string out = (dir_ / "out.txt").string();
    EXPECT_EQ(extract_((dir_ / "storm.bin").c_str(), out.c_str(), nullptr), PKDCL_OK);
    EXPECT_EQ(readFile(out), content);

    // out.txt still holds the content from the step above, so a size of 0 afterwards proves that
    // an empty result replaces the file instead of being skipped.
    writeFile(dir_ / "empty.txt", {});
    ASSERT_EQ(compressFile((dir_ / "empty.txt").string(), (dir_ / "empty.bin").string(), 1024, 0), PKDCL_OK);
    EXPECT_EQ(extract_((dir_ / "empty.bin").c_str(), out.c_str(), nullptr), PKDCL_OK);
    EXPECT_TRUE(fs::exists(out));
    EXPECT_EQ(fs::file_size(out), 0u);
}

TEST_F(Library, TakesWindowsStyleAnsiPaths) {
    // "C:" is the root unless the drive map says otherwise; components match
    // without regard to case; the name arrives in Windows-1252.
    writeFile(dir_ / "datos.txt", {'h', 'o', 'l', 'a'});
    // For example /tmp/pkdclvb-ab becomes C:\tmp\pkdclvb-ab.
    std::string win = "C:" + dir_.string();
    for (char& c : win)
        if (c == '/') c = '\\';
    const std::string upper = [&] {
        std::string s = win;
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF.
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    }();
    // 0xD1 is the capital N with tilde in Windows-1252. A hex escape runs on over every hex digit
    // that follows; the letter O ends it, where a letter from A to F would be swallowed.
    ASSERT_EQ(compressFile(upper + "\\DATOS.TXT", win + "\\A\xD1O.BIN", 2048, 0), PKDCL_OK);
    ASSERT_TRUE(fs::exists(dir_ / "A\xC3\x91O.BIN"));  // stored under its UTF-8 name
    // 0xF1 is the small form of the same letter, so finding the file needs case folding beyond
    // ASCII.
    EXPECT_EQ(extract_((win + "\\a\xf1o.bin").c_str(), (win + "\\copia.txt").c_str(), nullptr), PKDCL_OK);
    EXPECT_EQ(readFile(dir_ / "copia.txt"), (Bytes{'h', 'o', 'l', 'a'}));
}

TEST_F(Library, HandlesAreNeverZeroOrMinusOneAndFailuresAreMinusOne) {
    writeFile(dir_ / "in.txt", {'x'});
    const int32_t in = open_((dir_ / "in.txt").c_str());
    const int32_t out = create_((dir_ / "out.bin").c_str());
    EXPECT_NE(in, 0);
    EXPECT_NE(in, -1);
    EXPECT_NE(out, 0);
    EXPECT_NE(out, -1);
    EXPECT_NE(in, out);
    EXPECT_EQ(close_(in), 0);
    // Nothing was compressed into this file, so the close itself renames the temporary into place
    // and leaves an empty out.bin.
    EXPECT_EQ(close_(out), 0);
    EXPECT_EQ(close_(out), PKDCL_BAD_HANDLE);  // already closed

    const struct {
        const char* name;
        std::string path;
    } bad[] = {
        {"missing file", (dir_ / "nothing.txt").string()},
        {"folder", dir_.string()},
        {"device", "/dev/zero"},
        {"empty path", ""},
    };
    for (const auto& c : bad) EXPECT_EQ(open_(c.path.c_str()), -1) << c.name;
    // Tested apart from the table because a std::string cannot be built from a null pointer.
    EXPECT_EQ(open_(nullptr), -1);
    EXPECT_EQ(create_((dir_ / "no" / "such" / "out.bin").c_str()), -1);
    EXPECT_EQ(create_(dir_.c_str()), -1);
    EXPECT_EQ(create_(""), -1);
    EXPECT_EQ(create_(nullptr), -1);
}

TEST_F(Library, CompressionRefusesBadArgumentsAndSaysSo) {
    writeFile(dir_ / "in.txt", {'a', 'b', 'c'});
    const std::string src = (dir_ / "in.txt").string(), dst = (dir_ / "out.bin").string();
    const int32_t in = open_(src.c_str());
    const int32_t out = create_(dst.c_str());
    // Opened last and closed at once: numbers are handed out in rising order and no file is opened
    // after it, so this one stays unused while the cases run.
    const int32_t closed = create_((dir_ / "closed.bin").c_str());
    close_(closed);
    const struct {
        const char* name;
        int32_t in, out, dict, mode, code;
    } cases[] = {
        {"dictionary 4000", in, out, 4000, 1, PKDCL_INVALID_DICTSIZE},
        {"dictionary 0", in, out, 0, 1, PKDCL_INVALID_DICTSIZE},
        {"literal coding 2", in, out, 4096, 2, PKDCL_INVALID_MODE},
        {"literal coding -1", in, out, 4096, -1, PKDCL_INVALID_MODE},
        {"reading handle -1", -1, out, 4096, 1, PKDCL_BAD_HANDLE},
        {"writing handle 0", in, 0, 4096, 1, PKDCL_BAD_HANDLE},
        {"closed handle", in, closed, 4096, 1, PKDCL_BAD_HANDLE},
        {"handles swapped", out, in, 4096, 1, PKDCL_BAD_HANDLE},
    };
    // Each case has one thing wrong, and the refusals all come before the input is read. The
    // reading position stays at the start, so the good call after the loop still sees all three
    // bytes and clears the failure mark on the output.
    for (const auto& c : cases) {
        uint32_t a = 9, b = 9;
        EXPECT_EQ(compress_(c.in, c.out, c.dict, c.mode, &a, &b), c.code) << c.name;
        EXPECT_EQ(a, 0u) << c.name;
        EXPECT_EQ(b, 0u) << c.name;
    }
    EXPECT_EQ(compress_(in, out, 4096, 1, nullptr, nullptr), PKDCL_OK);  // the words are optional
    close_(in);
    close_(out);
    EXPECT_EQ(pkware::explode(readFile(dst)), (Bytes{'a', 'b', 'c'}));
}

TEST_F(Library, FailedExtractionLeavesTheDestinationAsItWas) {
    const Bytes keep = {'k', 'e', 'e', 'p'};
    const std::string dst = (dir_ / "dest.txt").string();
    writeFile(dst, keep);
    Bytes good = pkware::implode(Bytes(3000, 'z'), pkware::kBinary, 4096);
    Bytes cut(good.begin(), good.end() - 1);
    // The first byte of a stream is its literal mode, 0 or 1, so 0x50 is refused at once.
    writeFile(dir_ / "garbage.bin", {'P', 'K', 0x03, 0x04, 0x00});
    writeFile(dir_ / "cut.bin", cut);
    // The pipe has no writer, so a plain open for reading would block; the library opens without
    // blocking and then refuses what is not a regular file.
    ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
    // The codes follow the order of the steps in extract: read the source, create the temporary,
    // decode, rename. A cut stream into a missing folder thus fails at creation, while the same
    // stream onto a folder gets as far as decoding.
    const struct {
        const char* name;
        std::string src, dst;
        int16_t code;
    } cases[] = {
        {"not a stream", (dir_ / "garbage.bin").string(), dst, PKDCL_BAD_DATA},
        {"cut short", (dir_ / "cut.bin").string(), dst, PKDCL_BAD_DATA},
        {"missing source", (dir_ / "none.bin").string(), dst, PKDCL_OPEN_ERROR},
        {"source is a folder", dir_.string(), dst, PKDCL_OPEN_ERROR},
        // A device would feed the read without end, a pipe hold the open.
        {"source is a device", "/dev/zero", dst, PKDCL_OPEN_ERROR},
        {"source is a pipe", (dir_ / "pipe").string(), dst, PKDCL_OPEN_ERROR},
        {"destination folder missing", (dir_ / "cut.bin").string(), (dir_ / "no" / "x.txt").string(),
         PKDCL_CREATE_ERROR},
        {"destination is a folder", (dir_ / "cut.bin").string(), dir_.string(), PKDCL_BAD_DATA},
    };
    const size_t before = entries();
    for (const auto& c : cases) {
        uint32_t w = 5;
        EXPECT_EQ(extract_(c.src.c_str(), c.dst.c_str(), &w), c.code) << c.name;
        EXPECT_EQ(w, 0u) << c.name;
        EXPECT_EQ(readFile(dst), keep) << c.name;
        EXPECT_EQ(entries(), before) << c.name << ": a temporary file was left behind";
    }
    // A good stream over a folder cannot be renamed into place.
    writeFile(dir_ / "good.bin", good);
    EXPECT_EQ(extract_((dir_ / "good.bin").c_str(), dir_.c_str(), nullptr), PKDCL_CREATE_ERROR);
    // The one extra entry is good.bin itself.
    EXPECT_EQ(entries(), before + 1);
}

}  // namespace

namespace {

// Runs body in a child process whose writes past `limit` bytes fail as on a
// full disk; the child's exit status.
template <class Body>
int withDiskFull(rlim_t limit, Body&& body) {
    // The limit applies to a whole process and is set in a child so that the test runner keeps its
    // own. The child leaves through _exit, which skips destructors and the fixture's TearDown;
    // body must close its files itself.
    const pid_t child = ::fork();
    if (child == 0) {
        // By default this signal kills the process; when it is ignored, the write past the limit
        // fails with an error instead.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit r {};
        // Reads the current limits first so that the hard limit is passed back unchanged and just
        // the soft one is lowered.
        getrlimit(RLIMIT_FSIZE, &r);
        r.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &r);
        ::_exit(body());
    }
    // -1 does not count as a normal exit, so a failed wait yields -1, as does a child killed by a
    // signal. An exit status carries eight bits, so codes compared with the result must lie in
    // 0..255.
    int status = -1;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(Library, CompressingOntoAFileThatCannotBeWrittenWholeLeavesItAsItWas) {
    // Noise hardly compresses, so the packed stream stays well over the 100000 bytes allowed
    // below. The fixed seed gives the same data on each run, and the top byte is taken because the
    // low bits of such a generator repeat quickly.
    Bytes noise(200000);
    uint32_t x = 12345;
    for (uint8_t& b : noise) b = uint8_t((x = x * 1664525u + 1013904223u) >> 24);
    writeFile(dir_ / "in.bin", noise);
    const std::string src = (dir_ / "in.bin").string(), dst = (dir_ / "out.bin").string();
    // An empty file (a reserved temporary one) is written in place, any
    // other beside it: both stay as they were.
    for (const Bytes& old : {Bytes{'v', 'i', 'e', 'j', 'o'}, Bytes{}}) {
        SCOPED_TRACE(old.size());
        writeFile(dst, old);
        const size_t before = entries();

        // The compressed data does not fit: the old file stays whole.
        const int code = withDiskFull(100000, [&] { return compressFile(src, dst, 4096, 0); });
        // The write stops at 100000 bytes and the next attempt fails. The close inside
        // compressFile then deletes the temporary, or cuts the file written in place back to zero.
        EXPECT_EQ(code, PKDCL_WRITE_ERROR);
        EXPECT_EQ(readFile(dst), old);
        EXPECT_EQ(entries(), before) << "a temporary file was left behind";

        // A failure before anything is written leaves it too.
        const int32_t out = create_(dst.c_str());
        // compress marks a valid output as failed before it checks the other arguments. Without
        // that mark, the close would rename an empty temporary over the old file.
        EXPECT_EQ(compress_(-1, out, 4096, 0, nullptr, nullptr), PKDCL_BAD_HANDLE);
        close_(out);
        EXPECT_EQ(readFile(dst), old);
        EXPECT_EQ(entries(), before);

        // When it fits, it replaces the file.
        ASSERT_EQ(compressFile(src, dst, 4096, 0), PKDCL_OK);
        EXPECT_EQ(pkware::explode(readFile(dst)), noise);
        EXPECT_EQ(entries(), before);
    }
}

TEST_F(Library, AReplacedFileKeepsItsPermissionsAndALinkItsTarget) {
    writeFile(dir_ / "in.txt", Bytes(500, 'a'));
    const std::string src = (dir_ / "in.txt").string();
    ASSERT_EQ(compressFile(src, (dir_ / "packed.bin").string(), 4096, 1), PKDCL_OK);
    const struct {
        const char* name;
        fs::perms perms;
    } cases[] = {
        {"private", fs::perms::owner_read | fs::perms::owner_write},
        {"group", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path packed = dir_ / (std::string(c.name) + ".bin");
        const fs::path plain = dir_ / (std::string(c.name) + ".txt");
        writeFile(packed, {'o', 'l', 'd'});
        writeFile(plain, {'o', 'l', 'd'});
        // The temporary is created with owner access and then given the old mode by fchmod, which
        // the umask does not affect; both modes must therefore come back exactly.
        fs::permissions(packed, c.perms, fs::perm_options::replace);
        fs::permissions(plain, c.perms, fs::perm_options::replace);
        ASSERT_EQ(compressFile(src, packed.string(), 4096, 1), PKDCL_OK);
        ASSERT_EQ(extract_((dir_ / "packed.bin").c_str(), plain.c_str(), nullptr), PKDCL_OK);
        EXPECT_EQ(fs::status(packed).permissions(), c.perms);
        EXPECT_EQ(fs::status(plain).permissions(), c.perms);
        EXPECT_EQ(readFile(plain), Bytes(500, 'a'));
    }
    // Writing through a link replaces the file it points at; the link stays.
    // An empty file alike.
    fs::create_directory(dir_ / "real");
    for (const Bytes& old : {Bytes{'o', 'l', 'd'}, Bytes{}}) {
        SCOPED_TRACE(old.size());
        // Removes the link and not its target; in the first round there is nothing to remove,
        // which is no error.
        fs::remove(dir_ / "link.bin");
        writeFile(dir_ / "real" / "target.bin", old);
        fs::create_symlink(dir_ / "real" / "target.bin", dir_ / "link.bin");
        ASSERT_EQ(compressFile(src, (dir_ / "link.bin").string(), 4096, 1), PKDCL_OK);
        // A rename onto the link's own path would have put a regular file here; the library
        // resolves the link first and works in the real folder.
        EXPECT_TRUE(fs::is_symlink(dir_ / "link.bin"));
        EXPECT_EQ(pkware::explode(readFile(dir_ / "real" / "target.bin")), Bytes(500, 'a'));
    }
    // A file of two names is replaced under the one written; the other
    // name keeps the old file, empty or not.
    for (const Bytes& old : {Bytes{'o', 'l', 'd'}, Bytes{}}) {
        SCOPED_TRACE(old.size());
        fs::remove(dir_ / "first.bin");
        // create_hard_link fails if its new name exists, so the one from the round before must go.
        fs::remove(dir_ / "second.bin");
        writeFile(dir_ / "first.bin", old);
        fs::create_hard_link(dir_ / "first.bin", dir_ / "second.bin");
        ASSERT_EQ(compressFile(src, (dir_ / "first.bin").string(), 4096, 1), PKDCL_OK);
        EXPECT_EQ(pkware::explode(readFile(dir_ / "first.bin")), Bytes(500, 'a'));
        // An empty file with two names is not written in place, since that would change it under
        // both; its link count of 2 sends it through the temporary and rename.
        EXPECT_EQ(readFile(dir_ / "second.bin"), old);
    }
    // An empty file keeps its permissions too.
    writeFile(dir_ / "empty.bin", {});
    fs::permissions(dir_ / "empty.bin", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
                    fs::perm_options::replace);
    ASSERT_EQ(compressFile(src, (dir_ / "empty.bin").string(), 4096, 1), PKDCL_OK);
    // This file has one name and no content, so it is written in place and its mode is never
    // touched.
    EXPECT_EQ(fs::status(dir_ / "empty.bin").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(pkware::explode(readFile(dir_ / "empty.bin")), Bytes(500, 'a'));
}

}  // namespace
