#include "clsMD5.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "rt/error.h"
#include "rt/file.h"
#include "rt/text.h"
#include "rt/lasting.h"

// The finalisation below is not RFC 1321's in every case: a content whose
// last partial block holds 56 bytes or more, or a file whose content is a
// whole number of blocks, digests differently from plain MD5.  Seals made by
// this engine are checked on the receiving side with the same rules and
// stored seals must keep checking, so these rules stay exactly as they are.

namespace {

using Str = std::u16string;

constexpr uint32_t kInit[4] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};

// 80 hexadecimal followed by zeros; its size is part of the rules (a length
// past it is an index error).
constexpr std::array<uint8_t, 73> kPadding = [] {
    std::array<uint8_t, 73> p{};
    p[0] = 0x80;
    return p;
}();

inline uint32_t rotl(uint32_t x, int s) { return (x << s) | (x >> (32 - s)); }

inline uint32_t load32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

int32_t addChecked(int32_t a, int64_t b) {
    int64_t s = int64_t(a) + b;
    if (s > std::numeric_limits<int32_t>::max() || s < std::numeric_limits<int32_t>::min())
        rt::raise(6);
    return int32_t(s);
}

Str decimal(uint32_t word) {
    std::string s = std::to_string(int32_t(word));
    return Str(s.begin(), s.end());
}

}  // namespace

// Each step adds the message word and the constant first and keeps what does
// not need the newest register off the chain through it: the steps run
// back to back at the speed of that chain.  G is (b & d) | (c & ~d), its two
// halves disjoint, so it is added in two parts.
#define MD5_STEP_F(a, b, c, d, x, t, s) \
    a += (x) + (t);                     \
    a += (d) ^ ((b) & ((c) ^ (d)));     \
    a = rotl(a, s) + (b)
#define MD5_STEP_G(a, b, c, d, x, t, s) \
    a += (x) + (t);                     \
    a += ~(d) & (c);                    \
    a += (d) & (b);                     \
    a = rotl(a, s) + (b)
#define MD5_STEP_H(a, b, c, d, x, t, s) \
    a += (x) + (t);                     \
    a += (b) ^ ((c) ^ (d));             \
    a = rotl(a, s) + (b)
#define MD5_STEP_I(a, b, c, d, x, t, s) \
    a += (x) + (t);                     \
    a += (c) ^ ((b) | ~(d));            \
    a = rotl(a, s) + (b)

