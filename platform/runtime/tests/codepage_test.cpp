// Both code pages, every byte, both ways; glibc's iconv is the peer for the
// exact mappings, written-out tables for the rest.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "rt/text.h"

namespace {

// One iconv conversion; nullopt when iconv rejects the input.
class Iconv {
public:
    // iconv_open takes the target first and the source second. On failure it returns -1 cast to
    // iconv_t, so tests assert ok() before converting.
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() {
        if (ok()) iconv_close(cd_);
    }
    // A copy would close the same descriptor a second time.
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    std::optional<std::string> operator()(std::string_view in) {
        // Null arguments put the descriptor back in its initial state, so a rejected input leaves
        // nothing behind for the next call.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string src(in);
        // Callers convert one character at a time, which fits easily. An overfull buffer would
        // also return -1 and pass for a rejected character.
        char out[64];
        char* inp = src.data();
        size_t inLeft = src.size();
        char* outp = out;
        size_t outLeft = sizeof out;
        if (iconv(cd_, &inp, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1)) {
            return std::nullopt;
        }
        // iconv moves outp past the last byte written, so the two pointers bound the result, zero
        // bytes included.
        return std::string(out, outp);
    }

private:
    iconv_t cd_;
};

std::string byteString(int b) { return std::string(1, static_cast<char>(b)); }

std::string utf16le(char16_t c) {
    // Low byte first: U+20AC becomes AC 20.
    return {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
}

std::optional<char16_t> single16(const std::optional<std::string>& s) {
    // A rejected conversion stays nullopt, and so does any result other than one two-byte code
    // unit.
    if (!s || s->size() != 2) return std::nullopt;
    // The bytes are made unsigned before they are widened. A signed char such as 0xAC would
    // otherwise extend its sign and fill the upper byte with ones.
    return static_cast<char16_t>(static_cast<uint8_t>((*s)[0]) |
                                 (static_cast<uint8_t>((*s)[1]) << 8));
}

// The upper halves as the standard tables print them.
constexpr std::u16string_view kAnsiHigh =
    u"€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008DŽ\u008F"
    u"\u0090‘’“”•–—˜™š›œ\u009DžŸ"
    u"\u00A0¡¢£¤¥¦§¨©ª«¬\u00AD®¯"
    u"°±²³´µ¶·¸¹º»¼½¾¿"
    u"ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏ"
    u"ÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞß"
    u"àáâãäåæçèéêëìíîï"
    u"ðñòóôõö÷øùúûüýþÿ";

// Sixteen characters a row in both tables, with index 0 standing for byte 0x80: byte 0xC4 is index
// 0x44, the fifth character of the fifth row, '─'.
constexpr std::u16string_view kOemHigh =
    u"ÇüéâäàåçêëèïîìÄÅ"
    u"ÉæÆôöòûùÿÖÜø£Ø×ƒ"
    u"áíóúñÑªº¿®¬½¼¡«»"
    u"░▒▓│┤ÁÂÀ©╣║╗╝¢¥┐"
    u"└┴┬├─┼ãÃ╚╔╩╦╠═╬¤"
    u"ðÐÊËÈıÍÎÏ┘┌█▄¦Ì▀"
    u"ÓßÔÒõÕµþÞÚÛÙýÝ¯´"
    u"\u00AD±‗¾¶§÷¸°¨·¹³²■\u00A0";

TEST(CodePages, UpperHalvesMatchTheStandardTables) {
    // A character lost or doubled in a literal would shift all those after it, so the lengths are
    // checked before indexing.
    ASSERT_EQ(kAnsiHigh.size(), 128u);
    ASSERT_EQ(kOemHigh.size(), 128u);
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        // Below 0x80 both pages are plain ASCII, control bytes included, and map to the same
        // value.
        const char16_t ansi = b < 0x80 ? char16_t(b) : kAnsiHigh[b - 0x80];
        const char16_t oem = b < 0x80 ? char16_t(b) : kOemHigh[b - 0x80];
        EXPECT_EQ(rt::ansiToUnicode(static_cast<uint8_t>(b)), ansi);
        EXPECT_EQ(rt::oemToUnicode(static_cast<uint8_t>(b)), oem);
    }
}

TEST(CodePages, EveryByteAgreesWithIconv) {
    // Naming the byte order keeps iconv from writing a byte order mark, which would make single16
    // see four bytes.
    Iconv ansiIn("UTF-16LE", "CP1252"), ansiOut("CP1252", "UTF-16LE");
    Iconv oemIn("UTF-16LE", "IBM850"), oemOut("IBM850", "UTF-16LE");
    ASSERT_TRUE(ansiIn.ok() && ansiOut.ok() && oemIn.ok() && oemOut.ok());
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const auto ansi = single16(ansiIn(byteString(b)));
        if (ansi) {
            EXPECT_EQ(rt::ansiToUnicode(static_cast<uint8_t>(b)), *ansi);
            // The way back is compared byte against byte: iconv and the library both encode the
            // character just decoded.
            EXPECT_EQ(ansiOut(utf16le(*ansi)), byteString(rt::unicodeToAnsi(*ansi)));
        } else {
            // glibc leaves the five unassigned bytes out; Windows answers the
            // C1 control of the same value.
            EXPECT_TRUE(b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D);
            EXPECT_EQ(rt::ansiToUnicode(static_cast<uint8_t>(b)), char16_t(b));
        }
        const auto oem = single16(oemIn(byteString(b)));
        // Unlike the ANSI page, this one has a character for each of the 256 values, so a
        // rejection here is a failure.
        ASSERT_TRUE(oem.has_value());
        EXPECT_EQ(rt::oemToUnicode(static_cast<uint8_t>(b)), *oem);
        EXPECT_EQ(oemOut(utf16le(*oem)), byteString(rt::unicodeToOem(*oem)));
    }
}

