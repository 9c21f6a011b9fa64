/*
 * Splits the text of a number into sign, integer digits, separator and decimals, and computes its
 * value as a double. Setting strValor stores the text in estado_, clears the old parts through
 * Iniciar_Propiedades and has Analizar read the characters once from left to right. The getters of
 * the parts go through parte, which answers with an empty value until the format is correct.
 * Changing the list of separators reads the held text again. Failures do not leave the members:
 * they are trapped, and outside silencioso also shown in a box and recorded as an error code.
 */
#include "NumeroCore.h"

#include <cmath>
#include <limits>

#include "rt/number.h"
#include "rt/text.h"
#include "ui/msgbox.h"
#include "valfaults.h"

namespace valcore {

namespace {

bool esDigito(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Positions and counts are 16-bit: one past the range is an overflow.
void incrementar(int16_t& n) {
    // The position in Analizar starts at 1 and ends one past the last character, so a text of
    // 32766 characters is the longest that can be read to its end.
    if (n == std::numeric_limits<int16_t>::max()) rt::raise(6);
    ++n;
}

// A power or quotient beyond the range of a double is an overflow.
double finito(double d) {
    if (!std::isfinite(d)) rt::raise(6);
    return d;
}

}  // namespace

NumeroCore::NumeroCore(const NumeroPolicy& policy) : policy_(policy) {}

std::u16string NumeroCore::titulo(std::u16string_view miembro) const {
    std::u16string t(policy_.prefijo);
    t += miembro;
    return t;
}

// The stored code is the policy's single code for run-time failures; the real error number appears
// only in the box.
void NumeroCore::informar(const rt::ErrObject& e, const std::u16string& tit) const {
    rt::resume([&] { ui::MsgBox(u"[" + rt::CStrNum(e.Number) + u"]:" + e.Description, 10, tit); });
    estado_.intError(policy_.codigoEjecucion);
}

// Used for the state getters, which fail without a box and leave the stored error code alone.
template <class T, class Body>
T NumeroCore::silencioso(std::u16string_view miembro, T vacio, Body&& body) const {
    return rt::trapLeave(std::move(vacio), [&]() -> T {
        if (faults::detail::anyArmed) faults::check(titulo(miembro));
        return body();
    });
}

template <class T, class Body>
T NumeroCore::parte(std::u16string_view miembro, T vacio, Body&& body) const {
    // The same vacio answers for a wrong format and for a failure. It is not moved, unlike in
    // silencioso, because the body still needs it.
    return rt::trapLeave(
        vacio,
        [&]() -> T {
            if (faults::detail::anyArmed) faults::check(titulo(miembro));
            return estado_.booFormato_Correcto() ? body() : vacio;
        },
        [&](const rt::ErrObject& e) { informar(e, titulo(miembro)); });
}

template <class Body>
void NumeroCore::informado(std::u16string_view miembro, Body&& body) const {
    rt::trapLeave(
        0,
        [&] {
            if (faults::detail::anyArmed) faults::check(titulo(miembro));
            body();
            return 0;
        },
        [&](const rt::ErrObject& e) { informar(e, titulo(miembro)); });
}

int16_t NumeroCore::intError() const {
    return silencioso(u"Get_intError", int16_t(0), [&] { return estado_.intError(); });
}

bool NumeroCore::booVal_Correcto() const {
    return silencioso(u"Get_booVal_Correcto", false, [&] { return estado_.booValor_Correcto(); });
}

bool NumeroCore::booFmt_Correcto() const {
    return silencioso(u"Get_booFmt_Correcto", false, [&] { return estado_.booFormato_Correcto(); });
}

std::u16string NumeroCore::strValor() const {
    return silencioso(u"Get_strValor", std::u16string(), [&] { return estado_.strValor(); });
}

void NumeroCore::strValor(const std::u16string& text) {
    informado(u"Let_strValor", [&] {
        estado_.strValor(text);
        if (estado_.booValor_Iniciado() && estado_.booValor_Cambiado()) {
            Iniciar_Propiedades();
            Analizar();
            estado_.booValor_Cambiado(false);
        }
    });
}

void NumeroCore::strSeparadores_Decimales_Validos(const std::u16string& value) {
    informado(u"Let_strSeparadores_Decimales_Validos", [&] {
        if (value == strSeparadores_Decimales_Validos_) return;
        strSeparadores_Decimales_Validos_ = value;
        // The held text is read again with the new list.
        if (estado_.booValor_Iniciado()) {
            // strValor analyses only changed text, and here only the list has changed, so the mark
            // has to be set by hand.
            estado_.booValor_Cambiado(true);
            strValor(estado_.strValor());
        }
    });
}

std::u16string NumeroCore::strSeparadores_Decimales_Validos() const {
    return rt::trapLeave(
        std::u16string(),
        [&] {
            if (faults::detail::anyArmed)
                faults::check(titulo(u"Get_strSeparadores_Decimales_Validos"));
            return strSeparadores_Decimales_Validos_;
        },
        [&](const rt::ErrObject& e) {
            informar(e, titulo(u"Get_strSeparadores_Decimales_Validos"));
        });
}

std::u16string NumeroCore::strEntero_con_miles(const rt::Variant& separador) const {
    const std::u16string tit(policy_.tituloMiles);
    return rt::trapLeave(
        std::u16string(),
        [&] {
            if (faults::detail::anyArmed) faults::check(tit);
            std::u16string resultado;
            if (!estado_.booFormato_Correcto()) return resultado;
            // Only the first character of the argument is used. An empty argument gives an empty
            // separator, and the digits then come out ungrouped.
            const std::u16string sep =
                separador.IsMissing() ? std::u16string(u".") : rt::Left(separador.toStr(), 1);
            int contador = 0;
            for (auto it = strValor_Entero_.rbegin(); it != strValor_Entero_.rend(); ++it) {
                // Digits are taken from the right. For 1234567 the fourth one, 4, finds the count
                // at 3, so the separator goes in first and the count restarts at 1 because 4
                // itself belongs to the new group; the result is 1.234.567. The sign is not
                // included.
                if (contador == 3) {
                    resultado.insert(0, sep);
                    contador = 1;
                } else {
                    ++contador;
                }
                resultado.insert(resultado.begin(), *it);
            }
            return resultado;
        },
        [&](const rt::ErrObject& e) { informar(e, tit); });
}

// Has to run before Analizar, which appends to the texts and adds to the counts rather than
// setting them afresh. The list of separators is a setting and is kept.
void NumeroCore::Iniciar_Propiedades() {
    informado(u"Iniciar_Propiedades", [&] {
        booTiene_Signo_ = false;
        booPositivo_ = false;
        booNegativo_ = false;
        booEs_Decimal_ = false;
        booEs_Cero_ = false;
        strSigno_ = u" ";
        strSeparador_Decimal_ = u" ";
        intNum_Ceros_Izquierda_ = 0;
        intNum_Enteros_ = 0;
        intNum_Decimales_ = 0;
        dblValor_Entero_ = 0;
        dblValor_Decimal_ = 0;
        dblValor_Numerico_ = 0;
        strValor_Entero_.clear();
        strValor_Decimal_.clear();
    });
}

void NumeroCore::Analizar() {
    rt::trapLeave(
        0,
        [&] {
            if (faults::detail::anyArmed) faults::check(titulo(u"Analizar"));
            const std::u16string texto = estado_.strValor();
            const int32_t largo = rt::Len(texto);
            // Ends the analysis with a code: 1 for a bad first character, 2 for one in the integer
            // part, 3 for a non-digit after the separator.
            auto error = [&](int16_t n) {
                estado_.intError(n);
                return 0;
            };

            booPositivo_ = true;
            booNegativo_ = false;
            int16_t p = 1;

            const char16_t primero = texto[0];
            // A digit is left for the loop below, so p stays at 1. A leading space counts as a
            // sign too, and as a positive one.
            if (esDigito(primero)) {
            } else if (primero == u'+' || primero == u'-' || primero == u' ') {
                booTiene_Signo_ = true;
                strSigno_ = std::u16string(1, primero);
                if (primero == u'-') {
                    booPositivo_ = false;
                    booNegativo_ = true;
                }
                p = 2;
            } else if (booCeroObligatorio_ ||
                       strSeparadores_Decimales_Validos_.find(primero) == std::u16string::npos) {
                return error(1);
            }

            // Integer part.  A separator here is always taken when the list
            // is empty (after the first character, which was checked above).
            bool significativo = false;
            while (p <= largo) {
                const char16_t c = texto[p - 1];
                if (esDigito(c)) {
                    // Zeros count as leading only until another digit appears: "0070" gives two
                    // leading zeros and the integer text "70".
                    if (c == u'0' && !significativo) {
                        incrementar(intNum_Ceros_Izquierda_);
                    } else {
                        significativo = true;
                        incrementar(intNum_Enteros_);
                        strValor_Entero_ += c;
                    }
                    incrementar(p);
                } else if (strSeparadores_Decimales_Validos_.empty() ||
                           strSeparadores_Decimales_Validos_.find(c) != std::u16string::npos) {
                    booEs_Decimal_ = true;
                    strSeparador_Decimal_ = std::u16string(1, c);
                    incrementar(p);
                    break;
                } else {
                    return error(2);
                }
            }

            // When the integer part is all zeros, one of them is its value: "000" becomes "0" with
            // two leading zeros, and "0" has none.
            if (intNum_Ceros_Izquierda_ > 0 && intNum_Enteros_ == 0) {
                strValor_Entero_ = u"0";
                intNum_Enteros_ = 1;
                --intNum_Ceros_Izquierda_;
            }
            // The integer text is empty for ",5", so it is not handed to the conversion.
            dblValor_Entero_ = rt::Trim(strValor_Entero_).empty() ? 0 : rt::CDbl(strValor_Entero_);

            while (p <= largo) {
                const char16_t c = texto[p - 1];
                if (!esDigito(c)) return error(3);
                incrementar(intNum_Decimales_);
                strValor_Decimal_ += c;
                incrementar(p);
            }
            // The decimals are converted as a whole number, so "05" gives 5 here; their count
            // keeps the lost zero.
            dblValor_Decimal_ = strValor_Decimal_.empty() ? 0 : rt::CDbl(strValor_Decimal_);

            booEs_Cero_ = dblValor_Entero_ == 0 && dblValor_Decimal_ == 0;
            // For "12,05" the scale is 100 and the value 5 / 100 + 12. From 309 decimals on the
            // power is infinite and raises, even if the digits are zeros.
            const double escala = finito(std::pow(10.0, intNum_Decimales_));
            dblValor_Numerico_ = dblValor_Decimal_ / escala + dblValor_Entero_;
            if (booNegativo_) dblValor_Numerico_ *= -1;

            // Marked last, after the steps that can raise, so a text that fails midway is not
            // marked as correct by this pass.
            estado_.booFormato_Correcto(true);
            estado_.booValor_Correcto(true);
            return 0;
        },
        [&](const rt::ErrObject& e) { informar(e, titulo(u"Analizar")); });
}

bool NumeroCore::booEs_Cero() const {
    return parte(u"Get_booEs_Cero", false, [&] { return booEs_Cero_; });
}
bool NumeroCore::booEs_Decimal() const {
    return parte(u"Get_booEs_Decimal", false, [&] { return booEs_Decimal_; });
}
// Gives a space, not an empty text, when the number has no separator.
std::u16string NumeroCore::strSeparador_Decimal() const {
    return parte(u"Get_strSeparador_Decimal", std::u16string(),
                 [&] { return strSeparador_Decimal_; });
}
double NumeroCore::dblValor_Entero() const {
    return parte(u"Get_dblValor_Entero", 0.0, [&] { return dblValor_Entero_; });
}
double NumeroCore::dblValor_Numerico() const {
    return parte(u"Get_dblValor_Numerico", 0.0, [&] { return dblValor_Numerico_; });
}
// The decimals as a whole number, 5 for "12,05"; only dblValor_Numerico applies the scale.
double NumeroCore::dblValor_Decimal() const {
    return parte(u"Get_dblValor_Decimal", 0.0, [&] { return dblValor_Decimal_; });
}
std::u16string NumeroCore::strValor_Entero() const {
    return parte(u"Get_strValor_Entero", std::u16string(), [&] { return strValor_Entero_; });
}
std::u16string NumeroCore::strValor_Decimal() const {
    return parte(u"Get_strValor_Decimal", std::u16string(),
                 [&] { return booEs_Decimal_ ? strValor_Decimal_ : std::u16string(); });
}
int16_t NumeroCore::intNum_Enteros() const {
    return parte(u"Get_intNum_Enteros", int16_t(0), [&] { return intNum_Enteros_; });
}
int16_t NumeroCore::intNum_Decimales() const {
    return parte(u"Get_intNum_Decimales", int16_t(0), [&] { return intNum_Decimales_; });
}
// Empty when no sign was typed, which keeps that case apart from a typed space.
std::u16string NumeroCore::strSigno() const {
    return parte(u"Get_strSigno", std::u16string(),
                 [&] { return booTiene_Signo_ ? strSigno_ : std::u16string(); });
}
bool NumeroCore::booNegativo() const {
    return parte(u"Get_booNegativo", false, [&] { return booNegativo_; });
}
// True for zero and for unsigned numbers as well; only a leading minus makes it false.
bool NumeroCore::booPositivo() const {
    return parte(u"Get_booPositivo", false, [&] { return booPositivo_; });
}
int16_t NumeroCore::intNum_Ceros_Izquierda() const {
    return parte(u"Get_intNum_Ceros_Izquierda", int16_t(0),
                 [&] { return intNum_Ceros_Izquierda_; });
}
bool NumeroCore::booTiene_Signo() const {
    return parte(u"Get_booTiene_Signo", false, [&] { return booTiene_Signo_; });
}

}  // namespace valcore
