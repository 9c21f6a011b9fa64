/*
 * Joins the items of a collection into one brace list and reads such a list back. The reader goes
 * through the text once, one character at a time, and its state decides what a brace or a comma
 * means there. Both directions run inside a trap, so a caller gets a plain answer and no error
 * passes through.
 */
#include "recfmt/Q_FICHEROS_ESPECIALES.h"

#include "rt/error.h"
#include "rt/text.h"
#include "ui/msgbox.h"

namespace Q_FICHEROS_ESPECIALES {

using Str = std::u16string;

Str strComponerRegistroLlaves(rt::Collection& p_colItems) {
    return rt::trapLeave(
        Str(),
        [&] {
            Str texto;
            for (const rt::Variant& item : p_colItems) {
                // Even a blank first item leaves "{}" in the text, so an empty text here means
                // that no item came before.
                if (!texto.empty()) texto += u',';
                texto += u'{';
                texto += rt::Trim(item.toStr());
                texto += u'}';
            }
            return texto;
        },
        [](const rt::ErrObject& e) { ui::MsgBox(e.Description, ui::vbInformation, u"Componer Registro"); });
}

bool booDescomponerRegistroLlaves(const Str& p_strRegistro, rt::Collection& p_colItems) {
    return rt::trapLeave(
        false,
        [&] {
            while (p_colItems.Count() > 0) p_colItems.Remove(rt::Variant(1));
            // Before, inside and after an item. Text outside the braces is passed over:
            // "x{a}y,{b}" gives a and b.
            enum { Antes, Dentro, Despues } estado = Antes;
            Str item;
            for (char16_t c : p_strRegistro) {
                switch (estado) {
                case Antes:
                    if (c == u'{') {
                        estado = Dentro;
                        item.clear();
                    }
                    break;
                case Dentro:
                    if (c == u'}') {
                        p_colItems.Add(rt::Variant(rt::Trim(item)));
                        estado = Despues;
                    } else {
                        item += c;
                    }
                    break;
                case Despues:
                    if (c == u',') estado = Antes;
                    break;
                }
            }
            return true;
        },
        [](const rt::ErrObject& e) { ui::MsgBox(e.Description, ui::vbInformation, u"Descomponer Registro"); });
}

}  // namespace Q_FICHEROS_ESPECIALES
