// One printable field of a page: where it prints, how its value is found in
// the caller's data and justified; also prints listing rows, annex items and
// test values.
#pragma once

#include <cstdint>
#include <string>

#include "rt/collection.h"
#include "rt/object.h"

class clsPagina;

class clsCampoImpresion : public rt::Object {
public:
    using Str = std::u16string;
    using Col = rt::Ref<rt::Collection>;

    Str strDescripcion;
    Str strPagina;
    int32_t lngPx = 0;
    int32_t lngPy = 0;
    int32_t lngLongitud = 0;
    Str strTipo = u"TXT";
    Str strAlineacion;
    int32_t lngContador = 0;
    Str strObjeto;
    Str strPropiedad;
    bool booVital = false;
    Str strTag;
    bool booTabla = false;
    // Back reference; the page owns its fields.
    clsPagina* Pagina = nullptr;

    // Takes the fields of a "C" record (25 texts).  A position or counter
    // that is no number raises (the record is refused); a length that is no
    // number keeps 0 after its box.
    void AsignarPropiedades(const Col& p_Datos);
    Str strPropiedadesGrid() const;

    // The value "K_" + counter of p_Datos, justified ("" after its box).
    Str strValor(const Col& p_Datos);
    void ImprimirCampo(const Col& p_Datos);
    void ImprimirCampoListado(const Col& p_Datos, int32_t p_lngFila);
    void ImprimirAnexo(const Col& p_Datos);
    void ImprimirCampoPrueba();
    Str StrDatoPrueba();

private:
    void ImprimirEnPosicion(const Str& texto);
    void ImprimirEnFila(const Str& texto, int32_t fila);
    void ImprimirTexto(const Str& texto, int32_t x, int32_t y);
    Str textoContador() const;
};
