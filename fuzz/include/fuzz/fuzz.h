// What every fuzz target shares.  A target is one entry function over the
// bytes of an input, registered by name:
//
//     M817_FUZZ_TARGET(profile) {
//         ... read data[0..size) as the reader would ...
//         FUZZ_CHECK(property the reader promises);
//         return 0;
//     }
//
// Under libFuzzer the target's own executable calls the entry for every
// input; the replay test calls the same entry for every file of the target's
// seed corpus and regression folder, so a finding stays a test in every build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "ui/msgbox.h"

namespace fuzz {

using Entry = int (*)(const uint8_t* data, size_t size);

// Registers an entry under its name (called by M817_FUZZ_TARGET).
struct Registration {
    Registration(const char* name, Entry entry);
};

struct Target {
    const char* name;
    Entry entry;
};
// Every registered target, in name order.
const Target* targets(size_t& count);

// A broken property: the message goes to standard error and the run stops
// with a crash, so libFuzzer keeps the input.  The replay test installs a
// handler that throws instead, to name the file and go on with the next.
[[noreturn]] void fail(const char* what, const char* file, int line);
using FailHandler = void (*)(const std::string& message);
void setFailHandler(FailHandler handler);

// A folder of this process's own, made on first use and removed at exit.
const std::filesystem::path& scratch();
// Writes bytes to a file in the scratch folder and answers its path.
std::filesystem::path writeFile(const std::string& name, std::string_view bytes);
std::string readFile(const std::filesystem::path& path);
// Empties the scratch folder.
void clearScratch();

// A file of the repository (the sample program folder's tables, say).
std::filesystem::path sourcePath(const std::string& relative);

// Boxes are recorded, never shown; the record is cleared for each input.
ui::RecordingBackend& boxes();

// Called by the harness before each input: boxes cleared, file faults
// disarmed, every numbered file closed.
void beforeInput();

// Takes an input apart: leading control bytes, then texts and the rest.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : p_(data), n_(size) {}
    size_t left() const { return n_; }
    // The next byte, 0 when none is left.
    uint8_t byte();
    // Up to count bytes.
    std::string_view take(size_t count);
    // Up to the next byte equal to end (consumed, not answered), or the rest.
    std::string_view until(char end);
    std::string_view rest() { return take(n_); }

private:
    const uint8_t* p_;
    size_t n_;
};

}  // namespace fuzz

#define FUZZ_CHECK(cond)                                          \
    do {                                                          \
        if (!(cond)) ::fuzz::fail(#cond, __FILE__, __LINE__);     \
    } while (0)

#define M817_FUZZ_TARGET(name)                                                       \
    static int m817_fuzz_##name(const uint8_t* data, size_t size);                   \
    static const ::fuzz::Registration m817_fuzz_registration_##name(#name, m817_fuzz_##name); \
    static int m817_fuzz_##name(const uint8_t* data, size_t size)
