// The barcode generator when the disk fails it: a full disk while the
// compressed file or a block image is written makes the generation false,
// and Borrar then leaves none of the files it made; a compressed file that
// cannot be deleted at once is deleted by Borrar.  Over the real libraries.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "clsPDF.h"
#include "disk_full.h"
#include "outside_test_util.h"
#include "rt/faults.h"
#include "rt/path.h"
#include "sample_content.h"

using namespace svctest;
namespace fs = std::filesystem;

namespace {

class PdfFault : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(tmp_);
        libs_.add(builtLibrary("libPKDCLVB.so"));
        libs_.add(builtLibrary("libPDFENC32.so"));
        // A sealed content file of three blocks or so, as the print module
        // hands over.
        writeFile(tmp_ / "contenido.txt", pkware::sample::sealedContentFile(1, 12, 817));
    }
    void TearDown() override { rt::faults::disarm(); }

    rt::Ref<clsPDF> ready() {
        auto pdf = rt::makeRef<clsPDF>();
        pdf->intNum_Maximo_Bloques(8);
        pdf->intFormato(58);
        pdf->strNF_Origen(u16(tmp_ / "contenido.txt"));
        return pdf;
    }

    // Sizes of the images a sound generation makes.
    std::vector<uintmax_t> imageSizes() {
        auto pdf = ready();
        EXPECT_TRUE(pdf->booGenerar());
        std::vector<uintmax_t> sizes;
        for (int16_t i = 1; i <= pdf->intNum_Bloques(); ++i)
            sizes.push_back(fs::file_size(rt::resolvePath(pdf->strNF_Bloque(i).toStr())));
        pdf->Borrar();
        return sizes;
    }

    const std::vector<std::string> onlyContent{"contenido.txt"};
    ScratchDir dir_;
    fs::path tmp_ = dir_.path() / "tmp";
    ScopedEnv tmpdir_{"TMPDIR", tmp_.string()};
    LibraryFolder libs_{dir_.path()};
    RecordedBoxes boxes_;
};

}  // namespace

TEST_F(PdfFault, DiskFullWhileCompressing) {
    auto pdf = ready();
    {
        DiskFull full(64);  // below any compressed form of the content
        EXPECT_FALSE(pdf->booGenerar());
    }
    EXPECT_FALSE(pdf->booGenerado());
    EXPECT_EQ(pdf->intNum_Bloques(), 0);
    EXPECT_TRUE(pdf->strNF_Bloque(1).IsEmpty());
    pdf->Borrar();
    EXPECT_EQ(filesIn(tmp_), onlyContent);
    EXPECT_EQ(readAll(tmp_ / "contenido.txt"), pkware::sample::sealedContentFile(1, 12, 817));
}

TEST_F(PdfFault, DiskFullWhileWritingTheImages) {
    const auto sizes = imageSizes();
    ASSERT_GE(sizes.size(), 2u);
    EXPECT_EQ(filesIn(tmp_), onlyContent);
    // Room for the compressed file and none for a whole image.
    const uintmax_t smallest = *std::min_element(sizes.begin(), sizes.end());
    const uintmax_t compressed = fs::file_size(tmp_ / "contenido.txt");  // compresses to less
    ASSERT_LT(compressed, smallest);
    auto pdf = ready();
    {
        DiskFull full(static_cast<rlim_t>(compressed));
        EXPECT_FALSE(pdf->booGenerar());
    }
    EXPECT_FALSE(pdf->booGenerado());
    pdf->Borrar();
    EXPECT_EQ(filesIn(tmp_), onlyContent);
    EXPECT_EQ(pdf->intNum_Bloques(), 0);
}

// The compressed file goes as soon as the images are made; when the disk
// refuses that deletion, the generation stands and Borrar deletes it later.
TEST_F(PdfFault, CompressedFileThatCannotBeDeletedAtOnce) {
    for (int32_t error : {53, 57, 61, 70, 75}) {
        SCOPED_TRACE(error);
        auto pdf = ready();
        rt::faults::arm(rt::faults::Op::Delete, error);
        EXPECT_TRUE(pdf->booGenerar());
        rt::faults::disarm();
        const int16_t n = pdf->intNum_Bloques();
        EXPECT_GE(n, 2);
        // The content, the compressed file and the images.
        EXPECT_EQ(filesIn(tmp_).size(), 1u + 1u + static_cast<size_t>(n));
        pdf->Borrar();
        EXPECT_EQ(filesIn(tmp_), onlyContent);
        EXPECT_TRUE(boxes_.boxes().empty());
    }
}

// Borrar goes on past a file it cannot delete and deletes the others.
TEST_F(PdfFault, BorrarGoesOnPastAFileItCannotDelete) {
    auto pdf = ready();
    ASSERT_TRUE(pdf->booGenerar());
    const int16_t n = pdf->intNum_Bloques();
    const fs::path first = rt::resolvePath(pdf->strNF_Bloque(1).toStr());
    // The compressed file is gone already; the first deletion that reaches
    // the disk is the first image's.
    rt::faults::arm(rt::faults::Op::Delete, 70);
    pdf->Borrar();
    rt::faults::disarm();
    std::vector<std::string> left{"contenido.txt", first.filename().string()};
    std::sort(left.begin(), left.end());
    EXPECT_EQ(filesIn(tmp_), left);
    EXPECT_GE(n, 2);
    EXPECT_TRUE(boxes_.boxes().empty());
}
