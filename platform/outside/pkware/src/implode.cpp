// Compressor: hash-chain match finding and a shortest-path parse over the
// exact bit costs, which the fixed code tables make known in advance.
#include <algorithm>
#include <cstring>
#include <memory>

#include "pkware/implode.h"
#include "tables.h"

namespace pkware {

using namespace detail;

namespace {

// Match finding keeps two hash chains over the window: one keyed by three
// bytes, walked a few steps for the nearest short matches, and one keyed by
// eight bytes, walked at the end of the best match so far ("frontier"), so
// that every candidate seen already agrees on the byte that would make the
// match longer.  Length 2 comes from the last position of each byte pair.
// The depths and the length that ends the parse at a match are where time
// and size meet: on text of many short matches (program source) each step
// past these costs far more time than the few bytes it saves.
constexpr unsigned kShortDepth = 6;
constexpr unsigned kLongDepth = 4;
constexpr unsigned kLongKey = 8;
// A match this long is taken at once: the parse gains little around it.
constexpr unsigned kNiceLength = 12;
// The parse is closed at least this often so its arrays stay small.
constexpr unsigned kBlock = 4096;
constexpr uint32_t kInfinite = 0xFFFFFFFFu;
// Below this the hash tables stay small enough to sit in the cache and to
// clear in no time: a content file is compressed on every barcode.
constexpr size_t kLargeInput = size_t{1} << 20;

class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}

    void put(uint32_t bits, unsigned n) {
        buf_ |= uint64_t{bits} << count_;
        count_ += n;
        if (count_ >= 32) {
            if (pos_ + 4 > out_.size()) out_.resize(out_.size() * 2 + 64);
            for (int i = 0; i < 4; ++i) out_[pos_++] = static_cast<uint8_t>(buf_ >> (8 * i));
            buf_ >>= 32;
            count_ -= 32;
        }
    }
    void finish() {
        while (count_ > 0) {
            if (pos_ + 1 > out_.size()) out_.resize(out_.size() + 8);
            out_[pos_++] = static_cast<uint8_t>(buf_);
            buf_ >>= 8;
            count_ = count_ > 8 ? count_ - 8 : 0;
        }
        out_.resize(pos_);
    }
    void setPosition(size_t pos) { pos_ = pos; }

private:
    std::vector<uint8_t>& out_;
    size_t pos_ = 0;
    uint64_t buf_ = 0;
    unsigned count_ = 0;
};

inline unsigned matchLength(const uint8_t* a, const uint8_t* b, unsigned max) {
    unsigned n = 0;
    while (n + 8 <= max) {
        uint64_t x, y;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        if (x != y) return n + static_cast<unsigned>(__builtin_ctzll(x ^ y)) / 8;
        n += 8;
    }
    while (n < max && a[n] == b[n]) ++n;
    return n;
}

struct Match {
    uint16_t len;
    uint16_t dist;
};

class Imploder {
public:
    Imploder(std::span<const uint8_t> data, bool ascii, unsigned dictBits)
        : data_(data.data()),
          n_(data.size()),
          ascii_(ascii),
          dictBits_(dictBits),
          dictSize_(1u << (dictBits + 6)),
          hashBits_(tableBitsFor(data.size() / 2, data.size() < kLargeInput ? 13 : 15)),
          windowMask_((uint32_t{1} << tableBitsFor(data.size(), 12)) - 1),
          pairs_(new uint32_t[size_t{1} << hashBits_]()),
          shortHead_(new uint32_t[size_t{1} << hashBits_]()),
          longHead_(new uint32_t[size_t{1} << hashBits_]()),
          shortPrev_(new uint32_t[windowMask_ + 1]()),
          longPrev_(new uint32_t[windowMask_ + 1]()) {
        for (unsigned b = 0; b < 256; ++b) litCost_[b] = 1 + (ascii ? kAsciiBits[b] : 8u);
        for (unsigned len = kMinMatch; len <= kMaxMatch; ++len) {
            unsigned c = lengthClass(len);
            lenCost_[len] = static_cast<uint8_t>(1 + kLenBits[c] + kLenExtra[c]);
        }
    }

    std::vector<uint8_t> run() {
        std::vector<uint8_t> out(n_ / 2 + 64);
        out[0] = ascii_ ? 1 : 0;
        out[1] = static_cast<uint8_t>(dictBits_);
        BitWriter bits(out);
        bits.setPosition(2);
        bits_ = &bits;
        parse();
        putMatch(kEndLength, 0);
        bits.finish();
        return out;
    }

private:
    // Small inputs get small tables: clearing them dominates otherwise.
    static unsigned tableBitsFor(size_t n, unsigned most) {
        unsigned b = 8;
        while (b < most && (size_t{1} << b) < n) ++b;
        return b;
    }

    // --- match finding -------------------------------------------------
    // Positions are kept as 32-bit values; unset entries read as position 0,
    // which the byte comparison then checks like any other candidate.

