// The barcode encoder on any input file, set as the services set it: the
// first encoding fixes the split, every block of it is then encoded and
// written as a bitmap, the block count answered is the number of blocks
// made, no block holds more than the encoder allows, and a second pass over
// the same file splits it the same way.  Whatever fails answers a failure
// code, never a crash.
#include <algorithm>
#include <string>

#include "fuzz/fuzz.h"
#include "pdfenc/pdfenc.h"

namespace {

constexpr size_t kMostBytes = 3000;   // a few blocks: trial encodings are slow
// Encodes the file to its end; the blocks made, or the failure code.  Every
// block carries at least one byte of the file.
int32_t encodeAll(const std::string& path, size_t bytes, const std::string& image, bool images) {
    PDFObjectRecord in{}, out{};
    int16_t r = MakeFilenameObject(&in, PDFENC_INPUT, path.c_str());
    if (r != PDFENC_OK) return r;
    int32_t blocks = 0;
    for (;;) {
        r = PDFEncode(&in, 0);
        if (r != PDFENC_OK) break;
        ++blocks;
        FUZZ_CHECK(static_cast<size_t>(blocks) <= bytes);
        if (images && blocks <= 3) {
            FUZZ_CHECK(MakeFilenameObject(&out, PDFENC_OUTPUT, image.c_str()) == PDFENC_OK);
            int32_t written = -1;
            FUZZ_CHECK(PDFMakeImage(&out, &written) == PDFENC_IMAGE_WRITTEN);
            const std::string bmp = fuzz::readFile(image);
            FUZZ_CHECK(written == static_cast<int32_t>(bmp.size()));
            FUZZ_CHECK(bmp.size() > 62 && bmp[0] == 'B' && bmp[1] == 'M');
        }
    }
    PDFAbort(&out);
    PDFAbort(&in);
    return r == PDFENC_NO_MORE_BLOCKS ? blocks : r;
}

}  // namespace

M817_FUZZ_TARGET(pdfenc_input) {
    fuzz::Bytes in(data, size);
    const uint8_t flags = in.byte();
    const uint8_t rows = in.byte();
    std::string content(in.rest());
    if (content.size() > kMostBytes) content.resize(kMostBytes);
    const std::string path = fuzz::writeFile("VDM1.TMP", content).string();
    const std::string image = (fuzz::scratch() / "BLOQUE.BMP").string();

    FUZZ_CHECK(MPDFEnable() == 1);
    FUZZ_CHECK(MPDFBlockCount(-1) == 1);
    FUZZ_CHECK(PDFSetDimType(0) == 1);
    // The services' symbol, or another size the encoder takes.
    const bool usual = !(flags & 1);
    const int16_t r = usual ? 58 : static_cast<int16_t>(3 + rows % 88);
    FUZZ_CHECK(PDFSetRowCol(r, 0) == 1);
    FUZZ_CHECK(PDFSetECCPercent(usual ? 10 : static_cast<int16_t>((flags >> 1) % 101)) == 1);
    FUZZ_CHECK(PDFOutputAsDIBFile(0x640001, 0) == 1);

    const int32_t first = encodeAll(path, content.size(), image, true);
    if (content.empty()) {
        FUZZ_CHECK(first == PDFENC_EMPTY_INPUT);
    } else if (first >= 0) {
        FUZZ_CHECK(first >= 1);
        FUZZ_CHECK(first == MPDFQueryBlockCount());
        FUZZ_CHECK(static_cast<size_t>(first) >= (content.size() + 1299) / 1300);
        // The same file splits the same way.
        FUZZ_CHECK(encodeAll(path, content.size(), image, false) == first);
    } else {
        FUZZ_CHECK(first == PDFENC_DOES_NOT_FIT || first == PDFENC_TOO_LARGE || first == PDFENC_ENCODER_ERROR);
        FUZZ_CHECK(!usual || first != PDFENC_ENCODER_ERROR);
    }
    FUZZ_CHECK(fuzz::readFile(path) == content);
    // Back to the encoder's defaults for the next input.
    PDFSetRowCol(58, 16);
    PDFSetECCPercent(10);
    fuzz::clearScratch();
    return 0;
}
