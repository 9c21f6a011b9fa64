// The zip class over the real zip controls, with Info-ZIP unzip as the peer
// that reads its archives; and without the controls.
#include "clsCompresorZip.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <zip.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "F_COMPRESOR.h"
#include "clsFicTemporal.h"
#include "outside_test_util.h"
#include "rt/path.h"

using namespace svctest;
namespace fs = std::filesystem;

namespace {

// The status stays -1 when the command could not be started or did not exit by itself, so a
// comparison with 0 fails in those cases too.
struct Run {
    int status = -1;
    std::string out;
};

// The text goes to a shell, so paths in it must pass through quote first. Standard error is
// dropped and out holds standard output alone, byte for byte, which lets a test compare the
// contents of an extracted entry.
Run run(const std::string& command) {
    Run r;
    FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    // The pipe is closed after it has been read to its end; closing earlier could cut the command
    // off in mid-output and change its status.
    const int st = pclose(p);
    // The value from pclose is a wait status, not an exit code: WEXITSTATUS means something only
    // when WIFEXITED holds, so an end by signal is given as -1.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// Keeps blanks and shell characters in a path literal. The path must hold no single quote of its
// own, which would end the quoting.
std::string quote(const fs::path& p) { return "'" + p.string() + "'"; }

// The entry names `unzip -l` lists, in its order: the last column of the
// lines between its two rules (length, date, time, name).
std::vector<std::string> listed(const fs::path& archive) {
    std::vector<std::string> names;
    std::istringstream in(run("unzip -l " + quote(archive)).out);
    // Counts the rules passed: 0 in the heading, 1 among the entries, 2 at the totals line, which
    // must not be taken for a name.
    int rules = 0;
    for (std::string line; std::getline(in, line);) {
        // rfind with position 0 can match only at the start of the line, so it serves as a "starts
        // with" test.
        if (line.rfind("---------", 0) == 0) {
            ++rules;
            continue;
        }
        if (rules != 1) continue;
        std::istringstream fields(line);
        std::string length, date, time, name;
        // Extraction stops at blanks, so an entry name with a blank in it would be cut to its
        // first word; the names zipped here have none.
        fields >> length >> date >> time >> name;
        names.push_back(name);
    }
    return names;
}

// Copies a collection into a vector so that a whole list is compared in one expectation. The
// collection is indexed from 1 to Count, both included.
std::vector<std::u16string> texts(const rt::Collection& c) {
    std::vector<std::u16string> out;
    for (int32_t i = 1; i <= c.Count(); ++i) out.push_back(c.Item(i).toStr());
    return out;
}

// Gives a test its own scratch folder with the zip control library available, three source files
// in in_, an empty out_ to extract into, and a recorder in boxes_ for the message boxes the class
// shows.
class Zip : public ::testing::Test {
protected:
    void SetUp() override {
        libs_.add(builtLibrary("libZIPCTL.so"));
        fs::create_directories(in_);
        fs::create_directories(out_);
        // The order matters: tests pair files_[0] to files_[2] with the first to third archive
        // entries. The contents differ in kind: a short text with CR LF, 40000 patterned bytes and
        // 3000 equal letters.
        files_ = {{"a.txt", "primero\r\n"}, {"b.txt", patternBytes(40000, 5)}, {"c.txt", std::string(3000, 'c')}};
        for (const auto& [name, bytes] : files_) writeFile(in_ / name, bytes);
    }

    // The three files zipped, names given with blanks around one of them.
    bool zipThree(clsCompresorZip& zip, const fs::path& archive) {
        // The order of these calls is the order of the entries in the archive. The list belongs to
        // the zip object and booComprimir empties it, so the helper can be called again on the
        // same object.
        zip.AddFile(u16(in_ / "a.txt"));
        zip.AddFile(u"  " + u16(in_ / "b.txt") + u"  ");
        zip.AddFile(u16(in_ / "c.txt"));
        return zip.booComprimir(u16(archive));
    }

    // Must stay the first member: libs_, in_ and out_ are initialised from dir_.path(), and
    // members are built in order of declaration. It is also destroyed last, after the members that
    // use the folder.
    ScratchDir dir_;
    LibraryFolder libs_{dir_.path()};
    RecordedBoxes boxes_;
    fs::path in_ = dir_.path() / "in";
    fs::path out_ = dir_.path() / "out";
    std::vector<std::pair<std::string, std::string>> files_;
};

TEST_F(Zip, ThreeFilesRoundTripInTheirOrder) {
    auto zip = rt::makeRef<clsCompresorZip>();
    const fs::path archive = dir_.path() / "tres.zip";
    ASSERT_TRUE(zipThree(*zip, archive));
    // Zipping consumes the list; without this the next archive made by the object would take these
    // files again.
    EXPECT_EQ(zip->colFiles()->Count(), 0);
    // The names reach the archive upper-cased.
    EXPECT_EQ(listed(archive), (std::vector<std::string>{"A.TXT", "B.TXT", "C.TXT"}));
    EXPECT_EQ(run("unzip -tq " + quote(archive)).status, 0);
    // The -p option writes the bare contents of the entry, so all 40000 bytes are compared with
    // the source.
    EXPECT_EQ(run("unzip -p " + quote(archive) + " B.TXT").out, files_[1].second);

    // The same object now fills its list the other way round, with the names of the entries
    // extracted.
    ASSERT_TRUE(zip->booDescomprimir(u16(archive), u16(out_)));
    EXPECT_EQ(texts(*zip->colFiles()), (std::vector<std::u16string>{u"A.TXT", u"B.TXT", u"C.TXT"}));
    // The class counts from 1 and files_ from 0: i = 2 is B.TXT, whose bytes are in files_[1].
    for (int32_t i = 1; i <= 3; ++i) {
        const std::u16string path = zip->strArchivo(i);
        // strArchivo joins the folder, a backslash and the listed name. The result is a path in
        // the program's own form, so resolvePath has to turn it into a host path before the file
        // can be read.
        EXPECT_EQ(path, u16(out_) + u"\\" + zip->colFiles()->Item(i).toStr());
        EXPECT_EQ(readAll(rt::resolvePath(path)), files_[size_t(i - 1)].second);
    }
    // Valid indexes run from 1 to Count, here 3. The ones just outside, 0 and 4, give the empty
    // text and raise nothing.
    EXPECT_EQ(zip->strArchivo(0), u"");
    EXPECT_EQ(zip->strArchivo(4), u"");
    EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(Zip, SystemPathsOnTheMappedDrive) {
    // The temporary folder as the system names it, drive letter and all.
    ScopedEnv tmpdir("TMPDIR", dir_.path().string());
    const std::u16string folder = rt::Trim(rt::makeRef<clsFicTemporal>()->strGetTempPath());
    // Position 0 is the drive letter, so a colon and a backslash must follow at 1 and 2.
    ASSERT_EQ(folder.substr(1, 2), u":\\");
    auto zip = rt::makeRef<clsCompresorZip>();
    // On disk the file is in/a.txt; the upper-case name must still find it, as must OUT for the
    // folder out further down.
    zip->AddFile(folder + u"IN\\A.TXT");
    ASSERT_TRUE(zip->booComprimir(folder + u"SISTEMA.ZIP"));
    EXPECT_EQ(listed(dir_.path() / "SISTEMA.ZIP"), std::vector<std::string>{"A.TXT"});
    ASSERT_TRUE(zip->booDescomprimir(folder + u"SISTEMA.ZIP", folder + u"OUT"));
    EXPECT_EQ(zip->strArchivo(1), folder + u"OUT\\A.TXT");
    EXPECT_EQ(readAll(out_ / "A.TXT"), files_[0].second);
}

TEST_F(Zip, PasswordArchiveOpensWithUnzipAndThePasswordOnly) {
    auto zip = rt::makeRef<clsCompresorZip>();
    zip->strPassword(u"clave");
    EXPECT_EQ(zip->strPassword(), u"clave");
    const fs::path archive = dir_.path() / "clave.zip";
    ASSERT_TRUE(zipThree(*zip, archive));
    // Unzip is given the password as an argument, so it never stops to ask for one.
    EXPECT_EQ(run("unzip -P clave -p " + quote(archive) + " A.TXT").out, files_[0].second);
    EXPECT_NE(run("unzip -P otra -p " + quote(archive) + " A.TXT").status, 0);

    // A second object, so that the password and list of the first cannot influence the refusal.
    auto other = rt::makeRef<clsCompresorZip>();
    other->strPassword(u"otra");
    // With the wrong password the call answers false and leaves neither names in the list nor
    // partial files in the folder.
    EXPECT_FALSE(other->booDescomprimir(u16(archive), u16(out_)));
    EXPECT_EQ(other->colFiles()->Count(), 0);
    EXPECT_EQ(other->strArchivo(1), u"");
    EXPECT_TRUE(fs::is_empty(out_));
    EXPECT_TRUE(boxes_.boxes().empty()) << "a control's error code shows nothing";

    // The first object still holds the password set before zipping, and the failed attempt of the
    // other one has not harmed the archive.
    ASSERT_TRUE(zip->booDescomprimir(u16(archive), u16(out_)));
    EXPECT_EQ(readAll(out_ / "C.TXT"), files_[2].second);
}

TEST_F(Zip, AnEmptyArchiveExtractsNothingAndAnswersTrue) {
    // The smallest valid zip is an end-of-central-directory record alone: 4 signature bytes and 18
    // zero bytes, 22 in all, with the entry counts, sizes and comment length at zero.
    std::string eocd = "PK\x05\x06";
    eocd.append(18, '\0');
    writeFile(dir_.path() / "vacio.zip", eocd);
    auto zip = rt::makeRef<clsCompresorZip>();
    // A name put in the list before extracting must not survive it: the count expected below is 0,
    // not 1.
    zip->AddFile(u"left over");
    ASSERT_TRUE(zip->booDescomprimir(u16(dir_.path() / "vacio.zip"), u16(out_)));
    EXPECT_EQ(zip->colFiles()->Count(), 0);
    EXPECT_EQ(zip->strArchivo(1), u"");
    EXPECT_TRUE(fs::is_empty(out_));
    EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(Zip, AHostileArchiveIsRefusedNamingTheEntry) {
    const fs::path archive = dir_.path() / "hostil.zip";
    {
        int err = 0;
        zip_t* z = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        ASSERT_NE(z, nullptr);
        // libzip does not copy a source buffer; it reads it when zip_close writes the archive. The
        // arrays must live until then, and the final 0 tells the library not to free them.
        static const char good[] = "bien";
        static const char evil[] = "mal";
        zip_file_add(z, "bueno.txt", zip_source_buffer(z, good, 4, 0), 0);
        // From out_ the two steps up lead to the parent of dir_, which is why the file is looked
        // for there as well as in dir_.
        zip_file_add(z, "../../fuera.txt", zip_source_buffer(z, evil, 3, 0), 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    auto zip = rt::makeRef<clsCompresorZip>();
    EXPECT_FALSE(zip->booDescomprimir(u16(archive), u16(out_)));
    ASSERT_EQ(boxes_.boxes().size(), 1u);
    EXPECT_EQ(boxes_.boxes()[0].title, u"Descomprimir");
    EXPECT_NE(boxes_.boxes()[0].prompt.find(u"../../fuera.txt"), std::u16string::npos);
    // Not even bueno.txt remains, although it comes first and its name is harmless: one refused
    // entry refuses the whole archive.
    EXPECT_TRUE(fs::is_empty(out_));
    EXPECT_FALSE(fs::exists(dir_.path() / "fuera.txt"));
    EXPECT_FALSE(fs::exists(dir_.path().parent_path() / "fuera.txt"));
    EXPECT_EQ(zip->colFiles()->Count(), 0);
}

TEST_F(Zip, ZippingOverAnArchiveReplacesItOnlyWhenTheNewOneIsWritten) {
    const fs::path archive = dir_.path() / "viejo.zip";
    auto zip = rt::makeRef<clsCompresorZip>();
    ASSERT_TRUE(zipThree(*zip, archive));
    const std::string before = readAll(archive);

    // A file that is not there: the old archive stays as it was.
    zip->AddFile(u16(in_ / "a.txt"));
    // One file exists and one does not, so this shows that a partial archive never takes the place
    // of the old one. The list is emptied after the failure as well.
    zip->AddFile(u16(in_ / "missing.txt"));
    EXPECT_FALSE(zip->booComprimir(u16(archive)));
    EXPECT_EQ(zip->colFiles()->Count(), 0);
    EXPECT_EQ(readAll(archive), before);
    // An empty list runs the control, which has nothing to do.
    EXPECT_FALSE(zip->booComprimir(u16(archive)));
    EXPECT_EQ(readAll(archive), before);
    EXPECT_TRUE(boxes_.boxes().empty());

    // The new archive holds C.TXT alone: zipping over an existing file replaces its entries and
    // does not add to them.
    zip->AddFile(u16(in_ / "c.txt"));
    ASSERT_TRUE(zip->booComprimir(u16(archive)));
    EXPECT_EQ(listed(archive), std::vector<std::string>{"C.TXT"});
}

TEST_F(Zip, TheWindowKeepsNamesUpperCasedAndTrimmed) {
    F_COMPRESOR window;
    window.AddFile(u"a.txt");
    window.AddFile(u"  b.txt ");
    window.AddFile(u"   ");
    window.AddFile(u"c:\\datos\\año.txt");
    // Four names go in and three stay, since the one made of blanks is dropped. Upper-casing
    // reaches beyond ASCII, as the n tilde shows.
    EXPECT_EQ(window.names(), (std::vector<std::u16string>{u"A.TXT", u"B.TXT", u"C:\\DATOS\\AÑO.TXT"}));
    EXPECT_EQ(std::u16string(F_COMPRESOR::Caption), u"Formulario Compresion");
}

TEST_F(Zip, ReplacingTheListAndTheUnusedCount) {
    auto zip = rt::makeRef<clsCompresorZip>();
    // The number reads back as it was set although the list holds no files: it is not derived from
    // the list.
    zip->lngFiles(12);
    EXPECT_EQ(zip->lngFiles(), 12);
    auto list = rt::makeRef<rt::Collection>();
    list->Add(u16(in_ / "b.txt"));
    zip->colFiles(list);
    // The same object comes back, not a copy, so caller and class share one list from here on.
    EXPECT_EQ(zip->colFiles().get(), list.get());
    ASSERT_TRUE(zip->booComprimir(u16(dir_.path() / "uno.zip")));
    // The shared collection is emptied in place, so the caller sees its own list lose the file.
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(listed(dir_.path() / "uno.zip"), std::vector<std::string>{"B.TXT"});
    EXPECT_TRUE(zip->AddFile(u"x").IsEmpty());
}

// Uses no fixture, because Zip would add the very library whose absence is tested. A failing step
// shows its box and the next one still runs, so the number of boxes tells how many steps were
// tried.
TEST(ZipMissing, EveryStepThatTouchesAMissingControlFailsWithItsBox) {
    ScratchDir dir;
    LibraryFolder libs(dir.path());
    RecordedBoxes boxes;
    writeFile(dir.path() / "a.txt", "a");

    auto zip = rt::makeRef<clsCompresorZip>();
    zip->AddFile(u16(dir.path() / "a.txt"));
    EXPECT_FALSE(zip->booComprimir(u16(dir.path() / "a.zip")));
    EXPECT_EQ(zip->colFiles()->Count(), 0);
    EXPECT_FALSE(fs::exists(dir.path() / "a.zip"));
    // Eight steps: the six settings, the action and its error code.
    ASSERT_EQ(boxes.boxes().size(), 8u);
    for (const ui::BoxRecord& b : boxes.boxes()) {
        EXPECT_EQ(b.title, u"Comprimir");
        EXPECT_EQ(b.prompt, u"File not found: libZIPCTL.so");
        EXPECT_EQ(b.style, ui::vbInformation);
    }

    // Cleared so that the count below covers the extraction alone.
    boxes.boxes().clear();
    EXPECT_FALSE(zip->booDescomprimir(u16(dir.path() / "a.zip"), u16(dir.path())));
    // The count's 22 settings and readings, and the count itself; then the
    // operation stops.
    ASSERT_EQ(boxes.boxes().size(), 23u);
    for (const ui::BoxRecord& b : boxes.boxes()) {
        EXPECT_EQ(b.title, u"Obtener número de Archivos");
        EXPECT_EQ(b.prompt, u"File not found: libZIPCTL.so");
    }
    EXPECT_EQ(zip->strArchivo(1), u"");
}

}  // namespace

namespace {

TEST_F(Zip, AnArchiveThatWouldFillTheDiskIsRefusedWithABoxAndNothingLeft) {
    const fs::path archive = dir_.path() / "bomba.zip";
    // Declared outside the block because libzip reads it at zip_close and its size is needed again
    // at the end. Equal bytes compress to very little, so the archive itself is small.
    const std::string zeros(300000, '\0');
    {
        int err = 0;
        zip_t* z = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        ASSERT_NE(z, nullptr);
        zip_file_add(z, "uno.txt", zip_source_buffer(z, "uno", 3, 0), 0);
        zip_file_add(z, "ceros.bin", zip_source_buffer(z, zeros.data(), zeros.size(), 0), 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    {
        // The limit holds inside this block only. The entries extract to 3 + 300000 bytes, well
        // over 100000, whatever the size of the archive.
        ScopedEnv limit("M817_UNZIP_LIMIT", "100000");
        auto zip = rt::makeRef<clsCompresorZip>();
        EXPECT_FALSE(zip->booDescomprimir(u16(archive), u16(out_)));
        ASSERT_EQ(boxes_.boxes().size(), 1u);
        EXPECT_EQ(boxes_.boxes()[0].title, u"Descomprimir");
        EXPECT_NE(boxes_.boxes()[0].prompt.find(u"bomba.zip"), std::u16string::npos);
        // uno.txt would fit under the limit by itself, yet it is not left behind either.
        EXPECT_TRUE(fs::is_empty(out_));
        EXPECT_EQ(zip->colFiles()->Count(), 0);
    }
    // Under the default limit it extracts.
    boxes_.boxes().clear();
    auto zip = rt::makeRef<clsCompresorZip>();
    ASSERT_TRUE(zip->booDescomprimir(u16(archive), u16(out_)));
    EXPECT_EQ(fs::file_size(out_ / "ceros.bin"), zeros.size());
    EXPECT_TRUE(boxes_.boxes().empty());
}

}  // namespace

namespace {

TEST_F(Zip, TheFileZippedIsTheOneNamedWhenAnotherDiffersOnlyInCase) {
    // Moves the temporary folder to dir_, which is where the loop at the end looks for leftovers.
    ScopedEnv tmpdir("TMPDIR", dir_.path().string());
    fs::create_directories(in_ / "Mixto");
    writeFile(in_ / "Mixto" / "Datos.txt", "el nombrado");
    // On a case-sensitive disk this is a second file, and both names become DATOS.TXT once
    // upper-cased. The contents tell which of the two was zipped.
    writeFile(in_ / "Mixto" / "DATOS.TXT", "el otro");
    writeFile(in_ / "Mixto" / "solo.txt", "sin gemelo");
    auto zip = rt::makeRef<clsCompresorZip>();
    zip->AddFile(u16(in_ / "Mixto" / "Datos.txt"));
    zip->AddFile(u16(in_ / "Mixto" / "solo.txt"));
    const fs::path archive = dir_.path() / "caso.zip";
    ASSERT_TRUE(zip->booComprimir(u16(archive)));
    EXPECT_EQ(listed(archive), (std::vector<std::string>{"DATOS.TXT", "SOLO.TXT"}));
    EXPECT_EQ(run("unzip -p " + quote(archive) + " DATOS.TXT").out, "el nombrado");
    EXPECT_EQ(run("unzip -p " + quote(archive) + " SOLO.TXT").out, "sin gemelo");
    // The name in upper case itself zips its own file.
    zip->AddFile(u16(in_ / "Mixto" / "DATOS.TXT"));
    ASSERT_TRUE(zip->booComprimir(u16(archive)));
    EXPECT_EQ(run("unzip -p " + quote(archive) + " DATOS.TXT").out, "el otro");
    // Nothing is left of the links the control was given.
    for (const auto& e : fs::directory_iterator(dir_.path()))
        EXPECT_EQ(e.path().filename().string().rfind("m817-zip-", 0), std::string::npos) << e.path();
    EXPECT_TRUE(boxes_.boxes().empty());
}

}  // namespace
