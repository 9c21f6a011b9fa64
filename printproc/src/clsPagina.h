// One page of the print-definition file: its background picture and its
// printable fields in file order; prints itself as a page, a listing page,
// an annex page or a test page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "clsCampoImpresion.h"
#include "rt/collection.h"
#include "rt/object.h"

class ClsProcesadorImpresion;

class clsPagina : public rt::Object {
public:
    using Str = std::u16string;
    using Col = rt::Ref<rt::Collection>;

    Str strCodigo;
    Str strDescripcion;
    Str strFichero;
    bool booVital = false;
    Str strTag;
    std::vector<rt::Ref<clsCampoImpresion>> Campos;
    // Back reference; the processor owns its pages.
    ClsProcesadorImpresion* Procesador = nullptr;

    // Takes fields 2 to 6 of a "P" record.
    void AsignarPropiedades(const Col& p_Datos);
    void AgregarCampo(const rt::Ref<clsCampoImpresion>& p_Campo);
    Str strPropiedadesGrid() const;
    // The field at that position (from 1); raises 9 when there is none.
    Str strPropiedadesCampos(int32_t p_lngNum) const;

    // Prints when asked to always, when the page is vital or when a vital
    // field has a value; then ends its printer page.
    void ImprimirPag(const Col& p_Datos, bool p_booImprimirSiempre);
    // One listing page: header fields from p_Datos, up to p_lngMax rows taken
    // from the front of p_DatosList.  The caller ends the printer page.
    void ImprimirListado(const Col& p_Datos, const Col& p_DatosList, int32_t p_lngMax);
    // Background, then every item of p_Datos, consumed; then ends the page.
    void ImprimirAnexo(const Col& p_Datos);
    void ImprimirPaginaPrueba();
    // The background picture and the watermark.
    void ImprimirPreImpreso();

private:
    Str strFicheroPreImpreso() const;
    void ImprimirBorrador();
    void ImprimirContenido(const Col& p_Datos);
    void ImprimirContenidoListado(const Col& p_Datos, const Col& p_DatosList, int32_t p_lngMax);
    bool algunVitalConValor(const Col& p_Datos);
};
