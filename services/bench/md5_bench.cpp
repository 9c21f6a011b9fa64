// Times the engine's digest, the seal and the check of a 100 MB file against
// `openssl dgst -md5` of the same file, and prints each ratio.
//     svc_md5_bench [folder]     (default: the system's temporary folder)
// Each time is the median of several runs, the peer and ours taken in turn
// so that other work on the machine weighs on both alike.  Exits 1 when the
// digest, the seal in place or the check takes more than 1.03 times
// OpenSSL's time, 2 when something fails.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "clsMD5.h"
#include "clsVdmMD5.h"
#include "rt/path.h"
#include "rt/text.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 7;
constexpr double kLimit = 1.03;

// One run, in seconds.
double timed(const std::function<void()>& run) {
    auto t0 = Clock::now();
    run();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string shellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string opensslDigest(const std::string& path) {
    std::string cmd = "openssl dgst -md5 -r " + shellQuote(path);
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {};
    char line[256] = {};
    std::string out = fgets(line, sizeof line, p) ? line : "";
    if (pclose(p) != 0) return {};
    out = out.substr(0, out.find(' '));
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    std::string dirTemplate = (folder / "md5_bench_XXXXXX").string();
    if (!mkdtemp(dirTemplate.data())) {
        std::cerr << "cannot make a folder in " << folder << "\n";
        return 2;
    }
    const fs::path dir = dirTemplate;
    // The seal's temporary copies go into the same folder, removed at the end.
    setenv("TMPDIR", dir.c_str(), 1);
    const fs::path plain = dir / "content.bin";
    // 100 MiB and a partial block that the engine digests as plain MD5, so
    // its result can be compared with OpenSSL's.
    const size_t size = size_t(100) * 1024 * 1024 + 33;
    {
        std::ofstream out(plain, std::ios::binary);
        std::string block(1 << 20, '\0');
        uint32_t x = 12345;
        for (size_t done = 0; done < size;) {
            for (char& c : block) c = char((x = x * 1664525u + 1013904223u) >> 24);
            const size_t n = std::min(block.size(), size - done);
            out.write(block.data(), std::streamsize(n));
            done += n;
        }
    }
    const std::u16string plainPath = rt::fromUtf8(plain.string());
    int status = 0;

    // Warm the page cache and check that both sides agree.
    auto md5 = rt::makeRef<clsMD5>();
    const std::string ours = rt::toUtf8(md5->DigestFileToHexStr(plainPath, 0, std::nullopt));
    const std::string theirs = opensslDigest(plain.string());
    if (theirs.empty() || ours != theirs || !md5->booProcesoOK()) {
        std::cerr << "digests differ: engine " << ours << ", openssl " << theirs << "\n";
        status = 2;
    }

    // The seal in place grows the file by a trailer each run: seal a copy.
    auto seal = rt::makeRef<clsVdmMD5>();
    seal->strClave(u"benchmark key, not a real one");
    const fs::path work = dir / "sealed.bin";
    std::vector<double> openssl, digest, sealInPlace, sealCopy, check;
    bool sealOk = true, checkOk = true;
    for (int i = 0; i < kRuns; ++i) {
        openssl.push_back(timed([&] { opensslDigest(plain.string()); }));
        digest.push_back(timed([&] { md5->DigestFileToHexStr(plainPath, 0, std::u16string(u"k")); }));

        fs::copy_file(plain, work, fs::copy_options::overwrite_existing);
        seal->booUtilizarTemporal(false);
        sealInPlace.push_back(timed([&] { sealOk = seal->booCodificarFichero(rt::fromUtf8(work.string())) && sealOk; }));
        check.push_back(
            timed([&] { checkOk = seal->booDeCodificarFichero(rt::fromUtf8(work.string())) && checkOk; }));

        seal->booUtilizarTemporal(true);
        sealCopy.push_back(timed([&] { sealOk = seal->booCodificarFichero(plainPath) && sealOk; }));
        fs::remove(rt::resolvePath(seal->strFicheroCodificado()));
    }
    const double tOpenssl = median(openssl);
    const double tDigest = median(digest), tSealInPlace = median(sealInPlace), tSealCopy = median(sealCopy),
                 tCheck = median(check);
    if (!sealOk || !checkOk) {
        std::cerr << "seal or check failed: " << rt::toUtf8(seal->strError()) << "\n";
        status = 2;
    }

    std::printf("file: %zu bytes, median of %d runs\n", size, kRuns);
    std::printf("openssl dgst -md5        %8.3f s\n", tOpenssl);
    struct Row {
        const char* what;
        double t;
        bool limited;
    } rows[] = {
        {"engine digest (keyed)", tDigest, true},
        {"seal in place", tSealInPlace, true},
        {"check", tCheck, true},
        {"seal to a temporary copy", tSealCopy, false},
    };
    for (const Row& r : rows) {
        const double ratio = r.t / tOpenssl;
        std::printf("%-24s %8.3f s  ratio %.2f%s\n", r.what, r.t, ratio,
                    r.limited ? (ratio <= kLimit ? "  (within 1.03)" : "  (OVER 1.03)") : "  (copy included)");
        if (r.limited && ratio > kLimit && status == 0) status = 1;
    }
    fs::remove_all(dir);
    return status;
}
