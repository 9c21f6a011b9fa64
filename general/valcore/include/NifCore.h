// The tax-identifier validator's logic, shared by the print module's
// clsValNIF and the general library's.  Every identifier it accepts has nine
// characters: a natural person's NIF (eight digits and a control letter, or
// a kind letter, seven digits and a control letter) or a legal person's CIF
// (a kind letter, seven digits and a control digit or letter).  What
// differs between the two versions is in NifPolicy.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "clsValidacion.h"
#include "rt/error.h"

namespace valcore {

struct NifPolicy {
    // Put before the procedure's name (" Analizar" ...) in the error titles.
    std::u16string_view prefijo;
    // Whether the error box comes before the error number is recorded.
    bool cajaAntesDelCodigo;
    // Whether a number equal to 1 gets no control letter (never correct).
    bool sinLetraParaUno;
};

class NifCore {
  public:
    // Kind lists: the position of the letter is the kind; "0" stands for a
    // first character that is a digit.
    // Foreigners' numbers beginning with Y or Z are natural persons too;
    // for the control letter Y counts as a leading 1 and Z as a leading 2.
    static constexpr std::u16string_view kTiposPF = u"0KLXTMWYZ";
    static constexpr std::u16string_view kTiposPJ = u"ABCDEFGHNPQSW";

    // Requested class of an analysis.
    static constexpr int16_t kCualquiera = 0;
    static constexpr int16_t kSoloNif = 1;
    static constexpr int16_t kSoloCif = 2;

    explicit NifCore(const NifPolicy& policy);

    // Trims, upper-cases, zero-fills under booAutoFormato and analyses a
    // text that differs from the held one.  The same text again keeps the
    // earlier verdicts, whatever class is requested.
    void strValor(const std::u16string& text) { asignarSilencioso(text, kCualquiera); }
    void strValorNIF(const std::u16string& text) { asignarSilencioso(text, kSoloNif); }
    void strValorCIF(const std::u16string& text) { asignarSilencioso(text, kSoloCif); }
    std::u16string strValor() const;

    int16_t intError() const;
    bool booVal_Correcto() const;
    bool booFmt_Correcto() const;
    bool booPF() const;
    bool booPJ() const;
    // "" unless the text is well-formed.
    std::u16string strLetra_Control() const;
    std::u16string strDigito_Control() const;

    // Whether the recorded kind of the class found is this letter of its
    // list; false unless the text is well-formed as that class.
    bool esTipoPF(char16_t letra) const;
    bool esTipoPJ(char16_t letra) const;

    // Takes effect at the next assignment.
    bool booAutoFormato() const;
    void booAutoFormato(bool value);
    // While true any non-empty text is well-formed and correct.  A change
    // analyses the held text again, as either class.
    bool booDesconocido() const;
    void booDesconocido(bool value);

  private:
    void asignarSilencioso(const std::u16string& text, int16_t clase);
    void Asignar_Valor(const std::u16string& text, int16_t clase);
    bool Analizar(int16_t clase);
    bool Validar(int16_t clase);
    bool AnalizarComoNif();
    bool AnalizarComoCif();
    // A fault of the text: its code, and the analysis goes no further.
    bool rechazar(int16_t codigo);
    // Nine characters exactly; code 1 for more, 2 for fewer.
    bool nueveCaracteres(const std::u16string& valor);
    // The trap of a procedure: the box under the title and the error number
    // as the code, in the policy's order; answers fallo.
    template <class Body>
    bool atrapar(std::u16string_view procedimiento, Body&& body);
    template <class T, class Body>
    T silencioso(std::u16string_view miembro, T vacio, Body&& body) const;
    std::u16string titulo(std::u16string_view procedimiento) const;

    NifPolicy policy_;
    clsValidacion estado_;
    bool booAutoFormato_ = false;
    bool booDesconocido_ = false;
    bool booPF_ = false;
    bool booPJ_ = false;
    // Position (from 1) of the kind letter in its class's list; 0 for none.
    int16_t intTipo_ = 0;
    std::u16string strLetra_Control_;
    std::u16string strDigito_Control_;
};

}  // namespace valcore