void clsMD5::transform(const uint8_t* p) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) x[i] = load32(p + 4 * i);
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];

    MD5_STEP_F(a, b, c, d, x[0], 0xd76aa478u, 7);
    MD5_STEP_F(d, a, b, c, x[1], 0xe8c7b756u, 12);
    MD5_STEP_F(c, d, a, b, x[2], 0x242070dbu, 17);
    MD5_STEP_F(b, c, d, a, x[3], 0xc1bdceeeu, 22);
    MD5_STEP_F(a, b, c, d, x[4], 0xf57c0fafu, 7);
    MD5_STEP_F(d, a, b, c, x[5], 0x4787c62au, 12);
    MD5_STEP_F(c, d, a, b, x[6], 0xa8304613u, 17);
    MD5_STEP_F(b, c, d, a, x[7], 0xfd469501u, 22);
    MD5_STEP_F(a, b, c, d, x[8], 0x698098d8u, 7);
    MD5_STEP_F(d, a, b, c, x[9], 0x8b44f7afu, 12);
    MD5_STEP_F(c, d, a, b, x[10], 0xffff5bb1u, 17);
    MD5_STEP_F(b, c, d, a, x[11], 0x895cd7beu, 22);
    MD5_STEP_F(a, b, c, d, x[12], 0x6b901122u, 7);
    MD5_STEP_F(d, a, b, c, x[13], 0xfd987193u, 12);
    MD5_STEP_F(c, d, a, b, x[14], 0xa679438eu, 17);
    MD5_STEP_F(b, c, d, a, x[15], 0x49b40821u, 22);

    MD5_STEP_G(a, b, c, d, x[1], 0xf61e2562u, 5);
    MD5_STEP_G(d, a, b, c, x[6], 0xc040b340u, 9);
    MD5_STEP_G(c, d, a, b, x[11], 0x265e5a51u, 14);
    MD5_STEP_G(b, c, d, a, x[0], 0xe9b6c7aau, 20);
    MD5_STEP_G(a, b, c, d, x[5], 0xd62f105du, 5);
    MD5_STEP_G(d, a, b, c, x[10], 0x02441453u, 9);
    MD5_STEP_G(c, d, a, b, x[15], 0xd8a1e681u, 14);
    MD5_STEP_G(b, c, d, a, x[4], 0xe7d3fbc8u, 20);
    MD5_STEP_G(a, b, c, d, x[9], 0x21e1cde6u, 5);
    MD5_STEP_G(d, a, b, c, x[14], 0xc33707d6u, 9);
    MD5_STEP_G(c, d, a, b, x[3], 0xf4d50d87u, 14);
    MD5_STEP_G(b, c, d, a, x[8], 0x455a14edu, 20);
    MD5_STEP_G(a, b, c, d, x[13], 0xa9e3e905u, 5);
    MD5_STEP_G(d, a, b, c, x[2], 0xfcefa3f8u, 9);
    MD5_STEP_G(c, d, a, b, x[7], 0x676f02d9u, 14);
    MD5_STEP_G(b, c, d, a, x[12], 0x8d2a4c8au, 20);

    MD5_STEP_H(a, b, c, d, x[5], 0xfffa3942u, 4);
    MD5_STEP_H(d, a, b, c, x[8], 0x8771f681u, 11);
    MD5_STEP_H(c, d, a, b, x[11], 0x6d9d6122u, 16);
    MD5_STEP_H(b, c, d, a, x[14], 0xfde5380cu, 23);
    MD5_STEP_H(a, b, c, d, x[1], 0xa4beea44u, 4);
    MD5_STEP_H(d, a, b, c, x[4], 0x4bdecfa9u, 11);
    MD5_STEP_H(c, d, a, b, x[7], 0xf6bb4b60u, 16);
    MD5_STEP_H(b, c, d, a, x[10], 0xbebfbc70u, 23);
    MD5_STEP_H(a, b, c, d, x[13], 0x289b7ec6u, 4);
    MD5_STEP_H(d, a, b, c, x[0], 0xeaa127fau, 11);
    MD5_STEP_H(c, d, a, b, x[3], 0xd4ef3085u, 16);
    MD5_STEP_H(b, c, d, a, x[6], 0x04881d05u, 23);
    MD5_STEP_H(a, b, c, d, x[9], 0xd9d4d039u, 4);
    MD5_STEP_H(d, a, b, c, x[12], 0xe6db99e5u, 11);
    MD5_STEP_H(c, d, a, b, x[15], 0x1fa27cf8u, 16);
    MD5_STEP_H(b, c, d, a, x[2], 0xc4ac5665u, 23);

    MD5_STEP_I(a, b, c, d, x[0], 0xf4292244u, 6);
    MD5_STEP_I(d, a, b, c, x[7], 0x432aff97u, 10);
    MD5_STEP_I(c, d, a, b, x[14], 0xab9423a7u, 15);
    MD5_STEP_I(b, c, d, a, x[5], 0xfc93a039u, 21);
    MD5_STEP_I(a, b, c, d, x[12], 0x655b59c3u, 6);
    MD5_STEP_I(d, a, b, c, x[3], 0x8f0ccc92u, 10);
    MD5_STEP_I(c, d, a, b, x[10], 0xffeff47du, 15);
    MD5_STEP_I(b, c, d, a, x[1], 0x85845dd1u, 21);
    MD5_STEP_I(a, b, c, d, x[8], 0x6fa87e4fu, 6);
    MD5_STEP_I(d, a, b, c, x[15], 0xfe2ce6e0u, 10);
    MD5_STEP_I(c, d, a, b, x[6], 0xa3014314u, 15);
    MD5_STEP_I(b, c, d, a, x[13], 0x4e0811a1u, 21);
    MD5_STEP_I(a, b, c, d, x[4], 0xf7537e82u, 6);
    MD5_STEP_I(d, a, b, c, x[11], 0xbd3af235u, 10);
    MD5_STEP_I(c, d, a, b, x[2], 0x2ad7d2bbu, 15);
    MD5_STEP_I(b, c, d, a, x[9], 0xeb86d391u, 21);

    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
}

