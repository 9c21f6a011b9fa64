/*
 * Checks the OEM and ANSI byte conversions, the computer name and the sleep call against answers
 * obtained independently: the C library's iconv, the hostname command and a steady clock. The
 * sweep over byte values compares only where iconv has an answer, as the two code pages do not
 * share all their characters. The tests share no state.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "rt/text.h"
#include "win/win.h"

using win::Str;

namespace {

// One byte through the C library's converter; nothing when the target page
// has no such character.
std::optional<std::string> iconvByte(const char* from, const char* to, char byte) {
    iconv_t cd = ::iconv_open(to, from);
    if (cd == iconv_t(-1)) return std::nullopt;
    char in[1] = {byte};
    char out[8];
    char* ip = in;
    char* op = out;
    size_t il = 1, ol = sizeof out;
    size_t r = ::iconv(cd, &ip, &il, &op, &ol);
    ::iconv_close(cd);
    if (r == size_t(-1)) return std::nullopt;
    // iconv has moved op past the bytes it wrote, so op - out is the length of the result.
    return std::string(out, size_t(op - out));
}

TEST(Conversion, OemToCharAgreesWithIconvWhereBothPagesHaveTheCharacter) {
    ASSERT_TRUE(iconvByte("CP850", "CP1252", 'A').has_value()) << "iconv lacks the code pages";
    int compared = 0;
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        std::string ansi, oem;
        ASSERT_TRUE(win::OemToCharA(std::string_view(&byte, 1), ansi));
        ASSERT_EQ(ansi.size(), 1u);
        if (auto expected = iconvByte("CP850", "CP1252", byte)) {
            EXPECT_EQ(ansi, *expected) << "OEM byte " << b;
            ++compared;
        }
        // The same byte is now read as ANSI; this is not a round trip of the result above.
        ASSERT_TRUE(win::CharToOemA(std::string_view(&byte, 1), oem));
        ASSERT_EQ(oem.size(), 1u);
        if (auto expected = iconvByte("CP1252", "CP850", byte)) {
            EXPECT_EQ(oem, *expected) << "ANSI byte " << b;
        }
    }
    // The ASCII half gives at most 128 comparisons, so passing needs at least one byte from 0x80
    // up.
    EXPECT_GT(compared, 128);
}

TEST(Conversion, SpanishLettersOfADataFileDeclaredAscii) {
    // "AÑO ç" as a DOS program writes it.
    using namespace std::literals;
    // The s suffix keeps all 7 bytes, so the conversion has to carry the NUL through and reach the
    // X behind it.
    const std::string oem = "A\xA5O \x87\0X"s;
    std::string ansi;
    ASSERT_TRUE(win::OemToCharA(oem, ansi));
    EXPECT_EQ(ansi, "A\xD1O \xE7\0X"s);
    std::string back;
    ASSERT_TRUE(win::CharToOemA(ansi, back));
    EXPECT_EQ(back, oem);
}

TEST(ComputerName, IsTheHostNameAsANetBiosName) {
    std::string expected;
    if (FILE* p = ::popen("hostname", "r")) {
        char line[256] = {};
        if (std::fgets(line, sizeof line, p)) expected = line;
        ::pclose(p);
    }
    ASSERT_FALSE(expected.empty()) << "hostname gave nothing";
    expected = expected.substr(0, expected.find_first_of(".\n"));
    for (char& c : expected) c = char(std::toupper(static_cast<unsigned char>(c)));
    // A NetBIOS name holds at most 15 characters: "print-server-madrid.lan" becomes
    // "PRINT-SERVER-MA".
    expected = expected.substr(0, 15);

    Str buffer;
    uint32_t size = 256;
    ASSERT_TRUE(win::GetComputerNameA(buffer, size));
    EXPECT_EQ(size, expected.size());
    EXPECT_EQ(buffer, rt::fromUtf8(expected) + u'\0');

    buffer = u"untouched";
    size = uint32_t(expected.size());  // no room for the NUL
    EXPECT_FALSE(win::GetComputerNameA(buffer, size));
    // On failure size is the room needed, NUL included; on success above it left the NUL out.
    EXPECT_EQ(size, expected.size() + 1);
    EXPECT_EQ(buffer, u"untouched");
}

TEST(Sleep, WaitsAtLeastTheTimeGiven) {
    auto start = std::chrono::steady_clock::now();
    win::Sleep(60);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));
    start = std::chrono::steady_clock::now();
    win::Sleep(0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

}  // namespace
