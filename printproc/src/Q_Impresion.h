// Justification of printed values and the printer steps every page shares.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "print/printer.h"
#include "rt/error.h"

namespace Q_Impresion {

using Str = std::u16string;

// Right / left justification and centring to n characters: a longer text is
// cut (right keeps its end, the others its beginning).  A failure (a
// negative n) answers the text unchanged.
Str strDerecha(const Str& texto, int16_t n);
Str strIzquierda(const Str& texto, int16_t n);
// The gap is split with the half rounded to even on the right.
Str strCentrar(const Str& texto, int16_t n);
// "D", "C" or "I" (trimmed, any case); any other code answers "".
Str strAlinear(const Str& codigo, const Str& texto, int16_t n);

// Twips, transparent text, not bold, transparent background mode; raises at
// the first step that fails.
void PrepararImpresora(print::Printer& p);

// The current printer; raises 482 when there is none.
print::PrinterRef impresora();

// A picture from an existing regular file only (53 when missing, 75 when it
// is a folder, a device or a pipe), so that no name can make the job wait on
// something that is no file.
print::Picture cargarImagen(const Str& ruta);

// An information box with the current error's description and the title.
void cajaError(const Str& titulo, const Str& sufijo = Str());

// Runs a step; a failure is shown in cajaError(titulo) and the caller goes on.
bool paso(const Str& titulo, const std::function<void()>& cuerpo);

}  // namespace Q_Impresion
