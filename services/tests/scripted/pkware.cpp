// The compression library as a script: "compressing" copies the bytes, the
// codes answer as told, every call is logged.
#include <cstdio>
#include <map>
#include <string>

#include "pkware/pkdclvb.h"
#include "rt/path.h"
#include "rt/text.h"
#include "scripted.h"

// Answers the compression library's calls from a script that a test sets beforehand. The open
// calls hand out numbers that index a table of C streams; the compress call looks up two of them
// and copies one stream into the other, and the close call releases one. The extract call takes
// paths instead and opens and closes both files itself. The PK calls append to one shared log, in
// call order, so a test sets the script first, which empties the log, then makes its calls and
// reads the log.
#define SCRIPTED_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

ScriptedPkware script;
std::string callLog;
std::map<int32_t, std::FILE*> files;
int32_t next = 100;

void note(const std::string& line) { callLog += line + "\n"; }

// A null or empty path, or one that fails to resolve, becomes an empty string, so the caller's
// open fails and no exception leaves an exported C function.
std::string host(const char* path) {
    try {
        return path && *path ? rt::resolvePath(rt::fromAnsi(path)) : std::string();
    } catch (...) {
        return {};
    }
}

int32_t open(const char* path, const char* mode) {
    const std::string h = host(path);
    std::FILE* f = h.empty() ? nullptr : std::fopen(h.c_str(), mode);
    if (!f) return -1;
    // A failed open returns before this and uses up no number: the first success gets 100, the
    // next 101.
    files[next] = f;
    return next++;
}

bool copy(const char* from, const char* to) {
    std::FILE* in = std::fopen(host(from).c_str(), "rb");
    if (!in) return false;
    std::FILE* out = std::fopen(host(to).c_str(), "wb");
    // The input is already open here and must be closed before giving up.
    if (!out) {
        std::fclose(in);
        return false;
    }
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) std::fwrite(buf, 1, n, out);
    std::fclose(in);
    std::fclose(out);
    return true;
}

}  // namespace

SCRIPTED_EXPORT void ScriptedPkwareSet(const ScriptedPkware* s) {
    script = *s;
    callLog.clear();
    next = 100;
}

// The pointer goes into the live log, so a caller must copy the text before the next PK call or
// script change.
SCRIPTED_EXPORT const char* ScriptedPkwareLog() { return callLog.c_str(); }

SCRIPTED_EXPORT int32_t PKOpenFile(const char* path) {
    const int32_t h = open(path, "rb");
    note("PKOpenFile " + std::string(path) + " -> " + std::to_string(h));
    return h;
}

SCRIPTED_EXPORT int32_t PKCreateFile(const char* path) {
    // A scripted result such as -1 leaves the disk untouched and enters nothing in the table.
    const int32_t h = script.createResult != kScriptedRealHandle ? script.createResult : open(path, "wb");
    note("PKCreateFile " + std::string(path) + " -> " + std::to_string(h));
    return h;
}

SCRIPTED_EXPORT int32_t PKCloseFile(int32_t handle) {
    note("PKCloseFile " + std::to_string(handle));
    auto it = files.find(handle);
    if (it == files.end()) return PKDCL_BAD_HANDLE;
    std::fclose(it->second);
    files.erase(it);
    return PKDCL_OK;
}

SCRIPTED_EXPORT int32_t PKCompressH2H(int32_t in, int32_t out, int32_t dictSize, int32_t literalMode,
                                      uint32_t* bytesRead, uint32_t* bytesWritten) {
    note("PKCompressH2H " + std::to_string(in) + " " + std::to_string(out) + " " + std::to_string(dictSize) + " " +
         std::to_string(literalMode) + (bytesRead && bytesWritten ? " words" : " no words"));
    auto i = files.find(in);
    auto o = files.find(out);
    // The bytes are copied whatever compressCode says, so a scripted failure can still leave
    // output behind; an unknown handle only skips the copy.
    if (i != files.end() && o != files.end()) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, i->second)) > 0) std::fwrite(buf, 1, n, o->second);
    }
    return script.compressCode;
}

SCRIPTED_EXPORT int16_t PKExtractFile2File(const char* source, const char* destination, uint32_t* bytesWritten) {
    note("PKExtractFile2File " + std::string(source) + " " + std::string(destination) +
         (bytesWritten ? " word" : " no word"));
    // A scripted failure copies nothing; with code 0, a file that can't be opened still gives
    // PKDCL_OPEN_ERROR.
    if (script.extractCode == 0 && !copy(source, destination)) return PKDCL_OPEN_ERROR;
    return script.extractCode;
}
