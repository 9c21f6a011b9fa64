// Races our implode against StormLib's on every kind of input the
// compressor meets: binary literals, and the dictionary StormLib picks for
// the input's size (4096 bytes past 3 KB).
//
//   pkware_bench              the built-in inputs (below)
//   pkware_bench FILE...      those files instead
//
// Built-in inputs: sealed content files of 1 to 8 declarations, 10 MB of
// generated content text, 10 MB of program source text (this project's own
// C++ sources, repeated) and 4 MB of random bytes.
//
// Each time is the median over several runs of the thread's CPU time, ours
// and StormLib's taken in turn, so that other work on the machine weighs
// little.  Every stream we make is decoded by StormLib and compared with the
// input.  Prints sizes, times and the ratios ours/StormLib per input; exits 1
// when any ratio is above its target (1.0 for both), 2 on a wrong stream or
// an unreadable file.
#include <StormLib.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pkware/implode.h"
#include "sample_content.h"

namespace {

constexpr double kTimeTarget = 1.0;
constexpr double kSizeTarget = 1.0;
constexpr size_t kBigInput = 10u << 20;

struct Input {
    std::string name;
    std::vector<uint8_t> bytes;
};

unsigned stormDictionary(size_t size) {
    if (size <= 0x600) return 1024;
    if (size <= 0xC00) return 2048;
    return 4096;
}

double threadSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

template <class F>
double timeOnce(F&& f) {
    const double t0 = threadSeconds();
    f();
    return threadSeconds() - t0;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::vector<uint8_t> toBytes(const std::string& s) { return {s.begin(), s.end()}; }

std::vector<uint8_t> randomBytes(size_t n, uint32_t seed) {
    std::vector<uint8_t> b(n);
    uint32_t s = seed;
    for (auto& c : b) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        c = static_cast<uint8_t>(s >> 24);
    }
    return b;
}

// The project's C++ sources in path order, repeated up to `size` bytes.
// Repeats lie far past the dictionary, so they add no long matches.
std::vector<uint8_t> programSource(const std::filesystem::path& root, size_t size) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (name.starts_with(".") || name.starts_with("build"))) {
            it.disable_recursion_pending();
            continue;
        }
        const std::string ext = it->path().extension().string();
        if (it->is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    std::vector<uint8_t> once;
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        once.insert(once.end(), std::istreambuf_iterator<char>(in), {});
    }
    std::vector<uint8_t> out;
    if (once.empty()) return out;
    while (out.size() < size) out.insert(out.end(), once.begin(), once.begin() + std::min(once.size(), size - out.size()));
    return out;
}

bool stormDecodes(const std::vector<uint8_t>& stream, const std::vector<uint8_t>& expected) {
    std::vector<uint8_t> out(std::max(expected.size(), stream.size()) + 1);
    int size = static_cast<int>(out.size());
    if (!SCompExplode(out.data(), &size, const_cast<uint8_t*>(stream.data()), static_cast<int>(stream.size())))
        return false;
    out.resize(static_cast<size_t>(size));
    return out == expected;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Input> inputs;
    if (argc > 1) {
        for (int a = 1; a < argc; ++a) {
            std::ifstream f(argv[a], std::ios::binary);
            if (!f) {
                std::fprintf(stderr, "cannot read %s\n", argv[a]);
                return 2;
            }
            inputs.push_back({argv[a], {std::istreambuf_iterator<char>(f), {}}});
        }
    } else {
        using namespace pkware::sample;
        inputs.push_back({"content 1 declaration", toBytes(sealedContentFile(1, 0, 11))});
        inputs.push_back({"content 2 declarations", toBytes(sealedContentFile(2, 1, 12))});
        inputs.push_back({"content 3 declarations", toBytes(sealedContentFile(3, 3, 13))});
        inputs.push_back({"content 8 declarations", toBytes(sealedContentFile(8, 4, 14))});
        inputs.push_back({"content text 10 MB", toBytes(contentText(kBigInput, 15))});
        std::vector<uint8_t> source = programSource(PKWARE_BENCH_SOURCE_DIR, kBigInput);
        if (source.empty()) {
            std::fprintf(stderr, "no program sources under %s\n", PKWARE_BENCH_SOURCE_DIR);
            return 2;
        }
        inputs.push_back({"program source 10 MB", std::move(source)});
        inputs.push_back({"random 4 MB", randomBytes(4u << 20, 16)});
    }

    std::printf("%-24s %10s %10s %10s %7s %10s %10s %7s\n", "input", "bytes", "ours", "storm", "size", "ours ms",
                "storm ms", "time");
    bool met = true;
    for (Input& in : inputs) {
        const unsigned dict = stormDictionary(in.bytes.size());
        std::vector<uint8_t> ours;
        std::vector<uint8_t> storm(in.bytes.size() * 2 + 1024);
        int stormSize = 0;
        bool stormOk = true;
        // Small inputs run more often, so that each sample is long enough
        // to time; every input gets at least seven samples.
        const unsigned repeat = static_cast<unsigned>(std::clamp<size_t>((1u << 20) / (in.bytes.size() + 1), 1, 2000));
        std::vector<double> tOurs, tStorm;
        for (int sample = 0; sample < 7; ++sample) {
            tOurs.push_back(timeOnce([&] {
                for (unsigned r = 0; r < repeat; ++r) ours = pkware::implode(in.bytes, pkware::kBinary, dict);
            }) / repeat);
            tStorm.push_back(timeOnce([&] {
                for (unsigned r = 0; r < repeat; ++r) {
                    stormSize = static_cast<int>(storm.size());
                    stormOk = SCompImplode(storm.data(), &stormSize, in.bytes.data(), static_cast<int>(in.bytes.size()));
                }
            }) / repeat);
        }
        if (!stormOk) {
            std::printf("%-24s StormLib refused the input\n", in.name.c_str());
            continue;
        }
        if (!stormDecodes(ours, in.bytes)) {
            std::printf("%-24s our stream does not decode to the input\n", in.name.c_str());
            return 2;
        }
        const double sizeRatio = static_cast<double>(ours.size()) / stormSize;
        const double timeRatio = median(tOurs) / median(tStorm);
        const bool ok = sizeRatio <= kSizeTarget && timeRatio <= kTimeTarget;
        met = met && ok;
        std::printf("%-24s %10zu %10zu %10d %7.4f %10.3f %10.3f %7.3f%s\n", in.name.c_str(), in.bytes.size(),
                    ours.size(), stormSize, sizeRatio, median(tOurs) * 1e3, median(tStorm) * 1e3, timeRatio,
                    ok ? "" : "  over target");
    }
    std::printf("%s\n", met ? "target met: no larger and no slower than StormLib on every input"
                            : "target missed on at least one input");
    return met ? 0 : 1;
}
