// The fixed number of a property: an optional kind letter, seven digits and
// a control letter computed from them ("U1234568M", "1234568M").
#pragma once

#include <cstdint>
#include <string>

#include "SORVANTEK_GENLIB.h"
#include "clsValidacion.h"

namespace genlib {

class clsValNumFijo : public com::Implements<clsValNumFijo, SORVANTEK_GENLIB::_clsValNumFijo> {
public:
    clsValNumFijo() = default;

    int16_t intError() const override;
    // The text as held: trimmed, in upper case and, with booAutoFormato,
    // filled with zeros.
    std::u16string strValor() const override;
    bool booValCorrecto() const override;
    bool booAutoFormato() const override;
    // A held text is not analysed again.
    void booAutoFormato(bool value) override;
    bool booFmtCorrecto() const override;
    std::u16string strLetraControl() const override;
    void strValor(const std::u16string& value) override;
    // The kind letter of the last number analysed up to its control letter.
    rt::Variant strTipo() const override;

private:
    void Analizar();
    void Comprobar();

    mutable clsValidacion estado_;
    bool booAutoFormato_ = false;
    std::u16string strTipo_;
    std::u16string strLetraControl_;
};

}  // namespace genlib
