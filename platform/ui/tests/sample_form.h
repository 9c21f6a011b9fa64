// A dialog written on the forms layer as the system's dialogs are: its
// behaviour is this plain class; rows are made from hidden templates.
#pragma once

#include <utility>
#include <vector>

#include "rt/text.h"
#include "ui/forms.h"

namespace sample {

using ui::Control;
using ui::ControlKind;
using ui::Form;
using ui::Str;

// A 16 x 16 picture: a folder-coloured square with a dark edge.
inline ui::Picture folderPicture() {
    ui::Picture p;
    p.width = p.height = 16;
    // Pixels are appended row by row, so (x, y) lands at y * 16 + x: (3, 2) is element 35. The
    // outermost rows and columns, 60 of the 256 pixels, get the dark colour.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            p.argb.push_back(x == 0 || y == 0 || x == 15 || y == 15 ? 0xFF404000u : 0xFFE0C040u);
    return p;
}

// The constructor builds the whole form, run() shows it, and the caller then reads accepted and,
// if it is true, values. The button handlers hold this object's address, so it must stay where it
// was constructed.
class RowsDialog {
public:
    struct Row {
        Str kind;  // "TXT" text box, "SFC" text box and file button, "PRI" list
        Str caption;
    };

    RowsDialog(std::vector<Row> rows, std::vector<Str> printers) {
        form.caption = u"Filas ";
        form.width = 10080;
        form.height = 2460;
        Control& title = form.add(ControlKind::Label, u"lblTitulo");
        title.left = 120, title.top = 120, title.width = 9825, title.height = 315;
        title.caption = u"Impuesto sobre Transmisiones Patrimoniales";
        title.border = true;
        title.alignment = ui::Align::Centre;
        title.font = ui::Font{u"Arial", 9.75, true};
        title.backColour = 0xFFFFC0;
        title.foreColour = 0x000000;
        Control& fra = form.add(ControlKind::Frame, u"fra");
        fra.left = 120, fra.top = 510, fra.width = 8565, fra.height = 1845;

        // Index 0 of each control array is the template; the rows below load copies from index 1
        // upwards.
        Control& lbl = form.add(ControlKind::Label, u"lblEntradaTexto", 0);
        lbl.left = 210, lbl.top = 360, lbl.width = 45, lbl.height = 195;
        lbl.autoSize = true;
        Control& txt = form.add(ControlKind::TextBox, u"txtEntradaParametro", 0);
        txt.left = 3330, txt.top = 300, txt.width = 4605, txt.height = 315;
        Control& btn = form.add(ControlKind::Button, u"cmdEscogerFichero", 0);
        btn.left = 7980, btn.top = 300, btn.width = 495, btn.height = 315;
        btn.picture = folderPicture();
        Control& cbo = form.add(ControlKind::ComboList, u"cboLista", 0);
        cbo.left = 3330, cbo.top = 660, cbo.width = 4605, cbo.height = 315;
        for (Control* c : {&lbl, &txt, &btn, &cbo}) c->container = u"fra";

        Control& ok = form.add(ControlKind::Button, u"cmdAceptar");
        ok.left = 8760, ok.top = 1590, ok.width = 1215, ok.height = 375;
        ok.caption = u"Aceptar";
        ok.isDefault = true;
        ok.onClick = [this] { accept(); };
        Control& cancel = form.add(ControlKind::Button, u"cmdCancelar");
        cancel.left = 8760, cancel.top = 2010, cancel.width = 1215, cancel.height = 375;
        cancel.caption = u"Cancelar";
        cancel.isCancel = true;
        cancel.onClick = [this] {
            accepted = false;
            form.hide();
        };

        // Hiding the templates also keeps them out of values, since accept() skips controls that
        // are not visible.
        for (Control* c : {&lbl, &txt, &btn, &cbo}) c->visible = false;
        // top is the current row's position and t the next free tab index. Rows TXT, SFC, PRI get
        // tops 300, 750, 1200 and tab indexes 0-1, 2-4, 5-6.
        int32_t top = 300, t = 0;
        int16_t i = 1;
        for (const Row& r : rows) {
            Control& l = form.load(u"lblEntradaTexto", i);
            l.caption = r.caption + u":";
            l.top = top + 50;
            l.setTabIndex(t);
            l.visible = true;
            // Any kind but "PRI" gets a text box. Both arrays are indexed by row number, so each
            // may have gaps: TXT then PRI gives text box 1 and list 2.
            Control& input = form.load(r.kind == u"PRI" ? u"cboLista" : u"txtEntradaParametro", i);
            input.tag = u"A" + rt::fromUtf8(std::to_string(i));
            input.top = top;
            input.setTabIndex(t + 1);
            input.visible = true;
            if (r.kind == u"PRI") {
                for (const Str& p : printers) input.addItem(p);
                // With no printers the list is empty and has no item 0 to select.
                if (!input.items.empty()) input.setListIndex(0);
            } else {
                // The handler refers to the control itself, so the form must keep loaded controls
                // at a fixed address.
                input.onGotFocus = [&input] { input.selectAll(); };
            }
            t += 2;
            if (r.kind == u"SFC") {
                Control& b = form.load(u"cmdEscogerFichero", i);
                b.top = top;
                b.setTabIndex(t++);
                b.visible = true;
                // i is captured by value because the loop goes on to change it; it leads
                // chooseFile() to the text box of the same row.
                b.onClick = [this, i] { chooseFile(i); };
            }
            ++i;
            top += 450;
        }
        // Replaces the provisional sizes above. Three rows give height 2750, buttons at 1410 and
        // 1860, and a frame 1750 high, which holds the last row's box ending at 1515.
        form.height = static_cast<int32_t>(rows.size()) * 450 + 1400;
        ok.top = form.height - 1340;
        cancel.top = form.height - 890;
        fra.height = form.height - 1000;
        form.centre();
    }

    void run() { form.showModal(); }

    Form form;
    bool accepted = false;
    std::vector<std::pair<Str, Str>> values;  // tag, text, of each shown row

private:
    void accept() {
        accepted = true;
        // Cleared first so that accepting again does not append to the earlier answers.
        values.clear();
        for (Control* c : form.controls())
            if ((c->kind() == ControlKind::TextBox || c->kind() == ControlKind::ComboList) && c->visible)
                values.emplace_back(c->tag, c->text());
        form.hide();
    }

    void chooseFile(int16_t i) {
        ui::FileDialog d;
        // Starting from an empty name lets an empty result mean that nothing was chosen; the row's
        // text then stays as it was.
        d.FileName.clear();
        d.Filter = u"*.*";
        d.DialogTitle = u"Seleccione un Archivo";
        d.ShowOpen();
        if (!d.FileName.empty()) form.at(u"txtEntradaParametro", i).setText(d.FileName);
    }
};

}  // namespace sample
