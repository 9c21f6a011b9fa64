#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "rt/faults.h"
#include "rt/text.h"
#include "scratch.h"
#include "win/win.h"

namespace fs = std::filesystem;
using win::Str;
using namespace std::literals;

namespace {

class Profile : public Scratch {
protected:
    void SetUp() override {
        Scratch::SetUp();
        original = slurp("data/sample.ini");
        ASSERT_FALSE(original.empty());
        spit(dir + "/sample.ini", original);
        ini = systemDir() + u"\\SAMPLE.INI";  // the system upper-cases names
    }

    // The answer as the system takes it: the buffer cut to the length reported.
    Str read(const Str* section, const Str* key, const Str& def, uint32_t size = 255,
             uint32_t* reported = nullptr) {
        Str buffer;
        uint32_t n = win::GetPrivateProfileStringA(section, key, def, buffer, size, ini);
        if (reported) *reported = n;
        EXPECT_LE(buffer.size(), size);
        return buffer.substr(0, n);
    }
    Str read(const Str& section, const Str& key, const Str& def = u"") { return read(&section, &key, def); }

    int32_t write(const Str& section, const Str& key, const Str& value) {
        return win::WritePrivateProfileStringA(&section, &key, &value, ini);
    }

    std::string current() { return slurp(dir + "/sample.ini"); }

    static std::string replaced(std::string s, const std::string& from, const std::string& to) {
        size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) s.replace(at, from.size(), to);
        return s;
    }

    std::string original;
    Str ini;
};

