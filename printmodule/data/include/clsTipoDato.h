// One data type of TIP_KX.TAB: its internal key chooses the kind of value
// (text, numbers, percentage, tax identifier, the two date orders, amount,
// barcode block, picture); its settings drive the check, the emptiness test,
// the numeric readings and the output, print and merged forms of a value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "rt/collection.h"
#include "rt/number.h"
#include "rt/object.h"

namespace torvalen {

class clsTiposLista;

// The grouped-values marker: the merged value of an item whose values
// differ.  The output and print forms write the type list's texts for it.
inline const std::u16string kValorAgrupado(1, u'\0');

class clsTipoDato : public virtual rt::Object {
public:
    using Str = std::u16string;

    clsTipoDato() = default;

    // The list that loaded the type; it does not own the list, and the list
    // clears it when it goes.
    clsTiposLista* objListaTipos() const { return m_objListaTipos; }
    void objListaTipos(clsTiposLista* p_objListaTipos) { m_objListaTipos = p_objListaTipos; }
    Str strAlias() const { return m_strAlias; }
    void strAlias(const Str& v) { m_strAlias = v; }

    // Tests of the internal key (compared with case).
    bool booTipo_Texto() const;
    bool booTipo_NumEntero() const;
    bool booTipo_NumDecimal() const;
    // "NE" or "ND".
    bool booTipo_Numerico() const;
    bool booTipo_Porcentaje() const;
    bool booTipo_Nif() const;
    // "FD" or "FA".
    bool booTipo_Fecha() const;
    bool booTipo_Fecha_DDMMAAAA() const;
    bool booTipo_Fecha_AAAAMMDD() const;
    bool booTipo_Importe() const;
    bool booTipo_PDF() const;
    bool booTipo_Imagen() const;

    // The number the value stands for: for "NE", "ND", "IM" and "PR" a valid
    // number's value, else 0; curValor rounds it to four decimals (half to
    // even), 0 when it does not fit an amount.  They show nothing.
    rt::Currency curValor(const Str& p_strValor) const;
    double dblValor(const Str& p_strValor) const;

    // The output form: the value fitted into a fixed-width field of p_intLong
    // characters, prefix and suffix included.  The type of origin says in
    // which order a date value is written (year first only for a year-first
    // origin).  p_booAgrupado becomes true when the value was the grouped
    // marker, and is left alone otherwise.  A number whose significant
    // digits do not fit is answered unfitted, longer than the field, so that
    // placing it can refuse it instead of writing a cut number.
    Str strForma_Out(const Str& p_strValor, int16_t p_intLong, const clsTipoDato* p_objTipoOrigen,
                     bool& p_booAgrupado) const;
    Str strForma_Out(const Str& p_strValor, int16_t p_intLong,
                     const clsTipoDato* p_objTipoOrigen = nullptr) const;
    // The value is valid for the type (prefix and suffix stripped first).
    bool booValidar(const Str& p_strValor) const;
    // The print form of a value kept day first (dates) or as typed (numbers).
    Str strForma_Imp(const Str& p_strValor) const;
    // The value counts as empty for the type.
    bool booValor_Vacio(const Str& p_strValor) const;

    Str strValores_Validos() const { return m_strValores_Validos; }
    void strValores_Validos(const Str& v) { m_strValores_Validos = v; }
    Str strClave_Externa() const { return m_strClave_Externa; }
    Str strClave_Interna() const { return m_strClave_Interna; }
    Str strPrefijo() const { return m_strPrefijo; }
    Str strSufijo() const { return m_strSufijo; }
    Str strSigno() const { return m_strSigno; }
    bool booPJ() const { return m_booPJ; }
    int16_t intEnteros() const { return m_intEnteros; }
    int32_t lngMaximo() const { return m_lngMaximo; }
    int32_t lngMinimo() const { return m_lngMinimo; }
    void intEnteros(int16_t v) { m_intEnteros = v; }
    int16_t intDecimales() const { return m_intDecimales; }
    void intDecimales(int16_t v) { m_intDecimales = v; }
    bool booPF() const { return m_booPF; }
    bool booDecimal() const { return m_booDecimal; }
    void booPF(bool v) { m_booPF = v; }
    void booDecimal(bool v) { m_booDecimal = v; }
    void booPJ(bool v) { m_booPJ = v; }
    void lngMaximo(int32_t v) { m_lngMaximo = v; }
    void lngMinimo(int32_t v) { m_lngMinimo = v; }
    void strClave_Externa(const Str& v) { m_strClave_Externa = v; }
    void strClave_Interna(const Str& v) { m_strClave_Interna = v; }
    void strAlineacion(const Str& v) { m_strAlineacion = v; }
    Str strAlineacion() const { return m_strAlineacion; }
    void strPrefijo(const Str& v) { m_strPrefijo = v; }
    void strSufijo(const Str& v) { m_strSufijo = v; }
    void strSigno(const Str& v) { m_strSigno = v; }
    void booVacio_es_valido(bool v) { m_booVacio_es_valido = v; }
    void booVal_Logica(bool v) { m_booVal_Logica = v; }
    void strSeparador(const Str& v) { m_strSeparador = v; }
    bool booVacio_es_valido() const { return m_booVacio_es_valido; }
    bool booVal_Logica() const { return m_booVal_Logica; }
    Str strSeparador() const { return m_strSeparador; }
    bool booAgrupar_Valores() const { return m_booAgrupar_Valores; }
    void booAgrupar_Valores(bool v) { m_booAgrupar_Valores = v; }
    void intEspaciar(int16_t v) { m_intEspaciar = v; }
    int16_t intEspaciar() const { return m_intEspaciar; }

    // The one value that stands for several (one per sub-item): the sum for
    // "NE", "ND" and "IM", else the common value or the grouped marker.
    Str strValorAgrupado(const rt::Ref<rt::Collection>& p_colValores) const;
    // Each character of the trimmed text followed by that many blanks, the
    // whole trimmed again.
    Str strEspaciar(const Str& p_strTexto, int16_t p_intBlancos) const;

private:
    bool esNumero() const;  // "NE", "ND", "IM", "PR"
    Str quitarAfijos(const Str& v) const;
    Str listaAgrupadoOut() const;
    Str listaAgrupadoImp() const;
    Str formaNumeroOut(const Str& v, int16_t ancho) const;
    Str formaFechaOut(const Str& v, int16_t ancho, const clsTipoDato* origen) const;
    // The print form before spacing and affixes; none for a date or number
    // that is not well formed.
    std::optional<Str> formaImp(const Str& v) const;

    clsTiposLista* m_objListaTipos = nullptr;
    Str m_strAlias;
    Str m_strClave_Externa;
    Str m_strClave_Interna;
    bool m_booPF = false;
    bool m_booPJ = false;
    bool m_booVacio_es_valido = false;
    bool m_booVal_Logica = false;
    Str m_strSigno;
    int16_t m_intEnteros = 0;
    bool m_booDecimal = false;
    int16_t m_intDecimales = 0;
    int32_t m_lngMaximo = 0;
    int32_t m_lngMinimo = 0;
    Str m_strAlineacion;
    Str m_strPrefijo;
    Str m_strSufijo;
    Str m_strSeparador;
    bool m_booAgrupar_Valores = true;
    int16_t m_intEspaciar = 0;
    Str m_strValores_Validos;
};

}  // namespace torvalen
