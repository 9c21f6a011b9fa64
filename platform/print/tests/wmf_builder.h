// Writes small metafiles for the tests: a placeable header, the metafile
// header, the records asked for and the end record.  Pens, brushes and text
// colours are the device's 0x00BBGGRR; bitmap colours are 0xRRGGBB.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace wmftest {

// Collects metafile records in memory and turns them into a complete file on request. Each drawing
// call formats its parameters and passes them through rec() or raw(), which append one finished
// record to body_ and return the builder, so calls chain in playing order. bytes() then puts both
// headers before a copy of that body, so it can be called again after more records are added.
// Created objects have no handles here: select() and remove() take slot numbers, which the caller
// must count as the player assigns them, lowest free slot first.
class Builder {
public:
    // The picture's box in metafile units and the units per inch.
    Builder(int16_t left, int16_t top, int16_t right, int16_t bottom, uint16_t inch, uint16_t objects = 8)
        : box_{left, top, right, bottom}, inch_(inch), objects_(objects) {}

    // A record of a function and its 16-bit words.
    Builder& rec(uint16_t fn, std::initializer_list<int32_t> words) {
        // The words arrive as int32_t so that negative coordinates and values above 32767 fit one
        // list without narrowing. The cast keeps the low 16 bits: -40 is stored as 0xFFD8.
        std::string p;
        for (int32_t w : words) put16(p, static_cast<uint16_t>(w));
        return raw(fn, p);
    }
    // A record with parameter bytes as they are.
    Builder& raw(uint16_t fn, const std::string& params) {
        std::string r;
        // A record's size counts 16-bit words and includes its own header: two words of size and
        // one of function. Five parameter bytes give 3 + 3 = 6 words, which is 12 bytes with the
        // padding byte added below.
        put32(r, static_cast<uint32_t>(3 + (params.size() + 1) / 2));
        put16(r, fn);
        r += params;
        if (params.size() % 2) r += '\0';
        body_ += r;
        return *this;
    }

