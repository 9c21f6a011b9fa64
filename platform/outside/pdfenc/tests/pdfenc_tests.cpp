// The encoder library as the services use it: loaded by name, driven through
// its exports in the services' order, its bitmaps read back by stb_image and
// decoded by zxing-cpp.

#include <dlfcn.h>
#include <stb/stb_image.h>
#include <unistd.h>
#include <zint.h>

#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "pdfenc/pdfenc.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// mt19937's output is fixed by the standard, so one seed gives the same bytes on every run and
// platform, and the block counts expected below can rely on it. Each 32-bit draw gives its low
// eight bits.
Bytes randomBytes(size_t n, uint32_t seed) {
    std::mt19937 g(seed);
    Bytes b(n);
    for (auto& c : b) c = static_cast<uint8_t>(g());
    return b;
}

// Two bytes the text compaction cannot take, then five it can, with case
// shifts: the encoder's choice of compaction makes such data cost far more
// codewords than plain bytes.
Bytes mixedBytes(size_t n) {
    // The unit is seven bytes: i % 7 of 0 and 1 give 0x80, and 2 to 6 index text at 0 to 4. The
    // data thus begins 80 80 a A a A . and then 80 80 again.
    const char* text = "aAaA.";
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = (i % 7) < 2 ? 0x80 : static_cast<uint8_t>(text[(i % 7) - 2]);
    return b;
}

// The costliest pattern a search over zint's choices found: about 1.5
// codewords a byte.
Bytes costlyBytes(size_t n) {
    // The elements are single bytes, so sizeof pattern is also their number, 12, and the modulo
    // below repeats the whole pattern.
    const uint8_t pattern[] = {0x00, 0x5e, 0x00, 0x80, 0x3b, 0x3b, 0x30, 0x41, 0x21, 0x00, 0x3b, 0x2e};
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = pattern[i % sizeof pattern];
    return b;
}

// Upper-case letters only, which text compaction packs two to a codeword. The step of 7 shares no
// factor with 26, so it visits every letter, and i / 13 shifts the run by one every 13 bytes: i =
// 0, 1, 2 give A, H, O, and i = 13 gives (91 + 1) % 26 = 14, again O.
Bytes textBytes(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>('A' + (i * 7 + i / 13) % 26);
    return b;
}

// Replaces whatever the file held. The stream closes when the function returns, so the library can
// open the file straight afterwards and find all the bytes.
void writeBytes(const fs::path& p, const Bytes& b) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// The streambuf iterators take every byte as it is, white space included. A file that cannot be
// opened comes back as an empty vector.
Bytes readBytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Reads four bytes, lowest first, with no bounds check: at + 3 must lie inside b. The top byte is
// made unsigned before its shift, because as a promoted int a value of 0x80 or more would run into
// the sign bit.
uint32_t le32(const Bytes& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t le16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

// All zeros stands for "not a bitmap", which no expected width or height in these tests equals, so
// a bad file fails the comparisons.
struct Bmp {
    uint32_t width = 0, height = 0, bits = 0, compression = 0, ppmX = 0, ppmY = 0;
};

// Offsets count from the start of the file: a file header of 14 bytes, then an info header of 40,
// together the 54 that must be present before any field is read. The width, 4 bytes into the info
// header, is therefore at 18.
Bmp bmpHeader(const Bytes& b) {
    Bmp h;
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return h;
    h.width = le32(b, 18);
    h.height = le32(b, 22);
    h.bits = le16(b, 28);
    h.compression = le32(b, 30);
    h.ppmX = le32(b, 38);
    h.ppmY = le32(b, 42);
    return h;
}

// Asking stb_image for one channel gives one tightly packed byte a pixel, the layout that
// ImageFormat::Lum describes. An unreadable file gives a default Result, which is not valid, so
// callers see a failed decode and need no separate error path.
ZXing::Result decode(const fs::path& p) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* px = stbi_load(p.c_str(), &w, &h, &channels, 1);
    if (!px) return ZXing::Result();
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::PDF417);
    ZXing::Result r = ZXing::ReadBarcode(ZXing::ImageView(px, w, h, ZXing::ImageFormat::Lum), hints);
    stbi_image_free(px);
    return r;
}

// Pixels of a bitmap as stb_image reads them, one byte each; empty when
// unreadable.
struct Pixels {
    // The comparison covers the dimensions as well as the bytes, so images of equal area but
    // another shape differ. Two unreadable images are equal, both being empty; a caller must check
    // that gray holds something before trusting a match.
    int width = 0, height = 0;
    Bytes gray;
    bool operator==(const Pixels&) const = default;
};

Pixels pixelsOf(const fs::path& p) {
    Pixels out;
    int channels = 0;
    stbi_uc* px = stbi_load(p.c_str(), &out.width, &out.height, &channels, 1);
    if (!px) return Pixels{};
    // The width is widened before the multiplication, so the product is computed as size_t and not
    // as int.
    out.gray.assign(px, px + static_cast<size_t>(out.width) * out.height);
    stbi_image_free(px);
    return out;
}

