// Times clsPDF.booGenerar on a sealed content file that takes 8 blocks
// against zint called directly on the same compressed bytes, cut into the
// same blocks, with the same settings, writing its own bitmaps of them.
//     svc_pdf_bench [folder]     (default: the system's temporary folder)
// The cut and the sequence id come from decoding our images with zxing-cpp;
// zint's bitmaps must hold our images pixel for pixel.  Each time is the
// median of several runs of the thread's CPU time, ours and the peer's taken
// in turn.  Exits 1 when ours takes more than 1.2 times the peer's time, 2
// when something fails.  Two more lines, for information: the peer with our
// bitmap writer in place of its own, so that only the encoding is zint's;
// and the peer plus the compression that booGenerar also does (StormLib's
// implode of the content file, in memory), so that both sides do the same
// work.
#include <StormLib.h>
#include <stb/stb_image.h>
#include <time.h>
#include <zint.h>

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bmp.h"
#include "clsCompresorPkware.h"
#include "clsPDF.h"
#include "rt/path.h"
#include "rt/text.h"
#include "sample_content.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

constexpr int kRuns = 9;
constexpr double kLimit = 1.2;
constexpr int kBlocks = 8;
// The services' settings: 58 rows, as many columns as fit (16), the level
// nearest 10 % of the codewords (5), 100 dpi.
constexpr int kRows = 58;
constexpr int kColumns = 16;
constexpr int kEccLevel = 5;
constexpr int kDpi = 100;

double threadSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

Bytes readBytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

void writeBytes(const fs::path& p, const std::string& s) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(s.data(), static_cast<std::streamsize>(s.size()));
}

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

struct Block {
    Bytes bytes;
    Bytes image;  // our bitmap file
};

// One generation of ours; the images' bytes in block order, or empty.
std::vector<Bytes> generate(const std::u16string& origin, double& seconds) {
    auto pdf = rt::makeRef<clsPDF>();
    pdf->intNum_Maximo_Bloques(kBlocks);
    pdf->strNF_Origen(origin);
    const double t0 = threadSeconds();
    const bool ok = pdf->booGenerar();
    seconds = threadSeconds() - t0;
    std::vector<Bytes> images;
    if (!ok) return images;
    for (int16_t i = 1; i <= pdf->intNum_Bloques(); ++i)
        images.push_back(readBytes(rt::resolvePath(pdf->strNF_Bloque(i).toStr())));
    pdf->Borrar();
    return images;
}

zint_symbol* peerSymbol(size_t index, size_t count, const std::string& id) {
    zint_symbol* s = ZBarcode_Create();
    if (!s) return nullptr;
    s->symbology = BARCODE_PDF417;
    s->input_mode = DATA_MODE;
    s->option_1 = kEccLevel;
    s->option_2 = kColumns;
    s->option_3 = kRows;
    s->warn_level = WARN_FAIL_ALL;
    if (count > 1) {
        s->structapp.index = static_cast<int>(index + 1);
        s->structapp.count = static_cast<int>(count);
        std::snprintf(s->structapp.id, sizeof s->structapp.id, "%s", id.c_str());
    }
    return s;
}

fs::path peerImage(const fs::path& dir, size_t index) { return dir / ("peer" + std::to_string(index + 1) + ".bmp"); }

// The peer: zint encodes each block and writes its own bitmap, modules as
// wide as ours (two pixels a module at scale 1) in its compliant quiet zone.
bool peer(const std::vector<Block>& blocks, const std::string& id, const fs::path& dir) {
    for (size_t i = 0; i < blocks.size(); ++i) {
        zint_symbol* s = peerSymbol(i, blocks.size(), id);
        if (!s) return false;
        s->scale = static_cast<float>(pdfenc::modulePixels(kDpi)) / 2.0f;
        s->output_options = BARCODE_QUIET_ZONES;
        std::snprintf(s->outfile, sizeof s->outfile, "%s", peerImage(dir, i).c_str());
        const Bytes& data = blocks[i].bytes;
        const bool ok = ZBarcode_Encode_and_Print(s, data.data(), static_cast<int>(data.size()), 0) == 0;
        ZBarcode_Delete(s);
        if (!ok) return false;
    }
    return true;
}

