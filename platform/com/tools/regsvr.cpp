// m817-regsvr [-u] <library.so>...
// Registers (with -u unregisters) component server libraries in the
// registry file named by M817_REGISTRY.  Exit 0 when every library
// succeeded, 1 when any failed, 2 on a usage error.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "com/registry.h"

namespace {

int usage() {
    std::fputs("usage: m817-regsvr [-u] <library.so>...\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool unregister = false;
    bool options = true;
    std::vector<std::string> libraries;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (options && std::strcmp(arg, "--") == 0) {
            options = false;
        } else if (options && std::strcmp(arg, "-u") == 0) {
            unregister = true;
        } else if (options && arg[0] == '-') {
            std::fprintf(stderr, "m817-regsvr: unknown option %s\n", arg);
            return usage();
        } else {
            libraries.emplace_back(arg);
        }
    }
    if (libraries.empty()) return usage();

    int status = 0;
    for (const std::string& library : libraries) {
        const std::string failure =
            unregister ? com::unregisterServer(library) : com::registerServer(library);
        if (!failure.empty()) {
            std::fprintf(stderr, "m817-regsvr: %s\n", failure.c_str());
            status = 1;
        }
    }
    return status;
}