// zint's own bitmap of one plain symbol of the services' settings, modules
// `modulePx` pixels wide (zint draws two pixels a module at scale 1) and its
// compliant quiet zones.
bool zintBitmap(const Bytes& data, int modulePx, const fs::path& out) {
    zint_symbol* s = ZBarcode_Create();
    if (!s) return false;
    s->symbology = BARCODE_PDF417;
    s->input_mode = DATA_MODE;
    // Level 5 means 2^6 = 64 correction codewords. That is what 10 % of the 58 x 16 = 928
    // codewords comes to: 92.8 lies 28.8 from 64 and 35.2 from 128.
    s->option_1 = 5;
    s->option_2 = 16;
    s->option_3 = 58;
    s->scale = static_cast<float>(modulePx) / 2.0f;
    s->output_options = BARCODE_QUIET_ZONES;
    // zint picks the image format from the extension of outfile, so the path given must end in
    // .bmp.
    std::snprintf(s->outfile, sizeof s->outfile, "%s", out.c_str());
    // The symbol is deleted before the result is looked at, so success and failure both release
    // it. A zint warning is nonzero too and counts as failure here.
    const int rc = ZBarcode_Encode_and_Print(s, data.data(), static_cast<int>(data.size()), 0);
    ZBarcode_Delete(s);
    return rc == 0;
}

// Takes the raw bytes and not the decoded text, so no character set conversion can disturb a
// comparison with the input.
Bytes bytesOf(const ZXing::Result& r) { return Bytes(r.bytes().begin(), r.bytes().end()); }

// The build's library folder; the one this test was built with when the
// environment does not say.
std::string libraryPath() {
    // An empty variable counts as unset. Set to /b, it makes the folder /b/lib.
    const char* build = std::getenv("M817_BUILD");
    std::string folder = build && *build ? std::string(build) + "/lib" : std::string(PDFENC_LIBRARY_DIR);
    return folder + "/" + kPdfEncLibrary;
}

// SetUp fills these from the library it has just loaded. They point into that library and are of
// no use once TearDown has closed the handle.
struct Api {
    void* handle = nullptr;
    MPDFEnableFn enable = nullptr;
    MPDFBlockCountFn blockCount = nullptr;
    MakeFilenameObjectFn makeObject = nullptr;
    PDFEncodeFn encode = nullptr;
    MPDFQueryBlockCountFn queryBlockCount = nullptr;
    PDFAbortFn abort = nullptr;
    PDFSetDimTypeFn setDimType = nullptr;
    PDFSetRowColFn setRowCol = nullptr;
    PDFSetECCPercentFn setEccPercent = nullptr;
    PDFOutputAsDIBFileFn outputAsDib = nullptr;
    PDFMakeImageFn makeImage = nullptr;
};

// What the services' barcode generator sees of one generation.
struct Generation {
    // The number of blocks reported after the first encode, before any image is made.
    int32_t counted = 0;
    std::vector<fs::path> images;
    // Set when the image of the last block was made. It says nothing of the earlier images;
    // decoding them shows whether they are good.
    bool ok = false;
    int error = 0;  // the services' codes: 10, 20, 30
};

