/*
 * Loads a record layout from a table in a text file and serves its records by key or by 1-based
 * index. Each row describes one field, neighbouring rows with the same REGISTRO value form a
 * record, and field positions are worked out by adding up lengths. Field types are looked up in
 * the type list during the load, so that list must be set before booIniciar() for fields to get a
 * type.
 */
#include "clsFormato.h"

#include "clsManejadorTxt.h"
#include "errores_clase.h"
#include "rt/error.h"
#include "rt/number.h"

namespace torvalen {

using Str = std::u16string;

int16_t clsFormato::intNum_Registros() const {
    return m_colRegistros ? static_cast<int16_t>(m_colRegistros->Count()) : int16_t{0};
}

// An error is reported here and not passed on, so the load continues with the row that called for
// the record.
void clsFormato::AddRegistro(const rt::Ref<clsRegistroFormato>& registro, const Str& clave) {
    rt::trapLeave(
        false,
        [&] {
            m_colRegistros->Add(rt::Variant(registro), clave);
            registro->strClave(clave);
            return true;
        },
        [](const rt::ErrObject&) { detail::cajaError(u"[FORMAT10]AddRegistro"); });
}

bool clsFormato::booIniciar(const Str& p_strFichero, bool p_booCargarDescripcion) {
    // The old records go before the file is opened, so after a failed open the format is empty yet
    // marked as started.
    m_colRegistros = rt::makeRef<rt::Collection>();
    m_booIniciado = true;

    clsManejadorTxt tabla;
    if (!tabla.booIniciar(p_strFichero)) return false;
    const bool leida = rt::trapLeave(
        false,
        [&] {
            Str actual;
            int32_t fin = 0;
            while (tabla.LineaInput()) {
                const Str codigo = tabla.strValor_Campo(u"REGISTRO");
                // Only the previous row's key is compared, so the rows of one record must stand
                // together. A new key restarts the positions at 1.
                if (codigo != actual) {
                    AddRegistro(rt::makeRef<clsRegistroFormato>(), codigo);
                    actual = codigo;
                    fin = 0;
                }
                auto campo = rt::makeRef<clsCampoFormato>();
                // Each start is the previous end plus one: lengths 5 and 3 give positions 1 to 5
                // and 6 to 8.
                campo->lngPos_ini(fin + 1);
                fin = rt::CLng(static_cast<double>(fin) + tabla.dblValor_Campo(u"LONGITUD"));
                campo->lngPos_fin(fin);
                campo->strNombre(tabla.strValor_Campo(u"NOMBRE"));
                if (p_booCargarDescripcion) campo->strDescripcion(tabla.strValor_Campo(u"DESCRIPCION"));
                campo->objTipo(objTipo(tabla.strValor_Campo(u"TIPO")));
                campo->booEs_Vacio(tabla.strValor_Campo(u"VACIO") == u"S");
                campo->strValor(tabla.strValor_Campo(u"VALOR"));
                campo->lngContador(rt::CLng(tabla.dblValor_Campo(u"CONTADOR")));
                campo->booImprimible(tabla.strValor_Campo(u"IMPRIMIBLE") == u"S");
                campo->booTratable(tabla.strValor_Campo(u"TRATABLE") == u"S");
                campo->AsignarObligatoriedad(tabla.strValor_Campo(u"OBLIGATORIO"));
                m_colRegistros->Item(actual).objectAs<clsRegistroFormato>()->AddCampo(campo,
                                                                                     campo->strNombre());
            }
            return true;
        },
        [](const rt::ErrObject&) { detail::cajaError(u"[FORMAT10]booIniciar"); });
    // The trap turns an error into false, so this is reached after a broken load as well.
    tabla.Terminar();
    return leida;
}

rt::Ref<clsRegistroFormato> clsFormato::objRegistro_Clave(const Str& p_strClave) const {
    return rt::trapLeave<rt::Ref<clsRegistroFormato>>({}, [&]() -> rt::Ref<clsRegistroFormato> {
        if (!m_colRegistros || !m_colRegistros->Exists(p_strClave)) return {};
        return m_colRegistros->Item(p_strClave).objectAs<clsRegistroFormato>();
    });
}

// An index outside 1 to Count() gives null and raises nothing.
rt::Ref<clsRegistroFormato> clsFormato::objRegistro_Ind(int16_t p_intIndex) const {
    return rt::trapLeave<rt::Ref<clsRegistroFormato>>({}, [&]() -> rt::Ref<clsRegistroFormato> {
        if (!m_colRegistros || p_intIndex < 1 || p_intIndex > m_colRegistros->Count()) return {};
        return m_colRegistros->Item(static_cast<int32_t>(p_intIndex)).objectAs<clsRegistroFormato>();
    });
}

// A missing or empty type list gives null, which leaves the field without a type.
rt::Ref<clsTipoDato> clsFormato::objTipo(const Str& p_strClave) const {
    if (!m_objListaTipos || m_objListaTipos->intCount() == 0) return {};
    return m_objListaTipos->objTipo(p_strClave);
}

rt::Ref<rt::Collection> clsFormato::colTipos() const {
    if (!m_objListaTipos || m_objListaTipos->intCount() == 0) return {};
    return m_objListaTipos->colTipos();
}

}  // namespace torvalen
