// A set of record layouts loaded from one *.FMT table, keyed by record code
// (compared without case) in table order.  The set owns its layouts; the
// data-type list is shared and set from outside before the load.
#pragma once

#include <cstdint>
#include <string>

#include "clsRegistroFormato.h"
#include "clsTiposLista.h"
#include "rt/collection.h"
#include "rt/object.h"

namespace torvalen {

class clsFormato : public virtual rt::Object {
public:
    using Str = std::u16string;

    clsFormato() = default;

    // The list in which the TIPO column is looked up.
    void objListaTipos(const rt::Ref<clsTiposLista>& p_objListaTipos) { m_objListaTipos = p_objListaTipos; }
    int16_t intNum_Registros() const;
    // True from the first booIniciar on, whatever its outcome.
    bool booIniciado() const { return m_booIniciado; }
    // Loads the table into new layouts: the rows of a code are consecutive,
    // each field starts one column after the one before it.  False without
    // a message when the file cannot be opened; false with the class error
    // box when a row cannot be read (the layouts read so far stay).  A code
    // that comes back after another, and a name twice in a layout, are
    // refused with their boxes and the load goes on.
    bool booIniciar(const Str& p_strFichero, bool p_booCargarDescripcion = false);
    // None before the first load and for an unknown code.
    rt::Ref<clsRegistroFormato> objRegistro_Clave(const Str& p_strClave) const;
    // None without a list or while it holds no types, and for an unknown key.
    rt::Ref<clsTipoDato> objTipo(const Str& p_strClave) const;
    rt::Ref<rt::Collection> colTipos() const;
    // None before the first load or out of range.
    rt::Ref<clsRegistroFormato> objRegistro_Ind(int16_t p_intIndex) const;

private:
    void AddRegistro(const rt::Ref<clsRegistroFormato>& registro, const Str& clave);

    bool m_booIniciado = false;
    rt::Ref<rt::Collection> m_colRegistros;
    rt::Ref<clsTiposLista> m_objListaTipos;
};

}  // namespace torvalen