class PdfEnc : public ::testing::Test {
protected:
    // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a test, and
    // RTLD_LOCAL keeps the library's symbols out of the global scope. A failed ASSERT inside
    // resolve returns from resolve alone, but GoogleTest still skips the test body after a fatal
    // failure in SetUp.
    void SetUp() override {
        api.handle = dlopen(libraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(api.handle, nullptr) << dlerror();
        resolve(api.enable, "MPDFEnable");
        resolve(api.blockCount, "MPDFBlockCount");
        resolve(api.makeObject, "MakeFilenameObject");
        resolve(api.encode, "PDFEncode");
        resolve(api.queryBlockCount, "MPDFQueryBlockCount");
        resolve(api.abort, "PDFAbort");
        resolve(api.setDimType, "PDFSetDimType");
        resolve(api.setRowCol, "PDFSetRowCol");
        resolve(api.setEccPercent, "PDFSetECCPercent");
        resolve(api.outputAsDib, "PDFOutputAsDIBFile");
        resolve(api.makeImage, "PDFMakeImage");
        // mkdtemp writes the final name over the X's, so this has to be a writable array. dir is
        // set after it succeeds, which keeps TearDown from removing a folder that was not created.
        char tmpl[] = "/tmp/pdfenc-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }

    void TearDown() override {
        if (api.handle) {
            dlclose(api.handle);
            // Each test starts from a fresh load, whatever ran before.
            void* still = dlopen(libraryPath().c_str(), RTLD_NOW | RTLD_NOLOAD);
            // RTLD_NOLOAD loads nothing and answers a handle only if the library is still
            // resident. Such a handle is one more reference, hence the second dlclose below.
            EXPECT_EQ(still, nullptr) << "the library stayed loaded";
            if (still) dlclose(still);
        }
        // The overload taking an error code does not throw, so a folder that cannot be removed
        // does not disturb the teardown.
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }

    // The type of the member passed in decides the cast, so its declaration in Api must match the
    // real export: dlsym cannot check a signature.
    template <class F>
    void resolve(F& fn, const char* name) {
        fn = reinterpret_cast<F>(dlsym(api.handle, name));
        ASSERT_NE(fn, nullptr) << name;
    }

    // A new empty file, as the services' temporary files are.
    fs::path newTemp(int n) {
        // The same n gives the same file, emptied again: newTemp(1) is VDM1001.TMP each time
        // within one test.
        fs::path p = dir / ("VDM" + std::to_string(1000 + n) + ".TMP");
        std::ofstream(p).close();
        return p;
    }

    // One fixed name for each test folder, so a second call overwrites the earlier input, even one
    // that a record was made from.
    fs::path input(const Bytes& data) {
        fs::path p = dir / "VDMIN.TMP";
        writeBytes(p, data);
        return p;
    }

    // The services' settings, then their encoding, call for call.
    Generation generate(const fs::path& in, int maxBlocks = 8, int16_t format = 58) {
        // Two passes over one file. The first encodes once to learn the count and lets the object
        // go; the second opens the file again and makes an image for each block. Each setting
        // answers 0 when refused, which ends the generation with the code for that step.
        Generation g;
        if (api.setDimType(0) == 0) {
            g.error = 10;
            return g;
        }
        // Columns of 0 ask for the most that fit: 58 rows leave room for 928 / 58 = 16.
        if (api.setRowCol(format, 0) == 0) {
            g.error = 20;
            return g;
        }
        if (api.setEccPercent(10) == 0) {
            g.error = 30;
            return g;
        }
        // The records must start zeroed. When the count is refused outRec is never filled, and
        // aborting a zeroed record merely answers 0.
        PDFObjectRecord inRec{}, outRec{};
        int16_t last = 0;
        api.enable();
        api.blockCount(-1);
        last = api.makeObject(&inRec, 1, in.c_str());
        last = api.encode(&inRec, 0);
        g.counted = api.queryBlockCount();
        // Releasing the input here makes the second pass begin again at block 1; without it the
        // block already encoded would be passed over.
        api.abort(&inRec);
        if (g.counted > maxBlocks) {
            g.error = 30;
        } else {
            last = api.makeObject(&inRec, 1, in.c_str());
            // 6553601 is 100 x 65536 + 1: 100 dpi in the upper 16 bits, one bit a pixel in the
            // lower.
            if (api.outputAsDib(6553601, 0) == 1) {
                for (int i = 1; i <= g.counted; ++i) {
                    // Each call moves on to the next block and leaves it at hand for makeImage, so
                    // the two must alternate.
                    last = api.encode(&inRec, 0);
                    if (last <= 0) break;
                    fs::path image = newTemp(i);
                    // Listed before the image is made, so one that fails stays in the list as an
                    // empty file and shows up as an invalid decode.
                    g.images.push_back(image);
                    int32_t word = 0;
                    if (api.makeObject(&outRec, 2, image.c_str()) == 1 && api.makeImage(&outRec, &word) == 0 &&
                        i == g.counted)
                        g.ok = true;
                }
            }
            // Also reached with a count of 0: the loop does not run then, and a negative answer
            // from makeObject is still in last.
            if (last < 0) g.error = 20;
        }
        api.abort(&outRec);
        api.abort(&inRec);
        return g;
    }

    // Decodes every image as one sequence of the input; answers the file id.
    std::string expectSequence(const Generation& g, const Bytes& data) {
        // Checks the blocks twice: joined in the order they were made, then merged by the decoder
        // from their sequence marks alone. A single image must carry no such marks and gives an
        // empty id.
        Bytes joined;
        ZXing::Results results;
        std::string id;
        const int n = static_cast<int>(g.images.size());
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE("block " + std::to_string(i + 1));
            ZXing::Result r = decode(g.images[i]);
            EXPECT_TRUE(r.isValid());
            EXPECT_EQ(r.format(), ZXing::BarcodeFormat::PDF417);
            if (n == 1) {
                EXPECT_FALSE(r.isPartOfSequence());
            } else {
                EXPECT_EQ(r.sequenceIndex(), i);
                EXPECT_EQ(r.sequenceSize(), n);
                // The first block sets the id that the others are held to.
                if (i == 0) id = r.sequenceId();
                EXPECT_EQ(r.sequenceId(), id);
            }
            Bytes part = bytesOf(r);
            joined.insert(joined.end(), part.begin(), part.end());
            results.push_back(r);
        }
        // A plain truth test with the two sizes, since EXPECT_EQ would print the contents of both
        // vectors on a mismatch.
        EXPECT_TRUE(joined == data) << "joined " << joined.size() << " bytes of " << data.size();
        if (n > 1) {
            EXPECT_EQ(id.size(), 6u);
            EXPECT_TRUE(std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; })) << id;
            std::reverse(results.begin(), results.end());  // merging must not rely on the order read
            ZXing::Result merged = ZXing::MergeStructuredAppendSequence(results);
            EXPECT_TRUE(merged.isValid());
            EXPECT_TRUE(bytesOf(merged) == data);
        }
        return id;
    }

    Api api;
    fs::path dir;
};

// SetUp has already found the eleven entry points, so what remains is to show that internal
// functions cannot be looked up. nearestEccLevel, declared in symbol.h, is looked up by its
// mangled C++ name.
TEST_F(PdfEnc, ExportsOnlyTheElevenEntryPoints) {
    // The runtime built in stays inside.
    EXPECT_EQ(dlsym(api.handle, "_ZN2rt11resolvePathESt17basic_string_viewIDsSt11char_traitsIDsEE"), nullptr);
    EXPECT_EQ(dlsym(api.handle, "_ZN6pdfenc15nearestEccLevelEii"), nullptr);
}

struct SequenceCase {
    const char* name;
    Bytes data;
    int blocks;
};

