// One field of a fixed-width record format: its definition (from a keyed
// collection or a split line of the format-definition file), its type with
// formatting class, prefix and suffix, its place in the record (also as a
// column of a repeating table), the conversion of values to the file form,
// the slices of a record and their verification, and the rows in which it
// describes itself.
//
// Every member traps its own failures: an information box whose text is the
// failure's description under the member's title, then the member's next
// step or its failure value (false, "", 0).  Nothing is raised to callers.
// Positions are 1-based; an end position is the one just after the field.
// Rows: 0 for a plain field, 1 and up for a row of a table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "recfmt/Comun.h"
#include "recfmt/ElementoFormato.h"
#include "rt/collection.h"
#include "rt/object.h"
#include "rt/text.h"

namespace recfmt {

using Str = std::u16string;
class clsInformeErrores;

class ClsCampo : public ElementoFormato {
public:
    ClsCampo() = default;

    // Lays the field out at p_lngInicial and moves p_lngInicial past it by
    // the real width.  A table field (p_booTrue) takes the row length; 0
    // there is refused with its message and false (the position still moves).
    bool booAgregar_LngIni_Campos(bool p_booTrue, int32_t& p_lngInicial, int32_t p_lngLongitudFila);
    // Start of the field, in row p_lngFila for a table field (row below 1:
    // the row message and 0).
    int32_t lngPosicionInicial(int32_t p_lngFila) const;
    // The position just after the field in that row; 0 as above.
    int32_t lngPosicionFinal(int32_t p_lngFila) const;
    bool booObligatorio() const { return m_booObligatorio; }
    bool booDefineTipo() const { return m_booDefineTipo; }
    // Appends the grid row: eleven columns joined by TAB.
    void PropiedadesGrid(rt::Collection& p_Lista) const;
    // Empties p_Datos and appends the fourteen type codes.
    void ObtenerListaTipos(rt::Collection& p_Datos) const;
    // Validates a definition keyed CPO_CON ... CPO_VIS: empties p_Errores,
    // appends one finding {"CAMPO", "MENSAJE"} per fault; true when none.
    bool booValidarCampo(rt::Collection& p_Datos, rt::Collection& p_Errores);
    Str strTipoObjeto() const override { return u"CAMPO"; }
    ClsCampo* elementoCampo() noexcept override { return this; }
    Str strNombreCampo() const { return m_strNombreCampo; }
    Str strTipoCampo() const { return m_strTipoCampo; }
    Str strTipoVisor() const { return m_strTipoVisor; }
    int16_t intLongCampo() const { return m_intLongCampo; }
    // Declared length plus the lengths of the type's prefix and suffix.
    int32_t lngLongRealCampo() const;
    Str strCampoCiego() const { return m_strCampoCiego; }
    Str strCampoDescripcion() const { return m_strCampoDescripcion; }
    Str strObjeto() const { return m_strObjeto; }
    Str strPropiedad() const { return m_strPropiedad; }
    int32_t lngContador() const { return m_lngContador; }
    // The 99-character summary line.
    Str strResumenPropiedades() const;

    // Lists the field's value of a "MAO" master: the object heading when
    // p_strObjeto names another object, then the property line.  The master
    // is left as it was.
    bool booLstbox_Maestro(rt::Collection& p_Datos, rt::Collection& p_colLst, Str& p_strObjeto) const;
    // Loads the raw slice of row p_intFila into a master of mode "MAO",
    // "MAP" or "MAC"; any other mode adds nothing.
    bool booCargar_Maestro(const Str& p_strRegistro, int16_t p_intFila, rt::Collection& p_Maestro,
                           const Str& p_strMa) const;
    // The field's value in file form, taken from caller data: by object and
    // property, by counter key "K_n", by position, the default, by name.
    // A value that is not found leaves the default; a value that the class
    // rejects gives its box and the preset body (the width holds).
    Str strValorFichero_PorObjetoyPropiedad(rt::Collection& p_Datos) const;
    Str strValorFichero_PorContador(rt::Collection& p_Datos) const;
    Str strValorFichero_Col(rt::Collection& p_Dato, int16_t p_intNum) const;
    Str strValorFichero_ValDefect() const;
    Str strValorFichero_PorNombre(rt::Collection& p_Datos) const;