    // Metafile records hold their parameters in reverse order of the drawing call, so y goes
    // before x here and in the other coordinate records.
    Builder& windowOrg(int16_t x, int16_t y) { return rec(0x020B, {y, x}); }
    Builder& windowExt(int16_t x, int16_t y) { return rec(0x020C, {y, x}); }
    Builder& pen(uint16_t style, int16_t width, uint32_t rgb) {
        // The width is stored as a point, whose unused second half is the 0. The colour follows
        // with its low word first: 0x0000FF becomes 0x00FF, 0x0000.
        return rec(0x02FA, {style, width, 0, static_cast<int32_t>(rgb & 0xFFFF), static_cast<int32_t>(rgb >> 16)});
    }
    Builder& brush(uint16_t style, uint32_t rgb, uint16_t hatch = 0) {
        return rec(0x02FC, {style, static_cast<int32_t>(rgb & 0xFFFF), static_cast<int32_t>(rgb >> 16), hatch});
    }
    Builder& font(int16_t height, int16_t weight, const std::string& face) {
        std::string p;
        // The words are height, width, escapement, orientation and weight. A negative height asks
        // for the em height rather than the cell height.
        for (int16_t w : {height, int16_t(0), int16_t(0), int16_t(0), weight}) put16(p, static_cast<uint16_t>(w));
        // Eight single-byte font attributes, from italic to pitch and family, all left at zero.
        // The face name must start right after them and end with a zero byte.
        p += std::string(8, '\0');
        p += face;
        p += '\0';
        return raw(0x02FB, p);
    }
    Builder& select(uint16_t i) { return rec(0x012D, {i}); }
    Builder& remove(uint16_t i) { return rec(0x01F0, {i}); }
    Builder& moveTo(int16_t x, int16_t y) { return rec(0x0214, {y, x}); }
    Builder& lineTo(int16_t x, int16_t y) { return rec(0x0213, {y, x}); }
    // Bottom, right, top, left: the whole box is reversed, not just each pair.
    Builder& rectangle(int16_t l, int16_t t, int16_t r, int16_t b) { return rec(0x041B, {b, r, t, l}); }
    Builder& ellipse(int16_t l, int16_t t, int16_t r, int16_t b) { return rec(0x0418, {b, r, t, l}); }
    Builder& textColour(uint32_t rgb) {
        return rec(0x0209, {static_cast<int32_t>(rgb & 0xFFFF), static_cast<int32_t>(rgb >> 16)});
    }
    Builder& bkMode(uint16_t m) { return rec(0x0102, {m}); }
    Builder& textAlign(uint16_t a) { return rec(0x012E, {a}); }
    Builder& textOut(int16_t x, int16_t y, const std::string& s) {
        std::string p;
        // The count is the unpadded length. The padding has to be added here, not left to raw(),
        // because y and x follow the string and must start on a word boundary.
        put16(p, static_cast<uint16_t>(s.size()));
        p += s;
        if (s.size() % 2) p += '\0';
        put16(p, static_cast<uint16_t>(y));
        put16(p, static_cast<uint16_t>(x));
        return raw(0x0521, p);
    }
    Builder& save() { return rec(0x001E, {}); }
    // A negative n counts back from the current state, so -1 returns to the latest save().
    Builder& restore(int16_t n) { return rec(0x0127, {n}); }
    // A bottom-up bitmap, rows given top first as palette indices (or RGB
    // for 24 bits), stretched into the destination box.
    Builder& stretchDib(int16_t x, int16_t y, int16_t w, int16_t h, uint16_t bits,
                        const std::vector<uint32_t>& palette, const std::vector<std::vector<uint32_t>>& rows,
                        uint32_t rop = 0x00CC0020) {
        // There must be at least one row, and every row must be at least as long as the first,
        // which sets the width.
        const int32_t height = static_cast<int32_t>(rows.size());
        const int32_t width = static_cast<int32_t>(rows.front().size());
        std::string d;
        // A 40-byte bitmap header. The positive height means bottom-up rows, the zero image size
        // is allowed for uncompressed data, and 3937 pixels per metre is 100 dpi. The colour count
        // is written even at 24 bits, so a reader must step over any palette to find the pixels.
        put32(d, 40);
        put32(d, static_cast<uint32_t>(width));
        put32(d, static_cast<uint32_t>(height));
        put16(d, 1);
        put16(d, bits);
        put32(d, 0);
        put32(d, 0);
        put32(d, 3937);
        put32(d, 3937);
        put32(d, static_cast<uint32_t>(palette.size()));
        put32(d, 0);
        for (uint32_t c : palette) {
            // Palette entries are blue, green, red and a zero byte, so 0xFF0000 is stored as 00 00
            // FF 00.
            d += static_cast<char>(c & 0xFF);
            d += static_cast<char>((c >> 8) & 0xFF);
            d += static_cast<char>((c >> 16) & 0xFF);
            d += '\0';
        }
        // Rows are padded to a multiple of four bytes. Two pixels at 24 bits need 48 bits: (48 +
        // 31) / 32 = 2, times 4 gives 8 bytes, two of them padding.
        const size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
        for (int32_t r = height - 1; r >= 0; --r) {
            std::string row(stride, '\0');
            for (int32_t c = 0; c < width; ++c) {
                const uint32_t v = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
                switch (bits) {
                // The leftmost pixel takes the highest bit: column 0 sets 0x80, column 7 sets
                // 0x01.
                case 1: row[static_cast<size_t>(c / 8)] |= static_cast<char>((v & 1) << (7 - c % 8)); break;
                // Even columns take the high half of the byte, odd columns the low half.
                case 4: row[static_cast<size_t>(c / 2)] |= static_cast<char>((v & 0xF) << (c % 2 ? 0 : 4)); break;
                case 8: row[static_cast<size_t>(c)] = static_cast<char>(v); break;
                default:
                    row[static_cast<size_t>(c) * 3] = static_cast<char>(v & 0xFF);
                    row[static_cast<size_t>(c) * 3 + 1] = static_cast<char>((v >> 8) & 0xFF);
                    row[static_cast<size_t>(c) * 3 + 2] = static_cast<char>((v >> 16) & 0xFF);
                    break;
                }
            }
            d += row;
        }
        std::string p;
        put32(p, rop);
        // After the raster operation come the colour usage, the source height, width, y and x,
        // then the destination height, width, y and x. The source box is always the whole bitmap.
        for (int32_t w16 : {0, height, width, 0, 0, static_cast<int32_t>(h), static_cast<int32_t>(w),
                            static_cast<int32_t>(y), static_cast<int32_t>(x)})
            put16(p, static_cast<uint16_t>(w16));
        p += d;
        return raw(0x0F43, p);
    }

