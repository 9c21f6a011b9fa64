// PDF417 blocks over zint: the symbol's size and error correction, the split
// of a file into blocks and the encoding of one block into modules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pdfenc {

inline constexpr int kMaxCodewords = 928;  // rows x columns of one symbol
inline constexpr int kMinRows = 3;
inline constexpr int kMaxRows = 90;
inline constexpr int kMaxColumns = 30;
inline constexpr size_t kMaxBlocks = 99999;  // segment indexes of one file
// zint 2.11 writes past its own codeword buffer (about 2,700) when the data
// of one attempt needs more, and a byte may cost up to two codewords: no
// attempt, and so no block, is given more bytes than this.
inline constexpr size_t kMaxBlockBytes = 1300;

struct Geometry {
    int rows = 0;
    int columns = 0;
    int eccLevel = 0;  // 2^(level+1) codewords
};

// Rows and columns as set, 0 for the most that fit with the other; false
// when they name no symbol.
bool resolveRowsColumns(int rows, int columns, int& outRows, int& outColumns);

// The level whose codeword count is nearest `percent` % of `codewords`; a tie
// takes the higher level.
int nearestEccLevel(int codewords, int percent);

// Modules of one encoded symbol, row by row; true = dark.
struct Raster {
    int rows = 0;
    int width = 0;
    std::vector<uint8_t> dark;
};

struct Block {
    size_t offset = 0;
    size_t size = 0;
};

// One file's blocks.  A single block is a plain symbol; two or more form a
// sequence under fileId.  The split keeps each block's symbol as the search
// encoded it, so that no block is encoded twice.
struct Split {
    std::vector<Block> blocks;
    std::string fileId;
    std::vector<Raster> images;  // one per block, or none
};

enum class Status {
    Ok,
    DoesNotFit,    // not even the data the rules allow fits the symbol
    TooManyBlocks,
    EncoderError,
};

// Six digits, two groups of three below 900, from the bytes of the file.
std::string fileIdFor(std::span<const uint8_t> data);

// Splits data into blocks of the given symbol: each block holds as many bytes
// as the encoder fits, so the count is exact.  Without macro mode the data
// must fit one block.  Every block is encoded with its place in the
// sequence to prove it, and its symbol kept.
Status splitInput(std::span<const uint8_t> data, const Geometry& g, bool macro, Split& out);

// Encodes block `index` (0-based) of a split, or hands over the symbol the
// split kept.
Status encodeBlock(std::span<const uint8_t> data, const Geometry& g, const Split& split, size_t index,
                   Raster& out);

}  // namespace pdfenc
