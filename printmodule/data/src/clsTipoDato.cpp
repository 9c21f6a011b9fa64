/*
 * Holds the rules of one data type and applies them to values given as text: checking them,
 * telling whether they are empty, shaping them for the record or for print, and merging several
 * into one. The internal key selects the kind, and each method branches on it. Numbers, dates and
 * tax identifiers are parsed by validator objects built afresh in each call, so the type's own
 * settings are only read here. When merging meets differing values it returns kValorAgrupado,
 * which the two shaping methods later replace with a text from the type list.
 */
#include "clsTipoDato.h"

#include "FuncionesBasicas.h"
#include "clsTiposLista.h"
#include "clsValFecha.h"
#include "clsValNIF.h"
#include "clsValNumero.h"
#include "errores_clase.h"
#include "rt/error.h"
#include "rt/text.h"

namespace torvalen {

namespace FB = FuncionesBasicas;
using Str = std::u16string;

namespace {

constexpr auto npos = Str::npos;

// A blank in the sign position means the same as no sign.
bool sinSigno(const Str& s) { return s.empty() || s == u" "; }

// The sum as a plain decimal text under the Spanish settings: up to 15
// significant digits as the standard conversion gives them, never in
// exponent form, which no number check reads back.
Str textoSinExponente(double d) {
    const Str s = rt::CStrNum(d);
    const size_t e = s.find_first_of(u"Ee");
    if (e == npos) return s;
    Str mantisa = s.substr(0, e);
    Str signo;
    // The sign comes off first so that the comma's index equals the number of integer digits; it
    // is put back at the end.
    if (!mantisa.empty() && mantisa[0] == u'-') {
        signo = u"-";
        mantisa.erase(0, 1);
    }
    int32_t exponente = 0;
    bool negativo = false;
    for (size_t i = e + 1; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c == u'-') negativo = true;
        else if (c >= u'0' && c <= u'9') exponente = exponente * 10 + (c - u'0');
    }
    if (negativo) exponente = -exponente;
    const size_t coma = mantisa.find(u',');
    Str cifras = mantisa;
    int32_t antes = static_cast<int32_t>(mantisa.size());
    if (coma != npos) {
        cifras = mantisa.substr(0, coma) + mantisa.substr(coma + 1);
        antes = static_cast<int32_t>(coma);
    }
    // Moves the comma by the exponent. "1,234E-05" has digits 1234 and one integer digit, so
    // enteras is 1 - 5 = -4 and the result is "0,00001234". "1,5E+16" gives enteras 17 with 2
    // digits, so 15 zeros follow "15".
    const int32_t enteras = antes + exponente;
    const int32_t total = static_cast<int32_t>(cifras.size());
    Str r;
    if (enteras <= 0)
        r = u"0," + Str(static_cast<size_t>(-enteras), u'0') + cifras;
    else if (enteras >= total)
        r = cifras + Str(static_cast<size_t>(enteras - total), u'0');
    else
        r = cifras.substr(0, static_cast<size_t>(enteras)) + u"," +
            cifras.substr(static_cast<size_t>(enteras));
    return signo + r;
}

// Whether fitting the number into the width would drop a character other
// than a filling zero: right alignment keeps the rightmost characters, left
// alignment the leftmost, a leading sign always stays.
bool pierdeCifras(const Str& numero, int32_t ancho, bool izquierda) {
    const size_t signo = (!numero.empty() && (numero[0] == u'+' || numero[0] == u'-')) ? 1 : 0;
    const Str cifras = numero.substr(signo);
    int32_t sitio = ancho - static_cast<int32_t>(signo);
    // A sign alone can use up the width; without this the size_t conversion below would turn a
    // negative room into a huge number.
    if (sitio < 0) sitio = 0;
    if (static_cast<int32_t>(cifras.size()) <= sitio) return false;
    const size_t sobra = cifras.size() - static_cast<size_t>(sitio);
    // With room for 3, right alignment cuts "1" from "1234", which is a loss, but only "0" from
    // "0123", which is not. With left alignment, "1200" fits a width of 2 by this rule because
    // just "00" is cut.
    const Str cortado = izquierda ? cifras.substr(static_cast<size_t>(sitio)) : cifras.substr(0, sobra);
    return cortado.find_first_not_of(u'0') != npos;
}

}  // namespace

