// Process-wide objects of the runtime are built on first use and never
// destroyed, so that whatever a caller's global releases at exit still finds
// them.  A library that makes one stays loaded for the life of the process:
// unloading it would lose what it made.
#pragma once

namespace rt {

// Keeps the library this copy of the runtime is built into loaded until the
// process ends (nothing for the program itself).
void keepThisLibraryLoaded();

// A new T that lives as long as the process.
template <class T, class... Args>
T* lasting(Args&&... args) {
    keepThisLibraryLoaded();
    return new T(static_cast<Args&&>(args)...);
}

}  // namespace rt
