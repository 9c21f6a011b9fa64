/*
 * Checks the digests of clsMD5 for texts and files against three sources: fixed values, a model in
 * md5_model.h and OpenSSL. The engine departs from plain MD5 at certain lengths, so OpenSSL serves
 * only where the two agree and the model covers the rest. A file digest can take a key, which puts
 * a 64-byte block before the content, and a mark length, which leaves that many bytes at the end
 * out of the digest. Errors in files are read from the object after the call, while the
 * lower-level calls raise rt::Error.
 */
#include "clsMD5.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "md5_model.h"
#include "rt/error.h"
#include "svc_test_util.h"

using namespace svctest;
using Str = std::u16string;

namespace {

rt::Ref<clsMD5> engine() { return rt::makeRef<clsMD5>(); }

std::string as(size_t n) { return std::string(n, 'a'); }

// Leaving out the key and passing an empty one are different requests, hence the optional. The
// outcome stays in md5, so intError, strError and strMarcaFichero are read after this call and
// before the next.
std::string fileDigest(clsMD5& md5, const std::filesystem::path& p, int32_t mark,
                       const std::optional<Str>& key = std::nullopt) {
    return narrow(md5.DigestFileToHexStr(u16(p), mark, key));
}

}  // namespace

// The digests the rules list, by text and by file, and the model agreeing
// with each of them.
TEST(Md5Engine, ListedDigests) {
    struct Case {
        size_t letters;
        const char* text;  // "" = plain MD5 from OpenSSL
        const char* file;
    };
    const Case cases[] = {
        {0, "D41D8CD98F00B204E9800998ECF8427E", "D41D8CD98F00B204E9800998ECF8427E"},
        {56, "959729528C4D3149AAED8B0ACA8859BB", "959729528C4D3149AAED8B0ACA8859BB"},
        {64, "014842D480B571495A4A0363793F7367", "E03F5782CD04D3C197C9945FCD973CE3"},
        {57, "", ""},
        {121, "5F2AA09B083787F31CFC627C7902789C", "5F2AA09B083787F31CFC627C7902789C"},
    };
    ScratchDir dir;
    auto md5 = engine();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letters);
        const std::string content = as(c.letters);
        // An empty entry in the table means the length follows plain MD5, so the expected value is
        // computed here.
        const std::string text = *c.text ? c.text : opensslMd5(content);
        const std::string file = *c.file ? c.file : opensslMd5(content);
        EXPECT_EQ(narrow(md5->DigestStrToHexStr(u16(content))), text);
        // The model is held to the same values, which is what lets the later tests rely on it
        // where no fixed value exists.
        EXPECT_EQ(modelTextDigest(content), text);
        auto p = dir.write("a.bin", content);
        EXPECT_EQ(fileDigest(*md5, p, 0), file);
        EXPECT_EQ(md5->intError(), 0);
        EXPECT_EQ(modelFileDigest(std::nullopt, content), file);
    }
    EXPECT_EQ(narrow(md5->DigestStrToHexStr(u"abc")), "900150983CD24FB0D6963F7D28E17F72");
    // 56 and 64 letters differ from plain MD5, which the listed values show.
    EXPECT_NE(opensslMd5(as(56)), "959729528C4D3149AAED8B0ACA8859BB");
    EXPECT_NE(opensslMd5(as(64)), "E03F5782CD04D3C197C9945FCD973CE3");
}

