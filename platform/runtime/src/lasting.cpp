#include "rt/lasting.h"

#include <dlfcn.h>

namespace rt {

void keepThisLibraryLoaded() {
    static const bool kept = [] {
        Dl_info info{};
        if (dladdr(reinterpret_cast<void*>(&keepThisLibraryLoaded), &info) == 0 || !info.dli_fname) return false;
        // Already loaded: this only marks it never to be unloaded.
        return dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
    }();
    (void)kept;
}

}  // namespace rt
