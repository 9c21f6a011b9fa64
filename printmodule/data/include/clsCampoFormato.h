// One field of a record layout: its columns, data type, emptiness and
// obligation rules, fixed value or default, and the counter of the data item
// it feeds or is fed from.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "clsTipoDato.h"
#include "rt/object.h"
#include "rt/variant.h"

namespace torvalen {

class clsCampoFormato : public virtual rt::Object {
public:
    using Str = std::u16string;

    clsCampoFormato() = default;

    // The description, or the name when the description is empty.
    Str strDescripcion() const;
    void strDescripcion(const Str& p_strDescripcion) { m_strDescripcion = p_strDescripcion; }
    int32_t lngLongitud() const { return m_lngLongitud; }
    // Empty text when the field must be empty; the fixed value; the text
    // between "[" and the first "]" of a default ("" without a "]"); for a
    // field without VALOR Null when it has no data item (nothing can fill
    // it), Empty when its data item fills it.
    rt::Variant strValor_Defecto() const;
    bool booObligatorio() const { return m_booObligatorio; }
    bool booObligatorio_Condicionado() const { return m_booObligatorio_Condicionado; }
    void lngContador(int32_t p_lngContador) { m_lngContador = p_lngContador; }
    int32_t lngContador() const { return m_lngContador; }
    int16_t intNum_Condiciones() const { return static_cast<int16_t>(m_condiciones.size()); }
    void booEs_Vacio(bool p_booEs_Vacio) { m_booEs_Vacio = p_booEs_Vacio; }
    void booEsta_Vacio(bool p_booEsta_Vacio) { m_booEsta_Vacio = p_booEsta_Vacio; }
    void strValor(const Str& p_strValor) { m_strValor = p_strValor; }
    bool booEs_Vacio() const { return m_booEs_Vacio; }
    bool booEsta_Vacio() const { return m_booEsta_Vacio; }
    Str strValor() const { return m_strValor; }
    // Setting either position recomputes the width when the end is not
    // before the start.
    void lngPos_ini(int32_t p_lngPos_ini);
    int32_t lngPos_ini() const { return m_lngPos_ini; }
    void lngPos_fin(int32_t p_lngPos_fin);
    int32_t lngPos_fin() const { return m_lngPos_fin; }
    void strNombre(const Str& p_strNombre) { m_strNombre = p_strNombre; }
    Str strNombre() const { return m_strNombre; }
    void objTipo(const rt::Ref<clsTipoDato>& p_objTipo) { m_objTipo = p_objTipo; }
    void booImprimible(bool p_booImprimible) { m_booImprimible = p_booImprimible; }
    bool booImprimible() const { return m_booImprimible; }
    void booTratable(bool p_booTratable) { m_booTratable = p_booTratable; }
    bool booTratable() const { return m_booTratable; }
    rt::Ref<clsTipoDato> objTipo() const { return m_objTipo; }
    // From an OBLIGATORIO text: "S" mandatory; "C", one separator character
    // and a condition list: mandatory when a condition is met.
    void AsignarObligatoriedad(const Str& p_obligatorio);
    // Field name and value of condition n (from 1); "" beyond the last, and
    // with the class error box for 0 or less.
    Str strCampo_Condicion(int16_t p_intNum_Condicion) const;
    Str strValor_Condicion(int16_t p_intNum_Condicion) const;

private:
    // Conditions separated by ":", each a field name alone or a name, "="
    // and values separated by ",".
    bool AsignarCondiciones(const Str& lista);
    const std::pair<Str, Str>* condicion(int16_t n, const char16_t* operacion) const;

    int32_t m_lngPos_ini = 0;
    int32_t m_lngPos_fin = 0;
    int32_t m_lngLongitud = 0;
    Str m_strNombre;
    Str m_strDescripcion;
    rt::Ref<clsTipoDato> m_objTipo;
    bool m_booEs_Vacio = false;
    Str m_strValor;
    int32_t m_lngContador = 0;
    bool m_booObligatorio = false;
    bool m_booImprimible = false;
    bool m_booTratable = false;
    bool m_booObligatorio_Condicionado = false;
    // (field name, value); an empty value: the field is not empty.
    std::vector<std::pair<Str, Str>> m_condiciones;
    bool m_booEsta_Vacio = false;
};

}  // namespace torvalen
