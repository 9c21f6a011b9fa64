// The print processor splits its definition lines through a file processor
// of SORVANTEK_RECFMT, created as any outside caller creates it.
#include "ClsProcesadorImpresion.h"
#include "SORVANTEK_RECFMT.h"
#include "rt/error.h"

ClsProcesadorImpresion::Divisor divisorProcesadorFicheros() {
    rt::Ref<SORVANTEK_RECFMT::_clsProcesadorFicheros> procesador;
    if (!rt::resume([&] {
            procesador = com::createObject<SORVANTEK_RECFMT::_clsProcesadorFicheros>(
                SORVANTEK_RECFMT::CLSID_clsProcesadorFicheros);
        }))
        return {};
    return [procesador](const std::u16string& linea, const rt::Ref<rt::Collection>& campos,
                        const std::u16string& separador, int16_t cuantos) {
        return procesador->booDescomponerRegistro(linea, campos, separador, cuantos);
    };
}
