// The services' unzip path on any archive: clsCompresorZip's extraction
// through the unzip window and the unzip control.  Whatever the archive, it
// writes nothing outside the destination, writes all of it or none of it,
// lists exactly the archive's entry names in order when it succeeds (each
// file then under the destination), and shows no box but its own.
#include <dlfcn.h>
#include <unistd.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "clsCompresorZip.h"
#include "fuzz/fuzz.h"
#include "rt/text.h"
#include "svcOutside.h"

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> contents(const fs::path& dir) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (ec) break;
        out[fs::relative(it->path(), dir).string()] = it->is_regular_file() ? fuzz::readFile(it->path()) : "";
    }
    return out;
}

// The entry names as libzip reads them, through text as the control hands
// them on; nothing when the archive does not open.
std::optional<std::vector<std::u16string>> namesOf(const std::string& archive) {
    int err = 0;
    zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY, &err);
    if (!z) return std::nullopt;
    std::vector<std::u16string> names;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* name = zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        names.push_back(rt::fromUtf8(name ? name : ""));
    }
    zip_discard(z);
    return names;
}

// The control library stays loaded for the whole run: the fuzzer keeps
// the coverage counters of every module it has seen.
void keepControlLoaded() {
    static const bool pinned = [] {
        for (const std::string& folder : svc::outsideLibraryFolders()) {
            const std::string path = folder + "/" + zipctl::kZipControlLibrary;
            if (::access(path.c_str(), F_OK) == 0)
                return ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE) != nullptr;
        }
        return false;
    }();
    (void)pinned;
}

}  // namespace

M817_FUZZ_TARGET(svc_unzip) {
#ifdef M817_FUZZ_BUILD_DIR
    setenv("M817_BUILD", M817_FUZZ_BUILD_DIR, 0);
#endif
    keepControlLoaded();
    // Room for what a run may write.
    setenv("M817_UNZIP_LIMIT", "16777216", 1);
    fuzz::Bytes in(data, size);
    const uint8_t flags = in.byte();
    const std::string archive(in.rest());
    fuzz::clearScratch();
    const fs::path zipPath = fuzz::writeFile("a.zip", archive);
    const fs::path out = fuzz::scratch() / "box" / "out";
    fs::create_directories(out);
    fuzz::writeFile("box/keep.txt", "the user's file");
    const auto before = contents(fuzz::scratch());

    auto zip = rt::makeRef<clsCompresorZip>();
    if (flags & 1) zip->strPassword(u"clave");
    const std::u16string folder = rt::fromUtf8(out.string());
    const bool ok = zip->booDescomprimir(rt::fromUtf8(zipPath.string()), folder);

    const auto after = contents(fuzz::scratch());
    std::map<std::string, std::string> outside, inside;
    for (const auto& [p, bytes] : after) (p.rfind("box/out/", 0) == 0 ? inside : outside)[p] = bytes;
    FUZZ_CHECK(outside == before);
    for (const ui::BoxRecord& b : fuzz::boxes().boxes)
        FUZZ_CHECK(b.title == u"Descomprimir" || b.title == u"Obtener número de Archivos" ||
                   b.title == u"Información Archivo");
    if (!ok) {
        FUZZ_CHECK(inside.empty());
        FUZZ_CHECK(zip->colFiles()->Count() == 0);
        FUZZ_CHECK(zip->strArchivo(1).empty());
        return 0;
    }
    const auto names = namesOf(zipPath.string());
    FUZZ_CHECK(names.has_value());
    FUZZ_CHECK(zip->colFiles()->Count() == static_cast<int32_t>(names->size()));
    for (size_t i = 0; i < names->size(); ++i) {
        FUZZ_CHECK(zip->colFiles()->Item(static_cast<int32_t>(i + 1)).toStr() == (*names)[i]);
        const std::u16string path = zip->strArchivo(static_cast<int32_t>(i + 1));
        FUZZ_CHECK(path.rfind(folder, 0) == 0);
    }
    if (!names->empty()) FUZZ_CHECK(fuzz::boxes().boxes.empty());
    return 0;
}
