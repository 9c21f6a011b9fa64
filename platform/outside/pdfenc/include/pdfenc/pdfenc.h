// The Macro-PDF417 encoder library, libPDFENC32.so, loaded at run time by
// that name (from <build>/lib or beside its caller) and called through the
// eleven C exports below, by name.  It encodes a file as a sequence of
// PDF417 symbols ("blocks") and writes each block as a monochrome bitmap.
//
// The values the services pass, and what they mean here:
//   MPDFEnable()                     Macro mode: a file may take several
//                                    blocks, each carrying its segment index,
//                                    the segment count and a file id.
//   MPDFBlockCount(-1)               as many blocks as the file needs.
//   PDFSetDimType(0)                 PDFSetRowCol gives rows and columns.
//   PDFSetRowCol(58, 0)              58 rows; 0 columns = as many as fit in
//                                    the 928 codewords a symbol may hold
//                                    (16): every block is 58 x 16, the last
//                                    one padded.
//   PDFSetECCPercent(10)             the error-correction level whose
//                                    codeword count is nearest 10 % of the
//                                    symbol's codewords (92.8 of 928: level 5,
//                                    64 codewords); a tie takes the higher.
//   PDFOutputAsDIBFile(0x640001, 0)  images are DIB (BMP) files; high word
//                                    100 = resolution in dots per inch, low
//                                    word 1 = bits per pixel (monochrome).
//                                    A module is the whole number of pixels
//                                    nearest 0.25 mm (at least one): at 100
//                                    dpi one pixel, 0.254 mm, when the bitmap
//                                    is printed at its own resolution.  Rows
//                                    are three modules high; a quiet zone of
//                                    two modules surrounds the symbol.
//
// Blocks: the file is split in the order of its bytes.  The encoder picks
// the compaction of each stretch, so how many bytes a block holds depends on
// the bytes; the first PDFEncode of an input therefore fixes the whole split
// by trial encodings, and MPDFQueryBlockCount is then the exact number of
// blocks the second pass makes.  No block holds more than 1300 bytes (zint
// must never see data that could need more codewords than it can hold).  A
// symbol never grows past the set rows and columns: data that cannot fit
// makes the encoding fail.  A file that fits one block is a plain PDF417
// symbol (a sequence needs at least two).  The file id is six digits (two
// groups of three, each below 900) derived from the file's bytes, the same
// in every block of one file.  Inputs are at most 1 MiB.
//
// Defaults before any setting: rows 58 x columns 16, 10 %, 100 dpi, macro
// mode off.
//
// Every call checks its arguments and answers a failure code rather than
// crash; records that were never filled, or were aborted, are refused.
#pragma once

#include <cstdint>

extern "C" {

// The caller's 36-byte area that MakeFilenameObject fills; opaque.
struct PDFObjectRecord {
    uint8_t bytes[36];
};

// Results of MakeFilenameObject, PDFEncode and PDFMakeImage (failures are
// negative).
enum : int16_t {
    PDFENC_OK = 1,              // ready (MakeFilenameObject), one more block (PDFEncode)
    PDFENC_IMAGE_WRITTEN = 0,   // PDFMakeImage
    PDFENC_NO_MORE_BLOCKS = 0,  // PDFEncode: every block has been encoded
    PDFENC_BAD_ARGUMENT = -1,   // null or unknown record, bad mode or option
    PDFENC_FILE_ERROR = -2,     // input unreadable, output not writable
    PDFENC_TOO_LARGE = -3,      // input over 1 MiB, or more than 99999 blocks
    PDFENC_EMPTY_INPUT = -4,    // input has no bytes
    PDFENC_DOES_NOT_FIT = -5,   // data cannot fit the set symbol (or more than one block outside macro mode)
    PDFENC_ENCODER_ERROR = -6,  // the underlying encoder failed
    PDFENC_NO_BLOCK = -7,       // PDFMakeImage with no encoded block at hand
};

// Modes of MakeFilenameObject.
enum : int16_t {
    PDFENC_INPUT = 1,   // the file to encode, read whole
    PDFENC_OUTPUT = 2,  // an image file to write (any extension)
};

// Turns on macro mode; answers 1.
int16_t MPDFEnable(void);
// -1: as many blocks as needed; answers 1.  Any other value is refused (0).
int16_t MPDFBlockCount(int16_t count);
// Fills the record for a file (path in Windows-1252, Windows style or host);
// a record that held an object releases it first.  Answers 1 or a failure.
int16_t MakeFilenameObject(PDFObjectRecord* record, int16_t mode, const char* path);
// Encodes the next block of an input record (option 0).  Answers 1 for a
// block encoded, 0 when all are done, negative on failure.
int16_t PDFEncode(PDFObjectRecord* record, int16_t option);
// Blocks the last split input needs; 0 before any or after a failed split.
int32_t MPDFQueryBlockCount(void);
// Releases the record's object; answers 1, or 0 when it held none.
int16_t PDFAbort(PDFObjectRecord* record);
// 0 only (rows and columns); answers 1, or 0 for refused.
int16_t PDFSetDimType(int16_t type);
// Rows 3..90 and columns 1..30, rows x columns at most 928; either may be 0
// for the most that fit with the other.  Answers 1, or 0 for refused.
int16_t PDFSetRowCol(int16_t rows, int16_t columns);
// 0..100; answers 1, or 0 for refused.
int16_t PDFSetECCPercent(int16_t percent);
// High word dpi 50..1200, low word 1 (bits per pixel); option 0.  Answers 1,
// or 0 for refused.
int16_t PDFOutputAsDIBFile(int32_t format, int16_t option);
// Writes the block last encoded into the output record's file.  Answers 0,
// or a negative failure; `written`, when given, receives the file's size.
int16_t PDFMakeImage(PDFObjectRecord* record, int32_t* written);

// Pointer types for callers that resolve the exports by name.
using MPDFEnableFn = int16_t (*)(void);
using MPDFBlockCountFn = int16_t (*)(int16_t);
using MakeFilenameObjectFn = int16_t (*)(PDFObjectRecord*, int16_t, const char*);
using PDFEncodeFn = int16_t (*)(PDFObjectRecord*, int16_t);
using MPDFQueryBlockCountFn = int32_t (*)(void);
using PDFAbortFn = int16_t (*)(PDFObjectRecord*);
using PDFSetDimTypeFn = int16_t (*)(int16_t);
using PDFSetRowColFn = int16_t (*)(int16_t, int16_t);
using PDFSetECCPercentFn = int16_t (*)(int16_t);
using PDFOutputAsDIBFileFn = int16_t (*)(int32_t, int16_t);
using PDFMakeImageFn = int16_t (*)(PDFObjectRecord*, int32_t*);

}  // extern "C"

// The library's file name, for dlopen.
inline constexpr const char* kPdfEncLibrary = "libPDFENC32.so";
