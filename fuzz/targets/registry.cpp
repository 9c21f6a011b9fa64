// The component registry file: whatever it holds, every entry read is whole
// (a class identifier, a name and a library without tabs or line breaks),
// a class is found at its first entry, and registering and removing a class
// keeps every other entry as it was.
#include <cstdlib>
#include <string>
#include <vector>

#include "com/registry.h"
#include "fuzz/fuzz.h"
#include "rt/error.h"

namespace {

// A class no input is likely to hold.
constexpr com::Guid kProbe = com::guid("{0F0E0D0C-0B0A-4908-8706-050403020100}");

bool whole(const std::string& s) { return s.find_first_of(std::string("\t\r\n\0", 4)) == std::string::npos; }

std::vector<com::RegistryEntry> others(const std::vector<com::RegistryEntry>& all) {
    std::vector<com::RegistryEntry> out;
    for (const auto& e : all)
        if (!(e.clsid == kProbe)) out.push_back(e);
    return out;
}

bool same(const std::vector<com::RegistryEntry>& a, const std::vector<com::RegistryEntry>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i].clsid == b[i].clsid) || a[i].name != b[i].name || a[i].library != b[i].library) return false;
    return true;
}

}  // namespace

M817_FUZZ_TARGET(registry) {
    fuzz::Bytes in(data, size);
    const uint8_t flags = in.byte();
    const std::string text(in.rest());
    const auto file = fuzz::writeFile("registry", text);
    setenv("M817_REGISTRY", file.c_str(), 1);

    std::vector<com::RegistryEntry> before;
    try {
        before = com::registeredClasses();
    } catch (const rt::Error& e) {
        FUZZ_CHECK(e.number() == 75);
        return 0;
    }
    for (const auto& e : before) {
        FUZZ_CHECK(!e.library.empty());
        FUZZ_CHECK(whole(e.name) && whole(e.library));
        // Each class is found at its first entry.
        const auto found = com::findClass(e.clsid);
        FUZZ_CHECK(found.has_value());
        for (const auto& first : before)
            if (first.clsid == e.clsid) {
                FUZZ_CHECK(found->name == first.name && found->library == first.library);
                break;
            }
    }
    if (!(flags & 1)) return 0;

    // Registering one class and removing it again keeps everything else.
    const com::RegistryEntry probe{kProbe, "FUZZ.Probe", "/nonexistent/libprobe.so"};
    com::registerClasses({probe});
    const auto registered = com::registeredClasses();
    FUZZ_CHECK(same(others(registered), others(before)));
    const auto found = com::findClass(kProbe);
    FUZZ_CHECK(found && found->name == probe.name && found->library == probe.library);
    com::unregisterClasses({kProbe});
    FUZZ_CHECK(same(com::registeredClasses(), others(before)));
    FUZZ_CHECK(!com::findClass(kProbe));
    fuzz::clearScratch();
    return 0;
}
