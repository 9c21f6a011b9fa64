/*
 * Keeps each printer's settings and cursor and turns text and picture calls into drawing on a job,
 * recorded lines, or both. Nothing opens until the first output: print() and paintPicture() go
 * through output(), which starts the job, makes the page breaks counted by newPage() and hands
 * back the job; endDoc() then finishes it. A job that cannot start is not reported where it
 * happens but kept for endDoc() to raise. The process-wide registry holds the installed printers
 * and the list a TestPrinters object puts in their place. Pictures get their size in twips once,
 * when loaded.
 */
#include "print/printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPrinterInfo>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <sstream>

#include "fonts.h"
#include "impl.h"
#include "print/wmf.h"
#include "rt/error.h"
#include "rt/text.h"

namespace print {

namespace {

QString q(const Str& s) { return QString::fromStdU16String(s); }
Str s16(const QString& s) { return s.toStdU16String(); }

// Numbers of the recording: whole numbers plain, else two decimals at most.
std::string num(double v) {
    // Rounds first, so 2.999 comes out as "3"; 1.5 is printed as 1.50 and loses its last zero. A
    // value with no fraction left has already returned, so the trimming stops before the decimal
    // point.
    const double r = std::round(v * 100) / 100;
    if (r == std::floor(r)) return std::to_string(static_cast<long long>(r));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", r);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    return s;
}
std::string quoted(const std::string& utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}
std::string quoted(const Str& s) { return quoted(rt::toUtf8(s)); }

// ---------------------------------------------------------------- the list

struct Registry {
    // Guards the lists, the current choices and the test state. It is not recursive: build() and
    // refresh() expect the caller to hold it already.
    std::mutex m;
    bool built = false;
    std::vector<PrinterRef> installed;
    PrinterRef pdf;
    PrinterRef installedCurrent;
    // While a test replaces the list.
    bool testing = false;
    std::vector<PrinterRef> test;
    PrinterRef testCurrent;
    std::shared_ptr<Recorder> recorder;

