#include "symbol.h"

#include <zint.h>

#include <algorithm>
#include <array>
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

// A byte of eight modules as eight flags of 0 or 1.
constexpr auto kUnpacked = [] {
    std::array<std::array<uint8_t, 8>, 256> t{};
    for (unsigned v = 0; v < 256; ++v)
        for (unsigned i = 0; i < 8; ++i) t[v][i] = static_cast<uint8_t>((v >> i) & 1);
    return t;
}();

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
        // zint keeps eight modules a byte, the first in the lowest bit.
        out->dark.resize(static_cast<size_t>(s->rows) * s->width);
        const size_t whole = static_cast<size_t>(s->width) / 8;
        for (int y = 0; y < s->rows; ++y) {
            uint8_t* row = out->dark.data() + static_cast<size_t>(y) * s->width;
            const unsigned char* bits = s->encoded_data[y];
            for (size_t b = 0; b < whole; ++b) std::memcpy(row + 8 * b, kUnpacked[bits[b]].data(), 8);
            for (int x = static_cast<int>(8 * whole); x < s->width; ++x) row[x] = (bits[x >> 3] >> (x & 7)) & 1;
        }
    }
    return result;
}

struct EncoderFailed {};

// The attempts of one block's search.  An attempt that fits costs a whole
// symbol; one that does not costs a few per cent of that, since the encoder
// stops once the data outgrow the symbol.  The largest prefix that fitted
// keeps its symbol.
class BlockSearch {
public:
    BlockSearch(std::span<const uint8_t> rest, const Geometry& g, const Place& place)
        : rest_(rest), g_(g), place_(place) {}

    bool fits(size_t n) {
        Raster r;
        Attempt a = encode(rest_.first(n), g_, place_, &r);
        if (a.failed) throw EncoderFailed{};
        if (a.fits && n > best_) {
            best_ = n;
            image_ = std::move(r);
        }
        return a.fits;
    }

    // The longest prefix (at most `cap` bytes) that fits, searched from
    // `hint`, where it most likely does not fit: step down a byte at a time,
    // then wider; or, when it fits, widen upwards.  Then halve the bracket.
    // 0 when not even one byte fits.
    size_t longest(size_t cap, size_t hint) {
        size_t lo = 0;        // known to fit (0 trivially)
        size_t hi = cap + 1;  // known not to fit (past the cap by definition)
        const size_t probe = std::clamp<size_t>(hint, 1, cap);
        if (fits(probe)) {
            lo = probe;
            for (size_t step = 8; lo < cap; step *= 2) {
                const size_t q = std::min(cap, lo + step);
                if (!fits(q)) {
                    hi = q;
                    break;
                }
                lo = q;
            }
        } else {
            hi = probe;
            for (size_t step = 1, tries = 0; hi > 1; ++tries) {
                const size_t q = hi > step ? hi - step : 1;
                if (fits(q)) {
                    lo = q;
                    break;
                }
                hi = q;
                if (tries >= kSingleSteps) step *= 2;
            }
        }
        while (hi - lo > 1) {
            const size_t mid = lo + (hi - lo) / 2;
            if (fits(mid))
                lo = mid;
            else
                hi = mid;
        }
        return lo;
    }

    Raster take() { return std::move(image_); }

private:
    // Failures are cheap: this many single steps down before they widen.
    static constexpr size_t kSingleSteps = 24;

    std::span<const uint8_t> rest_;
    const Geometry& g_;
    const Place& place_;
    size_t best_ = 0;
    Raster image_;
};

// Bytes of one block when nothing compacts better than bytes (five codewords
// for six bytes), after the error correction and the sequence's control
// block: about what compressed data fit.
size_t byteCapacity(const Geometry& g) {
    const long words = static_cast<long>(g.rows) * g.columns - (2L << g.eccLevel) - 12;
    return words < 1 ? 1 : static_cast<size_t>(words) * 6 / 5;
}

bool textCompactible(uint8_t c) { return (c >= 32 && c <= 126) || c == 9 || c == 10 || c == 13; }

