/*
 * Decodes an imploded stream piece by piece. Code tables are expanded up front so that one lookup
 * on the next stream bits yields a symbol and its code length. The decoding loop makes room in the
 * output window, refills the bit buffer once, then reads one token: a literal goes straight into
 * the window, a match is copied from bytes already there. The window hands its older bytes to the
 * sink when full and the rest after the end marker. The vector overload runs the same loop with a
 * sink that appends.
 */
#include <cstring>
#include <memory>

#include "pkware/implode.h"
#include "tables.h"

namespace pkware {

using namespace detail;

namespace {

// Lookup tables indexed by the next `Bits` stream bits: symbol in the low
// byte, code length above.  The codes are complete, so every entry is set.
template <unsigned Bits, size_t N>
constexpr std::array<uint16_t, size_t{1} << Bits> decodeTable(const std::array<uint8_t, N>& bits,
                                                              const std::array<uint16_t, N>& codes) {
    std::array<uint16_t, size_t{1} << Bits> table{};
    // Codes arrive lowest bit first, so a code owns every index whose low bits equal it. In a
    // 7-bit table a 2-bit code of value 3 fills 3, 7, 11 and so on up to 127.
    for (size_t s = 0; s < N; ++s)
        for (size_t v = codes[s]; v < table.size(); v += size_t{1} << bits[s])
            table[v] = static_cast<uint16_t>(s | (bits[s] << 8));
    return table;
}

constexpr auto kLenTable = decodeTable<7>(kLenBits, kLenCodes);
constexpr auto kDistTable = decodeTable<8>(kDistBits, kDistCodes);
const auto kAsciiTable = decodeTable<kMaxAsciiBits>(kAsciiBits, kAsciiCodes);

class BitReader {
public:
    BitReader(const uint8_t* p, const uint8_t* end) : p_(p), end_(end) {}

    // Keeps at least 57 bits buffered while input lasts.
    void refill() {
        // At 56 bits one more byte still fits, in bits 56 to 63; at 57 its top bit would be lost.
        while (count_ <= 56 && p_ < end_) {
            buf_ |= uint64_t{*p_++} << count_;
            count_ += 8;
        }
    }
    unsigned available() const { return count_; }
    // Bits past the end read as zero; callers check available() first.
    uint32_t peek(unsigned n) const { return static_cast<uint32_t>(buf_ & ((uint64_t{1} << n) - 1)); }
    // Needs n <= count_, or the unsigned count wraps. Zeros shift in from above, which is why
    // missing bits read as zero.
    void drop(unsigned n) {
        buf_ >>= n;
        count_ -= n;
    }

private:
    const uint8_t* p_;
    const uint8_t* end_;
    uint64_t buf_ = 0;
    unsigned count_ = 0;
};

// Output with enough history for the largest dictionary; flushed to the sink
// in large pieces.
class Window {
public:
    explicit Window(const Sink& sink) : sink_(sink), buf_(new uint8_t[kCapacity]) {}

    // Called before each token, so that one match always fits.
    bool makeRoom() {
        // Below this mark a match of kMaxMatch bytes still fits. At 70000 bytes, 65904 go to the
        // sink and the last 4096 move to the front as history.
        if (len_ < kHistory + kChunk) return true;
        if (!sink_(buf_.get(), len_ - kHistory)) return false;
        flushed_ += len_ - kHistory;
        std::memmove(buf_.get(), buf_.get() + len_ - kHistory, kHistory);
        len_ = kHistory;
        return true;
    }
    void put(uint8_t b) { buf_[len_++] = b; }
    bool copy(unsigned dist, unsigned len) {
        // The sum is everything decoded so far. Distances reach 4096 at most, which the kept
        // history covers after a flush.
        if (dist > flushed_ + len_) return false;
        uint8_t* dst = buf_.get() + len_;
        const uint8_t* src = dst - dist;
        if (dist >= len) {
            std::memcpy(dst, src, len);
        } else {
            // Source and destination overlap, so bytes must be copied forward one by one: distance
            // 1 and length 5 repeats the last byte five times.
            for (unsigned i = 0; i < len; ++i) dst[i] = src[i];
        }
        len_ += len;
        return true;
    }
    // The kept history has not been sent yet, so the whole buffer goes out. With empty output the
    // sink is never called.
    bool finish() { return len_ == 0 || sink_(buf_.get(), len_); }

private:
    static constexpr size_t kHistory = 4096;
    static constexpr size_t kChunk = size_t{1} << 16;
    static constexpr size_t kCapacity = kHistory + kChunk + kMaxMatch;

