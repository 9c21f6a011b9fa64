// Zipping onto an existing archive when the disk fills up part-way: the zip
// answers false, the old archive stays byte for byte and nothing of the new
// one is left beside it.  Over the real zip control.
#include <gtest/gtest.h>

#include <filesystem>

#include "clsCompresorZip.h"
#include "disk_full.h"
#include "outside_test_util.h"

using namespace svctest;
namespace fs = std::filesystem;

namespace {

class ZipFault : public ::testing::Test {
protected:
    void SetUp() override {
        libs_.add(builtLibrary("libZIPCTL.so"));
        fs::create_directories(in_);
        fs::create_directories(out_);
        writeFile(in_ / "viejo.txt", "el archivo que el usuario ya tiene\r\n");
        writeFile(in_ / "grande.txt", patternBytes(200000, 3));  // does not deflate
        writeFile(in_ / "otro.txt", std::string(5000, 'x'));
    }

    bool zip(const std::vector<std::string>& names, const fs::path& archive) {
        auto z = rt::makeRef<clsCompresorZip>();
        for (const std::string& n : names) z->AddFile(u16(in_ / n));
        return z->booComprimir(u16(archive));
    }

    ScratchDir dir_;
    LibraryFolder libs_{dir_.path()};
    RecordedBoxes boxes_;
    fs::path in_ = dir_.path() / "in";
    fs::path out_ = dir_.path() / "out";
};

}  // namespace

TEST_F(ZipFault, DiskFullKeepsTheOldArchive) {
    const fs::path archive = out_ / "envio.zip";
    ASSERT_TRUE(zip({"viejo.txt"}, archive));
    const std::string old = readAll(archive);
    // No room at all, room for part of the new archive, room for all but
    // its last bytes.
    for (rlim_t limit : {rlim_t{0}, rlim_t{4096}, rlim_t{150000}, rlim_t{200100}}) {
        SCOPED_TRACE(limit);
        bool zipped;
        {
            DiskFull full(limit);
            zipped = zip({"grande.txt", "otro.txt"}, archive);
        }
        EXPECT_FALSE(zipped);
        EXPECT_EQ(readAll(archive), old);
        EXPECT_EQ(filesIn(out_), std::vector<std::string>{"envio.zip"});
    }
    // With room again the new archive replaces the old one, and extracts.
    ASSERT_TRUE(zip({"grande.txt", "otro.txt"}, archive));
    auto z = rt::makeRef<clsCompresorZip>();
    const fs::path back = dir_.path() / "back";
    fs::create_directories(back);
    ASSERT_TRUE(z->booDescomprimir(u16(archive), u16(back)));
    EXPECT_EQ(readAll(back / "GRANDE.TXT"), readAll(in_ / "grande.txt"));
    EXPECT_TRUE(boxes_.boxes().empty());
}

// Extraction that fills the disk leaves no partial file and keeps a file of
// the folder that the archive would have replaced.
TEST_F(ZipFault, DiskFullWhileExtractingKeepsTheFilesThere) {
    const fs::path archive = dir_.path() / "envio.zip";
    ASSERT_TRUE(zip({"otro.txt", "grande.txt"}, archive));
    writeFile(out_ / "GRANDE.TXT", "lo que habia");
    auto z = rt::makeRef<clsCompresorZip>();
    bool extracted;
    {
        DiskFull full(100000);
        extracted = z->booDescomprimir(u16(archive), u16(out_));
    }
    EXPECT_FALSE(extracted);
    EXPECT_EQ(readAll(out_ / "GRANDE.TXT"), "lo que habia");
    for (const std::string& name : filesIn(out_)) EXPECT_TRUE(name == "GRANDE.TXT" || name == "OTRO.TXT") << name;
    EXPECT_EQ(z->colFiles()->Count(), 0);
}