// Every content length from 0 to 300 under each kind of key and both mark
// lengths, against the model; the plain cases also against OpenSSL.
TEST(Md5Engine, SweepAgainstModel) {
    // 62 digits and letters plus two characters outside ASCII make 64, so this key fills its block
    // with no padding.
    const Str key64 = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz\u00F1\u20AC";
    ASSERT_EQ(key64.size(), 64u);
    // Four kinds of key: absent, empty, shorter than the block and exactly as long.
    const std::optional<Str> keys[] = {std::nullopt, Str(), Str(u"clave"), key64};
    // One leading letter, 32 hex digits and CR LF: 1 + 32 + 2 = 35. strMarcaFichero must give back
    // the 32 in the middle.
    const std::string mark35 = "Z0123456789ABCDEF0123456789abcdef\r\n";
    ASSERT_EQ(mark35.size(), 35u);

    ScratchDir dir;
    auto md5 = engine();
    for (size_t len = 0; len <= 300; ++len) {
        const std::string content = patternBytes(len, uint32_t(len));
        auto plainFile = dir.write("c.bin", content);
        // Same content with the mark appended, so a digest that skips the last 35 bytes must equal
        // that of the plain file.
        auto markedFile = dir.write("m.bin", content + mark35);
        for (const auto& key : keys) {
            SCOPED_TRACE(testing::Message() << "length " << len << " key "
                                            << (key ? std::to_string(key->size()) : "absent"));
            // Stays without a value when there is no key; an empty key still yields a block.
            std::optional<std::string> block;
            if (key) block = modelKeyBlock(*key);
            const std::string expected = modelFileDigest(block, content);

            EXPECT_EQ(fileDigest(*md5, plainFile, 0, key), expected);
            EXPECT_EQ(md5->intError(), 0);
            // The object is reused, so from the second key on this also shows that the mark of the
            // previous file does not linger.
            EXPECT_EQ(md5->strMarcaFichero(), u"");

            EXPECT_EQ(fileDigest(*md5, markedFile, 35, key), expected);
            EXPECT_EQ(md5->intError(), 0);
            EXPECT_EQ(narrow(md5->strMarcaFichero()), mark35.substr(1, 32));
        }
        EXPECT_EQ(narrow(md5->DigestStrToHexStr(u16(as(len)))), modelTextDigest(as(len)));

        // Where the digest is plain MD5 it is OpenSSL's.
        const size_t r = len % 64;
        // Lengths that match plain MD5: 0, any with remainder 1 to 55, and 57 to 63 in the first
        // block alone. So 57 is compared, while 56, 64, 120 and 121 are left to the model.
        if (len == 0 || (r >= 1 && r <= 55) || (len >= 57 && len <= 63)) {
            EXPECT_EQ(fileDigest(*md5, plainFile, 0), opensslMd5(content)) << len;
            EXPECT_EQ(fileDigest(*md5, markedFile, 35), opensslMd5(content)) << len;
        }
    }
}

TEST(Md5Engine, KeyBlockTakesLowBitsOfEachCharacter) {
    // U+20AC is 0x80 in the ANSI code page, yet its key byte is 0xAC.
    ScratchDir dir;
    auto p = dir.write("k.bin", "contenido");
    auto md5 = engine();
    // One key byte and 63 blanks: a short key is padded with blanks to 64 bytes.
    std::string block = std::string("\xAC") + std::string(63, ' ');
    // 0x20AC keeps its low eight bits, 0xAC; a conversion to ANSI would have given 0x80 and
    // another digest.
    EXPECT_EQ(fileDigest(*md5, p, 0, Str(u"\u20AC")), opensslMd5(block + "contenido"));
    EXPECT_EQ(fileDigest(*md5, p, 0, Str(u"\u20AC\u20AC")),
              modelFileDigest(std::string("\xAC\xAC") + std::string(62, ' '), "contenido"));
    // A key longer than the block uses its first 64 characters.
    EXPECT_EQ(fileDigest(*md5, p, 0, Str(70, u'k')), opensslMd5(std::string(64, 'k') + "contenido"));
}

TEST(Md5Engine, EmptyKeyAndOmittedKeyDiffer) {
    ScratchDir dir;
    auto p = dir.write("a.bin", "abc");
    auto md5 = engine();
    const std::string omitted = fileDigest(*md5, p, 0);
    const std::string empty = fileDigest(*md5, p, 0, Str());
    EXPECT_EQ(omitted, "900150983CD24FB0D6963F7D28E17F72");
    // The empty key still puts 64 blanks before the content, so the digest covers 67 bytes instead
    // of 3.
    EXPECT_EQ(empty, opensslMd5(std::string(64, ' ') + "abc"));
    EXPECT_NE(omitted, empty);
}

