// What the seal and the engine leave in their results beyond the digest:
// the error number of a trailer that could not be written, what a check
// leaves alone, the listed digests as whole sealed files, and mark lengths
// no file can have.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>

#include "clsMD5.h"
#include "clsVdmMD5.h"
#include "md5_model.h"
#include "rt/file.h"
#include "rt/path.h"
#include "svc_test_util.h"
#include "ui/msgbox.h"

using namespace svctest;
namespace fs = std::filesystem;

namespace {

class SealResults : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(tmp_);
        previous_ = ui::setMsgBoxBackend(boxes_);
    }
    void TearDown() override { ui::setMsgBoxBackend(previous_); }

    bool tmpEmpty() const { return fs::is_empty(tmp_); }

    ScratchDir dir_;
    fs::path tmp_ = dir_.path() / "tmp";
    ScopedEnv tmpdir_{"TMPDIR", tmp_.string()};
    std::shared_ptr<ui::RecordingBackend> boxes_ = std::make_shared<ui::RecordingBackend>();
    std::shared_ptr<ui::MsgBoxBackend> previous_;
};

}  // namespace

// The trailer's opening fails: the writing that follows fails with 52 (bad
// file name or number), which is the number left; the file is as it was.
TEST_F(SealResults, FailedTrailerOpeningLeaves52) {
    const std::string content = "linea 1\r\nlinea 2\r\n";
    const fs::path p = dir_.write("c.txt", content);
    // Held open here, the file reads but cannot be opened for appending.
    rt::FileGuard holder = rt::FileGuard::open(u16(p), rt::OpenMode::Input);
    auto seal = rt::makeRef<clsVdmMD5>();
    seal->booUtilizarTemporal(false);
    EXPECT_FALSE(seal->booCodificarFichero(u16(p)));
    EXPECT_EQ(seal->intError(), 52);
    EXPECT_EQ(seal->strError(), u"Bad file name or number");
    EXPECT_EQ(seal->strFicheroCodificado(), u"");
    holder.reset();
    EXPECT_EQ(readAll(p), content);
    EXPECT_TRUE(tmpEmpty());
}

