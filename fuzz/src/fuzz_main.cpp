// libFuzzer's entry for an executable built with one target.
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz.h"

// Under the leak checker: the font configuration Qt loads keeps its caches
// for the process's life.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::Entry entry = [] {
        size_t count = 0;
        const fuzz::Target* all = fuzz::targets(count);
        if (count != 1) {
            std::fprintf(stderr, "m817 fuzz: %zu targets linked, want 1\n", count);
            std::abort();
        }
        return all[0].entry;
    }();
    fuzz::beforeInput();
    return entry(data, size);
}
