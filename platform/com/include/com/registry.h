// The registry file: which library serves which class.
//
// A plain text file (UTF-8, LF) at the path of the setting M817_REGISTRY,
// by default ~/.config/m817/registry.  One line per class:
//     {CLSID}<TAB>class name<TAB>absolute library path
// Lines starting with "#", blank lines and lines of any other form are kept
// when the file is rewritten (with LF line ends) and are otherwise ignored.
// Changes are made under a lock (the file named as the registry plus
// ".lock") and written to a temporary file in the same folder that is then
// renamed over the registry, so readers never see half a file and
// concurrent registrations lose nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "com/com.h"

namespace com {

struct RegistryEntry {
    Guid clsid;
    std::string name;     // "<deliverable>.<class>"
    std::string library;  // absolute path of the server library
};

// The registry file's path, read from the setting at each call.
std::string registryPath();

// The entry of a class, or nothing when the class is not registered.
// Raises 75 when the registry exists but cannot be read.
std::optional<RegistryEntry> findClass(const Guid& clsid);
// Every entry, in file order.
std::vector<RegistryEntry> registeredClasses();

// Adds the entries, each replacing an earlier entry of the same class.
// Raises 5 for a name or library that is empty or holds a tab or line
// break, 75 when the registry cannot be written.
void registerClasses(const std::vector<RegistryEntry>& entries);
// Removes the entries of the classes; classes not registered are ignored.
void unregisterClasses(const std::vector<Guid>& clsids);

// Loads a server library and calls its DllRegisterServer (or
// DllUnregisterServer).  Answers the empty text on success, else a sentence
// saying what failed.  The counterpart of the registration command.
std::string registerServer(const std::string& library);
std::string unregisterServer(const std::string& library);

}  // namespace com