// The sizes leave one possible count. With 950 to 1022 bytes a block, 2500 bytes need 2500 / 1022
// = 2.4 to 2500 / 950 = 2.6, so 3 blocks; 7500 need 7.3 to 7.9, so 8.
TEST_F(PdfEnc, BinaryInputsDecodeAsOneSequenceOfTheExactCount) {
    const SequenceCase cases[] = {
        {"one block", randomBytes(600, 1), 1},
        // A 58 x 16 block holds between 950 and 1022 such bytes.
        {"three blocks", randomBytes(2500, 2), 3},
        {"eight blocks", randomBytes(7500, 3), 8},
    };
    std::vector<std::string> ids;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Generation g = generate(input(c.data));
        EXPECT_EQ(g.error, 0);
        EXPECT_TRUE(g.ok);
        EXPECT_EQ(g.counted, c.blocks);
        ASSERT_EQ(static_cast<int>(g.images.size()), c.blocks);
        std::string id = expectSequence(g, c.data);
        // The one-block case has no id, which is why three cases leave two ids below.
        if (!id.empty()) ids.push_back(id);
        for (const auto& image : g.images) {
            Bytes file = readBytes(image);
            Bmp h = bmpHeader(file);
            // 58 rows of 16 columns: 341 modules wide, rows 3 modules high,
            // 2 modules of quiet zone all round, 1 pixel per module.
            EXPECT_EQ(h.width, 345u);
            // 58 rows of 3 modules are 174, plus 2 above and 2 below. The width comes from 17
            // modules for each of 16 columns and 69 for the start, stop and row indicators: 272 +
            // 69 = 341, plus 4.
            EXPECT_EQ(h.height, 178u);
            EXPECT_EQ(h.bits, 1u);
            EXPECT_EQ(h.compression, 0u);
            EXPECT_EQ(h.ppmX, 3937u);  // 100 dpi
            EXPECT_EQ(h.ppmY, 3937u);
            // The size field in the bitmap's own header must agree with the bytes on disk.
            EXPECT_EQ(le32(file, 2), file.size());
        }
    }
    ASSERT_EQ(ids.size(), 2u);
    // The id is derived from the bytes of the file, so different inputs are expected to get
    // different ids.
    EXPECT_NE(ids[0], ids[1]);
}

