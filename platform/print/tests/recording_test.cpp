// The printer object over test printers: the list, settings, the job's
// shape as recorded, fonts and pictures.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include <functional>
#include <string>
#include <vector>

#include "print/printer.h"
#include "print/recording.h"
#include "rt/error.h"
#include "rt/text.h"
#include "testsupport/files.h"
#include "wmf_builder.h"

namespace {

using print::PrinterRef;
using print::TestPrinter;
using print::TestPrinters;

// Checks the printer object and picture loading without a real device. A TestPrinters on the stack
// replaces the printer list for as long as it lives, so each test declares it before taking a
// plain reference to one of its printers. What is then printed comes back from lines(), one text
// line per start, page, text, picture or end, and the tests compare these by position. Refusals go
// through errorOf, which turns a thrown rt::Error into its number and gives 0 when nothing is
// thrown, so a call that wrongly succeeds fails the comparison too; other exceptions pass through.
// The picture tests write small files into a scratch folder and load them by path.
int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const rt::Error& e) {
        return e.number();
    }
    return 0;
}

TEST(TestPrintersTest, ReplaceTheListAndComeBack) {
    // Counted before any replacement, so that the count after the inner scope shows the original
    // list is back.
    const size_t installed = print::printers().size();
    ASSERT_GE(installed, 1u);
    EXPECT_EQ(print::printers().back()->deviceName(), u"PDF");
    {
        TestPrinters t({TestPrinter(u"Laser 1"), TestPrinter(u"REC")});
        const std::vector<PrinterRef> list = print::printers();
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0]->deviceName(), u"Laser 1");
        EXPECT_EQ(list[1]->deviceName(), u"REC");
        // A new set makes its first printer current without being asked.
        EXPECT_EQ(print::currentPrinter(), list[0]);
        print::setCurrentPrinter(list[1]);
        EXPECT_EQ(print::currentPrinter(), list[1]);
    }
    EXPECT_EQ(print::printers().size(), installed);
    {
        // The empty vector has to be spelled out: a TestPrinters built without arguments holds one
        // printer named REC.
        TestPrinters none(std::vector<TestPrinter>{});
        EXPECT_TRUE(print::printers().empty());
        EXPECT_EQ(print::currentPrinter(), nullptr);
    }
}

TEST(TestPrintersTest, AnInnerSetGivesTheOuterOneBack) {
    TestPrinters outer({TestPrinter(u"OUTER")});
    // Opens a job on OUTER and leaves it open while the inner set takes over.
    print::currentPrinter()->print(u"before");
    {
        TestPrinters inner({TestPrinter(u"INNER")});
        EXPECT_EQ(print::currentPrinter()->deviceName(), u"INNER");
        print::currentPrinter()->print(u"inside");
        // Start, page and text: the first output opens a job of INNER's own, and nothing of
        // OUTER's shows here.
        EXPECT_EQ(inner.lines().size(), 3u);
    }
    ASSERT_EQ(print::printers().size(), 1u);
    EXPECT_EQ(print::currentPrinter()->deviceName(), u"OUTER");
    print::currentPrinter()->print(u"after");
    const std::vector<std::string> lines = outer.lines();
    // Start, page, "before", "after": the open job simply went on, since a new one would have
    // added another start and page line.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[2].find("\"before\""), std::string::npos);
    EXPECT_NE(lines[3].find("\"after\""), std::string::npos);
}

TEST(TestPrintersTest, APrinterOutsideTheListIsNotMadeCurrent) {
    TestPrinters t;
    PrinterRef stray;
    {
        TestPrinters other({TestPrinter(u"OTHER")});
        // The reference keeps the printer object alive after its set is gone, so what is refused
        // below is a valid printer that is not in the list, not a null one.
        stray = print::currentPrinter();
    }
    TestPrinters again;
    EXPECT_EQ(errorOf([&] { print::setCurrentPrinter(stray); }), 5);
}

