// The encoder library as a script: settings answer as told, the counting
// pass answers the scripted block count, each block's image file receives
// "BLOCK <n>".
#include <cstdio>
#include <cstring>
#include <string>

#include "pdfenc/pdfenc.h"
#include "rt/path.h"
#include "rt/text.h"
#include "scripted.h"

// C linkage keeps the names unmangled, so that dlsym finds them, and default visibility exports
// them.
#define SCRIPTED_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

ScriptedPdfEnc script;
std::string callLog;
int inputObjects = 0;  // mode-1 objects made: 1 is the counting pass
int encoded = 0;       // PDFEncode calls of the encoding pass
int outputs = 0;       // mode-2 objects made
std::string outputPath;

void note(const std::string& line) { callLog += line + "\n"; }

// Records carry the mode in their first byte, 0 when empty.
void fill(PDFObjectRecord* r, int16_t mode) {
    std::memset(r->bytes, 0, sizeof r->bytes);
    r->bytes[0] = static_cast<uint8_t>(mode);
}

}  // namespace

// Starts a fresh run: the counters return to zero with the log, so the next input object is again
// the counting pass.
SCRIPTED_EXPORT void ScriptedPdfEncSet(const ScriptedPdfEnc* s) {
    script = *s;
    callLog.clear();
    inputObjects = encoded = outputs = 0;
}

SCRIPTED_EXPORT const char* ScriptedPdfEncLog() { return callLog.c_str(); }

SCRIPTED_EXPORT int16_t MPDFEnable(void) {
    note("MPDFEnable");
    return 1;
}

SCRIPTED_EXPORT int16_t MPDFBlockCount(int16_t count) {
    note("MPDFBlockCount " + std::to_string(count));
    return 1;
}

// A refused object leaves the record empty, so a later PDFEncode or PDFMakeImage on it returns -1.
// Refused objects are counted too.
SCRIPTED_EXPORT int16_t MakeFilenameObject(PDFObjectRecord* record, int16_t mode, const char* path) {
    note("MakeFilenameObject " + std::to_string(mode) + " " + path);
    if (mode == 1) {
        ++inputObjects;
        encoded = 0;
        if (script.input != 1) {
            fill(record, 0);
            return script.input;
        }
    } else {
        ++outputs;
        // Outputs count from 1, so a script value of 0 never fails one.
        if (outputs == script.outputFailAt) {
            fill(record, 0);
            return -2;
        }
        outputPath = rt::resolvePath(rt::fromAnsi(path));
    }
    fill(record, mode);
    return 1;
}

// The counting pass answers 1 and leaves the count alone. In the encoding pass, 3 scripted blocks
// give 1, 1, 1 and then 0, unless the call numbered encodeFailAt comes first and returns its own
// value.
SCRIPTED_EXPORT int16_t PDFEncode(PDFObjectRecord* record, int16_t option) {
    note("PDFEncode " + std::to_string(option));
    if (record->bytes[0] != 1) return -1;
    if (inputObjects == 1) return 1;
    ++encoded;
    if (encoded == script.encodeFailAt) return script.encodeFailValue;
    return encoded <= script.blocks ? 1 : 0;
}

SCRIPTED_EXPORT int32_t MPDFQueryBlockCount(void) {
    note("MPDFQueryBlockCount");
    return script.input == 1 ? script.blocks : 0;
}

// Answers 1 only when the record held an object and empties it, so a second abort of the same
// record answers 0. The log line is written first, while the mode is still there.
SCRIPTED_EXPORT int16_t PDFAbort(PDFObjectRecord* record) {
    note("PDFAbort " + std::to_string(record->bytes[0]));
    const bool held = record->bytes[0] != 0;
    fill(record, 0);
    return held ? 1 : 0;
}

SCRIPTED_EXPORT int16_t PDFSetDimType(int16_t type) {
    note("PDFSetDimType " + std::to_string(type));
    return script.dimType;
}

SCRIPTED_EXPORT int16_t PDFSetRowCol(int16_t rows, int16_t columns) {
    note("PDFSetRowCol " + std::to_string(rows) + " " + std::to_string(columns));
    return script.rowCol;
}

SCRIPTED_EXPORT int16_t PDFSetECCPercent(int16_t percent) {
    note("PDFSetECCPercent " + std::to_string(percent));
    return script.ecc;
}

SCRIPTED_EXPORT int16_t PDFOutputAsDIBFile(int32_t format, int16_t option) {
    note("PDFOutputAsDIBFile " + std::to_string(format) + " " + std::to_string(option));
    return script.dib;
}

#ifndef SCRIPTED_WITHOUT_MAKE_IMAGE
// Needs a mode-2 record and writes to the path given when the latest output object was made.
// Success is 0 here, not the 1 of the other calls.
SCRIPTED_EXPORT int16_t PDFMakeImage(PDFObjectRecord* record, int32_t* written) {
    note("PDFMakeImage");
    if (record->bytes[0] != 2) return -1;
    if (outputs == script.imageFailAt) return -2;
    // The number is that of the latest PDFEncode call, so the file shows which block it was made
    // from: after the second call it holds BLOCK 2, and 7 bytes are reported.
    const std::string text = "BLOCK " + std::to_string(encoded);
    std::FILE* f = std::fopen(outputPath.c_str(), "wb");
    if (!f) return -2;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    if (written) *written = static_cast<int32_t>(text.size());
    return 0;
}
#endif
