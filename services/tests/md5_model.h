// An independent statement of how the engine's digests come out, written from
// the rules and not from the engine: which 64-byte blocks reach the
// compression function, compressed by OpenSSL's own MD5 transform.
#pragma once

#include <optional>
#include <string>

namespace svctest {

// The 64-byte key block for a key text: the low 8 bits of each character's
// code, blanks past its end.
std::string modelKeyBlock(const std::u16string& key);

// Digest of a file's content (everything before its mark) with an optional
// key block, as the file digest gives it.
std::string modelFileDigest(const std::optional<std::string>& keyBlock, const std::string& content);

// Digest of a text's bytes as the text digest gives it.
std::string modelTextDigest(const std::string& bytes);

}  // namespace svctest
