/*
 * Holds the value records of one data set, keyed by the datum's counter written as text. The list
 * needs a name from booActivar() before it reports a count or finds records, and an active list
 * refuses a second activation.
 */
#include "clsListaValorDatos.h"

#include <cmath>

#include "FuncionesBasicas.h"
#include "errores_clase.h"
#include "rt/clock.h"
#include "rt/error.h"

namespace torvalen {

using Str = std::u16string;

bool clsListaValorDatos::booActivar(const Str& p_strNombre) {
    if (booActivo() || FuncionesBasicas::booStrVacio(p_strNombre)) return false;
    return rt::trapLeave(false, [&] {
        // Rnd() is below 1, so the number runs from 1 to 99999; a draw of 0.00042 gives 42, padded
        // to "00042".
        const auto n = static_cast<int64_t>(std::floor(rt::Rnd() * 99999)) + 1;
        m_strClave = FuncionesBasicas::strAlinNumeroDer(detail::texto(n), 5, u"0");
        m_strNombre = p_strNombre;
        return true;
    });
}

rt::Ref<rt::Collection> clsListaValorDatos::colValores(bool p_booCrear) {
    if (!m_colValores && p_booCrear) m_colValores = rt::makeRef<rt::Collection>();
    return m_colValores;
}

int16_t clsListaValorDatos::intCount() const {
    if (!booActivo() || !m_colValores) return 0;
    return static_cast<int16_t>(m_colValores->Count());
}

rt::Ref<clsValorDato> clsListaValorDatos::objAddNuevoValorDato(int16_t p_intContador) {
    return rt::trapLeave<rt::Ref<clsValorDato>>({}, [&] {
        auto valor = rt::makeRef<clsValorDato>();
        // The key is text because a numeric argument to Item() selects by position.
        colValores(true)->Add(rt::Variant(valor), detail::texto(p_intContador));
        return valor;
    });
}

rt::Ref<clsValorDato> clsListaValorDatos::objValor_Contador(int16_t p_intContador) const {
    return rt::trapLeave<rt::Ref<clsValorDato>>({}, [&]() -> rt::Ref<clsValorDato> {
        const Str clave = detail::texto(p_intContador);
        // Asking Exists() first lets a datum without a record give null without raising an error.
        if (!booActivo() || !m_colValores || !m_colValores->Exists(clave)) return {};
        return m_colValores->Item(clave).objectAs<clsValorDato>();
    });
}

}  // namespace torvalen
