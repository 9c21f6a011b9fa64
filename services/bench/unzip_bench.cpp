// Times the extraction of an archive of many empty entries through
// clsCompresorZip (the unzip window over the unzip control) against Info-ZIP
// `unzip` on the same archive, and prints each time and the ratio.
//     svc_unzip_bench [entries] [folder]   (default 8000, the temporary folder)
// Exits 1 when ours takes more than twice unzip's time, 2 when something
// fails.
#include <sys/wait.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "clsCompresorZip.h"
#include "rt/text.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
// An odd count gives `median` a true middle: five sorted times are indexed at 5 / 2 = 2, the
// third, so one slow or fast run at either end does not shift the result.
constexpr int kRuns = 5;
constexpr double kLimit = 2.0;

// The median of a few runs, in seconds; `prepare` runs untimed before each.
double median(const std::function<void()>& prepare, const std::function<bool()>& run, bool& ok) {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        prepare();
        const auto t0 = Clock::now();
        // `run()` stands left of `&&` so that it executes even after an earlier failure; one false
        // result keeps `ok` false for the rest. The caller must pass `ok` in as true.
        ok = run() && ok;
        times.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Inside single quotes the shell treats every character literally except the quote itself, so each
// one closes the string, adds an escaped quote and reopens it: a'b becomes 'a'\''b'.
std::string shellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

bool makeArchive(const fs::path& archive, int entries) {
    int err = 0;
    zip_t* z = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) return false;
    for (int i = 0; i < entries; ++i) {
        char name[32];
        // The index is padded to at least five digits (0 gives E00000.TXT, 100000 gives
        // E100000.TXT), so names never repeat and the extracted file count can be compared with
        // `entries`.
        std::snprintf(name, sizeof name, "E%05d.TXT", i);
        zip_source_t* s = zip_source_buffer(z, nullptr, 0, 0);
        if (!s || zip_file_add(z, name, s, 0) < 0) {
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

size_t countFiles(const fs::path& folder) {
    size_t n = 0;
    // Looks at one level only, which is enough because the generated entry names have no folder
    // part.
    for (const auto& e : fs::directory_iterator(folder)) n += e.is_regular_file() ? 1 : 0;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    // `atoi` yields 0 for text that is not a number, which then falls into the usage message
    // below.
    const int entries = argc > 1 ? std::atoi(argv[1]) : 8000;
    const char* tmp = std::getenv("TMPDIR");
    const fs::path base = argc > 2 ? fs::path(argv[2]) : fs::path(tmp && *tmp ? tmp : "/tmp");
    if (entries < 1) {
        std::fprintf(stderr, "usage: svc_unzip_bench [entries] [folder]\n");
        return 2;
    }
    // A build folder already in the environment wins; the zero passed on the next line keeps an
    // existing M817_UI in the same way.
    if (!std::getenv("M817_BUILD")) setenv("M817_BUILD", M817_BUILD_FOLDER, 1);
    setenv("M817_UI", "console", 0);

    const fs::path work = base / ("m817-unzip-bench-" + std::to_string(::getpid()));
    fs::create_directories(work);
    const fs::path archive = work / "muchos.zip";
    const fs::path out = work / "out";
    // From here on a failure is recorded rather than returned at once, so that the work folder is
    // still removed below.
    int status = 0;
    if (!makeArchive(archive, entries)) {
        std::fprintf(stderr, "cannot write %s\n", archive.c_str());
        status = 2;
    }
    // Empties the output before each run, outside the timed part, so neither extractor pays for
    // overwriting or gains from files left by the other.
    auto fresh = [&] {
        fs::remove_all(out);
        fs::create_directories(out);
    };

    bool peerOk = true, oursOk = true;
    double peer = 0, ours = 0;
    if (status == 0) {
        const std::string command = "unzip -qo " + shellQuote(archive.string()) + " -d " + shellQuote(out.string());
        peer = median(fresh, [&] { return std::system(command.c_str()) == 0; }, peerOk);
        // Checks the output of the last run only, since `fresh` wiped the earlier ones. It must
        // come before the second `median`, which clears the folder again.
        peerOk = peerOk && countFiles(out) == size_t(entries);
        ours = median(
            fresh,
            [&] {
                // A new object per run keeps state from carrying over; its construction is part of
                // our time, as starting the shell and `unzip` is part of the other.
                auto zip = rt::makeRef<clsCompresorZip>();
                return zip->booDescomprimir(rt::fromUtf8(archive.string()), rt::fromUtf8(out.string())) &&
                       zip->colFiles()->Count() == entries;
            },
            oursOk);
        oursOk = oursOk && countFiles(out) == size_t(entries);
        if (!peerOk || !oursOk) {
            std::fprintf(stderr, "%s failed\n", peerOk ? "our extraction" : "unzip");
            status = 2;
        }
    }
    std::error_code ec;
    // The `error_code` overload does not throw for a file that cannot be deleted, so cleanup
    // leaves the exit code alone.
    fs::remove_all(work, ec);
    if (status != 0) return status;

    const double ratio = ours / peer;
    std::printf("unzip of %d empty entries: unzip %.3f s, ours %.3f s, ratio %.2f (target <= %.1f)\n", entries, peer,
                ours, ratio, kLimit);
    // Exactly 2.0 still passes: 0.50 s against 0.20 s is 2.5 and exits 1, 0.40 s against 0.20 s
    // exits 0.
    return ratio > kLimit ? 1 : 0;
}
