/*
 * Describes one field of a record layout: where it starts and ends, its default value and when it
 * must be filled in. The obligation code is parsed once into field and value pairs, and the two
 * condition getters read those pairs by a 1-based number through one shared lookup. Parsing errors
 * are reported on the spot and do not reach the caller.
 */
#include "clsCampoFormato.h"

#include "FuncionesBasicas.h"
#include "errores_clase.h"
#include "rt/error.h"
#include "rt/text.h"

namespace torvalen {

using Str = std::u16string;

Str clsCampoFormato::strDescripcion() const {
    return m_strDescripcion.empty() ? m_strNombre : m_strDescripcion;
}

// The length follows whichever end is set last: 11 to 15 gives 5. While the end lies before the
// start, the earlier length is kept.
void clsCampoFormato::lngPos_ini(int32_t p_lngPos_ini) {
    m_lngPos_ini = p_lngPos_ini;
    if (m_lngPos_fin >= m_lngPos_ini) m_lngLongitud = m_lngPos_fin - m_lngPos_ini + 1;
}

void clsCampoFormato::lngPos_fin(int32_t p_lngPos_fin) {
    m_lngPos_fin = p_lngPos_fin;
    if (m_lngPos_fin >= m_lngPos_ini) m_lngLongitud = m_lngPos_fin - m_lngPos_ini + 1;
}

// The empty flag wins over a stored value. A value starting with a bracket yields only what the
// brackets enclose, so "[12]x" gives "12", and an unclosed bracket gives an empty string. With no
// stored value the result is Null for a counter of 0 or less and Empty for a positive one.
rt::Variant clsCampoFormato::strValor_Defecto() const {
    if (m_booEs_Vacio) return rt::Variant(Str());
    if (!m_strValor.empty()) {
        if (m_strValor[0] != u'[') return rt::Variant(m_strValor);
        const size_t cierre = m_strValor.find(u']');
        if (cierre == Str::npos) return rt::Variant(Str());
        return rt::Variant(m_strValor.substr(1, cierre - 1));
    }
    if (m_lngContador <= 0) return rt::Variant::Null();
    return rt::Variant();
}

// "S" makes the field mandatory, while "C", one separator and a list make it conditional. Each
// step is trapped by itself, so a failure in one does not stop the next.
void clsCampoFormato::AsignarObligatoriedad(const Str& p_obligatorio) {
    const auto paso = [](auto&& cuerpo) {
        if (!rt::resume(cuerpo)) detail::cajaError(u"[FORCAM10]AsignarObligatoriedad");
    };
    paso([&] { m_booObligatorio_Condicionado = false; });
    paso([&] { m_booObligatorio = p_obligatorio == u"S"; });
    if (p_obligatorio.size() < 2 || p_obligatorio[0] != u'C') return;
    // The second character separates and is not read.
    paso([&] {
        if (AsignarCondiciones(p_obligatorio.substr(2))) m_booObligatorio_Condicionado = true;
    });
}

// Colons part the conditions and commas part the values of one field: "A=1,2:B" becomes (A,1),
// (A,2) and (B, empty).
bool clsCampoFormato::AsignarCondiciones(const Str& lista) {
    return rt::trapLeave(
        false,
        [&] {
            m_condiciones.clear();
            const auto anadir = [&](const Str& campo, const Str& valor) {
                // The getters take an int16_t number, so a pair past 32767 could not be asked for;
                // error 6 is overflow.
                if (m_condiciones.size() >= 32767) rt::raise(6);
                m_condiciones.emplace_back(campo, valor);
            };
            std::vector<Str> piezas;
            const int16_t n = FuncionesBasicas::intTrocear(lista, u":", piezas);
            for (int16_t i = 0; i < n; ++i) {
                const Str& pieza = piezas[static_cast<size_t>(i)];
                const size_t igual = pieza.find(u'=');
                if (igual == Str::npos) {
                    anadir(pieza, Str());
                    continue;
                }
                const Str campo = pieza.substr(0, igual);
                std::vector<Str> valores;
                const int16_t m = FuncionesBasicas::intTrocear(pieza.substr(igual + 1), u",", valores);
                for (int16_t j = 0; j < m; ++j) anadir(campo, valores[static_cast<size_t>(j)]);
            }
            return true;
        },
        [](const rt::ErrObject&) { detail::cajaError(u"[FORCAM10]AsignarCondiciones"); });
}

// The pointer leads into the vector, so it holds only until the conditions are parsed again. A
// number above the count gives null without a report.
const std::pair<Str, Str>* clsCampoFormato::condicion(int16_t n, const char16_t* operacion) const {
    if (m_condiciones.empty()) return nullptr;
    if (n <= 0) {
        // Position 0 or less of the condition list: subscript out of range.
        rt::resume([] { rt::raise(9); });
        detail::cajaError(Str(u"[FORCAM10]") + operacion);
        return nullptr;
    }
    if (static_cast<size_t>(n) > m_condiciones.size()) return nullptr;
    return &m_condiciones[static_cast<size_t>(n) - 1];
}

Str clsCampoFormato::strCampo_Condicion(int16_t p_intNum_Condicion) const {
    const auto* c = condicion(p_intNum_Condicion, u"strCampo_Condicion");
    return c ? c->first : Str();
}

Str clsCampoFormato::strValor_Condicion(int16_t p_intNum_Condicion) const {
    const auto* c = condicion(p_intNum_Condicion, u"strValor_Condicion");
    return c ? c->second : Str();
}

}  // namespace torvalen