// The bytes a block most likely holds of `rest`: the byte capacity less
// about four bytes for each run of five or more characters that the text
// compaction takes, where the encoder switches compaction and back.  On
// compressed data this comes within a few bytes of the truth.
size_t capacityEstimate(std::span<const uint8_t> rest, const Geometry& g) {
    const size_t plain = byteCapacity(g);
    const size_t window = std::min(rest.size(), plain);
    size_t runs = 0, run = 0;
    for (size_t i = 0; i < window; ++i) {
        if (textCompactible(rest[i])) {
            ++run;
        } else {
            if (run >= 5) ++runs;
            run = 0;
        }
    }
    if (run >= 5) ++runs;
    const size_t cost = runs * 33 / 8;
    return plain > cost + 1 ? plain - cost : 1;
}

// Blocks the rest of the data is likely to take at `perBlock` bytes each.
size_t blocksFor(size_t bytes, size_t perBlock) { return (bytes + perBlock - 1) / std::max<size_t>(perBlock, 1); }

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
        if (data.size() <= maxPerBlock) {
            Raster image;
            Attempt a = encode(data, g, Place{}, &image);
            if (a.failed) return Status::EncoderError;
            if (a.fits) {
                out.blocks.push_back({0, data.size()});
                out.images.push_back(std::move(image));
                return Status::Ok;
            }
        }
        if (!macro) return Status::DoesNotFit;

        Split split;
        split.fileId = fileIdFor(data);
        // The segment count takes the same room whatever its value, so the
        // split does not depend on it; but each symbol carries it.  Blocks
        // are encoded with the count foreseen from the bytes so far, and
        // those foreseen wrong are encoded again at the end.
        std::vector<size_t> countUsed;
        size_t perBlock = byteCapacity(g);
        size_t foreseen = std::max<size_t>(2, blocksFor(data.size(), perBlock));
        size_t offset = 0;
        // Each search starts a little past where the block most likely ends.
        constexpr size_t kMargin = 4;
        for (;;) {
            const size_t index = split.blocks.size() + 1;
            if (index > kMaxBlocks) return Status::TooManyBlocks;
            std::span<const uint8_t> rest = data.subspan(offset);
            if (index >= 2 && rest.size() <= maxPerBlock) {
                Place last{static_cast<int>(index), static_cast<int>(index), &split.fileId};
                Raster image;
                Attempt a = encode(rest, g, last, &image);
                if (a.failed) return Status::EncoderError;
                if (a.fits) {
                    split.blocks.push_back({offset, rest.size()});
                    split.images.push_back(std::move(image));
                    countUsed.push_back(index);
                    break;
                }
            }
            foreseen = std::max(foreseen, index + 1);
            Place middle{static_cast<int>(index), static_cast<int>(std::min(foreseen, kMaxBlocks)), &split.fileId};
            // Leave at least a byte for the last block, which alone carries
            // the terminator.
            const size_t cap = std::min(rest.size() - 1, maxPerBlock);
            BlockSearch search(rest, g, middle);
            const size_t n = cap == 0 ? 0 : search.longest(cap, capacityEstimate(rest, g) + kMargin);
            if (n == 0) return Status::DoesNotFit;
            split.blocks.push_back({offset, n});
            split.images.push_back(search.take());
            countUsed.push_back(static_cast<size_t>(middle.count));
            offset += n;
            perBlock = offset / index;
            foreseen = index + std::max<size_t>(1, blocksFor(data.size() - offset, perBlock));
        }
        // Blocks encoded with a count other than the real one, again.
        for (size_t i = 0; i < split.blocks.size(); ++i) {
            if (countUsed[i] == split.blocks.size()) continue;
            const Block& b = split.blocks[i];
            const Place place{static_cast<int>(i + 1), static_cast<int>(split.blocks.size()), &split.fileId};
            Attempt a = encode(data.subspan(b.offset, b.size), g, place, &split.images[i]);
            if (a.failed || !a.fits) return Status::EncoderError;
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
    if (split.images.size() == split.blocks.size()) {
        out = split.images[index];
        return Status::Ok;
    }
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
