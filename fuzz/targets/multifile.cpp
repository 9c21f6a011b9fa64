// The multi-file container read from outside bytes: the index stays inside
// the file, every extracted file is exactly its slice of the container, and
// nothing is written outside the chosen folder.
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzz.h"
#include "recfmt/clsFicheroMultiple.h"
#include "rt/path.h"
#include "rt/text.h"

M817_FUZZ_TARGET(multifile) {
    namespace fs = std::filesystem;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // A folder of this target's own: the container and the extraction folder.
    const fs::path here = fuzz::scratch() / "multifile";
    fs::remove_all(here);
    const fs::path out = here / "out";
    fs::create_directories(out);
    const fs::path box = here / "caja.mf";
    {
        std::ofstream f(box, std::ios::binary);
        f.write(bytes.data(), std::streamsize(bytes.size()));
    }

    recfmt::clsFicheroMultiple multi;
    if (multi.booAbrir(rt::fromUtf8(box.string()))) {
        int64_t next = 1;
        for (int32_t i = 1; i <= multi.lngItemNumero(); ++i) {
            FUZZ_CHECK(multi.lngItemPosicion(i) > next);
            FUZZ_CHECK(multi.lngItemTamaño(i) >= 0);
            FUZZ_CHECK(multi.lngItemPosicion(i) - 1 + int64_t(multi.lngItemTamaño(i)) <= int64_t(size));
            next = multi.lngItemPosicion(i) + multi.lngItemTamaño(i);
        }
        int32_t n = 0;
        std::u16string folder = rt::fromUtf8(out.string());
        std::u16string name;
        const bool ok = multi.booExtraerFichero(n, folder, name);
        for (int32_t i = 1; ok && i <= multi.lngItemNumero(); ++i) {
            const fs::path f = out / rt::toUtf8(multi.strItemNombre(i));
            FUZZ_CHECK(f.parent_path() == out);
        }
        if (ok && multi.lngItemNumero() > 0) {
            // The last entry of a name is what stays on disk.
            const int32_t last = multi.lngItemNumero();
            // Names are matched without regard to case, as on the system's
            // own file system: "B.t" and then "b.t" write the same file.
            const fs::path f = rt::resolvePath(folder + u"\\" + multi.strItemNombre(last));
            FUZZ_CHECK(fuzz::readFile(f) ==
                       bytes.substr(size_t(multi.lngItemPosicion(last) - 1), size_t(multi.lngItemTamaño(last))));
        }
    } else {
        FUZZ_CHECK(multi.strNombre().empty());
    }
    // Only the container and what went into the folder.
    for (const auto& e : fs::directory_iterator(here))
        FUZZ_CHECK(e.path() == box || e.path() == out);
    for (const auto& e : fs::directory_iterator(out)) FUZZ_CHECK(e.is_regular_file());
    fs::remove_all(here);
    return 0;
}
