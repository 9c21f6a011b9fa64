/*
 * Keeps the state of the progress window and passes it to a replaceable view, or works without one
 * when no factory is set. Mostrar starts the clock and loads the view, and Actualizar, called
 * repeatedly by the running process, handles events and advances time and icon. A cancel click
 * arrives through that event handling and only sets a flag, which the process has to ask for.
 */
#include "clsFormProceso.h"

#include <cstdio>

#include "rt/error.h"
#include "rt/text.h"
#include "ui/msgbox.h"

namespace torvalen {

namespace {

// The factory is a function-local static, created on first use. It has to be set before a form is
// constructed, since the constructor asks it for the view just once.
clsFormProceso::FabricaVista& fabrica() {
    static clsFormProceso::FabricaVista f;
    return f;
}

// 90061 seconds are 25 hours, 1 minute and 1 second, and give "01:01:01".
clsFormProceso::Str hhmmss(std::chrono::steady_clock::duration d) {
    const long long s = std::chrono::duration_cast<std::chrono::seconds>(d).count();
    char buf[16];
    // A time of day: the hours wrap after a day.
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", (s / 3600) % 24, (s / 60) % 60, s % 60);
    return rt::fromUtf8(buf);
}

}  // namespace

clsFormProceso::clsFormProceso() : m_objReloj([] { return std::chrono::steady_clock::now(); }) {
    rt::resume([&] {
        if (fabrica()) m_objVista = fabrica()();
        if (m_objVista) m_objVista->alClicCancelar([this] { Cancelar_Click(); });
    });
}

clsFormProceso::~clsFormProceso() { Descargar(); }

void clsFormProceso::setFabricaVista(FabricaVista p_objFabrica) { fabrica() = std::move(p_objFabrica); }

void clsFormProceso::objReloj(Reloj p_objReloj) {
    if (p_objReloj) m_objReloj = std::move(p_objReloj);
}

void clsFormProceso::booBoton_Cancelar(bool p_booVisible) {
    m_booBotonCancelar = p_booVisible;
    if (m_booMostrado && m_objVista) rt::resume([&] { m_objVista->BotonCancelar(p_booVisible); });
}

void clsFormProceso::intEstado(int16_t p_intEstado) {
    m_intEstado = p_intEstado;
    m_intFrame = 0;
}

void clsFormProceso::cargar() {
    if (m_booCargado) return;
    m_booCargado = true;
    if (m_objVista) m_objVista->Cargar(m_booBotonCancelar);
}

void clsFormProceso::Mostrar() {
    if (!m_booActivo) return;
    rt::resume([&] {
        m_tInicio = m_objReloj();
        m_tUltimoPaso = m_tInicio;
        // The first tick raises the frame from -1 to 0, so the animation starts with its first
        // picture.
        m_intFrame = -1;
        cargar();
        if (m_objVista) m_objVista->Mostrar(m_strTitulo, m_strPie, m_strCancel_Caption);
        m_booMostrado = true;
        Actualizar();
    });
}

void clsFormProceso::Actualizar() {
    if (!m_booActivo || !m_booMostrado) return;
    rt::resume([&] {
        VistaFormProceso* v = m_objVista.get();
        if (v) v->ProcesarEventos();
        if (v) v->Etiquetas(m_strMensaje, m_strCabecera1, m_strPie);
        const auto ahora = m_objReloj();
        // The time and icon move at most once a second however often this is called; after frame 3
        // comes 0 again. States outside 1 to 3 have no icon.
        if (ahora - m_tUltimoPaso >= std::chrono::seconds(1)) {
            m_tUltimoPaso = ahora;
            if (v) v->Hora(hhmmss(ahora - m_tInicio));
            if (++m_intFrame >= 4) m_intFrame = 0;
            if (m_intFrame >= 0 && m_intFrame <= 3 && m_intEstado >= 1 && m_intEstado <= 3 && v) {
                v->Icono(m_intEstado, m_intFrame);
                v->Repintar();
                v->ProcesarEventos();
                v->ProcesarEventos();
            }
            if (v) v->ProcesarEventos();
        }
        if (v) {
            v->Repintar();
            v->ProcesarEventos();
            v->ProcesarEventos();
        }
    });
}

void clsFormProceso::Cancelar_Click() {
    if (m_booCancelado) return;
    rt::resume([&] {
        if (ui::MsgBox(m_strMensaje_Cancelacion, ui::vbYesNo + ui::vbQuestion, m_strTitulo) == ui::vbYes)
            m_booCancelado = true;
    });
}

void clsFormProceso::Ocultar() {
    if (m_objVista && m_booCargado) rt::resume([&] { m_objVista->Ocultar(); });
}

// Can be called twice, as clsControl and the destructor do: once m_booCargado is false the view is
// left alone.
void clsFormProceso::Descargar() {
    if (m_objVista && m_booCargado) rt::resume([&] { m_objVista->Descargar(); });
    m_booCargado = false;
    m_booMostrado = false;
}

}  // namespace torvalen
