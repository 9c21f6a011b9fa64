// Temporary and unique files on disk, in one process and in two.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "clsFicheroTemporal.h"
#include "clsFicheroUnico.h"
#include "general_test_util.h"
#include "rt/file.h"
#include "rt/path.h"
#include "rt/text.h"

namespace fs = std::filesystem;
using gentest::ScratchDir;
using Str = std::u16string;

namespace {

bool onDisk(const Str& systemPath) { return fs::exists(rt::resolvePath(systemPath)); }

Str fileName(const Str& path) { return path.substr(path.rfind(u'\\') + 1); }

}  // namespace

TEST(clsFicheroTemporal, MakesAFileInTheTemporaryFolderThatStaysUntilBorrar) {
    ScratchDir dir;
    gentest::ScopedEnv tmp("TMPDIR", dir.path().string());
    Str first;
    {
        clsFicheroTemporal t;
        EXPECT_FALSE(t.booCreado());
        EXPECT_EQ(t.strNF_Temporal(), u"");
        first = t.strCrear();
        ASSERT_FALSE(first.empty());
        EXPECT_TRUE(t.booCreado());
        EXPECT_EQ(t.strNF_Temporal(), first);
        EXPECT_EQ(t.strPath(), dir.system() + u"\\");
        EXPECT_EQ(first.substr(0, t.strPath().size()), t.strPath());
        EXPECT_EQ(fileName(first).substr(0, 3), u"_$$");
        EXPECT_EQ(fileName(first).substr(fileName(first).size() - 4), u".TMP");
        EXPECT_TRUE(onDisk(first));
        EXPECT_EQ(fs::file_size(rt::resolvePath(first)), 0u);

        // A second file: the first stays on disk.
        const Str second = t.strCrear(u"C:\\ignored", u"ABCD");
        ASSERT_FALSE(second.empty());
        EXPECT_NE(second, first);
        EXPECT_EQ(fileName(second).substr(0, 3), u"ABC");  // three characters of the prefix
        EXPECT_EQ(t.strPath(), dir.system() + u"\\");     // the folder, once set, stays
        EXPECT_TRUE(onDisk(first));
        EXPECT_TRUE(onDisk(second));

        // Emptied again.
        gentest::writeFile(rt::resolvePath(second), "datos\r\n");
        EXPECT_TRUE(t.booReCrear());
        EXPECT_EQ(fs::file_size(rt::resolvePath(second)), 0u);

        t.Borrar();
        EXPECT_FALSE(onDisk(second));
        EXPECT_FALSE(t.booCreado());
        EXPECT_EQ(t.strNF_Temporal(), u"");
        EXPECT_FALSE(t.booReCrear());
        t.Borrar();  // nothing to delete

        // Made again, then the object ends: the file stays.
        first = t.strCrear();
        ASSERT_FALSE(first.empty());
    }
    EXPECT_TRUE(onDisk(first));
}

TEST(clsFicheroTemporal, FolderPrefixAndNumber) {
    ScratchDir dir;
    fs::create_directory(dir.path() / "sub");
    clsFicheroTemporal t;
    t.strPath(dir.system(u"sub"));
    const Str given = t.strCrear(rt::Variant::Missing(), u"V", int16_t(0x1A));
    // A number other than 0 only forms the name.
    EXPECT_EQ(given, dir.system(u"sub") + u"\\V001A.TMP");
    EXPECT_TRUE(t.booCreado());
    EXPECT_FALSE(onDisk(given));
    EXPECT_TRUE(t.booReCrear());  // makes it, empty
    EXPECT_TRUE(onDisk(given));
    t.Borrar();
    EXPECT_FALSE(onDisk(given));

    // The prefix and number arrive as text and number of any kind.
    const Str other = t.strCrear(rt::Variant::Missing(), int32_t(7), u"255");
    EXPECT_EQ(other, dir.system(u"sub") + u"\\700FF.TMP");
}

