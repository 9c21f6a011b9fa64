/*
 * Fits texts and numbers to fixed widths and follows a record's state as record types go by. The
 * functions neither call each other nor keep anything between calls; the state that
 * booMostrarRegistro moves belongs to its caller. Both width functions work inside rt::resume and
 * hand back whatever the result held when a step failed, normally an empty text.
 */
#include "recfmt/ModFunction.h"

#include "recfmt/Comun.h"
#include "rt/error.h"
#include "rt/text.h"
#include "ui/msgbox.h"

namespace recfmt::ModFunction {

namespace {
// Failures of these functions show a plain box with the library's title.
void cajaSimple() { ui::MsgBox(rt::Err().Description, ui::vbOKOnly, Str()); }
}  // namespace

// Without p_booCortar a longer text comes back whole, so the result may exceed the width: "ABCDEF"
// at 5 gives "ABCDE" when cutting, else all six characters.
Str strAjustarAncho(int16_t p_intAncho, const Str& p_strTexto, bool p_booCortar) {
    Str r;
    if (!rt::resume([&] {
            const int32_t largo = rt::Len(p_strTexto);
            if (largo == p_intAncho) {
                r = p_strTexto;
            } else if (largo > p_intAncho) {
                r = p_booCortar ? rt::Left(p_strTexto, p_intAncho) : p_strTexto;
            } else {
                r = p_strTexto + rt::Space(p_intAncho - largo);
            }
        }))
        cajaSimple();
    return r;
}

// Zero becomes all blanks, and a number that is too long keeps its leftmost characters: 12345 at
// width 3 gives "123". A failure shows no box.
Str strAlinearDerecha(int32_t p_lngValor, int32_t p_intAncho) {
    Str r;
    rt::resume([&] {
        Str n = p_lngValor == 0 ? Str() : texto(p_lngValor);
        if (rt::Len(n) > p_intAncho) {
            r = rt::Left(n, p_intAncho);
        } else {
            r = rt::Space(p_intAncho - rt::Len(n)) + n;
        }
    });
    return r;
}

// True means that the state has moved. Starting at " ", the types INI, R1, R1, FIR return true,
// true, false, true and end at " " again.
bool booMostrarRegistro(const Str& p_strTipo, Str& p_strEstado) {
    if (p_strEstado == u" ") {
        if (p_strTipo == u"INI") {
            p_strEstado = u"I";
            return true;
        }
        return false;
    }
    if (p_strEstado == u"I") {
        if (p_strTipo == u"INI" || p_strTipo == u"FIR") return false;
        p_strEstado = u"D";
        return true;
    }
    if (p_strEstado == u"D") {
        if (p_strTipo == u"INI") {
            p_strEstado = u"I";
            return true;
        }
        if (p_strTipo == u"FIR") {
            p_strEstado = u" ";
            return true;
        }
        return false;
    }
    return false;
}

}  // namespace recfmt::ModFunction