    uint32_t hashPair(size_t i) const {
        return ((uint32_t{data_[i]} | uint32_t{data_[i + 1]} << 8) * 2654435761u) >> (32 - hashBits_);
    }
    uint32_t hashShort(size_t i) const {
        uint32_t v = uint32_t{data_[i]} | uint32_t{data_[i + 1]} << 8 | uint32_t{data_[i + 2]} << 16;
        return (v * 2654435761u) >> (32 - hashBits_);
    }
    uint32_t hashLong(size_t i) const {
        uint64_t v;
        std::memcpy(&v, data_ + i, kLongKey);
        return static_cast<uint32_t>((v * 0x9E3779B97F4A7C15ull) >> (64 - hashBits_));
    }

    void insert(size_t i) {
        const uint32_t pos = static_cast<uint32_t>(i);
        if (i + 2 > n_) return;
        pairs_[hashPair(i)] = pos;
        if (i + 3 > n_) return;
        uint32_t h = hashShort(i);
        shortPrev_[i & windowMask_] = shortHead_[h];
        shortHead_[h] = pos;
        if (i + kLongKey > n_) return;
        h = hashLong(i);
        longPrev_[i & windowMask_] = longHead_[h];
        longHead_[h] = pos;
    }

    // Records (len, dist) when `len` beats the best so far.
    static void record(unsigned len, uint32_t d, unsigned& best, Match* found, unsigned& count) {
        best = len;
        found[count++] = {static_cast<uint16_t>(len), static_cast<uint16_t>(d)};
    }

    void searchShort(size_t i, uint32_t limit, unsigned maxLen, unsigned& best, Match* found, unsigned& count) {
        const uint8_t* cur = data_ + i;
        uint32_t cand = shortHead_[hashShort(i)];
        uint32_t lastDist = 0;
        for (unsigned depth = kShortDepth; depth > 0; --depth) {
            const uint32_t d = static_cast<uint32_t>(i) - cand;
            if (d <= lastDist || d > limit) break;
            lastDist = d;
            const uint8_t* m = cur - d;
            if (m[best] == cur[best] && m[0] == cur[0]) {
                unsigned len = matchLength(m, cur, maxLen);
                if (len > best) {
                    record(len, d, best, found, count);
                    if (len == maxLen) break;
                }
            }
            cand = shortPrev_[cand & windowMask_];
        }
    }

    void searchLong(size_t i, uint32_t limit, unsigned maxLen, unsigned& best, Match* found, unsigned& count) {
        const uint8_t* cur = data_ + i;
        uint32_t nearest = 0;  // a nearer candidate would have been found longer already
        unsigned depth = kLongDepth;
        while (best < maxLen && depth > 0) {
            const unsigned o = best >= kLongKey - 1 ? best - (kLongKey - 1) : 0;
            if (o + kLongKey > maxLen) return;  // the key would run past the data
            // q starts a string equal (by hash) to cur + o; the match starts o before it.
            const size_t at = i + o;
            uint32_t q = longHead_[hashLong(at)];
            uint32_t lastDist = 0;
            const unsigned before = best;
            for (; depth > 0; --depth) {
                const uint32_t d = static_cast<uint32_t>(at) - q;
                if (d <= lastDist || d > limit) return;
                lastDist = d;
                if (d > nearest) {
                    const uint8_t* m = cur - d;
                    if (m[best] == cur[best]) {
                        unsigned len = matchLength(m, cur, maxLen);
                        if (len > best) {
                            record(len, d, best, found, count);
                            nearest = d;
                            break;
                        }
                    }
                }
                q = longPrev_[q & windowMask_];
            }
            if (best == before) return;
        }
    }

    // Fills `found` with matches of increasing length, each at the nearest
    // distance seen giving it, then inserts position i.  Returns the count.
    unsigned find(size_t i, Match* found) {
        unsigned count = 0;
        const size_t avail = n_ - i;
        if (avail >= kMinMatch) {
            const unsigned maxLen = static_cast<unsigned>(std::min<size_t>(avail, kMaxMatch));
            const uint32_t limit = static_cast<uint32_t>(std::min<size_t>(dictSize_, i));
            const uint8_t* cur = data_ + i;
            unsigned best = 1;
            // Length 2 reaches 256 bytes back at most.
            const uint32_t d = static_cast<uint32_t>(i) - pairs_[hashPair(i)];
            if (d >= 1 && d <= std::min<uint32_t>(256, limit) && cur[0] == cur[-int64_t{d}] &&
                cur[1] == cur[1 - int64_t{d}])
                record(2, d, best, found, count);
            best = 2;
            if (avail >= 3) searchShort(i, limit, maxLen, best, found, count);
            if (avail >= kLongKey) searchLong(i, limit, maxLen, best, found, count);
        }
        insert(i);
        return count;
    }

    // --- costs and output ----------------------------------------------

    unsigned distCost(unsigned len, unsigned dist) const {
        unsigned low = len == 2 ? 2 : dictBits_;
        return kDistBits[(dist - 1) >> low] + low;
    }

    void putLiteral(uint8_t b) {
        if (ascii_)
            bits_->put(static_cast<uint32_t>(kAsciiCodes[b]) << 1, 1 + kAsciiBits[b]);
        else
            bits_->put(uint32_t{b} << 1, 9);
    }

