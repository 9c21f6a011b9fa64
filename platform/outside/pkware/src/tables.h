// Fixed code tables of the implode stream, shared by both directions.
//
// Every table is a canonical prefix code given by its code lengths in symbol
// order; the stream carries each code with its bits inverted, most
// significant bit first, into an LSB-first bit stream.  `codesFor` turns the
// lengths into the bit patterns as they are written (first bit in bit 0).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pkware::detail {

// Length classes 0..15 cover the lengths 2..519; 519 marks the end.
inline constexpr std::array<uint8_t, 16> kLenBits = {3, 2, 3, 3, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 7, 7};
inline constexpr std::array<uint8_t, 16> kLenExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
inline constexpr std::array<uint16_t, 16> kLenBase = {2,  3,  4,  5,  6,  7,  8,   9,
                                                       10, 12, 16, 24, 40, 72, 136, 264};
inline constexpr unsigned kMinMatch = 2;
inline constexpr unsigned kMaxMatch = 518;
inline constexpr unsigned kEndLength = 519;

// High six bits of (distance - 1); the low bits follow raw: two for a
// length-2 match, the dictionary's bit count otherwise.
inline constexpr std::array<uint8_t, 64> kDistBits = {
    2, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6,
    7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7,
    7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8};

// Literal codes of the ASCII literal coding, by byte value.
inline constexpr std::array<uint8_t, 256> kAsciiBits = {
    11, 12, 12, 12, 12, 12, 12, 12, 12, 8,  7,  12, 12, 7,  12, 12,  // 0x00
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 13, 12, 12, 12, 12, 12,  // 0x10
    4,  10, 8,  12, 10, 12, 10, 8,  7,  7,  8,  9,  7,  6,  7,  8,   // 0x20
    7,  6,  7,  7,  7,  7,  8,  7,  7,  8,  8,  12, 11, 7,  9,  11,  // 0x30
    12, 6,  7,  6,  6,  5,  7,  8,  8,  6,  11, 9,  6,  7,  6,  6,   // 0x40
    7,  11, 6,  6,  6,  7,  9,  8,  9,  9,  11, 8,  11, 9,  12, 8,   // 0x50
    12, 5,  6,  6,  6,  5,  6,  6,  6,  5,  11, 7,  5,  6,  5,  5,   // 0x60
    6,  10, 5,  5,  5,  5,  8,  7,  8,  8,  10, 11, 11, 12, 12, 12,  // 0x70
    13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13,  // 0x80
    13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13,  // 0x90
    13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13,  // 0xA0
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,  // 0xB0
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,  // 0xC0
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,  // 0xD0
    13, 12, 13, 13, 13, 12, 13, 13, 13, 12, 13, 13, 13, 13, 12, 13,  // 0xE0
    13, 13, 12, 12, 12, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13,  // 0xF0
};

inline constexpr unsigned kMaxAsciiBits = 13;

// Sum of 2^-length over the table, scaled by 2^16: exactly 2^16 for a code
// that leaves no bit pattern unused, so a decoder meets no invalid code.
template <size_t N>
constexpr uint32_t kraft(const std::array<uint8_t, N>& bits) {
    uint32_t sum = 0;
    for (uint8_t b : bits) sum += uint32_t{1} << (16 - b);
    return sum;
}
static_assert(kraft(kLenBits) == 65536);
static_assert(kraft(kDistBits) == 65536);
static_assert(kraft(kAsciiBits) == 65536);

// Stream bit patterns: canonical codes (shorter first, then symbol order),
// each inverted and reversed so that it can be written LSB first.
template <size_t N>
constexpr std::array<uint16_t, N> codesFor(const std::array<uint8_t, N>& bits) {
    std::array<uint16_t, N> out{};
    uint32_t code = 0;
    for (unsigned len = 1; len <= 16; ++len) {
        for (size_t s = 0; s < N; ++s) {
            if (bits[s] != len) continue;
            uint32_t inverted = ~code & ((1u << len) - 1);
            uint32_t reversed = 0;
            for (unsigned i = 0; i < len; ++i)
                if (inverted & (1u << i)) reversed |= 1u << (len - 1 - i);
            out[s] = static_cast<uint16_t>(reversed);
            ++code;
        }
        code <<= 1;
    }
    return out;
}

inline constexpr std::array<uint16_t, 16> kLenCodes = codesFor(kLenBits);
inline constexpr std::array<uint16_t, 64> kDistCodes = codesFor(kDistBits);
inline constexpr std::array<uint16_t, 256> kAsciiCodes = codesFor(kAsciiBits);

// Length class of a length 2..519.
constexpr unsigned lengthClass(unsigned len) {
    unsigned c = 15;
    while (kLenBase[c] > len) --c;
    return c;
}

}  // namespace pkware::detail