TEST_F(PdfEnc, CountStaysExactWhenTheCompactionVaries) {
    // How many bytes a block takes depends on the bytes: the mixed and costly
    // data fit far fewer than random bytes do (about 1000), the text far more.
    // No fixed byte capacity would count all three right.  Long trials of the
    // first two once overran zint's buffers.
    struct Case {
        const char* name;
        Bytes data;
        // A range, since the count hangs on the compaction zint picks. At about 1.5 codewords a
        // byte, the 928 - 64 = 864 codewords left for data hold some 576 costly bytes, which puts
        // 3000 bytes at 5 or 6 blocks.
        int atLeast, atMost;
    } cases[] = {
        {"mixed", mixedBytes(3000), 4, 5},
        {"costly", costlyBytes(3000), 5, 6},
        {"text", textBytes(5000), 3, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A maximum of 99 keeps the limit out of play, so the count itself is what is tested.
        Generation g = generate(input(c.data), 99);
        EXPECT_TRUE(g.ok);
        EXPECT_EQ(g.error, 0);
        EXPECT_GE(g.counted, c.atLeast);
        EXPECT_LE(g.counted, c.atMost);
        ASSERT_EQ(static_cast<int>(g.images.size()), g.counted);
        expectSequence(g, c.data);
    }
}

TEST_F(PdfEnc, MoreBlocksThanTheMaximumAreRefusedBeforeAnyImage) {
    // At 950 to 1022 bytes a block, 8500 bytes need 8.3 to 8.9 blocks, so 9: one more than the
    // limit of 8.
    Bytes data = randomBytes(8500, 4);
    Generation g = generate(input(data), 8);
    EXPECT_EQ(g.counted, 9);
    EXPECT_EQ(g.error, 30);
    EXPECT_FALSE(g.ok);
    EXPECT_TRUE(g.images.empty());
    // Exactly the maximum is allowed.
    Generation nine = generate(input(data), 9);
    EXPECT_TRUE(nine.ok);
    expectSequence(nine, data);
}

// The count pass and the image pass of one file share one split; a file
// whose bytes or settings changed in between is split anew, and its images
// are its own.
TEST_F(PdfEnc, TheImagePassFollowsTheFileAsItIsThen) {
    struct Case {
        const char* name;
        // Equal seeds give equal bytes, so the first and third cases write back what was counted.
        // The second keeps the path and the size, so neither is enough to tell that the split is
        // out of date.
        Bytes counted, written;
        int16_t rowsThen;  // rows set between the passes
        // 40 x 16 is 640 codewords; 10 % is 64, level 5 exactly, which leaves 576. Byte compaction
        // puts 6 bytes in 5 codewords, at most about 691 bytes a block, so 2500 bytes no longer
        // fit three blocks.
        int blocks;
    } cases[] = {
        {"same bytes", randomBytes(2500, 7), randomBytes(2500, 7), 58, 3},
        {"other bytes of the same size", randomBytes(2500, 7), randomBytes(2500, 8), 58, 3},
        {"other rows", randomBytes(2500, 7), randomBytes(2500, 7), 40, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(api.setDimType(0), 1);
        ASSERT_EQ(api.setRowCol(58, 0), 1);
        ASSERT_EQ(api.setEccPercent(10), 1);
        api.enable();
        fs::path in = input(c.counted);
        PDFObjectRecord inRec{}, outRec{};
        ASSERT_EQ(api.makeObject(&inRec, 1, in.c_str()), 1);
        ASSERT_EQ(api.encode(&inRec, 0), 1);
        EXPECT_EQ(api.queryBlockCount(), 3);
        api.abort(&inRec);

        writeBytes(in, c.written);
        // The columns are given as 16 here and as 0 in the first pass. With 58 rows both come to
        // the same symbol, so the first two cases change no geometry.
        ASSERT_EQ(api.setRowCol(c.rowsThen, 16), 1);
        ASSERT_EQ(api.makeObject(&inRec, 1, in.c_str()), 1);
        ASSERT_EQ(api.outputAsDib(6553601, 0), 1);
        Generation g;
        // Runs until encode refuses, not up to the count, so a surplus block would show in the
        // number of images.
        for (int i = 1; api.encode(&inRec, 0) == 1; ++i) {
            fs::path image = newTemp(i);
            ASSERT_EQ(api.makeObject(&outRec, 2, image.c_str()), 1);
            ASSERT_EQ(api.makeImage(&outRec, nullptr), 0);
            g.images.push_back(image);
        }
        EXPECT_EQ(api.queryBlockCount(), c.blocks);
        ASSERT_EQ(static_cast<int>(g.images.size()), c.blocks);
        expectSequence(g, c.written);
        api.abort(&outRec);
        api.abort(&inRec);
    }
}

TEST_F(PdfEnc, RowsColumnsAndErrorCorrectionAsSet) {
    struct Case {
        int16_t rows, columns, percent;
        // Small enough for one block, because macro mode is not enabled in this test and a longer
        // input would be refused.
        size_t bytes;
        // Width is 17 x columns + 69 + 4 and height 3 x rows + 4, one pixel a module: 24 x 10
        // gives 170 + 73 = 243 by 72 + 4 = 76.
        uint32_t width, height;  // pixels at 100 dpi
        // Level n adds 2^(n + 1) codewords, so "3" is 16, "4" is 32 and "8", the highest, is 512.
        // The decoder reports the level as text, hence the strings.
        const char* level;       // nearest to percent % of rows x columns
    } cases[] = {
        {58, 0, 10, 600, 345, 178, "5"},   // 58 x 16 = 928: 92.8 -> 64
        {0, 16, 10, 600, 345, 178, "5"},   // the same from the columns
        {24, 10, 10, 150, 243, 76, "4"},   // 240: 24 lies between 16 and 32 -> the higher
        {20, 10, 10, 150, 243, 64, "3"},   // 200: 20 -> 16
        {30, 30, 50, 400, 583, 94, "8"},   // 900: 450 -> 512
        {10, 5, 0, 20, 158, 34, "0"},      // 50: 0 -> 2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns) + " at " + std::to_string(c.percent));
        ASSERT_EQ(api.setDimType(0), 1);
        ASSERT_EQ(api.setRowCol(c.rows, c.columns), 1);
        ASSERT_EQ(api.setEccPercent(c.percent), 1);
        ASSERT_EQ(api.outputAsDib(6553601, 0), 1);
        Bytes data = randomBytes(c.bytes, c.rows);
        fs::path in = input(data), out = newTemp(1);
        PDFObjectRecord inRec{}, outRec{};
        ASSERT_EQ(api.makeObject(&inRec, 1, in.c_str()), 1);
        ASSERT_EQ(api.encode(&inRec, 0), 1);
        EXPECT_EQ(api.queryBlockCount(), 1);
        ASSERT_EQ(api.makeObject(&outRec, 2, out.c_str()), 1);
        int32_t written = 0;
        ASSERT_EQ(api.makeImage(&outRec, &written), 0);
        EXPECT_EQ(static_cast<uintmax_t>(written), fs::file_size(out));
        Bmp h = bmpHeader(readBytes(out));
        EXPECT_EQ(h.width, c.width);
        EXPECT_EQ(h.height, c.height);
        ZXing::Result r = decode(out);
        EXPECT_TRUE(r.isValid());
        EXPECT_EQ(r.ecLevel(), c.level);
        EXPECT_TRUE(bytesOf(r) == data);
        api.abort(&outRec);
        api.abort(&inRec);
    }
}

// A quarter millimetre is dpi / 101.6 pixels: 0.98 at 100 dpi, 2.95 at 300 and 5.9 at 600, which
// round to 1, 3 and 6. At 50 dpi it is 0.49, and a module still needs one pixel.
TEST_F(PdfEnc, ModulesAreAQuarterMillimetreAtTheBitmapsResolution) {
    struct Case {
        int dpi;
        uint32_t modulePx;
    } cases[] = {{100, 1}, {300, 3}, {600, 6}, {50, 1}};
    Bytes data = randomBytes(400, 9);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dpi) + " dpi");
        // Error correction is left unset here, so the library's default applies. The comparison
        // with zintBitmap, which is fixed at level 5, holds while that default also comes to level
        // 5 for this symbol.
        ASSERT_EQ(api.setRowCol(58, 0), 1);
        ASSERT_EQ(api.outputAsDib((c.dpi << 16) | 1, 0), 1);
        fs::path in = input(data), out = newTemp(c.dpi);
        PDFObjectRecord inRec{}, outRec{};
        ASSERT_EQ(api.makeObject(&inRec, 1, in.c_str()), 1);
        ASSERT_EQ(api.encode(&inRec, 0), 1);
        ASSERT_EQ(api.makeObject(&outRec, 2, out.c_str()), 1);
        ASSERT_EQ(api.makeImage(&outRec, nullptr), 0);
        Bmp h = bmpHeader(readBytes(out));
        EXPECT_EQ(h.width, 345u * c.modulePx);
        // The header counts pixels per metre in whole numbers: 300 / 0.0254 is 11811.02, so a
        // difference below one is rounding.
        EXPECT_NEAR(h.ppmX, c.dpi / 0.0254, 1.0);
        EXPECT_EQ(h.ppmX, h.ppmY);
        // Pixels over pixels per metre, times 1000, is the module width in millimetres: 3000 /
        // 11811 = 0.254 at 300 dpi, but 1000 / 1969 = 0.508 at 50 dpi, which takes this branch.
        if (c.modulePx * 1000.0 / h.ppmX > 0.3) {
            // Below about 100 dpi one pixel is already wider than a quarter
            // millimetre: the least a module can be.
            EXPECT_EQ(c.modulePx, 1u);
        } else {
            EXPECT_NEAR(c.modulePx * 1000.0 / h.ppmX, 0.25, 0.01);
        }
        ZXing::Result r = decode(out);
        EXPECT_TRUE(r.isValid());
        EXPECT_TRUE(bytesOf(r) == data);
        // The very image zint draws of the same symbol.
        const fs::path peer = dir / ("zint" + std::to_string(c.dpi) + ".bmp");
        ASSERT_TRUE(zintBitmap(data, static_cast<int>(c.modulePx), peer));
        const Pixels ours = pixelsOf(out);
        // Needed before the comparison, because two unreadable images would count as equal.
        EXPECT_FALSE(ours.gray.empty());
        EXPECT_TRUE(ours == pixelsOf(peer));
        api.abort(&outRec);
        api.abort(&inRec);
    }
}

