/*
 * Checks that com::Guid values survive the trip from text to fields and back, and that near misses
 * parse to nothing. A table of valid texts drives the first test and a list of malformed ones the
 * second. The rest covers constants made from literals, then equality, hash and order, which
 * lookups by class identifier rely on.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "com/com.h"

namespace {

struct ValidCase {
    const char* text;
    uint32_t data1;
    uint16_t data2, data3;
    // Takes the last two groups in reading order, without byte swapping: 8A9B and 0C1D2E3F4A51
    // give 8A, 9B, 0C and so on.
    std::array<uint8_t, 8> data4;
    // Kept apart from text because parsing takes either letter case while format() writes upper
    // case: 89aB-cDeF comes back as 89AB-CDEF.
    const char* formatted;
};

const ValidCase validCases[] = {
    {"{00000000-0000-0000-C000-000000000046}", 0, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46},
     "{00000000-0000-0000-C000-000000000046}"},
    {"{6b1f4a2e-3c5d-4e7f-8a9b-0c1d2e3f4a51}", 0x6B1F4A2E, 0x3C5D, 0x4E7F,
     {0x8A, 0x9B, 0x0C, 0x1D, 0x2E, 0x3F, 0x4A, 0x51}, "{6B1F4A2E-3C5D-4E7F-8A9B-0C1D2E3F4A51}"},
    {"{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}", 0xFFFFFFFF, 0xFFFF, 0xFFFF,
     {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"},
    {"{01234567-89aB-cDeF-0123-456789ABCDEF}", 0x01234567, 0x89AB, 0xCDEF,
     {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}, "{01234567-89AB-CDEF-0123-456789ABCDEF}"},
};

TEST(Guid, ParsesFieldsAndFormatsUpperCase) {
    for (const ValidCase& c : validCases) {
        SCOPED_TRACE(c.text);
        const auto g = com::Guid::parse(c.text);
        ASSERT_TRUE(g.has_value());
        EXPECT_EQ(g->data1, c.data1);
        EXPECT_EQ(g->data2, c.data2);
        EXPECT_EQ(g->data3, c.data3);
        EXPECT_EQ(g->data4, c.data4);
        EXPECT_EQ(g->format(), c.formatted);
        EXPECT_EQ(com::Guid::parse(g->format()), g);
    }
}

// The moved dash, the other brackets and the inner blank keep the full 38 characters, so a length
// check alone would let them through.
TEST(Guid, RejectsMalformedText) {
    const char* bad[] = {
        "",
        "{}",
        "6B1F4A2E-3C5D-4E7F-8A9B-0C1D2E3F4A51",      // no braces
        "(6B1F4A2E-3C5D-4E7F-8A9B-0C1D2E3F4A51)",    // other brackets
        "{6B1F4A2E-3C5D-4E7F-8A9B-0C1D2E3F4A5}",     // short
        "{6B1F4A2E-3C5D-4E7F-8A9B-0C1D2E3F4A511}",   // long
        "{6B1F4A2E3-C5D-4E7F-8A9B-0C1D2E3F4A51}",    // dash moved
        "{6B1F4A2E-3C5D-4E7F-8A9B_0C1D2E3F4A51}",    // not a dash
        "{6B1F4A2G-3C5D-4E7F-8A9B-0C1D2E3F4A51}",    // not hex
        "{6B1F4A2E-3C5D-4E7F-8A9B-0C1D2E3F4A5 }",    // blank inside
        " {6B1F4A2E-3C5D-4E7F-8A9B-0C1D2E3F4A51}",   // leading blank
        "{6B1F4A2E-3C5D-4E7F-8A9B-0C1D2E3F4A51}\n",  // trailing line end
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(com::Guid::parse(text).has_value());
    }
}

TEST(Guid, ConstantsAreMadeAtCompileTime) {
    // constexpr makes the compiler evaluate guid(), so a wrong field in the static_assert stops
    // the build.
    constexpr com::Guid g = com::guid("{0D6E2B7C-91A4-4F3B-B5C8-7E2A9D4C1F01}");
    static_assert(g.data1 == 0x0D6E2B7C && g.data2 == 0x91A4 && g.data4[7] == 0x01);
    EXPECT_EQ(g.format(), "{0D6E2B7C-91A4-4F3B-B5C8-7E2A9D4C1F01}");
    EXPECT_EQ(com::IUnknown::IID.format(), "{00000000-0000-0000-C000-000000000046}");
    EXPECT_EQ(com::IClassFactory::IID.format(), "{00000001-0000-0000-C000-000000000046}");
}

TEST(Guid, ComparesAndHashesByValue) {
    const com::Guid base = com::guid("{0D6E2B7C-91A4-4F3B-B5C8-7E2A9D4C1F01}");
    // Every byte changed once gives a distinct value.
    std::vector<com::Guid> all{base};
    for (int field = 0; field < 11; ++field) {
        com::Guid g = base;
        if (field == 0) g.data1 ^= 1u << 31;
        else if (field == 1) g.data1 ^= 1;
        else if (field == 2) g.data2 ^= 1;
        else if (field == 3) g.data3 ^= 0x100;
        else g.data4[static_cast<std::size_t>(field - 3)] ^= 0x80;
        all.push_back(g);
    }
    std::unordered_set<com::Guid> set(all.begin(), all.end());
    // The base and its 11 variants must stay 12 elements. The set settles hash collisions by
    // equality, so this proves distinct values, not distinct hashes.
    EXPECT_EQ(set.size(), all.size());
    for (std::size_t i = 1; i < all.size(); ++i) EXPECT_NE(all[i], base);

    const auto lower = com::Guid::parse("{0d6e2b7c-91a4-4f3b-b5c8-7e2a9d4c1f01}");
    ASSERT_TRUE(lower);
    EXPECT_EQ(*lower, base);
    // Equal values must hash alike, or the set lookup could search the wrong bucket.
    EXPECT_EQ(std::hash<com::Guid>{}(*lower), std::hash<com::Guid>{}(base));
    EXPECT_TRUE(set.contains(*lower));

    // data1 decides the first pair; in the second it ties and the last byte of data4 decides.
    EXPECT_LT(com::guid("{00000001-0000-0000-0000-000000000000}"),
              com::guid("{00000002-0000-0000-0000-000000000000}"));
    EXPECT_LT(com::guid("{00000001-0000-0000-0000-000000000000}"),
              com::guid("{00000001-0000-0000-0000-000000000001}"));
}

}  // namespace
