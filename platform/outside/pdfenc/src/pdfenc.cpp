// The library's exports: settings, the objects behind the callers' records,
// and the block last encoded.  One lock guards it all.

#include "pdfenc/pdfenc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bmp.h"
#include "rt/path.h"
#include "rt/text.h"
#include "symbol.h"

namespace pdfenc {
namespace {

// Far past any sequence a page can print, and short enough to count in a
// second or two.
constexpr size_t kMaxInputBytes = 1u << 20;
constexpr uint32_t kRecordMagic = 0x4F464450;  // "PDFO"

struct Settings {
    bool macro = false;
    int rows = 58;
    int columns = 16;
    int eccPercent = 10;
    ImageForm form;
};

struct Object {
    int16_t mode = 0;
    std::string hostPath;
    // Input only.
    std::vector<uint8_t> data;
    std::optional<Geometry> geometry;  // fixed by the first PDFEncode
    Split split;
    size_t next = 0;
};

// The record as this library fills it: magic, handle, a check value, mode.
struct RecordView {
    uint32_t magic;
    uint32_t handle;
    uint32_t check;
    uint32_t mode;
};
static_assert(sizeof(RecordView) <= sizeof(PDFObjectRecord));

// A split kept for the next input of the same bytes and settings: the
// services split a file once to count its blocks and again to write them.
struct KeptSplit {
    std::vector<uint8_t> data;
    Geometry geometry;
    bool macro = false;
    Split split;
};

// Symbols are kept with a split up to this many blocks (20 KB each).
constexpr size_t kKeptImages = 256;

struct Library {
    std::mutex lock;
    std::optional<KeptSplit> kept;
    Settings settings;
    std::map<uint32_t, std::pair<uint32_t, std::unique_ptr<Object>>> objects;  // handle -> check, object
    uint32_t nextHandle = 1;
    std::mt19937 checks{std::random_device{}()};
    int32_t lastCount = 0;
    std::optional<Raster> current;
    uint32_t currentOwner = 0;

    Object* find(const PDFObjectRecord* record, uint32_t* handleOut = nullptr) {
        if (!record) return nullptr;
        RecordView v;
        std::memcpy(&v, record->bytes, sizeof v);
        if (v.magic != kRecordMagic) return nullptr;
        auto it = objects.find(v.handle);
        if (it == objects.end() || it->second.first != v.check) return nullptr;
        if (handleOut) *handleOut = v.handle;
        return it->second.second.get();
    }

    bool release(PDFObjectRecord* record) {
        uint32_t handle = 0;
        if (!find(record, &handle)) return false;
        objects.erase(handle);
        if (currentOwner == handle) {
            current.reset();
            currentOwner = 0;
        }
        std::memset(record->bytes, 0, sizeof record->bytes);
        return true;
    }

    void attach(PDFObjectRecord* record, std::unique_ptr<Object> obj) {
        uint32_t handle = nextHandle++;
        if (nextHandle == 0) nextHandle = 1;
        uint32_t check = static_cast<uint32_t>(checks());
        RecordView v{kRecordMagic, handle, check, static_cast<uint32_t>(obj->mode)};
        objects[handle] = {check, std::move(obj)};
        std::memset(record->bytes, 0, sizeof record->bytes);
        std::memcpy(record->bytes, &v, sizeof v);
    }
};

Library* gLibrary = nullptr;

Library& lib() {
    // Not a static object: a caller may release its handles at exit, after
    // the static objects are gone.
    static Library* const instance = gLibrary = new Library();
    return *instance;
}

// Runs when the library is unloaded, after which nothing can call it, and
// at exit only once every caller's static objects are gone.
__attribute__((destructor)) void freeLibrary() {
    delete gLibrary;
    gLibrary = nullptr;
}

// The system hands over Windows-1252 texts in Windows form.
std::optional<std::string> hostPath(const char* path) {
    if (!path) return std::nullopt;
    std::string host = rt::resolvePath(rt::fromAnsi(path));
    if (host.empty()) return std::nullopt;
    return host;
}

int16_t readInput(const std::string& path, std::vector<uint8_t>& data) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return PDFENC_FILE_ERROR;
    if (static_cast<uint64_t>(st.st_size) > kMaxInputBytes) return PDFENC_TOO_LARGE;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return PDFENC_FILE_ERROR;
    data.clear();
    uint8_t buf[65536];
    size_t n;
    bool tooLarge = false;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        if (data.size() + n > kMaxInputBytes) {
            tooLarge = true;
            break;
        }
        data.insert(data.end(), buf, buf + n);
    }
    bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (tooLarge) return PDFENC_TOO_LARGE;
    if (bad) return PDFENC_FILE_ERROR;
    if (data.empty()) return PDFENC_EMPTY_INPUT;
    return PDFENC_OK;
}

