#include "svc_test_util.h"

#include <openssl/evp.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

// Every test of this executable seals under the test settings, never under
// the developer's own; the library reads its settings once, so this is set
// before any test runs.
namespace {
[[maybe_unused]] const bool testSettings = [] {
    setenv("M817_SVC_SETTINGS", SVC_SOURCE_DIR "/tests/data/TORVALEN_SVC.ini", 1);
    return true;
}();
}  // namespace

namespace svctest {

const std::u16string kTestKey = u"Clave de pruebas de los servicios";

std::u16string u16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }
std::u16string u16(const std::filesystem::path& p) { return u16(p.string()); }

std::string narrow(const std::u16string& ascii) {
    std::string s;
    for (char16_t c : ascii) s += char(c);
    return s;
}

std::string opensslMd5(const std::string& bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), md, &len, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("EVP_Digest failed");
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned int i = 0; i < len; ++i) {
        out += hex[md[i] >> 4];
        out += hex[md[i] & 15];
    }
    return out;
}

std::string patternBytes(size_t n, uint32_t seed) {
    std::string s(n, '\0');
    uint32_t x = seed * 2654435761u + 12345u;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1664525u + 1013904223u;
        s[i] = char(x >> 24);
    }
    return s;
}

}  // namespace svctest
