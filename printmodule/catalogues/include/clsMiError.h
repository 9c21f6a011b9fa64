// One entry of the error catalogue: type and internal key, the external code
// the calling program sees, the group and the message text.
#pragma once

#include <string>

#include "rt/object.h"

namespace torvalen {

class clsMiError : public virtual rt::Object {
public:
    using Str = std::u16string;

    // The group is exactly "GRV".
    bool booGrave() const { return m_booGrave; }
    Str strDescripcion() const { return m_strDescripcion; }
    void strDescripcion(const Str& v) { m_strDescripcion = v; }
    void strGrupo(const Str& v) {
        m_strGrupo = v;
        m_booGrave = v == u"GRV";
    }
    void strTipo(const Str& v) { m_strTipo = v; }
    void strClave_Interna(const Str& v) { m_strClave_Interna = v; }
    void strClave_Externa(const Str& v) { m_strClave_Externa = v; }
    Str strTipo() const { return m_strTipo; }
    Str strGrupo() const { return m_strGrupo; }
    Str strClave_Interna() const { return m_strClave_Interna; }
    Str strClave_Externa() const { return m_strClave_Externa; }

private:
    Str m_strTipo;
    Str m_strClave_Interna;
    Str m_strClave_Externa;
    Str m_strGrupo;
    Str m_strDescripcion;
    bool m_booGrave = false;
};

}  // namespace torvalen
