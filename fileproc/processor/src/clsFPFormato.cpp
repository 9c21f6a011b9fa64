/*
 * Loads, saves and applies one record type whose fields lie at fixed positions in a line. The INI
 * section name depends on m_lngNumero, so loading and saving set that number before they touch a
 * key. The field list in m_colCampos feeds the rest: GenerarDatosCalculados derives the key fields
 * and the record length, booIdentificarRegistro tests a line against those key fields,
 * ObtenerValores cuts a line into values, and booValidar checks values stored under field names.
 * Run-time errors in these operations are shown in a message box and end in a failure result or an
 * early stop instead of reaching the caller.
 */
#include "clsFPFormato.h"

#include <algorithm>

#include "clsFPCampo.h"
#include "fp_comun.h"
#include "recfmt/ZEV_FINI.h"
#include "rt/number.h"
#include "rt/text.h"
#include "ui/msgbox.h"

namespace recfmt {

using Str = std::u16string;
using SORVANTEK_RECFMT::_clsFPCampo;

namespace {
// Builds the error handler given to trapLeave. The title is moved into the lambda because the
// lambda outlives this function's parameter.
auto caja(Str titulo) {
    return [titulo = std::move(titulo)](const rt::ErrObject& e) {
        ui::MsgBox(e.Description, ui::vbInformation, titulo);
    };
}
rt::Ref<_clsFPCampo> campo(const rt::Collection& c, int32_t i) { return fp::objeto<_clsFPCampo>(c.Item(i)); }
}  // namespace

clsFPFormato::clsFPFormato()
    : m_colCampos(rt::makeRef<rt::Collection>()), m_colCamposClave(rt::makeRef<rt::Collection>()) {}

// Follows the current m_lngNumero, so changing the number makes later reads and writes go to
// another section.
Str clsFPFormato::strClaveFormatoINI() const { return u"Formato" + fp::numeroSeccion(m_lngNumero); }

bool clsFPFormato::booCargar(const Str& p_strFichero, int32_t p_lngNumero) {
    return booCargar(p_strFichero, p_lngNumero, fp::seccionesDelFichero(p_strFichero));
}

// Returns true only if every announced field was loaded and stored, but the fields that did load
// are kept even when the answer is false.
bool clsFPFormato::booCargar(const Str& p_strFichero, int32_t p_lngNumero, int32_t p_lngSecciones) {
    bool ok = rt::trapLeave(
        false,
        [&] {
            m_lngNumero = p_lngNumero;
            m_colCampos = rt::makeRef<rt::Collection>();
            const Str s = strClaveFormatoINI();
            m_strNombre = ZEV_FINI::strLeerValorINI(p_strFichero, s, u"NOMBRE", u"");
            m_strDescripcionCAS = ZEV_FINI::strLeerValorINI(p_strFichero, s, u"DES_CAS", u"");
            m_strDescripcionEUS = ZEV_FINI::strLeerValorINI(p_strFichero, s, u"DES_EUS", u"@");
            const int32_t n = fp::enteroEstricto(ZEV_FINI::strLeerValorINI(p_strFichero, s, u"NUM_CAMPOS", u"0"));
            bool todos = true;
            // Bounds the loop by the sections that exist, so a wrong count cannot make it run on.
            // With NUM_CAMPOS at 5000 and 12 sections, 12 fields are tried, then the message below
            // appears and the result is false.
            const int32_t hasta = std::min(n, p_lngSecciones);
            for (int32_t m = 1; m <= hasta; ++m) {
                auto c = rt::makeRef<clsFPCampo>();
                if (!c->booCargar(p_strFichero, s, m)) {
                    todos = false;
                    continue;
                }
                // Has its own trap so that a field whose name is already in the collection is
                // reported and left out while the following fields still load.
                if (!rt::trapLeave(false, [&] {
                        m_colCampos->Add(rt::Variant(rt::Ref<_clsFPCampo>(c)), c->strNombre());
                        return true;
                    }, caja(u"Cargar Formato Personalizado")))
                    todos = false;
            }
            if (n > hasta) {
                ui::MsgBox(u"El fichero no tiene las secciones de los " + rt::Trim(rt::StrNum(n)) +
                               u" campos que indica NUM_CAMPOS.",
                           ui::vbInformation, u"Cargar Formato Personalizado");
                todos = false;
            }
            return todos;
        },
        caja(u"Cargar Formato Personalizado"));
    // Stands outside the trap so that it runs after a failed load too, keeping the key fields and
    // the length in line with whatever m_colCampos holds.
    GenerarDatosCalculados();
    return ok;
}

bool clsFPFormato::booGuardar(const Str& p_strFichero, int32_t p_lngNumero) {
    return rt::trapLeave(
        false,
        [&] {
            // Must come before strClaveFormatoINI, which builds the section name from it.
            m_lngNumero = p_lngNumero;
            // Created before the first write, so that all the writes of this save fall between it
            // and terminar, which receives the combined result.
            fp::Guardado guardado(p_strFichero);
            const Str s = strClaveFormatoINI();
            fp::escribir(p_strFichero, s, u"NOMBRE", m_strNombre);
            fp::escribir(p_strFichero, s, u"DES_CAS", m_strDescripcionCAS);
            fp::escribir(p_strFichero, s, u"DES_EUS", m_strDescripcionEUS);
            const int32_t n = m_colCampos->Count();
            fp::escribir(p_strFichero, s, u"NUM_CAMPOS", rt::Trim(rt::StrNum(n)));
            bool ok = true;
            for (int32_t m = 1; m <= n; ++m) {
                // Trapped field by field: one that fails makes the result false, yet the remaining
                // ones are still written.
                bool escrito = rt::trapLeave(false, [&] { return campo(*m_colCampos, m)->booGuardar(p_strFichero, s, m); },
                                             caja(u"Guardar Formato Personalizado"));
                if (!escrito) ok = false;
            }
            return guardado.terminar(ok);
        },
        caja(u"Guardar Formato Personalizado"));
}

// Writes a single field under this format's section, using the field's own number. That number is
// the one given by GenerarDatosCalculados unless it was set since. A null field raises error 91
// inside the trap, so the caller gets a message and false.
bool clsFPFormato::booGuardarCampo(const Str& p_strFichero, const rt::Ref<_clsFPCampo>& p_objCampo) {
    return rt::trapLeave(
        false,
        [&] {
            if (!p_objCampo) rt::raise(91);
            return p_objCampo->booGuardar(p_strFichero, strClaveFormatoINI(), p_objCampo->lngNumero());
        },
        caja(u"Guardar Campo"));
}

// Has to run after any change to the fields or their order, since nothing else refreshes these
// values. An error ends the pass and leaves what was computed up to that field.
void clsFPFormato::GenerarDatosCalculados() {
    rt::trapLeave(
        0,
        [&] {
            m_lngLongitud = 0;
            m_colCamposClave = rt::makeRef<rt::Collection>();
            for (int32_t i = 1; i <= m_colCampos->Count(); ++i) {
                auto c = campo(*m_colCampos, i);
                // Numbers follow the position in the collection. If the second of four fields
                // failed to load, the other three become 1, 2 and 3.
                c->lngNumero(i);
                // Last column the field covers: position 11 with length 5 gives 15. The sum is
                // made in 64 bits because two large 32-bit values could overflow.
                int64_t fin = int64_t{c->lngPosicionInicial()} + c->lnglongitud() - 1;
                // The record length is the furthest column reached, not the sum of the lengths, so
                // gaps, overlaps and field order do not matter. It is capped at the 32-bit
                // maximum.
                if (fin > m_lngLongitud) m_lngLongitud = fin > INT32_MAX ? INT32_MAX : static_cast<int32_t>(fin);
                if (c->booClave()) m_colCamposClave->Add(rt::Variant(c), c->strNombre());
            }
            return 0;
        },
        caja(u"Crear Indice Campos Clave"));
}

bool clsFPFormato::booIdentificarRegistro(const Str& p_strRegistro) {
    return rt::trapLeave(
        false,
        [&] {
            // Without key fields the loop would reject nothing and this type would claim any
            // record.
            if (m_colCamposClave->Count() == 0) return false;
            for (int32_t i = 1; i <= m_colCamposClave->Count(); ++i) {
                auto c = campo(*m_colCamposClave, i);
                // A key field matches when the record's value equals the field's default value.
                // Both sides go through strValorClave so that they are compared in the same form,
                // and the first difference rules the type out.
                if (c->strValorClave(c->strExtraerValor(p_strRegistro)) != c->strValorClave(c->strValorDefecto()))
                    return false;
            }
            return true;
        },
        caja(u"Identificar Registro"));
}

// Refills p_colValores with the record's values, dropping what it held. They are keyed by field
// name, or by counter when p_booRecuperarConNombre is false.
void clsFPFormato::ObtenerValores(const Str& p_strRegistro, const rt::Ref<rt::Collection>& p_colValores,
                                  bool p_booRecuperarNoImportables, bool p_booRecuperarConNombre) {
    rt::trapLeave(
        0,
        [&] {
            if (!p_colValores) rt::raise(91);
            while (p_colValores->Count() > 0) p_colValores->Remove(rt::Variant(1));
            for (int32_t i = 1; i <= m_colCampos->Count(); ++i) {
                auto c = campo(*m_colCampos, i);
                // A field that is not importable still gets an entry, with an empty value, unless
                // the caller asked for its content.
                Str v = c->booImportable() || p_booRecuperarNoImportables ? c->strExtraerValor(p_strRegistro) : Str();
                Str clave;
                if (p_booRecuperarConNombre) {
                    clave = c->strNombre();
                } else if (c->lngContador() > 0) {
                    // A counter of 3 gives the key "K_3". Fields with a counter of zero or less
                    // have no key in this mode and are skipped.
                    clave = u"K_" + rt::Trim(rt::StrNum(c->lngContador()));
                } else {
                    continue;
                }
                // A key already there: that value is left out, the rest go on.
                rt::trapLeave(0, [&] { p_colValores->Add(rt::Variant(v), clave); return 0; },
                              caja(u"Obtener Valores"));
            }
            return 0;
        },
        caja(u"Obtener Valores"));
}

// Expects values keyed by field name, as ObtenerValores stores them when p_booRecuperarConNombre
// is true. All the fields in scope are checked, so the caller gets the complete list of errors and
// not just the first.
bool clsFPFormato::booValidar(const rt::Ref<rt::Collection>& p_colDatos, const rt::Ref<rt::Collection>& p_colErrores,
                              bool p_booValidarCamposNoImportables, bool p_booValidarCamposObligatorios) {
    const Str titulo = u"Validar Registro Tipo '" + m_strNombre + u"'.";
    return rt::trapLeave(
        false,
        [&] {
            bool ok = true;
            for (int32_t i = 1; i <= m_colCampos->Count(); ++i) {
                auto c = campo(*m_colCampos, i);
                if (!c->booImportable() && !p_booValidarCamposNoImportables) continue;
                // A value missing from p_colDatos raises an error here; it fails this field alone
                // and the loop goes on.
                bool paso = rt::trapLeave(
                    false,
                    [&] {
                        if (!p_colDatos) rt::raise(91);
                        const Str valor = p_colDatos->Item(c->strNombre()).toStr();
                        bool obligatorio = false, tipo = false;
                        if (c->booValidar(valor, obligatorio, tipo)) return true;
                        // Without a collection of its own the caller gets the answer only.
                        if (p_colErrores) {
                            if (obligatorio && p_booValidarCamposObligatorios)
                                p_colErrores->Add(rt::Variant(u"Campo obligatorio vacío: '" + c->strNombre() + u"'."));
                            if (tipo)
                                p_colErrores->Add(rt::Variant(u"El campo '" + c->strNombre() +
                                                              u"' es númerico, pero tiene contenido alfanumérico: '" +
                                                              valor + u"'."));
                        }
                        return false;
                    },
                    caja(titulo));
                if (!paso) ok = false;
            }
            return ok;
        },
        caja(titulo));
}

// Appends one row per field: format name, position, then whatever the field adds. Existing rows
// are not cleared, unlike in ObtenerValores, so several formats can share one collection.
void clsFPFormato::ObtenerDatosFormato(const rt::Ref<rt::Collection>& p_colDatos) {
    rt::trapLeave(
        0,
        [&] {
            if (!p_colDatos) rt::raise(91);
            for (int32_t i = 1; i <= m_colCampos->Count(); ++i) {
                auto fila = rt::makeRef<rt::Collection>();
                fila->Add(rt::Variant(m_strNombre));
                fila->Add(rt::Variant(i));
                campo(*m_colCampos, i)->ObtenerDatosCampo(fila);
                p_colDatos->Add(rt::Variant(fila));
            }
            return 0;
        },
        caja(u"Obtener datos Formato"));
}

}  // namespace recfmt
