// The parameter dialog's behaviour: rows made from the definitions at run
// time, their geometry in twips, prefill from the parameter INI, what
// Aceptar writes back, and the file button.  A view draws it and forwards
// the user's actions; tests drive it directly.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "rt/collection.h"

class frmCargarParametros {
public:
    using Str = std::u16string;

    // Left, top, width, height in twips; row controls relative to the frame.
    struct Geometria {
        int32_t left = 0;
        int32_t top = 0;
        int32_t width = 0;
        int32_t height = 0;
    };
    struct Control {
        Geometria pos;
        int16_t tabIndex = 0;
        bool visible = false;
    };
    struct Etiqueta : Control {
        Str caption;
    };
    struct CajaTexto : Control {
        Str tag;
        Str text;
        // The selection the view shows: start (0-based) and length.
        int32_t selStart = 0;
        int32_t selLength = 0;
    };
    struct Lista : Control {
        Str tag;
        std::vector<Str> items;
        // Index of the selected entry, -1 for none.
        int32_t listIndex = -1;
        Str text() const { return listIndex >= 0 ? items[static_cast<size_t>(listIndex)] : Str(); }
    };
    // Row i uses element i of the arrays it needs; element 0 is the template.
    struct Fila {
        Str tipo;  // "TXT", "SFC" or "PRI"
        Etiqueta lblEntradaTexto;
        std::optional<CajaTexto> txtEntradaParametro;
        std::optional<Control> cmdEscogerFichero;
        std::optional<Lista> cboLista;
    };

    // The fixed layout.
    static constexpr int32_t kAnchoForm = 10080;
    static constexpr int32_t kAltoForm = 2460;
    static constexpr const char16_t* kCaption = u"Valdomar - Módulo de Impresión Modelo 817 ";
    static constexpr const char16_t* kTitulo =
        u"Impuesto sobre Transmisiones Patrimoniales y Actos Jurídicos Documentados";
    static constexpr Geometria kLblTitulo{120, 120, 9825, 315};
    static constexpr Geometria kFra{120, 510, 8565, 1845};
    static constexpr Geometria kLblEntradaTexto{210, 360, 45, 195};
    static constexpr Geometria kTxtEntradaParametro{3330, 300, 4605, 315};
    static constexpr Geometria kCmdEscogerFichero{7980, 300, 495, 315};
    static constexpr Geometria kCboLista{3330, 660, 4605, 315};
    static constexpr Geometria kCmdAceptar{8760, 1590, 1215, 375};
    static constexpr Geometria kCmdCancelar{8760, 2010, 1215, 375};

    // The platform's file-open dialog: filter, title; the chosen name, ""
    // when cancelled.
    using DialogoAbrir = std::function<Str(const Str& filtro, const Str& titulo)>;

    // Creation: not accepted, both collections new and empty.
    frmCargarParametros();

    // Public variables.
    Str strFicheroINI;
    rt::Ref<rt::Collection> colPlantillaForm;
    rt::Ref<rt::Collection> colValores;
    bool booAceptar = false;

    // Builds one row per definition with a known control kind; false, after
    // its box, on a failure (70 rows and more overflow the height).
    bool booCrearControles();

    // The user's actions.
    void cmdAceptar_Click();
    void cmdCancelar_Click();
    // The window's close box.
    void Form_Unload() { cmdCancelar_Click(); }
    void cmdEscogerFichero_Click(int16_t index);
    void txtEntradaParametro_GotFocus(int16_t index);
    // What the user types or picks.
    void setTexto(int16_t index, const Str& text);
    void setListIndex(int16_t index, int32_t listIndex);

    // The dialog is shown until an action hides it.
    bool visible() const { return visible_; }
    void mostrar() { visible_ = true; }

    void setDialogoAbrir(DialogoAbrir d) { dialogoAbrir_ = std::move(d); }

    // What the view draws.
    const std::vector<Fila>& filas() const { return filas_; }
    int32_t height() const { return height_; }
    int32_t width() const { return kAnchoForm; }
    Geometria cmdAceptar() const { return aceptar_; }
    Geometria cmdCancelar() const { return cancelar_; }
    Geometria fra() const { return fra_; }
    // Keys whose write the platform refused during the last Aceptar.
    const std::vector<Str>& escriturasFallidas() const { return fallidas_; }

private:
    Fila& fila(int16_t index);
    std::vector<Fila> filas_;
    int32_t height_ = kAltoForm;
    Geometria aceptar_ = kCmdAceptar;
    Geometria cancelar_ = kCmdCancelar;
    Geometria fra_ = kFra;
    bool visible_ = false;
    DialogoAbrir dialogoAbrir_;
    std::vector<Str> fallidas_;
};
