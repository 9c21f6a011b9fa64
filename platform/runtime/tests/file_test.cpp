/*
 * Drives the runtime's numbered-file calls and its file functions against real files in a
 * temporary folder. A test opens a path under a number, reads, writes or seeks through that
 * number, closes it, and then compares the bytes on disk. Error numbers are checked through
 * errorOf, which answers 0 when nothing is raised. Further tests cover locks within one program
 * and between processes, the guard that closes a number, and copying, renaming and replacing. The
 * file table, the drive map and the armed faults are shared by the whole process, so the fixture
 * resets them after each test.
 */
#include "rt/file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "rt/error.h"
#include "rt/faults.h"
#include "rt/path.h"
#include "rt/text.h"
#include "testsupport/errors.h"
#include "testsupport/files.h"

namespace {

namespace fs = std::filesystem;
using rt::Access;
using rt::Lock;
using rt::OpenMode;
using rt::Str;
using testsupport::errorOf;

// Gives each test its own temporary folder and puts the shared state back afterwards. host gives a
// name as the system calls take it, and path gives the same name as runtime text.
class FileTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // Faults go first, so that none is still armed while the files are closed.
        rt::faults::disarm();
        // An error from closing is swallowed, because the drive map still has to be reset and an
        // exception would fail the test for the wrong reason.
        try {
            rt::CloseAll();
        } catch (...) {
        }
        rt::setDriveMap(u"");
    }

    std::string host(const std::string& name) const { return temp_.host(name); }
    Str path(const std::string& name) const { return rt::fromUtf8(host(name)); }

    void write(const std::string& name, const std::string& bytes) const { temp_.write(name, bytes); }
    std::string read(const std::string& name) const { return testsupport::readAll(host(name)); }
    bool exists(const std::string& name) const { return fs::exists(host(name)); }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_))
            names.push_back(e.path().filename().string());
        return names;
    }

    testsupport::TempDir temp_{"rt_file"};
    // Initialised from temp_, so it must stay declared after it: members are set up in the order
    // of their declaration.
    const fs::path& dir_ = temp_.path();
};

// ---------------------------------------------------------------- text input

struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<Str> lines;
};

