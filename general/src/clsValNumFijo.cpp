#include "clsValNumFijo.h"

#include "rt/error.h"
#include "rt/text.h"
#include "valfaults.h"

namespace genlib {

namespace {

using Str = std::u16string;

// The control letter of n is the letter at n modulo 23.
constexpr std::u16string_view kLetras = u"ABCDEFGHYJKLMNXPQRSTUVW";
// Fixed digits put in front of the seven of the number.
constexpr std::u16string_view kPrefijo = u"10";
constexpr std::u16string_view kProvincia = u"48";
constexpr size_t kLargoCuerpo = 8;  // seven digits and the control letter

bool esDigito(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// With booAutoFormato a short text is filled with zeros: in front of an
// all-digit text up to 7, in front of one ending in a letter up to 8, and
// after a leading kind letter up to 8 in all.
Str rellenar(const Str& texto) {
    if (texto.empty() || texto.size() > 7) return texto;
    if (esDigito(texto.front())) {
        const size_t largo = esDigito(texto.back()) ? 7 : 8;
        return Str(largo - texto.size(), u'0') + texto;
    }
    return texto.substr(0, 1) + Str(kLargoCuerpo - texto.size(), u'0') + texto.substr(1);
}

}  // namespace

// None of the members shows a message: a run-time error ends the step.

int16_t clsValNumFijo::intError() const {
    return rt::trapLeave(int16_t(0), [&] { return estado_.intError(); });
}

Str clsValNumFijo::strValor() const {
    return rt::trapLeave(Str(), [&] { return estado_.strValor(); });
}

bool clsValNumFijo::booValCorrecto() const {
    return rt::trapLeave(false, [&] { return estado_.booValor_Correcto(); });
}

bool clsValNumFijo::booAutoFormato() const {
    return booAutoFormato_;
}

void clsValNumFijo::booAutoFormato(bool value) {
    booAutoFormato_ = value;
}

bool clsValNumFijo::booFmtCorrecto() const {
    return rt::trapLeave(false, [&] { return estado_.booFormato_Correcto(); });
}

Str clsValNumFijo::strLetraControl() const {
    return rt::trapLeave(Str(),
                         [&] { return estado_.booFormato_Correcto() ? strLetraControl_ : Str(); });
}

void clsValNumFijo::strValor(const Str& value) {
    rt::resume([&] {
        valcore::faults::check(u"ValNumFijo.Let_strValor");
        Str texto = rt::UCase(rt::Trim(value));
        if (booAutoFormato_) texto = rellenar(texto);
        estado_.strValor(texto);
        if (estado_.booValor_Iniciado() && estado_.booValor_Cambiado()) {
            strLetraControl_.clear();
            strTipo_.clear();
            Analizar();
            if (estado_.booFormato_Correcto()) Comprobar();
            estado_.booValor_Cambiado(false);
        }
    });
}

rt::Variant clsValNumFijo::strTipo() const {
    return rt::Variant(strTipo_);
}

void clsValNumFijo::Analizar() {
    rt::resume([&] {
        valcore::faults::check(u"ValNumFijo.Analizar");
        const Str texto = estado_.strValor();
        const size_t inicio = esDigito(texto.front()) ? 0 : 1;
        const Str cuerpo = texto.substr(inicio);
        if (cuerpo.size() > kLargoCuerpo) {
            estado_.intError(1);
            return;
        }
        if (cuerpo.size() < kLargoCuerpo) {
            estado_.intError(2);
            return;
        }
        for (size_t i = 0; i < 7; ++i) {
            if (!esDigito(cuerpo[i])) {
                estado_.intError(5);
                return;
            }
        }
        const Str cifras = Str(kPrefijo) + Str(kProvincia) + cuerpo.substr(0, 7);
        int32_t impares = 0;
        int32_t pares = 0;
        for (size_t i = 0; i < cifras.size(); ++i) {
            const int32_t d = cifras[i] - u'0';
            // Positions count from 1: index 0 is an odd position.
            if (i % 2 == 0) {
                impares += d;
            } else {
                pares += d;
            }
        }
        // The two sums written one after the other and read as one number.
        const int32_t n = impares * (pares >= 10 ? 100 : 10) + pares;
        strLetraControl_ = Str(1, kLetras[static_cast<size_t>(n % 23)]);
        strTipo_ = inicio == 1 ? texto.substr(0, 1) : Str();
        estado_.booFormato_Correcto(true);
    });
}

void clsValNumFijo::Comprobar() {
    rt::resume([&] {
        valcore::faults::check(u"ValNumFijo.Comprobar");
        if (!estado_.booValor_Iniciado() || !estado_.booFormato_Correcto()) return;
        if (estado_.strValor().back() == strLetraControl_.front()) estado_.booValor_Correcto(true);
    });
}

}  // namespace genlib
