// Printers of a test's own.  While a TestPrinters object lives, the process's
// printer list is the printers it names, in that order, and the first is the
// current printer (an empty list leaves the process without printers).  When
// it goes, the list it replaced comes back (the installed printers, or the
// printers of an enclosing TestPrinters).
//
// A recording printer draws nothing: it writes one line per operation.  A
// raster printer draws its pages into images at a chosen resolution and
// records the same lines.
//
// The recording, one line per operation; positions and sizes in twips from
// the printable area's top-left, numbers as integers when whole, else with
// up to two decimals; texts in double quotes, a quote inside doubled:
//
//   start printer="REC" job="Modelo 817" copies=1
//       the first output opens the job
//   page n=1 orientation=1
//       a page begins (n counts from 1 within the job)
//   text x=1440 y=2880 font="Courier New" size=8 bold=0 opaque=0 "TEXT"
//       a text, its cell's top-left at (x, y); font is the family read back
//   picture x=0 y=0 w=11906 h=16838 kind=wmf op=copy file="KX81701.WMF"
//       a picture at its own size; kind wmf or bitmap, op copy or and
//   end pages=2
//       the job was ended and sent
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "print/api.h"
#include "print/printer.h"

namespace print {

struct TestPrinter {
    TestPrinter(Str printerName = u"REC") : name(std::move(printerName)) {}

    Str name;
    // Draw pages into images (raster) or only record.
    bool raster = false;
    // Pixels per inch of a raster printer (also what resolutionX/Y answer).
    int32_t dpi = 300;
    // Families this printer does not offer: asked for, they read back as the
    // family that prints instead.
    std::vector<Str> missingFonts;
    // Whether the copy count may be set and read.
    bool copiesSupported = true;
    // Whether ending a job fails (raises 482).
    bool failEndDoc = false;

    TestPrinter& rasterAt(int32_t pixelsPerInch) {
        raster = true;
        dpi = pixelsPerInch;
        return *this;
    }
    TestPrinter& lacking(const Str& family) {
        missingFonts.push_back(family);
        return *this;
    }
    TestPrinter& withoutCopies() {
        copiesSupported = false;
        return *this;
    }
    TestPrinter& failingEndDoc() {
        failEndDoc = true;
        return *this;
    }
};

// One page of a raster printer: 0xAARRGGBB pixels, row by row.
struct PageImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

class PRINT_API TestPrinters {
public:
    explicit TestPrinters(std::vector<TestPrinter> printers = {TestPrinter{}});
    ~TestPrinters();
    TestPrinters(const TestPrinters&) = delete;
    TestPrinters& operator=(const TestPrinters&) = delete;

    // Every line recorded so far, by every printer of the set, in order.
    std::vector<std::string> lines() const;
    // The same joined, each line ended by "\n".
    std::string text() const;
    void clear();

    // The pages of the last job a raster printer ended.
    std::vector<PageImage> pages(const Str& printer) const;

private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
};

}  // namespace print
