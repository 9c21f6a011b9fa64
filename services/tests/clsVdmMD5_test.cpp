/*
 * These tests seal files with clsVdmMD5 and check the seals back, comparing the bytes written with
 * a model built on OpenSSL and with stored sealed files. A seal appends 35 bytes to the content: a
 * Z, 32 hexadecimal digits, and CR LF. Sealing and checking report through the same object, so its
 * key, temporary-copy setting and last error carry over from one step of a test to the next, and
 * the order of steps matters. Every test gets its own scratch folder with TMPDIR pointing inside
 * it, which lets a test count the copies a seal leaves there.
 */
#include "clsVdmMD5.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "md5_model.h"
#include "rt/faults.h"
#include "rt/path.h"
#include "svc_test_util.h"
#include "testsupport/boxes.h"
#include "ui/msgbox.h"

using namespace svctest;
namespace fs = std::filesystem;
using Str = std::u16string;

namespace {

// The text that goes with error -2, expected both from strError and in the message box.
const Str kWrongKeyText = u"La clave del fichero no coincide con su contenido.";

// The trailer of a content sealed under a key ("" = no key block), from the
// model.
std::string trailer(const Str& key, const std::string& content) {
    // The block stays unset for the empty key, so the model digests the content alone. A key of
    // blanks would still put 64 blanks in front.
    std::optional<std::string> block;
    if (!key.empty()) block = modelKeyBlock(key);
    return "Z" + modelFileDigest(block, content) + "\r\n";
}

// Members are destroyed in reverse order, so the environment override goes before the scratch
// folder it points into.
class SealTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder has to exist before the first seal, and temporaryFiles throws if it is
        // missing.
        fs::create_directory(dir.path() / "tmp");
        tmpdir = std::make_unique<ScopedEnv>("TMPDIR", (dir.path() / "tmp").string());
    }
    // An exception thrown between arm and disarm would otherwise leave the fault armed for the
    // next test in the process.
    void TearDown() override { rt::faults::disarm(); }

    std::vector<fs::path> temporaryFiles() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir.path() / "tmp")) out.push_back(e.path());
        return out;
    }

    ScratchDir dir;
    std::unique_ptr<ScopedEnv> tmpdir;
    testsupport::RecordedBoxes boxes;
};

}  // namespace

TEST_F(SealTest, AbcUnderTheEmptyKeyIsTheStoredFile) {
    auto p = dir.write("abc.txt", "abc");
    auto seal = rt::makeRef<clsVdmMD5>();
    seal->strClave(u"");
    seal->booUtilizarTemporal(false);
    ASSERT_TRUE(seal->booCodificarFichero(u16(p)));
    EXPECT_EQ(seal->intError(), 0);
    EXPECT_EQ(seal->strMD5(), u"900150983CD24FB0D6963F7D28E17F72");
    const std::string sealed = readAll(p);
    // 3 bytes of content, the Z, 32 digits and the line end: 3 + 1 + 32 + 2 = 38.
    EXPECT_EQ(sealed.size(), 38u);
    EXPECT_EQ(sealed, readAll("data/abc_empty_key.sealed"));
    EXPECT_TRUE(seal->booDeCodificarFichero(u16(p)));
    EXPECT_EQ(seal->intError(), 0);
    EXPECT_EQ(seal->strMarcaFichero(), seal->strMD5());
}

