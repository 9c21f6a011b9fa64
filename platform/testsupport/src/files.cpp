#include "testsupport/files.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "rt/text.h"

namespace fs = std::filesystem;

namespace testsupport {

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

TempDir::TempDir(std::string_view prefix) {
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp " + pattern);
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // A test may have taken the folder's own rights away.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

fs::path TempDir::write(const std::string& name, std::string_view bytes) const {
    fs::path file = path_ / name;
    writeFile(file, bytes);
    return file;
}

SystemDir::SystemDir(std::string_view prefix) : TempDir(prefix), drive_(u"C=/") {}

std::u16string SystemDir::system() const {
    std::u16string out = u"C:";
    for (char16_t c : rt::fromUtf8(path().string())) out.push_back(c == u'/' ? u'\\' : c);
    return out;
}

}  // namespace testsupport
