// Compares our implode with StormLib's SCompImplode: same literal coding
// (binary) and the dictionary size StormLib picks for the input's size.
//
//   pkware_bench              generated content files and a 10 MB text
//   pkware_bench FILE...      those files instead
//
// Prints sizes, times and the ratios ours/StormLib (target: both <= 1).
#include <StormLib.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pkware/implode.h"
#include "sample_content.h"

namespace {

struct Input {
    std::string name;
    std::vector<uint8_t> bytes;
};

unsigned stormDictionary(size_t size) {
    if (size <= 0x600) return 1024;
    if (size <= 0xC00) return 2048;
    return 4096;
}

// Runs `f` until at least 0.3 s have passed; seconds per run, best of the runs.
template <class F>
double timeIt(F&& f) {
    using clock = std::chrono::steady_clock;
    double best = 1e30;
    double total = 0;
    int runs = 0;
    while (total < 0.3 || runs < 3) {
        auto t0 = clock::now();
        f();
        double s = std::chrono::duration<double>(clock::now() - t0).count();
        best = std::min(best, s);
        total += s;
        ++runs;
    }
    return best;
}

std::vector<uint8_t> toBytes(const std::string& s) { return {s.begin(), s.end()}; }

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
        inputs.push_back({"text 10 MB", toBytes(contentText(10u << 20, 15))});
    }

    std::printf("%-26s %10s %10s %10s %7s %10s %10s %7s\n", "input", "bytes", "ours", "storm", "size",
                "ours ms", "storm ms", "time");
    bool ok = true;
    for (Input& in : inputs) {
        const unsigned dict = stormDictionary(in.bytes.size());
        std::vector<uint8_t> ours;
        double tOurs = timeIt([&] { ours = pkware::implode(in.bytes, pkware::kBinary, dict); });

        std::vector<uint8_t> storm(in.bytes.size() * 2 + 1024);
        int stormSize = 0;
        bool stormOk = true;
        double tStorm = timeIt([&] {
            stormSize = static_cast<int>(storm.size());
            stormOk = SCompImplode(storm.data(), &stormSize, in.bytes.data(), static_cast<int>(in.bytes.size()));
        });
        if (!stormOk) {
            std::printf("%-26s StormLib refused the input\n", in.name.c_str());
            continue;
        }
        const double sizeRatio = static_cast<double>(ours.size()) / stormSize;
        const double timeRatio = tOurs / tStorm;
        ok = ok && sizeRatio <= 1.0 && timeRatio <= 1.0;
        std::printf("%-26s %10zu %10zu %10d %7.4f %10.3f %10.3f %7.3f\n", in.name.c_str(), in.bytes.size(),
                    ours.size(), stormSize, sizeRatio, tOurs * 1e3, tStorm * 1e3, timeRatio);
    }
    std::printf("%s\n", ok ? "target met: no larger and no slower than StormLib"
                           : "target missed on at least one input");
    return 0;
}
