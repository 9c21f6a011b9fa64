#include "frmSeleccionarUnidad.h"

#include "rt/error.h"
#include "rt/path.h"
#include "rt/text.h"

namespace torvalen {

namespace {

frmSeleccionarUnidad::FabricaVista& fabrica() {
    static frmSeleccionarUnidad::FabricaVista f;
    return f;
}

}  // namespace

void frmSeleccionarUnidad::setFabricaVista(FabricaVista p_objFabrica) { fabrica() = std::move(p_objFabrica); }

frmSeleccionarUnidad::frmSeleccionarUnidad() {
    rt::resume([&] {
        // As a drive list shows them: the letter, its colon and where it
        // leads.
        for (const auto& [letra, carpeta] : rt::mappedDrives())
            cboUnidad.push_back(rt::LCase(Str(1, letra)) + u": [" + rt::fromUtf8(carpeta) + u"]");
    });
    if (!cboUnidad.empty()) cboUnidad_ListIndex = 0;
}

void frmSeleccionarUnidad::Show() {
    m_booCerrado = false;
    std::unique_ptr<VistaSeleccionarUnidad> vista;
    rt::resume([&] {
        if (fabrica()) vista = fabrica()();
    });
    if (vista) rt::resume([&] { vista->MostrarModal(*this); });
    // Nobody to answer, or a view that closed without a button.
    if (!m_booCerrado) cmdCancelar_Click();
}

void frmSeleccionarUnidad::cmdAceptar_Click() {
    BooAceptar = true;
    if (cboUnidad_ListIndex >= 0 && cboUnidad_ListIndex < static_cast<int32_t>(cboUnidad.size()))
        strRuta = cboUnidad[static_cast<size_t>(cboUnidad_ListIndex)];
    m_booCerrado = true;
}

void frmSeleccionarUnidad::cmdCancelar_Click() {
    BooAceptar = false;
    m_booCerrado = true;
}

}  // namespace torvalen
