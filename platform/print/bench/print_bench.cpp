// A form page to PDF through the printer layer against a bare QPainter
// program drawing the same things in the same run: a metafile background
// (lines, boxes, texts), 100 text fields and one barcode bitmap.
//
//   print_bench [pages]      pages per run, 40 by default
//
// Prints both times and the ratio ours/bare; exits non-zero above 1.3.
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "print/printer.h"
#include "ui/qtapp.h"

namespace {

namespace fs = std::filesystem;

// Low byte first whatever the host's byte order, as metafiles and BMP files store their numbers:
// 0x020B becomes the bytes 0B 02.
void put16(std::string& s, uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
void put32(std::string& s, uint32_t v) {
    put16(s, static_cast<uint16_t>(v));
    put16(s, static_cast<uint16_t>(v >> 16));
}
// Appends one metafile record. The size field counts 16-bit words and includes its own two words
// and the function word, so two parameters give 3 + 4/2 = 5. Negative parameters wrap to two's
// complement: -160 is stored as 0xFF60.
void rec(std::string& body, uint16_t fn, std::initializer_list<int> words, const std::string& raw = {}) {
    std::string p;
    for (int w : words) put16(p, static_cast<uint16_t>(w));
    p += raw;
    // The size is in whole words, so an odd byte here would shift every record after it.
    if (p.size() % 2) p += '\0';
    put32(body, static_cast<uint32_t>(3 + p.size() / 2));
    put16(body, fn);
    body += p;
}

// What the background holds, for both sides to draw.
struct Line { int x1, y1, x2, y2; };
struct Box { int l, t, r, b; };
struct Label { int x, y; std::string text; };
struct Form {
    std::vector<Line> lines;
    std::vector<Box> boxes;
    std::vector<Label> labels;
};

// Coordinates are twips on an A4 page and must fit the signed 16-bit fields of the metafile. The
// last line lies at y = 500 + 119 * 130 = 15970, inside the page height of 16838.
Form form() {
    Form f;
    for (int i = 0; i < 120; ++i) f.lines.push_back({500, 500 + i * 130, 11000, 500 + i * 130});
    for (int i = 0; i < 40; ++i) f.boxes.push_back({600 + (i % 4) * 2600, 800 + (i / 4) * 1500, 2600 + (i % 4) * 2600, 1200 + (i / 4) * 1500});
    for (int i = 0; i < 60; ++i) f.labels.push_back({700 + (i % 3) * 3500, 700 + (i / 3) * 750, "Casilla " + std::to_string(i)});
    return f;
}

// The background as a placeable metafile in twips (1440 per inch).
std::string metafile(const Form& f) {
    std::string body;
    // Metafile parameters run in reverse of the usual call order, so y comes before x and height
    // before width, here and in the drawing records below.
    rec(body, 0x020B, {0, 0});
    rec(body, 0x020C, {16838, 11906});
    // Created objects take the lowest free slot, so pen, brush and font become 0, 1 and 2, the
    // numbers the select records use. Creating them in another order would break those selections.
    rec(body, 0x02FA, {0, 10, 0, 0, 0});
    rec(body, 0x012D, {0});
    rec(body, 0x02FC, {0, 0xE0E0, 0xE0, 0});
    rec(body, 0x012D, {1});
    std::string face(8, '\0');
    face += "Arial";
    face += '\0';
    rec(body, 0x02FB, {-160, 0, 0, 0, 400}, face);
    rec(body, 0x012D, {2});
    rec(body, 0x0102, {1});
    for (const Line& l : f.lines) {
        rec(body, 0x0214, {l.y1, l.x1});
        rec(body, 0x0213, {l.y2, l.x2});
    }
    for (const Box& b : f.boxes) rec(body, 0x041B, {b.b, b.r, b.t, b.l});
    for (const Label& t : f.labels) {
        std::string raw;
        // The count is the text's length without padding. "Casilla 0" has 9 characters, so a zero
        // byte follows to put y and x on a word boundary.
        put16(raw, static_cast<uint16_t>(t.text.size()));
        raw += t.text;
        if (raw.size() % 2) raw += '\0';
        put16(raw, static_cast<uint16_t>(t.y));
        put16(raw, static_cast<uint16_t>(t.x));
        rec(body, 0x0521, {}, raw);
    }
    put32(body, 3);
    put16(body, 0);
    std::string out;
    put32(out, 0x9AC6CDD7u);
    put16(out, 0);
    for (int v : {0, 0, 11906, 16838}) put16(out, static_cast<uint16_t>(v));
    // 1440 units per inch makes one metafile unit a twip, so the box above is the picture's own
    // size.
    put16(out, 1440);
    put32(out, 0);
    put16(out, 0);
    put16(out, 1);
    put16(out, 9);
    put16(out, 0x300);
    // The size in words covers the 18-byte standard header and the records, but not the 22-byte
    // placeable header before them.
    put32(out, static_cast<uint32_t>((18 + body.size()) / 2));
    put16(out, 4);
    put32(out, 64);
    put16(out, 0);
    return out + body;
}

// A 1-bit bitmap of bars at 3937 pixels per metre.
std::string barcode(int w, int h) {
    // BMP rows are padded to four bytes: 600 pixels need 75 bytes and take 76.
    const int stride = ((w + 31) / 32) * 4;
    std::string px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < stride; ++x) px += static_cast<char>((x * 37 + y / 3) % 3 ? 0xF0 : 0x0F);
    std::string out = "BM";
    // Pixels start at byte 62: 14 of file header, 40 of info header and 8 of palette.
    put32(out, static_cast<uint32_t>(62 + px.size()));
    put32(out, 0);
    put32(out, 62);
    put32(out, 40);
    put32(out, static_cast<uint32_t>(w));
    put32(out, static_cast<uint32_t>(h));
    put16(out, 1);
    put16(out, 1);
    put32(out, 0);
    put32(out, static_cast<uint32_t>(px.size()));
    put32(out, 3937);
    put32(out, 3937);
    put32(out, 2);
    put32(out, 0);
    // The explicit length keeps the zero bytes, which would otherwise end the string at once. Bit
    // 0 is black, bit 1 white.
    out += std::string("\0\0\0\0\xFF\xFF\xFF\0", 8);
    return out + px;
}

std::u16string field(int i) {
    const std::string s = "VALOR " + std::to_string(i * 7919) + "    ";
    return std::u16string(s.begin(), s.end());
}

// Returns wall seconds for one job. The output path is set before the clock starts; loading both
// pictures on each page is timed.
double ours(int pages, const std::string& wmf, const std::string& bmp, const fs::path& out) {
    ::setenv("M817_PDF", out.string().c_str(), 1);
    print::PrinterRef pdf;
    for (const print::PrinterRef& p : print::printers())
        if (p->deviceName() == u"PDF") pdf = p;
    print::Printer& p = *pdf;
    const auto t0 = std::chrono::steady_clock::now();
    p.jobName(u"bench");
    for (int page = 0; page < pages; ++page) {
        if (page) p.newPage();
        p.scaleMode(print::vbTwips);
        p.fontTransparent(true);
        p.fontName(u"Courier New");
        p.fontSize(8);
        p.fontBold(false);
        p.paintPicture(print::Picture::fromBytes(wmf, "KX81701.WMF"), 0, 0);
        // Four columns by 25 rows. Both coordinates are set for each field because print() moves
        // the position to the next line.
        for (int i = 0; i < 100; ++i) {
            p.currentX(800 + (i % 4) * 2600);
            p.currentY(900 + (i / 4) * 600);
            p.print(field(i));
        }
        p.paintPicture(print::Picture::fromBytes(bmp, "PDF417.BMP"), 1440, 14000);
    }
    // Ending the job belongs inside the timing, since the finished file appears only then.
    p.endDoc();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double bare(int pages, const Form& f, const std::string& bmp, const fs::path& out) {
    const auto t0 = std::chrono::steady_clock::now();
    QFile file(QString::fromStdString(out.string()));
    file.open(QIODevice::WriteOnly);
    QPdfWriter w(&file);
    // One device unit is now a twip, so the form's coordinates are used unscaled.
    w.setResolution(1440);
    w.setTitle(QStringLiteral("bench"));
    w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter p(&w);
    p.setRenderHint(QPainter::LosslessImageRendering);  // the same output as ours
    QFont label(QStringLiteral("Liberation Sans"));
    // 8 points are 160 twips, matching the metafile font and the printer's fontSize(8).
    label.setPixelSize(160);
    QFont mono(QStringLiteral("Liberation Mono"));
    mono.setPixelSize(160);
    for (int page = 0; page < pages; ++page) {
        if (page) w.newPage();
        const QImage bar = QImage::fromData(reinterpret_cast<const uchar*>(bmp.data()), static_cast<int>(bmp.size()));
        p.setPen(QPen(Qt::black, 10));
        for (const Line& l : f.lines) p.drawLine(l.x1, l.y1, l.x2, l.y2);
        p.setBrush(QColor(0xE0, 0xE0, 0xE0));
        for (const Box& b : f.boxes) p.drawRect(QRect(QPoint(b.l, b.t), QPoint(b.r, b.b)));
        p.setFont(label);
        const QFontMetricsF lm(label);
        // drawText places the baseline, while label positions are the top of the text, hence the
        // added ascent.
        for (const Label& t : f.labels) p.drawText(QPointF(t.x, t.y + lm.ascent()), QString::fromStdString(t.text));
        p.setFont(mono);
        const QFontMetricsF mm(mono);
        for (int i = 0; i < 100; ++i)
            p.drawText(QPointF(800 + (i % 4) * 2600, 900 + (i / 4) * 600 + mm.ascent()), QString::fromStdU16String(field(i)));
        // 3937 pixels per metre is 100 per inch, so a pixel is 14.4 twips and 600 pixels span
        // 8640.
        p.drawImage(QRectF(1440, 14000, bar.width() * 14.4, bar.height() * 14.4), bar);
    }
    // The painter finishes the PDF through the writer, so it must end before the file closes.
    p.end();
    file.close();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    // Must precede qtApp(), which needs the platform chosen; the final 0 keeps a value the user
    // has already set.
    if (!ui::qtUsable()) ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ui::qtApp();
    const fs::path dir = fs::temp_directory_path() / ("m817-print-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const Form f = form();
    const std::string wmf = metafile(f), bmp = barcode(600, 180);
    // Warm both (fonts, caches), then the best of five runs each.
    ours(1, wmf, bmp, dir / "warm-ours.pdf");
    bare(1, f, bmp, dir / "warm-bare.pdf");
    double o = 1e30, b = 1e30;
    for (int run = 0; run < 5; ++run) {
        // Each run has its own file name, as the PDF printer never replaces an existing file.
        // Alternating the two sides spreads slow spells of the machine over both.
        o = std::min(o, ours(pages, wmf, bmp, dir / ("ours-" + std::to_string(run) + ".pdf")));
        b = std::min(b, bare(pages, f, bmp, dir / ("bare-" + std::to_string(run) + ".pdf")));
    }
    fs::remove_all(dir);
    const double ratio = o / b;
    std::printf("%d pages: bare QPainter %.3f s, ours %.3f s, ratio %.2f (target <= 1.30)\n", pages, b, o, ratio);
    // Compares the unrounded ratio, so 1.304 prints as 1.30 and still fails.
    return ratio <= 1.3 ? 0 : 1;
}
