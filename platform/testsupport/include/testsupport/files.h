// Temporary folders and files written and read byte for byte.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "testsupport/env.h"

namespace testsupport {

// The whole file as it is; empty when it cannot be read.
std::string readAll(const std::filesystem::path& file);

// Replaces the file with exactly these bytes; throws when it cannot.
void writeFile(const std::filesystem::path& file, std::string_view bytes);

// A fresh folder under the system's temporary folder, named after the
// prefix, removed with everything in it at the end.
class TempDir {
public:
    explicit TempDir(std::string_view prefix = "m817");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // A name in the folder, as a host path.
    std::string host(const std::string& name) const { return (path_ / name).string(); }
    // Writes bytes to a file in the folder and answers its path.
    std::filesystem::path write(const std::string& name, std::string_view bytes) const;

private:
    std::filesystem::path path_;
};

// A temporary folder that the system's own paths reach: drive C: is the
// host's root, whatever the setting says, for the life of the object.
class SystemDir : public TempDir {
public:
    explicit SystemDir(std::string_view prefix = "m817");

    // The folder, or a name in it, as the system writes it: "C:\...".
    std::u16string system() const;
    std::u16string system(const std::u16string& name) const { return system() + u"\\" + name; }

private:
    ScopedDriveMap drive_;
};

}  // namespace testsupport