TEST(Md5Engine, FileThatIsAllMark) {
    ScratchDir dir;
    // 1 + 32 + 2 bytes, exactly the mark length, so nothing is left as content.
    const std::string bytes = "Z" + opensslMd5("x") + "\r\n";
    auto p = dir.write("m.bin", bytes);
    auto md5 = engine();
    EXPECT_EQ(fileDigest(*md5, p, 35), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(narrow(md5->strMarcaFichero()), opensslMd5("x"));
    EXPECT_TRUE(md5->booProcesoOK());
    // With a key, the block is all that is digested, and the result is plain MD5 of its 64 bytes.
    // A file of 64 letters without a key does not give plain MD5, as ListedDigests shows.
    EXPECT_EQ(fileDigest(*md5, p, 35, Str(u"k")), opensslMd5("k" + std::string(63, ' ')));
    EXPECT_EQ(narrow(md5->strMarcaFichero()), opensslMd5("x"));
}

TEST(Md5Engine, TextBytesAreAnsi) {
    auto md5 = engine();
    // n tilde and the euro sign are F1 and 80 in Windows-1252.
    EXPECT_EQ(narrow(md5->DigestStrToHexStr(u"a\u00F1\u20AC")), opensslMd5("a\xF1\x80"));
}

TEST(Md5Engine, RegistersAfterInit) {
    auto md5 = engine();
    md5->MD5Init();
    // Registers are given as signed decimal text: 0x67452301 fits as it is, while B, 0xEFCDAB89,
    // is above the signed range and reads as negative.
    EXPECT_EQ(md5->RegisterA(), u"1732584193");
    EXPECT_EQ(md5->RegisterB(), u"-271733879");
    EXPECT_EQ(md5->RegisterC(), u"-1732584194");
    EXPECT_EQ(md5->RegisterD(), u"271733878");
    // Each word is written lowest byte first, so 0x67452301 becomes 01234567.
    EXPECT_EQ(md5->GetValues(), u"0123456789ABCDEFFEDCBA9876543210");
    md5->DigestStrToHexStr(u"abc");
    // The registers keep the digest after the text is done, so GetValues can give it again.
    EXPECT_EQ(md5->GetValues(), u"900150983CD24FB0D6963F7D28E17F72");
    // Word A of that digest, bytes 90 01 50 98 lowest first.
    EXPECT_EQ(md5->RegisterA(), std::u16string(u"-1739587184"));
}

// The method writes to both arguments: the value receives the result and the count is reduced to
// its remainder by 32, sign kept. 33 becomes 1 and -36 becomes -4; a negative count leaves the
// value as it was.
TEST(Md5Engine, LongLeftRotate) {
    struct Case {
        int32_t value, bits, result, bitsAfter;
    };
    // In the fifth case the top bit of 0x80000001 comes round to bit 0 while bit 0 moves to bit 1,
    // giving 3. A turn of 31 to the left equals one to the right, so 0x12345678 gives 0x091A2B3C.
    const Case cases[] = {
        {1, 33, 2, 1},
        {1, -3, 1, -3},
        {1, 0, 1, 0},
        {1, 32, 1, 0},
        {int32_t(0x80000001u), 1, 3, 1},
        {0x12345678, 4, 0x23456781, 4},
        {0x12345678, 31, 0x091A2B3C, 31},
        {0x12345678, -36, 0x12345678, -4},
    };
    auto md5 = engine();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " by " << c.bits);
        // Copies, because the call changes both and the table is constant.
        int32_t v = c.value, b = c.bits;
        EXPECT_EQ(md5->LongLeftRotate(v, b), c.result);
        EXPECT_EQ(v, c.result);
        EXPECT_EQ(b, c.bitsAfter);
    }
}

