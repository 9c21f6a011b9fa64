/*
 * Keeps the list of fuzz targets and gives them a per-process scratch folder, recorded message
 * boxes, failure reporting and a reader over the input bytes. Targets register during static
 * initialisation, and a harness then looks them up through targets(). It calls beforeInput() ahead
 * of each entry, so state left by one input does not reach the next. The scratch folder and the
 * box recorder are made on first use and then shared by the whole process.
 */
#include "fuzz/fuzz.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "rt/error.h"
#include "rt/faults.h"
#include "rt/file.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {

// A function-local static, so it exists even when a registration in another source file is
// initialised first.
std::vector<Target>& registry() {
    static std::vector<Target> all;
    return all;
}

FailHandler failHandler = nullptr;

fs::path makeScratch() {
    // Memory-backed when the host has it: readers that replace files flush
    // them to disk on every input.
    const char* env = std::getenv("TMPDIR");
    std::string base = env && env[0] == '/' ? env : "/tmp";
    if (::access("/dev/shm", W_OK | X_OK) == 0) base = "/dev/shm";
    // libFuzzer ends without running destructors: folders of processes that
    // are gone are removed here.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(base, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("m817-fuzz-", 0) != 0) continue;
        // The prefix is 10 characters long, so "m817-fuzz-4242-abcdef" gives 4242. Signal 0 only
        // probes the process; any error but ESRCH, such as a lack of permission, keeps the folder.
        const long pid = std::strtol(name.c_str() + 10, nullptr, 10);
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove_all(e.path(), ec);
    }
    std::string pattern = base + "/m817-fuzz-" + std::to_string(::getpid()) + "-XXXXXX";
    // mkdtemp writes the final name over the X's, so it needs a writable, terminated buffer.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) {
        std::perror("m817 fuzz: scratch folder");
        std::abort();
    }
    fs::path dir(buf.data());
    fs::create_directory(dir / "tmp");
    // Temporary files that readers make land in the scratch folder too.
    ::setenv("TMPDIR", (dir / "tmp").c_str(), 1);
    return dir;
}

struct ScratchOwner {
    fs::path dir = makeScratch();
    // A forked child inherits this object; comparing pids keeps its exit from deleting the
    // parent's folder.
    pid_t owner = ::getpid();
    ~ScratchOwner() {
        std::error_code ec;
        if (::getpid() == owner) fs::remove_all(dir, ec);
    }
};

}  // namespace

Registration::Registration(const char* name, Entry entry) {
    auto& all = registry();
    all.push_back({name, entry});
    // Each registration may move the array, so a pointer from targets() holds only until the next
    // one.
    std::sort(all.begin(), all.end(),
              [](const Target& a, const Target& b) { return std::strcmp(a.name, b.name) < 0; });
}

const Target* targets(size_t& count) {
    count = registry().size();
    return registry().data();
}

void fail(const char* what, const char* file, int line) {
    std::ostringstream m;
    m << file << ":" << line << ": property broken: " << what;
    // A handler leaves by throwing; if it returns, the abort below still keeps the noreturn
    // promise.
    if (failHandler) failHandler(m.str());
    std::fprintf(stderr, "%s\n", m.str().c_str());
    std::abort();
}

void setFailHandler(FailHandler handler) { failHandler = handler; }

const fs::path& scratch() {
    static ScratchOwner owner;
    return owner.dir;
}

fs::path writeFile(const std::string& name, std::string_view bytes) {
    fs::path p = scratch() / name;
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes first, so the check also catches a failed late write.
    out.close();
    if (!out) {
        std::fprintf(stderr, "m817 fuzz: cannot write %s\n", p.c_str());
        std::abort();
    }
    return p;
}

// A file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void clearScratch() {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(scratch(), ec)) fs::remove_all(e.path(), ec);
    // TMPDIR still names this folder, so it must exist again after the emptying.
    fs::create_directory(scratch() / "tmp", ec);
}

fs::path sourcePath(const std::string& relative) { return fs::path(M817_SOURCE_DIR) / relative; }

ui::RecordingBackend& boxes() {
    static std::shared_ptr<ui::RecordingBackend> backend = [] {
        auto b = std::make_shared<ui::RecordingBackend>();
        ui::setMsgBoxBackend(b);
        return b;
    }();
    return *backend;
}

void beforeInput() {
    // Called for its side effect: TMPDIR is redirected before the target runs.
    scratch();
    boxes().boxes.clear();
    boxes().answers.clear();
    rt::faults::disarm();
    rt::resume([] { rt::CloseAll(); });
    rt::Err().Clear();
}

uint8_t Bytes::byte() {
    if (n_ == 0) return 0;
    --n_;
    return *p_++;
}

std::string_view Bytes::take(size_t count) {
    count = std::min(count, n_);
    std::string_view s(reinterpret_cast<const char*>(p_), count);
    p_ += count;
    n_ -= count;
    return s;
}

// With '|', "ab|c" answers "ab" and leaves "c".
std::string_view Bytes::until(char end) {
    const void* at = std::memchr(p_, end, n_);
    if (!at) return rest();
    const size_t count = static_cast<size_t>(static_cast<const uint8_t*>(at) - p_);
    std::string_view s = take(count);
    take(1);
    return s;
}

}  // namespace fuzz