bool clsTipoDato::booTipo_Texto() const { return m_strClave_Interna == u"TX"; }
bool clsTipoDato::booTipo_NumEntero() const { return m_strClave_Interna == u"NE"; }
bool clsTipoDato::booTipo_NumDecimal() const { return m_strClave_Interna == u"ND"; }
// Covers the two plain number keys only; amounts and percentages have their own, and esNumero
// joins them all.
bool clsTipoDato::booTipo_Numerico() const { return booTipo_NumEntero() || booTipo_NumDecimal(); }
bool clsTipoDato::booTipo_Porcentaje() const { return m_strClave_Interna == u"PR"; }
bool clsTipoDato::booTipo_Nif() const { return m_strClave_Interna == u"NCF"; }
bool clsTipoDato::booTipo_Fecha() const { return booTipo_Fecha_DDMMAAAA() || booTipo_Fecha_AAAAMMDD(); }
bool clsTipoDato::booTipo_Fecha_DDMMAAAA() const { return m_strClave_Interna == u"FD"; }
bool clsTipoDato::booTipo_Fecha_AAAAMMDD() const { return m_strClave_Interna == u"FA"; }
bool clsTipoDato::booTipo_Importe() const { return m_strClave_Interna == u"IM"; }
bool clsTipoDato::booTipo_PDF() const { return m_strClave_Interna == u"PDF"; }
bool clsTipoDato::booTipo_Imagen() const { return m_strClave_Interna == u"IMG"; }

bool clsTipoDato::esNumero() const {
    return booTipo_Numerico() || booTipo_Importe() || booTipo_Porcentaje();
}

// Each affix is removed once, and only if present, so values can be tested both raw and after
// strForma_Out has added the affixes. The suffix is looked for in what the prefix left over.
Str clsTipoDato::quitarAfijos(const Str& v) const {
    Str s = v;
    if (!m_strPrefijo.empty() && s.starts_with(m_strPrefijo)) s.erase(0, m_strPrefijo.size());
    if (!m_strSufijo.empty() && s.ends_with(m_strSufijo)) s.resize(s.size() - m_strSufijo.size());
    return s;
}

Str clsTipoDato::listaAgrupadoOut() const {
    // The list clears this link when it lets its types go, so a type that outlives its list gives
    // an empty text here.
    return m_objListaTipos ? m_objListaTipos->strTextoValorAgrupadoOut() : Str();
}

Str clsTipoDato::listaAgrupadoImp() const {
    return m_objListaTipos ? m_objListaTipos->strTextoValorAgrupadoImp() : Str();
}

// Zero is also the answer for a type that is not a number, for unreadable text and for an error,
// so it does not prove that the value was zero.
double clsTipoDato::dblValor(const Str& p_strValor) const {
    return rt::trapLeave(0.0, [&] {
        if (!esNumero()) return 0.0;
        clsValNumero numero;
        numero.strValor(p_strValor);
        return numero.booVal_Correcto() ? numero.dblValor_Numerico() : 0.0;
    });
}

rt::Currency clsTipoDato::curValor(const Str& p_strValor) const {
    return rt::trapLeave(rt::Currency(), [&] { return rt::CCur(dblValor(p_strValor)); });
}