    // The whole file; without the end record when asked.
    std::string bytes(bool endRecord = true) const {
        std::string out;
        put32(out, 0x9AC6CDD7u);
        put16(out, 0);
        for (int16_t v : box_) put16(out, static_cast<uint16_t>(v));
        put16(out, inch_);
        put32(out, 0);
        uint16_t sum = 0;
        // The checksum is the XOR of the ten words before it, so it can be taken only once those
        // 20 bytes are in place. The casts to uint8_t stop bytes of 0x80 and above from being
        // sign-extended into the high half.
        for (size_t i = 0; i < 20; i += 2)
            sum ^= static_cast<uint16_t>(static_cast<uint8_t>(out[i]) | (static_cast<uint8_t>(out[i + 1]) << 8));
        put16(out, sum);
        std::string body = body_;
        if (endRecord) {
            // The end record is a bare header: three words long, function 0.
            put32(body, 3);
            put16(body, 0);
        }
        put16(out, 1);
        put16(out, 9);
        put16(out, 0x0300);
        // The file size is in words and covers this 18-byte header and the records, but not the
        // 22-byte placeable header before it.
        put32(out, static_cast<uint32_t>((18 + body.size()) / 2));
        put16(out, objects_);
        put32(out, 64);
        put16(out, 0);
        return out + body;
    }

    // Little-endian whatever the host. These two are public and static because the tests also use
    // them to append hand-made bytes.
    static void put16(std::string& s, uint16_t v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>(v >> 8);
    }
    static void put32(std::string& s, uint32_t v) {
        put16(s, static_cast<uint16_t>(v & 0xFFFF));
        put16(s, static_cast<uint16_t>(v >> 16));
    }

private:
    // Left, top, right, bottom, in the order the placeable header stores them.
    int16_t box_[4];
    uint16_t inch_;
    uint16_t objects_;
    // Finished records only; the headers and the end record are added in bytes().
    std::string body_;
};

// A BMP file of one bit per pixel; rows top first, 1 is black.
inline std::string bmp1(const std::vector<std::vector<int>>& rows, int32_t ppm) {
    const int32_t h = static_cast<int32_t>(rows.size()), w = static_cast<int32_t>(rows.front().size());
    // One bit per pixel, padded to four bytes: 33 pixels give 64 / 32 = 2, so 8 bytes.
    const size_t stride = ((static_cast<size_t>(w) + 31) / 32) * 4;
    std::string px;
    for (int32_t r = h - 1; r >= 0; --r) {
        std::string row(stride, '\0');
        // The input's 1 is black but palette index 1 is white, so bits are set for the zeros. A
        // row {1, 0} becomes 0x40; padding bits stay clear.
        for (int32_t c = 0; c < w; ++c)
            if (!rows[static_cast<size_t>(r)][static_cast<size_t>(c)]) row[static_cast<size_t>(c / 8)] |= static_cast<char>(0x80 >> (c % 8));
        px += row;
    }
    std::string out = "BM";
    // 62 is where the pixels start: 14 bytes of file header, 40 of bitmap header and two 4-byte
    // palette entries.
    Builder::put32(out, static_cast<uint32_t>(62 + px.size()));
    Builder::put32(out, 0);
    Builder::put32(out, 62);
    Builder::put32(out, 40);
    Builder::put32(out, static_cast<uint32_t>(w));
    Builder::put32(out, static_cast<uint32_t>(h));
    Builder::put16(out, 1);
    Builder::put16(out, 1);
    Builder::put32(out, 0);
    Builder::put32(out, static_cast<uint32_t>(px.size()));
    Builder::put32(out, static_cast<uint32_t>(ppm));
    Builder::put32(out, static_cast<uint32_t>(ppm));
    Builder::put32(out, 2);
    Builder::put32(out, 0);
    // Palette: index 0 black, index 1 white (bit set = white).
    out += std::string("\0\0\0\0", 4);
    out += std::string("\xFF\xFF\xFF\0", 4);
    return out + px;
}

}  // namespace wmftest