    // Takes the definition by key (CPO_CON ... CPO_VIS) or by position
    // (items 2 to 12 of a split field line).
    void AsignarPropiedades(rt::Collection& p_Datos, bool p_booPorClave);
    // Appends the twelve data entries of the field in row p_intFila.
    void ObtenerDatosCampo(int16_t p_intNumCampo, int16_t p_intFila, rt::Collection& p_Datos) const;
    // Appends the 85-character report line numbered p_intNumCampo.
    void ObtenerInforme(int16_t p_intFila, rt::Collection& p_Datos, int16_t p_intNumCampo) const;

    // The raw slice of row p_intFila appended to p_Datos; false (nothing
    // added) when a mandatory field has none.
    bool booLlenarColeccion(const Str& p_strRegistro, int16_t p_intFila, rt::Collection& p_Datos) const;
    // Appends {"CAMPO": name (and row when not 0), "VALOR": slice}.
    bool booFTO_CamposValoresCOL(const Str& p_strRegistro, int16_t p_intFila, rt::Collection& p_Datos) const;
    // Verifies the slice of row p_lngFila: each finding's text goes to
    // p_Errores and, when a report is given, becomes one of its notes.
    bool booVerificarRegistro(const Str& p_strRegistro, int32_t p_lngFila, rt::Collection& p_Errores,
                              clsInformeErrores* p_objInforme);
    // The slice of row p_intFila: prefix, value and suffix, not trimmed;
    // shorter or "" where the record ends.
    Str strExtraerValor(const Str& p_strRegistro, int16_t p_intFila) const;
    // Replaces the slice of row p_intFila by the value in file form.  False,
    // with the record unchanged, for a row below 1 in a table and for a
    // value that the field's class rejects (after its box).
    bool BooAsignarValor(Str& p_strRegistro, const Str& p_strValor, int16_t p_intFila) const;
    // Appends the field line of the format-definition file for format code
    // p_strTipo; false (nothing appended) when the definition is not valid.
    bool booFicheroFormato(const Str& p_strTipo, const Str& p_strSeparador, rt::Collection& p_Datos);
    // Adds each viewer attribute to p_colAtributos keyed by itself.
    void ObtenerAtributosTipoVisor(rt::Collection& p_colAtributos) const;
    // False when the field is hidden from import (FILLER, OCULTO,
    // IMPORTACION_OCULTO among its viewer attributes).
    bool booImportable() const;

