// The run INI's values as the run reads them (the keys of [Parametros],
// then each key's value) on any file: every key listed holds no NUL and is
// found again, its value is what the profile function answers, cut to 254
// characters by the ordinary read and whole by the one the run uses, and
// reading changes nothing in the file.
#include <string>
#include <vector>

#include "FuncionesBasicas.h"
#include "fuzz/fuzz.h"
#include "rt/text.h"
#include "win/win.h"

namespace {

constexpr char16_t kMissing[] = u"\x01no";

}  // namespace

M817_FUZZ_TARGET(run_ini) {
    fuzz::Bytes in(data, size);
    const std::string bytes(in.rest());
    const auto path = fuzz::writeFile("KX_PAR.INI", bytes);
    const std::u16string file = rt::fromUtf8(path.string());
    const std::u16string section = u"Parametros";

    std::vector<std::u16string> keys;
    const int16_t n = FuncionesBasicas::INI_intLeerSeccion(file, section, keys);
    FUZZ_CHECK(n >= 0);
    FUZZ_CHECK(n == 0 || static_cast<size_t>(n) == keys.size());

    // The whole list, as the profile function gives it with room to spare.
    // Nothing answered can be longer than the file: room enough.
    const uint32_t room = static_cast<uint32_t>(bytes.size()) + 8;
    std::u16string all(room, u'\0');
    const uint32_t listed = win::GetPrivateProfileStringA(&section, nullptr, u"", all, room, file);
    const bool cut = listed >= 4094;  // the run's buffer ends inside the last name
    // A NUL in a key's name splits it in the list of names: such a key
    // cannot be read back by name, on the platform either.
    const bool nul = bytes.find('\0') != std::string::npos;
    for (int16_t i = 0; i < n && i < 64; ++i) {
        const std::u16string& key = keys[static_cast<size_t>(i)];
        FUZZ_CHECK(key.find(u'\0') == std::u16string::npos);
        if (cut && i == n - 1) break;
        const std::u16string value = FuncionesBasicas::INI_strLeerString(file, section, key, kMissing);
        if (!nul) FUZZ_CHECK(value != kMissing);
        FUZZ_CHECK(value.size() <= 254);
        std::u16string whole(room, u'\0');
        const uint32_t got = win::GetPrivateProfileStringA(&section, &key, kMissing, whole, room, file);
        FUZZ_CHECK(value == whole.substr(0, got).substr(0, 254));
        FUZZ_CHECK(FuncionesBasicas::INI_strLeerStringEntero(file, section, key, kMissing) == whole.substr(0, got));
    }
    // A key that is not there answers the default given.
    FUZZ_CHECK(FuncionesBasicas::INI_strLeerString(file, u"\x02" u"nohay", u"CLAVE", u"def") == u"def");
    FUZZ_CHECK(fuzz::readFile(path) == bytes);
    fuzz::clearScratch();
    return 0;
}