TEST(clsFicheroTemporal, FolderThatDoesNotExist) {
    ScratchDir dir;
    clsFicheroTemporal t;
    EXPECT_EQ(t.strCrear(dir.system(u"falta")), u"");
    EXPECT_FALSE(t.booCreado());
    EXPECT_EQ(t.strNF_Temporal(), u"");
    EXPECT_EQ(t.strPath(), dir.system(u"falta"));
    // A failed strCrear forgets the earlier file too.
    clsFicheroTemporal u;
    const Str made = u.strCrear(dir.system());
    ASSERT_FALSE(made.empty());
    u.strPath(dir.system(u"falta"));
    EXPECT_EQ(u.strCrear(), u"");
    EXPECT_FALSE(u.booCreado());
    EXPECT_TRUE(onDisk(made));
    // An index that is no number: nothing made.
    EXPECT_EQ(clsFicheroTemporal().strCrear(dir.system(), u"X", u"abc"), u"");
}

TEST(clsFicheroUnico, ExtensionAndFolderRules) {
    const struct { Str set, stored; } exts[] = {
        {u"txt", u".txt"}, {u".txt", u".txt"}, {u".", u".log"}, {u"", u".log"},
        {u"  ", u".log"}, {u".a.b", u".log"}, {u"a.b", u".a.b"}, {u"LOG", u".LOG"},
    };
    for (const auto& c : exts) {
        clsFicheroUnico u;
        u.strFileExt(u".log");
        u.strFileExt(c.set);
        EXPECT_EQ(u.strFileExt(), c.stored) << gentest::narrow(c.set);
    }
    clsFicheroUnico u;
    u.strPath(u" c:\\temp ");
    EXPECT_EQ(u.strPath(), u"C:\\TEMP\\");
    u.strPath(u"  ");
    EXPECT_EQ(u.strPath(), u"C:\\TEMP\\");
    u.strPath(u"d:\\x\\");
    EXPECT_EQ(u.strPath(), u"D:\\X\\");
}

TEST(clsFicheroUnico, TwoHoldersInOneProcessGetTwoNames) {
    ScratchDir dir;
    const Str folder = dir.system();
    const Str upper = rt::UCase(folder) + u"\\";
    clsFicheroUnico a;
    const Str nameA = a.strCrear(folder, u"LOG", int16_t(8), u"txt");
    EXPECT_EQ(nameA, upper + u"LOG00000.txt");
    EXPECT_EQ(a.strCodigo(), u"00000");
    EXPECT_EQ(a.strFileName(), u"LOG00000.txt");
    EXPECT_TRUE(a.booAbierto());
    EXPECT_TRUE(onDisk(nameA));
    // Held: a second strCrear changes nothing.
    EXPECT_EQ(a.strCrear(), u"");
    EXPECT_EQ(a.strFileName(), u"LOG00000.txt");

    {
        clsFicheroUnico b;
        EXPECT_EQ(b.strCrear(folder, u"LOG", int16_t(8), u"txt"), upper + u"LOG00001.txt");
        EXPECT_EQ(b.strCodigo(), u"00001");
        // The holder's lock keeps everyone else out of the file.
        EXPECT_THROW(rt::FileGuard::open(nameA, rt::OpenMode::Input), rt::Error);
    }
    // b's release closed and deleted its file.
    EXPECT_FALSE(onDisk(upper + u"LOG00001.txt"));

    // Closing keeps the file; deleting removes it and frees the name.
    EXPECT_TRUE(a.booCerrar());
    EXPECT_FALSE(a.booAbierto());
    EXPECT_TRUE(onDisk(nameA));
    EXPECT_FALSE(a.booCerrar());
    EXPECT_TRUE(a.booBorrar());
    EXPECT_FALSE(onDisk(nameA));
    EXPECT_FALSE(a.booAbierto());
    EXPECT_EQ(a.strFileName(), u"LOG00000.txt");
    EXPECT_EQ(a.strCodigo(), u"00000");
    EXPECT_FALSE(a.booBorrar());  // nothing left to delete
    EXPECT_EQ(a.strCrear(), nameA);
    EXPECT_TRUE(a.booBorrar());
}