    // Used inside the model.
    // The formatting class of the current type (unknown: its box, "FTO_TXT").
    Str strClaseFormato() const;
    Str strPrefijoCampo() const;
    Str strSufijoCampo() const;
    // The fixed value unless it is "" or "FILLER", else the class default.
    Str strValorPorDefecto() const;
    // False only for a mandatory field and the exact value "".
    bool booCumpleObligatorio(const Str& p_strValor) const;
    // The file form of a value; p_booFallo (when given) is set when the
    // class rejected the value and the preset body was taken.
    Str strFormatearValorFichero(const Str& p_strValor, bool* p_booFallo = nullptr) const;
    // The lookups above, telling the caller whether the class rejected the
    // value that was found.
    Str strValorFichero_PorObjetoyPropiedad(rt::Collection& p_Datos, bool& p_booFallo) const;
    Str strValorFichero_PorContador(rt::Collection& p_Datos, bool& p_booFallo) const;
    Str strValorFichero_Col(rt::Collection& p_Dato, int16_t p_intNum, bool& p_booFallo) const;
    Str strValorFichero_ValDefect(bool& p_booFallo) const;
    Str strValorFichero_PorNombre(rt::Collection& p_Datos, bool& p_booFallo) const;
    // Puts p_strValor, unchanged, in place of the slice of row p_lngFila.
    bool booReemplazarTramo(Str& p_strRegistro, const Str& p_strValor, int32_t p_lngFila) const;
    bool booEnTabla() const { return m_booEnTabla; }
    // Whether the slice of a plain field, trimmed and in capitals, is the
    // fixed value trimmed and in capitals (how a format knows its records).
    bool booCoincideCiego(const Str& p_strRegistro) const {
        if (m_booEnTabla) return booCoincideCiegoEnTabla(p_strRegistro);
        std::u16string_view t = vistaTramo(p_strRegistro, m_lngPosicionInicial);
        while (!t.empty() && t.front() == u' ') t.remove_prefix(1);
        while (!t.empty() && t.back() == u' ') t.remove_suffix(1);
        if (t.size() != m_strCiegoClave.size()) return false;
        for (size_t i = 0; i < t.size(); ++i)
            // The key is in capitals already, so an equal character matches.
            if (t[i] != m_strCiegoClave[i] && rt::upperChar(t[i]) != m_strCiegoClave[i]) return false;
        return true;
    }
    int32_t lngLongitudFila() const { return m_lngLongitudFila; }
    // Start of row p_lngFila without any box (0 for a row below 1 in a
    // table); raises 6 past 32 bits.
    int64_t lngInicioTramo(int32_t p_lngFila) const { return inicioFila(p_lngFila); }
    // Whether verification can find nothing but a missing value: a type of
    // no checks, without prefix or suffix.
    bool booSoloFaltaDato() const {
        return m_clase == Clase::Otra && m_vistaPrefijo.empty() && m_vistaSufijo.empty();
    }
    // Whether verifying the slice that starts there finds nothing and shows
    // nothing; a type of unknown class (which has its box) never passes.
    bool booSinHallazgos(std::u16string_view p_strRegistro, int32_t p_lngInicio) const noexcept {
        if (m_clase == Clase::Desconocida) return false;
        const std::u16string_view s = vistaTramo(p_strRegistro, p_lngInicio);
        return !faltaObligatorio(s) && !prefijoErroneo(s) && !sufijoErroneo(s) && !contenidoErroneo(valorDeTramo(s));
    }

    // Content checks of numbers, silent.
    static bool booContenidoNumerico(std::u16string_view p_strTexto);
    static bool booEsNumericoConSigno(std::u16string_view p_strTexto);
    static bool booEsDecimalConSigno(std::u16string_view p_strTexto, int32_t p_intDecimales);
    static bool booEsDecimalSinSigno(std::u16string_view p_strTexto, int32_t p_intDecimales);

private:
    ~ClsCampo() override = default;

    static bool booEsNumerico(const Str& p_strTexto);
    // The class of any type code; shows the unknown-type box when asked.
    static Str claseDe(const Str& p_strTipo, bool p_booAviso);
    Str strCadenaFormato(const Str& p_strTipo, const Str& p_strSeparador);
    void ObtenerColPropiedades(rt::Collection& p_Datos) const;
    Str strLineaInforme(int16_t p_intFila, int16_t p_intNumCampo) const;
    static void AgregarError(rt::Collection& p_Errores, const Str& p_strCampo, const Str& p_strMensaje);
    static bool booTieneAtributo(const rt::Collection& p_colAtributos, const Str& p_strAtributo);
    // Start of row p_lngFila without any box; 0 for a row below 1 in a
    // table; raises 6 on overflow.
    int64_t inicioFila(int32_t p_lngFila) const;
    Str tramo(const Str& p_strRegistro, int64_t p_lngInicio) const;
    void avisoFila() const;
    void avisoObligatorio(const Str& p_strTitulo) const;

