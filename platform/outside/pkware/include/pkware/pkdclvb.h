// Entry points of the compression library, loaded at run time as
// "libPKDCLVB.so" and looked up by these names.  Paths are 8-bit ANSI
// (Windows-1252) system paths; handles are 32-bit, never 0 or -1 when valid.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PKDCL_LIBRARY_NAME "libPKDCLVB.so"

// Result codes of PKCompressH2H and PKExtractFile2File.
enum {
    PKDCL_OK = 0,
    PKDCL_INVALID_DICTSIZE = 1,  // not 1024, 2048 or 4096
    PKDCL_INVALID_MODE = 2,      // literal coding not 0 (binary) or 1 (ASCII)
    PKDCL_BAD_DATA = 3,          // the source is no valid compressed stream
    PKDCL_BAD_HANDLE = 4,        // unknown handle, or one open the wrong way
    PKDCL_READ_ERROR = 5,
    PKDCL_WRITE_ERROR = 6,
    PKDCL_OPEN_ERROR = 7,        // the source cannot be opened
    PKDCL_CREATE_ERROR = 8,      // the destination cannot be written
    PKDCL_NO_MEMORY = 9,
    PKDCL_TOO_LARGE = 10,        // 4 GiB or more to compress
    PKDCL_INTERNAL_ERROR = 11
};

// Opens an existing file for reading; -1 when it cannot.
int32_t PKOpenFile(const char* path);
// Creates a file for writing; -1 when it cannot.  It is written beside
// `path` and takes its place when a compression into it completes (or at its
// close when nothing was compressed into it): a compression that fails
// leaves an existing file as it was.  A file replaced, here or by an
// extraction, keeps its permission bits.
int32_t PKCreateFile(const char* path);
// 0 when the handle was open, PKDCL_BAD_HANDLE otherwise.
int32_t PKCloseFile(int32_t handle);
// Compresses everything left to read from `in` into `out`.  `bytesRead` and
// `bytesWritten`, when not null, receive the byte counts (at most 2^32 - 1).
int32_t PKCompressH2H(int32_t in, int32_t out, int32_t dictSize, int32_t literalMode, uint32_t* bytesRead,
                      uint32_t* bytesWritten);
// Extracts a compressed file into another.  The destination is replaced only
// on success; `bytesWritten`, when not null, receives the extracted size.
int16_t PKExtractFile2File(const char* source, const char* destination, uint32_t* bytesWritten);

typedef int32_t (*PKOpenFileFn)(const char*);
typedef int32_t (*PKCreateFileFn)(const char*);
typedef int32_t (*PKCloseFileFn)(int32_t);
typedef int32_t (*PKCompressH2HFn)(int32_t, int32_t, int32_t, int32_t, uint32_t*, uint32_t*);
typedef int16_t (*PKExtractFile2FileFn)(const char*, const char*, uint32_t*);

#ifdef __cplusplus
}
#endif
