/*
 * Reads and writes single INI keys through the platform's profile functions, with one shared error
 * box. Each call names its file, section and key, and nothing is kept between calls.
 */
#include "recfmt/ZEV_FINI.h"

#include "rt/error.h"
#include "rt/text.h"
#include "ui/msgbox.h"
#include "win/win.h"

namespace ZEV_FINI {

using Str = std::u16string;

namespace {
void mostrar(const rt::ErrObject& e) { ui::MsgBox(e.Description, ui::vbOKOnly); }
}  // namespace

Str strLeerValorINI(const Str& p_strFichero, const Str& p_strSeccion, const Str& p_strClave,
                    const Str& p_strDefecto) {
    // Declared outside the trap, so a failure still has a text to answer.
    Str resultado;
    rt::trapLeave(
        0,
        [&] {
            Str buffer(256, u' ');
            uint32_t n = win::GetPrivateProfileStringA(&p_strSeccion, &p_strClave, p_strDefecto, buffer, 256,
                                                      p_strFichero);
            // The count leaves out the closing null, so 256 places hold at most 255 characters; 0
            // leaves the result empty.
            if (n == 0) return 0;
            resultado = rt::Trim(rt::Left(buffer, n));
            return 0;
        },
        mostrar);
    return resultado;
}

bool EscribirValorINI(const Str& p_strFichero, const Str& p_strSeccion, const Str& p_strClave,
                      const Str& p_strValor) {
    return rt::trapLeave(
        false,
        [&] { return win::WritePrivateProfileStringA(&p_strSeccion, &p_strClave, &p_strValor, p_strFichero) != 0; },
        mostrar);
}

}  // namespace ZEV_FINI
