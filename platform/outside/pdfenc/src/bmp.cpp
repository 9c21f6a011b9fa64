#include "bmp.h"

#include <cmath>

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

    uint8_t* pixels = out.data() + headerSize;
    // Start all white (bit 1), then clear the dark modules.
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) pixels[y * stride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    for (int row = 0; row < r.rows; ++row) {
        for (int col = 0; col < r.width; ++col) {
            if (!r.dark[static_cast<size_t>(row) * r.width + col]) continue;
            for (int dy = 0; dy < rowPx; ++dy) {
                uint32_t top = static_cast<uint32_t>(quietPx + row * rowPx + dy);
                uint32_t line = height - 1 - top;
                for (int dx = 0; dx < m; ++dx) {
                    uint32_t x = static_cast<uint32_t>(quietPx + col * m + dx);
                    pixels[line * stride + x / 8] &= static_cast<uint8_t>(~(0x80 >> (x % 8)));
                }
            }
        }
    }
    return out;
}

}  // namespace pdfenc
