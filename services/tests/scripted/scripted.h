// Scripted stand-ins for the outside libraries, built for the tests under
// the real libraries' file names: each answers as its script says and logs
// every call, one line per call.
#pragma once

#include <cstdint>

extern "C" {

struct ScriptedPdfEnc {
    int16_t dimType = 1;        // PDFSetDimType
    int16_t rowCol = 1;         // PDFSetRowCol
    int16_t ecc = 1;            // PDFSetECCPercent
    int16_t dib = 1;            // PDFOutputAsDIBFile
    int16_t input = 1;          // MakeFilenameObject, mode 1
    int32_t blocks = 3;         // MPDFQueryBlockCount after the counting pass
    int32_t encodeFailAt = 0;   // block whose PDFEncode answers encodeFailValue
    int16_t encodeFailValue = -6;
    int32_t outputFailAt = 0;   // block whose MakeFilenameObject (mode 2) answers -2
    int32_t imageFailAt = 0;    // block whose PDFMakeImage answers -2
};

// PKCreateFile opens the file for real unless told what to answer.
inline constexpr int32_t kScriptedRealHandle = INT32_MIN;

struct ScriptedPkware {
    int32_t createResult = kScriptedRealHandle;  // else PKCreateFile answers it and opens nothing
    int32_t compressCode = 0;   // PKCompressH2H
    int16_t extractCode = 0;    // PKExtractFile2File
};

// Replace the script and clear the log.
void ScriptedPdfEncSet(const ScriptedPdfEnc* script);
const char* ScriptedPdfEncLog();
void ScriptedPkwareSet(const ScriptedPkware* script);
const char* ScriptedPkwareLog();

using ScriptedPdfEncSetFn = void (*)(const ScriptedPdfEnc*);
using ScriptedPkwareSetFn = void (*)(const ScriptedPkware*);
using ScriptedLogFn = const char* (*)();
}
