/*
 * Loads the table of data types from a text file and finds a type by its external key or its
 * alias. Each line becomes a clsTipoDato, stored under its key, while a second collection leads
 * from alias to key. Types point back to the list for its grouped texts, so the list cuts those
 * links before it reloads or is destroyed.
 */
#include "clsTiposLista.h"

#include "FuncionesBasicas.h"
#include "clsManejadorTxt.h"
#include "errores_clase.h"
#include "rt/error.h"
#include "rt/number.h"

namespace torvalen {

using Str = std::u16string;

clsTiposLista::~clsTiposLista() { soltarTipos(); }

void clsTiposLista::soltarTipos() {
    if (!m_colTipos) return;
    // Also runs from the destructor, which an exception must not leave.
    rt::resume([&] {
        for (const rt::Variant& item : *m_colTipos) {
            const rt::Ref<clsTipoDato> tipo = item.objectAs<clsTipoDato>();
            // A type that has since been linked to another list keeps that link.
            if (tipo && tipo->objListaTipos() == this) tipo->objListaTipos(nullptr);
        }
    });
}

int16_t clsTiposLista::intCount() const {
    return m_colTipos ? static_cast<int16_t>(m_colTipos->Count()) : int16_t{0};
}

bool clsTiposLista::booIniciar(const Str& p_strFichero) {
    // Must come before the new collection is assigned, because afterwards the old types can no
    // longer be reached from here.
    soltarTipos();
    // Replaced before the file is opened, so a failed load leaves an empty list and not the
    // earlier types.
    m_colTipos = rt::makeRef<rt::Collection>();
    m_colAlias = rt::makeRef<rt::Collection>();

    clsManejadorTxt tabla;
    if (!tabla.booIniciar(p_strFichero)) return false;
    const bool leida = rt::trapLeave(
        false,
        [&] {
            // Only an exact "S" switches a flag on; an empty column means off.
            const auto flag = [&](const char16_t* columna) { return tabla.strValor_Campo(columna) == u"S"; };
            const auto numero = [&](const char16_t* columna) { return tabla.dblValor_Campo(columna); };
            while (tabla.LineaInput()) {
                auto tipo = rt::makeRef<clsTipoDato>();
                tipo->strAlias(tabla.strValor_Campo(u"ALIAS"));
                tipo->strClave_Externa(tabla.strValor_Campo(u"CLAVE_EXTERNA"));
                tipo->strClave_Interna(tabla.strValor_Campo(u"CLAVE_INTERNA"));
                tipo->booPF(flag(u"FISICO"));
                tipo->booPJ(flag(u"JURIDICO"));
                tipo->booVacio_es_valido(flag(u"VACIO_VALIDO"));
                tipo->booVal_Logica(flag(u"VAL_LOGICA"));
                tipo->strSigno(tabla.strValor_Campo(u"SIGNO"));
                tipo->intEnteros(rt::CInt(numero(u"NENTEROS")));
                tipo->booDecimal(flag(u"DECIMAL"));
                tipo->intDecimales(rt::CInt(numero(u"NDECIMALES")));
                tipo->lngMaximo(rt::CLng(numero(u"MAXIMO")));
                tipo->lngMinimo(rt::CLng(numero(u"MINIMO")));
                tipo->strAlineacion(tabla.strValor_Campo(u"ALINEACION"));
                tipo->strPrefijo(tabla.strValor_Campo(u"PREFIJO"));
                tipo->strSufijo(tabla.strValor_Campo(u"SUFIJO"));
                tipo->strSeparador(tabla.strValor_Campo(u"SEPARADOR"));
                // Works the other way round from the flags above: grouping is on unless the column
                // says "N".
                tipo->booAgrupar_Valores(tabla.strValor_Campo(u"AGRUPAR") != u"N");
                tipo->intEspaciar(rt::CInt(numero(u"ESPACIAR")));
                tipo->strValores_Validos(tabla.strValor_Campo(u"VALORES"));
                tipo->objListaTipos(this);
                AddTipo(tipo);
            }
            return true;
        },
        [](const rt::ErrObject&) { detail::cajaError(u"[TIPLIS10]booIniciar"); });
    // Reached after a reading error too, since the trap has already turned it into false. Types
    // read up to then stay in the list.
    tabla.Terminar();
    return leida;
}

void clsTiposLista::AddTipo(const rt::Ref<clsTipoDato>& tipo) {
    rt::trapLeave(
        false,
        [&] {
            m_colTipos->Add(rt::Variant(tipo), tipo->strClave_Externa());
            // Runs after the type is stored, so a type whose Add raised an error gets no alias.
            // The alias holds the key, not the type.
            if (!FuncionesBasicas::booStrVacio(tipo->strAlias()))
                m_colAlias->Add(rt::Variant(tipo->strClave_Externa()), tipo->strAlias());
            return true;
        },
        [](const rt::ErrObject&) { detail::cajaError(u"[TIPLIS10]AddTipo"); });
}

rt::Ref<clsTipoDato> clsTiposLista::objTipo(const Str& p_strClave) const {
    return rt::trapLeave<rt::Ref<clsTipoDato>>(
        {},
        [&]() -> rt::Ref<clsTipoDato> {
            if (!m_colTipos) return {};
            // The key is tried first, so it wins over an equal alias of another type.
            if (m_colTipos->Exists(p_strClave)) return m_colTipos->Item(p_strClave).objectAs<clsTipoDato>();
            return objTipoAlias(p_strClave);
        },
        [](const rt::ErrObject&) { detail::cajaError(u"[TIPLIS10]objTipo"); });
}

rt::Ref<clsTipoDato> clsTiposLista::objTipoAlias(const Str& p_strAlias) const {
    return rt::trapLeave<rt::Ref<clsTipoDato>>({}, [&]() -> rt::Ref<clsTipoDato> {
        if (!m_colTipos || !m_colAlias || !m_colAlias->Exists(p_strAlias)) return {};
        const Str clave = m_colAlias->Item(p_strAlias).toStr();
        // An alias whose key is not in the list gives an empty reference, not an error.
        if (!m_colTipos->Exists(clave)) return {};
        return m_colTipos->Item(clave).objectAs<clsTipoDato>();
    });
}

}  // namespace torvalen