TEST_F(Profile, ReadsValuesAsTheProfileFunctionsDo) {
    struct Case {
        Str section, key, def, expected;
    };
    const Case cases[] = {
        {u"Parametros", u"FICHERODATOS", u"", u"C:\\DATOS\\817.TXT"},
        // Names without case; blanks around names and values do not count.
        {u"PARAMETROS", u"idioma", u"", u"C"},
        {u"  Parametros ", u" IDIOMA\t", u"", u"C"},
        {u"Parametros", u"COPIAS", u"", u"2"},
        // Matching quotes go; quotes that do not match stay.
        {u"Parametros", u"IMPRESORA", u"", u"PDF Printer"},
        {u"Parametros", u"Titulo", u"", u"A\u00F1o 2024"},
        {u"Parametros", u"Mixto", u"", u"\"abc'"},
        // A key present with an empty value is not missing.
        {u"Parametros", u"Vacio", u"defecto", u""},
        // Missing key and section give the default, less its trailing blanks.
        {u"Parametros", u"NOHAY", u"defecto  ", u"defecto"},
        {u"Parametros", u"NOHAY", u"  con blancos", u"  con blancos"},
        {u"Nohay", u"IDIOMA", u"d", u"d"},
        // The first section of a name is the one that counts.
        {u"parametros", u"Extra", u"none", u"none"},
        {u"otra seccion", u"IDIOMA", u"", u"X"},
        {u"Otra Seccion", u"CLAVE", u"", u"valor"},
        // A comment line is no key.
        {u"Parametros", u"; COPIAS", u"none", u"none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read(c.section, c.key, c.def), c.expected)
            << rt::toUtf8(c.section) << "/" << rt::toUtf8(c.key);
}

TEST_F(Profile, MissingFileAnswersTheDefault) {
    ini = systemDir() + u"\\NOHAY.INI";
    Str s = u"Parametros", k = u"IDIOMA";
    uint32_t n = 0;
    EXPECT_EQ(read(&s, &k, u"C", 255, &n), u"C");
    EXPECT_EQ(n, 1u);
    EXPECT_EQ(read(&s, nullptr, u"", 4096, &n), u"");
    EXPECT_EQ(n, 0u);
    EXPECT_FALSE(fs::exists(dir + "/NOHAY.INI"));
    // Only plain files are read: a device or a pipe answers the default
    // without waiting.
    ini = u"/dev/zero";
    EXPECT_EQ(read(&s, &k, u"C", 255, &n), u"C");
    ASSERT_EQ(::mkfifo((dir + "/PIPE.INI").c_str(), 0600), 0);
    ini = systemDir() + u"\\PIPE.INI";
    EXPECT_EQ(read(&s, &k, u"C", 255, &n), u"C");
    EXPECT_EQ(write(u"Parametros", u"IDIOMA", u"E"), 0);
    // A name on a drive the map does not know is a missing file too.
    ini = u"Q:\\KX_PAR.INI";
    EXPECT_EQ(read(&s, &k, u"C", 255, &n), u"C");
}

TEST_F(Profile, BufferCutsTheValue) {
    const Str s = u"Parametros", k = u"FICHERODATOS";  // 16 characters
    struct Case {
        uint32_t size, answer;
        Str text;
    };
    const Case cases[] = {
        {255, 16, u"C:\\DATOS\\817.TXT"},
        {17, 16, u"C:\\DATOS\\817.TXT"},
        {16, 15, u"C:\\DATOS\\817.TX"},
        {10, 9, u"C:\\DATOS\\"},
        {1, 0, u""},
    };
    for (const auto& c : cases) {
        Str buffer = u"untouched";
        uint32_t n = win::GetPrivateProfileStringA(&s, &k, u"", buffer, c.size, ini);
        EXPECT_EQ(n, c.answer) << c.size;
        EXPECT_EQ(buffer, c.text + u'\0') << c.size;
    }
    Str buffer = u"untouched";
    EXPECT_EQ(win::GetPrivateProfileStringA(&s, &k, u"", buffer, 0, ini), 0u);
    EXPECT_EQ(buffer, u"untouched");
}

TEST_F(Profile, LongValueComesBackAs254Characters) {
    const std::string longValue(300, 'x');
    spit(dir + "/sample.ini", "[S]\r\nK=" + longValue + "\r\n");
    uint32_t n = 0;
    Str s = u"S", k = u"K";
    EXPECT_EQ(read(&s, &k, u"", 255, &n), Str(254, u'x'));
    EXPECT_EQ(n, 254u);
}

TEST_F(Profile, NoKeyListsTheKeyNamesInFileOrder) {
    const Str s = u"PARAMETROS";
    uint32_t n = 0;
    const Str all = u"FICHERODATOS\0Idioma\0IMPRESORA\0Titulo\0Vacio\0Mixto\0COPIAS\0"s;
    EXPECT_EQ(read(&s, nullptr, u"", 4096, &n), all);
    EXPECT_EQ(n, all.size());

    // Cut: size - 2 characters, then two NULs.
    Str buffer;
    n = win::GetPrivateProfileStringA(&s, nullptr, u"", buffer, 20, ini);
    EXPECT_EQ(n, 18u);
    EXPECT_EQ(buffer, all.substr(0, 18) + u"\0\0"s);

    const Str missing = u"Nohay";
    EXPECT_EQ(read(&missing, nullptr, u"defecto", 4096, &n), u"");
    EXPECT_EQ(n, 0u);

    // A key named twice in a section is listed once.
    spit(dir + "/sample.ini", "[S]\r\nA=1\r\nB=2\r\na=3\r\n\r\n; c=4\r\nC\r\n");
    const Str s2 = u"s";
    EXPECT_EQ(read(&s2, nullptr, u"", 4096, &n), u"A\0B\0C\0"s);
}

TEST_F(Profile, NoSectionListsTheSectionNames) {
    uint32_t n = 0;
    const Str all = u"Parametros\0Otra Seccion\0"s;
    EXPECT_EQ(read(nullptr, nullptr, u"", 4096, &n), all);
    EXPECT_EQ(n, all.size());
}

TEST_F(Profile, WriteReplacesTheValueInPlaceAndKeepsEveryOtherByte) {
    EXPECT_EQ(write(u"parametros", u"IDIOMA", u"E"), 1);
    // The key keeps the file's spelling; the rest of the file is untouched.
    EXPECT_EQ(current(), replaced(original, "  Idioma=C\r\n", "Idioma=E\r\n"));
    EXPECT_EQ(read(u"Parametros", u"Idioma"), u"E");
}

TEST_F(Profile, WriteAppendsANewKeyAtTheEndOfItsSection) {
    EXPECT_EQ(write(u"Parametros", u"FINPROCESO", u"N"), 1);
    EXPECT_EQ(current(), replaced(original, "COPIAS\t=\t2\r\n", "COPIAS\t=\t2\r\nFINPROCESO=N\r\n"));
    EXPECT_EQ(write(u"Otra Seccion", u"nueva", u"1"), 1);
    EXPECT_EQ(current(), replaced(original, "COPIAS\t=\t2\r\n", "COPIAS\t=\t2\r\nFINPROCESO=N\r\n") + "nueva=1\r\n");
}

TEST_F(Profile, WriteAppendsANewSectionAtTheEnd) {
    EXPECT_EQ(write(u"Resultado", u"CODIGOERROR", u"0"), 1);
    EXPECT_EQ(current(), original + "[Resultado]\r\nCODIGOERROR=0\r\n");

    // A file whose last line has no line end gets one first.
    spit(dir + "/sample.ini", "[A]\nx=1");
    EXPECT_EQ(write(u"A", u"y", u"2"), 1);
    EXPECT_EQ(current(), "[A]\nx=1\r\ny=2\r\n");
    EXPECT_EQ(write(u"B", u"z", u"3"), 1);
    EXPECT_EQ(current(), "[A]\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n");
}

TEST_F(Profile, WriteIntoAnEmptySectionGoesAfterItsHeader) {
    spit(dir + "/sample.ini", "[A]\r\n\r\n; about B\r\n[B]\r\nk=v\r\n");
    EXPECT_EQ(write(u"A", u"x", u"1"), 1);
    EXPECT_EQ(current(), "[A]\r\nx=1\r\n\r\n; about B\r\n[B]\r\nk=v\r\n");
}

TEST_F(Profile, WriteMakesAMissingFile) {
    ini = systemDir() + u"\\KX_PAR.INI";
    EXPECT_EQ(write(u"Parametros", u"FINPROCESO", u"S"), 1);
    EXPECT_EQ(slurp(dir + "/KX_PAR.INI"), "[Parametros]\r\nFINPROCESO=S\r\n");
}

TEST_F(Profile, WritesWindows1252AndReadsItBack) {
    EXPECT_EQ(write(u"Parametros", u"Titulo", u"Ni\u00F1o \u20AC"), 1);
    EXPECT_EQ(current(), replaced(original, "Titulo='A\xf1o 2024'\r\n", "Titulo=Ni\xf1o \x80\r\n"));
    EXPECT_EQ(read(u"PARAMETROS", u"TITULO"), u"Ni\u00F1o \u20AC");
}

TEST_F(Profile, NullValueDeletesTheKeyAndNullKeyTheSection) {
    const Str s = u"Parametros", k = u"idioma";
    EXPECT_EQ(win::WritePrivateProfileStringA(&s, &k, nullptr, ini), 1);
    EXPECT_EQ(current(), replaced(original, "  Idioma=C\r\n", ""));

    const Str other = u"OTRA SECCION";
    EXPECT_EQ(win::WritePrivateProfileStringA(&other, nullptr, nullptr, ini), 1);
    EXPECT_EQ(current(), replaced(replaced(original, "  Idioma=C\r\n", ""),
                                  "  [ Otra Seccion ]  \r\nclave=valor\r\nidioma=X\r\n", ""));

    // Deleting what is not there changes nothing and makes no file.
    const Str none = u"Nohay";
    EXPECT_EQ(win::WritePrivateProfileStringA(&none, &k, nullptr, ini), 1);
    ini = systemDir() + u"\\OTRO.INI";
    EXPECT_EQ(win::WritePrivateProfileStringA(&none, nullptr, nullptr, ini), 1);
    EXPECT_FALSE(fs::exists(dir + "/OTRO.INI"));
}

TEST_F(Profile, RefusedWritesLeaveTheFileAsItWas) {
    // A line break would not read back as written.
    EXPECT_EQ(write(u"Parametros", u"IDIOMA", u"E\r\n[Otra]"), 0);
    EXPECT_EQ(write(u"Parametros", u"A\nB", u"1"), 0);
    EXPECT_EQ(write(u"Par\rametros", u"A", u"1"), 0);
    const Str k = u"IDIOMA", v = u"E";
    EXPECT_EQ(win::WritePrivateProfileStringA(nullptr, &k, &v, ini), 0);
    EXPECT_EQ(current(), original);

    // No folder, no file.
    ini = systemDir() + u"\\NOHAY\\KX_PAR.INI";
    EXPECT_EQ(write(u"Parametros", u"IDIOMA", u"E"), 0);
    EXPECT_FALSE(fs::exists(dir + "/NOHAY"));
    // A folder where the file should be.
    fs::create_directory(dir + "/CARPETA.INI");
    ini = systemDir() + u"\\CARPETA.INI";
    EXPECT_EQ(write(u"Parametros", u"IDIOMA", u"E"), 0);
}

TEST_F(Profile, ArgumentsEndAtTheirFirstNul) {
    EXPECT_EQ(write(u"Parametros\0junk"s, u"IDIOMA\0junk"s, u"E\0junk"s), 1);
    EXPECT_EQ(current(), replaced(original, "  Idioma=C\r\n", "Idioma=E\r\n"));
}

TEST_F(Profile, ReplaceIsAtomicAndKeepsTheFilesMode) {
    const std::string path = dir + "/sample.ini";
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    struct stat before;
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    // A reader holding the old file keeps seeing it whole: the new one is
    // another file renamed over it.
    std::ifstream held(path, std::ios::binary);
    EXPECT_EQ(write(u"Parametros", u"IDIOMA", u"E"), 1);
    std::string seen((std::istreambuf_iterator<char>(held)), std::istreambuf_iterator<char>());
    EXPECT_EQ(seen, original);

    struct stat after;
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    // Nothing is left beside it.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 1u);
}

TEST_F(Profile, WriteThroughALinkReplacesItsTarget) {
    fs::create_directory(dir + "/real");
    fs::rename(dir + "/sample.ini", dir + "/real/sample.ini");
    fs::create_symlink(dir + "/real/sample.ini", dir + "/sample.ini");
    EXPECT_EQ(write(u"Parametros", u"IDIOMA", u"E"), 1);
    EXPECT_TRUE(fs::is_symlink(dir + "/sample.ini"));
    EXPECT_EQ(slurp(dir + "/real/sample.ini"), replaced(original, "  Idioma=C\r\n", "Idioma=E\r\n"));
}

TEST_F(Profile, ReadsFollowTheFileAsItChanges) {
    // Each read answers what the file holds at that moment, however many
    // reads came before, whoever changed it and whatever its size.
    ini = systemDir() + u"\\C.INI";
    spit(dir + "/C.INI", "[a]\r\nk=1\r\n[b]\r\nk=2\r\n[A]\r\nk=3\r\nj=4\r\n");
    EXPECT_EQ(read(u"A", u"K"), u"1");
    EXPECT_EQ(read(u" b ", u"k"), u"2");
    EXPECT_EQ(read(u"a", u"j", u"no"), u"no");  // the first section of a name
    spit(dir + "/C.INI", "[a]\r\nk=5\r\n[b]\r\nk=2\r\n[A]\r\nk=3\r\nj=4\r\n");
    EXPECT_EQ(read(u"a", u"k"), u"5");
    EXPECT_EQ(write(u"b", u"k", u"20"), 1);
    EXPECT_EQ(read(u"B", u"K"), u"20");
    spit(dir + "/D.INI", "[a]\r\nk=9\r\n");
    const Str d = systemDir() + u"\\D.INI";
    Str buffer;
    const Str a = u"a", k = u"k";
    ASSERT_EQ(win::GetPrivateProfileStringA(&a, &k, u"", buffer, 255, d), 1u);
    EXPECT_EQ(buffer.substr(0, 1), u"9");
    EXPECT_EQ(read(u"a", u"k"), u"5");
    fs::remove(dir + "/C.INI");
    EXPECT_EQ(read(u"a", u"k", u"gone"), u"gone");
    // Names are listed once each, in file order, without regard to case.
    spit(dir + "/C.INI", "[x]\r\n[Y]\r\n[X]\r\n[y]\r\n[z]\r\n");
    uint32_t n = 0;
    EXPECT_EQ(read(nullptr, nullptr, u"", 4096, &n), u"x\0Y\0z\0"s);
}

TEST_F(Profile, AFileReadKeyByKeyIsKnownByItsStampYetEveryChangeIsSeen) {
    // A file that has not changed for a while is served from the last read
    // while its stamp stays; a change that keeps its size and even puts its
    // modification time back still moves its status time.
    ini = systemDir() + u"\\S.INI";
    const std::string path = dir + "/S.INI";
    spit(path, "[a]\r\nk=1\r\nj=2\r\n");
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    ::sleep(4);  // settled: its times now lie well before the reads
    EXPECT_EQ(read(u"a", u"k"), u"1");
    EXPECT_EQ(read(u"a", u"j"), u"2");
    // Faults armed by a test still reach it.
    rt::faults::arm(rt::faults::Op::Read, 57);
    EXPECT_EQ(read(u"a", u"k", u"no"), u"no");
    rt::faults::disarm();
    EXPECT_EQ(read(u"a", u"k"), u"1");

    spit(path, "[a]\r\nk=7\r\nj=8\r\n");
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    EXPECT_EQ(read(u"a", u"k"), u"7");

    // Another file of the same size and times renamed over it.
    spit(dir + "/N.INI", "[a]\r\nk=5\r\nj=6\r\n");
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir + "/N.INI").c_str(), times, 0), 0);
    fs::rename(dir + "/N.INI", path);
    EXPECT_EQ(read(u"a", u"j"), u"6");
    EXPECT_EQ(write(u"a", u"k", u"9"), 1);
    EXPECT_EQ(read(u"a", u"k"), u"9");
    fs::remove(path);
    EXPECT_EQ(read(u"a", u"k", u"gone"), u"gone");
}

