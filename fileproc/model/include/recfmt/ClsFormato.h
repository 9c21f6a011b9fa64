// One record format: a code and an ordered list of items, each a field
// (ClsCampo) or a repeating table (clsTabla), that lay out one fixed-width
// record from position 1 without gaps.  The format gives its items their
// start positions, knows the record length, tells whether a record belongs
// to it, reads and writes a named field (also in a row of a table), is
// built and edited item by item, and walks its items for every whole-record
// operation: verification (also for a correction report), building in the
// modes "MAC", "COL", "VAC" and "MAO", masters ("MAO", "MAP", "MAC") and
// their listing, raw values and pairs, grid and data rows, report, summary
// and its lines of the format-definition file.
//
// The items live in a typed list of the format's own; colCampos hands out a
// collection view of them, so nothing a caller puts into that collection can
// reach the format.  After the first layout, every edit lays the items out
// again, so positions never go stale.
//
// Every member traps its failures: an information box with the failure's
// description under the member's title, then its next step or its failure
// value (false, "", 0).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "recfmt/ClsCampo.h"
#include "recfmt/Comun.h"
#include "recfmt/ElementoFormato.h"
#include "recfmt/clsTabla.h"
#include "rt/collection.h"

namespace recfmt {

class clsInformeErrores;

class ClsFormato : public virtual rt::Object {
public:
    ClsFormato() = default;

    // Stored trimmed and upper-cased.
    void strNombre(const Str& p_strNombre);
    // The slice of the named field (of the format, or of the named table in
    // row p_intFila); "" when absent or when the record does not reach a
    // plain field's last character.
    Str strExtraerCampo(const Str& p_strRegistro, const Str& p_strCampo, const Str& p_strTabla, int16_t p_intFila);
    // Writes the value in file form over the named field's slice.
    bool BooAsignarValor(Str& p_strRegistro, const Str& p_strValor, const Str& p_strCampo, const Str& p_strTabla,
                         int16_t p_intFila);
    bool booTieneTabla();
    // Adds {code: code, "TAB": "TAB" or ""} under the format's code.
    bool booExiste_Si_No_Tabla(rt::Collection& p_Datos);
    Str strNombre() const { return m_strNombre; }
    // Sum of the items' widths; 0 for an empty format.
    int32_t lnglongitud() const;
    int32_t lngLongitudCampo(const Str& p_strTabla, const Str& p_strCampo);
    int32_t lngContadorCampo(const Str& p_strCampo);
    int32_t lngNumFilasTabla(const Str& p_strTabla);
    // Heading, then four blanks and each field's summary line.
    void ObtenerResumen(rt::Collection& p_Datos);
    // Each field's grid row; a table gives its message and false.
    bool booGridCampos(rt::Collection& p_Datos);
    // Empties p_colLst; heading, then every item's lines of the master.
    bool booLstbox_Maestro_For(rt::Collection& p_Maestro, rt::Collection& p_colLst);
    // Loads the record's slices into the master in the mode; tables only in
    // "MAO"; stops at the first failure.
    bool booCargar_Maestro(const Str& p_strRegistro, rt::Collection& p_Maestro, const Str& p_strMa);
    // Empties p_Datos; raw slices of the fields, one collection per table row.
    bool booObtenerValorCampoTabla(const Str& p_strRegistro, rt::Collection& p_Datos);
    // Appends a name and value pair per field and per table cell.
    bool booFTO_CamposValoresCOL(const Str& p_strRegistro, rt::Collection& p_Datos);
    // The record built from caller data in the mode "MAC", "COL", "VAC" or
    // "MAO"; "" after a failure, for another mode, and when a value found
    // is one its field's class rejects (after that field's box).
    Str strConstruirRegistro(rt::Collection& p_Datos, const Str& p_strMa);
    // Validates a keyed definition against the named field, or a new blank
    // field when the format has none of that name; silent on failure.
    bool booValidarCampo(rt::Collection& p_Datos, rt::Collection& p_Errores, const Str& p_strCampo);
    // Start positions of every item from 1.
    bool booAgregar_LngIni_Campos();
    // A positional field line for the named table; p_intCamposEsperados
    // then holds the field lines the table still expects.
    void AgregarCampoTabla(const Str& p_strTabla, rt::Collection& p_Datos, int16_t& p_intCamposEsperados);
    // Removes the item under that key; "" stands for the placeholder once
    // one was asked for.
    bool booBorrarCampo(const Str& p_strCampo);
    // Inserts the blank placeholder "CPO_KKK" before the named item.
    void AgregarCampoVacio(const Str& p_strCampoSiguiente);
    // A new field from the definition (keyed or positional), at the end or
    // just before the named item.
    bool booAgregarCampo(rt::Collection& p_Datos, bool p_booPorClave,
                         const std::optional<Str>& p_strCampoSiguiente = std::nullopt);
    // Changes the named field in place, or renames it: the new field takes
    // the old one's place.
    bool booModificarCampo(const Str& p_strCampo, rt::Collection& p_Datos);
    // Adds a table, filled in by the loader, at the end; an unnamed one is
    // not added.
    void AgregarTabla(const rt::Ref<clsTabla>& p_objTabla);
    // Heading, a numbered line per field and per table cell, closing lines.
    void ObtenerInforme(rt::Collection& p_Datos);
    // One data row per field and per table cell, each starting with the
    // format's code, numbered 0, 1, 2 ... in record order.
    void ObtenerDatosFormato(rt::Collection& p_Datos);
    // Every item verifies the record; the error collection is not emptied.
    bool booVerificarRegistro(const Str& p_strRegistro, rt::Collection& p_Errores, clsInformeErrores* p_objInforme);
    // Changes nothing.
    void EliminarErroresTipo(const Str& p_strRegistro, rt::Collection& p_Datos);
    // True unless a defining field's slice differs from its fixed value
    // (both trimmed and upper-cased).
    bool booIdentificarRegistro(const Str& p_strRegistro);
    // A line holding one blank, then every item's lines.
    bool booFicheroFormato(const Str& p_strSeparador, rt::Collection& p_Datos);
    // The items as a new collection keyed as in the format.
    rt::Ref<rt::Collection> colCampos() const { return m_items.Vista(); }