TEST_F(FileTest, LineInputEndsLinesAtCrLfCrOrLfAndEofTurnsTrueWithTheLastLine) {
    // 65535 characters plus the CR make 65536 bytes, which puts the LF at the start of the next 64
    // KiB.
    const std::string longLine(65535,
                               'x');  // its CR ends the first read block, its LF starts the next
    // CR LF in that order is one line end, and any other pairing counts as two. A line end at the
    // very end of the file adds no empty line after it.
    const std::vector<LineCase> cases = {
        {"crlf", "a\r\nb\r\n", {u"a", u"b"}},
        {"lone cr", "a\rb\r", {u"a", u"b"}},
        {"lone lf", "a\nb\n", {u"a", u"b"}},
        {"last line without end", "a\r\nbc", {u"a", u"bc"}},
        {"empty file", "", {}},
        {"a line end alone", "\r\n", {u""}},
        {"empty lines are lines", "a\r\n\r\nb", {u"a", u"", u"b"}},
        {"lf then cr is two ends", "a\n\rb", {u"a", u"", u"b"}},
        {"cr then crlf is two ends", "a\r\r\nb", {u"a", u"", u"b"}},
        {"windows-1252", "A\xF1o \x80\r\n\xC7", {u"Año €", u"Ç"}},
        {"crlf across read blocks", longLine + "\r\nend", {rt::fromAnsi(longLine), u"end"}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        write("in.txt", c.bytes);
        rt::Open(path("in.txt"), OpenMode::Input, 1);
        for (size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_FALSE(rt::Eof(1)) << "before line " << i;
            EXPECT_EQ(rt::LineInput(1), c.lines[i]);
            // Eof must turn true together with the last line, not one read later, so that a loop
            // reading until Eof gets each line exactly once.
            EXPECT_EQ(rt::Eof(1), i + 1 == c.lines.size()) << "after line " << i;
        }
        EXPECT_TRUE(rt::Eof(1));
        EXPECT_EQ(errorOf([] { rt::LineInput(1); }), 62);
        rt::Close(1);
    }
}

TEST_F(FileTest, InputCharsReadsLineEndsAsCharactersAndRefusesToReadPastTheEnd) {
    write("in.txt", "a\r\nb");
    rt::Open(path("in.txt"), OpenMode::Input, 1);
    std::vector<Str> chars;
    while (!rt::Eof(1)) chars.push_back(rt::InputChars(1, 1));
    EXPECT_EQ(chars, (std::vector<Str>{u"a", u"\r", u"\n", u"b"}));
    // Asking for no characters succeeds even at the end of the file, where asking for one raises
    // 62.
    EXPECT_EQ(rt::InputChars(1, 0), u"");
    EXPECT_EQ(errorOf([] { rt::InputChars(1, 1); }), 62);
    EXPECT_EQ(errorOf([] { rt::InputChars(1, -1); }), 5);

    // A read that would pass the end consumes nothing.
    rt::Seek(1, 2);
    // From position 2 three characters are left, CR, LF and b. Asking for four fails, and the read
    // of three below shows that the position did not move.
    EXPECT_EQ(errorOf([] { rt::InputChars(1, 4); }), 62);
    EXPECT_EQ(rt::InputChars(1, 3), u"\r\nb");
}

TEST_F(FileTest, SeekPositionsATextReadAtAByte) {
    // A fixed-width table: header, rows, a closing line.
    write("t.tab", "H\r\nr1\r\nr2\r\n#\r\n");
    rt::Open(path("t.tab"), OpenMode::Input, Access::Read, Lock::Shared, 3);
    EXPECT_EQ(rt::LOF(3), 14);
    // The header takes bytes 1 to 3 and the first row bytes 4 to 7, so the second row starts at 8.
    // Reading it with its line end moves the position on to 12.
    rt::Seek(3, 8);
    EXPECT_EQ(rt::LineInput(3), u"r2");
    EXPECT_EQ(rt::Seek(3), 12);
    rt::Seek(3, 1);
    EXPECT_EQ(rt::LineInput(3), u"H");
    EXPECT_EQ(errorOf([] { rt::Seek(3, 0); }), 63);
}

// ---------------------------------------------------------------- text output

TEST_F(FileTest, PrintWritesWindows1252WithCrLf) {
    rt::Open(path("out.txt"), OpenMode::Output, 1);
    rt::Print(1, u"Año €");
    // The line stays open after this, and the empty Print that follows adds nothing but its CR LF.
    rt::PrintNoNewline(1, u"x");
    rt::Print(1, u"");
    rt::Close(1);
    EXPECT_EQ(read("out.txt"), "A\xF1o \x80\r\nx\r\n");
}

TEST_F(FileTest, OutputEmptiesAFileAndAppendAddsAtItsEnd) {
    write("f.txt", "old\r\n");
    rt::Open(path("f.txt"), OpenMode::Append, 1);
    // The file holds 5 bytes, so the next write goes to position 6.
    EXPECT_EQ(rt::Seek(1), 6);
    rt::Print(1, u"more");
    rt::Close(1);
    EXPECT_EQ(read("f.txt"), "old\r\nmore\r\n");

    rt::Open(path("f.txt"), OpenMode::Output, 1);
    // Output empties the file as it opens it, before anything is printed.
    EXPECT_EQ(rt::LOF(1), 0);
    rt::Print(1, u"new");
    rt::Close(1);
    EXPECT_EQ(read("f.txt"), "new\r\n");

    rt::Open(path("made.txt"), OpenMode::Append, 2);
    rt::Print(2, u"first");
    rt::Close(2);
    EXPECT_EQ(read("made.txt"), "first\r\n");
}

// ---------------------------------------------------------------- numbers and modes

TEST_F(FileTest, FileNumbersOutsideTheTableOrNotOpenAreBadFileNumbers) {
    write("f.txt", "x");
    // Valid numbers run from 1 to 511. A number outside that range raises 52, just like a valid
    // one that is not open.
    EXPECT_EQ(errorOf([&] { rt::Open(path("f.txt"), OpenMode::Input, 0); }), 52);
    EXPECT_EQ(errorOf([&] { rt::Open(path("f.txt"), OpenMode::Input, 512); }), 52);
    EXPECT_EQ(errorOf([&] { rt::Open(path("f.txt"), OpenMode::Input, -1); }), 52);
    EXPECT_EQ(errorOf([] { rt::LineInput(7); }), 52);
    EXPECT_EQ(errorOf([] { rt::LOF(7); }), 52);
    EXPECT_EQ(errorOf([] { rt::Eof(7); }), 52);
    EXPECT_EQ(errorOf([] { rt::Print(7, u"x"); }), 52);
    // Closing a valid number that is not open does nothing, while 0 lies outside the table and is
    // an error.
    EXPECT_EQ(errorOf([] { rt::Close(7); }), 0);
    EXPECT_EQ(errorOf([] { rt::Close(0); }), 52);

    rt::Open(path("f.txt"), OpenMode::Input, 511);
    // The number itself is taken, which is 55, not the 52 of a bad number.
    EXPECT_EQ(errorOf([&] { rt::Open(path("f.txt"), OpenMode::Input, 511); }), 55);
}

TEST_F(FileTest, FreeFileAnswersTheLowestFreeNumberUpTo255) {
    write("f.txt", "x");
    EXPECT_EQ(rt::FreeFile(), 1);
    rt::Open(path("f.txt"), OpenMode::Input, 1);
    rt::Open(path("f.txt"), OpenMode::Input, 3);
    EXPECT_EQ(rt::FreeFile(), 2);
    // Fills the gaps up to 255 and leaves out 1 and 3, which are already open; opening either
    // again would raise 55.
    for (int16_t n = 2; n <= 255; ++n)
        if (n != 3) rt::Open(path("f.txt"), OpenMode::Input, n);
    // FreeFile gives up at 255, although numbers up to 511 can be opened when named outright.
    EXPECT_EQ(errorOf([] { rt::FreeFile(); }), 67);
    rt::Close(200);
    EXPECT_EQ(rt::FreeFile(), 200);
}

TEST_F(FileTest, OperationsOutsideTheirModeRaiseBadFileMode) {
    write("f.bin", "0123456789");
    struct Case {
        const char* name;
        OpenMode mode;
        Access access;
        std::function<void()> op;
        int error;
    };
    std::string buf(2, '\0');
    // Two kinds of refusal: 54 when the mode does not know the operation, and 75 when the mode
    // would allow it but the access does not, such as Get on a Binary file opened for writing.
    const std::vector<Case> cases = {
        {"line input on output", OpenMode::Append, Access::Default, [] { rt::LineInput(1); }, 54},
        {"chars on random", OpenMode::Random, Access::Default, [] { rt::InputChars(1, 1); }, 54},
        {"print on input", OpenMode::Input, Access::Default, [] { rt::Print(1, u"x"); }, 54},
        {"print on binary", OpenMode::Binary, Access::Default, [] { rt::Print(1, u"x"); }, 54},
        {"get on input", OpenMode::Input, Access::Default, [&] { rt::Get(1, 1, buf); }, 54},
        {"put on append", OpenMode::Append, Access::Default, [] { rt::Put(1, 1, "x"); }, 54},
        {"eof on append", OpenMode::Append, Access::Default, [] { rt::Eof(1); }, 54},
        {"get on write-only binary", OpenMode::Binary, Access::Write, [&] { rt::Get(1, 1, buf); },
         75},
        {"put on read-only binary", OpenMode::Binary, Access::Read, [] { rt::Put(1, 1, "x"); }, 75},
        {"line input on write-only binary", OpenMode::Binary, Access::Write,
         [] { rt::LineInput(1); }, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt::Open(path("f.bin"), c.mode, c.access, Lock::Shared, 1);
        EXPECT_EQ(errorOf(c.op), c.error);
        rt::Close(1);
    }
    // None of the cases opens for Output, which would empty the file, so unchanged bytes show that
    // the refused calls wrote nothing.
    EXPECT_EQ(read("f.bin"), "0123456789");
}

TEST_F(FileTest, OpenFailuresRaiseTheRuntimeNumbers) {
    ASSERT_EQ(::mkdir(host("sub").c_str(), 0777), 0);
    struct Case {
        const char* name;
        std::string file;
        OpenMode mode;
        Access access;
        int error;
    };
    // A missing file is 53, but a missing folder, or a file standing where a folder is needed, is
    // 76. A folder opened as a file is 75, and a mode that contradicts the access is 54.
    const std::vector<Case> cases = {
        {"input of a missing file", "none.txt", OpenMode::Input, Access::Default, 53},
        {"input in a missing folder", "nodir/none.txt", OpenMode::Input, Access::Default, 76},
        {"output in a missing folder", "nodir/new.txt", OpenMode::Output, Access::Default, 76},
        {"under a file as folder", "f.txt/x", OpenMode::Output, Access::Default, 76},
        {"a folder", "sub", OpenMode::Input, Access::Default, 75},
        {"a folder for output", "sub", OpenMode::Output, Access::Default, 75},
        {"binary read of a missing file", "none.bin", OpenMode::Binary, Access::Read, 53},
        {"input for writing", "f.txt", OpenMode::Input, Access::Write, 54},
        {"output for reading", "f.txt", OpenMode::Output, Access::Read, 54},
    };
    // Has to exist before the loop: one case uses it as if it were a folder, and two others must
    // be refused without touching its content.
    write("f.txt", "keep");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf([&] { rt::Open(path(c.file), c.mode, c.access, Lock::Shared, 1); }),
                  c.error);
    }
    EXPECT_EQ(errorOf([] { rt::Open(u"", OpenMode::Input, 1); }), 75);
    // Binary with read access does not create the file it fails to find.
    EXPECT_FALSE(exists("none.bin"));
    EXPECT_EQ(read("f.txt"), "keep");
    // Each open in the loop tried number 1, so a failed open must give its number back.
    EXPECT_EQ(rt::FreeFile(), 1);
}

