/*
 * Keeps the text of one data item beside a list of values, one per sub-item. intAddValor writes to
 * the list and brings m_strValor up to date, strValor reads one or the other, and Vaciar drops
 * both. Sub-items count from 0 but the collection from 1, hence the added one. The list stays null
 * until a first add or a call that asks for its creation.
 */
#include "clsValorDato.h"

#include "rt/error.h"

namespace torvalen {

using Str = std::u16string;

namespace {
constexpr int32_t kObjetoNoEstablecido = 91;
}

int16_t clsValorDato::intNumValores() const {
    return m_colStrValores ? static_cast<int16_t>(m_colStrValores->Count()) : int16_t{0};
}

rt::Ref<rt::Collection> clsValorDato::colStrValores(bool p_booCrear) {
    if (!m_colStrValores && p_booCrear) m_colStrValores = rt::makeRef<rt::Collection>();
    return m_colStrValores;
}

Str clsValorDato::strValor(std::optional<int16_t> p_intSubPartida) const {
    if (!p_intSubPartida) return m_strValor;
    const int32_t posicion = int32_t{*p_intSubPartida} + 1;
    if (!m_colStrValores || posicion < 1 || posicion > m_colStrValores->Count()) return {};
    return rt::trapLeave<Str>({}, [&] { return m_colStrValores->Item(posicion).toStr(); });
}

// Answers 0 for a new entry, 2 for a replaced one and 200 when an error is trapped; a negative
// sub-item stores nothing and answers 0. Sub-item 2 on an empty list first adds two empty texts,
// then lands at position 3.
int16_t clsValorDato::intAddValor(const Str& p_strValor, const clsTipoDato* p_objTipo_Mem,
                                  int16_t p_intSubPartida, std::optional<bool> p_booUnico) {
    return rt::trapLeave(int16_t{200}, [&] {
        if (p_intSubPartida < 0) return int16_t{0};
        const bool unico = p_booUnico.value_or(p_intSubPartida == 0);
        const rt::Ref<rt::Collection> valores = colStrValores(true);
        while (valores->Count() < p_intSubPartida) valores->Add(rt::Variant(Str()));
        int16_t respuesta = 0;
        const int32_t posicion = int32_t{p_intSubPartida} + 1;
        if (valores->Count() > p_intSubPartida) {
            valores->Remove(posicion);
            respuesta = 2;
        }
        if (valores->Count() == p_intSubPartida)
            valores->Add(rt::Variant(p_strValor));
        else
            valores->Add(rt::Variant(p_strValor), std::nullopt, rt::Variant(posicion));
        if (unico) m_strValor = p_strValor;
        // From two entries on, the merged text replaces whatever unico has just stored.
        if (valores->Count() > 1) {
            if (!p_objTipo_Mem) rt::raise(kObjetoNoEstablecido);
            m_strValor = p_objTipo_Mem->strValorAgrupado(valores);
        }
        return respuesta;
    });
}

void clsValorDato::Vaciar() {
    m_strValor.clear();
    m_colStrValores.reset();
}

}  // namespace torvalen