    bool booFormatearTexto(const Str& v, Str& cuerpo) const;
    bool booFormatearNumerico(const Str& v, bool p_booSigno, Str& cuerpo) const;
    bool booFormatearDecimal(const Str& v, int32_t d, Str& cuerpo, bool p_booSigno, bool p_booImplicito) const;
    static bool booDescomponerNumero(const Str& p_strTexto, char16_t p_chrPunto, Str& p_strSigno,
                                     Str& p_strEntero, Str& p_strDecimal);
    static Str strQuitarCerosIzquierda(const Str& p_strTexto);
    static Str strQuitarCerosDerecha(const Str& p_strTexto);
    void AgregarObjetoMaestro(rt::Collection& p_Maestro) const;
    // Takes again what depends on the type code alone.
    void fijarTipo();
    // Verification runs these for every slice of every record: inline.
    bool booCoincideCiegoEnTabla(const Str& p_strRegistro) const;
    std::u16string_view vistaTramo(std::u16string_view p_strRegistro, int64_t p_lngInicio) const {
        if (p_lngInicio < 1 || p_lngInicio > static_cast<int64_t>(p_strRegistro.size())) return {};
        const int32_t real = int32_t{m_intLongCampo} + static_cast<int32_t>(m_vistaPrefijo.size() + m_vistaSufijo.size());
        return p_strRegistro.substr(static_cast<size_t>(p_lngInicio - 1), static_cast<size_t>(real < 0 ? 0 : real));
    }
    // The checks of verification on a slice s and its value v (the slice
    // without prefix, at most the declared width); true finds a fault.
    std::u16string_view valorDeTramo(std::u16string_view s) const {
        const size_t desde = s.size() < m_vistaPrefijo.size() ? s.size() : m_vistaPrefijo.size();
        return s.substr(desde, static_cast<size_t>(m_intLongCampo < 0 ? 0 : m_intLongCampo));
    }
    bool faltaObligatorio(std::u16string_view s) const { return m_booObligatorio && s.empty(); }
    bool prefijoErroneo(std::u16string_view s) const {
        return !m_vistaPrefijo.empty() && s.substr(0, m_vistaPrefijo.size()) != m_vistaPrefijo;
    }
    bool sufijoErroneo(std::u16string_view s) const {
        const std::u16string_view sufijo = m_vistaSufijo;
        return !sufijo.empty() && (s.size() < sufijo.size() || s.substr(s.size() - sufijo.size()) != sufijo);
    }
    bool contenidoErroneo(std::u16string_view v) const {
        switch (m_clase) {
        case Clase::Num: return !soloDigitos(v);
        case Clase::NumSigno: return !booEsNumericoConSigno(v);
        case Clase::Dec3: return !booEsDecimalConSigno(v, 3);
        case Clase::Dec3SinSigno: return !booEsDecimalSinSigno(v, 3);
        case Clase::Desconocida:
        case Clase::Otra: break;
        }
        return false;
    }

    Str m_strNombreCampo;
    Str m_strTipoCampo = u" ";
    Str m_strTipoVisor;
    int16_t m_intLongCampo = 0;
    Str m_strCampoCiego;
    Str m_strCampoDescripcion;
    Str m_strObjeto;
    Str m_strPropiedad;
    int32_t m_lngContador = 0;
    bool m_booDefineTipo = false;
    bool m_booObligatorio = false;
    int32_t m_lngLongitudFila = 0;
    int32_t m_lngPosicionInicial = 0;
    bool m_booEnTabla = false;

    // Kept from the type code whenever it changes: the checks verification
    // makes, the prefix and the suffix.
    enum class Clase : uint8_t { Desconocida, Otra, Num, NumSigno, Dec3, Dec3SinSigno };
    Clase m_clase = Clase::Desconocida;
    std::u16string_view m_vistaPrefijo;
    std::u16string_view m_vistaSufijo;
    // The fixed value, trimmed and in capitals, kept whenever it changes.
    Str m_strCiegoClave;
};

}  // namespace recfmt