    std::vector<PrinterRef>& list() { return testing ? test : installed; }
    PrinterRef& current() { return testing ? testCurrent : installedCurrent; }
};

Registry& registry() {
    // Reached until the very end of the process; never destroyed, so no
    // job outlives the state it needs.
    static Registry* r = new Registry;
    return *r;
}

void abandonAll() {
    Registry& r = registry();
    for (auto* l : {&r.installed, &r.test})
        for (const PrinterRef& p : *l)
            if (p->impl().job) p->impl().job->abandon();
}

// The queues as the spooler lists them now; a queue listed before keeps its
// printer object, settings and all.
void refresh(Registry& r) {
    ensureQt();
    std::vector<PrinterRef> now;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
        PrinterRef p;
        // Matched by name among the queues listed before; reusing the object also keeps its open
        // job, if there is one.
        for (const PrinterRef& old : r.installed)
            if (old->impl().kind == Kind::Cups && old->impl().name == info.printerName()) p = old;
        if (!p) {
            auto impl = std::make_unique<Printer::Impl>();
            impl->kind = Kind::Cups;
            impl->name = info.printerName();
            const QPrinter probe(info, QPrinter::HighResolution);
            impl->dpiX = impl->dpiY = probe.resolution();
            p = std::make_shared<Printer>(std::move(impl));
        }
        // The spooler's default is adopted while nothing is current, so a choice made through
        // setCurrentPrinter() is not overridden.
        if (info.isDefault() && !r.installedCurrent) r.installedCurrent = p;
        now.push_back(p);
    }
    if (!r.pdf) {
        auto pdf = std::make_unique<Printer::Impl>();
        pdf->kind = Kind::Pdf;
        pdf->name = QStringLiteral("PDF");
        r.pdf = std::make_shared<Printer>(std::move(pdf));
    }
    // Stands last in the list, and becomes current below when no default queue was found.
    now.push_back(r.pdf);
    if (!r.installedCurrent) r.installedCurrent = r.pdf;
    r.installed = std::move(now);
}

void build(Registry& r) {
    if (r.built) return;
    r.built = true;
    refresh(r);
    // Jobs of listed printers still open at exit are abandoned there; the built flag keeps this to
    // one registration.
    std::atexit(abandonAll);
}

[[noreturn]] void invalid() { rt::raise(380); }

// ------------------------------------------------------------- the font

const QFont& currentFont(Printer::Impl& p) {
    if (p.font) return *p.font;
    ensureQt();
    const bool missing = std::any_of(p.test.missingFonts.begin(), p.test.missingFonts.end(),
                                     [&](const Str& f) { return rt::equalsText(rt::Trim(f), rt::Trim(p.fontAsked)); });
    // A family the printer lacks prints in what the device picks instead.
    const QString family = missing ? QStringLiteral("Sans Serif") : q(p.fontAsked);
    // The painter works in twips, so points are multiplied by 20: 8 points ask for a size of 160.
    p.font = fonts::make(family, p.fontSize * 20, p.fontBold);
    return *p.font;
}

const QString& readBack(Printer::Impl& p) {
    if (!p.fontReadBack) p.fontReadBack = fonts::readBack(q(p.fontAsked), currentFont(p));
    return *p.fontReadBack;
}

// ------------------------------------------------------------- jobs

// Opens the job at the first output, and makes the page breaks asked for.
Job* output(Printer::Impl& p) {
    // After a failed start, jobFailed bars a new attempt until endDoc() clears it, so later
    // outputs do not try and fail again.
    if (!p.job && !p.jobFailed) {
        try {
            p.job = startJob(p);
            p.page = 1;
            p.record("start printer=" + quoted(s16(p.name)) + " job=" + quoted(p.jobName) +
                     " copies=" + std::to_string(p.copies));
            p.record("page n=1 orientation=" + std::to_string(p.orientation));
        } catch (const rt::Error& e) {
            // Kept rather than raised: print() and paintPicture() carry on without a job, and
            // endDoc() raises the error with this text.
            p.jobFailed = true;
            p.jobError = rt::toUtf8(e.description());
        }
    }
    if (!p.job) return nullptr;
    // Breaks are made here, when output follows, so a newPage() just before endDoc() adds no blank
    // page. Two calls in a row after page 1 leave page 2 blank and put the output on page 3. The
    // orientation is read now, so a change applies from the next page begun.
    for (; p.pendingBreaks > 0; --p.pendingBreaks) {
        p.job->nextPage(p.orientation);
        ++p.page;
        p.record("page n=" + std::to_string(p.page) + " orientation=" + std::to_string(p.orientation));
    }
    return p.job.get();
}

// White made transparent: on a vector page, AND leaves white as the page was.
QImage whiteClear(const QImage& src) {
    // Clearing needs a format with alpha. The test is exact: 0xFFFFFF is cleared, while 0xFEFFFF
    // stays and covers what lies under it.
    QImage img = src.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((row[x] & 0x00FFFFFF) == 0x00FFFFFF) row[x] = 0;
    }
    return img;
}

// A picture as an image of the given pixel size (metafiles played on white).
QImage rendered(const Picture::Data& d, int w, int h, std::string& damage) {
    if (d.kind == Picture::Kind::Bitmap) return d.image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter pp(&img);
    const wmf::PlayResult r = wmf::play(d.bytes, pp, QRectF(0, 0, w, h));
    if (!r.ok) damage = r.error;
    return img;
}

// Only the part of that image given, at the same scale: a picture larger
// than the page costs no more than the part the page shows.
QImage renderedPart(const Picture::Data& d, int w, int h, const QRect& part, std::string& damage) {
    QImage img(part.size(), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter pp(&img);
    // Moves the wanted part to the image's corner; the picture itself is still laid out over the
    // full w by h.
    pp.translate(-part.topLeft());
    const QRectF whole(0, 0, w, h);
    if (d.kind == Picture::Kind::Bitmap) {
        pp.drawImage(whole, d.image);
    } else {
        const wmf::PlayResult r = wmf::play(d.bytes, pp, whole);
        if (!r.ok) damage = r.error;
    }
    return img;
}

}  // namespace

