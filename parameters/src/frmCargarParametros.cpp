#include "frmCargarParametros.h"

#include <limits>

#include "Definiciones.h"
#include "FuncionesBasicas.h"
#include "Impresoras.h"
#include "rt/error.h"
#include "rt/text.h"
#include "ui/msgbox.h"

using namespace Definiciones;

namespace {

constexpr int32_t kPrimeraFila = 300;
constexpr int32_t kAltoFila = 450;

// Tops, heights and tab indexes are 16-bit integers.
int16_t i16(int32_t v) {
    if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max()) rt::raise(6);
    return static_cast<int16_t>(v);
}

frmCargarParametros::Geometria at(frmCargarParametros::Geometria plantilla, int32_t top) {
    plantilla.top = i16(top);
    return plantilla;
}

}  // namespace

frmCargarParametros::frmCargarParametros()
    : colPlantillaForm(rt::makeRef<rt::Collection>()), colValores(rt::makeRef<rt::Collection>()) {}

bool frmCargarParametros::booCrearControles() {
    return rt::trapLeave(
        false,
        [&] {
            filas_.clear();
            int32_t top = kPrimeraFila;
            int32_t t = 0;
            int32_t filas = 0;
            for (const rt::Variant& item : *colPlantillaForm) {
                const auto def = definicion(item);
                const Str control = campo(*def, kControl);
                if (control != u"TXT" && control != u"SFC" && control != u"PRI") continue;
                Fila f;
                f.tipo = control;
                f.lblEntradaTexto.caption = campo(*def, kEtiqueta) + u":";
                f.lblEntradaTexto.pos = at(kLblEntradaTexto, top + 50);
                f.lblEntradaTexto.tabIndex = i16(t);
                f.lblEntradaTexto.visible = true;
                const Str leido = FuncionesBasicas::INI_strLeerString(strFicheroINI, campo(*def, kSeccion),
                                                                      campo(*def, kClave), u"");
                if (control == u"PRI") {
                    Lista l;
                    l.tag = campo(*def, kNombre);
                    l.items = Impresoras::nombres();
                    l.pos = at(kCboLista, top);
                    l.tabIndex = i16(t + 1);
                    l.visible = true;
                    if (!l.items.empty()) l.listIndex = 0;
                    if (!rt::Trim(leido).empty()) {
                        for (size_t k = 0; k < l.items.size(); ++k) {
                            if (l.items[k] == leido) {
                                l.listIndex = static_cast<int32_t>(k);
                                break;
                            }
                        }
                    }
                    f.cboLista = std::move(l);
                    t += 2;
                } else {
                    CajaTexto c;
                    c.tag = campo(*def, kNombre);
                    c.pos = at(kTxtEntradaParametro, top);
                    c.tabIndex = i16(t + 1);
                    c.visible = true;
                    c.text = rt::Trim(leido).empty() ? campo(*def, kDefecto) : leido;
                    f.txtEntradaParametro = std::move(c);
                    if (control == u"SFC") {
                        Control b;
                        b.pos = at(kCmdEscogerFichero, top);
                        b.tabIndex = i16(t + 2);
                        b.visible = true;
                        f.cmdEscogerFichero = b;
                        t += 3;
                    } else {
                        t += 2;
                    }
                }
                filas_.push_back(std::move(f));
                i16(static_cast<int32_t>(filas_.size()) + 1);  // the next element index
                top = i16(top + kAltoFila);
                ++filas;
            }
            height_ = i16(filas * kAltoFila + 1400);
            aceptar_.top = i16(height_ - 1340);
            cancelar_.top = i16(height_ - 890);
            fra_.height = i16(height_ - 1000);
            return true;
        },
        [](const rt::ErrObject& e) { ui::MsgBox(e.Description, ui::vbOKCancel, u"booCrearControles"); });
}

void frmCargarParametros::cmdAceptar_Click() {
    if (!rt::resume([&] {
            booAceptar = true;
            fallidas_.clear();
            while (colValores->Count() > 0) colValores->Remove(1);
            auto escribir = [&](const Str& tag, const Str& text) {
                colValores->Add(text, tag);
                const auto def = definicion(colPlantillaForm->Item(tag));
                if (FuncionesBasicas::INI_intEscribirString(strFicheroINI, campo(*def, kSeccion),
                                                            campo(*def, kClave), text) == 0)
                    fallidas_.push_back(campo(*def, kClave));
            };
            for (const Fila& f : filas_) {
                if (f.txtEntradaParametro && f.txtEntradaParametro->visible)
                    escribir(f.txtEntradaParametro->tag, f.txtEntradaParametro->text);
                if (f.cboLista && f.cboLista->visible) escribir(f.cboLista->tag, f.cboLista->text());
            }
            visible_ = false;
        })) {
        booAceptar = false;
    }
}

void frmCargarParametros::cmdCancelar_Click() {
    booAceptar = false;
    visible_ = false;
}

frmCargarParametros::Fila& frmCargarParametros::fila(int16_t index) {
    if (index < 1 || static_cast<size_t>(index) > filas_.size()) rt::raise(340);
    return filas_[static_cast<size_t>(index) - 1];
}

void frmCargarParametros::cmdEscogerFichero_Click(int16_t index) {
    Fila& f = fila(index);
    if (!f.txtEntradaParametro || !dialogoAbrir_) return;
    const Str nombre = dialogoAbrir_(u"*.*", u"Seleccione un Archivo");
    if (!nombre.empty()) f.txtEntradaParametro->text = nombre;
}

void frmCargarParametros::txtEntradaParametro_GotFocus(int16_t index) {
    Fila& f = fila(index);
    if (!f.txtEntradaParametro) return;
    f.txtEntradaParametro->selStart = 0;
    f.txtEntradaParametro->selLength = rt::Len(f.txtEntradaParametro->text);
}

void frmCargarParametros::setTexto(int16_t index, const Str& text) {
    Fila& f = fila(index);
    if (f.txtEntradaParametro) f.txtEntradaParametro->text = text;
}

void frmCargarParametros::setListIndex(int16_t index, int32_t listIndex) {
    Fila& f = fila(index);
    if (!f.cboLista) return;
    if (listIndex < -1 || listIndex >= static_cast<int32_t>(f.cboLista->items.size())) rt::raise(380);
    f.cboLista->listIndex = listIndex;
}
