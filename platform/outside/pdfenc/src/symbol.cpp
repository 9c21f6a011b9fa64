#include "symbol.h"

#include <zint.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <memory>

namespace pdfenc {

namespace {

// Start, left and right row indicators and stop take 69 modules; each data
// column 17.
int symbolWidth(int columns) { return 69 + 17 * columns; }

struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
using SymbolPtr = std::unique_ptr<zint_symbol, SymbolDeleter>;

// Where one block sits in its file: count 0 for a plain symbol.
struct Place {
    int index = 1;  // 1-based
    int count = 0;
    const std::string* fileId = nullptr;
};

// One encoding attempt.  Fits=false when the data does not fit the symbol as
// set: zint says too long, or would have added rows (a warning that
// WARN_FAIL_ALL turns into a refusal).
struct Attempt {
    bool fits = false;
    bool failed = false;  // anything else: not a question of size
};

Attempt encode(std::span<const uint8_t> data, const Geometry& g, const Place& place, Raster* out) {
    Attempt result;
    if (data.empty() || data.size() > kMaxBlockBytes) {
        result.failed = true;
        return result;
    }
    SymbolPtr s(ZBarcode_Create());
    if (!s) {
        result.failed = true;
        return result;
    }
    s->symbology = BARCODE_PDF417;
    s->input_mode = DATA_MODE;
    s->option_1 = g.eccLevel;
    s->option_2 = g.columns;
    s->option_3 = g.rows;
    s->warn_level = WARN_FAIL_ALL;
    if (place.count > 0) {
        s->structapp.index = place.index;
        s->structapp.count = place.count;
        std::snprintf(s->structapp.id, sizeof s->structapp.id, "%s", place.fileId->c_str());
    }
    int rc = ZBarcode_Encode(s.get(), data.data(), static_cast<int>(data.size()));
    if (rc == ZINT_ERROR_TOO_LONG || rc == ZINT_ERROR_INVALID_OPTION || rc == ZINT_WARN_INVALID_OPTION)
        return result;
    if (rc != 0) {
        result.failed = true;
        return result;
    }
    // Whatever zint did, a symbol of another size is not the one asked for.
    if (s->rows != g.rows || s->width != symbolWidth(g.columns)) return result;
    result.fits = true;
    if (out) {
        out->rows = s->rows;
        out->width = s->width;
        out->dark.assign(static_cast<size_t>(s->rows) * s->width, 0);
        for (int y = 0; y < s->rows; ++y)
            for (int x = 0; x < s->width; ++x)
                out->dark[static_cast<size_t>(y) * s->width + x] = (s->encoded_data[y][x >> 3] >> (x & 7)) & 1;
    }
    return result;
}

struct EncoderFailed {};

bool fits(std::span<const uint8_t> data, const Geometry& g, const Place& place) {
    Attempt a = encode(data, g, place, nullptr);
    if (a.failed) throw EncoderFailed{};
    return a.fits;
}

// The longest prefix of `rest` (at most `cap` bytes) that fits as a block
// that is not the last, searched from `hint`: widen a bracket, then halve it.
// Returns 0 when not even one byte fits.
size_t longestFit(std::span<const uint8_t> rest, size_t cap, size_t hint, const Geometry& g,
                  const Place& place) {
    auto ok = [&](size_t n) { return fits(rest.first(n), g, place); };
    size_t lo = 0;        // known to fit (0 trivially)
    size_t hi = cap + 1;  // known not to fit (past the cap by definition)
    size_t probe = std::clamp<size_t>(hint, 1, cap);
    size_t step = 8;
    if (ok(probe)) {
        lo = probe;
        while (lo < cap) {
            size_t q = std::min(cap, lo + step);
            if (!ok(q)) {
                hi = q;
                break;
            }
            lo = q;
            step *= 2;
        }
    } else {
        hi = probe;
        while (hi > 1) {
            size_t q = hi > step ? hi - step : 1;
            if (ok(q)) {
                lo = q;
                break;
            }
            hi = q;
            step *= 2;
        }
    }
    while (hi - lo > 1) {
        size_t mid = lo + (hi - lo) / 2;
        if (ok(mid))
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

}  // namespace

bool resolveRowsColumns(int rows, int columns, int& outRows, int& outColumns) {
    if (rows < 0 || columns < 0 || (rows == 0 && columns == 0)) return false;
    if (rows == 0) rows = std::min(kMaxRows, kMaxCodewords / columns);
    if (columns == 0) columns = std::min(kMaxColumns, kMaxCodewords / rows);
    if (rows < kMinRows || rows > kMaxRows || columns < 1 || columns > kMaxColumns) return false;
    if (rows * columns > kMaxCodewords) return false;
    outRows = rows;
    outColumns = columns;
    return true;
}

int nearestEccLevel(int codewords, int percent) {
    // Compare 100 x the distances to stay in whole numbers.
    const long target = static_cast<long>(codewords) * percent;
    int best = 0;
    long bestDistance = -1;
    for (int level = 0; level <= 8; ++level) {
        long distance = std::labs(100L * (2L << level) - target);
        if (bestDistance < 0 || distance <= bestDistance) {
            best = level;
            bestDistance = distance;
        }
    }
    return best;
}

std::string fileIdFor(std::span<const uint8_t> data) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (uint8_t b : data) {
        h ^= b;
        h *= 16777619u;
    }
    char id[8];
    std::snprintf(id, sizeof id, "%03u%03u", static_cast<unsigned>(h % 900), static_cast<unsigned>((h / 900) % 900));
    return id;
}

Status splitInput(std::span<const uint8_t> data, const Geometry& g, bool macro, Split& out) {
    out = Split{};
    if (data.empty()) return Status::DoesNotFit;
    // Numeric compaction packs under three digits per codeword: no block can
    // hold more bytes than that, nor than zint can safely be given.
    const size_t maxPerBlock = std::min(kMaxBlockBytes, static_cast<size_t>(3) * g.rows * g.columns);
    try {
        if (data.size() <= maxPerBlock && fits(data, g, Place{})) {
            out.blocks.push_back({0, data.size()});
            return Status::Ok;
        }
        if (!macro) return Status::DoesNotFit;

        Split split;
        split.fileId = fileIdFor(data);
        // The segment count takes the same room whatever its value, so the
        // largest stands in while the real one is unknown.
        Place middle{1, static_cast<int>(kMaxBlocks), &split.fileId};
        size_t offset = 0;
        size_t hint = std::min(maxPerBlock, static_cast<size_t>(g.rows) * g.columns);
        for (;;) {
            const size_t index = split.blocks.size() + 1;
            if (index > kMaxBlocks) return Status::TooManyBlocks;
            std::span<const uint8_t> rest = data.subspan(offset);
            if (index >= 2 && rest.size() <= maxPerBlock) {
                Place last{static_cast<int>(index), static_cast<int>(index), &split.fileId};
                if (fits(rest, g, last)) {
                    split.blocks.push_back({offset, rest.size()});
                    break;
                }
            }
            middle.index = static_cast<int>(index);
            // Leave at least a byte for the last block, which alone carries
            // the terminator.
            size_t cap = std::min(rest.size() - 1, maxPerBlock);
            size_t n = cap == 0 ? 0 : longestFit(rest, cap, hint, g, middle);
            if (n == 0) return Status::DoesNotFit;
            split.blocks.push_back({offset, n});
            offset += n;
            hint = n;
        }
        // Prove every block with its real count before anyone relies on it.
        for (size_t i = 0; i < split.blocks.size(); ++i) {
            Raster unused;
            Status st = encodeBlock(data, g, split, i, unused);
            if (st != Status::Ok) return st == Status::DoesNotFit ? Status::EncoderError : st;
        }
        out = std::move(split);
        return Status::Ok;
    } catch (const EncoderFailed&) {
        return Status::EncoderError;
    }
}

Status encodeBlock(std::span<const uint8_t> data, const Geometry& g, const Split& split, size_t index,
                   Raster& out) {
    if (index >= split.blocks.size()) return Status::EncoderError;
    const Block& b = split.blocks[index];
    if (b.offset > data.size() || b.size > data.size() - b.offset) return Status::EncoderError;
    Place place;
    if (split.blocks.size() > 1) {
        place.index = static_cast<int>(index + 1);
        place.count = static_cast<int>(split.blocks.size());
        place.fileId = &split.fileId;
    }
    Attempt a = encode(data.subspan(b.offset, b.size), g, place, &out);
    if (a.failed) return Status::EncoderError;
    return a.fits ? Status::Ok : Status::DoesNotFit;
}

}  // namespace pdfenc
