/*
 * Reads the text of an identity code, decides whether it has the form of a national identity
 * document or of a legal person's code, works out the control character it should end in and
 * compares. Asignar_Valor drives this: it stores the text in estado_, lets Analizar set the kind
 * and the expected characters, and calls Validar only when the format holds. The getters then
 * answer from estado_ and those fields. Failures in the analysis are shown by atrapar, while
 * silencioso turns them into an empty answer.
 */
#include "NifCore.h"

#include "rt/number.h"
#include "rt/text.h"
#include "ui/msgbox.h"
#include "valfaults.h"

namespace valcore {

namespace {

bool esDigito(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The control letters of the national identity document, by the remainder
// of the number divided by 23 (1 to 22, and 0 at the last position).
constexpr std::u16string_view kLetrasNif = u"RWAGMYFPDXBNJZSQVHLCKET";
// The control letters of a legal person's code, by the control digit.
constexpr std::u16string_view kLetrasCif = u"JABCDEFGHI";

// Positions start at 1 so that 0 can mean "not in the list"; a successful analysis therefore never
// leaves intTipo_ at 0.
int16_t posicion(std::u16string_view lista, char16_t letra) {
    const auto i = lista.find(letra);
    return i == std::u16string_view::npos ? int16_t(0) : static_cast<int16_t>(i + 1);
}

}  // namespace

NifCore::NifCore(const NifPolicy& policy) : policy_(policy) {}

// The result is both the title of the box and the step name given to faults::check, so the leading
// space in names such as " Analizar" counts in both.
std::u16string NifCore::titulo(std::u16string_view procedimiento) const {
    std::u16string t(policy_.prefijo);
    t += procedimiento;
    return t;
}

// Gives false when body fails. Nested procedures trap separately: a failure inside AnalizarComoNif
// ends there, and under kCualquiera Analizar still goes on to AnalizarComoCif.
template <class Body>
bool NifCore::atrapar(std::u16string_view procedimiento, Body&& body) {
    return rt::trapLeave(
        false,
        [&]() -> bool {
            if (faults::detail::anyArmed) faults::check(titulo(procedimiento));
            return body();
        },
        [&](const rt::ErrObject& e) {
            const auto codigo = static_cast<int16_t>(e.Number);
            // The policy decides whether the code is stored before or after the box is shown.
            if (!policy_.cajaAntesDelCodigo) estado_.intError(codigo);
            rt::resume([&] {
                ui::MsgBox(u"[" + rt::CStrNum(e.Number) + u"]:" + e.Description, 10,
                           titulo(procedimiento));
            });
            if (policy_.cajaAntesDelCodigo) estado_.intError(codigo);
        });
}

// Shows no box and stores no code, so a caller cannot tell a failure from an ordinary empty
// answer.
template <class T, class Body>
T NifCore::silencioso(std::u16string_view miembro, T vacio, Body&& body) const {
    return rt::trapLeave(std::move(vacio), [&]() -> T {
        if (faults::detail::anyArmed) faults::check(titulo(miembro));
        return body();
    });
}

void NifCore::asignarSilencioso(const std::u16string& text, int16_t clase) {
    silencioso(clase == kSoloNif   ? u"Let_strValorNIF"
               : clase == kSoloCif ? u"Let_strValorCIF"
                                   : u"Let_strValor",
               0, [&] {
                   Asignar_Valor(text, clase);
                   return 0;
               });
}

void NifCore::Asignar_Valor(const std::u16string& text, int16_t clase) {
    atrapar(u" Asignar_Valor", [&] {
        std::u16string valor = rt::UCase(rt::Trim(text));
        const auto largo = valor.size();
        // Where the zeros go depends on where the letters stand: "1234" becomes "00001234", with
        // the ninth place left for the letter, "1234A" becomes "00001234A" and "X123L" becomes
        // "X0000123L". Unknown mode does not pad.
        if (!booDesconocido_ && booAutoFormato_ && largo >= 1 && largo <= 8) {
            const bool primeroDigito = esDigito(valor.front());
            if (primeroDigito && esDigito(valor.back())) {
                valor.insert(0, 8 - largo, u'0');
            } else if (primeroDigito) {
                valor.insert(0, 9 - largo, u'0');
            } else {
                valor.insert(1, 9 - largo, u'0');
            }
        }
        estado_.strValor(valor);
        if (estado_.booValor_Iniciado() && estado_.booValor_Cambiado()) {
            // A rejected text sets none of these, so without the reset the results of the previous
            // text would remain.
            booPF_ = false;
            booPJ_ = false;
            strLetra_Control_.clear();
            strDigito_Control_.clear();
            if (Analizar(clase)) Validar(clase);
            estado_.booValor_Cambiado(false);
        }
        return true;
    });
}

bool NifCore::Analizar(int16_t clase) {
    atrapar(u" Analizar", [&] {
        if (!estado_.booValor_Iniciado()) return false;
        if (clase == kCualquiera) {
            if (AnalizarComoNif()) {
                estado_.booFormato_Correcto(true);
                booPF_ = true;
            } else if (AnalizarComoCif()) {
                estado_.booFormato_Correcto(true);
                booPJ_ = true;
            }
        } else if (clase == kSoloNif) {
            if (AnalizarComoNif()) {
                estado_.booFormato_Correcto(true);
                booPF_ = true;
            }
        } else if (clase == kSoloCif) {
            if (AnalizarComoCif()) {
                estado_.booFormato_Correcto(true);
                booPJ_ = true;
            }
        }
        // Unknown mode accepts the format whatever the analysis found, so booPF_ and booPJ_ may
        // both be false here.
        if (booDesconocido_) estado_.booFormato_Correcto(true);
        return true;
    });
    return estado_.booFormato_Correcto();
}

bool NifCore::rechazar(int16_t codigo) {
    estado_.intError(codigo);
    return false;
}

// Must pass before the analyses index the text, since they read up to valor[7].
bool NifCore::nueveCaracteres(const std::u16string& valor) {
    const int32_t largo = rt::Len(valor);
    if (largo > 9) return rechazar(1);
    if (largo < 9) return rechazar(2);
    return true;
}

bool NifCore::AnalizarComoNif() {
    return atrapar(u" AnalizarComoNif", [&] {
        const std::u16string valor = estado_.strValor();
        if (!nueveCaracteres(valor)) return false;
        // One list entry, '0', stands for any leading digit. esTipoPF does not fold digits this
        // way, so it has to be asked for '0'.
        const char16_t letra = esDigito(valor[0]) ? u'0' : valor[0];
        const int16_t tipo = posicion(kTiposPF, letra);
        if (tipo == 0) return rechazar(4);
        intTipo_ = tipo;
        const std::size_t desde = letra == u'0' ? 0 : 1;
        // Y puts a 1 and Z a 2 before the seven digits: Y0000001 is computed as 10000001, whose
        // remainder 15 gives S. The ninth character is not looked at here; Validar compares it.
        int32_t numero = letra == u'Y' ? 1 : letra == u'Z' ? 2 : 0;
        for (std::size_t i = desde; i < 8; ++i) {
            if (!esDigito(valor[i])) return rechazar(5);
            numero = numero * 10 + (valor[i] - u'0');
        }
        if (!(policy_.sinLetraParaUno && numero == 1)) {
            // 12345678 leaves remainder 14, so index 13 gives Z; remainder 0 takes the last
            // letter, T.
            const int32_t resto = numero % 23;
            strLetra_Control_ = std::u16string(1, kLetrasNif[resto == 0 ? 22 : resto - 1]);
        }
        return true;
    });
}

bool NifCore::AnalizarComoCif() {
    return atrapar(u" AnalizarComoCif", [&] {
        const std::u16string valor = estado_.strValor();
        if (!nueveCaracteres(valor)) return false;
        if (esDigito(valor[0])) return rechazar(3);
        const int16_t tipo = posicion(kTiposPJ, valor[0]);
        if (tipo == 0) return rechazar(4);
        intTipo_ = tipo;
        int32_t suma = 0;
        for (std::size_t i = 1; i < 8; ++i) {
            if (!esDigito(valor[i])) return rechazar(5);
            const int32_t d = valor[i] - u'0';
            // Positions 2, 4, 6 and 8 are doubled and their digits added.
            suma += (i % 2 == 1) ? (2 * d) / 10 + (2 * d) % 10 : d;
        }
        // For the digits 1234567 the doubled ones add 2 + 6 + 1 + 5 and the others 2 + 4 + 6, in
        // total 26. The control is 10 - 6 = 4, or D as a letter.
        const int32_t unidades = suma % 10;
        const int32_t control = unidades == 0 ? 0 : 10 - unidades;
        // With N the digit stays empty, so only the letter can match in Validar.
        if (valor[0] != u'N') strDigito_Control_ = std::u16string(1, char16_t(u'0' + control));
        strLetra_Control_ = std::u16string(1, kLetrasCif[control]);
        return true;
    });
}

bool NifCore::Validar(int16_t clase) {
    atrapar(u" Validar", [&] {
        if (!estado_.booValor_Iniciado() || !estado_.booFormato_Correcto()) return false;
        const std::u16string valor = estado_.strValor();
        const std::u16string t = rt::Right(valor, 1);
        if ((clase == kCualquiera || clase == kSoloNif) && booPF_) {
            if (t == strLetra_Control_) estado_.booValor_Correcto(true);
        }
        if ((clase == kCualquiera || clase == kSoloCif) && booPJ_) {
            // For these initials the control digit is still computed and can be read, but a code
            // ending in it is not accepted.
            const bool soloLetra = valor[0] == u'P' || valor[0] == u'Q' || valor[0] == u'S';
            if ((t == strDigito_Control_ && !soloLetra) || t == strLetra_Control_)
                estado_.booValor_Correcto(true);
        }
        if (booDesconocido_) estado_.booValor_Correcto(true);
        return true;
    });
    return estado_.booValor_Correcto();
}

std::u16string NifCore::strValor() const {
    return silencioso(u"Get_strValor", std::u16string(), [&] { return estado_.strValor(); });
}

int16_t NifCore::intError() const {
    return silencioso(u"Get_intError", int16_t(0), [&] { return estado_.intError(); });
}

bool NifCore::booVal_Correcto() const {
    return silencioso(u"Get_booVal_Correcto", false, [&] { return estado_.booValor_Correcto(); });
}

bool NifCore::booFmt_Correcto() const {
    return silencioso(u"Get_booFmt_Correcto", false, [&] { return estado_.booFormato_Correcto(); });
}

bool NifCore::booPF() const {
    return silencioso(u"Get_booPF", false, [&] { return estado_.booFormato_Correcto() && booPF_; });
}

bool NifCore::booPJ() const {
    return silencioso(u"Get_booPJ", false, [&] { return estado_.booFormato_Correcto() && booPJ_; });
}

// This is the expected letter, not the one typed, so it is also given when the value is wrong.
std::u16string NifCore::strLetra_Control() const {
    return silencioso(u"Get_strLetra_Control", std::u16string(), [&] {
        return estado_.booFormato_Correcto() ? strLetra_Control_ : std::u16string();
    });
}

std::u16string NifCore::strDigito_Control() const {
    return silencioso(u"Get_strDigito_Control", std::u16string(), [&] {
        return estado_.booFormato_Correcto() ? strDigito_Control_ : std::u16string();
    });
}

// An unlisted letter has position 0, which no analysed type equals.
bool NifCore::esTipoPF(char16_t letra) const {
    return silencioso(u"Get_TipoPF", false,
                      [&] { return booPF() && intTipo_ == posicion(kTiposPF, letra); });
}

bool NifCore::esTipoPJ(char16_t letra) const {
    return silencioso(u"Get_TipoPJ", false,
                      [&] { return booPJ() && intTipo_ == posicion(kTiposPJ, letra); });
}

bool NifCore::booAutoFormato() const {
    return booAutoFormato_;
}

// The held text is not read again; the setting counts from the next Asignar_Valor.
void NifCore::booAutoFormato(bool value) {
    booAutoFormato_ = value;
}

bool NifCore::booDesconocido() const {
    return booDesconocido_;
}

void NifCore::booDesconocido(bool value) {
    silencioso(u"Let_booDesconocido", 0, [&] {
        if (value == booDesconocido_) return 0;
        booDesconocido_ = value;
        if (estado_.booValor_Iniciado()) {
            // The text itself is the same, so it has to be marked as changed for Asignar_Valor to
            // analyse it again. This pass accepts either kind, whatever class was asked for
            // before.
            estado_.booValor_Cambiado(true);
            Asignar_Valor(estado_.strValor(), kCualquiera);
        }
        return 0;
    });
}

}  // namespace valcore