// ================================================================ Picture

Picture Picture::loadHost(const std::string& hostPath) {
    // Only a plain file: a pipe would block the open and a device could feed
    // the read without end.
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) rt::raise(53);
    struct stat st {};
    // Tested on the open descriptor, so the file checked is the file read, whatever happens to the
    // path meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        rt::raise(53);
    }
    std::string bytes;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            rt::raise(53);
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return fromBytes(std::move(bytes), hostPath);
}

Picture Picture::fromBytes(std::string bytes, const std::string& name) {
    auto d = std::make_shared<Data>();
    d->name = name;
    // Metafiles are told by their header key; the rest is left to Qt's image readers. Just the
    // headers are checked here, so damage in the records shows when the picture is painted.
    if (wmf::isPlaceable(bytes)) {
        wmf::Placeable h;
        std::string why;
        if (!wmf::readHeader(bytes, h, why)) rt::raise(481);
        d->kind = Kind::Metafile;
        // The box may run backwards, hence the absolute value; readHeader() has refused zero units
        // per inch, so the division holds. 2000 units at 1000 per inch make 2880 twips.
        d->width = std::abs(h.right - h.left) * 1440.0 / h.inch;
        d->height = std::abs(h.bottom - h.top) * 1440.0 / h.inch;
        d->bytes = std::move(bytes);
        return Picture(std::move(d));
    }
    ensureQt();
    QByteArray data = QByteArray::fromStdString(bytes);
    QBuffer buf(&data);
    QImageReader reader(&buf);
    reader.setAutoTransform(false);
    QImage img = reader.read();
    if (img.isNull()) rt::raise(481);
    double ppmX = 0, ppmY = 0;
    if (bytes.size() >= 54 && bytes[0] == 'B' && bytes[1] == 'M') {
        // The bitmap's own pixels per metre; none (0) means 96 dpi.
        auto rd = [&](size_t at) {
            return static_cast<int32_t>(static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8) |
                                        (static_cast<uint8_t>(bytes[at + 2]) << 16) |
                                        (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24));
        };
        // The field at 14 is the info header's size; a shorter, older header has no resolution
        // fields, and the zeros left in place lead to 96 dpi below.
        if (rd(14) >= 40) {
            ppmX = rd(38);
            ppmY = rd(42);
        }
    } else {
        ppmX = img.dotsPerMeterX();
        ppmY = img.dotsPerMeterY();
    }
    constexpr double k96 = 96 / 0.0254;
    // Catches negative values too, so the divisions below have a positive divisor. At 96 dpi a
    // pixel is 15 twips, so 200 pixels make 3000.
    if (ppmX <= 0) ppmX = k96;
    if (ppmY <= 0) ppmY = k96;
    d->kind = Kind::Bitmap;
    d->image = img.convertToFormat(QImage::Format_RGB32);
    d->width = img.width() / ppmX / 0.0254 * 1440;
    d->height = img.height() / ppmY / 0.0254 * 1440;
    return Picture(std::move(d));
}

Picture::Kind Picture::kind() const { return data_->kind; }
double Picture::widthTwips() const { return data_->width; }
double Picture::heightTwips() const { return data_->height; }
const std::string& Picture::name() const { return data_->name; }

// ================================================================ Printer

Printer::Printer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Printer::~Printer() = default;

Str Printer::deviceName() const { return s16(impl_->name); }
int32_t Printer::resolutionX() const { return impl_->dpiX; }
int32_t Printer::resolutionY() const { return impl_->dpiY; }

