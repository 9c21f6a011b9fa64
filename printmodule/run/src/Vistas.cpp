/*
 * Builds the program's two windows, the progress window and the destination-unit box.
 * InstalarVistas registers their factories with clsFormProceso and frmSeleccionarUnidad, and has
 * to run before either asks for a view. The progress window keeps one modeless form whose controls
 * its methods find by name, so the names in the constructor and in the methods must agree. The
 * unit box makes a new form on each call, fills it from frm and passes the choice and the click
 * back to frm.
 */
#include "Vistas.h"

#include <array>

#include "rt/error.h"
#include "ui/forms.h"

namespace torvalen {

namespace {

using Str = std::u16string;

// The icon frames: a ring of four dots, one of them lit, in the state's
// colour (starting grey, reading blue, printing green).
ui::Picture frame(int16_t estado, int16_t n) {
    // Any estado other than 2 or 3 gives grey, and an n outside 0 to 3 lights no dot.
    constexpr int32_t lado = 16;
    ui::Picture p;
    p.width = lado;
    p.height = lado;
    // Starts fully transparent, so only the dots show.
    p.argb.assign(static_cast<size_t>(lado * lado), 0x00000000u);
    const uint32_t color = estado == 2 ? 0xFF2050C0u : estado == 3 ? 0xFF20A040u : 0xFF808080u;
    // Clockwise from the top, so a rising n makes the lit dot turn clockwise. Centres must keep 2
    // pixels from the edge: 13 + 2 = 15 is the last column of 16.
    const std::array<std::pair<int32_t, int32_t>, 4> centros{{{8, 3}, {13, 8}, {8, 13}, {3, 8}}};
    for (int16_t i = 0; i < 4; ++i) {
        const auto [cx, cy] = centros[static_cast<size_t>(i)];
        const uint32_t c = i == n ? color : 0xFFD0D0D0u;
        // A disc of radius 2: offset (2, 0) gives 4 and is painted, (2, 1) gives 5 and is not.
        for (int32_t y = cy - 2; y <= cy + 2; ++y)
            for (int32_t x = cx - 2; x <= cx + 2; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= 4) p.argb[static_cast<size_t>(y * lado + x)] = c;
    }
    return p;
}

class VistaProcesoForm final : public VistaFormProceso {
public:
    VistaProcesoForm() {
        f_.setInnerSize(4935, 1770);
        f_.fixedBorder = true;
        f_.controlBox = false;
        f_.showInTaskbar = false;
        f_.mousePointer = ui::vbHourglass;
        auto& cabecera = f_.add(ui::ControlKind::Label, u"lblCabecera1");
        lugar(cabecera, 180, 60, 2055, 240);
        auto& hora = f_.add(ui::ControlKind::Label, u"LblHora");
        lugar(hora, 3450, 60, 1275, 240);
        hora.alignment = ui::Align::Right;
        hora.font = ui::Font{u"Times New Roman", 8.25, false};
        auto& icono = f_.add(ui::ControlKind::Image, u"imgIcono");
        lugar(icono, 360, 540, 240, 225);
        auto& mensaje = f_.add(ui::ControlKind::Label, u"LblMensaje");
        lugar(mensaje, 780, 555, 3945, 210);
        mensaje.foreColour = 0x0000C0u;
        mensaje.caption = u"Leyendo datos";
        auto& cancelar = f_.add(ui::ControlKind::Button, u"cmdCancelar");
        lugar(cancelar, 3510, 960, 1245, 375);
        cancelar.caption = u"&Cancelar";
        cancelar.mousePointer = ui::vbArrow;
        // The handler is looked up at each click, so it can be set after the window is built;
        // without one the click does nothing. The lambda holds this, so the object must stay at
        // its address.
        cancelar.onClick = [this] {
            if (m_alClicCancelar) m_alClicCancelar();
        };
        auto& pie = f_.add(ui::ControlKind::Label, u"lblPie");
        lugar(pie, 330, 1410, 4395, 225);
        pie.foreColour = 0x800000u;
        // The frames of each state, outside the inner area.
        const char16_t* nombres[] = {u"imgIniciar", u"imgLeer", u"imgImprimir"};
        for (int16_t e = 1; e <= 3; ++e)
            for (int16_t i = 0; i < 4; ++i) {
                // Hidden stores that Icono copies from. The four frames of a state share one name
                // and differ by the index i.
                auto& img = f_.add(ui::ControlKind::Image, nombres[e - 1], i);
                lugar(img, 6000, 0, 240, 225);
                img.visible = false;
                img.picture = frame(e, i);
            }
    }

