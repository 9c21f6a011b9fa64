// The jobs of each kind of printer: a PDF file, a CUPS queue, pages in
// memory, or nothing but the recording.
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "impl.h"
#include "rt/error.h"
#include "rt/text.h"

namespace print {

namespace {

namespace fs = std::filesystem;

// A4, the size of every page of the print-to-file printer and of the test
// printers, in twips.
constexpr double kA4Width = 210 / 25.4 * 1440;
// With the width above, the page is 11905.5 by 16837.8 twips, left unrounded so that the raster
// job rounds once, after scaling.
constexpr double kA4Height = 297 / 25.4 * 1440;

QPageLayout::Orientation qtOrientation(int16_t o) {
    return o == vbPRORLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

[[noreturn]] void fail(const std::string& why) { rt::raise(482, rt::fromUtf8("Printer error: " + why)); }

// A job's name as part of a file name: letters, digits and a few marks.
std::string fileBase(const Str& job) {
    // Each UTF-16 unit outside the kept set becomes one underscore: "A/B 1" gives "A_B 1". The
    // result is cut at 64 characters, then leading dots and spaces go, so the name cannot be that
    // of a hidden file. Nothing left gives "job".
    std::string out;
    for (char16_t c : rt::Trim(job)) {
        const bool keep = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
                          c == u'-' || c == u'_' || c == u'.' || c == u' ';
        out += keep ? static_cast<char>(c) : '_';
        if (out.size() >= 64) break;
    }
    while (!out.empty() && (out.front() == '.' || out.front() == ' ')) out.erase(out.begin());
    return out.empty() ? std::string("job") : out;
}

class PdfJob : public Job {
public:
    // Draws into a hidden temporary file beside the target; finish() gives it the real name. Being
    // in the same folder, it can be linked under that name without crossing file systems. A
    // constructor that throws runs no destructor, so each failure after the file exists calls
    // drop() before fail().
    PdfJob(const Str& jobName, int16_t orientation) : target_(pdfPlace(jobName)) {
        const fs::path t(target_);
        const fs::path dir = t.has_parent_path() ? t.parent_path() : fs::path(".");
        std::string tmpl = (dir / ("." + t.filename().string() + ".XXXXXX")).string();
        fd_ = ::mkstemp(tmpl.data());
        if (fd_ < 0) fail(target_ + ": " + std::strerror(errno));
        // Set once mkstemp() has put the real name into the template, so drop() has nothing to
        // remove before that.
        temp_ = tmpl;
        // mkstemp() makes the file accessible to its owner alone. The umask is read by setting it
        // and putting it back; with 022 the file becomes 0644, as an ordinary new file would.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd_, 0666 & ~mask);
        if (!file_.open(fd_, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
            drop();
            fail(target_ + ": cannot write");
        }
        writer_ = std::make_unique<QPdfWriter>(&file_);
        // At 1440 units per inch with no margins, one painter unit is one twip, so this painter
        // needs no scaling.
        writer_->setResolution(1440);
        writer_->setTitle(QString::fromStdU16String(jobName));
        writer_->setCreator(QStringLiteral("Modelo 817"));
        writer_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), qtOrientation(orientation), QMarginsF()));
        if (!painter_.begin(writer_.get())) {
            drop();
            fail(target_ + ": cannot draw");
        }
        // Bitmaps (barcodes above all) keep every pixel: no JPEG.
        painter_.setRenderHint(QPainter::LosslessImageRendering);
    }
    ~PdfJob() override { drop(); }

    QPainter* painter() override { return &painter_; }
    void nextPage(int16_t orientation) override {
        writer_->setPageOrientation(qtOrientation(orientation));
        writer_->newPage();
    }
    double printableHeight() const override {
        return writer_->pageLayout().fullRect(QPageLayout::Point).height() * 20;
    }
    void finish() override {
        // The order matters: ending the painter writes the rest of the PDF, flush() hands it to
        // the system, and the error is read before close(). DontCloseHandle keeps the descriptor
        // open through file_.close(), so fsync() can still run on it before the file gets its
        // name.
        const bool drawn = painter_.end();
        // A write refused on the way (a full disk) leaves its mark only on
        // the file object; closing would clear it.
        const bool whole = file_.flush() && file_.error() == QFileDevice::NoError;
        file_.close();
        if (!drawn || !whole || ::fsync(fd_) != 0 || ::close(fd_) != 0) {
            fd_ = -1;
            drop();
            fail(target_ + ": cannot write");
        }
        // Closed above; without this, a drop() inside publish() would close the same number again.
        fd_ = -1;
        publish();
    }
    void abandon() override { drop(); }

private:
    // Gives the finished file its name; a name taken already is never
    // replaced: the next free one is used.
    void publish() {
        const fs::path t(target_);
        const std::string stem = (t.parent_path() / t.stem()).string();
        const std::string ext = t.extension().string();
        for (int n = 1; n < 10000; ++n) {
            const std::string name = n == 1 ? target_ : stem + "-" + std::to_string(n) + ext;
            // link() fails with EEXIST rather than replacing a file, so testing and taking the
            // name are one step. With out.pdf taken, out-2.pdf is tried next, and so on up to
            // 9999.
            if (::link(temp_.c_str(), name.c_str()) == 0) {
                ::unlink(temp_.c_str());
                temp_.clear();
                return;
            }
            if (errno != EEXIST) {
                // Worded before drop(), whose system calls may change errno.
                const std::string why = std::strerror(errno);
                drop();
                fail(name + ": " + why);
            }
        }
        drop();
        fail(target_ + ": no free name");
    }
    // Can run repeatedly, since both members are reset. After publish() temp_ is empty, so the
    // destructor leaves the finished file alone.
    void drop() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        if (!temp_.empty()) ::unlink(temp_.c_str());
        temp_.clear();
    }

