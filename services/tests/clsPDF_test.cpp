// The barcode generator over scripted stand-ins of the compression library
// and the encoder: the calls it makes, in order, and what it makes of each
// answer.
#include "clsPDF.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "outside_test_util.h"
#include "rt/path.h"
#include "rt/text.h"

using namespace svctest;
namespace fs = std::filesystem;

namespace {

using Calls = std::vector<std::string>;

// Drives clsPDF against scripted compression and encoder libraries that log each call and give
// preset answers, so a test can compare both the calls made and the state left behind. Data goes
// from the origin file through compression into a reserved temporary file, then through the
// encoder into one image file per block. The fixture points TMPDIR at its own folder, so listing
// that folder shows which files a step added or removed. A test sets the maximum and the origin
// before generating, then reads the blocks before Borrar empties them.
class PdfScripted : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(tmp_);
        libs_.add(scriptedPkware());
        libs_.add(scriptedPdfEnc());
    }

    // A sealed content file to encode, in the temporary folder.
    std::u16string origin() {
        // Written on first use only, so a test that never asks for the origin starts with an empty
        // temporary folder. Later calls return the same path. The file lies in tmp_ and therefore
        // counts as one in each listing taken after this.
        if (origin_.empty()) {
            writeFile(tmp_ / "contenido.txt", "linea\r\nZ0123\r\n");
            origin_ = u16(tmp_ / "contenido.txt");
        }
        return origin_;
    }

    // The compressed file the generator reserved, as the compression
    // library was asked to create it.
    std::u16string compressedPath() const {
        // The log line reads "PKCreateFile <path> -> <handle>". The prefix with its space is 13
        // characters, so the path starts at 13 and runs up to the arrow. The first match wins, and
        // without a match the result is empty.
        for (const std::string& c : pkware_.calls())
            if (c.rfind("PKCreateFile ", 0) == 0) return u16(c.substr(13, c.find(" -> ") - 13));
        return {};
    }

    // Just the encoder calls' names.
    static Calls names(const Calls& calls) {
        Calls out;
        // A call logged without arguments, such as MPDFEnable, has no space; find then gives npos
        // and substr keeps the whole text.
        for (const std::string& c : calls) out.push_back(c.substr(0, c.find(' ')));
        return out;
    }

    ScratchDir dir_;
    // Members are initialised in this order, and each needs the one before: tmp_ is built from
    // dir_, and TMPDIR from tmp_. The folder itself does not exist until SetUp creates it.
    fs::path tmp_ = dir_.path() / "tmp";
    ScopedEnv tmpdir_{"TMPDIR", tmp_.string()};
    // The libraries go beside tmp_, not into it, so they never appear in the file counts.
    LibraryFolder libs_{dir_.path()};
    Scripted pkware_{scriptedPkware()};
    Scripted pdfenc_{scriptedPdfEnc()};
    RecordedBoxes boxes_;
    std::u16string origin_;
};

TEST_F(PdfScripted, StartsWithItsDefaults) {
    auto pdf = rt::makeRef<clsPDF>();
    EXPECT_TRUE(pdf->booBorrarBMPsCreados());
    EXPECT_EQ(pdf->intFormato(), 58);
    // With this default a file of two blocks or more is refused, which is why tests expecting
    // several blocks set the maximum to 8.
    EXPECT_EQ(pdf->intNum_Maximo_Bloques(), 1);
    EXPECT_EQ(pdf->intNum_Bloques(), 0);
    EXPECT_EQ(pdf->intError(), 0);
    EXPECT_EQ(pdf->intContador(), 0);
    EXPECT_FALSE(pdf->booGenerado());
    EXPECT_FALSE(pdf->booIniciado());
    EXPECT_EQ(pdf->strNF_Origen(), u"");
    EXPECT_TRUE(pdf->strNF_Bloque(1).IsEmpty());
    pdf->booBorrarBMPsCreados(false);
    pdf->intFormato(30);
    pdf->intContador(7);
    EXPECT_FALSE(pdf->booBorrarBMPsCreados());
    EXPECT_EQ(pdf->intFormato(), 30);
    EXPECT_EQ(pdf->intContador(), 7);
}

