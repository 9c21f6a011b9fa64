// Texts in the order they were added, each filed under a code and found again
// by it (codes exactly as passed, compared without case).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rt/collection.h"
#include "rt/object.h"

namespace torvalen {

class clsListaStrings : public virtual rt::Object {
public:
    using Str = std::u16string;

    clsListaStrings();

    // The code is in the list (sets booFound as strString does).
    bool booExiste(const Str& p_strCodigo);
    // The last lookup found its code.
    bool booFound() const { return m_booFound; }
    // Replaces the contents with the rows (CODIGO, DESCRIPCION) of a "|"
    // table; false when it cannot be opened.
    bool booIniciar(const Str& p_strFichero);
    // Texts appended, duplicates of a code included.
    int16_t intCount() const { return static_cast<int16_t>(m_strTextos.size()); }
    // The text filed under the code; "" for a blank or unknown code.
    Str strString(const Str& p_strCodigo);
    // Appends the text and files it under the code.  False with nothing added
    // for a blank code; false for a code already filed, whose first text
    // stays the one found although the new one is appended and counted.
    bool booAddString(const Str& p_strCodigo, const Str& p_strTexto);

private:
    std::vector<Str> m_strTextos;
    // Code -> 1-based position in m_strTextos.
    rt::Ref<rt::Collection> m_colIndice;
    bool m_booFound = false;
};

}  // namespace torvalen