    // Held by reference: the sink must outlive the window.
    const Sink& sink_;
    std::unique_ptr<uint8_t[]> buf_;
    size_t len_ = 0;
    uint64_t flushed_ = 0;
};

}  // namespace

const char* describe(ExplodeStatus status) {
    switch (status) {
        case ExplodeStatus::Ok: return "no error";
        case ExplodeStatus::BadHeader: return "not an imploded stream";
        case ExplodeStatus::Truncated: return "compressed data ends early";
        case ExplodeStatus::BadDistance: return "compressed data refers before its start";
        case ExplodeStatus::SinkFailed: return "output could not be written";
    }
    return "unknown error";
}

ExplodeError::ExplodeError(ExplodeStatus status) : std::runtime_error(describe(status)), status_(status) {}

ExplodeStatus explode(std::span<const uint8_t> stream, const Sink& sink) {
    if (stream.size() < 2) return ExplodeStatus::BadHeader;
    const unsigned mode = stream[0];
    const unsigned dictBits = stream[1];
    if (mode > 1 || dictBits < 4 || dictBits > 6) return ExplodeStatus::BadHeader;
    const bool ascii = mode == 1;

    BitReader in(stream.data() + 2, stream.data() + stream.size());
    Window out(sink);
    for (;;) {
        if (!out.makeRoom()) return ExplodeStatus::SinkFailed;
        in.refill();
        // A whole token fits in 57 bits: flag 1, length 7 + 8, distance 8 + 6.
        if (in.available() < 1) return ExplodeStatus::Truncated;
        const bool match = in.peek(1) != 0;
        in.drop(1);
        if (!match) {
            if (ascii) {
                // The lookup may run on padding zeros near the end of the data; the length check
                // after it rejects a code that is not wholly there.
                const uint16_t e = kAsciiTable[in.peek(kMaxAsciiBits)];
                if (in.available() < (e >> 8u)) return ExplodeStatus::Truncated;
                in.drop(e >> 8u);
                out.put(static_cast<uint8_t>(e));
            } else {
                if (in.available() < 8) return ExplodeStatus::Truncated;
                out.put(static_cast<uint8_t>(in.peek(8)));
                in.drop(8);
            }
            continue;
        }
        const uint16_t le = kLenTable[in.peek(7)];
        if (in.available() < (le >> 8u)) return ExplodeStatus::Truncated;
        in.drop(le >> 8u);
        const unsigned cls = le & 0xFFu;
        if (in.available() < kLenExtra[cls]) return ExplodeStatus::Truncated;
        const unsigned len = kLenBase[cls] + in.peek(kLenExtra[cls]);
        in.drop(kLenExtra[cls]);
        // The end marker is coded as a length and has no distance after it, so this test must come
        // before the distance is read.
        if (len == kEndLength) break;

        const uint16_t de = kDistTable[in.peek(8)];
        if (in.available() < (de >> 8u)) return ExplodeStatus::Truncated;
        in.drop(de >> 8u);
        // With 6 dictionary bits, symbol 5 and low bits 9 give 5 * 64 + 9 + 1 = 330. Length 2 has
        // only two low bits, which limits it to distance 256.
        const unsigned low = len == 2 ? 2 : dictBits;
        if (in.available() < low) return ExplodeStatus::Truncated;
        const unsigned dist = (((de & 0xFFu) << low) | in.peek(low)) + 1;
        in.drop(low);
        if (!out.copy(dist, len)) return ExplodeStatus::BadDistance;
    }
    return out.finish() ? ExplodeStatus::Ok : ExplodeStatus::SinkFailed;
}

std::vector<uint8_t> explode(std::span<const uint8_t> stream) {
    std::vector<uint8_t> out;
    ExplodeStatus st = explode(stream, [&out](const uint8_t* d, size_t n) {
        out.insert(out.end(), d, d + n);
        return true;
    });
    if (st != ExplodeStatus::Ok) throw ExplodeError(st);
    return out;
}

}  // namespace pkware