// A key that none of the branches knows fails the check, as does any error on the way.
bool clsTipoDato::booValidar(const Str& p_strValor) const {
    return rt::trapLeave(
        false,
        [&] {
            const Str v = quitarAfijos(p_strValor);
            if (booTipo_PDF() || booTipo_Imagen()) return true;
            // The valid values are searched as one string, so a text passes when it occurs
            // anywhere in it. An empty setting or a blank value passes too.
            if (booTipo_Texto())
                return m_strValores_Validos.empty() || FB::booStrVacio(v) ||
                       m_strValores_Validos.find(v) != npos;
            if (booTipo_Fecha()) {
                clsValFecha fecha;
                fecha.strFormato(booTipo_Fecha_AAAAMMDD() ? u"AAAAMMDD" : u"DDMMAAAA");
                fecha.strValor(v);
                if (!fecha.booFmt_Correcto()) return false;
                if (m_booVal_Logica && !fecha.booVal_Correcto()) return false;
                // Dates must be written in full, with two digits for day and month and four for
                // the year, because the record has fixed positions.
                if (fecha.intNum_Digitos_Dia() != 2 || fecha.intNum_Digitos_Mes() != 2 ||
                    fecha.intNum_Digitos_Ano() != 4)
                    return false;
                // An empty setting forbids a separator, "S" asks for one of any accepted kind, and
                // other text lists the characters allowed.
                if (m_strSeparador.empty()) return !fecha.booHay_Separador();
                if (m_strSeparador == u"S") return fecha.booHay_Separador();
                const Str separador = fecha.strSeparador();
                // The test for an empty separator is needed because find would report an empty
                // string as present at index 0.
                return !separador.empty() && m_strSeparador.find(separador) != npos;
            }
            if (esNumero()) {
                clsValNumero numero;
                numero.strValor(v);
                if (!numero.booVal_Correcto()) return false;
                // An empty setting forbids a sign and "S" demands one. Other text also demands one
                // and lists which: with "-", neither "5" nor "+5" passes.
                if (m_strSigno.empty()) {
                    if (numero.booTiene_Signo()) return false;
                } else if (m_strSigno == u"S") {
                    if (!numero.booTiene_Signo()) return false;
                } else {
                    const Str signo = numero.strSigno();
                    if (!numero.booTiene_Signo() || signo.empty() || m_strSigno.find(signo) == npos)
                        return false;
                }
                if (numero.booEs_Decimal() && !m_booDecimal) return false;
                const double valor = numero.dblValor_Numerico();
                // Limits apply only when greater than zero; a 0 in the table means no limit.
                if (m_lngMaximo > 0 && valor > m_lngMaximo) return false;
                if (m_lngMinimo > 0 && valor < m_lngMinimo) return false;
                if (!m_strSeparador.empty() && m_booDecimal && numero.booEs_Decimal() &&
                    m_strSeparador.find(numero.strSeparador_Decimal()) == npos)
                    return false;
                // Leading zeros count towards the width: two zeros and three further digits fill
                // five integer places.
                const int32_t ceros = numero.intNum_Ceros_Izquierda();
                const int32_t enteros = numero.intNum_Enteros();
                const int32_t decimales = numero.intNum_Decimales();
                // Without a separator the decimal point is only implied, so the text cannot show
                // where the decimals start. Just the total is compared: 7 integer and 2 decimal
                // places need 9 digits.
                if (m_booDecimal && FB::booStrVacio(m_strSeparador) && m_intEnteros > 0 &&
                    m_intDecimales > 0)
                    return ceros + enteros + decimales == m_intEnteros + m_intDecimales;
                if (m_intEnteros > 0 && ceros + enteros != m_intEnteros) return false;
                if (m_booDecimal && m_intDecimales > 0 && decimales != m_intDecimales) return false;
                return true;
            }
            if (booTipo_Nif()) {
                clsValNIF nif;
                nif.strValor(v);
                if (!nif.booFmt_Correcto()) return false;
                // The kind of holder is restricted only when exactly one of the two flags is set;
                // both or neither accept either kind.
                if (m_booPF && !m_booPJ && !nif.booPF()) return false;
                if (m_booPJ && !m_booPF && !nif.booPJ()) return false;
                if (m_booVal_Logica && !nif.booVal_Correcto()) return false;
                return true;
            }
            return false;
        },
        [](const rt::ErrObject&) { detail::cajaError(u"[TIPDAT10]: booValidar"); });
}

bool clsTipoDato::booValor_Vacio(const Str& p_strValor) const {
    return rt::trapLeave(
        false,
        [&] {
            // Such a type takes every value, the empty one too, to its check.
            if (m_booVacio_es_valido) return false;
            const Str v = quitarAfijos(p_strValor);
            if (esNumero() || booTipo_Fecha()) {
                // Dates are tested as numbers as well, so a date field filled with zeros counts as
                // empty. Text that does not read as a number counts as filled and goes on to
                // booValidar.
                clsValNumero numero;
                numero.strValor(v);
                return numero.booFmt_Correcto() && numero.dblValor_Numerico() == 0;
            }
            return FB::booStrVacio(v);
        },
        [](const rt::ErrObject&) { detail::cajaError(u"[TIPDAT10]: booValor_Vacio"); });
}