// The digests listed for 56 and 64 letters, sealed with no key block: the
// whole sealed file, byte for byte, and it checks.
TEST_F(SealResults, ListedDigestsAsSealedFiles) {
    struct Case {
        size_t letters;
        const char* digest;
    };
    const Case cases[] = {
        {0, "D41D8CD98F00B204E9800998ECF8427E"},
        {56, "959729528C4D3149AAED8B0ACA8859BB"},
        {57, "652B906D60AF96844EBD21B674F35E93"},
        {64, "E03F5782CD04D3C197C9945FCD973CE3"},
        {121, "5F2AA09B083787F31CFC627C7902789C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letters);
        const std::string content(c.letters, 'a');
        const fs::path p = dir_.write("a.txt", content);
        auto seal = rt::makeRef<clsVdmMD5>();
        seal->strClave(u"");
        seal->booUtilizarTemporal(false);
        ASSERT_TRUE(seal->booCodificarFichero(u16(p)));
        EXPECT_EQ(readAll(p), content + "Z" + c.digest + "\r\n");
        EXPECT_TRUE(seal->booDeCodificarFichero(u16(p)));
        EXPECT_EQ(seal->strMD5(), u16(std::string(c.digest)));
    }
    // 57 letters are plain MD5 here, which OpenSSL confirms.
    EXPECT_EQ(opensslMd5(std::string(57, 'a')), "652B906D60AF96844EBD21B674F35E93");
}

// A check never touches the name of the last sealed file; a check that fails
// in the engine keeps the mark of the one before and still gives its digest.
TEST_F(SealResults, CheckLeavesTheOtherResults) {
    const fs::path p = dir_.write("c.txt", "contenido");
    auto seal = rt::makeRef<clsVdmMD5>();
    ASSERT_TRUE(seal->booCodificarFichero(u16(p)));
    const std::u16string sealedCopy = seal->strFicheroCodificado();
    ASSERT_FALSE(sealedCopy.empty());
    ASSERT_TRUE(seal->booDeCodificarFichero(sealedCopy));
    const std::u16string mark = seal->strMarcaFichero();
    EXPECT_EQ(mark, seal->strMD5());

    const fs::path shortFile = dir_.write("s.txt", "Z0123");
    EXPECT_FALSE(seal->booDeCodificarFichero(u16(shortFile)));
    EXPECT_EQ(seal->intError(), 63);
    EXPECT_EQ(seal->strMarcaFichero(), mark);
    EXPECT_EQ(seal->strFicheroCodificado(), sealedCopy);
    // The digest of the key block alone, computed before the mark failed.
    EXPECT_EQ(narrow(seal->strMD5()), opensslMd5(modelKeyBlock(kTestKey)));

    EXPECT_FALSE(seal->booDeCodificarFichero(u16(dir_.path() / "none.txt")));
    EXPECT_EQ(seal->intError(), 53);
    EXPECT_EQ(seal->strFicheroCodificado(), sealedCopy);
    fs::remove(rt::resolvePath(sealedCopy));
}

// The text digest leaves the file digest's error and mark as they were.
TEST(Md5Results, TextDigestLeavesErrorAndMark) {
    ScratchDir dir;
    const std::string bytes = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+-*/0123456789ABCD";
    ASSERT_EQ(bytes.size(), 80u);
    const fs::path p = dir.write("m.txt", bytes);
    auto md5 = rt::makeRef<clsMD5>();
    // 66 characters of mark from offset 14: the 64 read, less the first, and
    // an index error for each of the two past them.
    md5->DigestFileToHexStr(u16(p), 66);
    ASSERT_EQ(md5->intError(), 9);
    const std::u16string mark = md5->strMarcaFichero();
    ASSERT_EQ(mark, u16(bytes.substr(15, 63)));
    EXPECT_EQ(md5->DigestStrToHexStr(u"abc"), u"900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(md5->intError(), 9);
    EXPECT_EQ(md5->strMarcaFichero(), mark);
}

// Mark lengths at the ends of the 32-bit range: the length less the mark
// runs out of range or far below the file, and the digest says so at once.
TEST(Md5Results, ExtremeMarkLengths) {
    ScratchDir dir;
    const fs::path p = dir.write("m.txt", "0123456789");
    struct Case {
        int32_t mark;
        int16_t error;
    };
    const Case cases[] = {
        {INT32_MAX, 63},  // far shorter than the mark: no mark to position on
        {INT32_MIN, 6},   // the length less the mark overflows
    };
    auto md5 = rt::makeRef<clsMD5>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mark);
        md5->DigestFileToHexStr(u16(p), c.mark);
        EXPECT_EQ(md5->intError(), c.error);
        EXPECT_FALSE(md5->booProcesoOK());
        EXPECT_EQ(md5->strMarcaFichero(), u"");
    }
}

// A file past 2 GiB has a length the digest cannot take: both operations
// refuse it with the overflow error, read none of it and write nothing.
TEST_F(SealResults, FilePast2GiBIsRefused) {
    const fs::path p = dir_.path() / "big.txt";
    const std::uintmax_t size = (std::uintmax_t(1) << 31) + 100;
    writeFile(p, "Z");
    fs::resize_file(p, size);  // sparse
    auto seal = rt::makeRef<clsVdmMD5>();
    for (bool temporal : {true, false}) {
        SCOPED_TRACE(temporal);
        seal->booUtilizarTemporal(temporal);
        EXPECT_FALSE(seal->booCodificarFichero(u16(p)));
        EXPECT_EQ(seal->intError(), 6);
        EXPECT_EQ(seal->strFicheroCodificado(), u"");
        EXPECT_EQ(fs::file_size(p), size);
        EXPECT_TRUE(tmpEmpty());
    }
    EXPECT_FALSE(seal->booDeCodificarFichero(u16(p)));
    EXPECT_EQ(seal->intError(), 6);
    EXPECT_FALSE(seal->booClaveIncorrecta());
}
