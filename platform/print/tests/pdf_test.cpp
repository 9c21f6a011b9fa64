// The print-to-file printer, read back with poppler's tools and zxing-cpp.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#define ZX_USE_UTF8 1
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>
#include <filesystem>
#include <functional>
#include <regex>
#include <csignal>
#include <sys/resource.h>

#include "peers.h"
#include "print/printer.h"
#include "rt/error.h"
#include "rt/text.h"
#include "testsupport/env.h"
#include "testsupport/files.h"
#include "wmf_builder.h"

namespace {

namespace fs = std::filesystem;

print::Printer& pdfPrinter() {
    for (const print::PrinterRef& p : print::printers())
        if (p->deviceName() == u"PDF") {
            print::setCurrentPrinter(p);
            return *p;
        }
    throw std::runtime_error("no PDF printer");
}

std::vector<fs::path> filesIn(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// Each test writes into a folder of its own, the printer set as a page
// setup leaves it.
class PdfTest : public ::testing::Test {
protected:
    PdfTest() : dir_("print-pdf"), env_("M817_PDF", (dir_.path() / "out.pdf").string()), p_(pdfPrinter()) {
        p_.jobName(u"Prueba");
        p_.fontName(u"Courier New");
        p_.fontSize(8);
        p_.fontBold(false);
        p_.fontTransparent(true);
        p_.orientation(print::vbPRORPortrait);
        p_.currentX(0);
        p_.currentY(0);
    }
    fs::path out() const { return dir_.path() / "out.pdf"; }
    void text(double x, double y, const std::u16string& s) {
        p_.currentX(x);
        p_.currentY(y);
        p_.print(s);
    }

    testsupport::TempDir dir_;
    testsupport::ScopedEnv env_;
    print::Printer& p_;
};

TEST_F(PdfTest, TextLandsByTheTopOfItsCell) {
    text(1440, 2880, u"HELLO");
    text(4320, 7200, u"AB  CD");
    p_.endDoc();
    const std::vector<peers::Word> words = peers::words(out());
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[0].text, "HELLO");
    EXPECT_NEAR(words[0].xMin, 72, 0.3);
    EXPECT_NEAR(words[0].yMin, 144, 0.5);
    // An 8-point cell of Liberation Mono.
    EXPECT_NEAR(words[0].yMax - words[0].yMin, 8 * 1.1328, 0.5);
    EXPECT_NEAR(words[0].xMax - words[0].xMin, 5 * 0.6 * 8, 0.3);
    // Padded text keeps its columns: "CD" starts four cells after "AB".
    EXPECT_NEAR(words[2].xMin - words[1].xMin, 4 * 0.6 * 8, 0.3);
    EXPECT_NE(peers::run("pdffonts " + peers::quote(out())).find("LiberationMono"), std::string::npos);
}

TEST_F(PdfTest, TwoPagesAndTheJobNameAsTitle) {
    p_.jobName(u"Modelo 817 · copia");
    text(1440, 1440, u"ONE");
    p_.newPage();
    text(1440, 1440, u"TWO");
    p_.newPage();  // at the end: no blank page
    p_.endDoc();
    EXPECT_EQ(peers::info(out(), "Pages"), "2");
    EXPECT_EQ(peers::info(out(), "Title"), "Modelo 817 · copia");
    // The printable area is the whole A4 page.
    EXPECT_EQ(peers::info(out(), "Page size"), "595 x 842 pts (A4)");
    const std::vector<peers::Word> words = peers::words(out());
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].page, 1);
    EXPECT_EQ(words[1].text, "TWO");
    EXPECT_EQ(words[1].page, 2);
}

TEST_F(PdfTest, LandscapePages) {
    p_.orientation(print::vbPRORLandscape);
    text(1440, 1440, u"WIDE");
    p_.endDoc();
    EXPECT_EQ(peers::info(out(), "Page size"), "842 x 595 pts (A4)");
    p_.orientation(print::vbPRORPortrait);
}

TEST_F(PdfTest, AJobWithoutOutputLeavesNoFile) {
    p_.newPage();
    p_.newPage();
    p_.endDoc();
    EXPECT_TRUE(filesIn(dir_.path()).empty());
}

TEST_F(PdfTest, AnExistingFileIsNeverReplaced) {
    dir_.write("out.pdf", "keep");
    for (int job = 0; job < 2; ++job) {
        text(0, 0, u"job");
        p_.endDoc();
    }
    EXPECT_EQ(testsupport::readAll(out()), "keep");
    const std::vector<fs::path> files = filesIn(dir_.path());
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].filename(), "out-2.pdf");
    EXPECT_EQ(files[1].filename(), "out-3.pdf");
    EXPECT_EQ(peers::info(files[1], "Pages"), "1");
}

