// The metafile player drawing into images, and pictures ANDed on a raster page.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <functional>
#include <random>

#include "print/printer.h"
#include "print/recording.h"
#include "print/wmf.h"
#include "rt/error.h"
#include "rt/text.h"
#include "wmf_builder.h"

namespace {

using wmftest::Builder;

// The alpha byte is FF because QImage::pixel reports RGB32 pixels as opaque, so results can be
// compared with this value directly.
constexpr QRgb kWhite = 0xFFFFFFFF;

// Plays into a 200 x 200 image; the picture's box fills it.
QImage played(const std::string& bytes, print::wmf::PlayResult* result = nullptr) {
    // Called only for its side effect, and before any painting, because Qt needs an application
    // object to draw text.
    print::printers();  // the application object
    QImage img(200, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    const print::wmf::PlayResult r = print::wmf::play(bytes, p, QRectF(0, 0, 200, 200));
    // Painting has to be finished before the image is handed back. The result is passed on even
    // when playing failed, so a caller can check both the error and what was drawn.
    p.end();
    if (result) *result = r;
    return img;
}

// A box of 200 units at 1440 per inch with a red top-left quarter: what a
// damaged record after it must leave drawn.
Builder redQuarter() {
    // The pen takes slot 0 and the brush slot 1. Pen style 5 draws no outline, so the colour comes
    // from the brush alone. With 200 units across 200 pixels, coordinates in these tests read as
    // pixels unless a window is set.
    Builder b(0, 0, 200, 200, 1440);
    b.pen(5, 0, 0).brush(0, 0x0000FF).select(0).select(1).rectangle(0, 0, 100, 100);
    return b;
}

// Parameter bytes for raw(), for records whose counts or lengths must disagree with their
// contents.
std::string words(std::initializer_list<uint16_t> ws) {
    std::string s;
    for (uint16_t w : ws) Builder::put16(s, w);
    return s;
}

TEST(WmfPlayerTest, ADamagedFileDrawsWhatCameBeforeAndSaysWhy) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Drops the last n bytes but leaves every size already written as it was, so the last record
    // claims more than the file holds.
    auto cut = [](std::string s, size_t n) { return s.substr(0, s.size() - n); };
    // Built without an end record, so that the bad record appended by hand is the next thing the
    // player reads.
    std::string tooSmall = redQuarter().bytes(false);
    // Two words is less than the three a record header takes; a player that trusted it would step
    // forward into the middle of a record.
    Builder::put32(tooSmall, 2);
    Builder::put16(tooSmall, 0x0213);
    std::string pastEnd = redQuarter().bytes(false);
    // Claims 1000 words where five follow in all, header included.
    Builder::put32(pastEnd, 1000);
    Builder::put16(pastEnd, 0x0213);
    pastEnd += words({1, 2});
    std::string savesTooMany;
    {
        Builder b = redQuarter();
        // Nothing here is malformed except the depth: 1100 saves without a restore must run into
        // the player's limit.
        for (int i = 0; i < 1100; ++i) b.save();
        savesTooMany = b.bytes();
    }
    std::vector<uint32_t> pal{0, 0xFFFFFF};
    // Each entry claims more than it carries: 50 points with two present, 3 points with one, 40
    // characters with two bytes. The second polygon of the poly-polygon claims 40 points where
    // only three exist for both. The short bitmap has its raster operation and nine placing words,
    // then just the header's size field. The bitmap without bits loses exactly its pixels: 4
    // columns at 8 bits make a 4-byte row, and two rows make the 8 bytes cut off.
    const std::vector<Case> cases = {
        {"record smaller than its header", tooSmall},
        {"record past the end", pastEnd},
        {"file ends inside a record", cut(redQuarter().rectangle(100, 100, 200, 200).bytes(false), 4)},
        {"polygon count past its record", redQuarter().raw(0x0324, words({50, 0, 0, 10, 10})).bytes()},
        {"polyline count past its record", redQuarter().raw(0x0325, words({3, 0, 0})).bytes()},
        {"poly-polygon counts past their record", redQuarter().raw(0x0538, words({2, 3, 40, 0, 0, 1, 1, 2, 2})).bytes()},
        {"poly-polygon count of polygons past its record", redQuarter().raw(0x0538, words({9000, 3})).bytes()},
        {"text longer than its record", redQuarter().raw(0x0521, words({40, 0x4141})).bytes()},
        {"extended text longer than its record", redQuarter().raw(0x0A32, words({0, 0, 30, 0, 0x4141})).bytes()},
        {"short record of a rectangle", redQuarter().raw(0x041B, words({1, 2})).bytes()},
        {"bitmap header cut short",
         redQuarter().raw(0x0F43, words({0x0020, 0x00CC, 0, 2, 2, 0, 0, 2, 2, 0, 0, 40, 0})).bytes()},
        {"bitmap bits past the record", cut(redQuarter().stretchDib(0, 0, 10, 10, 8, pal, {{0, 1, 0, 1}, {1, 0, 1, 0}}).bytes(false), 8)},
        {"too many saved states", savesTooMany},
    };
    for (const Case& c : cases) {
        print::wmf::PlayResult r;
        const QImage img = played(c.bytes, &r);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
        // The red quarter comes before the damage and must survive it. The second probe lies
        // outside it; in the case cut inside a rectangle, that rectangle would have covered it, so
        // white shows that the partial record was not drawn.
        EXPECT_EQ(img.pixel(50, 50), qRgb(255, 0, 0)) << c.what;
        EXPECT_EQ(img.pixel(150, 150), kWhite) << c.what;
    }
}

TEST(WmfPlayerTest, UnknownRecordsAreSkipped) {
    Builder b = redQuarter();
    // The last rectangle is the real check: it is found only if the player steps over both records
    // by their stated sizes.
    b.raw(0x0999, words({1, 2, 3})).raw(0x0626, words({7})).rectangle(100, 100, 200, 200);
    print::wmf::PlayResult r;
    const QImage img = played(b.bytes(), &r);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(img.pixel(150, 150), qRgb(255, 0, 0));
}

TEST(WmfPlayerTest, WindowOriginAndExtentMapIntoTheBox) {
    Builder b(0, 0, 200, 200, 1440);
    // The window: 500 units from (1000, 1000) fill the picture.
    b.windowOrg(1000, 1000).windowExt(500, 500).pen(5, 0, 0).brush(0, 0x00FF00).select(0).select(1);
    // 500 units across 200 pixels is 0.4 pixel a unit, so 1250 lands on (1250 - 1000) * 0.4 = 100
    // and 1500 on 200. The probes at 90 are just short of that edge.
    b.rectangle(1250, 1250, 1500, 1500);
    print::wmf::PlayResult r;
    const QImage img = played(b.bytes(), &r);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(img.pixel(150, 150), qRgb(0, 255, 0));
    EXPECT_EQ(img.pixel(199, 199), qRgb(0, 255, 0));
    EXPECT_EQ(img.pixel(90, 150), kWhite);
    EXPECT_EQ(img.pixel(150, 90), kWhite);
}

TEST(WmfPlayerTest, ObjectsTakeTheLowestFreeSlotAndStatesComeBack) {
    Builder b(0, 0, 200, 200, 1440);
    // Removing slot 0 frees it while its pen is still selected, and the blue brush moves in.
    // save() records the state with red selected, so restore(-1) undoes the later selection of
    // blue. Slot 7 is the last of the builder's default eight: in range, but empty.
    b.pen(5, 0, 0)               // 0
        .brush(0, 0x0000FF)      // 1 red
        .select(0)
        .select(1)
        .remove(0)               // a selected object deleted: the state keeps it
        .brush(0, 0xFF0000)      // 0 again: blue
        .save()
        .select(0)
        .rectangle(0, 0, 100, 100)  // blue
        .restore(-1)
        .rectangle(100, 0, 200, 100)  // red again
        .select(7)                    // nothing in that slot: ignored
        .rectangle(0, 100, 100, 200); // still red
    print::wmf::PlayResult r;
    const QImage img = played(b.bytes(), &r);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(img.pixel(50, 50), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(150, 50), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(50, 150), qRgb(255, 0, 0));
}

TEST(WmfPlayerTest, AFullObjectTableStillGivesTheLowestFreeSlotAtOnce) {
    // A small file can fill a table of 65535 objects and go on making
    // objects: each is placed, or dropped, without a walk over the table.
    Builder b(0, 0, 200, 200, 1440, 65535);
    // Fills slots 0 to 65534, the largest table a 16-bit object count can declare. Searching it
    // from the start for each of the 60000 objects that follow would take about 3.9 billion steps.
    for (int i = 0; i < 65535; ++i) b.brush(0, 0x00FF00);  // green everywhere
    for (int i = 0; i < 60000; ++i) b.brush(0, 0x000000);  // the table is full: dropped
    // Slot 40000 is freed first but 3 must be reused first, so handing slots out in the order they
    // were freed would swap blue and red. Slot 65534 then shows that the last slot was filled and
    // that neither batch of dropped black brushes replaced it.
    b.remove(40000)
        .remove(3)
        .brush(0, 0xFF0000)  // 3: blue
        .brush(0, 0x0000FF)  // 40000: red
        .brush(0, 0x000000)  // full again: dropped
        .select(3)
        .rectangle(0, 0, 100, 100)
        .select(40000)
        .rectangle(100, 0, 200, 100)
        .select(65534)
        .rectangle(0, 100, 100, 200);
    print::wmf::PlayResult r;
    const QImage img = played(b.bytes(), &r);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(img.pixel(50, 50), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(150, 50), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(50, 150), qRgb(0, 255, 0));
}

TEST(WmfPlayerTest, ShapesFillWhatTheyCover) {
    // Takes int, unlike words(), so coordinate lists need no unsigned types; negative values would
    // wrap to their 16-bit form.
    auto pts = [](std::initializer_list<int> xy) {
        std::string s;
        for (int v : xy) Builder::put16(s, static_cast<uint16_t>(v));
        return s;
    };
    // One shape drawn by a callback, with probe points that must be filled and points that must
    // stay white.
    struct Case {
        const char* what;
        std::function<void(Builder&)> draw;
        std::vector<std::pair<int, int>> inside, outside;
    };
    // Probes sit close to the edges that matter. The rounded corners have a radius of 40, so (2,
    // 2) is about 54 from the arc's centre and stays white. The triangle's long side is x + y =
    // 200, which puts (90, 90) inside and (120, 120) outside. Both squares of the poly-polygon run
    // in the same direction, so the hole appears only under the alternate fill rule; a winding
    // fill would cover it.
    const std::vector<Case> cases = {
        {"ellipse", [](Builder& b) { b.ellipse(0, 0, 200, 200); }, {{100, 100}, {100, 10}, {10, 100}}, {{10, 10}, {190, 190}}},
        {"rounded rectangle", [](Builder& b) { b.rec(0x061C, {80, 80, 200, 200, 0, 0}); },
         {{100, 100}, {100, 2}, {2, 100}}, {{2, 2}, {197, 197}}},
        {"polygon", [&](Builder& b) { b.raw(0x0324, pts({3, 0, 0, 200, 0, 0, 200})); }, {{20, 20}, {90, 90}}, {{120, 120}, {190, 190}}},
        {"poly-polygon with a hole",
         [&](Builder& b) { b.raw(0x0538, pts({2, 4, 4, 0, 0, 200, 0, 200, 200, 0, 200, 50, 50, 150, 50, 150, 150, 50, 150})); },
         {{20, 20}, {180, 100}}, {{100, 100}, {60, 140}}},
    };
    for (const Case& c : cases) {
        Builder b(0, 0, 200, 200, 1440);
        // Without an outline, the probes see only the filled area.
        b.pen(5, 0, 0).brush(0, 0x0000FF).select(0).select(1);
        c.draw(b);
        print::wmf::PlayResult r;
        const QImage img = played(b.bytes(), &r);
        ASSERT_TRUE(r.ok) << c.what << ": " << r.error;
        for (auto [x, y] : c.inside) EXPECT_EQ(img.pixel(x, y), qRgb(255, 0, 0)) << c.what << " " << x << "," << y;
        for (auto [x, y] : c.outside) EXPECT_EQ(img.pixel(x, y), kWhite) << c.what << " " << x << "," << y;
    }
    // A polyline draws its segments and fills nothing.
    Builder b(0, 0, 200, 200, 1440);
    // The path runs from (0, 100) to (100, 100) and up to (100, 0). A line closing it would pass
    // through (50, 50) in the 10-unit pen, so white there shows that the path is left open as well
    // as unfilled.
    b.pen(0, 10, 0x000000).brush(0, 0x0000FF).select(0).select(1).raw(0x0325, pts({3, 0, 100, 100, 100, 100, 0}));
    const QImage img = played(b.bytes());
    EXPECT_LT(qGray(img.pixel(50, 100)), 60);
    EXPECT_LT(qGray(img.pixel(100, 50)), 60);
    EXPECT_EQ(img.pixel(50, 50), kWhite);
}

TEST(WmfPlayerTest, ExtendedTextWithItsOpaqueBoxAndAdvances) {
    // ETO_OPAQUE fills the box with the background colour; each character
    // goes at its own advance.
    std::string p;
    // y 20, x 10, three characters, option 2 for the opaque box, then the box's left, top, right
    // and bottom. The characters are padded to an even length so that the advances after them
    // start on a word.
    for (int v : {20, 10, 3, 2, 0, 0, 200, 100}) Builder::put16(p, static_cast<uint16_t>(v));
    p += "III";
    p += '\0';
    for (int v : {60, 60, 60}) Builder::put16(p, static_cast<uint16_t>(v));
    Builder b(0, 0, 200, 200, 1440);
    // The background mode is set to transparent on purpose: the green must come from the record's
    // own opaque option, not from the text background.
    b.rec(0x0201, {0xFF00, 0x00})  // background green
        .font(-40, 400, "Courier New")
        .select(0)
        .bkMode(1)
        .raw(0x0A32, p);
    print::wmf::PlayResult r;
    const QImage img = played(b.bytes(), &r);
    ASSERT_TRUE(r.ok) << r.error;
    // One probe in the box but below the letters, one below the box.
    EXPECT_EQ(img.pixel(150, 90), qRgb(0, 255, 0));
    EXPECT_EQ(img.pixel(150, 150), kWhite);
    // Three strokes, 60 apart.
    std::vector<int> strokes;
    // Walks a row through the middle of the letters and notes where each dark run starts; inside
    // carries the last pixel's state, so a stroke several pixels wide counts once. qGray makes
    // pure green 127, so the background stays above the threshold of 100.
    for (int x = 0, inside = 0; x < 200; ++x) {
        const bool dark = qGray(img.pixel(x, 40)) < 100;
        if (dark && !inside) strokes.push_back(x);
        inside = dark;
    }
    ASSERT_EQ(strokes.size(), 3u);
    // The advance is exact in units; the one pixel allows for rounding and smoothed edges.
    EXPECT_NEAR(strokes[1] - strokes[0], 60, 1);
    EXPECT_NEAR(strokes[2] - strokes[1], 60, 1);
}

TEST(WmfPlayerTest, BitmapsOfEveryDepthStretchIntoPlace) {
    // Four colours in a 2 x 2 bitmap, stretched over the picture's right half.
    const std::vector<uint32_t> pal{0xFF0000, 0x00FF00, 0x0000FF, 0x000000};  // 0xRRGGBB
    // The palette's colours as Qt reports them, at the same indices.
    const std::vector<QRgb> want{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(0, 0, 0)};
    struct Case {
        uint16_t bits;
        std::vector<uint32_t> palette;
        std::vector<std::vector<uint32_t>> rows;
    };
    // The one-bit case has only two colours, so its second row is the first one swapped. In the
    // last case 8 bytes of colour table stand before the pixels, and a player that did not skip
    // them would show those colours instead.
    const std::vector<Case> cases = {
        {1, {0xFF0000, 0x00FF00}, {{0, 1}, {1, 0}}},
        {4, pal, {{0, 1}, {2, 3}}},
        {8, pal, {{0, 1}, {2, 3}}},
        {24, {}, {{0xFF0000, 0x00FF00}, {0x0000FF, 0x000000}}},
        // The colours it uses listed before the pixels, which hold their own.
        {24, {0x123456, 0xABCDEF}, {{0xFF0000, 0x00FF00}, {0x0000FF, 0x000000}}},
    };
    for (const Case& c : cases) {
        Builder b(0, 0, 200, 200, 1440);
        // Two source pixels across 100 and two down 200 make blocks of 50 by 100, and the four
        // probes below are their centres. The left half of the picture is never drawn on.
        b.stretchDib(100, 0, 100, 200, c.bits, c.palette, c.rows);
        print::wmf::PlayResult r;
        const QImage img = played(b.bytes(), &r);
        ASSERT_TRUE(r.ok) << c.bits << ": " << r.error;
        EXPECT_EQ(img.pixel(50, 50), kWhite) << c.bits;
        const QRgb topLeft = want[0], topRight = want[1];
        // For one bit the bottom row is {1, 0}: green, then red.
        const QRgb bottomLeft = c.bits == 1 ? want[1] : want[2];
        const QRgb bottomRight = c.bits == 1 ? want[0] : want[3];
        EXPECT_EQ(img.pixel(125, 50), topLeft) << c.bits;
        EXPECT_EQ(img.pixel(175, 50), topRight) << c.bits;
        EXPECT_EQ(img.pixel(125, 150), bottomLeft) << c.bits;
        EXPECT_EQ(img.pixel(175, 150), bottomRight) << c.bits;
    }
}

TEST(WmfPlayerTest, TextByItsAlignmentAndColour) {
    // TA_CENTER | TA_BASELINE, blue, transparent: centred on x 100 with the
    // baseline at y 100.
    Builder b(0, 0, 200, 200, 1440);
    // The text colour is 0x00BBGGRR, so 0xFF0000 is blue. Alignment 6 centres on x and 24 puts y
    // on the baseline.
    b.font(-40, 400, "Arial").select(0).textColour(0xFF0000).bkMode(1).textAlign(6 | 24).textOut(100, 100, "HHHH");
    print::wmf::PlayResult r;
    const QImage img = played(b.bytes(), &r);
    ASSERT_TRUE(r.ok) << r.error;
    // Grows to enclose every pixel that is not white, which measures the drawn text without
    // relying on font metrics.
    QRect box;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (img.pixel(x, y) != kWhite) {
                box |= QRect(x, y, 1, 1);
                // Compared, not matched exactly, because smoothed edges blend blue with white; any
                // such blend still has more blue than red.
                EXPECT_GT(qBlue(img.pixel(x, y)), qRed(img.pixel(x, y)));
            }
    ASSERT_FALSE(box.isEmpty());
    EXPECT_NEAR(box.center().x(), 100, 3);
    // QRect::bottom() is the last row inside the box, so letters standing on a baseline at 100 end
    // at 99.
    EXPECT_NEAR(box.bottom(), 99, 2);
    // Capital H is about 0.72 of the em.
    EXPECT_NEAR(box.height(), 29, 3);
}

// A PNG of an image at 100 dpi.
std::string png(QImage img) {
    // 3937 pixels per metre is 100 dpi, which makes one picture pixel one page pixel at
    // rasterAt(100). The image is taken by value, so the caller's copy keeps its resolution; PNG
    // is lossless, so exact pixel comparisons still hold.
    img.setDotsPerMeterX(3937);
    img.setDotsPerMeterY(3937);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes.toStdString();
}

TEST(RasterAndTest, AndIsExactOnARasterPage) {
    print::TestPrinters t({print::TestPrinter(u"IMG").rasterAt(100)});
    print::Printer& p = *print::currentPrinter();
    // A fixed seed gives the same pixels on every run, so a failure can be repeated.
    std::mt19937 rng(817);
    QImage under(60, 40, QImage::Format_RGB32), over(60, 40, QImage::Format_RGB32);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            // The alpha bits are forced on; only the colour is random.
            under.setPixel(x, y, rng() | 0xFF000000u);
            over.setPixel(x, y, rng() | 0xFF000000u);
        }
    // An inch down and right: pixel 100 on a 100 dpi page.
    p.paintPicture(print::Picture::fromBytes(png(under), "under.png"), 1440, 1440);
    // 144 is a tenth of an inch, or 10 pixels, so the pictures overlap in 50 columns and each also
    // has a strip of its own.
    p.paintPicture(print::Picture::fromBytes(png(over), "over.png"), 1440 + 144, 1440, print::vbSrcAnd);
    p.endDoc();
    const std::vector<print::PageImage> pages = t.pages(u"IMG");
    ASSERT_EQ(pages.size(), 1u);
    const print::PageImage& page = pages[0];
    EXPECT_EQ(page.width, 827);  // A4 at 100 dpi
    // 70 columns cover both pictures: 60 and the shift of 10. Where one is absent it counts as
    // white, which leaves the other unchanged under AND. The mask leaves the top byte out of the
    // comparison.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 70; ++x) {
            const QRgb u = x < 60 ? under.pixel(x, y) : kWhite;
            const QRgb o = x >= 10 ? over.pixel(x - 10, y) : kWhite;
            ASSERT_EQ(page.at(100 + x, 100 + y) & 0xFFFFFF, (u & o) & 0xFFFFFF) << x << "," << y;
        }
    // The columns just left and right of the pair must be untouched, which catches a placement or
    // size off by one pixel.
    EXPECT_EQ(page.at(99, 100) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(page.at(170, 100) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(RasterPictureTest, ADamagedMetafileDrawsWhatCameBeforeAndFails) {
    print::TestPrinters t({print::TestPrinter(u"IMG").rasterAt(100), print::TestPrinter(u"REC")});
    // An inch square whose top-left quarter is red, then a record cut short.
    std::string bytes = redQuarter().raw(0x0324, words({50, 0, 0})).bytes();
    // Offset 14 is the units-per-inch field, after 4 bytes of key, 2 of handle and 8 of box. With
    // 200 units per inch the box is one inch, or 100 pixels. The explicit length keeps the zero
    // byte in the string.
    bytes.replace(14, 2, std::string("\xC8\x00", 2));  // 200 units per inch
    const print::Picture pic = print::Picture::fromBytes(bytes, "damaged.wmf");
    for (const print::PrinterRef& p : print::printers()) {
        // Both operations are tried on both printers, at the same place.
        for (int32_t op : {print::vbSrcCopy, print::vbSrcAnd}) {
            try {
                p->paintPicture(pic, 1440, 1440, op);
                // Reached only if paintPicture() returns normally; it records the failure and the
                // loop goes on to the remaining combinations.
                ADD_FAILURE() << "no failure";
            } catch (const rt::Error& e) {
                EXPECT_EQ(e.number(), 481);
                EXPECT_NE(rt::toUtf8(e.description()).find("point count is larger than its record"), std::string::npos);
            }
        }
        // The failed calls must leave the document usable, so it is ended as usual and its page
        // examined.
        p->endDoc();
    }
    const print::PageImage page = t.pages(u"IMG").at(0);
    // The square covers pixels 100 to 200 and its red quarter 100 to 150. ANDing the same picture
    // over itself changes nothing, so one set of values serves both operations.
    EXPECT_EQ(page.at(125, 125) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(page.at(175, 175) & 0xFFFFFF, 0xFFFFFFu);
    // The recording shows both pictures all the same.
    EXPECT_EQ(t.lines().size(), 2u * 5u);
}

TEST(RasterTextTest, OpaqueTextFillsItsCellTransparentTextDoesNot) {
    // Each mode gets its own printers, so the second starts on a fresh page.
    for (const bool transparent : {true, false}) {
        print::TestPrinters t({print::TestPrinter(u"IMG").rasterAt(100)});
        print::Printer& p = *print::currentPrinter();
        // Grey, not white, because a white cell would not show on bare paper. 100 pixels at 100
        // dpi cover the page's first inch.
        QImage grey(100, 100, QImage::Format_RGB32);
        grey.fill(qRgb(0x80, 0x80, 0x80));
        p.paintPicture(print::Picture::fromBytes(png(grey), "grey.png"), 0, 0);
        p.fontName(u"Courier New");
        p.fontSize(8);
        p.fontTransparent(transparent);
        p.currentX(0);
        p.currentY(0);
        p.print(u"    ");  // blanks: only the cell shows
        p.endDoc();
        const print::PageImage page = t.pages(u"IMG").at(0);
        // Four 8-point cells: 0.27 inch wide, 0.126 high.
        EXPECT_EQ(page.at(10, 5) & 0xFFFFFF, transparent ? 0x808080u : 0xFFFFFFu) << transparent;
        // At 100 dpi the cells end near pixel 27 across and 13 down. These two probes lie to the
        // right of and below them, so they stay grey in both modes and catch a fill that spreads
        // too far.
        EXPECT_EQ(page.at(40, 5) & 0xFFFFFF, 0x808080u) << transparent;
        EXPECT_EQ(page.at(10, 20) & 0xFFFFFF, 0x808080u) << transparent;
    }
}

TEST(RasterAndTest, AMetafileAndedKeepsThePageUnderItsWhite) {
    print::TestPrinters t({print::TestPrinter(u"IMG").rasterAt(100)});
    print::Printer& p = *print::currentPrinter();
    QImage grey(100, 100, QImage::Format_RGB32);
    grey.fill(qRgb(0x80, 0x80, 0x80));
    p.paintPicture(print::Picture::fromBytes(png(grey), "grey.png"), 1440, 1440);
    // A white picture with a black left half.
    Builder b(0, 0, 100, 100, 100);
    // 100 units at 100 per inch make the mark one inch, the same size as the grey square under it.
    // Only the left half is painted; the rest is left to count as white.
    b.pen(5, 0, 0).brush(0, 0x000000).select(0).select(1).rectangle(0, 0, 50, 100);
    p.paintPicture(print::Picture::fromBytes(b.bytes(), "mark.wmf"), 1440, 1440, print::vbSrcAnd);
    p.endDoc();
    const print::PageImage page = t.pages(u"IMG").at(0);
    // Black ANDed with grey gives 0, the unpainted half leaves 0x80 as it was, and x 250 is beyond
    // both pictures.
    EXPECT_EQ(page.at(120, 150) & 0xFFFFFF, 0u);
    EXPECT_EQ(page.at(180, 150) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(page.at(250, 150) & 0xFFFFFF, 0xFFFFFFu);
}

}  // namespace
