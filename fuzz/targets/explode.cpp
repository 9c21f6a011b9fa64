// Our explode: any stream decodes or fails with one of its statuses; what
// decodes, StormLib decodes the same, and our implode of it comes back whole.
// The file entry point replaces its destination only on success.
#include <StormLib.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz.h"
#include "pkware/implode.h"
#include "pkware/pkdclvb.h"

namespace {

std::optional<std::vector<uint8_t>> stormExplode(const std::vector<uint8_t>& stream, size_t expected) {
    // StormLib copies instead of decoding when the room equals the input
    // size: give it one byte more than either.
    std::vector<uint8_t> out(std::max(expected, stream.size()) + 1);
    int size = static_cast<int>(out.size());
    if (!SCompExplode(out.data(), &size, const_cast<uint8_t*>(stream.data()), static_cast<int>(stream.size())))
        return std::nullopt;
    out.resize(static_cast<size_t>(size));
    return out;
}

}  // namespace

M817_FUZZ_TARGET(explode) {
    const std::vector<uint8_t> stream(data, data + size);
    std::vector<uint8_t> out;
    size_t pieces = 0;
    const pkware::ExplodeStatus st = pkware::explode(stream, [&](const uint8_t* p, size_t n) {
        ++pieces;
        out.insert(out.end(), p, p + n);
        return true;
    });
    FUZZ_CHECK(st == pkware::ExplodeStatus::Ok || st == pkware::ExplodeStatus::BadHeader ||
               st == pkware::ExplodeStatus::Truncated || st == pkware::ExplodeStatus::BadDistance);

    // A sink that refuses stops the decoding at once.
    size_t calls = 0;
    const pkware::ExplodeStatus refused = pkware::explode(stream, [&](const uint8_t*, size_t) {
        ++calls;
        return false;
    });
    FUZZ_CHECK(calls <= 1);
    if (calls == 1) FUZZ_CHECK(refused == pkware::ExplodeStatus::SinkFailed);

    if (st == pkware::ExplodeStatus::Ok) {
        // The peer agrees on every stream we accept (it reports an empty
        // result as a failure).
        if (!out.empty()) {
            const auto peer = stormExplode(stream, out.size());
            FUZZ_CHECK(peer.has_value());
            FUZZ_CHECK(*peer == out);
        }
        // And our own implode of the result comes back whole, in the same
        // coding and dictionary.
        const unsigned dict = 64u << stream[1];
        const auto again = pkware::implode(out, stream[0], dict);
        FUZZ_CHECK(pkware::explode(again) == out);
    }

    // The file entry point: an existing destination survives a failure.
    const auto src = fuzz::writeFile("stream.imp", std::string(stream.begin(), stream.end()));
    const auto dst = fuzz::writeFile("out.bin", "the user's file");
    uint32_t written = 12345;
    const int16_t code = PKExtractFile2File(src.c_str(), dst.c_str(), &written);
    const std::string now = fuzz::readFile(dst);
    if (st == pkware::ExplodeStatus::Ok) {
        FUZZ_CHECK(code == PKDCL_OK);
        FUZZ_CHECK(written == out.size());
        FUZZ_CHECK(now == std::string(out.begin(), out.end()));
    } else {
        FUZZ_CHECK(code == PKDCL_BAD_DATA);
        FUZZ_CHECK(written == 0);
        FUZZ_CHECK(now == "the user's file");
    }
    return 0;
}