TEST_F(PdfTest, AFolderGetsAFileNamedAfterTheJob) {
    testsupport::ScopedEnv folder("M817_PDF", dir_.path().string());
    p_.jobName(u"Modelo 817/../x");
    text(0, 0, u"job");
    p_.endDoc();
    const std::vector<fs::path> files = filesIn(dir_.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(std::regex_match(files[0].filename().string(), std::regex("Modelo 817_.._x_[0-9]{8}-[0-9]{6}\\.pdf")))
        << files[0];
}

TEST_F(PdfTest, APlaceThatCannotBeWrittenFailsAtTheEnd) {
    const fs::path missing = dir_.path() / "missing" / "x.pdf";
    testsupport::ScopedEnv bad("M817_PDF", missing.string());
    text(0, 0, u"lost");  // drawing goes on
    try {
        p_.endDoc();
        ADD_FAILURE() << "no failure";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), 482);
        // what the user reads: the place and why, said once
        EXPECT_EQ(rt::toUtf8(e.description()), "Printer error: " + missing.string() + ": No such file or directory");
    }
    EXPECT_FALSE(p_.jobOpen());
    EXPECT_TRUE(filesIn(dir_.path()).empty());
    // The next job starts afresh.
    testsupport::ScopedEnv good("M817_PDF", out().string());
    text(0, 0, u"kept");
    p_.endDoc();
    EXPECT_EQ(peers::info(out(), "Pages"), "1");
}

// A file that cannot take all its bytes (here a size limit, as a full disk
// would) is a failed job, not a cut PDF under the job's name.
TEST_F(PdfTest, AJobThatCannotBeWrittenWholeFailsAndLeavesNoFile) {
    for (int i = 0; i < 200; ++i) text(0, i * 80, u"LINE " + std::u16string(40, u'A' + char16_t(i % 26)));
    struct rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 2048;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    int number = 0;
    try {
        p_.endDoc();
    } catch (const rt::Error& e) {
        number = e.number();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(number, 482);
    EXPECT_FALSE(p_.jobOpen());
    EXPECT_TRUE(filesIn(dir_.path()).empty());
}

// A 1-bit BMP of a barcode, two pixels a module, at 3937 pixels per metre.
std::string barcodeBmp(const std::string& content, int& width, int& height) {
    const ZXing::BitMatrix m = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::PDF417).setMargin(0).encode(content, 0, 0);
    std::vector<std::vector<int>> rows;
    for (int y = 0; y < m.height(); ++y) {
        std::vector<int> row;
        for (int x = 0; x < m.width(); ++x)
            for (int k = 0; k < 2; ++k) row.push_back(m.get(x, y) ? 1 : 0);
        for (int k = 0; k < 2; ++k) rows.push_back(row);
    }
    width = static_cast<int>(rows[0].size());
    height = static_cast<int>(rows.size());
    return wmftest::bmp1(rows, 3937);
}

// The box of the dark pixels of an image.
QRect darkBox(const QImage& img) {
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    return box;
}

TEST_F(PdfTest, ABarcodeBitmapPrintsAtItsOwnSize) {
    int w = 0, h = 0;
    const std::string content = "817|A0000001|PRUEBA DE CODIGO";
    const print::Picture pic = print::Picture::fromBytes(barcodeBmp(content, w, h), "bar.bmp");
    p_.paintPicture(pic, 1440, 1440);
    p_.endDoc();
    // Kept whole: an image without lossy compression.
    const std::string images = peers::run("pdfimages -list " + peers::quote(out()));
    EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 3) << images;
    EXPECT_EQ(images.find("jpeg"), std::string::npos) << images;
    const QImage page = peers::render(out(), 300);
    ASSERT_FALSE(page.isNull());
    // 100 dpi pixels on a 300 dpi render: three each, an inch from the corner.
    const QRect box = darkBox(page);
    EXPECT_NEAR(box.left(), 300, 2);
    EXPECT_NEAR(box.top(), 300, 2);
    EXPECT_NEAR(box.width(), 3 * w, 3);
    EXPECT_NEAR(box.height(), 3 * h, 3);
    const ZXing::ImageView view(page.constBits(), page.width(), page.height(), ZXing::ImageFormat::BGRX,
                                static_cast<int>(page.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::PDF417);
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    ASSERT_TRUE(r.isValid());
    EXPECT_EQ(r.text(), content);
}

// A background made here: a line, a filled box and a text.
std::string background() {
    return wmftest::Builder(0, 0, 2000, 2000, 1000)
        .windowOrg(0, 0)
        .windowExt(2000, 2000)
        .pen(0, 20, 0x000000)  // 0 black, 20 units wide
        .select(0)
        .moveTo(0, 1000)
        .lineTo(2000, 1000)
        .pen(5, 0, 0)  // 1 the null pen
        .brush(0, 0x0000FF)  // 2 solid red
        .select(1)
        .select(2)
        .rectangle(200, 200, 600, 600)
        .font(-200, 700, "Arial")  // 3
        .select(3)
        .textColour(0x000000)
        .bkMode(1)
        .textOut(1000, 1400, "WMF")
        .bytes();
}