TEST(RecordingTest, AJobOfTwoPagesAsRecorded) {
    TestPrinters t;
    print::Printer& p = *print::currentPrinter();
    p.jobName(u"Modelo 817");
    p.fontName(u"Courier New");
    p.fontSize(8);
    // The break is only remembered: no job opens until there is output, and then page 1 is
    // recorded empty and the text falls on page 2.
    p.newPage();  // before any output: a page break of its own
    EXPECT_FALSE(p.jobOpen());
    p.currentX(1440);
    p.currentY(2880);
    p.print(u"HELLO \"X\"");
    EXPECT_TRUE(p.jobOpen());
    p.newPage();
    p.newPage();
    p.fontBold(true);
    p.fontTransparent(false);
    p.currentX(100.5);
    p.currentY(200.25);
    p.print(u"Año");
    p.newPage();  // asked for at the end: no blank page follows
    p.endDoc();
    EXPECT_FALSE(p.jobOpen());
    // Pages 1 and 3 are empty yet recorded, because output follows them; the break asked for last
    // has none after it and is dropped, hence pages=4. Quotes inside a text are doubled, and
    // opaque is the reverse of fontTransparent.
    const std::vector<std::string> expected = {
        "start printer=\"REC\" job=\"Modelo 817\" copies=1",
        "page n=1 orientation=1",
        "page n=2 orientation=1",
        "text x=1440 y=2880 font=\"Courier New\" size=8 bold=0 opaque=0 \"HELLO \"\"X\"\"\"",
        "page n=3 orientation=1",
        "page n=4 orientation=1",
        "text x=100.5 y=200.25 font=\"Courier New\" size=8 bold=1 opaque=1 \"Año\"",
        "end pages=4",
    };
    EXPECT_EQ(t.lines(), expected);
}

TEST(RecordingTest, AJobWithoutOutputRecordsNothing) {
    TestPrinters t;
    print::Printer& p = *print::currentPrinter();
    p.newPage();
    p.print(u"");  // an empty line moves down only
    p.endDoc();
    // Not even a start line: the same early break that becomes a page when text follows leaves no
    // trace here.
    EXPECT_TRUE(t.lines().empty());
    EXPECT_FALSE(p.jobOpen());
}

TEST(RecordingTest, PrintMovesToTheNextLine) {
    TestPrinters t;
    print::Printer& p = *print::currentPrinter();
    p.fontName(u"Courier New");
    p.fontSize(8);
    p.currentX(500);
    p.currentY(1000);
    const double h = p.textHeight(u"[");
    p.print(u"A");
    // Back to the left edge, not to the 500 the line started from.
    EXPECT_EQ(p.currentX(), 0);
    EXPECT_DOUBLE_EQ(p.currentY(), 1000 + h);
    // Liberation Mono's cell is 1.1328 em: 8 points are about 181 twips.
    EXPECT_NEAR(h, 181, 4);
}

TEST(RecordingTest, TextBelowThePageGoesOnTheNextOne) {
    TestPrinters t;
    print::Printer& p = *print::currentPrinter();
    p.print(u"first");
    // An A4 page is 16838 twips high, so 17000 lies past its end.
    p.currentY(17000);  // below an A4 page
    p.print(u"second");
    const std::vector<std::string> lines = t.lines();
    // Start, page 1, "first", page 2, "second": the page break comes from print itself, as no
    // newPage was called.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3], "page n=2 orientation=1");
    // The blank after the 0 keeps a value such as y=0.5 from matching.
    EXPECT_NE(lines[4].find("y=0 "), std::string::npos) << lines[4];
}

TEST(RecordingTest, OrientationAndCopiesReachTheJob) {
    TestPrinters t;
    print::Printer& p = *print::currentPrinter();
    // Copies go into the start line, which is written at the first output, so they are set before
    // it.
    p.copies(3);
    p.orientation(print::vbPRORLandscape);
    p.print(u"x");
    // Page 1 is already recorded as landscape, so this change shows only from page 2 on.
    p.orientation(print::vbPRORPortrait);
    p.newPage();
    p.print(u"y");
    p.endDoc();
    const std::vector<std::string> lines = t.lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "start printer=\"REC\" job=\"\" copies=3");
    EXPECT_EQ(lines[1], "page n=1 orientation=2");
    EXPECT_EQ(lines[3], "page n=2 orientation=1");
}

TEST(RecordingTest, SettingsRefuseWhatTheyDoNotTake) {
    // The second printer has no copies setting: reading it fails just as setting it does.
    TestPrinters t({TestPrinter(), TestPrinter(u"NOCOPIES").withoutCopies()});
    print::Printer& p = *print::printers()[0];
    print::Printer& nc = *print::printers()[1];
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"copies 0", [&] { p.copies(0); }},
        {"copies 10000", [&] { p.copies(10000); }},
        {"orientation 3", [&] { p.orientation(3); }},
        {"orientation 0", [&] { p.orientation(0); }},
        {"scale mode 3", [&] { p.scaleMode(3); }},
        {"font size 0", [&] { p.fontSize(0); }},
        {"font size -1", [&] { p.fontSize(-1); }},
        {"blank font name", [&] { p.fontName(u"  "); }},
        {"background mode 3", [&] { p.backgroundMode(3); }},
        {"copies on a printer without", [&] { nc.copies(2); }},
        {"copies read on a printer without", [&] { (void)nc.copies(); }},
    };
    for (const auto& [what, f] : cases) EXPECT_EQ(errorOf(f), 380) << what;
    // A refused value leaves the earlier one in place, here after two bad copies and two bad
    // orientations.
    EXPECT_EQ(p.copies(), 1);
    EXPECT_EQ(p.orientation(), print::vbPRORPortrait);
    p.scaleMode(print::vbTwips);
    EXPECT_EQ(p.scaleMode(), print::vbTwips);
    // backgroundMode and fontTransparent are two ways to the same setting, so a change through one
    // is read through the other.
    p.backgroundMode(print::OPAQUE);
    EXPECT_FALSE(p.fontTransparent());
    p.backgroundMode(print::TRANSPARENT);
    EXPECT_TRUE(p.fontTransparent());
}

