/*
 * Creates, hands out and releases the objects the run shares, and lends them to the record code
 * through the RunServices interface. setUp builds them and then installs the adapter; tearDown
 * releases them and withdraws it. The adapter looks the objects up again on each call, so it
 * follows a new setUp.
 */
#include "Globals.h"

#include "Main_Codigo.h"
#include "rt/error.h"

namespace torvalen {

namespace {

// The record road reaches the run through these.
class ServiciosDeLaEjecucion final : public RunServices {
public:
    rt::Ref<clsFormato> objFormato() override { return globals().gobjFormato; }
    rt::Ref<clsFormato> objFormatoSalida() override { return globals().gobjFormatoSalida(); }
    rt::Ref<clsMaestroDatos> objMaestroDatos() override { return globals().gobjMaestroDatos; }
    // The control is missing before setUp, after tearDown or when its creation failed; the answer
    // is then an empty reference.
    rt::Ref<TORVALEN_SVC::_clsPDF> objPDF() override {
        const rt::Ref<clsControl>& control = globals().gobjControl;
        return control ? control->objPDF() : rt::Ref<TORVALEN_SVC::_clsPDF>();
    }
    // Without a control the error is not logged and the answer is false.
    bool booError_Logico(const Str& p_strClave, const std::optional<Str>& p_strDescripcion,
                         const std::optional<Str>& p_strInicio) override {
        const rt::Ref<clsControl>& control = globals().gobjControl;
        return control && control->booError_Logico(p_strClave, p_strDescripcion, p_strInicio);
    }
    void Error_Desarrollo(const Str& p_strOrigen, const Str& p_strDescripcion) override {
        const rt::Ref<clsControl>& control = globals().gobjControl;
        if (control) control->Error_Desarrollo(p_strOrigen, p_strDescripcion);
    }
    void Error_Ejecucion(const Str& p_strTitulo) override { Main_Codigo::Error_Ejecucion(p_strTitulo); }
    Str strQuitarDecimales(const Str& p_strNumero, int16_t p_intDecimales) override {
        return Main_Codigo::strQuitarDecimales(p_strNumero, p_intDecimales);
    }
    bool booBorrarFichero(const Str& p_strFichero) override { return Main_Codigo::booBorrarFichero(p_strFichero); }
};

// Lives as long as the program, so the pointer given to setRunServices stays valid; tearDown also
// recognises the adapter by this address.
ServiciosDeLaEjecucion g_servicios;

}  // namespace

Globals& globals() {
    static Globals g;
    return g;
}

// Made on first request, not in setUp; after tearDown the next call makes a new one.
rt::Ref<clsFormato> Globals::gobjFormatoSalida() {
    if (!m_gobjFormatoSalida) m_gobjFormatoSalida = rt::makeRef<clsFormato>();
    return m_gobjFormatoSalida;
}

// A repeated call releases the old set first. Each object is created in a step of its own, so one
// that fails stays empty and the others are still made; callers must expect empty references.
void Globals::setUp() {
    if (gobjControl || gobjGrupo817) tearDown();
    rt::resume([&] { gobjControl = rt::makeRef<clsControl>(); });
    rt::resume([&] { gobjTiposLista = rt::makeRef<clsTiposLista>(); });
    rt::resume([&] { gobjFormato = rt::makeRef<clsFormato>(); });
    rt::resume([&] { gobjMaestroDatos = rt::makeRef<clsMaestroDatos>(); });
    rt::resume([&] { gobjListaValorDatos = rt::makeRef<clsListaValorDatos>(); });
    rt::resume([&] { gobjMensajesLista = rt::makeRef<clsMensajesLista>(); });
    rt::resume([&] { gobjImpresora = rt::makeRef<clsImpresora>(); });
    rt::resume([&] { gobjGrupo817 = rt::makeRef<clsGrupo817>(); });
    setRunServices(&g_servicios);
}

void Globals::tearDown() {
    // The groups go first and the control last, so the control is still there while the others are
    // released.
    rt::resume([&] { gobjGrupo817.reset(); });
    rt::resume([&] { gobjFormato.reset(); });
    rt::resume([&] { m_gobjFormatoSalida.reset(); });
    rt::resume([&] { gobjListaValorDatos.reset(); });
    rt::resume([&] { gobjMaestroDatos.reset(); });
    rt::resume([&] { gobjMensajesLista.reset(); });
    rt::resume([&] { gobjTiposLista.reset(); });
    rt::resume([&] { gobjImpresora.reset(); });
    rt::resume([&] { gobjControl.reset(); });
    gstrDirTab.clear();
    gstrDirImp.clear();
    // Withdraws only its own adapter; services installed by someone else in the meantime stay.
    if (&runServices() == &g_servicios) setRunServices(nullptr);
}

}  // namespace torvalen
