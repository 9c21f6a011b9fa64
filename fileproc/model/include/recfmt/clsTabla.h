// A repeating table of a record format: a group of fields that repeats
// lngFilas rows in consecutive positions, row r right after row r - 1.  It
// is read from a "TAB" line (name, rows, field lines that follow) and the
// field lines of its columns, and carries every record operation of its
// format over its cells, row by row and within a row field by field.
//
// Failures are trapped as in ClsCampo: an information box under the
// operation's title, then the next step or the failure value.
#pragma once

#include <cstdint>
#include <string>

#include "recfmt/ClsCampo.h"
#include "recfmt/Comun.h"
#include "recfmt/ElementoFormato.h"
#include "rt/collection.h"

namespace recfmt {

class clsInformeErrores;

class clsTabla : public ElementoFormato {
public:
    clsTabla() = default;

    // Field lines still expected while the table is read.
    int32_t intCamposEsperados() const { return m_intCamposEsperados; }
    void intCamposEsperados(int32_t p_intCamposEsperados) { m_intCamposEsperados = p_intCamposEsperados; }
    // Upper-cased and trimmed when set; the table's key in its format.
    void strNombre(const Str& p_strNombre);
    Str strNombre() const { return m_strNombre; }
    int32_t lngCampos() const { return m_campos.Count(); }
    int32_t lngFilas() const { return m_lngFilas; }
    int16_t intCampos() const;
    Str strTipoObjeto() const override { return u"TABLA"; }
    clsTabla* elementoTabla() noexcept override { return this; }
    // Sum of the fields' real widths; raises 6 beyond 32 bits.
    int32_t lngLongitudFila() const;
    // Row length x rows; raises 6 beyond 32 bits.
    int32_t lngLongRealTabla() const;
    // Declared length of the named field; 0 with a box when absent.
    int32_t lngLongitudCampo(const Str& p_strCampo) const;
    // From the split "TAB" line: 3 name, 4 rows, 5 field lines that follow.
    void AsignarPropiedades(rt::Collection& p_Datos);
    // One more column, while fields are expected (else the full-table
    // message); the expected count goes down even when the field is refused.
    void AgregarCampo(rt::Collection& p_Datos, bool p_booConClave);
    // Lays the fields out from p_lngInicial and moves it past the table.
    bool booAgregar_LngIni_Campos(int32_t& p_lngInicial);
    // Row operations: rows 1 to lngFilas, fields in order.
    bool booObtenerValorCampo(const Str& p_strRegistro, rt::Collection& p_Datos);
    bool booFTO_CamposValoresCOL(const Str& p_strRegistro, rt::Collection& p_Datos);
    bool booCargar_Maestro(const Str& p_strRegistro, rt::Collection& p_Maestro, const Str& p_strMaestro);
    // Lists the table's rows of a master loaded by the format: each row
    // collection that the loading appended, in order, from the start of the
    // master.
    bool booLstbox_Maestro(rt::Collection& p_Datos, rt::Collection& p_colLst, Str& p_strObjeto);
    // The table's part of a record from p_Datos's entry under the table's
    // name (a collection of row collections); missing rows give defaults.
    Str strValorFichero(rt::Collection& p_Datos, const Str& p_strMa);
    bool booVerificarRegistro(const Str& p_strRegistro, int16_t p_intFila, rt::Collection& p_Errores,
                              clsInformeErrores* p_objInforme);
    // One report line per cell, p_intNumCampo raised before each.
    void ObtenerInforme(rt::Collection& p_Datos, int16_t& p_intNumCampo);
    // One data row per cell, starting with p_strRegistro (the format's
    // name), p_intNumCampo raised before each.
    void ObtenerDatosTabla(rt::Collection& p_Datos, int16_t& p_intNumCampo, const Str& p_strRegistro);
    // The "TAB" line, then the field line of each field.
    bool booFicheroFormato(const Str& p_strTipo, const Str& p_strSeparador, rt::Collection& p_Datos);

    // Used inside the model.
    const ListaClaves<ClsCampo>& campos() const { return m_campos; }
    // The fields as a new collection, keyed by name.
    rt::Ref<rt::Collection> colCampos() const { return m_campos.Vista(); }
    // The listing with a running position in the master, shared by the
    // tables of one format.
    bool booLstbox_Maestro(rt::Collection& p_Datos, rt::Collection& p_colLst, Str& p_strObjeto,
                           int32_t& p_lngSiguiente);
    // The table's part; p_booFallo is set when a value was rejected by its
    // field's class.
    Str strValorFichero(rt::Collection& p_Datos, const Str& p_strMa, bool& p_booFallo);
    // The "TAB" line alone.
    Str strLineaTabla(const Str& p_strTipo, const Str& p_strSeparador) const;

private:
    ~clsTabla() override = default;
    // Rows as the 16-bit counter of the row operations can count them.
    int16_t filas() const;

    int32_t m_intCamposEsperados = 0;
    Str m_strNombre;
    int32_t m_lngFilas = 0;
    ListaClaves<ClsCampo> m_campos;
};

}  // namespace recfmt
