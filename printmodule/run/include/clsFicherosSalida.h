// Hands the data file over on the destination drive: as one file
// (strFicheroSalida) or, when it is larger than one diskette, as numbered
// volumes of about 1,400,000 characters; the data file is deleted once the
// whole copy is in place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace torvalen {

class clsFicherosSalida {
public:
    using Str = std::u16string;

    static constexpr int32_t kTamanoDisco = 1400000;

    // Public variables.
    Str strFicheroDisco;
    Str strFicheroSalida;
    int16_t intFicheroDisco = 0;
    bool BooAceptar = false;

    // Chooses the destination (p_strUnidad, or the dialog when it is empty)
    // and copies; p_intTotalDiscos receives the number of volumes foreseen.
    // True when the copy was made or there was nothing to copy.
    bool booMostrar(int16_t& p_intTotalDiscos, const Str& p_strUnidad);

private:
    bool booGenerarFicheros(const Str& p_strUnidad, int32_t p_lngTamano);
    bool booNuevoDisco(const Str& p_strUnidad);
    bool booExisteFichero(const Str& p_strFichero);
    // Runs a step of the copy; a failure asks Retry or Cancel.  False once
    // the copy is cancelled.
    template <class Paso>
    bool paso(const Str& p_strUnidad, Paso&& p_paso);

    bool m_booCancelado = false;
};

}  // namespace torvalen
