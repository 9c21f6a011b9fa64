// Public interface and class identifier of SORVANTEK_PRINTER, the print
// processor: pages of printable fields loaded from a print-definition file,
// printed on the process's current printer from the caller's data.
// Members are declared in slot order; callers create the class by class
// identifier through the component runtime:
//     auto p = com::createObject<SORVANTEK_PRINTER::_ClsProcesadorImpresion>(
//         SORVANTEK_PRINTER::CLSID_ClsProcesadorImpresion);
// Data travel in the runtime's keyed collections, texts keyed "K_" + counter;
// a listing's rows and an annex's items are collections inside a collection,
// and the printing members remove them from the front as they print.
// Every member traps its failures (an information box under the member's
// title) and never raises.
#pragma once

#include <cstdint>
#include <string>

#include "com/com.h"
#include "rt/collection.h"

namespace SORVANTEK_PRINTER {

using Str = std::u16string;

class _ClsProcesadorImpresion : public virtual com::IUnknown {
public:
    using Col = rt::Ref<rt::Collection>;
    static constexpr com::Guid IID = com::guid("{EB34F23A-4D2E-4317-9811-83ECD0268554}");
    // Field separator of the print-definition file; "@" by default.
    virtual Str strSeparadorFicheroCarga() const = 0;
    virtual void strSeparadorFicheroCarga(const Str& value) = 0;
    // Picture of the draft watermark; "" for none.
    virtual Str strBorradorWMF() const = 0;
    virtual void strBorradorWMF(const Str& value) = 0;
    // Selects the printer named by strImpresora and applies the defaults.
    virtual bool booInicializarImpresora() = 0;
    // A page with every field's test value, then the end of the document.
    virtual void ImprimirDePrueba(const Str& p_strPagina) = 0;
    // p_Datos: the annex items (K_PX, K_PY, K_ALIN, K_VALOR, K_LON).
    virtual void COL_ImprimirAnexo(const Col& p_Datos, const Str& p_strPagina) = 0;
    // p_strTitulo names the print job while the page prints.
    virtual void ImprimirPagina(const Col& p_Datos, const Str& p_strPagina, const Str& p_strTitulo,
                                bool p_booImprimirSiempre = false) = 0;
    virtual void MAC_ImprimirPagina(const Col& p_Datos, const Str& p_strPagina,
                                    bool p_booImprimirSiempre = false) = 0;
    // p_DatosLista: the rows; at most p_lngMax (at least 1) rows a page.
    virtual void MAC_ImprimirListado(const Col& p_Datos, const Col& p_DatosLista, const Str& p_strPagina,
                                     int32_t p_lngMax, const Str& p_strTitulo) = 0;
    virtual void FinalizarDocumento() = 0;
    // Device name of the printer to use, stored trimmed; "" keeps the current one.
    virtual void strImpresora(const Str& value) = 0;
    virtual Str strImpresora() const = 0;
    virtual int32_t lngOrientacion() const = 0;
    virtual void lngOrientacion(int32_t value) = 0;
    virtual void TipoLetra(const Str& value) = 0;
    // "COURIER" while no font name is set.
    virtual Str strTipoLetra() const = 0;
    // "" is the default size (8); text that is no number changes nothing.
    virtual void TamañoLetra(const Str& value) = 0;
    virtual double dblTamañoLetra() const = 0;
    virtual void Copias(const Str& value) = 0;
    // Folder of the page backgrounds, stored trimmed.
    virtual void strRutaArchivo(const Str& value) = 0;
    virtual Str strRutaArchivo() const = 0;
    virtual int32_t lngNumPaginas() = 0;
    virtual int32_t lngNumCampos(const Str& p_strCodigo) = 0;
    // Code, description, picture, vital "S"/"N" and tag, TAB-separated.
    virtual Str strPaginaGrid(int16_t p_intPagina) = 0;
    // Description, X, Y, counter and vital "S"/"N", TAB-separated.
    virtual Str strCamposGrid(const Str& p_strPagina, int32_t p_lngNumCampo) = 0;
    virtual Str strCodigoPagina(int16_t p_intPagina) = 0;
    virtual bool booCargar(const Str& p_strFichero) = 0;

protected:
    ~_ClsProcesadorImpresion() override = default;
};

inline constexpr com::Guid CLSID_ClsProcesadorImpresion = com::guid("{0112890E-AF03-42C7-9335-66DC56F00387}");

}  // namespace SORVANTEK_PRINTER