    void putMatch(unsigned len, unsigned dist) {
        unsigned c = lengthClass(len);
        uint32_t v = 1u | uint32_t{kLenCodes[c]} << 1;
        unsigned n = 1 + kLenBits[c];
        v |= (len - kLenBase[c]) << n;
        n += kLenExtra[c];
        bits_->put(v, n);
        if (len == kEndLength) return;
        unsigned low = len == 2 ? 2 : dictBits_;
        unsigned d = dist - 1;
        bits_->put(kDistCodes[d >> low] | (d & ((1u << low) - 1)) << kDistBits[d >> low],
                   kDistBits[d >> low] + low);
    }

    // --- parse -----------------------------------------------------------

    // Writes the cheapest path from the block start to block offset `k`.
    void emitPath(size_t start, unsigned k) {
        path_.clear();
        for (unsigned j = k; j > 0; j -= step_[j].len) path_.push_back(j);
        for (auto it = path_.rbegin(); it != path_.rend(); ++it) {
            const Match& s = step_[*it];
            if (s.dist == 0)
                putLiteral(data_[start + *it - 1]);
            else
                putMatch(s.len, s.dist);
        }
    }

    void resetCosts(unsigned upTo) {
        std::fill(cost_, cost_ + upTo + 1, kInfinite);
        cost_[0] = 0;
    }

    void parse() {
        Match found[kMaxMatch + 1];  // lengths strictly increase
        size_t start = 0;  // block start
        unsigned reach = 0;  // highest block offset with a cost
        resetCosts(kBlock + kMaxMatch);
        size_t i = 0;
        while (i < n_) {
            unsigned k = static_cast<unsigned>(i - start);
            if (k >= kBlock) {
                emitPath(start, k);
                start = i;
                resetCosts(reach);
                reach = 0;
                k = 0;
            }
            const unsigned count = find(i, found);
            if (count > 0 && found[count - 1].len >= kNiceLength) {
                const Match m = found[count - 1];
                emitPath(start, k);
                putMatch(m.len, m.dist);
                for (size_t j = i + 1; j < i + m.len; ++j) insert(j);
                i += m.len;
                start = i;
                resetCosts(reach);
                reach = 0;
                continue;
            }
            const uint32_t base = cost_[k];
            {
                uint32_t c = base + litCost_[data_[i]];
                if (c < cost_[k + 1]) {
                    cost_[k + 1] = c;
                    step_[k + 1] = {1, 0};
                }
            }
            unsigned len = kMinMatch;
            for (unsigned f = 0; f < count; ++f) {
                const Match m = found[f];
                // Lengths 2 and 3+ code the distance differently.
                if (len == 2) {
                    if (m.dist <= 256) {
                        const uint32_t c = lenCost_[2] + base + distCost(2, m.dist);
                        if (c < cost_[k + 2]) {
                            cost_[k + 2] = c;
                            step_[k + 2] = {2, m.dist};
                        }
                    }
                    len = 3;
                }
                const uint32_t dc = base + distCost(3, m.dist);
                for (; len <= m.len; ++len) {
                    uint32_t c = lenCost_[len] + dc;
                    if (c < cost_[k + len]) {
                        cost_[k + len] = c;
                        step_[k + len] = {static_cast<uint16_t>(len), m.dist};
                    }
                }
            }
            reach = std::max(reach, k + std::max(len - 1, 1u));
            ++i;
        }
        emitPath(start, static_cast<unsigned>(n_ - start));
    }

    const uint8_t* data_;
    size_t n_;
    bool ascii_;
    unsigned dictBits_;
    unsigned dictSize_;
    unsigned hashBits_;
    uint32_t windowMask_;  // chains cover the window; smaller for small inputs
    std::unique_ptr<uint32_t[]> pairs_;
    std::unique_ptr<uint32_t[]> shortHead_;
    std::unique_ptr<uint32_t[]> longHead_;
    std::unique_ptr<uint32_t[]> shortPrev_;
    std::unique_ptr<uint32_t[]> longPrev_;
    uint8_t litCost_[256];
    uint8_t lenCost_[kMaxMatch + 1] = {};
    uint32_t cost_[kBlock + kMaxMatch + 1];
    Match step_[kBlock + kMaxMatch + 1];
    std::vector<unsigned> path_;
    BitWriter* bits_ = nullptr;
};

}  // namespace

std::vector<uint8_t> implode(std::span<const uint8_t> data, int literalMode, unsigned dictSize) {
    // Positions are 32-bit inside; such inputs never reach a barcode anyway.
    if (data.size() >= 0xFFFF0000u) throw std::length_error("input too large to compress");
    if (literalMode != kBinary && literalMode != kAscii)
        throw std::invalid_argument("literal coding must be 0 (binary) or 1 (ASCII)");
    unsigned dictBits;
    switch (dictSize) {
        case 1024: dictBits = 4; break;
        case 2048: dictBits = 5; break;
        case 4096: dictBits = 6; break;
        default: throw std::invalid_argument("dictionary size must be 1024, 2048 or 4096");
    }
    auto imploder = std::make_unique<Imploder>(data, literalMode == kAscii, dictBits);
    return imploder->run();
}

}  // namespace pkware