TEST(CodePages, EveryByteRoundTrips) {
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const auto byte = static_cast<uint8_t>(b);
        // This holds only while no two bytes decode to the same character and each decoded
        // character prefers its own byte over a best fit.
        EXPECT_EQ(rt::unicodeToAnsi(rt::ansiToUnicode(byte)), byte);
        EXPECT_EQ(rt::unicodeToOem(rt::oemToUnicode(byte)), byte);
    }
    // The string starts with a zero byte, so the text functions must go by length and not stop at
    // a terminator.
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(rt::toAnsi(rt::fromAnsi(all)), all);
    EXPECT_EQ(rt::toOem(rt::fromOem(all)), all);
}

// Over the whole BMP: a character a page holds maps to its byte (iconv says
// which), and no best fit ever produces a control byte, which would break
// lines or records.
TEST(CodePages, ExactFirstAndNoControlBytesFromBestFit) {
    Iconv ansiOut("CP1252", "UTF-16LE"), oemOut("IBM850", "UTF-16LE");
    ASSERT_TRUE(ansiOut.ok() && oemOut.ok());
    // The counter is wider than char16_t, which would wrap from 0xFFFF to 0 and never end the
    // loop.
    for (uint32_t u = 0; u <= 0xFFFF; ++u) {
        const auto c = static_cast<char16_t>(u);
        const uint8_t a = rt::unicodeToAnsi(c);
        const uint8_t o = rt::unicodeToOem(c);
        // Lone surrogates are not characters, so iconv is not asked about them; the control-byte
        // checks below still cover them.
        if (u < 0xD800 || u > 0xDFFF) {
            if (const auto exact = ansiOut(utf16le(c))) {
                ASSERT_EQ(byteString(a), *exact) << std::hex << u;
            }
            if (const auto exact = oemOut(utf16le(c))) {
                ASSERT_EQ(byteString(o), *exact) << std::hex << u;
            }
        }
        // A control byte may come only from the control of the same value: 0x0A is accepted for
        // U+000A and for no other character.
        if (a < 0x20 || a == 0x7F) {
            ASSERT_EQ(u, a) << std::hex << u;
        }
        if (o < 0x20 || o == 0x7F) {
            ASSERT_EQ(u, o) << std::hex << u;
        }
    }
}

// One code unit with the byte expected from each page, be it exact, a best fit or '?'. 'ƒ' is
// exact in both, 0x83 and 0x9F, while 'ı' has its own OEM byte but becomes 'i' in ANSI.
struct BestFit {
    char16_t c;
    uint8_t ansi;
    uint8_t oem;
};

