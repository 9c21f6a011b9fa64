// The error catalogue (ERR_KX.TAB): every logical error a run can report,
// filed under its type followed by its internal key ("G16"), compared without
// case.  It shows nothing and never raises.
#pragma once

#include <cstdint>
#include <string>

#include "clsMiError.h"
#include "rt/collection.h"
#include "rt/object.h"

namespace torvalen {

class clsListaErrores : public virtual rt::Object {
public:
    using Str = std::u16string;

    // The whole table was read without a fault.
    bool booCargado() const { return m_booCargado; }
    // The last objError found its key.
    bool booFound() const { return m_booFound; }
    // Loads the catalogue; false when the file cannot be read or a key
    // repeats (the entries before it stay, but objError answers none).
    bool booIniciar(const Str& p_strFichero);
    // Entries held; 0 before the first booIniciar.
    int16_t intCount() const;
    // The entry of a key; none while the table is not loaded or when the key
    // is not filed.
    rt::Ref<clsMiError> objError(const Str& p_strClave);

private:
    rt::Ref<rt::Collection> m_colErrores;
    bool m_booIniciado = false;
    bool m_booCargado = false;
    bool m_booFound = false;
};

}  // namespace torvalen