// The same encodings, the bitmap written by our writer.
bool peerWithOurWriter(const std::vector<Block>& blocks, const std::string& id, const fs::path& dir) {
    for (size_t i = 0; i < blocks.size(); ++i) {
        zint_symbol* s = peerSymbol(i, blocks.size(), id);
        if (!s) return false;
        const Bytes& data = blocks[i].bytes;
        bool ok = ZBarcode_Encode(s, data.data(), static_cast<int>(data.size())) == 0;
        pdfenc::Raster r;
        if (ok) {
            r.rows = s->rows;
            r.width = s->width;
            r.dark.assign(static_cast<size_t>(s->rows) * s->width, 0);
            for (int y = 0; y < s->rows; ++y)
                for (int x = 0; x < s->width; ++x)
                    r.dark[static_cast<size_t>(y) * s->width + x] = (s->encoded_data[y][x >> 3] >> (x & 7)) & 1;
        }
        ZBarcode_Delete(s);
        if (!ok) return false;
        pdfenc::ImageForm form;
        form.dpi = kDpi;
        const Bytes bmp = pdfenc::monochromeBmp(r, form);
        std::FILE* f = std::fopen((dir / ("writer" + std::to_string(i + 1) + ".bmp")).c_str(), "wb");
        if (!f) return false;
        ok = std::fwrite(bmp.data(), 1, bmp.size(), f) == bmp.size();
        if (std::fclose(f) != 0 || !ok) return false;
    }
    return true;
}

