#include "bmp.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pdfenc {

namespace {

constexpr int kQuietModules = 2;
constexpr int kRowModules = 3;

void put16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}

void put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    put16(out, at, v & 0xFFFF);
    put16(out, at + 2, v >> 16);
}

// One pixel line of a row of modules (`dark` null: none dark) in its quiet
// zone.  Light pixels are 1 bits, pushed without a branch on the module:
// dark and light come in no order a processor could guess.  Bits past the
// width stay as they are (0).  Values only, so that the compiler keeps them
// in registers across the byte stores.
void drawLine(const uint8_t* dark, int width, int m, uint8_t* line) {
    const uint32_t light = (1u << m) - 1;  // m light pixels; m is 12 at most (1,200 dpi)
    uint64_t bits = 0;
    int pending = 0;
    auto push = [&](uint32_t value, int count) {
        bits = (bits << count) | value;
        pending += count;
        while (pending >= 8) {
            pending -= 8;
            *line++ = static_cast<uint8_t>(bits >> pending);
        }
    };
    auto module = [&](bool isDark) { push(light & (0u - static_cast<uint32_t>(!isDark)), m); };
    for (int i = 0; i < kQuietModules; ++i) module(false);
    int col = 0;
    if (dark && m == 1) {
        // Eight modules at a time: eight flags, each made 0 or 1, gathered
        // by one multiplication into a byte, the first module highest.
        for (; col + 8 <= width; col += 8) {
            uint64_t flags;
            std::memcpy(&flags, dark + col, 8);
            flags |= flags >> 4;
            flags |= flags >> 2;
            flags |= flags >> 1;
            flags &= 0x0101010101010101ull;
            const uint32_t packed = static_cast<uint32_t>((flags * 0x8040201008040201ull) >> 56);
            push(~packed & 0xFF, 8);
        }
    }
    for (; col < width; ++col) module(dark && dark[col] != 0);
    for (int i = 0; i < kQuietModules; ++i) module(false);
    if (pending > 0) *line = static_cast<uint8_t>(bits << (8 - pending));
}

}  // namespace

int modulePixels(int dpi) {
    long px = std::lround(dpi * 0.25 / 25.4);
    return px < 1 ? 1 : static_cast<int>(px);
}

std::vector<uint8_t> monochromeBmp(const Raster& r, const ImageForm& form) {
    const int m = modulePixels(form.dpi);
    const int rowPx = kRowModules * m;
    const int quietPx = kQuietModules * m;
    const uint32_t width = static_cast<uint32_t>(r.width * m + 2 * quietPx);
    const uint32_t height = static_cast<uint32_t>(r.rows * rowPx + 2 * quietPx);
    const uint32_t stride = ((width + 31) / 32) * 4;
    const uint32_t headerSize = 14 + 40 + 2 * 4;
    const uint32_t imageSize = stride * height;
    const uint32_t ppm = static_cast<uint32_t>(std::lround(form.dpi / 0.0254));

    std::vector<uint8_t> out(headerSize + imageSize, 0);
    out[0] = 'B';
    out[1] = 'M';
    put32(out, 2, headerSize + imageSize);
    put32(out, 10, headerSize);
    put32(out, 14, 40);
    put32(out, 18, width);
    put32(out, 22, height);  // positive: rows bottom-up
    put16(out, 26, 1);       // planes
    put16(out, 28, 1);       // bits per pixel
    put32(out, 30, 0);       // uncompressed
    put32(out, 34, imageSize);
    put32(out, 38, ppm);
    put32(out, 42, ppm);
    put32(out, 46, 2);
    put32(out, 50, 2);
    // Palette: 0 black, 1 white.
    out[58] = out[59] = out[60] = 0xFF;

    // Each row of modules is one pixel line, drawn once and copied rowPx
    // times; the quiet zone is a line with no dark module.
    uint8_t* pixels = out.data() + headerSize;
    auto lineAt = [&](uint32_t top) { return pixels + static_cast<size_t>(height - 1 - top) * stride; };
    drawLine(nullptr, r.width, m, lineAt(0));
    for (uint32_t top = 1; top < height; ++top) {
        const bool quiet = top < static_cast<uint32_t>(quietPx) || top >= height - static_cast<uint32_t>(quietPx);
        if (quiet) std::copy_n(lineAt(0), stride, lineAt(top));
    }
    for (int row = 0; row < r.rows; ++row) {
        const uint32_t top = static_cast<uint32_t>(quietPx + row * rowPx);
        drawLine(r.dark.data() + static_cast<size_t>(row) * r.width, r.width, m, lineAt(top));
        for (int dy = 1; dy < rowPx; ++dy) std::copy_n(lineAt(top), stride, lineAt(top + static_cast<uint32_t>(dy)));
    }
    return out;
}

}  // namespace pdfenc