int16_t Printer::copies() const {
    if (!impl_->test.copiesSupported) invalid();
    return impl_->copies;
}
// The count is read when the job opens, so a change after the first output waits for the next job.
void Printer::copies(int16_t n) {
    if (!impl_->test.copiesSupported || n < 1 || n > 9999) invalid();
    impl_->copies = n;
}
int16_t Printer::orientation() const { return impl_->orientation; }
// Accepted with a job open: the page already begun keeps its orientation and the next one takes
// the new value.
void Printer::orientation(int16_t o) {
    if (o != vbPRORPortrait && o != vbPRORLandscape) invalid();
    impl_->orientation = o;
}
int16_t Printer::scaleMode() const { return vbTwips; }
void Printer::scaleMode(int16_t mode) {
    if (mode != vbTwips) invalid();
}
Str Printer::jobName() const { return impl_->jobName; }
void Printer::jobName(const Str& name) { impl_->jobName = name; }

Str Printer::fontName() const { return s16(readBack(*impl_)); }
void Printer::fontName(const Str& family) {
    if (rt::Trim(family).empty()) invalid();
    impl_->fontAsked = family;
    impl_->fontChanged();
}
double Printer::fontSize() const { return impl_->fontSize; }
void Printer::fontSize(double points) {
    // Written as a negation so that NaN is refused as well.
    if (!(points > 0) || points > 2048) invalid();
    impl_->fontSize = points;
    impl_->fontChanged();
}
bool Printer::fontBold() const { return impl_->fontBold; }
void Printer::fontBold(bool bold) {
    impl_->fontBold = bold;
    impl_->fontChanged();
}
bool Printer::fontTransparent() const { return impl_->transparent; }
void Printer::fontTransparent(bool transparent) { impl_->transparent = transparent; }
void Printer::backgroundMode(int32_t mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) invalid();
    impl_->transparent = mode == TRANSPARENT;
}

double Printer::currentX() const { return impl_->x; }
void Printer::currentX(double x) { impl_->x = x; }
double Printer::currentY() const { return impl_->y; }
void Printer::currentY(double y) { impl_->y = y; }

// The text is ignored: the height belongs to the font, so an empty string measures the same. The
// result is in twips because the font's pixel size is.
double Printer::textHeight(const Str&) const { return QFontMetricsF(currentFont(*impl_)).height(); }
double Printer::textWidth(const Str& text) const {
    return QFontMetricsF(currentFont(*impl_)).horizontalAdvance(q(text));
}

void Printer::print(const Str& text) {
    Impl& p = *impl_;
    const QFont& f = currentFont(p);
    const QFontMetricsF fm(f);
    // An empty text opens no job and makes no page; it just moves the cursor down a line.
    if (!text.empty()) {
        Job* job = output(p);
        // The test looks at the top of the line, so one that begins above the edge and runs past
        // it stays on this page. The new page keeps x and starts at y 0.
        if (job && p.y >= job->printableHeight()) {
            // Nothing of it would show: it starts the next page instead.
            ++p.pendingBreaks;
            job = output(p);
            p.y = 0;
        }
        const QString s = q(text);
        if (QPainter* pt = job ? job->painter() : nullptr) {
            if (!p.transparent) pt->fillRect(QRectF(p.x, p.y, fm.horizontalAdvance(s), fm.height()), Qt::white);
            pt->setFont(f);
            pt->setPen(Qt::black);
            pt->drawText(QPointF(p.x, p.y + fm.ascent()), s);
        }
        if (p.recorder)
            p.record("text x=" + num(p.x) + " y=" + num(p.y) + " font=" + quoted(s16(readBack(p))) +
                     " size=" + num(p.fontSize) + " bold=" + (p.fontBold ? "1" : "0") +
                     " opaque=" + (p.transparent ? "0" : "1") + " " + quoted(text));
    }
    p.x = 0;
    p.y += fm.height();
}

