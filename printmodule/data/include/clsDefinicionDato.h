// One data item of DEF_KX.TAB.  It holds no values: every value it reads or
// stores is in its data master's current value list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "clsTipoDato.h"
#include "clsValorDato.h"
#include "rt/number.h"
#include "rt/object.h"

namespace torvalen {

class clsMaestroDatos;

class clsDefinicionDato : public virtual rt::Object {
public:
    using Str = std::u16string;

    clsDefinicionDato() = default;

    int16_t intNum_Contador() const { return m_intNum_Contador; }
    void intNum_Contador(int16_t v) { m_intNum_Contador = v; }
    // The box on the form; 0 or less for an item without one.
    int16_t intNum_Partida() const { return m_intNum_Partida; }
    void intNum_Partida(int16_t v) { m_intNum_Partida = v; }
    Str strNombre() const { return m_strNombre; }
    void strNombre(const Str& v) { m_strNombre = v; }
    // Type of the stored value: converts it to numbers and merges values.
    rt::Ref<clsTipoDato> objTipo_Mem() const { return m_objTipo_Mem; }
    void objTipo_Mem(const rt::Ref<clsTipoDato>& v) { m_objTipo_Mem = v; }
    rt::Ref<clsTipoDato> objTipo_Ext() const { return m_objTipo_Ext; }
    void objTipo_Ext(const rt::Ref<clsTipoDato>& v) { m_objTipo_Ext = v; }
    int16_t intLong_Ext() const { return m_intLong_Ext; }
    void intLong_Ext(int16_t v) { m_intLong_Ext = v; }
    rt::Ref<clsTipoDato> objTipo_Sal() const { return m_objTipo_Sal; }
    void objTipo_Sal(const rt::Ref<clsTipoDato>& v) { m_objTipo_Sal = v; }
    int16_t intLong_Sal() const { return m_intLong_Sal; }
    void intLong_Sal(int16_t v) { m_intLong_Sal = v; }
    // Print type: the printed form; marks barcode and picture items.
    rt::Ref<clsTipoDato> objTipo_Imp() const { return m_objTipo_Imp; }
    void objTipo_Imp(const rt::Ref<clsTipoDato>& v) { m_objTipo_Imp = v; }
    // The item accepts sub-items above 0.
    bool booCon_Subpartidas() const { return m_booCon_Subpartidas; }
    void booCon_Subpartidas(bool v) { m_booCon_Subpartidas = v; }
    bool booAuxiliar() const { return m_booAuxiliar; }
    void booAuxiliar(bool v) { m_booAuxiliar = v; }
    bool booObligatorio() const { return m_booObligatorio; }
    void booObligatorio(bool v) { m_booObligatorio = v; }
    Str strModelo() const { return m_strModelo; }
    void strModelo(const Str& v) { m_strModelo = v; }
    Str strDescripcion() const { return m_strDescripcion; }
    void strDescripcion(const Str& v) { m_strDescripcion = v; }
    // The master that holds the definition; it does not own the master, and
    // the master clears it when it goes.
    clsMaestroDatos* objMaestroDatos() const { return m_objMaestroDatos; }
    void objMaestroDatos(clsMaestroDatos* v) { m_objMaestroDatos = v; }
    // While false the main value reads "", false and 0.
    bool booActivo() const { return m_booActivo; }
    void booActivo(bool v) { m_booActivo = v; }

    // The main value read by the memory type; 0 without one.
    rt::Currency curValor() const;
    double dblValor() const;
    // The main value in the current list.
    Str strValor() const;
    Str strValorSubPartida(int16_t p_intSubPartida) const;
    // That value in the print type's form; "" without a print type.
    Str strValorSubPartida_Imp(int16_t p_intSubPartida) const;
    bool booTieneValor() const;
    int16_t intNumValores() const;
    // State of the last store: 0 new, 2 replaced, 1 a sub-item the item does
    // not accept, 200 a run-time error.
    int16_t intEstado() const { return m_intEstado; }
    // Stores a value at the sub-item (0 when missing) in the current list.
    // False when the sub-item is refused (state 1), when the master has no
    // current list (state kept) or on a run-time error (state 200).
    bool booAddValor(const Str& p_strValor, std::optional<int16_t> p_intSubPartida = std::nullopt,
                     std::optional<bool> p_booUnico = std::nullopt);
    // Empties the item's record in the current list; the record stays filed.
    void Vaciar();
    Str strValor_Imp() const;
    bool booEsImporte() const;
    bool booEsPDF() const;
    bool booEsImagen() const;

private:
    rt::Ref<clsValorDato> registro() const;

    int16_t m_intNum_Contador = 0;
    int16_t m_intNum_Partida = 0;
    Str m_strNombre;
    rt::Ref<clsTipoDato> m_objTipo_Mem;
    rt::Ref<clsTipoDato> m_objTipo_Ext;
    int16_t m_intLong_Ext = 0;
    rt::Ref<clsTipoDato> m_objTipo_Sal;
    int16_t m_intLong_Sal = 0;
    rt::Ref<clsTipoDato> m_objTipo_Imp;
    bool m_booCon_Subpartidas = false;
    bool m_booAuxiliar = false;
    bool m_booObligatorio = false;
    Str m_strModelo;
    Str m_strDescripcion;
    clsMaestroDatos* m_objMaestroDatos = nullptr;
    bool m_booActivo = true;
    int16_t m_intEstado = 0;
};

}  // namespace torvalen