// The image can be written there: an existing writable file, or a new name
// in an existing writable folder.
bool writable(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) return S_ISREG(st.st_mode) && ::access(path.c_str(), W_OK) == 0;
    std::string folder = ".";
    if (size_t slash = path.rfind('/'); slash != std::string::npos) folder = slash == 0 ? "/" : path.substr(0, slash);
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// The file then holds the bytes and nothing else.  It is cut only when it
// held more: cutting a file makes the file system flush it when closed,
// and the images usually go into new empty files.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = true;
    for (size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    struct stat st;
    if (ok) ok = ::fstat(fd, &st) == 0;
    if (ok && static_cast<uint64_t>(st.st_size) > bytes.size())
        ok = ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
    ok = ::close(fd) == 0 && ok;
    return ok;
}

int16_t encodeNext(Library& l, Object& in, uint32_t handle) {
    if (!in.geometry) {
        Geometry g;
        g.rows = l.settings.rows;
        g.columns = l.settings.columns;
        g.eccLevel = nearestEccLevel(g.rows * g.columns, l.settings.eccPercent);
        l.lastCount = 0;
        const bool macro = l.settings.macro;
        if (l.kept && l.kept->macro == macro && l.kept->geometry.rows == g.rows &&
            l.kept->geometry.columns == g.columns && l.kept->geometry.eccLevel == g.eccLevel &&
            l.kept->data == in.data) {
            in.split = std::move(l.kept->split);
            l.kept.reset();
        } else {
            l.kept.reset();
            Status st = splitInput(in.data, g, macro, in.split);
            if (st == Status::DoesNotFit) return PDFENC_DOES_NOT_FIT;
            if (st == Status::TooManyBlocks) return PDFENC_TOO_LARGE;
            if (st != Status::Ok) return PDFENC_ENCODER_ERROR;
            if (in.split.blocks.size() > kKeptImages) in.split.images.clear();
            l.kept = KeptSplit{in.data, g, macro, in.split};
        }
        in.geometry = g;
        in.next = 0;
        l.lastCount = static_cast<int32_t>(in.split.blocks.size());
    }
    if (in.next >= in.split.blocks.size()) {
        if (l.currentOwner == handle) {
            l.current.reset();
            l.currentOwner = 0;
        }
        return PDFENC_NO_MORE_BLOCKS;
    }
    Raster r;
    Status st = encodeBlock(in.data, *in.geometry, in.split, in.next, r);
    if (st != Status::Ok) {
        l.current.reset();
        l.currentOwner = 0;
        return st == Status::DoesNotFit ? PDFENC_DOES_NOT_FIT : PDFENC_ENCODER_ERROR;
    }
    l.current = std::move(r);
    l.currentOwner = handle;
    ++in.next;
    return PDFENC_OK;
}

// Nothing may escape into a caller that knows no C++.
template <class R, class Body>
R guarded(R failure, Body&& body) {
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

}  // namespace
}  // namespace pdfenc

using namespace pdfenc;