TEST_F(PdfEnc, SettingsOutsideTheirRangeAreRefused) {
    EXPECT_EQ(api.setDimType(1), 0);
    EXPECT_EQ(api.setDimType(-1), 0);
    EXPECT_EQ(api.setDimType(0), 1);
    // One pair for each rule: both left open, rows below 3 or above 90, columns above 30,
    // negatives, and products over 928, such as 58 x 17 = 986 and 32 x 30 = 960, whose sides are
    // each within range.
    const int16_t badRowCol[][2] = {{0, 0}, {2, 0}, {91, 0}, {0, 31}, {58, 17}, {-1, 5}, {5, -1}, {32, 30}};
    for (const auto& rc : badRowCol) EXPECT_EQ(api.setRowCol(rc[0], rc[1]), 0) << rc[0] << " x " << rc[1];
    EXPECT_EQ(api.setRowCol(90, 0), 1);  // 90 x 10
    EXPECT_EQ(api.setRowCol(3, 30), 1);
    EXPECT_EQ(api.setEccPercent(-1), 0);
    EXPECT_EQ(api.setEccPercent(101), 0);
    EXPECT_EQ(api.setEccPercent(100), 1);
    EXPECT_EQ(api.outputAsDib((100 << 16) | 8, 0), 0);   // not monochrome
    EXPECT_EQ(api.outputAsDib(6553601, 1), 0);           // unknown option
    EXPECT_EQ(api.outputAsDib(1, 0), 0);                 // no resolution
    EXPECT_EQ(api.outputAsDib((1201 << 16) | 1, 0), 0);
    EXPECT_EQ(api.outputAsDib(-1, 0), 0);
    EXPECT_EQ(api.outputAsDib(6553601, 0), 1);
    // Of the values tried, -1 is the one accepted; a fixed number of blocks is refused.
    EXPECT_EQ(api.blockCount(0), 0);
    EXPECT_EQ(api.blockCount(8), 0);
    EXPECT_EQ(api.blockCount(-1), 1);
    EXPECT_EQ(api.enable(), 1);
}

TEST_F(PdfEnc, RecordsThatHoldNoObjectAreRefused) {
    fs::path in = input(randomBytes(300, 5)), out = newTemp(1);
    PDFObjectRecord zero{};
    PDFObjectRecord garbage;
    std::mt19937 g(11);
    for (auto& b : garbage.bytes) b = static_cast<uint8_t>(g());
    PDFObjectRecord forged{};
    // This record is tried further down, once a real input exists, so its refusal cannot be put
    // down to there being no objects at all.
    const uint32_t magic = 0x4F464450, handle = 1;  // right form, wrong check value
    std::memcpy(forged.bytes, &magic, 4);
    std::memcpy(forged.bytes + 4, &handle, 4);

    // The cast gives all three list elements the type PDFObjectRecord*, without which the list's
    // type could not be deduced.
    for (PDFObjectRecord* r : {&zero, &garbage, static_cast<PDFObjectRecord*>(nullptr)}) {
        EXPECT_EQ(api.encode(r, 0), PDFENC_BAD_ARGUMENT);
        EXPECT_EQ(api.makeImage(r, nullptr), PDFENC_BAD_ARGUMENT);
        EXPECT_EQ(api.abort(r), 0);
    }
    PDFObjectRecord inRec{}, outRec{};
    ASSERT_EQ(api.makeObject(&inRec, 1, in.c_str()), 1);
    EXPECT_EQ(api.encode(&forged, 0), PDFENC_BAD_ARGUMENT);
    EXPECT_EQ(api.encode(&inRec, 1), PDFENC_BAD_ARGUMENT);  // options other than 0
    EXPECT_EQ(api.makeImage(&inRec, nullptr), PDFENC_BAD_ARGUMENT);  // an input is no image
    ASSERT_EQ(api.makeObject(&outRec, 2, out.c_str()), 1);
    EXPECT_EQ(api.encode(&outRec, 0), PDFENC_BAD_ARGUMENT);  // nor an image an input
    EXPECT_EQ(api.makeImage(&outRec, nullptr), PDFENC_NO_BLOCK);

    // A copy of a record names the same object until it is aborted.
    PDFObjectRecord copy = inRec;
    // 300 bytes make one block, so the second call finds the input used up, and that refusal also
    // drops the block that was at hand.
    EXPECT_EQ(api.encode(&inRec, 0), 1);
    EXPECT_EQ(api.encode(&inRec, 0), PDFENC_NO_MORE_BLOCKS);
    EXPECT_EQ(api.makeImage(&outRec, nullptr), PDFENC_NO_BLOCK);  // nothing left at hand
    EXPECT_EQ(api.abort(&inRec), 1);
    EXPECT_EQ(api.abort(&inRec), 0);
    EXPECT_EQ(api.encode(&copy, 0), PDFENC_BAD_ARGUMENT);
    EXPECT_EQ(api.abort(&copy), 0);

    // The block at hand goes with the input it came from.
    ASSERT_EQ(api.makeObject(&inRec, 1, in.c_str()), 1);
    EXPECT_EQ(api.encode(&inRec, 0), 1);
    EXPECT_EQ(api.abort(&inRec), 1);
    EXPECT_EQ(api.makeImage(&outRec, nullptr), PDFENC_NO_BLOCK);
    // A refused makeImage leaves the file as newTemp made it.
    EXPECT_EQ(fs::file_size(out), 0u);
    EXPECT_EQ(api.abort(&outRec), 1);
}