TEST_F(FileTest, BinaryDefaultCreatesAMissingFile) {
    rt::Open(path("new.bin"), OpenMode::Binary, 1);
    // With default access a missing file is created and starts empty.
    EXPECT_EQ(rt::LOF(1), 0);
    rt::Close(1);
    EXPECT_TRUE(exists("new.bin"));
}

// ---------------------------------------------------------------- binary access

TEST_F(FileTest, BinaryGetAndPutUseOneBasedPositions) {
    rt::Open(path("b.bin"), OpenMode::Binary, 1);
    rt::Put(1, 1, "hello");
    rt::Put(1, 10, "X");  // the gap reads as zero bytes
    EXPECT_EQ(rt::LOF(1), 10);
    // Loc is the last byte written and Seek the next one to use, hence 10 and 11.
    EXPECT_EQ(rt::Loc(1), 10);
    EXPECT_EQ(rt::Seek(1), 11);

    std::string five(5, '\0');
    EXPECT_EQ(rt::Get(1, 1, five), 5);
    EXPECT_EQ(five, "hello");
    EXPECT_FALSE(rt::Eof(1));
    EXPECT_EQ(rt::Loc(1), 5);

    // Past the end: what there is, the rest of the buffer untouched.
    std::string four = "ABCD";
    // Bytes 9 and 10 are all that is left, a zero byte from the gap and the X. They replace A and
    // B, while C and D stay.
    EXPECT_EQ(rt::Get(1, 9, four), 2);
    EXPECT_EQ(four, std::string("\0XCD", 4));
    // A Get that comes up short turns Eof on, and the Seek below turns it off again.
    EXPECT_TRUE(rt::Eof(1));
    rt::Seek(1, 2);
    EXPECT_FALSE(rt::Eof(1));
    std::string two(2, '\0');
    EXPECT_EQ(rt::Get(1, two), 2);  // at the current position
    EXPECT_EQ(two, "el");

    // LOF is 10, so this writes byte 11, and the next Put goes on at byte 12.
    rt::Put(1, rt::LOF(1) + 1, "!");  // appended
    rt::Put(1, "?");                  // at the current position
    EXPECT_EQ(errorOf([&] { rt::Get(1, 0, two); }), 63);
    EXPECT_EQ(errorOf([] { rt::Put(1, -3, "x"); }), 63);
    rt::Close(1);
    // The length is given because the text holds zero bytes, at which a plain literal would end: 5
    // letters, 4 zeros and 3 characters make 12.
    EXPECT_EQ(read("b.bin"), std::string("hello\0\0\0\0X!?", 12));
}

