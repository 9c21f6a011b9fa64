#include "clsReferencia.h"

#include "FuncionesBasicas.h"
#include "rt/clock.h"
#include "rt/error.h"
#include "rt/text.h"

namespace torvalen {

clsReferencia::clsReferencia() {
    rt::resume([] { rt::Randomize(); });
    m_intLongitud = 13;
    strPrefijo(u"VDM ");
}

void clsReferencia::strPrefijo(const Str& p_strPrefijo) {
    rt::resume([&] {
        if (!p_strPrefijo.empty()) m_strPrefijo = FuncionesBasicas::strAlinCadenaIzq(p_strPrefijo, 4, u" ");
    });
}

void clsReferencia::intLongitud(int16_t p_intLongitud) {
    if (p_intLongitud > 10) m_intLongitud = p_intLongitud;
}

// A letter from "A" (n mod 22) or a digit from "9" down (n mod 10), chosen by
// one draw.
clsReferencia::Str clsReferencia::strCaracterCodificado(int32_t p_lngNumero) {
    return rt::trapLeave<Str>(u"0", [&] {
        const int32_t r = static_cast<int32_t>(rt::Rnd() * 10);
        if (r % 2 == 1) return rt::Chr(rt::Asc(u"A") + p_lngNumero % 22);
        return rt::Chr(rt::Asc(u"9") - p_lngNumero % 10);
    });
}

// Seven in ten follow the coded rule, three in ten are plain digits.
clsReferencia::Str clsReferencia::strCaracterAleatorio() {
    return rt::trapLeave<Str>(u"0", [&] {
        const int32_t a = static_cast<int32_t>(rt::Rnd() * 1000);
        const int32_t b = static_cast<int32_t>(rt::Rnd() * 100) % 10;
        if (b <= 6) return strCaracterCodificado(a);
        return rt::Chr(rt::Asc(u"0") + a % 10);
    });
}

clsReferencia::Str clsReferencia::strValor() {
    Str valor;
    rt::resume([&] {
        const rt::Date ahora = rt::Now();
        // Each part has its own draw, taken in this order.
        const Str ano = strCaracterCodificado(rt::Year(ahora));
        const Str mes = strCaracterCodificado(rt::Month(ahora));
        const Str dia = strCaracterCodificado(rt::Day(ahora));
        const Str hora = strCaracterCodificado(rt::Hour(ahora));
        const Str minuto = strCaracterCodificado(rt::Minute(ahora));
        const Str segundo = strCaracterCodificado(rt::Second(ahora));
        valor = m_strPrefijo + segundo + hora + dia + mes + minuto + ano;
        for (int32_t i = 11; i <= m_intLongitud; ++i) valor += strCaracterAleatorio();
    });
    return valor;
}

}  // namespace torvalen
