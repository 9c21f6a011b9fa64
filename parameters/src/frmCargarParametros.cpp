/*
 * Builds one row of controls for each definition whose control field is TXT, SFC or PRI, and on
 * Aceptar writes what the rows show to the INI. Index 0 of each control name is a hidden model;
 * rows count from 1, and one index ties a row's label, entry and button together. The entry's tag
 * carries the parameter's name, through which the accept handler finds section and key again. The
 * owner sets strFicheroINI and colPlantillaForm before calling booCrearControles, then reads
 * booAceptar and the failed writes after the dialog.
 */
#include "frmCargarParametros.h"

#include <limits>

#include "Definiciones.h"
#include "FuncionesBasicas.h"
#include "Impresoras.h"
#include "rt/error.h"
#include "rt/text.h"
#include "ui/msgbox.h"

using namespace Definiciones;
using ui::Control;
using ui::ControlKind;
using Str = std::u16string;

namespace {

// Row n has its top at 300 + (n - 1) * 450, so the third row starts at 1200.
constexpr int32_t kPrimeraFila = 300;
constexpr int32_t kAltoFila = 450;
constexpr const char16_t* kFra = u"fra";
constexpr const char16_t* kLbl = u"lblEntradaTexto";
constexpr const char16_t* kTxt = u"txtEntradaParametro";
constexpr const char16_t* kCmd = u"cmdEscogerFichero";
constexpr const char16_t* kCbo = u"cboLista";

// Tops, heights and tab indexes are 16-bit integers.
int16_t i16(int32_t v) {
    // Raising 6 instead of letting the cast wrap makes a dialog with too many rows fail as a
    // whole, through the trap in booCrearControles.
    if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max()) rt::raise(6);
    return static_cast<int16_t>(v);
}

// Hands the control back so that creation, placing and one more property fit in a single
// expression.
Control& place(Control& c, int32_t left, int32_t top, int32_t width, int32_t height) {
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    return c;
}

// Our own pictures, drawn here: a folder on the file button and a sheet
// with a printed line as the dialog's icon.
ui::Picture carpeta() {
    ui::Picture p;
    p.width = p.height = 16;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The body covers rows 4 to 13 and the tab the two rows above it. Pixels are pushed
            // row by row, so y has to be the outer loop.
            const bool tab = y >= 2 && y < 4 && x >= 1 && x < 7;
            const bool body = y >= 4 && y < 14 && x >= 1 && x < 15;
            const bool edge = body && (y == 4 || y == 13 || x == 1 || x == 14);
            p.argb.push_back(edge ? 0xFF705010u : (body || tab) ? 0xFFF0C850u : 0x00000000u);
        }
    return p;
}

ui::Picture icono() {
    ui::Picture p;
    p.width = p.height = 32;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool sheet = x >= 6 && x < 26 && y >= 2 && y < 30;
            const bool edge = sheet && (x == 6 || x == 25 || y == 2 || y == 29);
            // Within rows 7 to 24, y % 4 == 3 holds for 7, 11, 15, 19 and 23: five printed lines,
            // each 14 pixels wide.
            const bool line = sheet && x >= 9 && x < 23 && y >= 7 && y < 25 && y % 4 == 3;
            p.argb.push_back(edge ? 0xFF203060u : line ? 0xFF3060C0u : sheet ? 0xFFFFFFFFu : 0x00000000u);
        }
    return p;
}

}  // namespace

