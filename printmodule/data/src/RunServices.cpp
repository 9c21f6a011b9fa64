/*
 * Gives the print module one process-wide way to reach the services of the current run, with a
 * do-nothing object answering while none is installed. Callers ask runServices() at the moment of
 * use and get a usable reference either way.
 */
#include "RunServices.h"

#include "clsFormato.h"
#include "clsMaestroDatos.h"
#include "rt/error.h"
#include "rt/file.h"

namespace torvalen {

namespace {

// No run: nothing to report to and nothing to hand out.
class SinServicios final : public RunServices {
public:
    rt::Ref<clsFormato> objFormato() override { return {}; }
    rt::Ref<clsFormato> objFormatoSalida() override { return {}; }
    rt::Ref<clsMaestroDatos> objMaestroDatos() override { return {}; }
    rt::Ref<TORVALEN_SVC::_clsPDF> objPDF() override { return {}; }
    bool booError_Logico(const Str&, const std::optional<Str>&, const std::optional<Str>&) override {
        return false;
    }
    void Error_Desarrollo(const Str&, const Str&) override {}
    void Error_Ejecucion(const Str&) override {}
    Str strQuitarDecimales(const Str&, int16_t) override { return Str(); }
    // A file the road owns is still removed.
    bool booBorrarFichero(const Str& p_strFichero) override {
        try {
            rt::Kill(p_strFichero);
            return true;
        } catch (...) {
            // Error 53 is "file not found", so a file that is already gone counts as removed;
            // other failures give false.
            return rt::catchCurrent().Number == 53;
        }
    }
};

SinServicios g_sinServicios;
RunServices* g_servicios = nullptr;

}  // namespace

RunServices& runServices() { return g_servicios ? *g_servicios : g_sinServicios; }

// Returns the previous pointer so the caller can put it back later. The object is not owned here
// and must stay alive while installed.
RunServices* setRunServices(RunServices* p_objServicios) {
    RunServices* anterior = g_servicios;
    g_servicios = p_objServicios;
    return anterior;
}

}  // namespace torvalen