extern "C" {

__attribute__((visibility("default"))) int16_t MPDFEnable(void) {
    return guarded<int16_t>(0, [] {
        Library& l = lib();
        std::lock_guard<std::mutex> g(l.lock);
        l.settings.macro = true;
        return int16_t{1};
    });
}

__attribute__((visibility("default"))) int16_t MPDFBlockCount(int16_t count) {
    // Only "as many as needed": the split decides the count.
    return count == -1 ? 1 : 0;
}

__attribute__((visibility("default"))) int16_t MakeFilenameObject(PDFObjectRecord* record, int16_t mode,
                                                                   const char* path) {
    return guarded<int16_t>(PDFENC_BAD_ARGUMENT, [&]() -> int16_t {
        if (!record) return PDFENC_BAD_ARGUMENT;
        Library& l = lib();
        {
            std::lock_guard<std::mutex> g(l.lock);
            l.release(record);
            std::memset(record->bytes, 0, sizeof record->bytes);
        }
        if (mode != PDFENC_INPUT && mode != PDFENC_OUTPUT) return PDFENC_BAD_ARGUMENT;
        std::optional<std::string> host;
        try {
            host = hostPath(path);
        } catch (...) {
            // An unmapped drive and the like: the file cannot be reached.
            return PDFENC_FILE_ERROR;
        }
        if (!host) return path ? PDFENC_FILE_ERROR : PDFENC_BAD_ARGUMENT;
        auto obj = std::make_unique<Object>();
        obj->mode = mode;
        obj->hostPath = *host;
        if (mode == PDFENC_INPUT) {
            int16_t rc = readInput(obj->hostPath, obj->data);
            if (rc != PDFENC_OK) return rc;
        } else if (!writable(obj->hostPath)) {
            return PDFENC_FILE_ERROR;
        }
        std::lock_guard<std::mutex> g(l.lock);
        l.attach(record, std::move(obj));
        return PDFENC_OK;
    });
}

__attribute__((visibility("default"))) int16_t PDFEncode(PDFObjectRecord* record, int16_t option) {
    return guarded<int16_t>(PDFENC_ENCODER_ERROR, [&]() -> int16_t {
        Library& l = lib();
        std::lock_guard<std::mutex> g(l.lock);
        uint32_t handle = 0;
        Object* in = l.find(record, &handle);
        if (!in || in->mode != PDFENC_INPUT || option != 0) return PDFENC_BAD_ARGUMENT;
        return encodeNext(l, *in, handle);
    });
}

__attribute__((visibility("default"))) int32_t MPDFQueryBlockCount(void) {
    return guarded<int32_t>(0, [] {
        Library& l = lib();
        std::lock_guard<std::mutex> g(l.lock);
        return l.lastCount;
    });
}

__attribute__((visibility("default"))) int16_t PDFAbort(PDFObjectRecord* record) {
    return guarded<int16_t>(0, [&]() -> int16_t {
        Library& l = lib();
        std::lock_guard<std::mutex> g(l.lock);
        return l.release(record) ? 1 : 0;
    });
}

__attribute__((visibility("default"))) int16_t PDFSetDimType(int16_t type) { return type == 0 ? 1 : 0; }

__attribute__((visibility("default"))) int16_t PDFSetRowCol(int16_t rows, int16_t columns) {
    return guarded<int16_t>(0, [&]() -> int16_t {
        int r = 0, c = 0;
        if (!resolveRowsColumns(rows, columns, r, c)) return 0;
        Library& l = lib();
        std::lock_guard<std::mutex> g(l.lock);
        l.settings.rows = r;
        l.settings.columns = c;
        return 1;
    });
}

__attribute__((visibility("default"))) int16_t PDFSetECCPercent(int16_t percent) {
    return guarded<int16_t>(0, [&]() -> int16_t {
        if (percent < 0 || percent > 100) return 0;
        Library& l = lib();
        std::lock_guard<std::mutex> g(l.lock);
        l.settings.eccPercent = percent;
        return 1;
    });
}

__attribute__((visibility("default"))) int16_t PDFOutputAsDIBFile(int32_t format, int16_t option) {
    return guarded<int16_t>(0, [&]() -> int16_t {
        const uint32_t word = static_cast<uint32_t>(format);
        const int dpi = static_cast<int>(word >> 16);
        const int bits = static_cast<int>(word & 0xFFFF);
        if (bits != 1 || dpi < 50 || dpi > 1200 || option != 0) return 0;
        Library& l = lib();
        std::lock_guard<std::mutex> g(l.lock);
        l.settings.form.dpi = dpi;
        return 1;
    });
}

__attribute__((visibility("default"))) int16_t PDFMakeImage(PDFObjectRecord* record, int32_t* written) {
    return guarded<int16_t>(PDFENC_FILE_ERROR, [&]() -> int16_t {
        Library& l = lib();
        std::lock_guard<std::mutex> g(l.lock);
        Object* out = l.find(record);
        if (!out || out->mode != PDFENC_OUTPUT) return PDFENC_BAD_ARGUMENT;
        if (!l.current) return PDFENC_NO_BLOCK;
        std::vector<uint8_t> bmp = monochromeBmp(*l.current, l.settings.form);
        if (!writeFile(out->hostPath, bmp)) return PDFENC_FILE_ERROR;
        if (written) *written = static_cast<int32_t>(bmp.size());
        return PDFENC_IMAGE_WRITTEN;
    });
}

}  // extern "C"