// Pixels as stb_image reads them, one byte each; empty when unreadable.
Bytes pixelsOf(const fs::path& p, int& w, int& h) {
    int channels = 0;
    stbi_uc* px = stbi_load(p.c_str(), &w, &h, &channels, 1);
    if (!px) return Bytes();
    Bytes out(px, px + static_cast<size_t>(w) * h);
    stbi_image_free(px);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    std::string dirTemplate = (folder / "pdf_bench_XXXXXX").string();
    if (!mkdtemp(dirTemplate.data())) {
        std::fprintf(stderr, "cannot make a folder in %s\n", folder.c_str());
        return 2;
    }
    const fs::path dir = dirTemplate;
    // Temporary files go into the same folder; the libraries come from the
    // build unless the environment says otherwise.
    setenv("TMPDIR", dir.c_str(), 1);
    setenv("M817_BUILD", M817_BUILD_FOLDER, 0);
    int status = 0;

    // The smallest sealed content file that takes eight blocks.
    const fs::path content = dir / "content.txt";
    const std::u16string origin = rt::fromUtf8(content.string());
    std::vector<Bytes> ours;
    double unused = 0;
    unsigned declarations = 1;
    for (; declarations < 200; ++declarations) {
        writeBytes(content, pkware::sample::sealedContentFile(declarations, 4, 100 + declarations));
        auto pdf = rt::makeRef<clsPDF>();
        pdf->intNum_Maximo_Bloques(99);
        pdf->strNF_Origen(origin);
        if (!pdf->booGenerar()) {
            std::fprintf(stderr, "booGenerar failed on %u declarations, error %d\n", declarations, pdf->intError());
            return 2;
        }
        const int16_t n = pdf->intNum_Bloques();
        pdf->Borrar();
        if (n == kBlocks) break;
    }
    ours = generate(origin, unused);
    if (static_cast<int>(ours.size()) != kBlocks) {
        std::fprintf(stderr, "no content file of %d blocks\n", kBlocks);
        return 2;
    }

    // The compressed bytes, as the generator compresses them.
    const fs::path packed = dir / "packed.bin";
    if (!rt::makeRef<clsCompresorPkware>()->bPKWCompress(origin, rt::fromUtf8(packed.string()))) {
        std::fprintf(stderr, "compression failed\n");
        return 2;
    }
    const Bytes compressed = readBytes(packed);

    // Our images read back give the cut and the sequence id.
    std::vector<Block> blocks;
    std::string id;
    Bytes joined;
    for (size_t i = 0; i < ours.size(); ++i) {
        const fs::path image = dir / ("ours" + std::to_string(i + 1) + ".bmp");
        writeBytes(image, std::string(ours[i].begin(), ours[i].end()));
        const ZXing::Result r = decode(image);
        if (!r.isValid() || r.sequenceIndex() != static_cast<int>(i) || r.sequenceSize() != kBlocks) {
            std::fprintf(stderr, "block %zu does not read back as part %zu of %d\n", i + 1, i + 1, kBlocks);
            return 2;
        }
        if (i == 0) id = r.sequenceId();
        blocks.push_back({Bytes(r.bytes().begin(), r.bytes().end()), ours[i]});
        joined.insert(joined.end(), r.bytes().begin(), r.bytes().end());
    }
    if (joined != compressed) {
        std::fprintf(stderr, "the blocks do not join into the compressed file\n");
        return 2;
    }

    const Bytes original = readBytes(content);
    Bytes stormOut(original.size() * 2 + 1024);
    std::vector<double> tOurs, tPeer, tWriter, tStorm;
    for (int run = 0; run < kRuns; ++run) {
        {
            int size = static_cast<int>(stormOut.size());
            const double t0 = threadSeconds();
            const bool ok = SCompImplode(stormOut.data(), &size, const_cast<uint8_t*>(original.data()),
                                         static_cast<int>(original.size()));
            tStorm.push_back(threadSeconds() - t0);
            if (!ok) {
                std::fprintf(stderr, "StormLib refused the content file\n");
                return 2;
            }
        }
        // The peer writes new files, as ours are.
        for (size_t i = 0; i < blocks.size(); ++i) {
            fs::remove(peerImage(dir, i));
            fs::remove(dir / ("writer" + std::to_string(i + 1) + ".bmp"));
        }
        double t0 = threadSeconds();
        if (!peer(blocks, id, dir)) {
            std::fprintf(stderr, "zint failed\n");
            return 2;
        }
        tPeer.push_back(threadSeconds() - t0);
        t0 = threadSeconds();
        if (!peerWithOurWriter(blocks, id, dir)) {
            std::fprintf(stderr, "zint failed\n");
            return 2;
        }
        tWriter.push_back(threadSeconds() - t0);
        double t = 0;
        if (generate(origin, t).size() != blocks.size()) {
            std::fprintf(stderr, "booGenerar failed\n");
            return 2;
        }
        tOurs.push_back(t);
    }
    for (size_t i = 0; i < blocks.size(); ++i) {
        const fs::path image = dir / ("ours" + std::to_string(i + 1) + ".bmp");
        int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
        const Bytes mine = pixelsOf(image, w1, h1), theirs = pixelsOf(peerImage(dir, i), w2, h2);
        if (mine.empty() || w1 != w2 || h1 != h2 || mine != theirs) {
            std::fprintf(stderr, "zint's bitmap of block %zu is not our image\n", i + 1);
            status = 2;
        }
        if (readBytes(dir / ("writer" + std::to_string(i + 1) + ".bmp")) != blocks[i].image) {
            std::fprintf(stderr, "our writer's bitmap of zint's block %zu differs from ours\n", i + 1);
            status = 2;
        }
    }

    const double peerTime = median(tPeer), ourTime = median(tOurs);
    const double ratio = ourTime / peerTime;
    std::printf("content: %u declarations, %zu bytes compressed, %d blocks; median of %d runs (thread CPU time)\n",
                declarations, compressed.size(), kBlocks, kRuns);
    std::printf("zint directly            %8.3f ms  (encoding, its own bitmaps)\n", peerTime * 1e3);
    std::printf("clsPDF.booGenerar        %8.3f ms  ratio %.2f  (%s %.1f)\n", ourTime * 1e3, ratio,
                ratio <= kLimit ? "within" : "OVER", kLimit);
    const double writerTime = median(tWriter);
    std::printf("zint + our bitmap writer %8.3f ms  ratio %.2f  (information: only the encoding is zint's)\n",
                writerTime * 1e3, ourTime / writerTime);
    const double sameWork = peerTime + median(tStorm);
    std::printf("StormLib implode + zint  %8.3f ms  ratio %.2f  (the same work: compression and encoding)\n",
                sameWork * 1e3, ourTime / sameWork);
    if (status == 0 && ratio > kLimit) status = 1;
    std::error_code ec;
    fs::remove_all(dir, ec);
    return status;
}