#undef MD5_STEP_I
#undef MD5_STEP_H
#undef MD5_STEP_G
#undef MD5_STEP_F

// Copies byte by byte as the rules do: the bytes before the first position
// outside either array are copied, then the index error is raised.
void clsMD5::copyIn(const uint8_t* src, int64_t srcSize, int64_t srcPos, int64_t dstPos,
                    int64_t len) {
    if (len <= 0) return;
    int64_t ok = len;
    if (srcPos < 0 || dstPos < 0) {
        ok = 0;
    } else {
        ok = std::min(ok, std::max<int64_t>(0, srcSize - srcPos));
        ok = std::min(ok, std::max<int64_t>(0, int64_t(buffer_.size()) - dstPos));
    }
    if (ok > 0) std::memcpy(buffer_.data() + dstPos, src + srcPos, size_t(ok));
    if (ok < len) rt::raise(9);
}

void clsMD5::MD5Init() {
    std::copy(std::begin(kInit), std::end(kInit), state_.begin());
    count_ = 0;
}

void clsMD5::MD5Update(int32_t InputLen, const std::vector<uint8_t>& InputBuffer) {
    const uint8_t* src = InputBuffer.data();
    const int64_t srcSize = int64_t(InputBuffer.size());
    int64_t b = count_ % 64;
    const int64_t room = 64 - b;
    count_ = addChecked(count_, InputLen);

    int64_t i = 0;
    if (InputLen >= room) {
        copyIn(src, srcSize, 0, b, room);
        transform(buffer_.data());
        for (i = room; i + 63 < InputLen; i += 64) {
            copyIn(src, srcSize, i, 0, 64);
            transform(buffer_.data());
        }
        b = 0;
    }
    copyIn(src, srcSize, i, b, int64_t(InputLen) - i);
}

void clsMD5::MD5Final() {
    const int64_t bits = int64_t(count_) * 8;
    if (bits > std::numeric_limits<int32_t>::max() || bits < std::numeric_limits<int32_t>::min())
        rt::raise(6);
    const uint32_t low = uint32_t(int32_t(bits));
    const std::vector<uint8_t> lengthField = {uint8_t(low), uint8_t(low >> 8), uint8_t(low >> 16),
                                              uint8_t(low >> 24), 0, 0, 0, 0};
    static const std::vector<uint8_t>& padding =
        *rt::lasting<std::vector<uint8_t>>(kPadding.begin(), kPadding.end());

    const int32_t i = count_ % 64;
    if (i <= 56)
        MD5Update(56 - i, padding);
    else
        MD5Update(120 - count_, padding);  // the whole count, as the stored seals have it
    MD5Update(8, lengthField);
}

std::u16string clsMD5::GetValues() const {
    static const char16_t hex[] = u"0123456789ABCDEF";
    Str out;
    out.reserve(32);
    for (uint32_t w : state_) {
        for (int k = 0; k < 4; ++k) {
            uint8_t byte = uint8_t(w >> (8 * k));
            out += hex[byte >> 4];
            out += hex[byte & 15];
        }
    }
    return out;
}

std::u16string clsMD5::RegisterA() const { return decimal(state_[0]); }
std::u16string clsMD5::RegisterB() const { return decimal(state_[1]); }
std::u16string clsMD5::RegisterC() const { return decimal(state_[2]); }
std::u16string clsMD5::RegisterD() const { return decimal(state_[3]); }

std::u16string clsMD5::strError() const {
    return intError_ == 0 ? Str() : rt::standardDescription(intError_);
}

std::u16string clsMD5::DigestStrToHexStr(const std::u16string& SourceString) {
    MD5Init();
    std::string ansi = rt::toAnsi(SourceString);
    if (ansi.size() > size_t(std::numeric_limits<int32_t>::max())) rt::raise(6);
    std::vector<uint8_t> bytes(ansi.begin(), ansi.end());
    MD5Update(int32_t(bytes.size()), bytes);
    MD5Final();
    return GetValues();
}