TEST(Md5Engine, UpdateInPiecesEqualsOneUpdate) {
    const std::string data = patternBytes(1000, 7);
    auto md5 = engine();
    md5->MD5Init();
    // The piece sizes run 1, 4, 13, 40, 24, 73 and so on, never above 97, so the pieces start and
    // end at varied places in the 64-byte buffer and some span more than one block.
    for (size_t at = 0, piece = 1; at < data.size(); at += piece, piece = piece * 3 % 97 + 1) {
        // Cuts the last piece to what is left of the 1000 bytes.
        const size_t n = std::min(piece, data.size() - at);
        std::vector<uint8_t> part(data.begin() + long(at), data.begin() + long(at + n));
        md5->MD5Update(int32_t(n), part);
    }
    md5->MD5Final();
    EXPECT_EQ(narrow(md5->GetValues()), modelTextDigest(data));
}

TEST(Md5Engine, NegativeUpdateShrinksTheCount) {
    auto md5 = engine();
    md5->MD5Init();
    md5->MD5Update(10, std::vector<uint8_t>(10, 'a'));
    // The count goes from 10 to 7 and no bytes are copied, so the digest is that of the first
    // seven letters still in the buffer.
    md5->MD5Update(-3, {});
    md5->MD5Final();
    EXPECT_EQ(narrow(md5->GetValues()), opensslMd5(as(7)));
}

TEST(Md5Engine, UpdateBeyondTheArrayRaises9) {
    auto md5 = engine();
    md5->MD5Init();
    try {
        // Ten bytes are announced and five exist, which must raise the index error and not read
        // past the array.
        md5->MD5Update(10, std::vector<uint8_t>(5, 'a'));
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), 9);
    }
}

TEST(Md5Engine, FinalOverflowsAt2To28AndChangesNothing) {
    auto md5 = engine();
    md5->MD5Init();
    // The count grows before the copy fails.
    EXPECT_THROW(md5->MD5Update(1 << 28, std::vector<uint8_t>(1, 0)), rt::Error);
    // 2^28 bytes are 2^31 bits, one more than a signed 32-bit number holds, so finishing must
    // overflow.
    const Str before = md5->GetValues();
    // The second attempt shows that the first left the count as well as the registers untouched:
    // it fails in the same way.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            md5->MD5Final();
            FAIL() << "no overflow";
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.number(), 6);
        }
        EXPECT_EQ(md5->GetValues(), before);
    }
}

// Contents of several read chunks, with every kind of last block, keyed and
// not, marked and not: the blocks read in bulk reach the compression function
// and leave the buffer exactly as the rules have it.
TEST(Md5Engine, LargeFilesAgainstModel) {
    const std::string mark35 = "Z0123456789ABCDEF0123456789abcdef\r\n";
    const std::optional<Str> keys[] = {std::nullopt, Str(u"clave")};
    ScratchDir dir;
    auto md5 = engine();
    // 262144 bytes, a multiple of 64, so the remainder of a length comes only from what is added
    // to or taken from it below.
    const size_t chunk = size_t(4096) * 64;
    // Lengths one block either side of a chunk, then remainders 1, 56, 57 and 63 after more than
    // one chunk.
    for (size_t len : {chunk - 64, chunk, chunk + 64, 2 * chunk + 1, 2 * chunk + 56, 2 * chunk + 57,
                       3 * chunk - 1}) {
        const std::string content = patternBytes(len, uint32_t(len));
        auto plainFile = dir.write("c.bin", content);
        auto markedFile = dir.write("m.bin", content + mark35);
        for (const auto& key : keys) {
            SCOPED_TRACE(testing::Message() << "length " << len << (key ? " keyed" : " unkeyed"));
            std::optional<std::string> block;
            if (key) block = modelKeyBlock(*key);
            const std::string expected = modelFileDigest(block, content);
            EXPECT_EQ(fileDigest(*md5, plainFile, 0, key), expected);
            EXPECT_EQ(md5->intError(), 0);
            EXPECT_EQ(fileDigest(*md5, markedFile, 35, key), expected);
            EXPECT_EQ(md5->intError(), 0);
        }
    }
}