// Each row of the digest's rules, sealed under the default key and under no
// key, against the model; each seal checks back.
TEST_F(SealTest, SealsFollowTheDigestRules) {
    // The lengths sit on both sides of the model's boundaries, which go by the length modulo 64: 1
    // to 55 is plain MD5, 56 to 63 loses the end of the partial block, and 0 drops the last 64
    // bytes. Without a key, 57 to 63 are plain again, but 121 is not, although 121 modulo 64 is
    // also 57.
    const size_t lengths[] = {0, 3, 55, 56, 57, 60, 63, 64, 65, 120, 121, 127, 128, 300};
    for (const Str& key : {kTestKey, Str()}) {
        for (size_t len : lengths) {
            SCOPED_TRACE(testing::Message() << "length " << len << (key.empty() ? " no key" : " key"));
            const std::string content = patternBytes(len, uint32_t(len) + 99);
            auto p = dir.write("c.bin", content);
            auto seal = rt::makeRef<clsVdmMD5>();
            // Under the other key nothing is set, so the row also proves that a new object starts
            // with kTestKey.
            if (key.empty()) seal->strClave(u"");
            seal->booUtilizarTemporal(false);
            ASSERT_TRUE(seal->booCodificarFichero(u16(p)));
            EXPECT_EQ(readAll(p), content + trailer(key, content));
            EXPECT_EQ(seal->strFicheroCodificado(), u16(p));
            EXPECT_TRUE(seal->booDeCodificarFichero(u16(p)));
            EXPECT_EQ(seal->intError(), 0);
        }
    }
}

// With no content the message is the 64-byte key block alone, which the model treats as plain MD5,
// so OpenSSL gives the expected digest directly.
TEST_F(SealTest, EmptyFileDigestsTheKeyBlockAlone) {
    auto p = dir.write("empty.txt", "");
    auto seal = rt::makeRef<clsVdmMD5>();
    seal->booUtilizarTemporal(false);
    ASSERT_TRUE(seal->booCodificarFichero(u16(p)));
    EXPECT_EQ(readAll(p), "Z" + opensslMd5(modelKeyBlock(kTestKey)) + "\r\n");
    EXPECT_TRUE(seal->booDeCodificarFichero(u16(p)));
}

// With 200 bytes of content the trailer's Z is at offset 200, its digits at 201 to 232 and its
// line end at 233 and 234. The offsets below rest on that length.
TEST_F(SealTest, ChangedContentWrongKeyAndMissingTrailer) {
    const std::string content = patternBytes(200, 5);
    auto p = dir.write("c.bin", content);
    auto seal = rt::makeRef<clsVdmMD5>();
    seal->booUtilizarTemporal(false);
    ASSERT_TRUE(seal->booCodificarFichero(u16(p)));
    const std::string sealed = readAll(p);

    // Checks whatever is in the file now under the key the object holds now, so each caller must
    // set up both first. The error is -2, apart from the positive numbers of file errors.
    auto expectWrongKey = [&](const char* what) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(seal->booDeCodificarFichero(u16(p)));
        EXPECT_EQ(seal->intError(), -2);
        EXPECT_TRUE(seal->booClaveIncorrecta());
        EXPECT_EQ(seal->strError(), kWrongKeyText);
        EXPECT_NE(seal->strMarcaFichero(), seal->strMD5());
    };

    // The first, a middle and the last content byte. Flipping the lowest bit guarantees that the
    // byte really changes.
    for (size_t at : {size_t(0), size_t(100), size_t(199)}) {
        std::string changed = sealed;
        changed[at] = char(changed[at] ^ 1);
        dir.write("c.bin", changed);
        expectWrongKey("changed content byte");
    }

    // Lower-case digits are another digest.
    std::string lower = sealed;
    for (size_t i = 201; i < 233; ++i) lower[i] = char(std::tolower(static_cast<unsigned char>(lower[i])));
    // A digest made of decimal digits alone would not change in lower case, and the check below
    // would then prove nothing.
    ASSERT_NE(lower, sealed);
    dir.write("c.bin", lower);
    expectWrongKey("lower-case trailer");

    // Sealed under the default key, checked under none, and the reverse.
    dir.write("c.bin", sealed);
    // The key stays on the object: the next seal is made without one, and setting kTestKey again
    // afterwards is what lets the last check of this test succeed.
    seal->strClave(u"");
    expectWrongKey("checked without key");
    dir.write("c.bin", content);
    ASSERT_TRUE(seal->booCodificarFichero(u16(p)));
    seal->strClave(kTestKey);
    expectWrongKey("sealed without key, checked with it");

    // A file that never had a trailer.
    dir.write("c.bin", content);
    // At 200 bytes the file is longer than a trailer, so the check gets as far as comparing
    // digests and gives -2, not the 63 of a file that is too short.
    expectWrongKey("no trailer");

    // The trailer's first byte and line end are not tested.
    std::string loose = sealed;
    loose[200] = 'Q';
    loose[233] = 'x';
    loose[234] = 'y';
    dir.write("c.bin", loose);
    EXPECT_TRUE(seal->booDeCodificarFichero(u16(p)));
    // The same object failed just before, so this also shows that a good check clears the earlier
    // error, flag and text.
    EXPECT_EQ(seal->intError(), 0);
    EXPECT_FALSE(seal->booClaveIncorrecta());
    EXPECT_EQ(seal->strError(), u"");
}

