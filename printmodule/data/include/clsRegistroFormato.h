// One record layout: its fields in column order and the one active record it
// holds.  Every placing and extraction checks the field's value and leaves
// the outcome in intEstado:
//   0 correct, 10 no room, 20 not valid for the type, 30 empty and optional,
//   40 empty and mandatory, 50 empty and conditionally mandatory with a
//   condition met, 60 filled but must be empty, 70 replaced by the fixed
//   value, 80 replaced by the default, 100 no active record, 110 no data
//   type, 200 interrupted by a run-time error.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "clsCampoFormato.h"
#include "clsTipoDato.h"
#include "rt/collection.h"
#include "rt/object.h"
#include "rt/variant.h"

namespace torvalen {

class clsRegistroFormato : public virtual rt::Object {
public:
    using Str = std::u16string;

    clsRegistroFormato() = default;

    // Places a value (text, number, or Null for the empty text) into the
    // active record in the field's output form; the source type goes to the
    // form.  False, and nothing placed, without an active record (state left
    // as it was), for a width of 0 or less (10), on a run-time error (200, a
    // field without a data type among them), and for a number that does not
    // fit the field (20).
    bool booAlojar_Valor(const rt::Ref<clsCampoFormato>& p_objCampo, const rt::Variant& p_varValor,
                         const clsTipoDato* p_objTipo_Mem = nullptr);
    // The fields by name, in column order; created when first needed.
    rt::Ref<rt::Collection> colCampos();
    // Extracts and checks the field of that name (state 100 without an active
    // record; 200 and the class error box for an unknown name).
    Str strExtraer_strCampo(const Str& p_strCampo);
    // The field's columns of the active record, checked, possibly replaced by
    // its fixed value or default.
    Str strExtraer_objCampo(const rt::Ref<clsCampoFormato>& p_objCampo);
    // Whether a condition of the field is met on the active record.  A
    // condition that leads back to a field whose conditions are being
    // evaluated is not met, so that a table whose conditions form a cycle is
    // answered and does not recurse without end.
    bool booCumpleCondicionObligatorio(const rt::Ref<clsCampoFormato>& p_objCampo);
    // Ignored while the layout has no fields; the empty text unloads.
    void strReg_Activo(const Str& p_strReg_Activo);
    int16_t intEstado() const { return m_intEstado; }
    int32_t lngLongitud() const { return m_lngLongitud; }
    int16_t intNum_Campos() const { return m_intNum_Campos; }
    bool booCargado() const { return m_booCargado; }
    void intEstado(int16_t p_intEstado) { m_intEstado = p_intEstado; }
    void strClave(const Str& p_strClave) { m_strClave = p_strClave; }
    // The active record while one is held, else "".
    Str strReg_Activo() const { return m_booCargado ? m_strReg_Activo : Str(); }
    Str strClave() const { return m_strClave; }
    // Files the field under the name (class error box for a name already
    // held) and extends the record length to its end.
    void AddCampo(const rt::Ref<clsCampoFormato>& p_objCampo, const Str& p_strNombre);
    // None without a message when there is no such field.
    rt::Ref<clsCampoFormato> objCampo_Nom(const Str& p_strNombre) const;
    // None, with the class error box, out of range.
    rt::Ref<clsCampoFormato> objCampo_Ind(int16_t p_intIndex) const;

private:
    bool booComprobar_Campo(const rt::Ref<clsCampoFormato>& campo, Str& valor);
    bool cumpleCondicion(const rt::Ref<clsCampoFormato>& campo);

    Str m_strClave;
    rt::Ref<rt::Collection> m_colCampos;
    int32_t m_lngLongitud = 0;
    int16_t m_intNum_Campos = 0;
    bool m_booCargado = false;
    Str m_strReg_Activo;
    int16_t m_intEstado = 0;
    // Fields whose conditions are being evaluated, innermost last.
    std::vector<const clsCampoFormato*> m_enEvaluacion;
};

}  // namespace torvalen
