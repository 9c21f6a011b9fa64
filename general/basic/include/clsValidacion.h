// State of one value that a validator checks: the text given, whether a text
// is held, whether it changed since the owner last analysed it, the form and
// value flags and the code of the last failure.  The setters keep the flags
// consistent; the owner decides what the text means.
//
// The owner's protocol: pass the text to strValor; when booValor_Iniciado
// and booValor_Cambiado both hold, analyse it, set the flags and clear
// booValor_Cambiado.  An option that changes how the text is read sets
// booValor_Cambiado and passes the held text again.
#pragma once

#include <cstdint>
#include <string>

class clsValidacion {
public:
    clsValidacion();

    // Empties the text and the tag, clears the four flags and intTag;
    // intError keeps its value.
    void Inicializar();

    int16_t intError() const;
    int16_t intTag() const;
    std::u16string strTag() const;
    void intTag(int16_t value);
    void strTag(const std::u16string& value);
    void intError(int16_t value);

    // A text different from the held one (or the same one while it is still
    // marked as changed) clears both correctness flags and the code, and
    // marks a non-empty text as held and changed.
    void strValor(const std::u16string& value);
    // The held text; "" while none is held.
    std::u16string strValor() const;

    void booValor_Cambiado(bool value);
    // False also clears the value flag.
    void booFormato_Correcto(bool value);
    // True also sets intError to 0.
    void booValor_Correcto(bool value);
    // True only while a text is held and its form is correct.
    bool booValor_Correcto() const;
    // True only while a text is held.
    bool booFormato_Correcto() const;
    bool booValor_Iniciado() const;
    bool booValor_Cambiado() const;

private:
    void booValor_Iniciado(bool value);

    std::u16string strValor_;
    bool booValor_Iniciado_ = false;
    bool booValor_Cambiado_ = false;
    bool booFormato_Correcto_ = false;
    bool booValor_Correcto_ = false;
    int16_t intError_ = 0;
    int16_t intTag_ = 0;
    std::u16string strTag_;
};
