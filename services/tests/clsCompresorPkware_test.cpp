// The compression class over the compression library: round trips through
// the real library, checked by StormLib; the call order and codes through
// the scripted one; a missing library.
#include "clsCompresorPkware.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "clsFicTemporal.h"
#include "clsVdmMD5.h"
#include "outside_test_util.h"
#include "peers.h"
#include "rt/path.h"
#include "sample_content.h"

using namespace svctest;
namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// Runs the class against the built libPKDCLVB.so. The members depend on their order: tmp_ is built
// from dir_, tmpdir_ from tmp_ and libs_ from dir_, so moving one above what it reads would use an
// unconstructed member.
class PkwareReal : public ::testing::Test {
protected:
    void SetUp() override {
        // TMPDIR already names this folder once the fixture is constructed, but the folder itself
        // is made only here, before a test asks for a temporary file.
        fs::create_directories(tmp_);
        libs_.add(builtLibrary("libPKDCLVB.so"));
    }

    // A new file of the system's temporary folder, by its system path.
    std::u16string temporary() { return rt::makeRef<clsFicTemporal>()->strCrear(); }

    ScratchDir dir_;
    fs::path tmp_ = dir_.path() / "tmp";
    ScopedEnv tmpdir_{"TMPDIR", tmp_.string()};
    LibraryFolder libs_{dir_.path()};
    RecordedBoxes boxes_;
};

// Packs five inputs, from empty to 50000 bytes, and checks the stream two ways: StormLib must
// unpack it to the same bytes, and so must the class itself. An error shared by both directions of
// the class would pass the second check but not the first.
TEST_F(PkwareReal, RoundTripsDecodeWithStormLib) {
    // A content file sealed the way the print module seals it.
    writeFile(tmp_ / "content.txt", pkware::sample::contentFile(2, 2, 21));
    auto seal = rt::makeRef<clsVdmMD5>();
    ASSERT_TRUE(seal->booCodificarFichero(u16(tmp_ / "content.txt")));
    // Sealing works on a temporary copy by default, so the sealed bytes are read from the path in
    // strFicheroCodificado and not from content.txt.
    const std::string sealed = readAll(rt::resolvePath(seal->strFicheroCodificado()));

    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"one byte", "A"},
        {"text", "Linea de texto que se repite. Linea de texto que se repite.\r\n"},
        {"binary", patternBytes(50000, 3)},
        {"sealed content file", sealed},
    };
    auto pk = rt::makeRef<clsCompresorPkware>();
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        const std::u16string source = temporary();
        const std::u16string packed = temporary();
        const std::u16string back = temporary();
        writeFile(rt::resolvePath(source), bytes);

        ASSERT_TRUE(pk->bPKWCompress(source, packed));
        const std::string stream = readAll(rt::resolvePath(packed));
        // The two header bytes are expected even for the empty input, and must be there before
        // stream[0] and stream[1] are read.
        ASSERT_GE(stream.size(), 2u);
        EXPECT_EQ(stream[0], 1) << "ASCII literal coding";
        EXPECT_EQ(stream[1], 6) << "4096-byte dictionary";
        // StormLib reports an empty result as a failure, whatever the stream.
        if (!bytes.empty()) {
            const auto storm = pkware::peers::stormExplode(bytesOf(stream), bytes.size());
            ASSERT_TRUE(storm.has_value());
            EXPECT_TRUE(*storm == bytesOf(bytes));
        }

        ASSERT_TRUE(pk->bPKWExtract(packed, back));
        EXPECT_EQ(readAll(rt::resolvePath(back)), bytes);
    }
    EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(PkwareReal, ExtractionReadsStormLibStreams) {
    // StormLib implodes with binary literals and picks the dictionary by
    // size: 1024, 2048 and 4096 bytes here.
    auto pk = rt::makeRef<clsCompresorPkware>();
    for (unsigned declarations : {0u, 1u, 3u}) {
        const std::string content = pkware::sample::contentFile(declarations, 1, 40 + declarations);
        SCOPED_TRACE(content.size());
        const auto stream = pkware::peers::stormImplode(bytesOf(content));
        ASSERT_TRUE(stream.has_value());
        EXPECT_EQ((*stream)[0], 0) << "binary literals";
        // The second header byte gives the dictionary size as 64 shifted left by it: 64 << 4 is
        // 1024, 64 << 5 is 2048 and 64 << 6 is 4096.
        EXPECT_EQ((*stream)[1], pkware::peers::stormDictionary(content.size()) == 1024   ? 4
                                : pkware::peers::stormDictionary(content.size()) == 2048 ? 5
                                                                                        : 6);
        writeFile(tmp_ / "storm.pk", std::string(stream->begin(), stream->end()));
        ASSERT_TRUE(pk->bPKWExtract(u16(tmp_ / "storm.pk"), u16(tmp_ / "storm.txt")));
        EXPECT_EQ(readAll(tmp_ / "storm.txt"), content);
    }
}

