/*
 * Loads the error catalogue row by row through clsManejadorTxt into a keyed collection and looks
 * single entries up in it. objError answers only after a complete load, while intCount also counts
 * the rows of a load that stopped halfway.
 */
#include "clsListaErrores.h"

#include "clsManejadorTxt.h"
#include "rt/error.h"

namespace torvalen {

bool clsListaErrores::booIniciar(const Str& p_strFichero) {
    m_colErrores = rt::makeRef<rt::Collection>();
    m_booIniciado = true;
    m_booCargado = false;

    clsManejadorTxt tabla;
    if (!tabla.booIniciar(p_strFichero)) return false;
    // A repeated key, or any other fault, stops the load at that row.
    rt::resume([&] {
        while (tabla.LineaInput()) {
            auto error = rt::makeRef<clsMiError>();
            error->strTipo(tabla.strValor_Campo(u"TIPO"));
            error->strClave_Interna(tabla.strValor_Campo(u"CLV_INTERNA"));
            error->strClave_Externa(tabla.strValor_Campo(u"CLV_EXTERNA"));
            error->strGrupo(tabla.strValor_Campo(u"GRUPO"));
            error->strDescripcion(tabla.strValor_Campo(u"DESCRIPCION"));
            // The key is the type directly followed by the internal key: "E" and "102" are found
            // as "E102", which is the form objError expects.
            m_colErrores->Add(rt::Variant(error), error->strTipo() + error->strClave_Interna());
        }
        // Reached only when the loop ran to its end; an error in any row jumps past it.
        m_booCargado = true;
    });
    tabla.Terminar();
    return m_booCargado;
}

int16_t clsListaErrores::intCount() const {
    if (!m_booIniciado || !m_colErrores) return 0;
    return static_cast<int16_t>(m_colErrores->Count());
}

rt::Ref<clsMiError> clsListaErrores::objError(const Str& p_strClave) {
    m_booFound = false;
    if (!m_booCargado || !m_colErrores->Exists(p_strClave)) return {};
    rt::Ref<clsMiError> error = rt::trapLeave<rt::Ref<clsMiError>>(
        {}, [&] { return m_colErrores->Item(p_strClave).objectAs<clsMiError>(); });
    m_booFound = static_cast<bool>(error);
    return error;
}

}  // namespace torvalen
