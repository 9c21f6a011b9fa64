// The progress window of a run: title, message, header and footer lines,
// the elapsed time, an icon that moves with the state, and a cancel button
// that sets booCancelado after a yes/no question.  The behaviour lives
// here; a view draws it.  The window only responds inside Actualizar, which
// is where a click on the cancel button is heard.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "rt/object.h"

namespace torvalen {

// What draws the window.  Every call may fail; the window then goes on
// without it.
class VistaFormProceso {
public:
    using Str = std::u16string;
    virtual ~VistaFormProceso() = default;

    // Loads the window: centred on the screen, top-most, the cancel button
    // shown or hidden.
    virtual void Cargar(bool p_booBotonVisible) = 0;
    // Shows it modeless with its caption, footer and button caption.
    virtual void Mostrar(const Str& p_strCaption, const Str& p_strPie, const Str& p_strCancelCaption) = 0;
    virtual void BotonCancelar(bool p_booVisible) = 0;
    virtual void Etiquetas(const Str& p_strMensaje, const Str& p_strCabecera, const Str& p_strPie) = 0;
    virtual void Hora(const Str& p_strHora) = 0;
    // Frame 0 to 3 of a state's icons (1 starting, 2 reading, 3 printing).
    virtual void Icono(int16_t p_intEstado, int16_t p_intFrame) = 0;
    virtual void Repintar() = 0;
    // Handles pending window events; a click on the cancel button calls
    // the handler given with alClicCancelar.
    virtual void ProcesarEventos() = 0;
    virtual void Ocultar() = 0;
    virtual void Descargar() = 0;
    void alClicCancelar(std::function<void()> p_fn) { m_alClicCancelar = std::move(p_fn); }

protected:
    std::function<void()> m_alClicCancelar;
};

class clsFormProceso : public virtual rt::Object {
public:
    using Str = std::u16string;
    using Reloj = std::function<std::chrono::steady_clock::time_point()>;
    using FabricaVista = std::function<std::unique_ptr<VistaFormProceso>()>;

    // The view comes from the factory installed (none: the window only
    // keeps its state); the clock is the host's steady clock.
    clsFormProceso();
    ~clsFormProceso() override;

    // Public variables.
    Str strTitulo() const { return m_strTitulo; }
    void strTitulo(const Str& v) { m_strTitulo = v; }
    Str strCabecera1() const { return m_strCabecera1; }
    void strCabecera1(const Str& v) { m_strCabecera1 = v; }
    Str strMensaje() const { return m_strMensaje; }
    void strMensaje(const Str& v) { m_strMensaje = v; }
    Str strPie() const { return m_strPie; }
    void strPie(const Str& v) { m_strPie = v; }
    Str strCancel_Caption() const { return m_strCancel_Caption; }
    void strCancel_Caption(const Str& v) { m_strCancel_Caption = v; }
    // Once true it stays true.
    bool booCancelado() const { return m_booCancelado; }
    void booCancelado(bool v) { m_booCancelado = v; }

    // Shows or hides the cancel button at once when the window is up.
    void booBoton_Cancelar(bool p_booVisible);
    int16_t intEstado() const { return m_intEstado; }
    // The next step shows frame 1 of the new state.
    void intEstado(int16_t p_intEstado);
    void Actualizar();
    bool booActivo() const { return m_booActivo; }
    void booActivo(bool p_booActivo) { m_booActivo = p_booActivo; }
    void Mostrar();
    void strMensaje_Cancelacion(const Str& p_strMensaje_Cancelacion) { m_strMensaje_Cancelacion = p_strMensaje_Cancelacion; }

    // Hides the window (end of the run) and unloads it (its release).
    void Ocultar();
    void Descargar();
    // The cancel button's click: asks, and on Yes sets booCancelado.
    void Cancelar_Click();

    // Whether Mostrar has shown the window, and the frame last shown.
    bool booMostrado() const { return m_booMostrado; }
    int16_t intFrame() const { return m_intFrame; }
    // A clock of the test's own.
    void objReloj(Reloj p_objReloj);
    // The view every new window gets; none restores the default.
    static void setFabricaVista(FabricaVista p_objFabrica);
    // The view of this window, or none.
    VistaFormProceso* objVista() const { return m_objVista.get(); }

private:
    void cargar();

    Str m_strTitulo;
    Str m_strCabecera1;
    Str m_strMensaje;
    Str m_strPie;
    Str m_strCancel_Caption;
    bool m_booCancelado = false;

    bool m_booActivo = false;
    bool m_booMostrado = false;
    bool m_booCargado = false;
    int16_t m_intEstado = 1;
    bool m_booBotonCancelar = false;
    Str m_strMensaje_Cancelacion;
    std::chrono::steady_clock::time_point m_tInicio{};
    std::chrono::steady_clock::time_point m_tUltimoPaso{};
    int16_t m_intFrame = 0;
    Reloj m_objReloj;
    std::unique_ptr<VistaFormProceso> m_objVista;
};

}  // namespace torvalen
