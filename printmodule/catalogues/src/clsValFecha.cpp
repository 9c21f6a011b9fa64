#include "clsValFecha.h"

namespace torvalen {

namespace {

using Str = std::u16string;

constexpr valcore::FechaPolicy kPolitica{
    .tagAnalisis = u"[VALFEC10]",
    .primerAnoSiglo19 = 50,
    .nombreFormato = u"strFormato",
};

constexpr std::u16string_view kDDMMAAAA = u"DDMMAAAA";
constexpr std::u16string_view kAAAAMMDD = u"AAAAMMDD";

}  // namespace

clsValFecha::clsValFecha() : core_(kPolitica) {}

int16_t clsValFecha::intDia() const {
    return core_.intDia();
}
Str clsValFecha::strFechaS_ddmmaaaa(const rt::Variant& p) const {
    return core_.strFechaS_ddmmaaaa(p);
}
Str clsValFecha::strFechaS_aaaammdd(const rt::Variant& p) const {
    return core_.strFechaS_aaaammdd(p);
}
Str clsValFecha::strFecha_ddmmaa() const {
    return core_.strFecha_ddmmaa();
}
Str clsValFecha::strFecha_ddmmaaaa() const {
    return core_.strFecha_ddmmaaaa();
}
Str clsValFecha::strFecha() const {
    return core_.strFecha();
}
Str clsValFecha::strFechaS() const {
    return core_.strFechaS();
}
Str clsValFecha::strFecha_aaaammdd() const {
    return core_.strFecha_aaaammdd();
}
int16_t clsValFecha::intNum_Digitos_Dia() const {
    return core_.intNum_Digitos_Dia();
}
int16_t clsValFecha::intNum_Digitos_Mes() const {
    return core_.intNum_Digitos_Mes();
}
int16_t clsValFecha::intNum_Digitos_Ano() const {
    return core_.intNum_Digitos_Ano();
}
int16_t clsValFecha::intMes() const {
    return core_.intMes();
}
int16_t clsValFecha::intAno() const {
    return core_.intAno();
}
int16_t clsValFecha::intAno_con_siglo() const {
    return core_.intAno_con_siglo();
}
void clsValFecha::strSeparadores_Validos(const Str& value) {
    core_.strSeparadores_Validos(value);
}

void clsValFecha::strFormato(const Str& value) {
    // Only the two exact names select an order; anything else keeps the one held.
    if (value == kDDMMAAAA) {
        core_.Formato(valcore::FechaCore::kDiaMesAno);
    } else if (value == kAAAAMMDD) {
        core_.Formato(valcore::FechaCore::kAnoMesDia);
    }
}

Str clsValFecha::strSeparadores_Validos() const {
    return core_.strSeparadores_Validos();
}

Str clsValFecha::strFormato() const {
    return Str(core_.Formato() == valcore::FechaCore::kAnoMesDia ? kAAAAMMDD : kDDMMAAAA);
}

int16_t clsValFecha::intAno_Menor_Valido() const {
    return core_.intAno_Menor_Valido();
}
int16_t clsValFecha::intAno_Mayor_Valido() const {
    return core_.intAno_Mayor_Valido();
}
void clsValFecha::intAno_Mayor_Valido(int16_t value) {
    core_.intAno_Mayor_Valido(value);
}
void clsValFecha::intAno_Menor_Valido(int16_t value) {
    core_.intAno_Menor_Valido(value);
}
Str clsValFecha::strDia() const {
    return core_.strDia();
}
bool clsValFecha::booFmt_Correcto() const {
    return core_.booFmt_Correcto();
}
bool clsValFecha::booVal_Correcto() const {
    return core_.booVal_Correcto();
}
bool clsValFecha::booHay_Separador() const {
    return core_.booHay_Separador();
}
Str clsValFecha::strMes() const {
    return core_.strMes();
}
Str clsValFecha::strSeparador() const {
    return core_.strSeparador();
}
Str clsValFecha::strAno() const {
    return core_.strAno();
}
Str clsValFecha::strMes_mm() const {
    return core_.strMes_mm();
}
Str clsValFecha::strDia_dd() const {
    return core_.strDia_dd();
}
Str clsValFecha::strAno_aaaa() const {
    return core_.strAno_aaaa();
}
Str clsValFecha::strAno_aa() const {
    return core_.strAno_aa();
}
Str clsValFecha::strAno_con_Siglo() const {
    return core_.strAno_con_Siglo();
}
void clsValFecha::strValor(const Str& value) {
    core_.strValor(value);
}
Str clsValFecha::strValor() const {
    return core_.strValor();
}
int16_t clsValFecha::intError() const {
    return core_.intError();
}

}  // namespace torvalen