void Printer::paintPicture(const Picture& picture, double x, double y, int32_t rasterOp) {
    Impl& p = *impl_;
    if (rasterOp != vbSrcCopy && rasterOp != vbSrcAnd) invalid();
    const Picture::Data& d = picture.data();
    Job* job = output(p);
    const bool andOp = rasterOp == vbSrcAnd;
    // A damaged metafile draws what comes before the damage, then fails.
    std::string damage;
    if (QPainter* pt = job ? job->painter() : nullptr) {
        const QRectF to(x, y, d.width, d.height);
        if (!andOp) {
            if (d.kind == Picture::Kind::Metafile) {
                const wmf::PlayResult r = wmf::play(d.bytes, *pt, to);
                if (!r.ok) damage = r.error;
            } else {
                pt->drawImage(to, d.image);
            }
        } else if (job->raster()) {
            // Pixel for pixel on the page's own grid.
            const QRectF dev = pt->transform().mapRect(to);
            // Position and size are rounded to whole pixels, at least one each way: 100 twips at
            // 300 dpi are 20.8 and become 21.
            const QRect px(static_cast<int>(std::lround(dev.left())), static_cast<int>(std::lround(dev.top())),
                           std::max(1, static_cast<int>(std::lround(dev.width()))),
                           std::max(1, static_cast<int>(std::lround(dev.height()))));
            const QImage img = rendered(d, px.width(), px.height(), damage);
            pt->save();
            // px is in device pixels, so the twip scaling must be off for the image to land one to
            // one.
            pt->resetTransform();
            // White in the picture leaves the page as it was, and black turns it black.
            pt->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
            pt->drawImage(px.topLeft(), img);
            pt->restore();
        } else {
            // A vector page has no AND: white is left out, the rest drawn
            // over, at 300 dpi and only where the page is.
            const double scale = 300.0 / 1440;
            const int w = std::max(1, static_cast<int>(std::lround(d.width * scale)));
            const int h = std::max(1, static_cast<int>(std::lround(d.height * scale)));
            // Taken from the rounded sizes, so the whole image spans the picture exactly; 600
            // pixels over 2880 twips give 0.2083 per twip.
            const double kx = w / d.width, ky = h / d.height;
            const QPaintDevice* dev = pt->device();
            const QRectF page = pt->transform().inverted().mapRect(QRectF(0, 0, dev->width(), dev->height()));
            const QRectF shown = (to & page).translated(-to.topLeft());
            // Rounds outward so that pixels cut by the page edge are included, then clips to the
            // image. With 0.2083, 100 to 1000 twips cover pixels 20 to 208; the 1 is taken off
            // because these QRect corners are inclusive.
            const QRect part =
                QRect(QPoint(static_cast<int>(std::floor(shown.left() * kx)), static_cast<int>(std::floor(shown.top() * ky))),
                      QPoint(static_cast<int>(std::ceil(shown.right() * kx)) - 1,
                             static_cast<int>(std::ceil(shown.bottom() * ky)) - 1)) &
                QRect(0, 0, w, h);
            if (shown.isEmpty() || part.isEmpty()) {
                // Off the page: played on a speck all the same, to tell a damaged file.
                if (d.kind == Picture::Kind::Metafile) rendered(d, 1, 1, damage);
            } else {
                // Worked back from whole pixels, not from shown, so the part keeps the picture's
                // scale and place: pixel 20 begins at 96 twips.
                const QRectF partTo(to.left() + part.left() / kx, to.top() + part.top() / ky, part.width() / kx,
                                    part.height() / ky);
                pt->drawImage(partTo, whiteClear(renderedPart(d, w, h, part, damage)));
            }
        }
    } else if (job && d.kind == Picture::Kind::Metafile) {
        // Nothing to draw on: played on a speck, to tell a damaged file.
        rendered(d, 1, 1, damage);
    }
    // Written before the error below is raised, so a damaged picture also has its line.
    if (p.recorder)
        p.record("picture x=" + num(x) + " y=" + num(y) + " w=" + num(d.width) + " h=" + num(d.height) +
                 " kind=" + (d.kind == Picture::Kind::Metafile ? "wmf" : "bitmap") + " op=" + (andOp ? "and" : "copy") +
                 " file=" + quoted(d.name));
    if (!damage.empty()) rt::raise(481, rt::fromUtf8("Invalid picture: " + damage));
}

void Printer::newPage() {
    ++impl_->pendingBreaks;
    impl_->x = impl_->y = 0;
}