TEST_F(SealTest, ShortFileAndFileErrors) {
    auto seal = rt::makeRef<clsVdmMD5>();
    struct Case {
        const char* what;
        fs::path path;
        int16_t error;
        const char16_t* text;
    };
    // 11 bytes, fewer than the 35 of a trailer.
    auto shortFile = dir.write("short.bin", "Z0123456789");
    fs::create_directory(dir.path() / "folder");
    const Case cases[] = {
        {"missing file", dir.path() / "none.bin", 53, u"File not found"},
        {"folder", dir.path() / "folder", 75, u"Path/File access error"},
        {"shorter than a trailer", shortFile, 63, u"Bad record number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only checking needs a trailer. Sealing the short file would succeed and change it, so
        // that row skips the seals, and the file can be compared at the end.
        if (c.error != 63) {
            for (bool temporal : {true, false}) {
                seal->booUtilizarTemporal(temporal);
                EXPECT_FALSE(seal->booCodificarFichero(u16(c.path)));
                EXPECT_EQ(seal->intError(), c.error);
                EXPECT_EQ(seal->strError(), c.text);
                EXPECT_EQ(seal->strFicheroCodificado(), u"");
            }
            // A failed seal must not create the missing file, as opening it for appending could.
            EXPECT_FALSE(fs::exists(dir.path() / "none.bin"));
        }
        EXPECT_FALSE(seal->booDeCodificarFichero(u16(c.path)));
        EXPECT_EQ(seal->intError(), c.error);
        EXPECT_EQ(seal->strError(), c.text);
    }
    EXPECT_TRUE(temporaryFiles().empty());
    EXPECT_EQ(readAll(shortFile), "Z0123456789");
}

TEST_F(SealTest, KeyLengths) {
    const std::string content = "contenido del fichero";
    auto p = dir.write("c.bin", content);
    auto seal = rt::makeRef<clsVdmMD5>();
    // Seals through a temporary copy, so the file keeps the same content for every key, and
    // removes the copy. The lambda returns a value, so it uses EXPECT_TRUE: ASSERT_TRUE would need
    // a void function.
    auto sealedDigest = [&] {
        EXPECT_TRUE(seal->booCodificarFichero(u16(p)));
        fs::remove(rt::resolvePath(seal->strFicheroCodificado()));
        return narrow(seal->strMD5());
    };

    const std::string underDefault = sealedDigest();
    EXPECT_EQ(underDefault, opensslMd5(modelKeyBlock(kTestKey) + content));

    // 65 characters: the box, and the key stays.
    seal->strClave(Str(65, u'x'));
    // This assertion must be fatal, because the lines below index the first box.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].prompt, u"La longitud de la clave no puede ser superior a 64 caracteres.");
    EXPECT_EQ(boxes.boxes()[0].title, u"VDM");
    EXPECT_EQ(boxes.boxes()[0].style, ui::vbInformation);
    EXPECT_EQ(sealedDigest(), underDefault);

    // 64 characters are taken as they are.
    const Str key64 = u"0123456789012345678901234567890123456789012345678901234567890123";
    // Exactly one block long, so it goes in front of the content with neither padding nor cutting.
    seal->strClave(key64);
    EXPECT_EQ(sealedDigest(), opensslMd5(narrow(key64) + content));

    // Blanks are a key of 64 blanks, not the empty key.
    seal->strClave(u"   ");
    EXPECT_EQ(sealedDigest(), opensslMd5(std::string(64, ' ') + content));
    seal->strClave(u"");
    EXPECT_EQ(sealedDigest(), opensslMd5(content));
    // Still the one box of the 65 characters: none of the later keys raised another.
    EXPECT_EQ(boxes.boxes().size(), 1u);
}

TEST_F(SealTest, TemporaryCopyOrTheFileItself) {
    const std::string content = patternBytes(150, 3);
    auto p = dir.write("c.bin", content);
    auto seal = rt::makeRef<clsVdmMD5>();
    EXPECT_TRUE(seal->booUtilizarTemporal());

    ASSERT_TRUE(seal->booCodificarFichero(u16(p)));
    EXPECT_EQ(readAll(p), content);
    const Str copy = seal->strFicheroCodificado();
    const fs::path copyPath = rt::resolvePath(copy);
    EXPECT_NE(copyPath, p);
    // The canonical form is compared because the scratch folder may be reached through a symbolic
    // link.
    EXPECT_EQ(copyPath.parent_path(), fs::canonical(dir.path() / "tmp"));
    EXPECT_EQ(copyPath.filename().string().substr(0, 3), "VDM");
    EXPECT_EQ(readAll(copyPath), content + trailer(kTestKey, content));
    EXPECT_TRUE(seal->booDeCodificarFichero(copy));

    // Releasing the object leaves the copy to its caller.
    seal.reset();
    EXPECT_TRUE(fs::exists(copyPath));

    auto inPlace = rt::makeRef<clsVdmMD5>();
    inPlace->booUtilizarTemporal(false);
    ASSERT_TRUE(inPlace->booCodificarFichero(u16(p)));
    EXPECT_EQ(inPlace->strFicheroCodificado(), u16(p));
    EXPECT_EQ(fs::file_size(p), content.size() + 35);
    // The one file is the first object's copy; sealing in place added none.
    EXPECT_EQ(temporaryFiles().size(), 1u);
}

// The first trailer counts as content for the second seal: 5 bytes become 40, then 75, and the
// second digest covers all 40. The check takes only the last 35 bytes as the trailer.
TEST_F(SealTest, SealingTwiceCoversTheFirstTrailer) {
    const std::string content = "datos";
    auto p = dir.write("c.bin", content);
    auto seal = rt::makeRef<clsVdmMD5>();
    seal->booUtilizarTemporal(false);
    ASSERT_TRUE(seal->booCodificarFichero(u16(p)));
    const std::string once = readAll(p);
    ASSERT_TRUE(seal->booCodificarFichero(u16(p)));
    EXPECT_EQ(readAll(p), once + trailer(kTestKey, once));
    EXPECT_TRUE(seal->booDeCodificarFichero(u16(p)));
}

// Seals written by earlier builds keep checking.
TEST_F(SealTest, StoredSealsCheck) {
    struct Case {
        const char* file;
        bool emptyKey;
    };
    const Case cases[] = {
        {"data/abc_empty_key.sealed", true},
        {"data/r60_test_key.sealed", false},
        {"data/r0_test_key.sealed", false},
        {"data/r56_no_key.sealed", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto seal = rt::makeRef<clsVdmMD5>();
        if (c.emptyKey) seal->strClave(u"");
        // The stored files are named relative to the working directory, so the tests must run from
        // the folder that holds data.
        EXPECT_TRUE(seal->booDeCodificarFichero(u16(fs::absolute(c.file))));
        EXPECT_EQ(seal->intError(), 0);
        // Sealing the content again gives the stored file byte for byte.
        const std::string stored = readAll(c.file);
        // Cuts the 35-byte trailer off; for the abc file, 38 - 35 leaves the 3 bytes of content.
        // The object still holds the key of the check, so the new seal is made under the same one.
        auto p = dir.write("content.bin", stored.substr(0, stored.size() - 35));
        ASSERT_TRUE(seal->booCodificarFichero(u16(p)));
        EXPECT_EQ(readAll(rt::resolvePath(seal->strFicheroCodificado())), stored);
    }
}

// A seal that fails at any step leaves no sealed copy behind, names none,
// and leaves the file itself as it was.
TEST_F(SealTest, FailedSealLeavesNothingBehind) {
    const std::string content = patternBytes(5000, 8);
    auto p = dir.write("c.bin", content);
    for (rt::faults::Op op : {rt::faults::Op::Open, rt::faults::Op::Write, rt::faults::Op::Read}) {
        for (bool temporal : {true, false}) {
            bool succeeded = false;
            // Each round lets one more operation through before the fault, so the failure moves
            // along the seal step by step until the seal finishes before reaching it. The bound of
            // 20 stops the loop if that never happens.
            for (int32_t after = 0; after < 20 && !succeeded; ++after) {
                SCOPED_TRACE(testing::Message() << "op " << int(op) << " temporal " << temporal
                                                << " after " << after);
                auto seal = rt::makeRef<clsVdmMD5>();
                seal->booUtilizarTemporal(temporal);
                rt::faults::arm(op, 61, after);
                succeeded = seal->booCodificarFichero(u16(p));
                // Disarmed before the results are examined, so that the test's own file work
                // cannot meet the fault.
                rt::faults::disarm();
                if (succeeded) {
                    // Success with nothing let through would mean that the seal never performed
                    // this kind of operation under the fault, and the loop had tested nothing.
                    ASSERT_GT(after, 0);
                    EXPECT_EQ(seal->intError(), 0);
                    const Str sealed = seal->strFicheroCodificado();
                    EXPECT_EQ(readAll(rt::resolvePath(sealed)), content + trailer(kTestKey, content));
                    if (temporal) fs::remove(rt::resolvePath(sealed));
                    // Sealing in place has added a trailer, so the bare content is put back for
                    // the next round.
                    dir.write("c.bin", content);
                } else {
                    // The engine's own opening is the second: its later file
                    // steps then fail on the unopened file, and the last
                    // failing step gives the number.  The same goes for the
                    // trailer's opening, the last one (after the copy's two).
                    const bool engineOpen = op == rt::faults::Op::Open && after == 1;
                    // Counting from 0, the trailer's opening is number 2 in place; the copy's two
                    // openings push it to 4.
                    const bool trailerOpen = op == rt::faults::Op::Open && after == (temporal ? 4 : 2);
                    EXPECT_EQ(seal->intError(), engineOpen || trailerOpen ? 52 : 61);
                    EXPECT_EQ(seal->strFicheroCodificado(), u"");
                    EXPECT_EQ(readAll(p), content);
                }
                EXPECT_TRUE(temporaryFiles().empty());
            }
            EXPECT_TRUE(succeeded);
        }
    }
}

TEST_F(SealTest, MsgBoxError) {
    // 42 bytes, long enough to hold a trailer, so the check fails on the digest and not on the
    // length.
    auto p = dir.write("c.bin", "sin sello, sin sello, sin sello, sin sello");
    auto seal = rt::makeRef<clsVdmMD5>();
    seal->MsgBoxError();
    // With no error recorded, MsgBoxError shows nothing.
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_FALSE(seal->booDeCodificarFichero(u16(p)));
    seal->MsgBoxError();
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].prompt, kWrongKeyText);
    EXPECT_EQ(boxes.boxes()[0].title, u"MD5");
    EXPECT_EQ(boxes.boxes()[0].style, ui::vbInformation);
    EXPECT_FALSE(seal->booDeCodificarFichero(u16(dir.path() / "none")));
    seal->MsgBoxError();
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[1].prompt, u"File not found");
}
