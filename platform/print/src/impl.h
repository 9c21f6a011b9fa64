// Inside the printer layer: the printer object's state, its jobs, and the
// process's list.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "print/printer.h"
#include "print/recording.h"

namespace print {

// Makes the process's Qt application object when there is none yet; without
// a display Qt draws offscreen.
void ensureQt();

struct Picture::Data {
    Kind kind = Kind::Bitmap;
    std::string bytes;  // the metafile
    QImage image;       // the bitmap
    double width = 0, height = 0;
    std::string name;
};

// Where the lines of the test printers go.
struct Recorder {
    std::vector<std::string> lines;
};

// One open job.  Coordinates of the painter are twips from the printable
// area's top-left.
class Job {
public:
    virtual ~Job() = default;
    // The painter; nullptr for a printer that only records.
    virtual QPainter* painter() = 0;
    // Starts the next page (the first is started with the job).
    virtual void nextPage(int16_t orientation) = 0;
    // Ends and sends; raises 482 when that fails.
    virtual void finish() = 0;
    // Drops what was drawn (the process ends with the job open).
    virtual void abandon() = 0;
    // Whether pages are raster images (AND is then exact).
    virtual bool raster() const { return false; }
    // Printable height in twips of the current page.
    virtual double printableHeight() const = 0;
};

enum class Kind { Pdf, Cups, Recording, Raster };

struct Printer::Impl {
    Kind kind = Kind::Pdf;
    QString name;
    int32_t dpiX = 1440, dpiY = 1440;
    TestPrinter test;                  // for test printers
    std::shared_ptr<Recorder> recorder;  // for test printers
    std::vector<PageImage> lastPages;    // raster printers: the last job ended

    int16_t copies = 1;
    int16_t orientation = vbPRORPortrait;
    Str jobName;
    Str fontAsked = u"Arial";
    double fontSize = 10;
    bool fontBold = false;
    bool transparent = true;
    double x = 0, y = 0;

    // The font made from the settings above, until one of them changes.
    std::optional<QFont> font;
    std::optional<QString> fontReadBack;

    std::unique_ptr<Job> job;
    bool jobFailed = false;
    std::string jobError;
    int32_t pendingBreaks = 0;
    int32_t page = 0;

    void record(const std::string& line) {
        if (recorder) recorder->lines.push_back(line);
    }
    void fontChanged() {
        font.reset();
        fontReadBack.reset();
    }
};

// Makes the job of a printer at its first output.
std::unique_ptr<Job> startJob(Printer::Impl& p);

// The print-to-file printer's output: the file a job of that name goes to.
std::string pdfPlace(const Str& jobName);

}  // namespace print