TEST_F(PdfScripted, GeneratingWithoutAnOriginCallsNoLibrary) {
    auto pdf = rt::makeRef<clsPDF>();
    pdf->intContador(5);
    EXPECT_FALSE(pdf->booGenerar());
    EXPECT_EQ(pdf->intError(), 0);
    // The counter was set to 5 above, so even a generation that ends at once for lack of an origin
    // resets it.
    EXPECT_EQ(pdf->intContador(), 0);
    EXPECT_TRUE(pkware_.calls().empty());
    EXPECT_TRUE(pdfenc_.calls().empty());
    EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(PdfScripted, SettingTheOriginReservesACompressedFile) {
    auto pdf = rt::makeRef<clsPDF>();
    pdf->strNF_Origen(u"  " + origin() + u"  ");
    // The origin is stored without the surrounding blanks.
    EXPECT_EQ(pdf->strNF_Origen(), origin());
    EXPECT_TRUE(pdf->booIniciado());
    const auto reserved = filesIn(tmp_);
    ASSERT_EQ(reserved.size(), 2u);  // the content and one compressed file

    // A blank origin empties the origin and keeps the rest.
    pdf->strNF_Origen(u"   ");
    EXPECT_EQ(pdf->strNF_Origen(), u"");
    EXPECT_TRUE(pdf->booIniciado());
    EXPECT_EQ(filesIn(tmp_), reserved);
    // Each further origin reserves one more.
    pdf->strNF_Origen(origin());
    EXPECT_EQ(filesIn(tmp_).size(), 3u);
    EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(PdfScripted, ThreeBlocksMakeThreeImagesInThisOrderOfCalls) {
    auto pdf = rt::makeRef<clsPDF>();
    pdf->intNum_Maximo_Bloques(8);
    pdf->strNF_Origen(origin());
    ASSERT_TRUE(pdf->booGenerar());
    EXPECT_TRUE(pdf->booGenerado());
    EXPECT_EQ(pdf->intNum_Bloques(), 3);
    EXPECT_EQ(pdf->intError(), 0);
    EXPECT_TRUE(boxes_.boxes().empty());

    // Compression: destination created first, 4096 and ASCII literals.
    const Calls pk = pkware_.calls();
    ASSERT_EQ(pk.size(), 5u);
    const std::u16string compressed = compressedPath();
    EXPECT_EQ(pk[1].rfind("PKOpenFile " + narrow(origin()) + " -> ", 0), 0u) << pk[1];
    // The compression takes the source handle, 101, before the destination handle, 100, although
    // the destination is created first.
    EXPECT_EQ(pk[2], "PKCompressH2H 101 100 4096 1 words");
    EXPECT_EQ(pk[3], "PKCloseFile 100");
    EXPECT_EQ(pk[4], "PKCloseFile 101");

    const std::string c = narrow(compressed);
    std::vector<std::string> images;
    for (int16_t i = 1; i <= 3; ++i) {
        const rt::Variant v = pdf->strNF_Bloque(i);
        ASSERT_TRUE(v.IsString());
        images.push_back(narrow(v.toStr()));
        const fs::path host = rt::resolvePath(v.toStr());
        EXPECT_EQ(readAll(host), "BLOCK " + std::to_string(i));
        EXPECT_EQ(host.parent_path(), tmp_);
        EXPECT_EQ(host.filename().string().substr(0, 3), "VDM");
        EXPECT_EQ(host.extension(), ".TMP");
    }
    // Blocks are numbered from 1. With three blocks, 0, 4 and -1 all lie outside and answer Empty
    // instead of raising an error.
    EXPECT_TRUE(pdf->strNF_Bloque(0).IsEmpty());
    EXPECT_TRUE(pdf->strNF_Bloque(4).IsEmpty());
    EXPECT_TRUE(pdf->strNF_Bloque(-1).IsEmpty());

    // The encoder runs in two passes over the same compressed file. The first encodes once to
    // learn the block count and releases its input, so too many blocks can be refused before any
    // image is made. The second makes the input again, sets up bitmap output, and for each block
    // encodes first, then names the image file, then writes it. Output record 2 is released before
    // input record 1.
    const Calls expected = {
        "PDFSetDimType 0",
        "PDFSetRowCol 58 0",
        "PDFSetECCPercent 10",
        "MPDFEnable",
        "MPDFBlockCount -1",
        "MakeFilenameObject 1 " + c,
        "PDFEncode 0",
        "MPDFQueryBlockCount",
        "PDFAbort 1",
        "MakeFilenameObject 1 " + c,
        "PDFOutputAsDIBFile 6553601 0",
        "PDFEncode 0",
        "MakeFilenameObject 2 " + images[0],
        "PDFMakeImage",
        "PDFEncode 0",
        "MakeFilenameObject 2 " + images[1],
        "PDFMakeImage",
        "PDFEncode 0",
        "MakeFilenameObject 2 " + images[2],
        "PDFMakeImage",
        "PDFAbort 2",
        "PDFAbort 1",
    };
    EXPECT_EQ(pdfenc_.calls(), expected);
    // The compressed file is gone; the content stays.
    EXPECT_FALSE(fs::exists(rt::resolvePath(compressed)));
    EXPECT_TRUE(fs::exists(rt::resolvePath(origin())));
}

TEST_F(PdfScripted, TheFormatIsTheRowSetting) {
    auto pdf = rt::makeRef<clsPDF>();
    pdf->intFormato(30);
    pdf->strNF_Origen(origin());
    // The default script answers three blocks, which the default maximum of 1 would refuse; one
    // block lets the generation succeed.
    pdfenc_.set(ScriptedPdfEnc{.blocks = 1});
    EXPECT_TRUE(pdf->booGenerar());
    // Index 1, because PDFSetDimType comes first.
    EXPECT_EQ(pdfenc_.calls()[1], "PDFSetRowCol 30 0");
}

// One scripted encoder answer and the state expected after it. The two counts differ when a block
// was given its place but its image was not written: a failure on block 2 leaves 2 blocks and 1
// image.
struct Outcome {
    const char* what;
    ScriptedPdfEnc script;
    bool result;
    int16_t error;
    int16_t blocks;     // intNum_Bloques after
    int images;         // image files written
};

// The error number alone does not tell the cause. 20 stands for refused rows and columns, a
// refused input or a negative encoding result; 30 for refused error correction or too many blocks.
// Several failures leave 0, so the result must be tested as well. A failing image does not end the
// loop: with the first of three not written, the other two still are.
TEST_F(PdfScripted, AnswersOfTheEncoder) {
    const Outcome cases[] = {
        {"dimension refused", {.dimType = 0}, false, 10, 0, 0},
        {"rows and columns refused", {.rowCol = 0}, false, 20, 0, 0},
        {"error correction refused", {.ecc = 0}, false, 30, 0, 0},
        {"exactly the maximum", {.blocks = 8}, true, 0, 8, 8},
        {"one block more than the maximum", {.blocks = 9}, false, 30, 0, 0},
        {"bitmap output refused", {.dib = 0}, false, 0, 0, 0},
        {"input refused", {.input = -2}, false, 20, 0, 0},
        {"second block fails to encode", {.encodeFailAt = 2, .encodeFailValue = -6}, false, 20, 2, 1},
        {"encoder stops early", {.encodeFailAt = 2, .encodeFailValue = 0}, false, 0, 2, 1},
        {"first image not written", {.imageFailAt = 1}, false, 0, 3, 2},
        {"last output refused", {.outputFailAt = 3}, false, 0, 3, 2},
    };
    for (const Outcome& c : cases) {
        SCOPED_TRACE(c.what);
        auto pdf = rt::makeRef<clsPDF>();
        pdf->intNum_Maximo_Bloques(8);
        pdf->strNF_Origen(origin());
        // The checks below need a log of this case alone: the nine-block case expects no
        // PDFMakeImage, though the eight-block case before it made images.
        pdfenc_.set(c.script);
        pkware_.set(ScriptedPkware{});
        EXPECT_EQ(pdf->booGenerar(), c.result);
        EXPECT_EQ(pdf->booGenerado(), c.result);
        EXPECT_EQ(pdf->intError(), c.error);
        EXPECT_EQ(pdf->intNum_Bloques(), c.blocks);
        int written = 0;
        for (int16_t i = 1; i <= pdf->intNum_Bloques(); ++i) {
            const rt::Variant v = pdf->strNF_Bloque(i);
            ASSERT_TRUE(v.IsString());
            // A block whose image failed may have an empty name or an empty file, so only files
            // with bytes count as images.
            if (!v.toStr().empty() && fs::file_size(rt::resolvePath(v.toStr())) > 0) ++written;
        }
        EXPECT_EQ(written, c.images);
        const Calls calls = names(pdfenc_.calls());
        // Refused settings stop there; otherwise the records are always
        // released, output first.
        if (c.error == 10 || (c.error == 20 && c.script.rowCol == 0) || (c.error == 30 && c.script.ecc == 0)) {
            // Error 20 or 30 is not enough to choose this branch, since a refused input or too
            // many blocks give the same numbers after MPDFEnable. The condition therefore looks at
            // the script too.
            EXPECT_EQ(std::count(calls.begin(), calls.end(), "MPDFEnable"), 0);
        } else {
            ASSERT_GE(calls.size(), 2u);
            EXPECT_EQ(calls[calls.size() - 2], "PDFAbort");
            EXPECT_EQ(calls.back(), "PDFAbort");
        }
        if (c.blocks == 0) {
            EXPECT_EQ(std::count(calls.begin(), calls.end(), "PDFMakeImage"), 0);
        }
        EXPECT_FALSE(fs::exists(rt::resolvePath(compressedPath()))) << "the compressed file is deleted";
        EXPECT_TRUE(boxes_.boxes().empty());
        // Releasing the object after a failure keeps its files, so they are deleted here before
        // the next case.
        pdf->Borrar();
    }
}

TEST_F(PdfScripted, AnErrorCodeOutlivesALaterSuccess) {
    auto pdf = rt::makeRef<clsPDF>();
    pdf->intNum_Maximo_Bloques(8);
    pdf->strNF_Origen(origin());
    pdfenc_.set(ScriptedPdfEnc{.blocks = 9});
    EXPECT_FALSE(pdf->booGenerar());
    EXPECT_EQ(pdf->intError(), 30);
    pdfenc_.set(ScriptedPdfEnc{.blocks = 2});
    EXPECT_TRUE(pdf->booGenerar());
    EXPECT_EQ(pdf->intNum_Bloques(), 2);
    // A successful generation does not reset the error, so 30 from the nine-block attempt is still
    // there. Callers must judge by the result of booGenerar, not by intError.
    EXPECT_EQ(pdf->intError(), 30);
}

TEST_F(PdfScripted, ARunTimeErrorInTheEncodingIs200WithoutABox) {
    ScratchDir other;
    // The newer folder takes the place of the fixture's while it is in scope and offers only what
    // is added to it, so the compression library has to be added again.
    LibraryFolder libs(other.path());
    libs.add(scriptedPkware());
    libs.add(scriptedPdfEncWithoutImages());
    Scripted pdfenc(scriptedPdfEncWithoutImages());

    auto pdf = rt::makeRef<clsPDF>();
    pdf->intNum_Maximo_Bloques(8);
    pdf->strNF_Origen(origin());
    EXPECT_FALSE(pdf->booGenerar());
    // An encoder that loads but fails during the run gives 200, whereas an encoder that is absent
    // altogether leaves 0.
    EXPECT_EQ(pdf->intError(), 200);
    EXPECT_TRUE(boxes_.boxes().empty());
    const Calls calls = names(pdfenc.calls());
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "PDFAbort");
    EXPECT_EQ(calls.back(), "PDFAbort");
}

TEST_F(PdfScripted, NoCompressedFileIs40) {
    auto pdf = rt::makeRef<clsPDF>();
    pdf->intNum_Maximo_Bloques(8);
    {
        // The temporary folder is gone when the origin is set: no
        // compressed file can be reserved, and that shows nothing.
        ScopedEnv gone("TMPDIR", (dir_.path() / "gone").string());
        // The empty name is kept from this moment; TMPDIR being valid again at the generation does
        // not bring a new reservation.
        pdf->strNF_Origen(origin());
    }
    EXPECT_TRUE(pdf->booIniciado());
    EXPECT_TRUE(boxes_.boxes().empty());
    // A library that "creates" even a nameless file lets it get that far.
    pkware_.set(ScriptedPkware{.createResult = 77});
    EXPECT_FALSE(pdf->booGenerar());
    EXPECT_EQ(pdf->intError(), 40);
    const Calls calls = names(pdfenc_.calls());
    // The generation stops where the input would be made, yet both records are still released.
    EXPECT_EQ(calls, (Calls{"PDFSetDimType", "PDFSetRowCol", "PDFSetECCPercent", "MPDFEnable", "MPDFBlockCount",
                            "PDFAbort", "PDFAbort"}));
}

TEST_F(PdfScripted, ASecondUnreservableCompressedFileShowsTheOriginBox) {
    auto pdf = rt::makeRef<clsPDF>();
    ScopedEnv gone("TMPDIR", (dir_.path() / "gone").string());
    pdf->strNF_Origen(origin());
    pdf->strNF_Origen(origin());
    // Both reservations answer the empty name, and one list cannot hold
    // one name twice; the setter goes on.
    ASSERT_EQ(boxes_.boxes().size(), 1u);
    EXPECT_EQ(boxes_.boxes()[0].title, u"NF_ORIGEN");
    EXPECT_EQ(boxes_.boxes()[0].style, ui::vbInformation);
    // 457 is the run-time error for a key already present in a collection.
    EXPECT_EQ(boxes_.boxes()[0].prompt, rt::standardDescription(457));
    EXPECT_TRUE(pdf->booIniciado());
}

TEST_F(PdfScripted, WithoutTheEncoderTheGenerationFailsQuietly) {
    ScratchDir other;
    LibraryFolder libs(other.path());
    libs.add(scriptedPkware());
    auto pdf = rt::makeRef<clsPDF>();
    pdf->intNum_Maximo_Bloques(8);
    pdf->strNF_Origen(origin());
    EXPECT_FALSE(pdf->booGenerar());
    EXPECT_EQ(pdf->intError(), 0);
    EXPECT_TRUE(boxes_.boxes().empty());
    // The fixture's pkware_ still sees these calls, because the same scripted library was added to
    // the new folder. Compression comes before the encoder is needed, and its file is deleted even
    // though nothing was encoded.
    EXPECT_EQ(pkware_.calls().size(), 5u) << "the file was compressed";
    EXPECT_FALSE(fs::exists(rt::resolvePath(compressedPath())));
}

TEST_F(PdfScripted, WithoutTheCompressionLibraryOnlyItsBoxShows) {
    ScratchDir other;
    LibraryFolder libs(other.path());
    libs.add(scriptedPdfEnc());
    auto pdf = rt::makeRef<clsPDF>();
    pdf->intNum_Maximo_Bloques(8);
    pdf->strNF_Origen(origin());
    EXPECT_FALSE(pdf->booGenerar());
    EXPECT_EQ(pdf->intError(), 0);
    ASSERT_EQ(boxes_.boxes().size(), 1u);
    EXPECT_EQ(boxes_.boxes()[0].prompt, u"File not found: libPKDCLVB.so");
    EXPECT_EQ(boxes_.boxes()[0].style, ui::vbOKOnly);
    // Without a compressed file the encoder is never reached.
    EXPECT_TRUE(pdfenc_.calls().empty());
}

TEST_F(PdfScripted, AFailedCompressionEncodesNothing) {
    pkware_.set(ScriptedPkware{.compressCode = 3});
    auto pdf = rt::makeRef<clsPDF>();
    pdf->strNF_Origen(origin());
    EXPECT_FALSE(pdf->booGenerar());
    // A compression error code is not passed on through intError; only the false result shows it.
    EXPECT_EQ(pdf->intError(), 0);
    EXPECT_TRUE(pdfenc_.calls().empty());
    EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(PdfScripted, BorrarDeletesEveryFileItMade) {
    const auto before = filesIn(tmp_);
    auto pdf = rt::makeRef<clsPDF>();
    pdf->intNum_Maximo_Bloques(8);
    origin();
    // Three settings of the same origin reserve three compressed files, and the generation uses up
    // one.
    pdf->strNF_Origen(origin());
    pdf->strNF_Origen(origin());
    pdf->strNF_Origen(origin());
    ASSERT_TRUE(pdf->booGenerar());
    // The content, three compressed files (one already used and deleted)
    // and three images.
    EXPECT_EQ(filesIn(tmp_).size(), 1u + 2u + 3u);

    pdf->Borrar();
    EXPECT_EQ(filesIn(tmp_), std::vector<std::string>{"contenido.txt"});
    EXPECT_EQ(pdf->intNum_Bloques(), 0);
    EXPECT_FALSE(pdf->booGenerado());
    EXPECT_TRUE(pdf->strNF_Bloque(1).IsEmpty());
    // Borrar clears the blocks and the generated state but not the initialised state, so the
    // origin need not be set again.
    EXPECT_TRUE(pdf->booIniciado());
    EXPECT_TRUE(boxes_.boxes().empty()) << "files already gone are no error";

    // It can generate again, into the same compressed file.
    ASSERT_TRUE(pdf->booGenerar());
    EXPECT_EQ(pdf->intNum_Bloques(), 3);
    pdf->Borrar();
    EXPECT_EQ(filesIn(tmp_), std::vector<std::string>{"contenido.txt"});
}

TEST_F(PdfScripted, ReleasingTheObjectDeletesTheFilesOfASuccessOnly) {
    {
        auto pdf = rt::makeRef<clsPDF>();
        pdf->intNum_Maximo_Bloques(8);
        pdf->strNF_Origen(origin());
        ASSERT_TRUE(pdf->booGenerar());
    }
    EXPECT_EQ(filesIn(tmp_), std::vector<std::string>{"contenido.txt"});

    pdfenc_.set(ScriptedPdfEnc{.imageFailAt = 2});
    // Declared outside the block so the image name can still be checked once the object is
    // released.
    std::u16string kept;
    {
        auto pdf = rt::makeRef<clsPDF>();
        pdf->intNum_Maximo_Bloques(8);
        pdf->strNF_Origen(origin());
        ASSERT_FALSE(pdf->booGenerar());
        kept = pdf->strNF_Bloque(1).toStr();
    }
    // After a failure the files wait for the caller's Borrar.
    EXPECT_TRUE(fs::exists(rt::resolvePath(kept)));
    // The content and three image files: the second image was not written, but its file was
    // already reserved. The compressed file is gone even after a failure.
    EXPECT_EQ(filesIn(tmp_).size(), 1u + 3u);
}

}  // namespace
