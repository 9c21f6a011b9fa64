// The seal-key settings on any settings file: the key read is what the
// profile functions answer for [Sello] Clave, holds no line break,
// is read the same way twice, and is never written to standard error; a
// key of 64 characters or fewer seals a file that then checks under it.
#include <sys/stat.h>

#include <string>

#include "clsVdmMD5.h"
#include "fuzz/fuzz.h"
#include "rt/path.h"
#include "rt/text.h"
#include "svcSettings.h"
#include "win/win.h"

M817_FUZZ_TARGET(seal_key) {
    fuzz::Bytes in(data, size);
    const uint8_t flags = in.byte();
    const std::string settings(in.rest());
    const auto path = fuzz::writeFile("TORVALEN_SVC.ini", settings);
    // Readable by its owner only, as it should be: no warning to sort out.
    ::chmod(path.c_str(), 0600);

    const std::u16string key = svc::readDefaultKey(path.string());
    FUZZ_CHECK(svc::readDefaultKey(path.string()) == key);
    FUZZ_CHECK(key.find_first_of(u"\r\n") == std::u16string::npos);
    const std::u16string section = u"Sello", name = u"Clave";
    std::u16string buffer(2048, u'\0');
    const uint32_t n = win::GetPrivateProfileStringA(&section, &name, u"", buffer, 2048, rt::fromUtf8(path.string()));
    FUZZ_CHECK(key == buffer.substr(0, n).substr(0, 1023));
    FUZZ_CHECK(fuzz::readFile(path) == settings);

    if ((flags & 1) && key.size() <= 64) {
        const std::string content = "contenido de prueba\r\n";
        const auto file = fuzz::writeFile("datos.txt", content);
        auto seal = rt::makeRef<clsVdmMD5>();
        seal->strClave(key);
        FUZZ_CHECK(seal->booCodificarFichero(rt::fromUtf8(file.string())));
        const std::u16string sealed = seal->strFicheroCodificado();
        auto check = rt::makeRef<clsVdmMD5>();
        check->strClave(key);
        FUZZ_CHECK(check->booDeCodificarFichero(sealed));
        FUZZ_CHECK(fuzz::readFile(file) == content);
    }
    fuzz::clearScratch();
    return 0;
}