TEST_F(PdfEnc, FilesThatCannotServeAreRefused) {
    fs::path empty = dir / "EMPTY.TMP";
    std::ofstream(empty).close();
    fs::path huge = dir / "HUGE.TMP";
    std::ofstream(huge).close();
    // One byte past 1 MiB, set by size alone without writing the data.
    fs::resize_file(huge, (1u << 20) + 1);
    fs::path sub = dir / "SUB";
    fs::create_directory(sub);
    fs::path ok = input(randomBytes(100, 6));

    struct Case {
        int16_t mode;
        std::string path;
        // A std::string cannot hold a null pointer, so the flag has the loop pass one instead of
        // the path.
        bool nullPath;
        int16_t expected;
    } cases[] = {
        {1, (dir / "MISSING.TMP").string(), false, PDFENC_FILE_ERROR},
        {1, sub.string(), false, PDFENC_FILE_ERROR},
        {1, empty.string(), false, PDFENC_EMPTY_INPUT},
        {1, huge.string(), false, PDFENC_TOO_LARGE},
        {1, "", false, PDFENC_FILE_ERROR},
        {1, "", true, PDFENC_BAD_ARGUMENT},
        {2, (dir / "NOFOLDER" / "VDM1.TMP").string(), false, PDFENC_FILE_ERROR},
        {2, sub.string(), false, PDFENC_FILE_ERROR},
        {2, "Q:\\VDM1.TMP", false, PDFENC_FILE_ERROR},  // a drive the map does not name
        {0, ok.string(), false, PDFENC_BAD_ARGUMENT},
        {3, ok.string(), false, PDFENC_BAD_ARGUMENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.path);
        PDFObjectRecord rec{};
        EXPECT_EQ(api.makeObject(&rec, c.mode, c.nullPath ? nullptr : c.path.c_str()), c.expected);
        EXPECT_EQ(api.abort(&rec), 0);  // a refusal leaves nothing behind
    }
    EXPECT_EQ(api.makeObject(nullptr, 1, ok.c_str()), PDFENC_BAD_ARGUMENT);

    // A refusal empties a record that held an object.
    PDFObjectRecord rec{};
    ASSERT_EQ(api.makeObject(&rec, 1, ok.c_str()), 1);
    EXPECT_EQ(api.makeObject(&rec, 1, empty.c_str()), PDFENC_EMPTY_INPUT);
    EXPECT_EQ(api.encode(&rec, 0), PDFENC_BAD_ARGUMENT);
}

// Macro mode is off because this test never calls enable and the fixture loads the library afresh.
// No symbol takes the 2500 bytes: kMaxBlockBytes stops at 1300.
TEST_F(PdfEnc, WithoutMacroModeAFileMustFitOneBlock) {
    ASSERT_EQ(api.outputAsDib(6553601, 0), 1);
    PDFObjectRecord inRec{}, outRec{};
    fs::path out = newTemp(1);

    Bytes big = randomBytes(2500, 7);
    ASSERT_EQ(api.makeObject(&inRec, 1, input(big).c_str()), 1);
    EXPECT_EQ(api.encode(&inRec, 0), PDFENC_DOES_NOT_FIT);  // never a larger symbol
    EXPECT_EQ(api.queryBlockCount(), 0);
    ASSERT_EQ(api.makeObject(&outRec, 2, out.c_str()), 1);
    EXPECT_EQ(api.makeImage(&outRec, nullptr), PDFENC_NO_BLOCK);

    Bytes small = randomBytes(700, 8);
    // Reuses the record of the input that did not fit, and the same file path with new contents,
    // to show that the failure does not stick.
    ASSERT_EQ(api.makeObject(&inRec, 1, input(small).c_str()), 1);
    EXPECT_EQ(api.encode(&inRec, 0), 1);
    EXPECT_EQ(api.queryBlockCount(), 1);
    // The image record made before the failure still serves: it names a file and is not tied to an
    // input.
    EXPECT_EQ(api.makeImage(&outRec, nullptr), 0);
    ZXing::Result r = decode(out);
    EXPECT_TRUE(r.isValid());
    EXPECT_FALSE(r.isPartOfSequence());
    EXPECT_TRUE(bytesOf(r) == small);
    api.abort(&outRec);
    api.abort(&inRec);
}