Str clsTipoDato::strForma_Out(const Str& p_strValor, int16_t p_intLong,
                              const clsTipoDato* p_objTipoOrigen) const {
    bool agrupado = false;
    return strForma_Out(p_strValor, p_intLong, p_objTipoOrigen, agrupado);
}

// The flag is only ever set to true here, so the caller must start it at false. On an error the
// value comes back as it was given.
Str clsTipoDato::strForma_Out(const Str& p_strValor, int16_t p_intLong,
                              const clsTipoDato* p_objTipoOrigen, bool& p_booAgrupado) const {
    return rt::trapLeave<Str>(p_strValor, [&]() -> Str {
        if (p_strValor == kValorAgrupado) {
            p_booAgrupado = true;
            // The list text takes the whole field width and gets no prefix or suffix.
            return FB::strAlinCadenaIzq(listaAgrupadoOut(), p_intLong, u" ");
        }
        // The affixes are part of the field: with a width of 10 and a three-character prefix, 7
        // remain for the value.
        int32_t interior = p_intLong;
        if (!m_strPrefijo.empty()) interior -= rt::Len(m_strPrefijo);
        if (!m_strSufijo.empty()) interior -= rt::Len(m_strSufijo);
        const int16_t ancho = rt::CInt(static_cast<double>(interior));
        Str forma;
        // Text is filled with blanks and goes left unless the setting is "DER". Numbers are filled
        // with zeros and go right unless it is "IZQ".
        if (booTipo_Fecha())
            forma = formaFechaOut(p_strValor, ancho, p_objTipoOrigen);
        else if (esNumero())
            forma = formaNumeroOut(p_strValor, ancho);
        else if (m_strAlineacion == u"DER")
            forma = FB::strAlinCadenaDer(p_strValor, ancho, u" ");
        else
            forma = FB::strAlinCadenaIzq(p_strValor, ancho, u" ");
        return m_strPrefijo + forma + m_strSufijo;
    });
}

Str clsTipoDato::formaNumeroOut(const Str& v, int16_t ancho) const {
    // Holds the result of the last finished step, so an error further on returns that much instead
    // of nothing.
    Str hecho = v;
    rt::resume([&] {
        clsValNumero numero;
        // A blank value is written as zero, which fills the field with zeros.
        numero.strValor(FB::booStrVacio(v) ? Str(u"0") : v);
        if (!numero.booVal_Correcto()) return;
        Str cifras = numero.strValor_Entero();
        // Short integer parts are filled, long ones are not cut here. With 5 integer and 2 decimal
        // places and no separator, "123,5" becomes "00123" and then "0012350".
        if (rt::Len(cifras) < m_intEnteros) cifras = FB::strAlinNumeroDer(cifras, m_intEnteros, u"0");
        hecho = cifras;
        if (m_booDecimal) {
            // Without a separator setting the decimal point is implied.
            if (!m_strSeparador.empty()) cifras += m_strSeparador.substr(0, 1);
            if (m_intDecimales < 1)
                cifras += numero.strValor_Decimal();
            else
                cifras += FB::strAlinNumeroIzq(numero.strValor_Decimal(), m_intDecimales, u"0");
            hecho = cifras;
        }
        if (!m_strSigno.empty()) {
            // The value's own sign, "+" when it has none: a sign setting never
            // turns a positive number negative or the other way round.
            const Str signo = numero.strSigno();
            cifras = (sinSigno(signo) ? Str(u"+") : signo) + cifras;
            hecho = cifras;
        }
        const bool izquierda = m_strAlineacion == u"IZQ";
        // Leaves the number longer than the width on purpose of the check in booAlojar_Valor,
        // which sees the excess length and refuses to write it.
        if (rt::Len(cifras) > ancho && pierdeCifras(cifras, ancho, izquierda)) return;
        hecho = izquierda ? FB::strAlinNumeroIzq(cifras, ancho, u"0")
                          : FB::strAlinNumeroDer(cifras, ancho, u"0");
    });
    return hecho;
}

