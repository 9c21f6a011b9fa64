// Every component server of the project exports its four entry points and
// nothing else, as the binary utilities list its dynamic symbols.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace {

struct Server {
    const char* name;
    const char* file;
};

const Server kServers[] = {
#include "com_servers.inc"
};

// The names of the defined dynamic symbols, as `nm` lists them.
std::set<std::string> exported(const std::string& file) {
    const std::string command = "nm -D --defined-only -P \"" + file + "\" 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::set<std::string> names;
    if (!pipe) return names;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe.get())) {
        std::istringstream fields(line);
        std::string name, type;
        fields >> name >> type;
        if (!name.empty()) names.insert(name);
    }
    return names;
}

TEST(ServerExports, EachServerExportsOnlyItsEntryPoints) {
    const std::set<std::string> entryPoints = {"DllGetClassObject", "DllRegisterServer", "DllUnregisterServer",
                                               "DllCanUnloadNow"};
    ASSERT_GT(std::size(kServers), 0u);
    for (const Server& server : kServers) {
        SCOPED_TRACE(server.name);
        const std::set<std::string> names = exported(server.file);
        EXPECT_EQ(names, entryPoints);
    }
}

}  // namespace
