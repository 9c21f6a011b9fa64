// The PKWARE DCL "implode" stream: header byte 0 is the literal coding
// (0 binary, 1 ASCII), byte 1 the dictionary's bit count (4, 5, 6 for 1024,
// 2048, 4096 bytes), then an LSB-first bit stream closed by the end marker.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <vector>

namespace pkware {

inline constexpr int kBinary = 0;
inline constexpr int kAscii = 1;

// Compresses `data` whole.  Throws std::invalid_argument for a literal mode
// other than kBinary/kAscii or a dictionary size other than 1024/2048/4096.
std::vector<uint8_t> implode(std::span<const uint8_t> data, int literalMode, unsigned dictSize);

enum class ExplodeStatus {
    Ok,
    BadHeader,    // unknown literal coding or dictionary size, or under two bytes
    Truncated,    // the data ended before the end marker
    BadDistance,  // a match reaching back before the first byte
    SinkFailed,   // the consumer refused the output
};

const char* describe(ExplodeStatus status);

class ExplodeError : public std::runtime_error {
public:
    explicit ExplodeError(ExplodeStatus status);
    ExplodeStatus status() const noexcept { return status_; }

private:
    ExplodeStatus status_;
};

// Receives decoded bytes in order, in pieces; false stops the decoding.
using Sink = std::function<bool(const uint8_t* data, size_t size)>;

// Decodes any valid stream, either literal coding, any dictionary size.
// Bytes after the end marker are ignored.  On failure the sink has seen a
// prefix of the output only.
ExplodeStatus explode(std::span<const uint8_t> stream, const Sink& sink);

// Decodes into memory; throws ExplodeError on a corrupt stream.
std::vector<uint8_t> explode(std::span<const uint8_t> stream);

}  // namespace pkware
