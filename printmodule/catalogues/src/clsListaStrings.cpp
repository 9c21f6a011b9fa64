/*
 * Keeps texts by code in two structures that work together: a vector with the texts in order of
 * arrival, and a collection that maps each code to a position in it. strString goes through both
 * and leaves its verdict in m_booFound, which booExiste passes on.
 */
#include "clsListaStrings.h"

#include "clsManejadorTxt.h"
#include "rt/error.h"
#include "rt/text.h"

namespace torvalen {

clsListaStrings::clsListaStrings() : m_colIndice(rt::makeRef<rt::Collection>()) {}

bool clsListaStrings::booAddString(const Str& p_strCodigo, const Str& p_strTexto) {
    if (rt::Trim(p_strCodigo).empty()) return false;
    m_strTextos.push_back(p_strTexto);
    if (m_colIndice->Exists(p_strCodigo)) return false;
    return rt::trapLeave(false, [&] {
        // The size after the push is the position counted from 1. With the codes A, A, B the index
        // holds A at 1 and B at 3, since the repeated A took a place in the vector but no entry.
        m_colIndice->Add(rt::Variant(static_cast<int32_t>(m_strTextos.size())), p_strCodigo);
        return true;
    });
}

std::u16string clsListaStrings::strString(const Str& p_strCodigo) {
    // Every lookup decides booFound anew, so a blank code never reads as found.
    m_booFound = false;
    if (rt::Trim(p_strCodigo).empty() || m_strTextos.empty()) return {};
    if (!m_colIndice->Exists(p_strCodigo)) return {};
    return rt::trapLeave<Str>({}, [&] {
        const int32_t pos = m_colIndice->Item(p_strCodigo).toLong();
        Str texto = m_strTextos.at(static_cast<size_t>(pos) - 1);
        m_booFound = true;
        return texto;
    });
}

bool clsListaStrings::booExiste(const Str& p_strCodigo) {
    if (m_strTextos.empty()) {
        m_booFound = false;
        return false;
    }
    // Called for its effect on m_booFound; the text is dropped.
    strString(p_strCodigo);
    return m_booFound;
}

bool clsListaStrings::booIniciar(const Str& p_strFichero) {
    return rt::trapLeave(false, [&] {
        // The old list goes before the file is opened, so a failed open leaves an empty list.
        m_strTextos.clear();
        m_colIndice = rt::makeRef<rt::Collection>();
        clsManejadorTxt tabla;
        if (!tabla.booIniciar(p_strFichero)) return false;
        while (tabla.LineaInput())
            booAddString(tabla.strValor_Campo(u"CODIGO"), tabla.strValor_Campo(u"DESCRIPCION"));
        tabla.Terminar();
        return true;
    });
}

}  // namespace torvalen