TEST_F(PkwareReal, FailuresOfTheLibraryAnswerFalseWithoutABox) {
    auto pk = rt::makeRef<clsCompresorPkware>();
    // The first two bytes are a valid header, 1 and 6 as in the round trip, so the refusal has to
    // come from the data behind them.
    writeFile(tmp_ / "junk.pk", "\x01\x06 not an implode stream at all");
    EXPECT_FALSE(pk->bPKWExtract(u16(tmp_ / "junk.pk"), u16(tmp_ / "out.txt")));
    EXPECT_FALSE(fs::exists(tmp_ / "out.txt"));
    EXPECT_FALSE(pk->bPKWExtract(u16(tmp_ / "missing.pk"), u16(tmp_ / "out.txt")));
    // A source that cannot be opened: the handle is refused by the library.
    EXPECT_FALSE(pk->bPKWCompress(u16(tmp_ / "missing.txt"), u16(tmp_ / "out.pk")));
    // A destination that cannot be created.
    writeFile(tmp_ / "in.txt", "abc");
    EXPECT_FALSE(pk->bPKWCompress(u16(tmp_ / "in.txt"), u16(tmp_ / "no" / "such" / "out.pk")));
    EXPECT_TRUE(boxes_.boxes().empty());
}

// No library is added to the folder, so the load raises 53. The failure is not remembered between
// calls: the same object tries again for the extraction, and each operation shows a box of its
// own, two in all.
TEST(PkwareMissing, EitherOperationShowsTheMissingLibrary) {
    ScratchDir dir;
    LibraryFolder libs(dir.path());
    RecordedBoxes boxes;
    writeFile(dir.path() / "in.txt", "abc");
    auto pk = rt::makeRef<clsCompresorPkware>();
    EXPECT_FALSE(pk->bPKWCompress(u16(dir.path() / "in.txt"), u16(dir.path() / "out.pk")));
    EXPECT_FALSE(pk->bPKWExtract(u16(dir.path() / "out.pk"), u16(dir.path() / "back.txt")));
    ASSERT_EQ(boxes.boxes().size(), 2u);
    for (const ui::BoxRecord& b : boxes.boxes()) {
        EXPECT_EQ(b.prompt, u"File not found: libPKDCLVB.so");
        EXPECT_EQ(b.style, ui::vbOKOnly);
    }
    EXPECT_FALSE(fs::exists(dir.path() / "out.pk"));
}

// Puts a scripted library in place of the real one. It logs its calls and returns chosen codes, so
// call order and handle numbers can be checked; the packed format is not tested here.
class PkwareScripted : public ::testing::Test {
protected:
    void SetUp() override {
        libs_.add(scriptedPkware());
        writeFile(dir_.path() / "in.txt", "contenido");
    }

    std::u16string in() const { return u16(dir_.path() / "in.txt"); }
    std::u16string out() const { return u16(dir_.path() / "out.pk"); }

    ScratchDir dir_;
    LibraryFolder libs_{dir_.path()};
    Scripted pkware_{scriptedPkware()};
    RecordedBoxes boxes_;
};

TEST_F(PkwareScripted, CompressionCreatesThenOpensThenClosesBoth) {
    auto pk = rt::makeRef<clsCompresorPkware>();
    EXPECT_TRUE(pk->bPKWCompress(in(), out()));
    // The scripted handles count from 100 in order of opening: the destination is created first
    // and gets 100, the source 101. The compression names the source first, hence 101 100, and the
    // destination is closed before the source.
    EXPECT_EQ(pkware_.calls(), (std::vector<std::string>{
                                   "PKCreateFile " + narrow(out()) + " -> 100",
                                   "PKOpenFile " + narrow(in()) + " -> 101",
                                   "PKCompressH2H 101 100 4096 1 words",
                                   "PKCloseFile 100",
                                   "PKCloseFile 101",
                               }));
    EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(PkwareScripted, AnUncreatedDestinationSkipsTheCompression) {
    // Both 0 and -1 count as a refused handle. The source is opened all the same and gets 100, as
    // the refused creation used up no number, and both handles are closed, the refused one
    // included.
    for (int32_t refused : {0, -1}) {
        SCOPED_TRACE(refused);
        pkware_.set(ScriptedPkware{.createResult = refused});
        auto pk = rt::makeRef<clsCompresorPkware>();
        EXPECT_FALSE(pk->bPKWCompress(in(), out()));
        EXPECT_EQ(pkware_.calls(), (std::vector<std::string>{
                                       "PKCreateFile " + narrow(out()) + " -> " + std::to_string(refused),
                                       "PKOpenFile " + narrow(in()) + " -> 100",
                                       "PKCloseFile " + std::to_string(refused),
                                       "PKCloseFile 100",
                                   }));
    }
    EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(PkwareScripted, AnyOtherCodeIsFalseWithoutABox) {
    auto pk = rt::makeRef<clsCompresorPkware>();
    for (int16_t code : {1, 3, -1}) {
        SCOPED_TRACE(code);
        pkware_.set(ScriptedPkware{.compressCode = code, .extractCode = code});
        EXPECT_FALSE(pk->bPKWCompress(in(), out()));
        EXPECT_FALSE(pk->bPKWExtract(out(), in()));
        EXPECT_EQ(pkware_.calls().back(), "PKExtractFile2File " + narrow(out()) + " " + narrow(in()) + " word");
    }
    // The default script reports success, which shows that the false answers above came from the
    // codes. in.txt must still hold the text from SetUp, although it was the destination of the
    // failed extractions.
    pkware_.set(ScriptedPkware{});
    EXPECT_TRUE(pk->bPKWExtract(in(), out()));
    EXPECT_EQ(readAll(dir_.path() / "out.pk"), "contenido");
    EXPECT_TRUE(boxes_.boxes().empty());
}

}  // namespace