frmCargarParametros::frmCargarParametros()
    : colPlantillaForm(rt::makeRef<rt::Collection>()), colValores(rt::makeRef<rt::Collection>()) {
    // Starts as false, so a form that was never accepted counts as cancelled.
    booAceptar = false;
    form_.caption = kCaption;
    form_.width = 10080;
    form_.height = 2460;
    form_.fixedBorder = true;
    form_.icon = icono();

    Control& titulo = place(form_.add(ControlKind::Label, u"lblTitulo"), 120, 120, 9825, 315);
    titulo.caption = kTitulo;
    titulo.border = true;
    titulo.alignment = ui::Align::Centre;
    titulo.font = ui::Font{u"Arial", 9.75, true};
    titulo.backColour = 0xFFFFC0;
    titulo.foreColour = 0x000000;
    place(form_.add(ControlKind::Frame, kFra), 120, 510, 8565, 1845);

    Control& lbl = place(form_.add(ControlKind::Label, kLbl, 0), 210, 360, 45, 195);
    lbl.autoSize = true;
    place(form_.add(ControlKind::TextBox, kTxt, 0), 3330, 300, 4605, 315);
    place(form_.add(ControlKind::Button, kCmd, 0), 7980, 300, 495, 315).picture = carpeta();
    place(form_.add(ControlKind::ComboList, kCbo, 0), 3330, 660, 4605, 315);
    for (const char16_t* name : {kLbl, kTxt, kCmd, kCbo}) form_.at(name, 0).container = kFra;

    Control& aceptar = place(form_.add(ControlKind::Button, u"cmdAceptar"), 8760, 1590, 1215, 375);
    aceptar.caption = u"Aceptar";
    aceptar.isDefault = true;
    aceptar.onClick = [this] { cmdAceptar_Click(); };
    Control& cancelar = place(form_.add(ControlKind::Button, u"cmdCancelar"), 8760, 2010, 1215, 375);
    cancelar.caption = u"Cancelar";
    cancelar.onClick = [this] { cmdCancelar_Click(); };
    // The close box cancels too.
    form_.onClose = [this] {
        booAceptar = false;
        return true;
    };
    form_.centre();
}

bool frmCargarParametros::booCrearControles() {
    return rt::trapLeave(
        false,
        [&] {
            // The models must be invisible: cmdAceptar_Click skips invisible entries, and a model
            // has no parameter name in its tag to look up.
            for (const char16_t* name : {kLbl, kTxt, kCmd, kCbo}) form_.at(name, 0).visible = false;
            int32_t top = kPrimeraFila;
            // i numbers only the rows shown, so a skipped definition leaves no gap; t is the next
            // free tab index.
            int32_t i = 1;
            int32_t t = 0;
            int32_t filas = 0;
            for (const rt::Variant& item : *colPlantillaForm) {
                const auto def = definicion(item);
                const Str control = campo(*def, kControl);
                if (control != u"TXT" && control != u"SFC" && control != u"PRI") continue;
                const int16_t index = i16(i);
                Control& lbl = form_.load(kLbl, index);
                lbl.caption = campo(*def, kEtiqueta) + u":";
                lbl.top = i16(top + 50);
                lbl.setTabIndex(i16(t));
                lbl.visible = true;
                // Whole: what the row shows is written back on Aceptar, and a
                // path cut to an ordinary read's 254 characters would be lost.
                const Str leido = FuncionesBasicas::INI_strLeerStringEntero(strFicheroINI, campo(*def, kSeccion),
                                                                            campo(*def, kClave), u"");
                if (control == u"PRI") {
                    Control& cbo = form_.load(kCbo, index);
                    cbo.tag = campo(*def, kNombre);
                    for (const Str& nombre : Impresoras::nombres()) cbo.addItem(nombre);
                    cbo.top = i16(top);
                    cbo.setTabIndex(i16(t + 1));
                    cbo.visible = true;
                    // The first printer is preselected and gives way only to an exact match with
                    // the stored name. A stored printer that is no longer installed is therefore
                    // replaced by the first one on Aceptar. The definition's default is not
                    // consulted for this kind of row.
                    if (!cbo.items.empty()) cbo.setListIndex(0);
                    if (!rt::Trim(leido).empty()) {
                        for (size_t k = 0; k < cbo.items.size(); ++k) {
                            if (cbo.items[k] == leido) {
                                cbo.setListIndex(static_cast<int32_t>(k));
                                break;
                            }
                        }
                    }
                    t += 2;
                } else {
                    Control& txt = form_.load(kTxt, index);
                    txt.tag = campo(*def, kNombre);
                    txt.top = i16(top);
                    txt.setTabIndex(i16(t + 1));
                    txt.visible = true;
                    // The read above uses an empty default so that a missing or blank entry can be
                    // told apart here and replaced by the definition's default; other text is
                    // shown untrimmed.
                    txt.setText(rt::Trim(leido).empty() ? campo(*def, kDefecto) : leido);
                    txt.onGotFocus = [this, index] { txtEntradaParametro_GotFocus(index); };
                    if (control == u"SFC") {
                        Control& cmd = form_.load(kCmd, index);
                        cmd.top = i16(top);
                        cmd.setTabIndex(i16(t + 2));
                        cmd.visible = true;
                        // The index is captured by value, so each button keeps its own row after
                        // the loop has moved on.
                        cmd.onClick = [this, index] { cmdEscogerFichero_Click(index); };
                        // A row takes one tab index for the label, one for the entry and, with
                        // SFC, one for the button: TXT, SFC and PRI in turn start at 0, 2 and 5.
                        t += 3;
                    } else {
                        t += 2;
                    }
                }
                ++i;
                top = i16(top + kAltoFila);
                ++filas;
            }
            // Three rows give 3 * 450 + 1400 = 2750, with Aceptar at 1410, Cancelar at 1860 and
            // the frame 1750 high. The 16-bit limit allows 69 rows (32450); 70 would need 32900
            // and raise 6.
            const int16_t alto = i16(filas * kAltoFila + 1400);
            form_.height = alto;
            form_.at(u"cmdAceptar").top = i16(alto - 1340);
            form_.at(u"cmdCancelar").top = i16(alto - 890);
            form_.at(kFra).height = i16(alto - 1000);
            form_.centre();
            return true;
        },
        [](const rt::ErrObject& e) { ui::MsgBox(e.Description, ui::vbOKCancel, u"booCrearControles"); });
}

