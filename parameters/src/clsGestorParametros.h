// The parameter manager: definitions from the definition file, the dialog
// that asks for the values and writes the parameter INI, the collected
// values and their validation.
#pragma once

#include <string>

#include "TORVALEN_PARAMS.h"
#include "rt/collection.h"

class clsGestorParametros
    : public com::Implements<clsGestorParametros, TORVALEN_PARAMS::_clsGestorParametros> {
public:
    using Str = std::u16string;

    clsGestorParametros();

    void strFicheroINI(const Str& value) override;
    Str strFicheroINI() const override;
    void strFicheroParametros(const Str& value) override;
    Str strFicheroParametros() const override;
    void strFicheroDatosDefecto(const Str& value) override;
    void strFicheroLOGDefecto(const Str& value) override;
    int32_t lngParametro(const Str& p_strNombre) const override;
    void strParametro(const Str& p_strNombre, const Str& value) override;
    Str strParametro(const Str& p_strNombre) const override;
    bool BooVdm() const override;
    Str strParametroCont(int16_t p_intContador) const override;
    bool booInicializar() override;
    bool booCargarParametros(bool& p_booAceptado) override;
    bool booValidarParametros(Str& p_strError) override;

    // The loaded definitions, in file order, keyed by name.
    const rt::Ref<rt::Collection>& colDefiniciones() const { return colDefiniciones_; }
    // The collected values, keyed by name.
    const rt::Ref<rt::Collection>& colValoresParametros() const { return colValoresParametros_; }

private:
    void reemplazarDefecto(const Str& nombre, const Str& valor);
    void recogerValores();

    Str strFicheroINI_;
    Str strFicheroParametros_;
    rt::Ref<rt::Collection> colDefiniciones_;
    rt::Ref<rt::Collection> colValoresParametros_;
};
