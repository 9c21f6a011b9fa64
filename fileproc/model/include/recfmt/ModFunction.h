// Text functions of the model: padding or cutting a text to a width,
// right-aligning a number, and the record filter of the data-file listing.
#pragma once

#include <cstdint>
#include <string>

namespace recfmt::ModFunction {

using Str = std::u16string;

// The text padded with blanks on the right to the width; a longer text is
// cut to its first width characters only when p_booCortar is true.
Str strAjustarAncho(int16_t p_intAncho, const Str& p_strTexto, bool p_booCortar);

// The value's decimal digits ("-" first when negative) right-aligned with
// blanks in the width; blanks only for 0; a longer number keeps its first
// width characters.
Str strAlinearDerecha(int32_t p_lngValor, int32_t p_intAncho);

// Filter of the data-file listing.  The state (" ", "I" or "D", started at
// " " for each file by the caller) moves with each record type; the answer
// says whether the record is listed.
bool booMostrarRegistro(const Str& p_strTipo, Str& p_strEstado);

}  // namespace recfmt::ModFunction
