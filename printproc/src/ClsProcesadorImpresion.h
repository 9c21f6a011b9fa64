// The print processor: the pages of a print-definition file, the printer
// settings, and the printing of pages, listings, annexes and test pages.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "SORVANTEK_PRINTER.h"
#include "clsPagina.h"
#include "print/printer.h"
#include "rt/collection.h"

class ClsProcesadorImpresion
    : public com::Implements<ClsProcesadorImpresion, SORVANTEK_PRINTER::_ClsProcesadorImpresion> {
public:
    using Str = std::u16string;
    // Splits one definition line into its fields, as the file processor's
    // booDescomponerRegistro (line, fields, separator, count).
    using Divisor = std::function<bool(const Str&, const Col&, const Str&, int16_t)>;

    // Splits through a file processor of SORVANTEK_RECFMT, created by class
    // identifier; when it cannot be created, every load of a file that has
    // lines fails.
    ClsProcesadorImpresion();
    explicit ClsProcesadorImpresion(Divisor divisor);

    Str strSeparadorFicheroCarga() const override { return strSeparadorFicheroCarga_; }
    void strSeparadorFicheroCarga(const Str& value) override { strSeparadorFicheroCarga_ = value; }
    Str strBorradorWMF() const override { return strBorradorWMF_; }
    void strBorradorWMF(const Str& value) override { strBorradorWMF_ = value; }
    bool booInicializarImpresora() override;
    void ImprimirDePrueba(const Str& p_strPagina) override;
    void COL_ImprimirAnexo(const Col& p_Datos, const Str& p_strPagina) override;
    void ImprimirPagina(const Col& p_Datos, const Str& p_strPagina, const Str& p_strTitulo,
                        bool p_booImprimirSiempre = false) override;
    void MAC_ImprimirPagina(const Col& p_Datos, const Str& p_strPagina, bool p_booImprimirSiempre = false) override;
    void MAC_ImprimirListado(const Col& p_Datos, const Col& p_DatosLista, const Str& p_strPagina, int32_t p_lngMax,
                             const Str& p_strTitulo) override;
    void FinalizarDocumento() override;
    void strImpresora(const Str& value) override;
    Str strImpresora() const override { return strImpresora_; }
    int32_t lngOrientacion() const override { return lngOrientacion_; }
    void lngOrientacion(int32_t value) override { lngOrientacion_ = value; }
    void TipoLetra(const Str& value) override;
    Str strTipoLetra() const override;
    void TamañoLetra(const Str& value) override;
    double dblTamañoLetra() const override { return dblTamañoLetra_; }
    void Copias(const Str& value) override;
    void strRutaArchivo(const Str& value) override;
    Str strRutaArchivo() const override { return strRutaArchivo_; }
    int32_t lngNumPaginas() override;
    int32_t lngNumCampos(const Str& p_strCodigo) override;
    Str strPaginaGrid(int16_t p_intPagina) override;
    Str strCamposGrid(const Str& p_strPagina, int32_t p_lngNumCampo) override;
    Str strCodigoPagina(int16_t p_intPagina) override;
    bool booCargar(const Str& p_strFichero) override;

    int32_t lngCopias() const { return lngCopias_; }
    const Col& colPaginas() const { return colPaginas_; }

    // Around every output of a page: the job takes the application title as
    // its name when it opens, and the page is known to hold something.
    void antesDeSalida(print::Printer& p);
    void despuesDeSalida() { booPaginaConSalida_ = true; }
    // Ends the printer page and applies the defaults again.  A page that
    // received no output is not ended, so that no blank page is printed.
    void NuevaPagina();

private:
    bool booSeleccionarImpresora();
    rt::Ref<clsPagina> pagina(const Str& codigo) const;
    // The page, or nothing after the two boxes of a missing page.
    rt::Ref<clsPagina> paginaOAviso(const Str& codigo, const Str& titulo) const;
    void cerrarDocumento(const Str& titulo);

    Str strSeparadorFicheroCarga_ = u"@";
    Str strBorradorWMF_;
    Col colPaginas_;
    Divisor divisor_;
    Str strImpresora_;
    int32_t lngOrientacion_ = 1;
    int32_t lngCopias_ = 1;
    Str strTipoLetra_ = u"COURIER NEW";
    double dblTamañoLetra_ = 8;
    Str strRutaArchivo_;
    bool booPaginaConSalida_ = false;
};

// The splitter of a file processor of SORVANTEK_RECFMT, or nothing when that
// class cannot be created.
ClsProcesadorImpresion::Divisor divisorProcesadorFicheros();