TEST_F(PdfEnc, WindowsPathsInAnsiReachTheHostFiles) {
    // Host names in lower case and UTF-8; the system writes them upper-cased
    // in Windows-1252 on a mapped drive.
    fs::path folder = dir / "a\xC3\xB1o";
    fs::create_directory(folder);
    Bytes data = randomBytes(2500, 10);
    writeBytes(folder / "vdmin.tmp", data);
    std::ofstream(folder / "vdm1.tmp").close();
    std::ofstream(folder / "vdm2.tmp").close();
    std::ofstream(folder / "vdm3.tmp").close();
    // Maps drive T to the test's folder for the path lookups that follow.
    ASSERT_EQ(setenv("M817_DRIVES", ("T=" + dir.string()).c_str(), 1), 0);

    ASSERT_EQ(api.setRowCol(58, 0), 1);
    ASSERT_EQ(api.setEccPercent(10), 1);
    ASSERT_EQ(api.outputAsDib(6553601, 0), 1);
    api.enable();
    PDFObjectRecord inRec{}, outRec{};
    // 0xD1 is the upper-case form, in Windows-1252, of the letter the folder name holds as the
    // UTF-8 pair C3 B1. Finding the folder takes both a change of encoding and a match that
    // ignores case beyond ASCII.
    const std::string in = "T:\\A\xD1O\\VDMIN.TMP";
    ASSERT_EQ(api.makeObject(&inRec, 1, in.c_str()), 1);
    ASSERT_EQ(api.encode(&inRec, 0), 1);
    ASSERT_EQ(api.queryBlockCount(), 3);
    api.abort(&inRec);
    ASSERT_EQ(api.makeObject(&inRec, 1, in.c_str()), 1);
    Generation g;
    for (int i = 1; i <= 3; ++i) {
        ASSERT_EQ(api.encode(&inRec, 0), 1);
        // Slash and backslash are mixed on purpose: both must count as separators in one path.
        const std::string name = "T:/A\xD1O\\VDM" + std::to_string(i) + ".TMP";
        ASSERT_EQ(api.makeObject(&outRec, 2, name.c_str()), 1);
        int32_t word = 0;
        ASSERT_EQ(api.makeImage(&outRec, &word), 0);
        // Kept under its host name, so the decoding below reads the lower-case file that already
        // existed.
        g.images.push_back(folder / ("vdm" + std::to_string(i) + ".tmp"));
        EXPECT_EQ(static_cast<uintmax_t>(word), fs::file_size(g.images.back()));
    }
    EXPECT_EQ(api.encode(&inRec, 0), PDFENC_NO_MORE_BLOCKS);
    api.abort(&outRec);
    api.abort(&inRec);
    // The environment belongs to the whole process, so the mapping is taken away before other
    // tests run.
    unsetenv("M817_DRIVES");
    expectSequence(g, data);
    // Nothing was made beside the files named.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 4);
}

TEST_F(PdfEnc, AnImageReplacesWhatTheFileHeld) {
    fs::path out = newTemp(1);
    // Longer than the image that follows, so a write that did not cut the file would leave a tail
    // and the size check would fail.
    writeBytes(out, Bytes(100000, 0x55));
    ASSERT_EQ(api.outputAsDib(6553601, 0), 1);
    Bytes data = randomBytes(200, 12);
    PDFObjectRecord inRec{}, outRec{};
    ASSERT_EQ(api.makeObject(&inRec, 1, input(data).c_str()), 1);
    ASSERT_EQ(api.encode(&inRec, 0), 1);
    ASSERT_EQ(api.makeObject(&outRec, 2, out.c_str()), 1);
    int32_t written = 0;
    ASSERT_EQ(api.makeImage(&outRec, &written), 0);
    EXPECT_EQ(static_cast<uintmax_t>(written), fs::file_size(out));
    EXPECT_LT(written, 100000);
    ZXing::Result r = decode(out);
    EXPECT_TRUE(bytesOf(r) == data);
    api.abort(&outRec);
    api.abort(&inRec);
}

// The test ends without aborting either record, and TearDown then checks that the library still
// unloads with them open.
TEST_F(PdfEnc, UnreleasedObjectsGoWithTheLibrary) {
    // The services may stop between calls; unloading frees what they left.
    ASSERT_EQ(api.enable(), 1);
    PDFObjectRecord inRec{}, outRec{};
    ASSERT_EQ(api.makeObject(&inRec, 1, input(randomBytes(3000, 13)).c_str()), 1);
    // 3000 bytes are more than two blocks of at most 1300, so the input is left in the middle of
    // its sequence.
    ASSERT_EQ(api.encode(&inRec, 0), 1);
    ASSERT_EQ(api.makeObject(&outRec, 2, newTemp(1).c_str()), 1);
    // Filling a record again releases what it held.
    ASSERT_EQ(api.makeObject(&outRec, 2, newTemp(2).c_str()), 1);
    EXPECT_EQ(api.makeImage(&outRec, nullptr), 0);
}

}  // namespace
