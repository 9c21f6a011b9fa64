// Monochrome (1 bit per pixel) BMP files of encoded symbols.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "symbol.h"

namespace pdfenc {

struct ImageForm {
    int dpi = 100;
};

// Pixels per module: the whole number nearest 0.25 mm at the resolution,
// at least one.
int modulePixels(int dpi);

// The BMP of a symbol: rows three modules high, a quiet zone of two modules
// all round, dark modules black (palette entry 0), the resolution in the
// header so that the file prints at its own size.
std::vector<uint8_t> monochromeBmp(const Raster& r, const ImageForm& form);

}  // namespace pdfenc
