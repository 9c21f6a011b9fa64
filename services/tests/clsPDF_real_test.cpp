// The barcode generator as the print module uses it: created through the
// component server, over the real compression library and encoder.  The
// block images must read back, with zxing-cpp, as one structured-append
// sequence whose bytes explode (StormLib) to the sealed content file.
#include <stb/stb_image.h>

#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "TORVALEN_SVC.h"
#include "com/registry.h"
#include "outside_test_util.h"
#include "peers.h"
#include "rt/path.h"
#include "sample_content.h"
#include "testsupport/registry.h"

using namespace svctest;
namespace fs = std::filesystem;
using TORVALEN_SVC::_clsPDF;

namespace {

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

class PdfReal : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        registry_ = new testsupport::TempRegistry();
        ASSERT_EQ(com::registerServer(SVC_SERVER_LIBRARY), "");
    }
    static void TearDownTestSuite() { delete registry_; }

    void SetUp() override { fs::create_directories(tmp_); }

    rt::Ref<_clsPDF> newPdf(int16_t maximum) {
        auto pdf = com::createObject<_clsPDF>(TORVALEN_SVC::CLSID_clsPDF);
        pdf->intNum_Maximo_Bloques(maximum);
        pdf->intFormato(58);
        return pdf;
    }

    // A content file of one declaration with `properties` properties, sealed
    // to a temporary copy as the print module does.
    std::u16string sealedContent(unsigned properties) {
        const fs::path content = tmp_ / ("content" + std::to_string(properties) + ".txt");
        writeFile(content, pkware::sample::contentFile(1, properties, 817 + properties));
        auto seal = com::createObject<TORVALEN_SVC::_clsVdmMD5>(TORVALEN_SVC::CLSID_clsVdmMD5);
        seal->booUtilizarTemporal(true);
        EXPECT_TRUE(seal->booCodificarFichero(u16(content)));
        return seal->strFicheroCodificado();
    }

    int blocksFor(unsigned properties) {
        auto pdf = newPdf(99);
        pdf->strNF_Origen(sealedContent(properties));
        EXPECT_TRUE(pdf->booGenerar());
        const int n = pdf->intNum_Bloques();
        pdf->Borrar();
        return n;
    }

    // The fewest properties whose sealed file takes `target` blocks.  How
    // many that is depends on how well the content compresses; one property
    // more adds less than a block, so no count is skipped.
    unsigned propertiesFor(int target) {
        unsigned hi = 1;
        while (blocksFor(hi) < target) hi *= 2;
        unsigned lo = 0;
        while (hi - lo > 1) {
            const unsigned mid = (lo + hi) / 2;
            (blocksFor(mid) >= target ? hi : lo) = mid;
        }
        EXPECT_EQ(blocksFor(hi), target);
        return hi;
    }

    // Generates the blocks of a sealed file and reads them back.
    void expectBlocksReadBack(int target) {
        const std::u16string sealed = sealedContent(propertiesFor(target));
        const std::string sealedBytes = readAll(rt::resolvePath(sealed));
        auto pdf = newPdf(8);
        pdf->strNF_Origen(sealed);
        EXPECT_EQ(pdf->strNF_Origen(), sealed);
        ASSERT_TRUE(pdf->booGenerar());
        ASSERT_EQ(pdf->intNum_Bloques(), target);
        EXPECT_EQ(pdf->intError(), 0);

        ZXing::Results results;
        std::string id;
        for (int16_t i = 1; i <= target; ++i) {
            SCOPED_TRACE("block " + std::to_string(i));
            const fs::path image = rt::resolvePath(pdf->strNF_Bloque(i).toStr());
            EXPECT_EQ(image.parent_path(), tmp_);
            EXPECT_EQ(image.filename().string().substr(0, 3), "VDM");
            EXPECT_EQ(readAll(image).substr(0, 2), "BM");
            ZXing::Result r = decode(image);
            ASSERT_TRUE(r.isValid());
            EXPECT_EQ(r.sequenceIndex(), i - 1);
            EXPECT_EQ(r.sequenceSize(), target);
            if (i == 1) id = r.sequenceId();
            EXPECT_EQ(r.sequenceId(), id);
            results.push_back(r);
        }
        EXPECT_TRUE(pdf->strNF_Bloque(int16_t(target + 1)).IsEmpty());
        ZXing::Result merged = ZXing::MergeStructuredAppendSequence(results);
        ASSERT_TRUE(merged.isValid());
        const std::vector<uint8_t> stream(merged.bytes().begin(), merged.bytes().end());

        // StormLib explodes the merged bytes to the sealed file...
        const auto storm = pkware::peers::stormExplode(stream, sealedBytes.size());
        ASSERT_TRUE(storm.has_value());
        EXPECT_EQ(std::string(storm->begin(), storm->end()), sealedBytes);
        // ...and so does the library's own extraction.
        writeFile(tmp_ / "merged.pk", std::string(stream.begin(), stream.end()));
        auto pk = com::createObject<TORVALEN_SVC::_clsCompresorPkware>(TORVALEN_SVC::CLSID_clsCompresorPkware);
        ASSERT_TRUE(pk->bPKWExtract(u16(tmp_ / "merged.pk"), u16(tmp_ / "back.txt")));
        EXPECT_EQ(readAll(tmp_ / "back.txt"), sealedBytes);

        pdf->Borrar();
        for (int16_t i = 1; i <= target; ++i) EXPECT_TRUE(pdf->strNF_Bloque(i).IsEmpty());
    }

    static testsupport::TempRegistry* registry_;
    ScratchDir work_;
    fs::path tmp_ = work_.path() / "tmp";
    ScopedEnv tmpdir_{"TMPDIR", tmp_.string()};
    RecordedBoxes boxes_;
};

