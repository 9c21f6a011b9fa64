/*
 * Handles a table inside a record as one list of fields repeated over a number of rows.
 * AsignarPropiedades sets the name, the row count and the number of fields to come, AgregarCampo
 * fills the list, and booAgregar_LngIni_Campos gives the fields their positions. The methods that
 * read, check or write data then walk the rows from 1 on the outside and the fields on the inside,
 * and leave the work to ClsCampo. In those walks a field's refusal is remembered in a flag, while
 * a raised error ends the walk and is shown in a box.
 */
#include "recfmt/clsTabla.h"

#include <limits>

#include "recfmt/ModFunction.h"
#include "recfmt/clsInformeErrores.h"
#include "rt/number.h"
#include "rt/text.h"
#include "rt/variant.h"

namespace recfmt {

namespace {

// Lengths are added and multiplied in 64 bits and come through here, so a result that does not fit
// raises error 6 instead of wrapping.
int32_t a32(int64_t n) {
    if (n > std::numeric_limits<int32_t>::max() || n < std::numeric_limits<int32_t>::min()) rt::raise(6);
    return static_cast<int32_t>(n);
}

// The limit is tested before the step, because 32767 plus one has no int16_t value.
void subir(int16_t& n) {
    if (n == std::numeric_limits<int16_t>::max()) rt::raise(6);
    ++n;
}

// Written whole when longer than the width: the file must read back the
// same number.
Str alinearEntero(int32_t n, int32_t ancho) {
    const Str s = n == 0 ? Str() : texto(n);
    return rt::Len(s) >= ancho ? s : rt::Space(ancho - rt::Len(s)) + s;
}

}  // namespace

// Stored trimmed and in capitals. strValorFichero looks the table's data up under this form of the
// name.
void clsTabla::strNombre(const Str& p_strNombre) { m_strNombre = rt::UCase(rt::Trim(p_strNombre)); }

int16_t clsTabla::intCampos() const {
    if (m_campos.Count() > std::numeric_limits<int16_t>::max()) rt::raise(6);
    return static_cast<int16_t>(m_campos.Count());
}

// The real lengths are added, not the declared ones, since a field may take up more characters in
// the record than its definition says.
int32_t clsTabla::lngLongitudFila() const {
    int64_t largo = 0;
    for (const auto& [clave, campo] : m_campos) largo += campo->lngLongRealCampo();
    return a32(largo);
}

// One factor is widened before multiplying: 60000 characters by 40000 rows is 2400000000, past the
// int32_t limit, and a32 can only notice that if the product is still whole.
int32_t clsTabla::lngLongRealTabla() const { return a32(int64_t{lngLongitudFila()} * m_lngFilas); }

// The row loops use this as their bound, so their casts of the row number to int16_t lose nothing.
// A table of 40000 rows raises 6 when the loop first tests its condition, before a row is handled.
int16_t clsTabla::filas() const {
    if (m_lngFilas > std::numeric_limits<int16_t>::max()) rt::raise(6);
    return static_cast<int16_t>(m_lngFilas);
}

// A lookup that fails shows a box and returns 0, so a caller sees a length of 0 for a field that
// could not be found.
int32_t clsTabla::lngLongitudCampo(const Str& p_strCampo) const {
    return rt::trapLeave(
        int32_t{0}, [&] { return int32_t{m_campos.Item(p_strCampo)->intLongCampo()}; },
        [](const rt::ErrObject&) { cajaError(u"Longitud Campo"); });
}

// Items 3, 4 and 5 are the name, the row count and the field count, the same columns that
// strLineaTabla writes. The three steps are separate, so one that fails does not keep the others
// from being set.
void clsTabla::AsignarPropiedades(rt::Collection& p_Datos) {
    anotarCambio();
    const auto paso = [](auto&& cuerpo) {
        if (!rt::resume(cuerpo)) cajaError(u"Asignar Propiedades");
    };
    paso([&] {
        // Cleared first, so a blank, a text that is not a number or one out of range leaves a
        // table of no rows rather than the count from an earlier definition.
        m_lngFilas = 0;
        const Str v = p_Datos.Item(4).toStr();
        if (esTextoNumerico(v)) m_lngFilas = rt::CLng(valorNumerico(v));
    });
    paso([&] { strNombre(p_Datos.Item(3).toStr()); });
    // Here a leading number is enough: "12 x" gives 12, where the row count above would refuse
    // such a text. No number at all gives 0, and AgregarCampo then refuses the first line.
    paso([&] { m_intCamposEsperados = rt::CLng(numeroInicial(p_Datos.Item(5).toStr())); });
}

void clsTabla::AgregarCampo(rt::Collection& p_Datos, bool p_booConClave) {
    if (m_intCamposEsperados <= 0) {
        cajaMensaje(u"La tabla '" + m_strNombre + u"' ya tiene los campos que necesita.", u"Gestor Ficheros");
        return;
    }
    if (!rt::resume([&] {
            auto campo = rt::makeRef<ClsCampo>();
            campo->AsignarPropiedades(p_Datos, p_booConClave);
            // The name is the key, so the properties have to be assigned before the field is
            // added.
            m_campos.Add(campo, campo->strNombreCampo());
        }))
        cajaError(u"Agregar Campo");
    // The count follows the lines read, so that the reader stays in step
    // with the file even when a line is refused.
    --m_intCamposEsperados;
}

// Lays the fields out one after another from p_lngInicial and leaves it at the first position
// behind the table. Starting at 50 with rows of 20 characters and 3 rows, it ends at 50 + 3 * 20 =
// 110.
bool clsTabla::booAgregar_LngIni_Campos(int32_t& p_lngInicial) {
    // A table without fields counts as laid out: the second half of the condition makes the result
    // true whatever the first half gave.
    return rt::trapLeave(
        false,
        [&] {
            // The length of a whole row is needed before the first field is placed, because a
            // field finds its later rows by stepping that far.
            const int32_t fila = lngLongitudFila();
            for (const auto& [clave, campo] : m_campos)
                if (!campo->booAgregar_LngIni_Campos(true, p_lngInicial, fila)) return false;
            const auto& primero = m_campos.Item(1);
            // The fields have moved p_lngInicial to the end of the first row by now, so the start
            // of the table is taken back from its first field.
            p_lngInicial = a32(int64_t{primero->lngPosicionInicial(1)} + int64_t{m_lngFilas} * fila);
            return true;
        },
        [&](const rt::ErrObject&) { cajaError(u"Longitud Inicial Campo"); }) ||
           m_campos.Count() == 0;
}

// A refusal by one field only clears the result; the remaining fields and rows are still read.
bool clsTabla::booObtenerValorCampo(const Str& p_strRegistro, rt::Collection& p_Datos) {
    bool ok = true;
    if (!rt::resume([&] {
            for (int32_t r = 1; r <= filas(); ++r) {
                auto fila = rt::makeRef<rt::Collection>();
                for (const auto& [clave, campo] : m_campos)
                    if (!campo->booLlenarColeccion(p_strRegistro, static_cast<int16_t>(r), *fila)) ok = false;
                // Rows that yielded nothing are left out, so an item's place in p_Datos need not
                // be its row number.
                if (fila->Count() > 0) p_Datos.Add(rt::Variant(fila));
            }
        })) {
        cajaError(u"Valor Campo");
        ok = false;
    }
    return ok;
}

// Unlike booObtenerValorCampo, no collection is made per row: the fields of all rows write
// straight into p_Datos.
bool clsTabla::booFTO_CamposValoresCOL(const Str& p_strRegistro, rt::Collection& p_Datos) {
    bool ok = true;
    if (!rt::resume([&] {
            for (int32_t r = 1; r <= filas(); ++r)
                for (const auto& [clave, campo] : m_campos)
                    if (!campo->booFTO_CamposValoresCOL(p_strRegistro, static_cast<int16_t>(r), p_Datos)) ok = false;
        })) {
        cajaError(u"FTO CampoValoresCOL");
        ok = false;
    }
    return ok;
}

bool clsTabla::booCargar_Maestro(const Str& p_strRegistro, rt::Collection& p_Maestro, const Str& p_strMaestro) {
    bool ok = true;
    if (!rt::resume([&] {
            for (int32_t r = 1; r <= filas(); ++r) {
                auto fila = rt::makeRef<rt::Collection>();
                for (const auto& [clave, campo] : m_campos) {
                    if (!campo->booCargar_Maestro(p_strRegistro, static_cast<int16_t>(r), *fila, p_strMaestro)) {
                        ok = false;
                        // Leaves this row only. What the row gathered before the refusal is still
                        // added, and the next row is tried.
                        break;
                    }
                }
                if (fila->Count() > 0) p_Maestro.Add(rt::Variant(fila));
            }
        })) {
        cajaError(u"Carga Maestro");
        ok = false;
    }
    return ok;
}

// For callers with a single table: the search starts at the first item and the place reached is
// dropped.
bool clsTabla::booLstbox_Maestro(rt::Collection& p_Datos, rt::Collection& p_colLst, Str& p_strObjeto) {
    int32_t siguiente = 1;
    return booLstbox_Maestro(p_Datos, p_colLst, p_strObjeto, siguiente);
}

// p_lngSiguiente goes in as the item to start from and comes out just behind the last row used, so
// a caller with several tables over the same p_Datos can pass it from one to the next.
bool clsTabla::booLstbox_Maestro(rt::Collection& p_Datos, rt::Collection& p_colLst, Str& p_strObjeto,
                                 int32_t& p_lngSiguiente) {
    bool ok = true;
    if (!rt::resume([&] {
            // Rows were loaded only when some field has an object and a
            // property; a row collection holds object entries, never slices.
            bool conFilas = false;
            for (const auto& [clave, campo] : m_campos)
                if (!campo->strObjeto().empty() && !campo->strPropiedad().empty()) conFilas = true;
            if (!conFilas) return;
            // A row is told apart by its first item being an object itself; texts, empty
            // collections and collections that start with a text are stepped over.
            const auto esFila = [](const rt::Variant& v) {
                if (!v.IsObject()) return false;
                auto c = v.objectAs<rt::Collection>();
                return c && c->Count() > 0 && c->Item(1).IsObject();
            };
            for (int32_t r = 1; r <= filas(); ++r) {
                while (p_lngSiguiente <= p_Datos.Count() && !esFila(p_Datos.Item(p_lngSiguiente))) ++p_lngSiguiente;
                auto fila = p_Datos.Item(p_lngSiguiente).objectAs<rt::Collection>();
                ++p_lngSiguiente;
                for (const auto& [clave, campo] : m_campos)
                    if (!campo->booLstbox_Maestro(*fila, p_colLst, p_strObjeto)) ok = false;
            }
        })) {
        cajaError(u"Listbox_Maestro");
        ok = false;
    }
    return ok;
}

Str clsTabla::strValorFichero(rt::Collection& p_Datos, const Str& p_strMa) {
    bool fallo = false;
    return strValorFichero(p_Datos, p_strMa, fallo);
}

// p_booFallo is only ever set to true here, so the caller clears it beforehand and can gather the
// outcome of several tables in one flag.
Str clsTabla::strValorFichero(rt::Collection& p_Datos, const Str& /*p_strMa*/, bool& p_booFallo) {
    rt::Ref<rt::Collection> filasDatos;
    if (!rt::resume([&] {
            filasDatos = p_Datos.Item(rt::Trim(m_strNombre)).objectAs<rt::Collection>();
            // An entry that is not a collection is treated like a missing one and ends in the same
            // boxes.
            if (!filasDatos) rt::raise(91);
        })) {
        cajaError(u"Fichero Datos");
        cajaMensaje(u"No se encuentra la Tabla '" + m_strNombre + u"' en el objeto '" + m_strNombre + u"'.",
                    u"Valor Fichero");
        return Str();
    }
    // An error drops the text built so far and returns an empty one, so half a table is not handed
    // over.
    return rt::trapLeave(
        Str(),
        [&] {
            Str r;
            for (int32_t f = 1; f <= filas(); ++f) {
                // Rows missing from the data are written from an empty collection, so the fields
                // are still asked for their text: with 5 rows defined and 3 given, rows 4 and 5
                // keep their place.
                auto fila = f <= filasDatos->Count() ? filasDatos->Item(f).objectAs<rt::Collection>()
                                                     : rt::makeRef<rt::Collection>();
                if (!fila) fila = rt::makeRef<rt::Collection>();
                for (const auto& [clave, campo] : m_campos) {
                    bool fallo = false;
                    r += campo->strValorFichero_PorNombre(*fila, fallo);
                    if (fallo) p_booFallo = true;
                }
            }
            return r;
        },
        [](const rt::ErrObject&) { cajaError(u"Fichero Datos"); });
}

// The walk goes on after a refusal, so p_Errores and the report can collect findings from the
// whole table and not just the first.
bool clsTabla::booVerificarRegistro(const Str& p_strRegistro, int16_t /*p_intFila*/, rt::Collection& p_Errores,
                                    clsInformeErrores* p_objInforme) {
    bool ok = true;
    if (!rt::resume([&] {
            for (int32_t r = 1; r <= filas(); ++r)
                for (const auto& [clave, campo] : m_campos)
                    if (!campo->booVerificarRegistro(p_strRegistro, static_cast<int16_t>(r), p_Errores, p_objInforme)) ok = false;
        })) {
        cajaError(u"Verificar Registro");
        ok = false;
    }
    return ok;
}

// The field number runs on through the rows and back to the caller. Coming in as 4, a table of 2
// rows with 3 fields numbers them 5 to 10 and leaves 10.
void clsTabla::ObtenerInforme(rt::Collection& p_Datos, int16_t& p_intNumCampo) {
    if (!rt::resume([&] {
            for (int32_t r = 1; r <= filas(); ++r)
                for (const auto& [clave, campo] : m_campos) {
                    subir(p_intNumCampo);
                    campo->ObtenerInforme(static_cast<int16_t>(r), p_Datos, p_intNumCampo);
                }
        }))
        cajaError(u"Obtener Informe");
}

void clsTabla::ObtenerDatosTabla(rt::Collection& p_Datos, int16_t& p_intNumCampo, const Str& p_strRegistro) {
    if (!rt::resume([&] {
            for (int32_t r = 1; r <= filas(); ++r)
                for (const auto& [clave, campo] : m_campos) {
                    subir(p_intNumCampo);
                    auto fila = rt::makeRef<rt::Collection>();
                    // The record text goes in before the field's data, so it is item 1 of each
                    // row.
                    fila->Add(rt::Variant(p_strRegistro));
                    campo->ObtenerDatosCampo(p_intNumCampo, static_cast<int16_t>(r), *fila);
                    p_Datos.Add(rt::Variant(fila));
                }
        }))
        cajaError(u"Obtener Informe");
}

// Nothing is cut, so a long name widens its column but reads back whole. A row count of 0 is
// written as blanks, which AsignarPropiedades turns into 0 again.
Str clsTabla::strLineaTabla(const Str& p_strTipo, const Str& p_strSeparador) const {
    using ModFunction::strAjustarAncho;
    const Str& S = p_strSeparador;
    return u" " + strAjustarAncho(5, p_strTipo, false) + S + u" " + strAjustarAncho(4, u"TAB", false) + S + u" " +
           strAjustarAncho(32, m_strNombre, false) + S + u" " + alinearEntero(m_lngFilas, 3) + u" " + S + u" " +
           alinearEntero(intCampos(), 2);
}

bool clsTabla::booFicheroFormato(const Str& p_strTipo, const Str& p_strSeparador, rt::Collection& p_Datos) {
    return rt::trapLeave(
        false,
        [&] {
            // The table's line has to precede its fields, because the count in its last column
            // tells the reader how many field lines follow. When a field refuses, the lines
            // already added stay in p_Datos.
            p_Datos.Add(rt::Variant(strLineaTabla(p_strTipo, p_strSeparador)));
            for (const auto& [clave, campo] : m_campos)
                if (!campo->booFicheroFormato(p_strTipo, p_strSeparador, p_Datos)) return false;
            return true;
        },
        [](const rt::ErrObject&) { cajaError(u"Fichero Formato"); });
}

}  // namespace recfmt