    // Used inside the model.
    const ListaClaves<ElementoFormato>& items() const { return m_items; }
    int16_t intCamposVacios() const { return m_intCamposVacios; }

private:
    ~ClsFormato() override = default;

    bool booExisteCampo(const Str& p_strCampo, const Str& p_strTabla);
    void CabeceraInforme(rt::Collection& p_Datos) const;
    void PieInforme(rt::Collection& p_Datos) const;
    // The field or table an item is, or null.
    static ClsCampo* comoCampo(const rt::Ref<ElementoFormato>& e);
    static clsTabla* comoTabla(const rt::Ref<ElementoFormato>& e);
    ClsCampo& campo(const Str& p_strCampo) const;
    clsTabla& tabla(const Str& p_strTabla) const;
    // Lays the items out again after an edit, once they have been laid out.
    void recolocar();

    // What identification and verification need of the items, taken again
    // whenever the model has changed since: the defining fields, the slices
    // verification could find fault with (table fields once per row), and
    // the length a record needs so that no mandatory slice of no other
    // check is empty.  Only a record with a finding walks the items, for
    // its texts and notes.
    struct Plan {
        uint64_t cambios = 0;
        bool hecho = false;
        std::vector<const ClsCampo*> definen;
        // False when a walk could show a box (an unknown type, a row count
        // or position past the counters), so it always walks.
        bool verificable = false;
        std::vector<std::pair<const ClsCampo*, int32_t>> tramos;
        int32_t largoMinimo = 0;
    };
    const Plan& plan() {
        if (m_plan.hecho && m_plan.cambios == cambiosModelo()) return m_plan;
        return planNuevo();
    }
    const Plan& planNuevo();

    Str m_strNombre;
    ListaClaves<ElementoFormato> m_items;
    int16_t m_intCamposVacios = 0;
    bool m_booColocado = false;
    Plan m_plan;
};

}  // namespace recfmt