testsupport::TempRegistry* PdfReal::registry_ = nullptr;

TEST_F(PdfReal, ThreeBlocksReadBackAsTheSealedFile) {
    expectBlocksReadBack(3);
    EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(PdfReal, EightBlocksReadBackAsTheSealedFile) {
    expectBlocksReadBack(8);
    EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(PdfReal, NineBlocksAreRefusedWith30) {
    const std::u16string sealed = sealedContent(propertiesFor(9));
    auto pdf = newPdf(8);
    pdf->strNF_Origen(sealed);
    const auto before = filesIn(tmp_);
    EXPECT_FALSE(pdf->booGenerar());
    EXPECT_EQ(pdf->intError(), 30);
    EXPECT_EQ(pdf->intNum_Bloques(), 0);
    EXPECT_TRUE(pdf->strNF_Bloque(1).IsEmpty());
    // No image was made, and the compressed file is gone.
    const auto after = filesIn(tmp_);
    EXPECT_EQ(after.size() + 1, before.size());
    for (const std::string& f : after) EXPECT_NE(std::find(before.begin(), before.end(), f), before.end()) << f;
    EXPECT_TRUE(boxes_.boxes().empty());
}

// A compressed file past the encoder's input limit needs far more blocks than
// any maximum allows: refused like any other file that does not fit.
TEST_F(PdfReal, ACompressedFilePastTheEncodersLimitIsRefusedWith30) {
    std::string bytes(size_t(1100) * 1024, '\0');
    uint32_t x = 817;
    for (char& c : bytes) c = char((x = x * 1664525u + 1013904223u) >> 24);  // compresses to more
    const fs::path content = tmp_ / "large.bin";
    writeFile(content, bytes);
    const auto before = filesIn(tmp_);
    for (int16_t maximum : {8, 2000}) {
        SCOPED_TRACE(maximum);
        auto pdf = newPdf(maximum);
        pdf->strNF_Origen(u16(content));
        EXPECT_FALSE(pdf->booGenerar());
        EXPECT_EQ(pdf->intError(), 30);
        EXPECT_EQ(pdf->intNum_Bloques(), 0);
        EXPECT_TRUE(pdf->strNF_Bloque(1).IsEmpty());
    }
    // No image was made, and the compressed files are gone.
    EXPECT_EQ(filesIn(tmp_), before);
    EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(PdfReal, OneBlockIsAPlainSymbol) {
    const std::u16string sealed = sealedContent(0);
    auto pdf = newPdf(8);
    pdf->strNF_Origen(sealed);
    ASSERT_TRUE(pdf->booGenerar());
    ASSERT_EQ(pdf->intNum_Bloques(), 1);
    ZXing::Result r = decode(rt::resolvePath(pdf->strNF_Bloque(1).toStr()));
    ASSERT_TRUE(r.isValid());
    const std::vector<uint8_t> stream(r.bytes().begin(), r.bytes().end());
    const std::string sealedBytes = readAll(rt::resolvePath(sealed));
    const auto storm = pkware::peers::stormExplode(stream, sealedBytes.size());
    ASSERT_TRUE(storm.has_value());
    EXPECT_EQ(std::string(storm->begin(), storm->end()), sealedBytes);
}

// Each generation deletes its compressed file, and with it the name.  Whoever
// takes that name afterwards keeps the file: a second generation of the
// same origin compresses into a new name, and Borrar leaves the old alone.
TEST_F(PdfReal, AGenerationAgainLeavesTheFreedNameToWhoeverTookIt) {
    const std::u16string sealed = sealedContent(0);
    const std::string sealedBytes = readAll(rt::resolvePath(sealed));
    const auto before = filesIn(tmp_);
    auto pdf = newPdf(8);
    pdf->strNF_Origen(sealed);
    std::vector<std::string> reserved;
    for (const std::string& f : filesIn(tmp_))
        if (std::find(before.begin(), before.end(), f) == before.end()) reserved.push_back(f);
    ASSERT_EQ(reserved.size(), 1u);
    const fs::path freed = tmp_ / reserved[0];

    ASSERT_TRUE(pdf->booGenerar());
    ASSERT_FALSE(fs::exists(freed));
    writeFile(freed, "another program's file");
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(pdf->booGenerar());
        ASSERT_EQ(pdf->intNum_Bloques(), 1);
        EXPECT_EQ(readAll(freed), "another program's file");
        ZXing::Result r = decode(rt::resolvePath(pdf->strNF_Bloque(1).toStr()));
        ASSERT_TRUE(r.isValid());
        const auto storm = pkware::peers::stormExplode(std::vector<uint8_t>(r.bytes().begin(), r.bytes().end()),
                                                       sealedBytes.size());
        ASSERT_TRUE(storm.has_value());
        EXPECT_EQ(std::string(storm->begin(), storm->end()), sealedBytes);
    }
    pdf->Borrar();
    EXPECT_EQ(readAll(freed), "another program's file");
    // Nothing else of the generations is left.
    std::vector<std::string> expected = before;
    expected.push_back(reserved[0]);
    std::sort(expected.begin(), expected.end());
    auto after = filesIn(tmp_);
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, expected);
    EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(PdfReal, TheServerServesTheClassesAndFindsTheLibrariesBesideItself) {
    const std::pair<com::Guid, const char*> classes[] = {
        {TORVALEN_SVC::CLSID_clsCompresorPkware, "TORVALEN_SVC.clsCompresorPkware"},
        {TORVALEN_SVC::CLSID_clsPDF, "TORVALEN_SVC.clsPDF"},
        {TORVALEN_SVC::CLSID_clsCompresorZip, "TORVALEN_SVC.clsCompresorZip"},
    };
    for (const auto& [clsid, name] : classes) {
        auto entry = com::findClass(clsid);
        ASSERT_TRUE(entry) << name;
        EXPECT_EQ(entry->name, name);
    }
    EXPECT_TRUE(com::createObject<TORVALEN_SVC::_clsCompresorZip>(TORVALEN_SVC::CLSID_clsCompresorZip));

    // No build folder and no setting: the server's own folder still serves.
    ScratchDir empty;
    LibraryFolder nothing(empty.path());
    auto pdf = newPdf(8);
    pdf->strNF_Origen(sealedContent(0));
    EXPECT_TRUE(pdf->booGenerar());
    EXPECT_EQ(pdf->intNum_Bloques(), 1);
}

}  // namespace