TEST(CodePages, BestFitIsOneByte) {
    // A fit need not be ASCII: 'Đ' goes to the byte of 'Ð' and 'Ǖ' to that of 'Ü' in both pages.
    // Nor does it always lead back: U+0085 gives ANSI 0x85, which decodes to '…'. The same
    // character can differ by page, as '€' does with 0x80 and '?'.
    const BestFit cases[] = {
        {u'Ā', 'A', 'A'},       {u'ł', 'l', 'l'},        {u'Ő', 'O', 'O'},
        {u'ş', 's', 's'},       {u'ț', 't', 't'},        {u'Đ', 0xD0, 0xD1},
        {u'ı', 'i', 0xD5},      {u'Ǖ', 0xDC, 0x9A},      {u'Š', 0x8A, 'S'},
        {u'ž', 0x9E, 'z'},      {u'Ÿ', 0x9F, 'Y'},       {u'Œ', 0x8C, 'O'},
        {u'‘', 0x91, '\''},     {u'’', 0x92, '\''},      {u'“', 0x93, '"'},
        {u'”', 0x94, '"'},      {u'„', 0x84, '"'},       {u'‚', 0x82, ','},
        {u'–', 0x96, '-'},      {u'—', 0x97, '-'},       {u'‐', '-', '-'},
        {u'−', '-', '-'},       {u'…', 0x85, '.'},       {u'•', 0x95, 0xFA},
        {u'‰', 0x89, '%'},      {u'‹', 0x8B, '<'},       {u'ˆ', 0x88, '^'},
        {u'˜', 0x98, '~'},      {u'€', 0x80, '?'},       {u'™', 0x99, '?'},
        {u'ƒ', 0x83, 0x9F},     {u'\u2003', ' ', ' '},   {u'\u3000', ' ', ' '},
        {u'Ａ', 'A', 'A'},      {u'～', '~', '~'},       {u'─', '-', 0xC4},
        {u'│', 0xA6, 0xB3},     {u'┌', '+', 0xDA},       {u'╔', '+', 0xC9},
        {u'╬', '+', 0xCE},      {u'╦', '-', 0xCB},       {u'╠', 0xA6, 0xCC},
        {u'╒', '+', '+'},       {u'░', 0xA6, 0xB0},      {u'█', 0xA6, 0xDB},
        {u'▀', 0xAF, 0xDF},     {u'▄', '_', 0xDC},       {u'■', 0xA6, 0xFE},
        {u'‗', '=', 0xF2},      {u'\u0085', 0x85, '?'},  {u'\u009F', 0x9F, '?'},
        {u'☺', '?', '?'},       {u'◙', '?', '?'},        {u'♪', '?', '?'},
        {u'→', '?', '?'},       {u'一', '?', '?'},       {u'\uFFFD', '?', '?'},
        {u'\xD800', '?', '?'},  {u'\xDC00', '?', '?'},   {u'\u200B', '?', '?'},
    };
    for (const BestFit& t : cases) {
        SCOPED_TRACE(static_cast<int>(t.c));
        EXPECT_EQ(rt::unicodeToAnsi(t.c), t.ansi);
        EXPECT_EQ(rt::unicodeToOem(t.c), t.oem);
    }
    // One code unit, one byte: widths hold even for characters outside the BMP.
    EXPECT_EQ(rt::toAnsi(u"a\U0001F600b"), "a??b");
    // The literal is split after \xA4 because a hex escape takes in every hex digit that follows,
    // and the 'a' would be read as part of it. The pieces below are split for the same reason.
    EXPECT_EQ(rt::toOem(u"Peña ─ «x»"), "Pe\xA4" "a \xC4 \xAEx\xAF");
}

