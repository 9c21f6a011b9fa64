// The message catalogue (MEN_KX.TAB): per message key (column CLAVE,
// compared without case) its text in every language column of the table.
// It shows nothing and never raises.
#pragma once

#include <cstdint>
#include <string>

#include "rt/collection.h"
#include "rt/object.h"

namespace torvalen {

class clsMensajesLista : public virtual rt::Object {
public:
    using Str = std::u16string;

    // Entries held; 0 before the first booIniciar.
    int16_t intCount() const;
    // Loads the catalogue, from an empty one; a repeated key keeps its first
    // row.  True when the whole table was read.
    bool booIniciar(const Str& p_strFichero);
    // The text of the key in the language; "" when either is unknown.
    Str strMensaje(const Str& p_strClave, const Str& p_strIdioma = u"CAS") const;
    // The key in the first language, the separator, the key in the second.
    Str strMensajeBilingue(const Str& p_strClave, const Str& p_strIdioma1, const Str& p_strIdioma2,
                           const Str& p_strSeparador = u"/") const;

private:
    rt::Ref<rt::Collection> m_colMensajes;
    bool m_booIniciado = false;
};

}  // namespace torvalen
