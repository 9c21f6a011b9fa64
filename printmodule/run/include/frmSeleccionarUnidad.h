// The destination-drive dialog: a list of the drives the drive map names,
// Accept and Cancel.  Its behaviour lives here; a view shows it modal and
// calls the buttons' handlers.  Without a view nobody can answer, so the
// dialog answers Cancel at once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace torvalen {

class frmSeleccionarUnidad;

class VistaSeleccionarUnidad {
public:
    virtual ~VistaSeleccionarUnidad() = default;
    // Shows the dialog modal (centred, top-most) until one of its buttons
    // closes it.
    virtual void MostrarModal(frmSeleccionarUnidad& p_frm) = 0;
};

class frmSeleccionarUnidad {
public:
    using Str = std::u16string;
    using FabricaVista = std::function<std::unique_ptr<VistaSeleccionarUnidad>()>;

    // Geometry in twips.
    static constexpr int32_t kAncho = 4575;
    static constexpr int32_t kAlto = 2280;
    static constexpr const char16_t* kTotalDiscosDiseno = u"1.44 MB Diskette 1/";

    // The answer false, the list filled from the drive map, its first
    // entry selected.
    frmSeleccionarUnidad();

    // Public variables.
    bool BooAceptar = false;
    Str strRuta;

    // The controls' texts and the list.
    Str Caption;
    Str lblTotalDiscos = kTotalDiscosDiseno;
    Str cmdAceptar = u"&Aceptar";
    Str cmdCancelar = u"&Cancelar";
    std::vector<Str> cboUnidad;
    int32_t cboUnidad_ListIndex = -1;

    // Shows the dialog modal through the view installed.
    void Show();
    void cmdAceptar_Click();
    void cmdCancelar_Click();
    // Closed by one of its buttons.
    bool booCerrado() const { return m_booCerrado; }

    static void setFabricaVista(FabricaVista p_objFabrica);

private:
    bool m_booCerrado = false;
};

}  // namespace torvalen
