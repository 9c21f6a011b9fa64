// A caller that keeps the library's objects in globals and uses them while
// the process ends: the globals are built before the library is loaded, so
// they are released after the library's own static objects would be gone.
// Exit status 0 when every late call did its work.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "SORVANTEK_GENLIB.h"
#include "rt/text.h"

namespace {

[[noreturn]] void fail(int status, const char* why) {
    std::fprintf(stderr, "%s\n", why);
    std::fflush(stderr);
    _exit(status);
}

struct Late {
    rt::Ref<SORVANTEK_GENLIB::_clsFicheroUnico> unique;
    rt::Ref<SORVANTEK_GENLIB::_clsFicheroUnico> failing;
    rt::Ref<SORVANTEK_GENLIB::_General> general;
    std::string held;
    std::u16string ini;  // as the system names it
    std::string iniHost;

    ~Late() {
        if (!unique) return;
        // A run writes its outcome into its INI while it ends.
        if (general->INI_intEscribirString(ini, u"RESULTADO", u"FINPROCESO", u"S") == 0)
            fail(6, "the INI could not be written at exit");
        if (general->INI_strLeerString(ini, u"RESULTADO", u"FINPROCESO", u"") != u"S")
            fail(7, "the INI written at exit reads otherwise");
        general = nullptr;
        ::unlink(iniHost.c_str());
        // A failing call while the process ends sets the library's current
        // error once more.
        if (!failing->strCrear(rt::Variant(u"C:\\no\\such\\folder"), rt::Variant(u"X"), rt::Variant(int16_t(6)))
                 .empty())
            fail(5, "a name in a missing folder");
        failing = nullptr;
        if (!unique->booCerrar()) fail(3, "the held file could not be closed at exit");
        unique = nullptr;
        if (::access(held.c_str(), F_OK) == 0) fail(4, "the released file is still there");
    }
};

Late late;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string folder = argv[1];
    std::u16string system = u"C:";
    for (char c : folder) system += c == '/' ? u'\\' : char16_t(static_cast<unsigned char>(c));

    late.unique = com::createObject<SORVANTEK_GENLIB::_clsFicheroUnico>(SORVANTEK_GENLIB::CLSID_clsFicheroUnico);
    late.failing = com::createObject<SORVANTEK_GENLIB::_clsFicheroUnico>(SORVANTEK_GENLIB::CLSID_clsFicheroUnico);
    const std::u16string name = late.unique->strCrear(rt::Variant(system), rt::Variant(u"LOG"), rt::Variant(int16_t(8)),
                                                      rt::Variant(u"TXT"));
    if (name.empty()) return 2;
    late.general = com::createObject<SORVANTEK_GENLIB::_General>(SORVANTEK_GENLIB::CLSID_General);
    late.ini = system + u"\\RUN.INI";
    late.iniHost = folder + "/RUN.INI";
    if (late.general->INI_intEscribirString(late.ini, u"RESULTADO", u"FINPROCESO", u"N") == 0) return 2;
    if (late.general->INI_strLeerString(late.ini, u"RESULTADO", u"FINPROCESO", u"") != u"N") return 2;
    late.held = folder + "/" + rt::toUtf8(late.unique->strFileName());
    if (::access(late.held.c_str(), F_OK) != 0) return 2;
    return 0;
}