Str clsTipoDato::formaFechaOut(const Str& v, int16_t ancho, const clsTipoDato* origen) const {
    Str hecho = v;
    rt::resume([&] {
        clsValFecha fecha;
        // The source type tells in which order the incoming date is written; without one, the day
        // is taken to come first. The output order is this type's own, so a value can change from
        // AAAAMMDD to DDMMAAAA on the way.
        fecha.strFormato(origen && origen->booTipo_Fecha_AAAAMMDD() ? u"AAAAMMDD" : u"DDMMAAAA");
        fecha.strValor(v);
        // A date that is not accepted skips the rearranging, but is still aligned to the width as
        // it came.
        const bool aceptada = m_booVal_Logica ? fecha.booVal_Correcto() : fecha.booFmt_Correcto();
        Str texto = v;
        if (aceptada) {
            const bool anoPrimero = booTipo_Fecha_AAAAMMDD();
            if (m_strSeparador.empty()) {
                texto = anoPrimero ? fecha.strFecha_aaaammdd() : fecha.strFecha_ddmmaaaa();
            } else {
                // "S" names no character, so the first one the date validator accepts is used;
                // otherwise the first of the setting is.
                const Str separador = m_strSeparador == u"S" ? fecha.strSeparadores_Validos().substr(0, 1)
                                                             : m_strSeparador.substr(0, 1);
                texto = anoPrimero ? fecha.strFechaS_aaaammdd(rt::Variant(separador))
                                   : fecha.strFechaS_ddmmaaaa(rt::Variant(separador));
            }
        }
        hecho = texto;
        hecho = FB::strAlinNumeroDer(texto, ancho, u"0");
    });
    return hecho;
}

Str clsTipoDato::strForma_Imp(const Str& p_strValor) const {
    return rt::trapLeave<Str>(
        p_strValor,
        [&]() -> Str {
            if (p_strValor == kValorAgrupado) return listaAgrupadoImp();
            const std::optional<Str> forma = formaImp(p_strValor);
            // A date or number that is not well formed goes out as given.
            if (!forma) return p_strValor;
            Str texto = *forma;
            // Spacing comes before the affixes, so that prefix and suffix are not spread out with
            // the value.
            if (m_intEspaciar > 0) texto = strEspaciar(texto, m_intEspaciar);
            if (!m_strPrefijo.empty()) texto = m_strPrefijo + texto;
            if (!m_strSufijo.empty()) texto += m_strSufijo;
            return texto;
        },
        [](const rt::ErrObject&) { detail::cajaError(u"[TIPDAT10]: strForma_Imp"); });
}

std::optional<Str> clsTipoDato::formaImp(const Str& v) const {
    if (booTipo_Fecha()) {
        clsValFecha fecha;
        fecha.strFormato(u"DDMMAAAA");
        fecha.strValor(v);
        if (!fecha.booFmt_Correcto()) return std::nullopt;
        if (m_strSeparador.empty()) return fecha.strFecha_ddmmaaaa();
        const Str separador = m_strSeparador == u"S" ? fecha.strSeparadores_Validos().substr(0, 1)
                                                     : m_strSeparador.substr(0, 1);
        return booTipo_Fecha_AAAAMMDD() ? fecha.strFechaS_aaaammdd(rt::Variant(separador))
                                        : fecha.strFechaS_ddmmaaaa(rt::Variant(separador));
    }
    if (booTipo_Importe()) {
        clsValNumero numero;
        numero.strValor(v);
        if (!numero.booVal_Correcto()) return std::nullopt;
        // Amounts are printed with grouped thousands and the decimals as they came; the settings
        // for sign and number of decimals play no part here.
        Str texto = numero.strEntero_con_miles();
        if (numero.booNegativo()) texto = u"-" + texto;
        if (numero.booEs_Decimal() && !numero.strValor_Decimal().empty())
            texto += u"," + numero.strValor_Decimal();
        return texto;
    }
    if (esNumero()) {
        clsValNumero numero;
        numero.strValor(v);
        if (!numero.booVal_Correcto()) return std::nullopt;
        Str texto = numero.strValor_Entero();
        // Only "S" prints a plus sign; a value without a sign then gets one.
        if (m_strSigno == u"S") {
            const Str signo = numero.strSigno();
            texto = (sinSigno(signo) ? Str(u"+") : signo) + texto;
        } else if (numero.booNegativo()) {
            // Whatever the sign setting, a negative number is never printed
            // as a positive one.
            texto = u"-" + texto;
        }
        if (m_booDecimal) {
            Str decimales = numero.strValor_Decimal();
            // With 2 decimal places "12,5" is printed as "12,50"; a setting of 0 leaves the
            // decimals as they are.
            if (m_intDecimales > 0) decimales = FB::strAlinNumeroIzq(decimales, m_intDecimales, u"0");
            if (!decimales.empty()) texto += u"," + decimales;
        }
        return texto;
    }
    return rt::Trim(v);
}

