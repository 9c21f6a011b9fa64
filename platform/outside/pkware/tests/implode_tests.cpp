/*
 * Checks packing and unpacking against each other and against two other implementations. A shared
 * set of inputs is packed with each coding and dictionary size, then unpacked by explode and by
 * the peers; StormLib's own streams go through explode too. The remaining tests feed explode
 * hand-built, cut and damaged streams and compare its two forms: one hands blocks to a sink and
 * returns a status, the other returns the bytes or throws ExplodeError. Random seeds are fixed, so
 * a failing case comes back on the next run.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "peers.h"
#include "pkware/implode.h"
#include "sample_content.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// The path is relative to the working directory, so the tests must run from the folder that holds
// data/. A file that cannot be opened marks the test failed but does not stop it; the caller goes
// on with no bytes.
Bytes readFixture(const char* name) {
    std::ifstream f(std::string("data/") + name, std::ios::binary);
    EXPECT_TRUE(f) << name;
    return {std::istreambuf_iterator<char>(f), {}};
}

// The standard fixes the sequence of mt19937, so a seed gives the same bytes with every library.
// Each byte is the low 8 bits of one 32-bit draw.
Bytes randomBytes(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& x : b) x = static_cast<uint8_t>(rng());
    return b;
}

struct Input {
    const char* name;
    Bytes data;
};

// Inputs that reach every part of both directions: no data, a single byte,
// text, incompressible bytes, runs and short periods (overlapping copies,
// the longest matches), inputs past the decoder's flush size and a sealed
// content file as the services compress it.
std::vector<Input> inputs() {
    std::vector<Input> v;
    v.push_back({"empty", {}});
    v.push_back({"one byte", {0x41}});
    v.push_back({"two bytes", {0xFF, 0x00}});
    v.push_back({"short text", bytesOf("Modelo 817: autoliquidaci\xF3n, a\xF1o 2024.\r\n")});
    v.push_back({"binary 5000", randomBytes(5000, 1)});
    v.push_back({"run of 70000", Bytes(70000, 0x20)});
    {
        Bytes p;
        for (int i = 0; i < 40000; ++i) p.push_back(static_cast<uint8_t>("abc"[i % 3]));
        v.push_back({"period 3", p});
    }
    v.push_back({"content text 300 KB", bytesOf(pkware::sample::contentText(300000, 7))});
    {
        Bytes mixed = randomBytes(20000, 2);
        Bytes text = bytesOf(pkware::sample::contentText(20000, 8));
        mixed.insert(mixed.end(), text.begin(), text.end());
        mixed.insert(mixed.end(), mixed.begin(), mixed.begin() + 9000);  // a repeat far beyond any window
        v.push_back({"binary and text", mixed});
    }
    v.push_back({"sealed content file", readFixture("sealed_content.txt")});
    return v;
}

TEST(Explode, DecodesThePublishedExampleStream) {
    // Binary literals, 1024-byte dictionary: "AI", one match of 11 at distance 2, end.
    const Bytes stream = {0x00, 0x04, 0x82, 0x24, 0x25, 0x8F, 0x80, 0x7F};
    // Two literals and 11 copied bytes make the 13 expected. The match is longer than its distance
    // of 2, so the copy has to read bytes that it has itself just written.
    EXPECT_EQ(pkware::explode(stream), bytesOf("AIAIAIAIAIAIA"));
}

// Ten inputs, two codings and three dictionary sizes give 60 streams, and the trace below names
// the one that failed.
TEST(Implode, RoundTripsThroughOurselvesStormLibAndDynamite) {
    for (const Input& in : inputs()) {
        for (int mode : {pkware::kBinary, pkware::kAscii}) {
            for (unsigned dict : {1024u, 2048u, 4096u}) {
                SCOPED_TRACE(std::string(in.name) + " mode " + std::to_string(mode) + " dict " + std::to_string(dict));
                const Bytes packed = pkware::implode(in.data, mode, dict);
                // Guards the two header reads below. Even empty input takes 4 bytes: the two
                // header bytes and a 16-bit end marker.
                ASSERT_GE(packed.size(), 4u);
                EXPECT_EQ(packed[0], mode);
                // The second header byte is the base-2 logarithm of the dictionary size less 6:
                // 1024 is 2 to the 10th, so 4; 4096 is 2 to the 12th, so 6.
                EXPECT_EQ(packed[1], dict == 1024 ? 4 : dict == 2048 ? 5 : 6);
                EXPECT_EQ(pkware::explode(packed), in.data);

                // StormLib reports an empty result as a failure, whatever the stream.
                if (!in.data.empty()) {
                    auto storm = pkware::peers::stormExplode(packed, in.data.size());
                    ASSERT_TRUE(storm.has_value());
                    EXPECT_EQ(*storm, in.data);
                }
                if (mode == pkware::kBinary) {
                    auto dyn = pkware::peers::dynamiteExplode(packed);
                    ASSERT_TRUE(dyn.has_value());
                    EXPECT_EQ(*dyn, in.data);
                }
            }
        }
    }
}

TEST(Explode, DecodesStormLibsStreams) {
    for (const Input& in : inputs()) {
        if (in.data.empty()) continue;  // StormLib compresses nothing from nothing
        SCOPED_TRACE(in.name);
        auto packed = pkware::peers::stormImplode(in.data);
        ASSERT_TRUE(packed.has_value());
        EXPECT_EQ(pkware::explode(*packed), in.data);
    }
}

TEST(Implode, IsNoLargerThanStormLibOnTheContentFile) {
    const Bytes data = readFixture("sealed_content.txt");
    auto storm = pkware::peers::stormImplode(data);
    ASSERT_TRUE(storm.has_value());
    // Uses the dictionary that StormLib picks for this size, so that the two results differ only
    // by the quality of the search: up to 1536 bytes gives 1024, up to 3072 gives 2048, more gives
    // 4096.
    const Bytes ours = pkware::implode(data, pkware::kBinary, pkware::peers::stormDictionary(data.size()));
    EXPECT_LE(ours.size(), storm->size());
}

TEST(Implode, AsciiCodingShrinksTextFurther) {
    const Bytes text = readFixture("sealed_content.txt");
    // The dictionary is the same on both sides, which leaves the literal coding as the only
    // setting that differs.
    EXPECT_LT(pkware::implode(text, pkware::kAscii, 4096).size(), pkware::implode(text, pkware::kBinary, 4096).size());
}

TEST(Implode, RejectsUnknownCodingOrDictionary) {
    const Bytes data = bytesOf("x");
    EXPECT_THROW(pkware::implode(data, 2, 4096), std::invalid_argument);
    EXPECT_THROW(pkware::implode(data, -1, 4096), std::invalid_argument);
    // 512 and 8192 are the powers of two just outside the accepted range; 1000 and 3000 lie
    // between accepted sizes and must not be rounded to one.
    for (unsigned dict : {0u, 512u, 1000u, 3000u, 8192u})
        EXPECT_THROW(pkware::implode(data, pkware::kBinary, dict), std::invalid_argument) << dict;
}

// The three bad headers are a valid stream with one byte changed, so nothing but that byte can
// cause the refusal. Dictionary values 3 and 7 sit directly on either side of the valid 4 to 6.
TEST(Explode, ReportsEachKindOfCorruption) {
    const Bytes good = pkware::implode(bytesOf("abcabcabc"), pkware::kBinary, 1024);
    Bytes badMode = good;
    badMode[0] = 2;
    Bytes badDict3 = good;
    badDict3[1] = 3;
    Bytes badDict7 = good;
    badDict7[1] = 7;
    // Binary, 1024: flag 1, length 3 (bits 11), distance code 0 (bits 11),
    // low bits 0000: distance 1 with nothing decoded yet.
    const Bytes before = {0x00, 0x04, 0x1F, 0x00, 0x00};
    // One literal 'A' and no end marker.
    const Bytes unended = {0x00, 0x04, 0x82, 0x00};
    const struct {
        const char* name;
        Bytes stream;
        pkware::ExplodeStatus status;
    } cases[] = {
        {"empty", {}, pkware::ExplodeStatus::BadHeader},
        {"one byte", {0x00}, pkware::ExplodeStatus::BadHeader},
        {"header only", {0x00, 0x06}, pkware::ExplodeStatus::Truncated},
        {"literal coding 2", badMode, pkware::ExplodeStatus::BadHeader},
        {"dictionary bits 3", badDict3, pkware::ExplodeStatus::BadHeader},
        {"dictionary bits 7", badDict7, pkware::ExplodeStatus::BadHeader},
        {"distance before start", before, pkware::ExplodeStatus::BadDistance},
        {"no end marker", unended, pkware::ExplodeStatus::Truncated},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        size_t seen = 0;
        // The comma expression makes the sink accept every block, so the status can come only from
        // the stream.
        EXPECT_EQ(pkware::explode(c.stream, [&](const uint8_t*, size_t n) { return seen += n, true; }), c.status);
        // The form without a sink must throw, and the exception must carry the same status that
        // the sink form returned.
        try {
            pkware::explode(c.stream);
            ADD_FAILURE() << "no exception";
        } catch (const pkware::ExplodeError& e) {
            EXPECT_EQ(e.status(), c.status);
        }
    }
}

TEST(Explode, EveryCutOfAStreamIsReportedAndTrailingBytesAreIgnored) {
    // One declaration with one property is 2066 bytes. The input is kept small because the loop
    // decodes each prefix from its start, so the work grows with the square of the packed size.
    const Bytes data = bytesOf(pkware::sample::contentFile(1, 1, 3));
    for (int mode : {pkware::kBinary, pkware::kAscii}) {
        const Bytes packed = pkware::implode(data, mode, 2048);
        for (size_t cut = 0; cut < packed.size(); ++cut) {
            const Bytes prefix(packed.begin(), packed.begin() + static_cast<long>(cut));
            const auto st = pkware::explode(prefix, [](const uint8_t*, size_t) { return true; });
            // Fewer than 2 bytes is no header; any longer prefix lacks part of the end marker.
            // This holds for the cut of a single byte too, so implode may not append a spare byte
            // after the marker.
            EXPECT_EQ(st, cut < 2 ? pkware::ExplodeStatus::BadHeader : pkware::ExplodeStatus::Truncated) << cut;
        }
        Bytes trailing = packed;
        trailing.insert(trailing.end(), {0xFF, 0x00, 0x13});
        EXPECT_EQ(pkware::explode(trailing), data);
    }
}

TEST(Explode, StopsWhenTheSinkRefuses) {
    const Bytes data = bytesOf(pkware::sample::contentText(200000, 4));
    const Bytes packed = pkware::implode(data, pkware::kAscii, 4096);
    size_t calls = 0, seen = 0;
    auto st = pkware::explode(packed, [&](const uint8_t*, size_t n) {
        seen += n;
        // Accepts the first block and refuses the second. The count of 2 checked below shows that
        // explode makes no further call after a refusal, and the input is large enough to need
        // more than two blocks.
        return ++calls < 2;
    });
    EXPECT_EQ(st, pkware::ExplodeStatus::SinkFailed);
    EXPECT_EQ(calls, 2u);
    EXPECT_LT(seen, data.size());
}

// Damaged streams never crash, hang or overrun (the sanitizer build checks
// the last); both entry points agree on the outcome and the output.
TEST(Explode, SurvivesDamagedStreams) {
    std::mt19937 rng(817);
    const Bytes base[] = {
        pkware::implode(bytesOf(pkware::sample::contentFile(2, 1, 5)), pkware::kAscii, 4096),
        pkware::implode(randomBytes(3000, 6), pkware::kBinary, 1024),
    };
    size_t failures = 0;
    for (int round = 0; round < 3000; ++round) {
        Bytes s = base[round % 2];
        const int flips = 1 + static_cast<int>(rng() % 8);
        // Index 2 is the first byte after the header, so the damage reaches the coded data instead
        // of ending in BadHeader. Two flips can hit the same bit and cancel out, so an Ok result
        // is possible.
        for (int f = 0; f < flips; ++f) s[2 + rng() % (s.size() - 2)] ^= static_cast<uint8_t>(1u << (rng() % 8));
        // Every third round is also cut, to a length from 2 to one less than the full size. Rounds
        // alternate between the two base streams, so both get cut.
        if (round % 3 == 0) s.resize(2 + rng() % (s.size() - 2));
        Bytes viaSink;
        const auto st = pkware::explode(s, [&](const uint8_t* p, size_t n) {
            viaSink.insert(viaSink.end(), p, p + n);
            return true;
        });
        if (st == pkware::ExplodeStatus::Ok) {
            EXPECT_EQ(pkware::explode(s), viaSink);
        } else {
            ++failures;
            EXPECT_THROW(pkware::explode(s), pkware::ExplodeError);
        }
    }
    EXPECT_GT(failures, 0u);  // the damage did reach the decoder
}

}  // namespace