// OemToCharA / CharToOemA: where iconv converts the byte directly the results
// agree; the bytes it rejects have no exact counterpart and take the best fit.
TEST(CodePages, OemAnsiByteConversionEveryByte) {
    Iconv oemToAnsi("CP1252", "IBM850"), ansiToOem("IBM850", "CP1252");
    ASSERT_TRUE(oemToAnsi.ok() && ansiToOem.ok());

    // Source byte and expected result, listed only for bytes that iconv refuses to convert.
    struct Fit {
        uint8_t from;
        uint8_t to;
    };
    // Mostly box drawing, which the ANSI page lacks: verticals and shades become 0xA6, horizontals
    // '-', corners and crossings '+'.
    const Fit oemFits[] = {
        {0xB0, 0xA6}, {0xB1, 0xA6}, {0xB2, 0xA6}, {0xB3, 0xA6}, {0xB4, 0xA6}, {0xB9, 0xA6},
        {0xBA, 0xA6}, {0xBB, '+'},  {0xBC, '+'},  {0xBF, '+'},  {0xC0, '+'},  {0xC1, '-'},
        {0xC2, '-'},  {0xC3, '+'},  {0xC4, '-'},  {0xC5, '+'},  {0xC8, '+'},  {0xC9, '+'},
        {0xCA, '-'},  {0xCB, '-'},  {0xCC, 0xA6}, {0xCD, '-'},  {0xCE, '+'},  {0xD5, 'i'},
        {0xD9, '+'},  {0xDA, '+'},  {0xDB, 0xA6}, {0xDC, '_'},  {0xDF, 0xAF}, {0xF2, '='},
        {0xFE, 0xA6},
    };
    // 0x83 is missing because 'ƒ' exists in both pages and converts exactly. 0x81 decodes to a
    // control that the OEM page does not hold, hence '?'.
    const Fit ansiFits[] = {
        {0x80, '?'},  {0x81, '?'}, {0x82, ','}, {0x84, '"'}, {0x85, '.'},  {0x86, '+'},
        {0x87, '+'},  {0x88, '^'}, {0x89, '%'}, {0x8A, 'S'}, {0x8B, '<'},  {0x8C, 'O'},
        {0x8D, '?'},  {0x8E, 'Z'}, {0x8F, '?'}, {0x90, '?'}, {0x91, '\''}, {0x92, '\''},
        {0x93, '"'},  {0x94, '"'}, {0x95, 0xFA}, {0x96, '-'}, {0x97, '-'}, {0x98, '~'},
        {0x99, '?'},  {0x9A, 's'}, {0x9B, '>'}, {0x9C, 'o'}, {0x9D, '?'},  {0x9E, 'z'},
        {0x9F, 'Y'},
    };

    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    // All 256 bytes are converted in one call, so the result at index b belongs to byte b as long
    // as the size stays 256.
    const std::string toAnsi = rt::oemToAnsiBytes(all);
    const std::string toOem = rt::ansiToOemBytes(all);
    ASSERT_EQ(toAnsi.size(), 256u);
    ASSERT_EQ(toOem.size(), 256u);

    auto check = [&](Iconv& peer, const std::string& got, const Fit* fits, size_t nFits) {
        size_t rejected = 0;
        for (int b = 0; b < 256; ++b) {
            SCOPED_TRACE(b);
            const uint8_t ours = static_cast<uint8_t>(got[b]);
            if (const auto exact = peer(byteString(b))) {
                EXPECT_EQ(byteString(ours), *exact);
                continue;
            }
            ++rejected;
            const Fit* fit = nullptr;
            for (size_t i = 0; i < nFits; ++i) {
                if (fits[i].from == b) fit = &fits[i];
            }
            // A fatal assertion leaves only this lambda, so the second direction is still checked
            // after a failure in the first.
            ASSERT_NE(fit, nullptr) << "no expected best fit for this byte";
            EXPECT_EQ(ours, fit->to);
        }
        // Each rejected byte was found in the list, so equal counts also show that the list has no
        // entry for a byte iconv does convert.
        EXPECT_EQ(rejected, nFits);
    };
    check(oemToAnsi, toAnsi, oemFits, std::size(oemFits));
    check(ansiToOem, toOem, ansiFits, std::size(ansiFits));

    // The same text in both pages: 0xA5 and 0xD1 are 'Ñ', 0x80 and 0xC7 are 'Ç'.
    EXPECT_EQ(rt::oemToAnsiBytes("\xA5" "ANDU \x80" "ARLOS"), "\xD1" "ANDU \xC7" "ARLOS");
    EXPECT_EQ(rt::ansiToOemBytes("\xD1" "ANDU \xC7" "ARLOS"), "\xA5" "ANDU \x80" "ARLOS");
    // The explicit length keeps the zero byte from ending the text; it and the line break pass
    // through unchanged.
    EXPECT_EQ(rt::oemToAnsiBytes(std::string_view("a\0\r\n", 4)), std::string("a\0\r\n", 4));
    EXPECT_EQ(rt::oemToAnsiBytes(""), "");
}

// Texts are decoded in runs of plain ASCII: a byte beyond it anywhere in a
// run, at any length, decodes as it does alone.
TEST(CodePages, TextDecodesAsItsBytesAtEveryPlace) {
    // Lengths up to 40 include whole blocks of 8, 16 and 32 bytes, with and without a remainder.
    for (size_t largo = 0; largo <= 40; ++largo) {
        // When lugar equals largo no byte is replaced, which leaves plain ASCII, or the empty text
        // at length 0.
        for (size_t lugar = 0; lugar <= largo; ++lugar) {
            // 0x7F and 0x80 sit on either side of the ASCII limit, and 0x00 must not end the text
            // early.
            for (int b : {0x00, 0x41, 0x7F, 0x80, 0x9F, 0xD1, 0xFF}) {
                std::string bytes(largo, 'a');
                if (lugar < largo) bytes[lugar] = static_cast<char>(b);
                const std::u16string ansi = rt::fromAnsi(bytes), oem = rt::fromOem(bytes);
                // Sizes come first, so the loop below never indexes past a short result.
                ASSERT_EQ(ansi.size(), largo);
                ASSERT_EQ(oem.size(), largo);
                for (size_t k = 0; k < largo; ++k) {
                    // The single-byte functions, checked against iconv and the tables above, serve
                    // as the reference for whole texts.
                    ASSERT_EQ(ansi[k], rt::ansiToUnicode(static_cast<uint8_t>(bytes[k]))) << largo << " " << lugar << " " << b;
                    ASSERT_EQ(oem[k], rt::oemToUnicode(static_cast<uint8_t>(bytes[k]))) << largo << " " << lugar << " " << b;
                }
            }
        }
    }
}

}  // namespace