int32_t clsMD5::LongLeftRotate(int32_t& value, int32_t& bits) {
    bits = bits % 32;
    uint32_t v = uint32_t(value);
    for (int32_t k = 0; k < bits; ++k) v = rotl(v, 1);
    value = int32_t(v);
    return value;
}

void clsMD5::noteError() { intError_ = int16_t(rt::Err().Number); }

std::u16string clsMD5::DigestFileToHexStr(const std::u16string& FileName,
                                          int32_t p_lngLongitudMarca,
                                          const std::optional<std::u16string>& p_strClave) {
    // Every step is trapped and the next one follows; intError keeps the
    // number of the last step that failed.
    auto step = [this](auto&& body) {
        if (!rt::resume(body)) noteError();
    };
    const int32_t M = p_lngLongitudMarca;
    intError_ = 0;
    strMarcaFichero_.clear();

    int16_t f = 0;
    rt::FileGuard guard;
    step([&] { f = rt::FreeFile(); });
    step([&] {
        rt::Open(FileName, rt::OpenMode::Binary, rt::Access::Read, rt::Lock::Shared, f);
        guard = rt::FileGuard(f);
    });
    MD5Init();

    if (p_strClave) {
        for (size_t j = 0; j < 64; ++j)
            buffer_[j] = j < p_strClave->size() ? uint8_t((*p_strClave)[j] & 0xFF) : 0x20;
        step([&] { count_ = addChecked(count_, 64); });
        transform(buffer_.data());
    }

    int32_t L = 0;
    step([&] { L = addChecked(0, int64_t(rt::LOF(f)) - M); });
    int32_t nb = L / 64;
    const int32_t r = L % 64;
    if (r > 0) ++nb;

    // The blocks before the last are read in large chunks; each is handled as
    // the rules handle one block read into the buffer.
    constexpr int32_t kChunkBlocks = 4096;
    std::string chunk;
    for (int32_t k = 1; k < nb;) {
        const int32_t blocks = std::min(kChunkBlocks, nb - k);
        chunk.assign(size_t(blocks) * 64, '\0');
        size_t got = 0;
        step([&] { got = size_t(rt::Get(f, chunk)); });
        // Blocks read whole whose count cannot overflow go through straight
        // from the chunk, the buffer left holding the last of them as the
        // block-by-block way below would leave it.
        const auto* bytes = reinterpret_cast<const uint8_t*>(chunk.data());
        const int32_t direct =
            std::min({blocks, int32_t(got / 64), (std::numeric_limits<int32_t>::max() - count_) / 64});
        int32_t j = 0;
        for (; j < direct; ++j) transform(bytes + size_t(j) * 64);
        if (direct > 0) {
            count_ += 64 * direct;
            std::memcpy(buffer_.data(), bytes + size_t(direct - 1) * 64, 64);
        }
        for (; j < blocks; ++j) {
            const size_t at = size_t(j) * 64;
            if (got > at) std::memcpy(buffer_.data(), chunk.data() + at, std::min<size_t>(64, got - at));
            step([&] { count_ = addChecked(count_, 64); });
            transform(buffer_.data());
        }
        k += blocks;
    }
    if (nb >= 1) {
        // The last block: counted by what the content holds of it and
        // finalised without being compressed first.
        step([&] {
            std::string last(64, '\0');
            size_t got = size_t(rt::Get(f, last));
            std::memcpy(buffer_.data(), last.data(), got);
        });
        step([&] { count_ = addChecked(count_, r == 0 ? 64 : r); });
        step([&] { MD5Final(); });
    }
    if (nb == 0) step([&] { MD5Final(); });

    if (M > 0) {
        std::string mark(64, '\0');
        bool markRead = false;
        step([&] {
            rt::Get(f, int64_t(L) + 1, mark);
            markRead = true;
        });
        if (markRead) {
            for (int32_t j = 1; j <= M; ++j) {
                step([&] {
                    if (j > 64) rt::raise(9);
                    strMarcaFichero_ += rt::ansiToUnicode(uint8_t(mark[size_t(j - 1)]));
                });
            }
        }
        step([&] { strMarcaFichero_ = rt::Mid(strMarcaFichero_, 2, int64_t(M) - 3); });
    }

    step([&] {
        rt::Close(f);
        guard.release();
    });
    return GetValues();
}
