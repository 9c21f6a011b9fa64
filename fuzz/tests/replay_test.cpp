// Replays every seed and every kept finding of each fuzz target through the
// target's own entry, so that a fixed finding stays fixed in every build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz/fuzz.h"

namespace fs = std::filesystem;

namespace fuzz {
// Tests are named after their target; so is the parameter.
void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }
}  // namespace fuzz

namespace {

struct Broken : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void throwBroken(const std::string& message) { throw Broken(message); }

std::vector<fs::path> inputsOf(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().filename().string()[0] != '.') out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<fuzz::Target> allTargets() {
    size_t count = 0;
    const fuzz::Target* all = fuzz::targets(count);
    return std::vector<fuzz::Target>(all, all + count);
}

class Replay : public testing::TestWithParam<fuzz::Target> {};

}  // namespace

TEST_P(Replay, SeedsAndFindingsKeepEveryProperty) {
    const fuzz::Target target = GetParam();
    const fs::path root(M817_FUZZ_DIR);
    const auto seeds = inputsOf(root / "corpus" / target.name);
    // A target without seeds would start from nothing in CI.
    EXPECT_FALSE(seeds.empty()) << "no seed corpus for " << target.name;
    auto inputs = seeds;
    const auto kept = inputsOf(root / "regressions" / target.name);
    inputs.insert(inputs.end(), kept.begin(), kept.end());
    fuzz::setFailHandler(throwBroken);
    for (const fs::path& p : inputs) {
        const std::string bytes = fuzz::readFile(p);
        fuzz::beforeInput();
        try {
            target.entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        } catch (const Broken& b) {
            ADD_FAILURE() << p.string() << ": " << b.what();
        }
    }
    fuzz::setFailHandler(nullptr);
    fuzz::beforeInput();
    fuzz::clearScratch();
}

// Evaluated when the tests are listed, after every target has registered.
INSTANTIATE_TEST_SUITE_P(Fuzz, Replay, testing::ValuesIn(allTargets()),
                         [](const testing::TestParamInfo<fuzz::Target>& info) {
                             return std::string(info.param.name);
                         });