    // Only prepares the window; Mostrar puts it on screen.
    void Cargar(bool p_booBotonVisible) override {
        f_.centre();
        f_.topMost = true;
        f_.at(u"cmdCancelar").visible = p_booBotonVisible;
    }
    void Mostrar(const Str& c, const Str& p, const Str& k) override {
        f_.caption = c;
        f_.at(u"lblPie").caption = p;
        f_.at(u"cmdCancelar").caption = k;
        f_.showModeless();
    }
    // Repaints at once, whereas Etiquetas, Hora and Icono only set values and do not call refresh.
    void BotonCancelar(bool v) override {
        f_.at(u"cmdCancelar").visible = v;
        f_.refresh();
    }
    void Etiquetas(const Str& m, const Str& c, const Str& p) override {
        f_.at(u"LblMensaje").caption = m;
        f_.at(u"lblCabecera1").caption = c;
        f_.at(u"lblPie").caption = p;
    }
    void Hora(const Str& h) override { f_.at(u"LblHora").caption = h; }
    // The caller must keep e within 1 to 3 and n within 0 to 3. For example, e = 2 and n = 1 show
    // the second frame of imgLeer.
    void Icono(int16_t e, int16_t n) override {
        const char16_t* nombres[] = {u"imgIniciar", u"imgLeer", u"imgImprimir"};
        f_.at(u"imgIcono").picture = f_.at(nombres[e - 1], n).picture;
    }
    void Repintar() override { f_.refresh(); }
    void ProcesarEventos() override { ui::doEvents(); }
    void Ocultar() override { f_.hide(); }
    // Only hides the window; the form lives as long as this view, so it can be shown again.
    void Descargar() override { f_.hide(); }
    ui::Form& form() { return f_; }

private:
    static void lugar(ui::Control& c, int32_t l, int32_t t, int32_t w, int32_t h) {
        c.left = l;
        c.top = t;
        c.width = w;
        c.height = h;
    }
    ui::Form f_;
};

class VistaUnidadForm final : public VistaSeleccionarUnidad {
public:
    // Blocks until the box closes. The button handlers capture the local form and controls by
    // reference, which holds because they are used only while showModal runs.
    void MostrarModal(frmSeleccionarUnidad& frm) override {
        ui::Form f;
        f.width = frmSeleccionarUnidad::kAncho;
        f.height = frmSeleccionarUnidad::kAlto;
        f.caption = frm.Caption;
        f.fixedBorder = true;
        f.topMost = true;
        ui::setMousePointer(ui::vbHourglass);
        auto lugar = [](ui::Control& c, int32_t l, int32_t t, int32_t w, int32_t h) {
            c.left = l;
            c.top = t;
            c.width = w;
            c.height = h;
        };
        auto& etiqueta = f.add(ui::ControlKind::Label, u"lblTotalDiscos");
        lugar(etiqueta, 1200, 360, 3015, 255);
        etiqueta.alignment = ui::Align::Centre;
        etiqueta.caption = frm.lblTotalDiscos;
        auto& lista = f.add(ui::ControlKind::ComboList, u"cboUnidad");
        lugar(lista, 1200, 1080, 3135, 315);
        lista.items = frm.cboUnidad;
        lista.setListIndex(frm.cboUnidad_ListIndex);
        const ui::Font botones{u"Small Fonts", 6.75, false};
        auto& aceptar = f.add(ui::ControlKind::Button, u"cmdAceptar");
        lugar(aceptar, 2160, 1560, 1035, 375);
        aceptar.caption = frm.cmdAceptar;
        aceptar.isDefault = true;
        aceptar.font = botones;
        auto& cancelar = f.add(ui::ControlKind::Button, u"cmdCancelar");
        lugar(cancelar, 3300, 1560, 1035, 375);
        cancelar.caption = frm.cmdCancelar;
        cancelar.isCancel = true;
        cancelar.font = botones;
        for (int16_t i = 1; i <= 2; ++i) {
            auto& img = f.add(ui::ControlKind::Image, u"imgIcono", i);
            lugar(img, 360, i == 1 ? 240 : 1005, 480, 480);
            // The upper icon (i = 1) takes the reading colour, state 2, and the lower one the
            // printing colour, state 3.
            img.picture = frame(static_cast<int16_t>(i + 1), 0);
        }
        aceptar.onClick = [&] {
            // The choice goes into frm before cmdAceptar_Click, so that the click works with the
            // unit the user picked. The box stays up under the hourglass until that call returns.
            frm.cboUnidad_ListIndex = lista.listIndex();
            ui::setMousePointer(ui::vbHourglass);
            frm.cmdAceptar_Click();
            f.hide();
        };
        cancelar.onClick = [&] {
            ui::setMousePointer(ui::vbHourglass);
            frm.cmdCancelar_Click();
            f.hide();
        };
        f.centre();
        // The hourglass covers only the building of the box; the user needs a normal pointer to
        // choose.
        ui::setMousePointer(ui::vbDefault);
        f.showModal();
        // The pointer is put back once the copy is done.
        ui::setMousePointer(ui::vbDefault);
    }
};

}  // namespace

std::unique_ptr<VistaFormProceso> crearVistaFormProceso() { return std::make_unique<VistaProcesoForm>(); }
std::unique_ptr<VistaSeleccionarUnidad> crearVistaSeleccionarUnidad() { return std::make_unique<VistaUnidadForm>(); }

void InstalarVistas() {
    clsFormProceso::setFabricaVista(crearVistaFormProceso);
    frmSeleccionarUnidad::setFabricaVista(crearVistaSeleccionarUnidad);
}

// Gives null for a view of another class. The form belongs to the view, so the pointer must not
// outlive it.
ui::Form* formularioDe(VistaFormProceso& p_objVista) {
    auto* v = dynamic_cast<VistaProcesoForm*>(&p_objVista);
    return v ? &v->form() : nullptr;
}

}  // namespace torvalen
