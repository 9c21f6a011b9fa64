// Settings changed for the life of an object and put back afterwards.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace testsupport {

// Sets an environment variable; the old value, or its absence, comes back
// at the end.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// Overrides the drive map (same form as M817_DRIVES); the setting rules
// again at the end.
class ScopedDriveMap {
public:
    explicit ScopedDriveMap(std::u16string_view map);
    ~ScopedDriveMap();
    ScopedDriveMap(const ScopedDriveMap&) = delete;
    ScopedDriveMap& operator=(const ScopedDriveMap&) = delete;
};

}  // namespace testsupport