// Accepting is set first and taken back if anything raises. Hiding is the last step, so after an
// error the form has not been hidden here, and entries already written stay in the INI.
void frmCargarParametros::cmdAceptar_Click() {
    if (!rt::resume([&] {
            booAceptar = true;
            fallidas_.clear();
            while (colValores->Count() > 0) colValores->Remove(1);
            for (Control* c : form_.controls()) {
                if (c->kind() != ControlKind::TextBox && c->kind() != ControlKind::ComboList) continue;
                if (!c->visible) continue;
                colValores->Add(c->text(), c->tag);
                const auto def = definicion(colPlantillaForm->Item(c->tag));
                // A result of 0 means the write was refused. It does not raise: the key is noted
                // and the remaining rows are still written, so the caller can name the first
                // failure.
                if (FuncionesBasicas::INI_intEscribirString(strFicheroINI, campo(*def, kSeccion), campo(*def, kClave),
                                                            c->text()) == 0)
                    fallidas_.push_back(campo(*def, kClave));
            }
            form_.hide();
        })) {
        booAceptar = false;
    }
}

void frmCargarParametros::cmdCancelar_Click() {
    booAceptar = false;
    form_.hide();
}

void frmCargarParametros::cmdEscogerFichero_Click(int16_t index) {
    ui::FileDialog cdlSeleccionarFichero;
    // Cleared first so that an empty name afterwards means no file was chosen, and the row keeps
    // its text.
    cdlSeleccionarFichero.FileName.clear();
    cdlSeleccionarFichero.Filter = u"*.*";
    cdlSeleccionarFichero.DialogTitle = u"Seleccione un Archivo";
    cdlSeleccionarFichero.ShowOpen();
    if (!cdlSeleccionarFichero.FileName.empty()) form_.at(kTxt, index).setText(cdlSeleccionarFichero.FileName);
}

// Selects the whole text on entry, so that typing replaces it.
void frmCargarParametros::txtEntradaParametro_GotFocus(int16_t index) { form_.at(kTxt, index).selectAll(); }