TEST_F(FileTest, RandomRecordsArePositionedByRecordNumber) {
    // The last argument is the record length, 4 bytes. Record 2 therefore begins at byte 5, and
    // writing it first leaves room for record 1.
    rt::Open(path("r.dat"), OpenMode::Random, Access::ReadWrite, Lock::Shared, 1, 4);
    rt::Put(1, 2, "abcd");
    rt::Put(1, 1, "wxyz");
    // In Random mode Seek and Loc count records, not bytes: after record 1 the next one is 2.
    EXPECT_EQ(rt::Seek(1), 2);
    std::string rec(4, '\0');
    EXPECT_EQ(rt::Get(1, 2, rec), 4);
    EXPECT_EQ(rec, "abcd");
    EXPECT_EQ(rt::Loc(1), 2);
    // Five bytes do not fit a record of four. A negative record length raises the same 59.
    EXPECT_EQ(errorOf([] { rt::Put(1, 3, "12345"); }), 59);
    rt::Close(1);
    EXPECT_EQ(read("r.dat"), "wxyzabcd");
    EXPECT_EQ(errorOf([&] {
                  rt::Open(path("r.dat"), OpenMode::Random, Access::Default, Lock::Shared, 1, -1);
              }),
              59);
}

TEST_F(FileTest, ByteCopyInBlocksKeepsEveryByte) {
    std::string data;
    // 7 shares no factor with 256, so the data runs through all 256 byte values, including zero,
    // CR and LF, which a text read would treat differently.
    for (int i = 0; i < 12345; ++i) data.push_back(static_cast<char>(i * 7 % 256));
    write("src.bin", data);
    rt::Open(path("src.bin"), OpenMode::Binary, Access::Read, Lock::Shared, 1);
    rt::Open(path("dst.bin"), OpenMode::Binary, Access::Write, Lock::Shared, 2);
    const int32_t size = rt::LOF(1);
    std::string block(5000, '\0');
    // 12345 bytes make two blocks of 5000 and a rest of 2345, read separately below. Get and Put
    // without a position carry on where the last call stopped.
    for (int32_t i = 0; i < size / 5000; ++i) {
        rt::Get(1, block);
        rt::Put(2, block);
    }
    std::string rest(static_cast<size_t>(size % 5000), '\0');
    rt::Get(1, rest);
    rt::Put(2, rest);
    rt::CloseAll();
    EXPECT_EQ(read("dst.bin"), data);
}

// ---------------------------------------------------------------- locks