void Printer::endDoc() {
    Impl& p = *impl_;
    // Breaks with no output after them are forgotten, and the cursor goes home, whether or not a
    // job is open.
    p.pendingBreaks = 0;
    p.x = p.y = 0;
    if (p.jobFailed) {
        // Cleared before raising, so the next output tries to open a job afresh.
        p.jobFailed = false;
        // The job's own failure, already worded as a printer error.
        const std::string why = std::move(p.jobError);
        rt::raise(482, rt::fromUtf8(why));
    }
    if (!p.job) return;
    // Taken out of the printer first: whichever way the ending goes, the printer is ready for a
    // new job, and the old one is destroyed on leaving.
    std::unique_ptr<Job> job = std::move(p.job);
    const int32_t pages = p.page;
    p.page = 0;
    try {
        if (p.test.failEndDoc) {
            job->abandon();
            rt::raise(482);
        }
        job->finish();
    } catch (...) {
        p.record("end failed");
        throw;
    }
    p.record("end pages=" + std::to_string(pages));
}

bool Printer::jobOpen() const { return static_cast<bool>(impl_->job); }

// ================================================================ the list

std::vector<PrinterRef> printers() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.m);
    // Later calls ask the spooler again; the first leaves that to build(), so it is not asked
    // twice. While a test list is in force the spooler is left alone.
    if (r.built && !r.testing) refresh(r);
    build(r);
    return r.list();
}

PrinterRef currentPrinter() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.m);
    build(r);
    return r.current();
}

void setCurrentPrinter(const PrinterRef& printer) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.m);
    build(r);
    // Compares the objects, not their names, so a printer of a list not in force, or nullptr, is
    // refused.
    for (const PrinterRef& p : r.list())
        if (p == printer) {
            r.current() = p;
            return;
        }
    rt::raise(5);
}

// ================================================================ tests

struct TestPrinters::Saved {
    bool testing = false;
    std::vector<PrinterRef> test;
    PrinterRef current;
    std::shared_ptr<Recorder> recorder;
};

TestPrinters::TestPrinters(std::vector<TestPrinter> list) : saved_(std::make_unique<Saved>()) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.m);
    build(r);
    *saved_ = Saved{r.testing, r.test, r.testCurrent, r.recorder};
    r.testing = true;
    r.test.clear();
    // A recorder of its own, shared by the printers of this set, keeps an enclosing set's lines
    // apart.
    r.recorder = std::make_shared<Recorder>();
    for (const TestPrinter& t : list) {
        auto impl = std::make_unique<Printer::Impl>();
        impl->kind = t.raster ? Kind::Raster : Kind::Recording;
        impl->name = q(t.name);
        impl->test = t;
        impl->dpiX = impl->dpiY = t.raster ? t.dpi : 600;
        impl->recorder = r.recorder;
        r.test.push_back(std::make_shared<Printer>(std::move(impl)));
    }
    r.testCurrent = r.test.empty() ? nullptr : r.test.front();
}

TestPrinters::~TestPrinters() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.m);
    // Must come before the list is put back, or the loop would reach the wrong printers. Nested
    // objects have to go in reverse order, since each restores what it found.
    for (const PrinterRef& p : r.test)
        if (p->impl().job) p->impl().job->abandon();
    r.testing = saved_->testing;
    r.test = std::move(saved_->test);
    r.testCurrent = std::move(saved_->current);
    r.recorder = std::move(saved_->recorder);
}

std::vector<std::string> TestPrinters::lines() const {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.m);
    return r.recorder ? r.recorder->lines : std::vector<std::string>{};
}

std::string TestPrinters::text() const {
    std::string out;
    // lines() takes the lock itself, so it must not be held here.
    for (const std::string& l : lines()) out += l + "\n";
    return out;
}

void TestPrinters::clear() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.m);
    if (r.recorder) r.recorder->lines.clear();
}

std::vector<PageImage> TestPrinters::pages(const Str& printer) const {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.m);
    // The first printer of that name answers, with a copy. The pages are empty until a job has
    // ended, and stay so for a recording printer.
    for (const PrinterRef& p : r.test)
        if (p->deviceName() == printer) return p->impl().lastPages;
    return {};
}

}  // namespace print