Str clsTipoDato::strEspaciar(const Str& p_strTexto, int16_t p_intBlancos) const {
    // Taken before the trap because it is also the result when spacing fails.
    const Str texto = rt::Trim(p_strTexto);
    return rt::trapLeave<Str>(texto, [&] {
        const Str blancos = rt::Space(p_intBlancos);
        Str espaciado;
        for (const char16_t c : texto) {
            espaciado += c;
            espaciado += blancos;
        }
        // Blanks follow each character, the last one too, so the end is trimmed: "ABC" with 1
        // gives "A B C".
        return rt::Trim(espaciado);
    });
}

Str clsTipoDato::strValorAgrupado(const rt::Ref<rt::Collection>& p_colValores) const {
    return rt::trapLeave<Str>(
        Str(),
        [&]() -> Str {
            if (!p_colValores || !m_booAgrupar_Valores) return Str();
            // Percentages are left out of the sum and are merged like text below.
            if (booTipo_Numerico() || booTipo_Importe()) {
                double suma = 0;
                int16_t decimales = 0;
                Str separador;
                for (const rt::Variant& item : *p_colValores) {
                    const Str v = item.toStr();
                    if (FB::booStrVacio(v)) continue;
                    clsValNumero numero;
                    numero.strValor(v);
                    // Blank and unreadable values are skipped without spoiling the total.
                    if (!numero.booVal_Correcto()) continue;
                    suma += numero.dblValor_Numerico();
                    // The total shows as many decimals as the most precise value, and uses the
                    // separator of the last decimal value read.
                    if (numero.intNum_Decimales() > decimales) decimales = numero.intNum_Decimales();
                    if (numero.booEs_Decimal() && numero.strSeparador_Decimal() != separador)
                        separador = numero.strSeparador_Decimal();
                }
                const Str total = textoSinExponente(suma);
                // The total is parsed again to split it into sign, integer part and decimals,
                // which are then joined with the values' own separator.
                clsValNumero numero;
                numero.strValor(total);
                if (!numero.booVal_Correcto()) return total;
                Str texto = (numero.booTiene_Signo() ? numero.strSigno() : Str()) + numero.strValor_Entero();
                if (decimales > 0) {
                    const Str cifras = numero.strValor_Decimal();
                    texto += separador + cifras;
                    // Restores zeros lost in the sum: "1,50" and "2,50" add up to "4", which
                    // becomes "4,00".
                    if (rt::Len(cifras) < decimales)
                        texto += Str(static_cast<size_t>(decimales - rt::Len(cifras)), u'0');
                }
                return texto;
            }
            Str valor;
            bool tomado = false;
            for (const rt::Variant& item : *p_colValores) {
                const Str v = item.toStr();
                if (FB::booStrVacio(v)) continue;
                // Values that differ only in outer blanks count as equal. The first real
                // difference ends the search with the marker, while equal values return the last
                // one untrimmed.
                if (tomado && rt::Trim(v) != rt::Trim(valor)) return kValorAgrupado;
                valor = v;
                tomado = true;
            }
            return valor;
        },
        [](const rt::ErrObject&) { detail::cajaError(u"[TIPDAT10]strValorAgrupado"); });
}

}  // namespace torvalen
