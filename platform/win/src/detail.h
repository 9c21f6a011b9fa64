// Helpers shared by the sources of the Windows functions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace win::detail {

// A text argument as a C string sees it: up to its first NUL.
inline std::u16string_view cstr(std::u16string_view s) {
    size_t nul = s.find(u'\0');
    return nul == std::u16string_view::npos ? s : s.substr(0, nul);
}

// Copies text and its NUL into buffer when size holds both and answers the
// length; otherwise leaves buffer and answers the size needed.
inline uint32_t answerText(std::u16string_view text, std::u16string& buffer, uint32_t size) {
    if (text.size() + 1 > size) return uint32_t(text.size() + 1);
    buffer.assign(text);
    buffer.push_back(u'\0');
    return uint32_t(text.size());
}

// Replaces the file at host path with bytes: written to a new file in the
// same folder, flushed, then renamed over it.  A file that existed keeps its
// permissions; a symbolic link stays a link to the replaced file.
bool replaceFile(const std::string& hostPath, const std::string& bytes);
// Whether replaceFile could replace that file as far as can be told without
// writing: not a folder or device, not read-only, in a folder we may write.
bool replaceable(const std::string& hostPath);

}  // namespace win::detail
