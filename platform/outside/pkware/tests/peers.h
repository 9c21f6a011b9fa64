// Decoders and an encoder of other implementations, to check our streams
// against: StormLib (either literal coding) and libdynamite (binary only).
#pragma once

#include <StormLib.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

extern "C" {
#include <libdynamite.h>
}

namespace pkware::peers {

// StormLib copies instead of decoding when the output room equals the input
// size, and wants at least as much room as input: give it one byte more than
// both.  Empty when it refuses the stream.
inline std::optional<std::vector<uint8_t>> stormExplode(const std::vector<uint8_t>& stream, size_t expected) {
    std::vector<uint8_t> out(std::max(expected, stream.size()) + 1);
    int size = static_cast<int>(out.size());
    if (!SCompExplode(out.data(), &size, const_cast<uint8_t*>(stream.data()), static_cast<int>(stream.size())))
        return std::nullopt;
    out.resize(static_cast<size_t>(size));
    return out;
}

// StormLib's compressor: binary literals, dictionary chosen by input size.
inline std::optional<std::vector<uint8_t>> stormImplode(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out(data.size() * 2 + 64);
    int size = static_cast<int>(out.size());
    if (!SCompImplode(out.data(), &size, const_cast<uint8_t*>(data.data()), static_cast<int>(data.size())))
        return std::nullopt;
    out.resize(static_cast<size_t>(size));
    return out;
}

inline unsigned stormDictionary(size_t size) { return size <= 0x600 ? 1024 : size <= 0xC00 ? 2048 : 4096; }

struct DynamiteIo {
    const std::vector<uint8_t>* in;
    size_t pos = 0;
    std::vector<uint8_t> out;
};

inline std::optional<std::vector<uint8_t>> dynamiteExplode(const std::vector<uint8_t>& stream) {
    DynamiteIo io{&stream, 0, {}};
    auto reader = [](void* buf, size_t size, void* cookie) -> size_t {
        auto* c = static_cast<DynamiteIo*>(cookie);
        size_t n = std::min(size, c->in->size() - c->pos);
        std::memcpy(buf, c->in->data() + c->pos, n);
        c->pos += n;
        return n;
    };
    auto writer = [](void* buf, size_t size, void* cookie) -> size_t {
        auto* c = static_cast<DynamiteIo*>(cookie);
        auto* p = static_cast<uint8_t*>(buf);
        c->out.insert(c->out.end(), p, p + size);
        return size;
    };
    if (dynamite_explode(reader, writer, &io) != DYNAMITE_SUCCESS) return std::nullopt;
    return io.out;
}

}  // namespace pkware::peers