    std::string target_, temp_;
    int fd_ = -1;
    QFile file_;
    std::unique_ptr<QPdfWriter> writer_;
    // Declared last so that it is destroyed first, while the writer it paints on still exists.
    QPainter painter_;
};

class CupsJob : public Job {
public:
    CupsJob(const Printer::Impl& p) : printer_(QPrinter::HighResolution) {
        printer_.setPrinterName(p.name);
        printer_.setOutputFormat(QPrinter::NativeFormat);
        printer_.setDocName(QString::fromStdU16String(p.jobName));
        printer_.setCopyCount(p.copies);
        printer_.setPageOrientation(qtOrientation(p.orientation));
        // Puts the painter's origin at the corner of the printable area instead of the paper's, as
        // the twip coordinates expect.
        printer_.setFullPage(false);
        if (!printer_.isValid() || !painter_.begin(&printer_)) fail(p.name.toStdString() + ": cannot print");
        painter_.setRenderHint(QPainter::LosslessImageRendering);
        // At 600 dots per inch the factor is 0.4167, so 1440 twips cover 600 dots.
        const double res = printer_.resolution();
        painter_.scale(res / 1440, res / 1440);
    }
    QPainter* painter() override { return &painter_; }
    void nextPage(int16_t orientation) override {
        printer_.setPageOrientation(qtOrientation(orientation));
        printer_.newPage();
    }
    double printableHeight() const override {
        return printer_.pageLayout().paintRect(QPageLayout::Point).height() * 20;
    }
    void finish() override {
        if (!painter_.end()) fail(printer_.printerName().toStdString() + ": the job was not sent");
    }
    void abandon() override {
        if (painter_.isActive()) printer_.abort();
    }

private:
    QPrinter printer_;
    QPainter painter_;
};

class RasterJob : public Job {
public:
    explicit RasterJob(Printer::Impl& p) : p_(p) { start(p.orientation); }
    QPainter* painter() override { return &painter_; }
    bool raster() const override { return true; }
    void nextPage(int16_t orientation) override {
        // The painter must let go of its image before start() appends another: growing the vector
        // may move the images.
        painter_.end();
        start(orientation);
    }
    double printableHeight() const override { return landscape_ ? kA4Width : kA4Height; }
    void finish() override {
        painter_.end();
        p_.lastPages.clear();
        for (const QImage& img : pages_) {
            PageImage page;
            page.width = img.width();
            page.height = img.height();
            page.pixels.resize(static_cast<size_t>(img.width()) * img.height());
            // RGB32 holds four bytes per pixel in the 0xAARRGGBB layout of PageImage, so whole
            // rows can be copied.
            for (int y = 0; y < img.height(); ++y)
                std::memcpy(&page.pixels[static_cast<size_t>(y) * img.width()], img.constScanLine(y),
                            static_cast<size_t>(img.width()) * 4);
            p_.lastPages.push_back(std::move(page));
        }
    }
    void abandon() override { painter_.end(); }

private:
    void start(int16_t orientation) {
        landscape_ = orientation == vbPRORLandscape;
        const double k = p_.dpiX / 1440.0;
        // At 300 dpi a portrait page is 2480 by 3508 pixels.
        const int w = static_cast<int>(std::lround((landscape_ ? kA4Height : kA4Width) * k));
        const int h = static_cast<int>(std::lround((landscape_ ? kA4Width : kA4Height) * k));
        pages_.emplace_back(w, h, QImage::Format_RGB32);
        pages_.back().fill(Qt::white);
        painter_.begin(&pages_.back());
        painter_.setRenderHint(QPainter::Antialiasing, false);
        painter_.scale(k, k);
    }
    // The printer's state owns the job and outlives it, so finish() can leave the pages there.
    Printer::Impl& p_;
    std::vector<QImage> pages_;
    QPainter painter_;
    bool landscape_ = false;
};

class RecordingJob : public Job {
public:
    explicit RecordingJob(int16_t orientation) : landscape_(orientation == vbPRORLandscape) {}
    QPainter* painter() override { return nullptr; }
    void nextPage(int16_t orientation) override { landscape_ = orientation == vbPRORLandscape; }
    double printableHeight() const override { return landscape_ ? kA4Width : kA4Height; }
    void finish() override {}
    void abandon() override {}

private:
    bool landscape_;
};

}  // namespace

std::string pdfPlace(const Str& jobName) {
    const char* set = std::getenv("M817_PDF");
    // Unset or empty means the current folder, so place has a last character to test. A value that
    // is no folder is used as the file name itself; while that file exists, later jobs get
    // numbered names from publish().
    std::string place = set && *set ? set : ".";
    std::error_code ec;
    const bool folder = place.back() == '/' || fs::is_directory(place, ec);
    if (!folder) return place;
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    return (fs::path(place) / (fileBase(jobName) + "_" + stamp + ".pdf")).string();
}

std::unique_ptr<Job> startJob(Printer::Impl& p) {
    ensureQt();
    switch (p.kind) {
    case Kind::Pdf: return std::make_unique<PdfJob>(p.jobName, p.orientation);
    case Kind::Cups: return std::make_unique<CupsJob>(p);
    case Kind::Raster: return std::make_unique<RasterJob>(p);
    case Kind::Recording: break;
    }
    return std::make_unique<RecordingJob>(p.orientation);
}

}  // namespace print