TEST(clsFicheroUnico, TwoHoldersInTwoProcessesGetTwoNames) {
    ScratchDir dir;
    const Str folder = dir.system();
    const Str upper = rt::UCase(folder) + u"\\";
    int toParent[2], toChild[2];
    ASSERT_EQ(::pipe(toParent), 0);
    ASSERT_EQ(::pipe(toChild), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The other process: reserve, report, hold until told, then leave
        // through the object's release.
        int status = 1;
        {
            clsFicheroUnico u;
            const std::string name = rt::toUtf8(u.strCrear(folder, u"LOG", int16_t(8), u"txt"));
            const std::string line = name + "\n";
            if (::write(toParent[1], line.data(), line.size()) == ssize_t(line.size())) {
                char go;
                if (::read(toChild[0], &go, 1) == 1) status = 0;
            }
        }
        ::_exit(status);
    }
    ::close(toParent[1]);
    ::close(toChild[0]);
    std::string got;
    char ch;
    while (::read(toParent[0], &ch, 1) == 1 && ch != '\n') got.push_back(ch);
    EXPECT_EQ(rt::fromUtf8(got), upper + u"LOG00000.txt");

    clsFicheroUnico mine;
    EXPECT_EQ(mine.strCrear(folder, u"LOG", int16_t(8), u"txt"), upper + u"LOG00001.txt");

    ASSERT_EQ(::write(toChild[1], "x", 1), 1);
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ::close(toParent[0]);
    ::close(toChild[1]);
    // The other process's release deleted its file; the name is free again.
    EXPECT_FALSE(onDisk(upper + u"LOG00000.txt"));
    clsFicheroUnico again;
    EXPECT_EQ(again.strCrear(folder, u"LOG", int16_t(8), u"txt"), upper + u"LOG00000.txt");
}

TEST(clsFicheroUnico, SettingsThatReserveNothing) {
    ScratchDir dir;
    const Str folder = dir.system();
    const struct {
        const char* why;
        rt::Variant path, prefix, length;
    } cases[] = {
        {"length 3 with prefix LOG", folder, u"LOG", int16_t(3)},
        {"length below the prefix", folder, u"LOG", int16_t(2)},
        {"length 0", folder, u"LOG", int16_t(0)},
        {"no folder", rt::Variant::Missing(), u"LOG", int16_t(8)},
        {"a folder that does not exist", folder + u"\\falta", u"LOG", int16_t(8)},
        {"a file instead of a folder", folder + u"\\F", u"LOG", int16_t(8)},
        {"a length that is no number", folder, u"LOG", u"ocho"},
    };
    gentest::writeFile(dir.host("F"), "");
    for (const auto& c : cases) {
        clsFicheroUnico u;
        EXPECT_EQ(u.strCrear(c.path, c.prefix, c.length, u"txt"), u"") << c.why;
        EXPECT_FALSE(u.booAbierto()) << c.why;
    }
}

TEST(clsFicheroUnico, CodesFromTheStartAndToTheLast) {
    ScratchDir dir;
    const Str folder = dir.system();
    const Str upper = rt::UCase(folder) + u"\\";
    clsFicheroUnico a, b, c;
    EXPECT_EQ(a.strCrear(folder, u"T", int16_t(3), u"x", int32_t(98)), upper + u"T98.x");
    EXPECT_EQ(b.strCrear(folder, u"T", int16_t(3), u"x", int32_t(98)), upper + u"T99.x");
    // After the highest code there is nothing left.
    EXPECT_EQ(c.strCrear(folder, u"T", int16_t(3), u"x", int32_t(98)), u"");
    // The first name is tried even past the highest code: 123 keeps "23".
    clsFicheroUnico d;
    EXPECT_EQ(d.strCrear(folder, u"T", int16_t(3), u"x", int32_t(123)), upper + u"T23.x");
    EXPECT_EQ(d.strCodigo(), u"23");
    // Properties set by one strCrear stay for the next.
    clsFicheroUnico e;
    e.strPath(folder);
    e.strPrefijo(u"Q");
    e.intLongitud(4);
    e.strFileExt(u"dat");
    EXPECT_EQ(e.strCrear(), upper + u"Q000.dat");
    EXPECT_EQ(e.strPrefijo(), u"Q");
    EXPECT_EQ(e.intLongitud(), 4);
}

TEST(clsFicheroUnico, AFileWithContentIsPassedOverNotEmptied) {
    ScratchDir dir;
    const Str folder = dir.system();
    const Str upper = rt::UCase(folder) + u"\\";
    // A file kept by an earlier holder (closed, not deleted), and one that
    // is left empty.
    gentest::writeFile(dir.host("LOG00000.txt"), "kept\r\n");
    gentest::writeFile(dir.host("LOG00001.txt"), "");
    clsFicheroUnico u;
    EXPECT_EQ(u.strCrear(folder, u"LOG", int16_t(8), u"txt"), upper + u"LOG00001.txt");
    EXPECT_EQ(gentest::readAll(dir.host("LOG00000.txt")), "kept\r\n");
}
