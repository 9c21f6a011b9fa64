#include "md5_model.h"

// MD5_Transform is deprecated in OpenSSL 3 but is the one public way to run
// the bare compression function on blocks of our choosing.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/md5.h>

#include <stdexcept>

#include "svc_test_util.h"

namespace svctest {

namespace {

std::string stateHex(const MD5_CTX& c) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (MD5_LONG w : {c.A, c.B, c.C, c.D}) {
        for (int k = 0; k < 4; ++k) {
            unsigned byte = (w >> (8 * k)) & 0xFF;
            out += hex[byte >> 4];
            out += hex[byte & 15];
        }
    }
    return out;
}

// Length field: low 32 bits of the message's bit length, then four zeros.
std::string lengthField(size_t messageBytes) {
    uint32_t bits = uint32_t(uint64_t(messageBytes) * 8);
    std::string f;
    for (int k = 0; k < 4; ++k) f += char((bits >> (8 * k)) & 0xFF);
    f += std::string(4, '\0');
    return f;
}

std::string digest(const std::optional<std::string>& key, const std::string& content, bool file) {
    const std::string msg = key.value_or("") + content;
    const size_t L = content.size();
    const size_t r = L % 64;

    const bool plain = L == 0 || (r >= 1 && r <= 55) || (!key && L >= 57 && L <= 63) ||
                       (!file && r == 0);
    if (plain) return opensslMd5(msg);

    MD5_CTX c;
    MD5_Init(&c);
    std::string last;
    size_t fullBlocks = msg.size() / 64;
    if (r == 0) {
        // The content's last 64 bytes never reach the compression.
        --fullBlocks;
        last = std::string(1, '\x80') + std::string(55, '\0');
    } else {
        // r >= 56: the first 56 bytes of the partial block, no marker.
        last = msg.substr(fullBlocks * 64, 56);
    }
    last += lengthField(msg.size());
    if (last.size() != 64) throw std::logic_error("model block is not 64 bytes");
    for (size_t b = 0; b < fullBlocks; ++b)
        MD5_Transform(&c, reinterpret_cast<const unsigned char*>(msg.data() + 64 * b));
    MD5_Transform(&c, reinterpret_cast<const unsigned char*>(last.data()));
    return stateHex(c);
}

}  // namespace

std::string modelKeyBlock(const std::u16string& key) {
    std::string block(64, ' ');
    for (size_t j = 0; j < 64 && j < key.size(); ++j) block[j] = char(key[j] & 0xFF);
    return block;
}

std::string modelFileDigest(const std::optional<std::string>& keyBlock, const std::string& content) {
    return digest(keyBlock, content, true);
}

std::string modelTextDigest(const std::string& bytes) { return digest(std::nullopt, bytes, false); }

}  // namespace svctest