TEST(RecordingTest, EndDocFailureReachesTheCallerAndClosesTheJob) {
    TestPrinters t({TestPrinter().failingEndDoc()});
    print::Printer& p = *print::currentPrinter();
    // Even a printer set to fail raises nothing here, because no job was opened.
    p.endDoc();  // nothing drawn: nothing to fail
    p.print(u"x");
    EXPECT_EQ(errorOf([&] { p.endDoc(); }), 482);
    // The job is closed although its end failed, so the caller is not left with a half-open one.
    EXPECT_FALSE(p.jobOpen());
    EXPECT_EQ(t.lines().back(), "end failed");
}

struct FontCase {
    std::u16string asked;
    std::u16string readBack;  // empty: anything but the family asked
    // Whether all characters are equally wide; the width checks are made only for these families.
    bool fixed;
};

TEST(FontTest, FamiliesReadBackAsTheyPrint) {
    TestPrinters t;
    print::Printer& p = *print::currentPrinter();
    // Another letter case reads back in the family's usual spelling, while Courier stays Courier
    // and does not turn into Courier New.
    const std::vector<FontCase> cases = {
        {u"Courier New", u"Courier New", true},
        {u"COURIER NEW", u"Courier New", true},
        {u"Courier", u"Courier", true},
        {u"Arial", u"Arial", false},
        {u"Times New Roman", u"Times New Roman", false},
        {u"Liberation Mono", u"Liberation Mono", true},
        {u"Modern", u"", false},
        {u"Small Fonts", u"", false},
    };
    for (const FontCase& c : cases) {
        p.fontName(c.asked);
        const std::u16string got = p.fontName();
        if (c.readBack.empty())
            EXPECT_NE(got, c.asked) << rt::toUtf8(c.asked);
        else
            EXPECT_EQ(got, c.readBack) << rt::toUtf8(c.asked);
        if (c.fixed) {
            // Text padded with blanks keeps its columns.
            EXPECT_DOUBLE_EQ(p.textWidth(u"WWW  "), p.textWidth(u"iii  ")) << rt::toUtf8(c.asked);
            // Three letters and two blanks make five cells, so blanks at the end count towards the
            // width.
            EXPECT_DOUBLE_EQ(p.textWidth(u"WWW  "), 5 * p.textWidth(u" ")) << rt::toUtf8(c.asked);
        }
    }
}

TEST(FontTest, AFamilyThePrinterLacksReadsBackAsAnother) {
    TestPrinters t({TestPrinter().lacking(u"Courier New")});
    print::Printer& p = *print::currentPrinter();
    // Without lacking() this would read back as Courier New, as the capitals do in the test above.
    p.fontName(u"courier new");
    EXPECT_NE(p.fontName(), u"Courier New");
    // Only the named family is missing; a similar one still reads back as itself.
    p.fontName(u"Courier");
    EXPECT_EQ(p.fontName(), u"Courier");
}

TEST(PictureTest, OwnSizeByContent) {
    testsupport::TempDir dir("print-pic");
    // 50 rows of 100 pixels each, so a bitmap is twice as wide as it is high.
    const std::vector<std::vector<int>> rows(50, std::vector<int>(100, 1));
    struct Case {
        const char* file;
        std::string bytes;
        print::Picture::Kind kind;
        double w, h;
    };
    // The kind comes from the bytes, whatever the extension says. A metafile's size is its box
    // times 1440 over its units per inch: 2000 * 1440 / 1000 = 2880. The box need not start at
    // zero: from -500 to 1000 is 1500 units, which at 1440 per inch are twips already.
    const std::vector<Case> cases = {
        // 3937 pixels per metre is 100 dpi: 14.4 twips a pixel.
        {"bar.bmp", wmftest::bmp1(rows, 3937), print::Picture::Kind::Bitmap, 1440, 720},
        // None given: 96 dpi, 15 twips a pixel.
        {"nodpi.bmp", wmftest::bmp1(rows, 0), print::Picture::Kind::Bitmap, 1500, 750},
        // Named as a metafile, but a bitmap.
        {"fake.wmf", wmftest::bmp1(rows, 3937), print::Picture::Kind::Bitmap, 1440, 720},
        // A metafile box of 2000 x 1000 units at 1000 per inch.
        {"back.bmp", wmftest::Builder(0, 0, 2000, 1000, 1000).bytes(), print::Picture::Kind::Metafile, 2880, 1440},
        {"offset.wmf", wmftest::Builder(-500, 100, 1000, 1600, 1440).bytes(), print::Picture::Kind::Metafile, 1500,
         1500},
    };
    for (const Case& c : cases) {
        const print::Picture pic = print::Picture::loadHost(dir.write(c.file, c.bytes).string());
        EXPECT_EQ(pic.kind(), c.kind) << c.file;
        // 3937 pixels per metre is a hair under 100 dpi, which makes the width about 1440.003; the
        // tolerance takes that in.
        EXPECT_NEAR(pic.widthTwips(), c.w, 0.01) << c.file;
        EXPECT_NEAR(pic.heightTwips(), c.h, 0.01) << c.file;
    }
}

