// The seal check of a sealed file: true exactly when the trailer carries the
// keyed digest of everything before it, as an independent model of the
// digest (over OpenSSL's MD5) computes it; sealing then checking is true;
// neither ever changes the file checked.
#include <optional>
#include <string>

#include "clsVdmMD5.h"
#include "fuzz/fuzz.h"
#include "md5_model.h"
#include "svc_test_util.h"
#include "rt/path.h"
#include "rt/text.h"

namespace {

// The key the services' own sealed fixtures were made under.
const std::u16string& kKey = svctest::kTestKey;

}  // namespace

M817_FUZZ_TARGET(seal_check) {
    fuzz::Bytes in(data, size);
    const uint8_t flags = in.byte();
    const uint8_t at = in.byte();
    std::string file(in.rest());
    const bool keyed = flags & 1;
    const std::optional<std::string> block =
        keyed ? std::optional<std::string>(svctest::modelKeyBlock(kKey)) : std::nullopt;

    if (flags & 2) {
        // A trailer that checks, perhaps with one byte changed after.
        file += "Z" + svctest::modelFileDigest(block, file) + "\r\n";
        if ((flags & 4) && !file.empty()) file[at % file.size()] ^= static_cast<char>(1 + (flags >> 3));
    }
    const auto path = fuzz::writeFile("sealed.txt", file);
    const std::u16string p = rt::fromUtf8(path.string());

    auto seal = rt::makeRef<clsVdmMD5>();
    seal->strClave(keyed ? kKey : u"");
    const bool ok = seal->booDeCodificarFichero(p);
    if (file.size() < 35) {
        FUZZ_CHECK(!ok);
        FUZZ_CHECK(seal->intError() > 0);
    } else {
        const std::string content = file.substr(0, file.size() - 35);
        const std::string digest = svctest::modelFileDigest(block, content);
        const bool matches = file.compare(file.size() - 34, 32, digest) == 0;
        FUZZ_CHECK(ok == matches);
        FUZZ_CHECK(seal->intError() == (matches ? 0 : -2));
        FUZZ_CHECK(seal->booClaveIncorrecta() == !matches);
        FUZZ_CHECK(seal->strMD5() == rt::fromUtf8(digest));
        FUZZ_CHECK(seal->strMarcaFichero() == rt::fromAnsi(file.substr(file.size() - 34, 32)));
    }
    FUZZ_CHECK(fuzz::readFile(path) == file);

    if (flags & 0x80) {
        // Sealing a temporary copy leaves the file as it was; the copy checks.
        FUZZ_CHECK(seal->booCodificarFichero(p));
        const std::u16string copy = seal->strFicheroCodificado();
        FUZZ_CHECK(!copy.empty() && copy != p);
        const std::string sealed = fuzz::readFile(rt::resolvePath(copy));
        FUZZ_CHECK(sealed == file + "Z" + svctest::modelFileDigest(block, file) + "\r\n");
        FUZZ_CHECK(fuzz::readFile(path) == file);
        FUZZ_CHECK(seal->booDeCodificarFichero(copy));
    }
    fuzz::clearScratch();
    return 0;
}