TEST_F(Profile, SequenceOfWritesAsARunDoes) {
    // Start and end of a run: the same keys written again and again.
    ini = systemDir() + u"\\RUN.INI";
    EXPECT_EQ(write(u"Parametros", u"FICHERODATOS", u"C:\\DATOS\\817.TXT"), 1);
    EXPECT_EQ(write(u"Parametros", u"FINPROCESO", u"N"), 1);
    EXPECT_EQ(write(u"Parametros", u"CODIGOERROR", u"0"), 1);
    EXPECT_EQ(write(u"Parametros", u"CODIGOERROR", u"3001"), 1);
    EXPECT_EQ(write(u"Parametros", u"FINPROCESO", u"S"), 1);
    EXPECT_EQ(slurp(dir + "/RUN.INI"),
              "[Parametros]\r\nFICHERODATOS=C:\\DATOS\\817.TXT\r\nFINPROCESO=S\r\nCODIGOERROR=3001\r\n");
    Str s = u"Parametros";
    uint32_t n = 0;
    EXPECT_EQ(read(&s, nullptr, u"", 4096, &n), u"FICHERODATOS\0FINPROCESO\0CODIGOERROR\0"s);
}

}  // namespace

namespace {

TEST_F(Profile, NamesTheFileCannotHoldAreRefusedAndTheFileDoesNotGrow) {
    const struct {
        const char* why;
        Str section, key;
    } refused[] = {
        {"a section holding ]", u"Para]metros", u"IDIOMA"},
        {"a section ending in ]", u"Parametros]", u"IDIOMA"},
        {"a key holding =", u"Parametros", u"IDI=OMA"},
        {"a key beginning with [", u"Parametros", u"[IDIOMA"},
        {"a key beginning with ;", u"Parametros", u";IDIOMA"},
        {"a key beginning with ; after blanks", u"Parametros", u"  ;IDIOMA"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.why);
        for (int round = 0; round < 2; ++round) EXPECT_EQ(write(c.section, c.key, u"1"), 0);
        const Str k = c.key;
        EXPECT_EQ(win::WritePrivateProfileStringA(&c.section, &k, nullptr, ini), 0);
        EXPECT_EQ(current(), original);
    }
    // A section deleted by a name it cannot hold is refused too.
    const Str odd = u"Parametros]";
    EXPECT_EQ(win::WritePrivateProfileStringA(&odd, nullptr, nullptr, ini), 0);
    EXPECT_EQ(current(), original);

    // What only looks alike reads back as written, and a second write
    // changes it in place.
    const struct {
        Str section, key;
    } kept[] = {{u"[Otra", u"CLAVE["}, {u"Semi;colon", u"A;B"}, {u"Igual=", u"X]"}};
    for (const auto& c : kept) {
        ASSERT_EQ(write(c.section, c.key, u"1"), 1) << rt::toUtf8(c.section);
        const std::string once = current();
        ASSERT_EQ(write(c.section, c.key, u"2"), 1);
        EXPECT_EQ(read(c.section, c.key, u"?"), u"2") << rt::toUtf8(c.section);
        EXPECT_EQ(current().size(), once.size()) << rt::toUtf8(c.section);
    }
}

TEST_F(Profile, AReadOnlyFileIsNotWritten) {
    const std::string path = dir + "/sample.ini";
    for (mode_t mode : {0444, 0400, 0440}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        EXPECT_EQ(write(u"Parametros", u"IDIOMA", u"E"), 0);
        const Str s = u"Parametros";
        EXPECT_EQ(win::WritePrivateProfileStringA(&s, nullptr, nullptr, ini), 0);
        EXPECT_EQ(current(), original);
        struct stat st;
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
    }
    // Writable again, the write goes through.
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    EXPECT_EQ(write(u"Parametros", u"IDIOMA", u"E"), 1);
}

}  // namespace