TEST_F(FileTest, LocksAndRewritesExcludeASecondOpenInTheSameProgram) {
    struct Open {
        OpenMode mode;
        Access access;
        Lock lock;
    };
    struct Case {
        const char* name;
        Open first;
        Open second;
        int error;
    };
    // Lock conflicts raise 70 and work both ways: the second open may want what the first has
    // locked, or may itself lock what the first is using. A second open for Output or Append over
    // a file that is open without a lock raises 55 instead.
    const std::vector<Case> cases = {
        {"two shared readers",
         {OpenMode::Input, Access::Default, Lock::Shared},
         {OpenMode::Input, Access::Default, Lock::Shared},
         0},
        {"output of a file being read",
         {OpenMode::Input, Access::Default, Lock::Shared},
         {OpenMode::Output, Access::Default, Lock::Shared},
         55},
        {"append twice",
         {OpenMode::Append, Access::Default, Lock::Shared},
         {OpenMode::Append, Access::Default, Lock::Shared},
         55},
        {"reader of a locked file",
         {OpenMode::Output, Access::Default, Lock::LockReadWrite},
         {OpenMode::Input, Access::Default, Lock::Shared},
         70},
        {"reader of a write-locked file",
         {OpenMode::Binary, Access::Default, Lock::LockWrite},
         {OpenMode::Input, Access::Default, Lock::Shared},
         0},
        {"writer of a write-locked file",
         {OpenMode::Binary, Access::Default, Lock::LockWrite},
         {OpenMode::Binary, Access::Write, Lock::Shared},
         70},
        {"writer of a read-locked file",
         {OpenMode::Binary, Access::Default, Lock::LockRead},
         {OpenMode::Binary, Access::Write, Lock::Shared},
         0},
        {"reader of a read-locked file",
         {OpenMode::Binary, Access::Default, Lock::LockRead},
         {OpenMode::Input, Access::Default, Lock::Shared},
         70},
        {"write lock over a writer",
         {OpenMode::Binary, Access::Write, Lock::Shared},
         {OpenMode::Input, Access::Default, Lock::LockWrite},
         70},
        {"read lock over a reader",
         {OpenMode::Input, Access::Default, Lock::Shared},
         {OpenMode::Binary, Access::Write, Lock::LockRead},
         70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew in each round, because the last open of a round may be for Output and empty
        // the file.
        write("f.txt", "keep\r\n");
        rt::Open(path("f.txt"), c.first.mode, c.first.access, c.first.lock, 1);
        // Opening for Output has already emptied the file, so a text of its own is needed to
        // notice whether the second open emptied it again.
        if (c.first.mode == OpenMode::Output) rt::Print(1, u"mine");
        EXPECT_EQ(errorOf([&] {
                      rt::Open(path("f.txt"), c.second.mode, c.second.access, c.second.lock, 2);
                  }),
                  c.error);
        rt::CloseAll();
        // A refused open never empties the file.
        EXPECT_EQ(read("f.txt"), c.first.mode == OpenMode::Output ? "mine\r\n" : "keep\r\n");
        // Once the first is closed the second opens.
        rt::Open(path("f.txt"), c.second.mode, c.second.access, c.second.lock, 2);
        rt::Close(2);
    }
}

// Runs body in a child process that has closed its copies of this process's
// files (its own table), and answers the error number the body raised.
int inChildProcess(const std::function<void()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = 0;
        try {
            // The child inherits a copy of the parent's table. Left in place, its entries would
            // count as files opened by the same program, and the locks between processes would go
            // untested.
            rt::CloseAll();
            body();
        } catch (const rt::Error& e) {
            code = e.number();
        } catch (...) {
            code = 255;
        }
        // Leaves at once, without running destructors or exit handlers, so the child neither
        // removes the parent's temporary folder nor carries on with the tests. An exit status
        // keeps only 8 bits, so the expected numbers must stay below 256.
        std::_Exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status and yields -1, which matches no expected
    // number.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(FileTest, LocksHoldAgainstOtherProcesses) {
    struct Case {
        const char* name;
        OpenMode holderMode;
        Lock holderLock;
        OpenMode mode;
        Access access;
        Lock lock;
        int error;
    };
    // The shared table of one program plays no part here, so an Append over a shared reader goes
    // through. A write lock over a reader also passes, since a reader does not write, whereas a
    // read lock over it is refused.
    const std::vector<Case> cases = {
        {"reader of a shared file", OpenMode::Input, Lock::Shared, OpenMode::Input, Access::Default,
         Lock::Shared, 0},
        {"writer of a shared file", OpenMode::Input, Lock::Shared, OpenMode::Append,
         Access::Default, Lock::Shared, 0},
        {"reader of a locked file", OpenMode::Output, Lock::LockReadWrite, OpenMode::Input,
         Access::Default, Lock::Shared, 70},
        {"writer of a locked file", OpenMode::Output, Lock::LockReadWrite, OpenMode::Output,
         Access::Default, Lock::Shared, 70},
        {"reader of a write-locked file", OpenMode::Binary, Lock::LockWrite, OpenMode::Input,
         Access::Default, Lock::Shared, 0},
        {"writer of a write-locked file", OpenMode::Binary, Lock::LockWrite, OpenMode::Binary,
         Access::Write, Lock::Shared, 70},
        {"write lock over a reader", OpenMode::Input, Lock::Shared, OpenMode::Binary, Access::Read,
         Lock::LockWrite, 0},
        {"read lock over a reader", OpenMode::Input, Lock::Shared, OpenMode::Binary, Access::Read,
         Lock::LockRead, 70},
        {"write lock over a writer", OpenMode::Append, Lock::Shared, OpenMode::Binary, Access::Read,
         Lock::LockWrite, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("f.txt", "keep\r\n");
        rt::Open(path("f.txt"), c.holderMode, Access::Default, c.holderLock, 1);
        // Output empties the file, so the text is put back and the check below is the same for all
        // cases. It would catch a refused Output open that emptied the file before looking at the
        // lock.
        if (c.holderMode == OpenMode::Output) rt::Print(1, u"keep");
        EXPECT_EQ(inChildProcess([&] { rt::Open(path("f.txt"), c.mode, c.access, c.lock, 2); }),
                  c.error);
        EXPECT_EQ(read("f.txt"), "keep\r\n");
        rt::Close(1);
    }
    // Once the holder has closed the file, the other process opens it.
    rt::Open(path("f.txt"), OpenMode::Output, Access::Default, Lock::LockReadWrite, 1);
    rt::Close(1);
    // Expecting 0 shows that Close gives up the lock as well as the number.
    EXPECT_EQ(inChildProcess([&] { rt::Open(path("f.txt"), OpenMode::Input, 2); }), 0);
}

// ---------------------------------------------------------------- guard

TEST_F(FileTest, FileGuardClosesItsNumber) {
    write("f.txt", "x");
    {
        // open takes a free number by itself. After the move the old guard holds 0, so only the
        // new one closes the file at the end of the block.
        rt::FileGuard g = rt::FileGuard::open(path("f.txt"), OpenMode::Input);
        EXPECT_EQ(g.number(), 1);
        EXPECT_EQ(rt::FreeFile(), 2);
        rt::FileGuard other = std::move(g);
        EXPECT_EQ(g.number(), 0);
        EXPECT_EQ(other.number(), 1);
    }
    EXPECT_EQ(rt::FreeFile(), 1);

    rt::Open(path("f.txt"), OpenMode::Input, 1);
    rt::FileGuard kept(1);
    // release hands the number back and the guard forgets it, so the reset that follows must not
    // close the file.
    EXPECT_EQ(kept.release(), 1);
    kept.reset();
    EXPECT_EQ(rt::LOF(1), 1);  // still open

    // Takes over number 1, which is still open because the guard before it let go of it.
    rt::FileGuard a(1);
    rt::Open(path("f.txt"), OpenMode::Input, 2);
    a = rt::FileGuard(2);  // closes 1, guards 2
    EXPECT_EQ(errorOf([] { rt::LOF(1); }), 52);
    EXPECT_EQ(rt::LOF(2), 1);
    a.reset();
    EXPECT_EQ(errorOf([] { rt::LOF(2); }), 52);

    // A guard whose open fails must not keep a number, which the FreeFile check confirms.
    EXPECT_EQ(errorOf([&] { rt::FileGuard::open(path("none.txt"), OpenMode::Input); }), 53);
    EXPECT_EQ(rt::FreeFile(), 1);
}

// ---------------------------------------------------------------- file functions

TEST_F(FileTest, FileCopyCopiesEveryByteOverTheTarget) {
    std::string data;
    // The term i / 256 moves the pattern on by one every 256 bytes: byte 0 is 0 and byte 256 is 1.
    // Neighbouring runs of 256 bytes therefore differ.
    for (int i = 0; i < 200000; ++i) data.push_back(static_cast<char>((i * 31 + i / 256) % 256));
    write("src.bin", data);
    write("dst.bin", "old content that is longer than nothing");
    rt::FileCopy(path("src.bin"), path("dst.bin"));
    EXPECT_EQ(read("dst.bin"), data);
    rt::FileCopy(path("src.bin"), path("new.bin"));
    EXPECT_EQ(read("new.bin"), data);
    // Copying a file onto itself must not empty it first, or the source would be lost.
    rt::FileCopy(path("src.bin"), path("src.bin"));  // onto itself
    EXPECT_EQ(read("src.bin"), data);
    // The system's cmp agrees.
    EXPECT_EQ(std::system(("cmp -s '" + host("src.bin") + "' '" + host("new.bin") + "'").c_str()),
              0);
}

TEST_F(FileTest, FileCopyFailures) {
    write("src.txt", "abc");
    ::mkdir(host("sub").c_str(), 0777);
    EXPECT_EQ(errorOf([&] { rt::FileCopy(path("none.txt"), path("x.txt")); }), 53);
    EXPECT_EQ(errorOf([&] { rt::FileCopy(path("src.txt"), path("nodir/x.txt")); }), 76);
    EXPECT_EQ(errorOf([&] { rt::FileCopy(path("sub"), path("x.txt")); }), 75);
    EXPECT_EQ(errorOf([&] { rt::FileCopy(path("src.txt"), path("sub")); }), 75);
    // A pipe with nobody writing into it is refused, not waited on.
    ASSERT_EQ(::mkfifo(host("pipe").c_str(), 0600), 0);
    EXPECT_EQ(errorOf([&] { rt::FileCopy(path("pipe"), path("x.txt")); }), 75);
    rt::Open(path("src.txt"), OpenMode::Input, 1);
    // A source that is open raises 70, even when it is open just for reading. An open target is
    // refused the same way and keeps its content.
    EXPECT_EQ(errorOf([&] { rt::FileCopy(path("src.txt"), path("x.txt")); }), 70);
    rt::Close(1);
    write("dst.txt", "held");
    rt::Open(path("dst.txt"), OpenMode::Input, 1);
    EXPECT_EQ(errorOf([&] { rt::FileCopy(path("src.txt"), path("dst.txt")); }), 70);
    rt::Close(1);
    EXPECT_EQ(read("dst.txt"), "held");
    // The failing copies above that aimed at this name must not have left an empty target behind.
    EXPECT_FALSE(exists("x.txt"));
}

TEST_F(FileTest, AFileCopyThatFailsPartWayLeavesNoHalfCopy) {
    write("src.bin", std::string(300000, 'z'));
    // The 1 lets one write go through before the fault strikes, so the target already holds a
    // first block and has to be removed again.
    rt::faults::arm(rt::faults::Op::Write, 61, 1);  // the second block fails
    EXPECT_EQ(errorOf([&] { rt::FileCopy(path("src.bin"), path("dst.bin")); }), 61);
    EXPECT_FALSE(exists("dst.bin"));
    EXPECT_EQ(read("src.bin"), std::string(300000, 'z'));
    // A failed copy must not keep a file number in use.
    EXPECT_EQ(rt::FreeFile(), 1);
}

TEST_F(FileTest, KillDeletesFilesOnly) {
    write("f.txt", "x");
    ::mkdir(host("sub").c_str(), 0777);
    rt::Kill(path("f.txt"));
    EXPECT_FALSE(exists("f.txt"));
    EXPECT_EQ(errorOf([&] { rt::Kill(path("f.txt")); }), 53);
    // Unlike opening a file, deleting in a missing folder raises 53, not 76.
    EXPECT_EQ(errorOf([&] { rt::Kill(path("nodir/f.txt")); }), 53);
    EXPECT_EQ(errorOf([] { rt::Kill(u""); }), 53);
    EXPECT_EQ(errorOf([&] { rt::Kill(path("sub")); }), 75);
    write("open.txt", "x");
    rt::Open(path("open.txt"), OpenMode::Input, 1);
    // A file that is open cannot be deleted; once it is closed the same call succeeds.
    EXPECT_EQ(errorOf([&] { rt::Kill(path("open.txt")); }), 75);
    rt::Close(1);
    rt::Kill(path("open.txt"));
    EXPECT_FALSE(exists("open.txt"));
    write("a*", "literal");
    write("ab", "kept");
    // The star is an ordinary character here, not a pattern. Taken as one, it would also match
    // "ab".
    rt::Kill(path("a*"));
    EXPECT_TRUE(exists("ab"));
}

TEST_F(FileTest, FileLenAndGetAttr) {
    write("three.txt", "abc");
    write("empty.txt", "");
    write("ro.txt", "r");
    ::chmod(host("ro.txt").c_str(), 0444);
    ::mkdir(host("sub").c_str(), 0777);
    struct Case {
        std::string name;
        int32_t len;
        int32_t attr;
    };
    // Missing write permission shows as the read-only attribute, and a folder has length 0.
    const std::vector<Case> cases = {
        {"three.txt", 3, rt::vbNormal},
        {"empty.txt", 0, rt::vbNormal},
        {"ro.txt", 1, rt::vbReadOnly},
        {"sub", 0, rt::vbDirectory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rt::FileLen(path(c.name)), c.len);
        EXPECT_EQ(rt::GetAttr(path(c.name)), c.attr);
    }
    EXPECT_EQ(errorOf([&] { rt::FileLen(path("none")); }), 53);
    EXPECT_EQ(errorOf([&] { rt::GetAttr(path("none")); }), 53);
    EXPECT_EQ(errorOf([&] { rt::GetAttr(path("nodir/none")); }), 53);
}

TEST_F(FileTest, NameRenamesWithoutReplacing) {
    write("a.txt", "a");
    write("b.txt", "b");
    ::mkdir(host("sub").c_str(), 0777);
    rt::Name(path("a.txt"), path("c.txt"));
    EXPECT_FALSE(exists("a.txt"));
    EXPECT_EQ(read("c.txt"), "a");
    // The system's own rename would silently replace the target, whereas Name must refuse with 58
    // and leave both files as they were.
    EXPECT_EQ(errorOf([&] { rt::Name(path("c.txt"), path("b.txt")); }), 58);
    EXPECT_EQ(read("b.txt"), "b");
    EXPECT_EQ(read("c.txt"), "a");
    EXPECT_EQ(errorOf([&] { rt::Name(path("none.txt"), path("d.txt")); }), 53);
    EXPECT_EQ(errorOf([&] { rt::Name(path("c.txt"), path("nodir/d.txt")); }), 76);
    // Name also moves a file into another folder and renames a folder together with its content.
    rt::Name(path("c.txt"), path("sub/c.txt"));
    rt::Name(path("sub"), path("folder"));
    EXPECT_EQ(read("folder/c.txt"), "a");
    rt::Open(path("b.txt"), OpenMode::Input, 1);
    // An open file cannot be renamed.
    EXPECT_EQ(errorOf([&] { rt::Name(path("b.txt"), path("e.txt")); }), 75);
    rt::Close(1);
    rt::Name(path("b.txt"), path("b.txt"));  // the same file: nothing to do
    EXPECT_EQ(read("b.txt"), "b");
}

TEST_F(FileTest, ReplaceFileAtomicallyWritesANewFileOrReplacesTheOld) {
    rt::replaceFileAtomically(path("k.ini"), "[A]\r\nK=1\r\n");
    EXPECT_EQ(read("k.ini"), "[A]\r\nK=1\r\n");
    ::chmod(host("k.ini").c_str(), 0640);
    // The new content must take over the permissions of the file it replaces, here 0640.
    rt::replaceFileAtomically(path("k.ini"), "[A]\r\nK=2\r\n");
    EXPECT_EQ(read("k.ini"), "[A]\r\nK=2\r\n");
    struct stat st {};
    ::stat(host("k.ini").c_str(), &st);
    // The mask strips the file type from the mode and leaves the permission bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // Nothing but the target may be left, so a temporary file still lying there would fail this.
    EXPECT_EQ(entries(), std::vector<std::string>{"k.ini"});
}

TEST_F(FileTest, AFailedReplaceLeavesTheOldFileAndNoTemporary) {
    write("k.ini", "old");
    struct Case {
        const char* name;
        rt::faults::Op op;
        int error;
    };
    // Each case breaks off at a later stage: creating, writing, and finally renaming over the
    // target. At all three the old file must survive and the folder must hold nothing else.
    const std::vector<Case> cases = {
        {"cannot create", rt::faults::Op::Open, 70},
        {"disk full", rt::faults::Op::Write, 61},
        {"cannot rename", rt::faults::Op::Rename, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt::faults::arm(c.op, c.error);
        EXPECT_EQ(errorOf([&] { rt::replaceFileAtomically(path("k.ini"), "new"); }), c.error);
        EXPECT_EQ(read("k.ini"), "old");
        EXPECT_EQ(entries(), std::vector<std::string>{"k.ini"});
    }
    EXPECT_EQ(errorOf([&] { rt::replaceFileAtomically(path("nodir/k.ini"), "new"); }), 76);
    rt::Open(path("k.ini"), OpenMode::Input, 1);
    // Even a reader in the same program blocks the replacement, with 70.
    EXPECT_EQ(errorOf([&] { rt::replaceFileAtomically(path("k.ini"), "new"); }), 70);
    rt::Close(1);
    EXPECT_EQ(read("k.ini"), "old");
}

TEST_F(FileTest, MkDirAndRmDir) {
    rt::MkDir(path("d"));
    EXPECT_EQ(rt::GetAttr(path("d")), rt::vbDirectory);
    EXPECT_EQ(errorOf([&] { rt::MkDir(path("d")); }), 75);
    EXPECT_EQ(errorOf([&] { rt::MkDir(path("nodir/d")); }), 76);
    write("d/f.txt", "x");
    // A folder that still holds a file is not removed and raises 75. A missing folder, or a file
    // named in its place, raises 76.
    EXPECT_EQ(errorOf([&] { rt::RmDir(path("d")); }), 75);
    rt::Kill(path("d/f.txt"));
    rt::RmDir(path("d"));
    EXPECT_FALSE(exists("d"));
    EXPECT_EQ(errorOf([&] { rt::RmDir(path("d")); }), 76);
    write("f.txt", "x");
    EXPECT_EQ(errorOf([&] { rt::RmDir(path("f.txt")); }), 76);
}

TEST_F(FileTest, FileExistsForFilesAndFolders) {
    write("f.txt", "x");
    ::mkdir(host("sub").c_str(), 0777);
    EXPECT_TRUE(rt::fileExists(path("f.txt")));
    EXPECT_TRUE(rt::fileExists(path("sub")));
    EXPECT_FALSE(rt::fileExists(path("none.txt")));
    EXPECT_FALSE(rt::fileExists(path("nodir/none.txt")));
    // An empty path and a drive without a mapping answer false instead of raising an error.
    EXPECT_FALSE(rt::fileExists(u""));
    EXPECT_FALSE(rt::fileExists(u"Q:\\UNMAPPED\\F.TXT"));
}

TEST_F(FileTest, SystemPathsGoThroughTheResolver) {
    // Maps drive Q to the temporary folder, so paths with a drive letter and backslashes end up on
    // real files there.
    rt::setDriveMap(u"Q=" + rt::fromUtf8(dir_.string()));
    rt::MkDir(u"Q:\\Sub");
    // The folder was made as "Sub" and is found as "SUB", while the new file gets the name as
    // written here. The checks below read it as Sub/data.txt.
    rt::Open(u"q:\\SUB\\data.txt", OpenMode::Output, 1);
    rt::Print(1, u"line");
    rt::Close(1);
    EXPECT_EQ(read("Sub/data.txt"), "line\r\n");
    EXPECT_TRUE(rt::fileExists(u"Q:\\sub\\DATA.TXT"));
    // Forward slashes work as well. The length is 6, four letters and the CR LF.
    EXPECT_EQ(rt::FileLen(u"Q:/SUB/DATA.TXT"), 6);
    rt::FileCopy(u"Q:\\SUB\\DATA.TXT", u"Q:\\copy.txt");
    rt::Open(u"Q:\\COPY.TXT", OpenMode::Input, 1);
    EXPECT_EQ(rt::LineInput(1), u"line");
    rt::Close(1);
    rt::Kill(u"Q:\\SUB\\DATA.TXT");
    EXPECT_FALSE(exists("Sub/data.txt"));
}

// ---------------------------------------------------------------- faults

TEST_F(FileTest, ArmedFaultsFailTheChosenOperationWithTheChosenNumber) {
    using rt::faults::Op;
    struct Case {
        const char* name;
        Op op;
        int error;
        std::function<void()> call;
    };
    // Four lines are more than the three LineInput calls can use up, so running out of lines
    // cannot be mistaken for the fault.
    write("in.txt", "a\r\nb\r\nc\r\nd\r\n");
    bool renamed = false;
    const std::vector<Case> cases = {
        {"open", Op::Open, 53,
         [&] {
             // Numbers 1 and 2 are held open by the loop, so this case needs one of its own.
             rt::Open(path("in.txt"), OpenMode::Input, 9);
             rt::Close(9);
         }},
        {"read", Op::Read, 57, [&] { rt::LineInput(1); }},
        {"write", Op::Write, 61, [&] { rt::Print(2, u"x"); }},
        {"rename", Op::Rename, 75,
         [&] {
             // The direction flips only after Name has succeeded, since a raised error skips the
             // next line. The calls run r1 to r2, then r2 to r1, which fails, then r2 to r1 again.
             rt::Name(path(renamed ? "r2" : "r1"), path(renamed ? "r1" : "r2"));
             renamed = !renamed;
         }},
        {"delete", Op::Delete, 70,
         [&] {
             // Made anew on each call, because a Kill that succeeded has removed it.
             write("k.txt", "k");
             rt::Kill(path("k.txt"));
         }},
    };
    write("r1", "r");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt::Open(path("in.txt"), OpenMode::Input, 1);
        rt::Open(path("out.txt"), OpenMode::Output, 2);
        // Armed after both opens, which would otherwise use up the one free pass of the open case.
        rt::faults::arm(c.op, c.error, 1);
        EXPECT_EQ(errorOf(c.call), 0);        // the first call goes through
        EXPECT_EQ(errorOf(c.call), c.error);  // the second fails
        EXPECT_EQ(errorOf(c.call), 0);        // and the fault is spent
        rt::CloseAll();
    }
}

TEST_F(FileTest, AFaultArmedAlwaysFailsUntilDisarmed) {
    using rt::faults::Op;
    // Faults are kept per operation, so these two are armed side by side. The third argument is
    // how many calls pass first and the fourth how many then fail.
    rt::faults::arm(Op::Open, 70, 0, rt::faults::always);
    rt::faults::arm(Op::Write, 61, 0, 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(errorOf([&] { rt::Open(path("f.txt"), OpenMode::Output, 1); }), 70);
    EXPECT_FALSE(exists("f.txt"));  // a failed open makes nothing
    // Lifts the open fault alone; the write fault stays armed for the lines below.
    rt::faults::disarm(Op::Open);
    rt::Open(path("f.txt"), OpenMode::Output, 1);
    EXPECT_EQ(errorOf([] { rt::Print(1, u"x"); }), 61);
    // The mode is checked first, so this call does not use up a fault. Print before it and
    // PrintNoNewline after it spend the two that were armed, and the next Print goes through.
    EXPECT_EQ(errorOf([] { rt::Put(1, "x"); }), 54);  // wrong mode comes before the fault
    EXPECT_EQ(errorOf([] { rt::PrintNoNewline(1, u"x"); }), 61);
    rt::Print(1, u"ok");
    rt::faults::arm(Op::Write, 57, 0, rt::faults::always);
    // Without an argument all faults are lifted, even one armed to last.
    rt::faults::disarm();
    rt::Print(1, u"ok");
    rt::Close(1);
    // Just the two completed Prints may show up; the failed ones must leave no bytes behind.
    EXPECT_EQ(read("f.txt"), "ok\r\nok\r\n");

    // arm refuses values that make no sense, with 5: error number 0, a negative count of calls to
    // let pass, and a fault that strikes zero times.
    EXPECT_EQ(errorOf([] { rt::faults::arm(Op::Read, 0); }), 5);
    EXPECT_EQ(errorOf([] { rt::faults::arm(Op::Read, 57, -1); }), 5);
    EXPECT_EQ(errorOf([] { rt::faults::arm(Op::Read, 57, 0, 0); }), 5);
}

}  // namespace
