// Text as the system holds it: UTF-16 strings, Windows-1252 ("ANSI") and
// code page 850 ("OEM") bytes in files, UTF-8 only at the terminal, GUI and PDF.
// Positions are 1-based as the system counts them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

using Str = std::u16string;

// Code-page tables, 256 entries each way.  A character with no counterpart
// maps to the best-fit single byte, else '?', so fixed widths hold.
char16_t ansiToUnicode(uint8_t b);
uint8_t unicodeToAnsi(char16_t c);
char16_t oemToUnicode(uint8_t b);
uint8_t unicodeToOem(char16_t c);

Str fromAnsi(std::string_view bytes);
std::string toAnsi(std::u16string_view text);
Str fromOem(std::string_view bytes);
std::string toOem(std::u16string_view text);
// Byte-for-byte between the pages, as OemToCharA and CharToOemA do: each byte
// becomes the best-fit single byte of the other page, so lengths hold.
std::string oemToAnsiBytes(std::string_view oem);
std::string ansiToOemBytes(std::string_view ansi);
Str fromUtf8(std::string_view utf8);
std::string toUtf8(std::u16string_view text);

// Trim removes U+0020 only.
Str Trim(std::u16string_view s);
Str LTrim(std::u16string_view s);
Str RTrim(std::u16string_view s);

// Case by Windows-1252 (ñ/Ñ, ç/Ç, à/À ...).
char16_t upperChar(char16_t c);
char16_t lowerChar(char16_t c);
Str UCase(std::u16string_view s);
Str LCase(std::u16string_view s);
// Text comparison without case: <0, 0, >0.
int compareText(std::u16string_view a, std::u16string_view b);
bool equalsText(std::u16string_view a, std::u16string_view b);

// 1-based substring helpers with the runtime's rules: start < 1 or a
// negative length raise 5; a start past the end answers "".
Str Mid(std::u16string_view s, int64_t start);
Str Mid(std::u16string_view s, int64_t start, int64_t length);
Str Left(std::u16string_view s, int64_t length);
Str Right(std::u16string_view s, int64_t length);
int32_t Len(std::u16string_view s);
// First position (1-based) of find at or after start, 0 when absent;
// an empty find answers start (when start <= Len(s) + 1).
int32_t InStr(int64_t start, std::u16string_view s, std::u16string_view find, bool textCompare = false);
int32_t InStr(std::u16string_view s, std::u16string_view find, bool textCompare = false);
// Last position of find, searching backwards from start (-1 = the end).
int32_t InStrRev(std::u16string_view s, std::u16string_view find, int64_t start = -1,
                 bool textCompare = false);
// Replaces every occurrence, left to right, never re-searching inserted text.
Str Replace(std::u16string_view s, std::u16string_view find, std::u16string_view with);
Str Space(int64_t n);
Str String(int64_t n, char16_t c);
// Chr of a Windows-1252 code (0-255); anything else raises 5.
Str Chr(int32_t code);
// Windows-1252 code of the first character; raises 5 on "".
int32_t Asc(std::u16string_view s);
Str ChrW(int32_t code);
int32_t AscW(std::u16string_view s);

}  // namespace rt