TEST_F(PdfTest, AMetafileBackgroundLandsWhereItsHeaderSays) {
    const print::Picture pic = print::Picture::fromBytes(background(), "KX81701.WMF");
    EXPECT_NEAR(pic.widthTwips(), 2880, 0.01);
    p_.paintPicture(pic, 1440, 1440);
    p_.endDoc();
    // Vectors stay vectors: the page holds no image.
    const std::string images = peers::run("pdfimages -list " + peers::quote(out()));
    EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 2) << images;  // the heading only
    const QImage page = peers::render(out(), 100);
    ASSERT_FALSE(page.isNull());
    // The picture's inch square starts an inch from the corner: 100 pixels.
    auto gray = [&](int x, int y) { return qGray(page.pixel(x, y)); };
    // The line: 1 inch down in the picture, 0.02 inch thick.
    for (int x : {110, 200, 290}) {
        EXPECT_LT(gray(x, 200), 80) << x;
        EXPECT_GT(gray(x, 194), 200) << x;
        EXPECT_GT(gray(x, 206), 200) << x;
    }
    EXPECT_GT(gray(95, 200), 200);  // not left of the picture
    EXPECT_GT(gray(305, 200), 200); // nor right of it
    // The box: 0.2 to 0.6 inch of the picture, red, without an outline.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{122, 122}, {140, 140}, {158, 158}}) {
        const QRgb c = page.pixel(x, y);
        EXPECT_GT(qRed(c), 200) << x;
        EXPECT_LT(qGreen(c), 60) << x;
        EXPECT_LT(qBlue(c), 60) << x;
    }
    for (auto [x, y] : std::vector<std::pair<int, int>>{{117, 140}, {163, 140}, {140, 117}, {140, 163}})
        EXPECT_GT(gray(x, y), 200) << x << "," << y;
    // The text: its cell's top at 1.4 inch of the picture, 0.2 inch high.
    const QRect textBox = darkBox(page.copy(150, 210, 200, 80)).translated(150, 210);
    EXPECT_NEAR(textBox.left(), 200, 3);
    EXPECT_GE(textBox.top(), 240);
    EXPECT_LE(textBox.bottom(), 262);
    const std::vector<peers::Word> words = peers::words(out());
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].text, "WMF");
    EXPECT_NEAR(words[0].xMin, 144, 1.5);
}

QImage solid(int w, int h, QRgb c) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// A PNG of an image at 100 dpi.
std::string png(QImage img) {
    img.setDotsPerMeterX(3937);
    img.setDotsPerMeterY(3937);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes.toStdString();
}

TEST_F(PdfTest, AndKeepsThePageUnderWhiteAndBlackStaysBlack) {
    p_.paintPicture(print::Picture::fromBytes(png(solid(100, 100, qRgb(128, 128, 128))), "grey.png"), 1440, 1440);
    QImage mark = solid(100, 100, qRgb(255, 255, 255));
    for (int y = 0; y < 100; ++y)
        for (int x = 50; x < 100; ++x) mark.setPixel(x, y, qRgb(0, 0, 0));
    p_.paintPicture(print::Picture::fromBytes(png(mark), "mark.png"), 1440, 1440, print::vbSrcAnd);
    p_.endDoc();
    const QImage page = peers::render(out(), 100);
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(qGray(page.pixel(125, 150)), 128, 3);  // white: the grey stays
    EXPECT_LT(qGray(page.pixel(175, 150)), 10);        // black
    EXPECT_GT(qGray(page.pixel(50, 50)), 250);         // the page around
}

// A watermark far larger than the page: only what lies on the page is drawn
// through AND, at the page's resolution, whatever the picture's own size.
TEST_F(PdfTest, AndOfAPictureLargerThanThePageDrawsWhatLiesOnIt) {
    wmftest::Builder b(0, 0, 30000, 30000, 1);
    b.brush(0, 0x000000).select(0).rectangle(0, 0, 1, 1);
    const print::Picture huge = print::Picture::fromBytes(b.bytes(), "huge.wmf");
    EXPECT_DOUBLE_EQ(huge.widthTwips(), 30000.0 * 1440);
    p_.paintPicture(huge, 1440, 1440, print::vbSrcAnd);
    p_.endDoc();
    const QImage page = peers::render(out(), 100);
    ASSERT_FALSE(page.isNull());
    EXPECT_LT(qGray(page.pixel(150, 150)), 10);   // the square of one inch
    EXPECT_GT(qGray(page.pixel(250, 250)), 250);  // white leaves the page as it was
    EXPECT_GT(qGray(page.pixel(50, 50)), 250);
}

}  // namespace
