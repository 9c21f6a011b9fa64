// The printers of the process: the list of installed printers, the current
// printer, and the printer object the system draws on.
//
// The list, in platform order: every CUPS queue (through Qt Print Support),
// then always the print-to-file printer "PDF", so that a machine without a
// printer still prints.  The PDF printer writes each job into a new file at
// the place the setting M817_PDF names:
//   - a folder (an existing one, or a path ending in "/"): a new file named
//     after the job and the time, "<job>_<yyyymmdd-hhmmss>.pdf";
//   - a file: that file;
//   - unset: the current folder, as for a folder.
// An existing file is never replaced: the job then takes the next free name
// "<name>-2.pdf", "<name>-3.pdf"...  The file is written beside its final
// name and appears whole when the job ends.  Its page is A4 and its
// printable area the whole page; its title is the job name.
//
// The queues are asked for again at each call of printers().  Tests replace
// the list with printers of their own (print/recording.h).
//
// Drawing: positions and sizes are twips (1440 per inch) from the top-left
// corner of the printable area.  Text is placed by the top of its cell.
// Pictures print at their own size.  The job starts with the first output
// (text or picture); newPage asks for a page break that happens before the
// next output, so a job never ends on a blank page; endDoc sends the job,
// and a job with no output writes nothing.
//
// Failures raise rt::Error with the runtime's numbers: 380 for a value a
// setting does not take, 53 for a picture file that is missing, 481 for a
// file that is no picture, 482 for a job that could not be written or sent.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "print/api.h"
#include "rt/path.h"

namespace print {

using Str = std::u16string;

enum : int16_t { vbTwips = 1 };
enum : int16_t { vbPRORPortrait = 1, vbPRORLandscape = 2 };
// Raster operations of paintPicture.
enum : int32_t { vbSrcCopy = 0x00CC0020, vbSrcAnd = 0x008800C6 };
// Background modes of the device context.
enum : int32_t { TRANSPARENT = 1, OPAQUE = 2 };

// A loaded picture: a placeable Windows metafile or a bitmap (BMP, PNG,
// JPEG, GIF), told apart by content, never by the file's extension.
class PRINT_API Picture {
public:
    enum class Kind { Metafile, Bitmap };

    // Loads a host file.  Raises 53 when it is missing or unreadable and 481
    // when it holds no picture this layer draws (a metafile without its
    // placeable header included).
    static Picture loadHost(const std::string& hostPath);
    // The same from bytes; the name is what the recording shows.
    static Picture fromBytes(std::string bytes, const std::string& name);

    Kind kind() const;
    // Own size in twips: a metafile by its header's box and units per inch;
    // a bitmap by its pixels per metre, 96 dpi when it has none.
    double widthTwips() const;
    double heightTwips() const;
    // The name it was loaded under.
    const std::string& name() const;

    struct Data;
    const Data& data() const { return *data_; }

private:
    explicit Picture(std::shared_ptr<const Data> d) : data_(std::move(d)) {}
    std::shared_ptr<const Data> data_;
};

// Loads a picture by the system's path, resolved with the caller's own
// drive map.
PRINT_LOCAL inline Picture LoadPicture(const Str& path) {
    return Picture::loadHost(rt::resolvePath(path));
}

// A printer.  Settings live on the object and stay from job to job.
class PRINT_API Printer {
public:
    struct Impl;
    explicit Printer(std::unique_ptr<Impl> impl);
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // The queue's name, or "PDF".
    Str deviceName() const;
    // Pixels per inch of the device, across and down.
    int32_t resolutionX() const;
    int32_t resolutionY() const;

    // Copies of each page (1 to 9999; the PDF printer writes one).
    int16_t copies() const;
    void copies(int16_t n);
    // vbPRORPortrait or vbPRORLandscape; a change takes effect at the next page.
    int16_t orientation() const;
    void orientation(int16_t o);
    // Only twips are drawn in: any other scale mode raises 380.
    int16_t scaleMode() const;
    void scaleMode(int16_t mode);
    // The name of the next job; callers set it from their application title.
    Str jobName() const;
    void jobName(const Str& name);

    // The font.  fontName reads back the family actually used: the one
    // asked for when it, or its metric twin (Liberation Mono for Courier
    // New and Courier, Liberation Sans for Arial, Liberation Serif for Times
    // New Roman), is what prints; else the family that prints instead.
    Str fontName() const;
    void fontName(const Str& family);
    double fontSize() const;  // points
    void fontSize(double points);
    bool fontBold() const;
    void fontBold(bool bold);
    // Text drawn without filling its cell; the same state as the device
    // context's background mode.
    bool fontTransparent() const;
    void fontTransparent(bool transparent);
    // The device context's background mode (TRANSPARENT or OPAQUE).
    void backgroundMode(int32_t mode);

    // The print position, twips.
    double currentX() const;
    void currentX(double x);
    double currentY() const;
    void currentY(double y);

    // Height of a line and width of a text in the current font, twips.
    double textHeight(const Str& text) const;
    double textWidth(const Str& text) const;

    // Prints the text with the top of its cell at the print position, then
    // moves to the start of the next line (x 0, y one line down).  A text
    // whose cell would start below the printable area goes on a new page.
    void print(const Str& text);
    // Draws a picture at its own size with its top-left corner at (x, y).
    // vbSrcAnd combines it with the page by AND: exact on a raster page; on
    // a PDF white leaves the page as it was and black stays black.  A
    // damaged metafile draws what comes before the damage and raises 481.
    void paintPicture(const Picture& picture, double x, double y, int32_t rasterOp = vbSrcCopy);
    // Asks for a page break before the next output; the print position
    // goes back to the top-left corner.
    void newPage();
    // Ends the job and sends it; nothing when nothing was drawn.  Raises 482
    // when the job could not be written or sent; the job is gone either way.
    void endDoc();
    // Whether a job is open.
    bool jobOpen() const;

    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

using PrinterRef = std::shared_ptr<Printer>;

// The installed printers in platform order (test printers while a test
// replaces the list).
PRINT_API std::vector<PrinterRef> printers();
// The process's current printer: at first the CUPS default queue when there
// is one, else "PDF"; nullptr when the list is empty.
PRINT_API PrinterRef currentPrinter();
// Makes a printer of the list the current one.
PRINT_API void setCurrentPrinter(const PrinterRef& printer);

}  // namespace print
