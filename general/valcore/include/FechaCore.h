// The date validator's logic, shared by the print module's clsValFecha and
// the general library's.  It reads a date typed in day-month-year or
// year-month-day order, with or without separators and with one to four
// year digits, completes a short year with its century, tests the date
// against the calendar and a range of years, and answers it in fixed
// layouts.  What differs between the two versions is in FechaPolicy.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "clsValidacion.h"
#include "rt/variant.h"

namespace valcore {

struct FechaPolicy {
    // Tag that the analysis and the part readers put before their names in
    // the titles of their error boxes.
    std::u16string_view tagAnalisis;
    // A two-digit year from this one on belongs to the 1900s, below it to
    // the 2000s.
    int16_t primerAnoSiglo19;
    // The field-order member as the error titles name it.
    std::u16string_view nombreFormato;
};

class FechaCore {
public:
    // Field orders.  Any other order reads nothing: no text is well-formed.
    static constexpr int32_t kDiaMesAno = 0;
    static constexpr int32_t kAnoMesDia = 1;
    // Answered by intError after a trapped run-time error.
    static constexpr int16_t kErrorEjecucion = 100;

    explicit FechaCore(const FechaPolicy& policy);

    void strValor(const std::u16string& text);
    std::u16string strValor() const;
    int16_t intError() const;
    bool booFmt_Correcto() const;
    bool booVal_Correcto() const;

    // Settings; a change re-analyses a held text.
    void strSeparadores_Validos(const std::u16string& value);
    std::u16string strSeparadores_Validos() const;
    // Taken only within 1500 to 2500 and keeping the lower bound below the
    // upper one.
    void intAno_Menor_Valido(int16_t value);
    int16_t intAno_Menor_Valido() const;
    void intAno_Mayor_Valido(int16_t value);
    int16_t intAno_Mayor_Valido() const;
    // Stored whatever the value.
    void Formato(int32_t value);
    int32_t Formato() const;

    // Parts: 0, false or "" unless the text is well-formed.
    int16_t intDia() const;
    int16_t intMes() const;
    int16_t intAno() const;
    int16_t intAno_con_siglo() const;
    int16_t intNum_Digitos_Dia() const;
    int16_t intNum_Digitos_Mes() const;
    int16_t intNum_Digitos_Ano() const;
    std::u16string strDia() const;
    std::u16string strMes() const;
    std::u16string strAno() const;
    bool booHay_Separador() const;
    // The separator read, "0" when the text has none.
    std::u16string strSeparador() const;
    std::u16string strDia_dd() const;
    std::u16string strMes_mm() const;
    std::u16string strAno_con_Siglo() const;
    std::u16string strAno_aaaa() const;
    std::u16string strAno_aa() const;

    // Layouts.  The separated ones take the first character of the
    // argument; a missing or empty argument, or a blank, takes the separator
    // read, or "/" when the text has none.
    std::u16string strFechaS_ddmmaaaa(
        const rt::Variant& p_strSeparador = rt::Variant::Missing()) const;
    std::u16string strFechaS_aaaammdd(
        const rt::Variant& p_strSeparador = rt::Variant::Missing()) const;
    std::u16string strFechaS_ddmmaa(
        const rt::Variant& p_strSeparador = rt::Variant::Missing()) const;
    std::u16string strFechaS_aammdd(
        const rt::Variant& p_strSeparador = rt::Variant::Missing()) const;
    std::u16string strFecha_ddmmaa() const;
    std::u16string strFecha_ddmmaaaa() const;
    std::u16string strFecha_aaaammdd() const;
    // By the field order: eight digits, or "" for an order that reads nothing.
    std::u16string strFecha() const;
    // The same with the separator chosen as for a missing argument.
    std::u16string strFechaS() const;

private:
    enum class Parte { Dia, Mes, Ano };

    void Iniciar_Propiedades();
    bool Analizar();
    int32_t Analizar_Parte(Parte parte, int32_t p, bool separadorPermitido);
    void Asignar_Siglo_Ano();
    void Validar_Fecha();
    bool esBisiesto(int32_t ano) const;
    // Marks a held text changed and assigns it again.
    void reanalizar();
    // The class error report: the box under its title, then the run-time code.
    void informar(std::u16string_view titulo) const;
    std::u16string titulo(std::u16string_view prefijo, std::u16string_view nombre) const;
    bool formatoCorrecto() const;
    std::u16string separadorPara(const rt::Variant& p_strSeparador) const;
    template <class R, class Body>
    R atrapar(std::u16string_view titulo, R fallo, Body&& body) const;

    FechaPolicy policy_;
    mutable clsValidacion estado_;
    std::u16string strSeparadores_Validos_;
    int16_t intAno_Menor_Valido_ = 0;
    int16_t intAno_Mayor_Valido_ = 0;
    int32_t formato_ = kDiaMesAno;
    bool fallo_ = false;
    int16_t intNum_Digitos_Dia_ = 0;
    int16_t intDia_ = 0;
    std::u16string strDia_;
    int16_t intNum_Digitos_Mes_ = 0;
    int16_t intMes_ = 0;
    std::u16string strMes_;
    int16_t intNum_Digitos_Ano_ = 0;
    int16_t intAno_ = 0;
    std::u16string strAno_;
    bool booHay_Separador_ = false;
    std::u16string strSeparador_;
    int16_t intAno_con_siglo_ = 0;
    std::u16string strAno_con_Siglo_;
};

}  // namespace valcore
