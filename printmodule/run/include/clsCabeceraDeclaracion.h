// Header of the return in process: its references.
#pragma once

#include <string>

#include "rt/object.h"

namespace torvalen {

class clsCabeceraDeclaracion : public virtual rt::Object {
public:
    using Str = std::u16string;

    Str strReferencia_Interna() const { return m_strReferencia_Interna; }
    void strReferencia_Interna(const Str& p_strReferencia) { m_strReferencia_Interna = p_strReferencia; }
    Str strReferencia_Impresion() const { return m_strReferencia_Impresion; }
    void strReferencia_Impresion(const Str& p_strReferencia) { m_strReferencia_Impresion = p_strReferencia; }
    // Nothing in the print module sets it.
    Str strReferencia_Externa() const { return m_strReferencia_Externa; }
    void strReferencia_Externa(const Str& p_strReferencia) { m_strReferencia_Externa = p_strReferencia; }

private:
    Str m_strReferencia_Interna;
    Str m_strReferencia_Impresion;
    Str m_strReferencia_Externa;
};

}  // namespace torvalen