// A sparse file: 2^28 - 64 bytes digest on their own, and overflow once the
// key block brings the count to 2^28.
TEST(Md5Engine, FileOverflowWithKeyBlock) {
    ScratchDir dir;
    auto p = dir.path() / "big.bin";
    // 268435392 bytes; the 64 of the key block bring it to exactly 2^28.
    const off_t size = (off_t(1) << 28) - 64;
    {
        // The stream is a temporary, closed at the end of this statement, so the file exists
        // before truncate extends it with zeros that take up almost no disk space.
        std::ofstream(p, std::ios::binary).put('\0');
        ASSERT_EQ(truncate(p.c_str(), size), 0);
    }
    auto md5 = engine();
    const std::string unkeyed = fileDigest(*md5, p, 0);
    EXPECT_EQ(md5->intError(), 0);
    // The model needs the whole content in memory, about 256 MB here.
    EXPECT_EQ(unkeyed, modelFileDigest(std::nullopt, std::string(size_t(size), '\0')));
    // The digest is ignored; a file operation reports the overflow through intError and does not
    // raise it.
    fileDigest(*md5, p, 0, Str(u"k"));
    EXPECT_EQ(md5->intError(), 6);
    EXPECT_FALSE(md5->booProcesoOK());
    EXPECT_EQ(md5->strError(), u"Overflow");
}

TEST(Md5Engine, FileErrors) {
    ScratchDir dir;
    auto md5 = engine();

    // A missing file: every later file step fails too.
    fileDigest(*md5, dir.path() / "none.bin", 0);
    EXPECT_NE(md5->intError(), 0);
    EXPECT_FALSE(md5->booProcesoOK());
    // The text must belong to whichever number was stored, so the test does not tie itself to one
    // error code.
    EXPECT_EQ(md5->strError(), rt::standardDescription(md5->intError()));

    // Shorter than the mark by less than a block: the key block alone, and
    // the positioning on the mark fails.
    auto shortFile = dir.write("s.bin", "0123456789");
    EXPECT_EQ(fileDigest(*md5, shortFile, 35), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(md5->intError(), 63);
    EXPECT_EQ(md5->strError(), u"Bad record number");
    EXPECT_EQ(fileDigest(*md5, shortFile, 35, Str()), opensslMd5(std::string(64, ' ')));
    EXPECT_EQ(md5->intError(), 63);

    // A good digest clears the error and the mark.
    auto good = dir.write("g.bin", "abcdef");
    fileDigest(*md5, good, 0);
    EXPECT_EQ(md5->intError(), 0);
    EXPECT_EQ(md5->strError(), u"");
}

TEST(Md5Engine, MarkLengths) {
    ScratchDir dir;
    // 30 patterned bytes and 66 known characters make 96, so even the longest mark below lies in
    // readable text.
    const std::string bytes = patternBytes(30) + "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-*/";
    ASSERT_EQ(bytes.size(), 96u);
    auto p = dir.write("m.bin", bytes);
    auto md5 = engine();
    struct Case {
        int32_t mark;
        int16_t error;
        std::string expected;
    };
    const Case cases[] = {
        {1, 5, "/"},
        {2, 5, "*/"},
        {3, 0, ""},
        {5, 0, "+-"},
        {64, 0, bytes.substr(96 - 64 + 1, 61)},
        // Past the 64 bytes read: an index error per character; the mark is
        // what was read, less its first character.
        {66, 9, bytes.substr(96 - 66 + 1, 63)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mark);
        const std::string digest = fileDigest(*md5, p, c.mark);
        EXPECT_EQ(md5->intError(), c.error);
        EXPECT_EQ(narrow(md5->strMarcaFichero()), c.expected);
        // The digest covers the 96 bytes less the mark and comes out right even in the cases that
        // set an error.
        EXPECT_EQ(digest, modelFileDigest(std::nullopt, bytes.substr(0, 96 - size_t(c.mark))));
    }
}