TEST(PictureTest, WhatIsNoPictureIsRefused) {
    testsupport::TempDir dir("print-pic");
    // The placeable header is the first 22 bytes and holds the box and the units per inch; without
    // it there is nothing to take a size from.
    std::string plain = wmftest::Builder(0, 0, 100, 100, 1440).bytes().substr(22);  // no placeable header
    // A box of no width and zero units per inch give no usable size either. The cut file keeps its
    // placeable header but only 8 bytes of what follows.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"text.wmf", "not a picture at all"},
        {"empty.bmp", ""},
        {"plain.wmf", plain},
        {"emptybox.wmf", wmftest::Builder(0, 0, 0, 100, 1440).bytes()},
        {"noinch.wmf", wmftest::Builder(0, 0, 100, 100, 0).bytes()},
        {"cut.wmf", wmftest::Builder(0, 0, 100, 100, 1440).bytes().substr(0, 30)},
    };
    for (const auto& [file, bytes] : cases)
        EXPECT_EQ(errorOf([&] { print::Picture::loadHost(dir.write(file, bytes).string()); }), 481) << file;
    // Two different failures: 481 for a file that was read but holds no picture, 53 for one that
    // could not be read.
    EXPECT_EQ(errorOf([&] { print::Picture::loadHost(dir.host("missing.wmf")); }), 53);
}

TEST(PictureTest, OnlyAPlainFileIsRead) {
    // A device or a pipe named as a picture would be read for ever (or
    // block the open): refused at once as unreadable.
    testsupport::TempDir dir("print-pic");
    const std::string fifo = dir.host("pipe.bmp");
    // Asserted because a missing file gives 53 as well: without the pipe in place, the check below
    // would pass for the wrong reason.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(errorOf([&] { print::Picture::loadHost(fifo); }), 53);
    EXPECT_EQ(errorOf([&] { print::Picture::loadHost("/dev/zero"); }), 53);
    EXPECT_EQ(errorOf([&] { print::Picture::loadHost(dir.path().string()); }), 53);
    // A link to a plain file is read as the file.
    const auto file = dir.write("a.wmf", wmftest::Builder(0, 0, 100, 100, 1440).bytes());
    std::filesystem::create_symlink(file, dir.path() / "b.wmf");
    EXPECT_EQ(print::Picture::loadHost(dir.host("b.wmf")).kind(), print::Picture::Kind::Metafile);
}

TEST(PictureTest, PicturesAreRecordedAtTheirOwnSize) {
    testsupport::TempDir dir("print-pic");
    TestPrinters t;
    print::Printer& p = *print::currentPrinter();
    // At 1440 units per inch a unit is a twip, so the box of an A4 page is recorded with the same
    // numbers.
    const auto file = dir.write("KX81701.WMF", wmftest::Builder(0, 0, 11906, 16838, 1440).bytes());
    p.paintPicture(print::Picture::loadHost(file.string()), 0, 0);
    p.paintPicture(print::Picture::loadHost(file.string()), 4000, 2000, print::vbSrcAnd);
    // A raster operation that is neither the default copy nor AND is refused before anything is
    // recorded, so the five lines below are start, page, two pictures and end.
    EXPECT_EQ(errorOf([&] { p.paintPicture(print::Picture::loadHost(file.string()), 0, 0, 0x00EE0086); }), 380);
    p.endDoc();
    const std::vector<std::string> lines = t.lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2], "picture x=0 y=0 w=11906 h=16838 kind=wmf op=copy file=\"" + file.string() + "\"");
    EXPECT_EQ(lines[3], "picture x=4000 y=2000 w=11906 h=16838 kind=wmf op=and file=\"" + file.string() + "\"");
}

}  // namespace
