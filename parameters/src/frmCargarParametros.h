// The parameter dialog: one row per definition with a known control kind,
// made at run time from hidden templates on the forms layer; prefill from
// the parameter INI, what Aceptar writes back, Cancelar, the file button.
// The behaviour is this class; the form backend draws the form and forwards
// what the user does (tests drive the form directly).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rt/collection.h"
#include "ui/forms.h"

class frmCargarParametros {
public:
    using Str = std::u16string;

    static constexpr const char16_t* kCaption = u"Valdomar - Módulo de Impresión Modelo 817 ";
    static constexpr const char16_t* kTitulo =
        u"Impuesto sobre Transmisiones Patrimoniales y Actos Jurídicos Documentados";

    // Creation: the static controls and the hidden templates; not accepted;
    // both collections new and empty.
    frmCargarParametros();
    frmCargarParametros(const frmCargarParametros&) = delete;
    frmCargarParametros& operator=(const frmCargarParametros&) = delete;

    // Public variables.
    Str strFicheroINI;
    rt::Ref<rt::Collection> colPlantillaForm;
    rt::Ref<rt::Collection> colValores;
    bool booAceptar = false;

    // Builds the rows and sizes the dialog; false, after its box, on a
    // failure (70 rows and more overflow the 16-bit height).
    bool booCrearControles();

    // Shows the dialog modally; returns once it is hidden.
    void mostrar() { form_.showModal(); }

    // Handlers.
    void cmdAceptar_Click();
    void cmdCancelar_Click();
    void cmdEscogerFichero_Click(int16_t index);
    void txtEntradaParametro_GotFocus(int16_t index);

    ui::Form& form() { return form_; }
    // Keys whose write the platform refused during the last Aceptar.
    const std::vector<Str>& escriturasFallidas() const { return fallidas_; }

private:
    ui::Form form_;
    std::vector<Str> fallidas_;
};
