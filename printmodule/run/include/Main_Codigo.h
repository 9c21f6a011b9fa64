// Utility procedures of the start-up module that the rest of the print
// module calls.  None of them raises but CopiarSustituyendo.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "TORVALEN_PARAMS.h"
#include "rt/object.h"

namespace Main_Codigo {

using Str = std::u16string;

// The program: the global objects, the run parameters from the dialog
// (blank command line) or from the INI the command line names, the tables,
// the data file and the printer, the processing of the data file, the
// deletions the INI asks for and the release in its fixed order.  Every
// start-up failure is reported by its number.
void Main();
// Where Main gets its parameter manager: the component's class unless a
// test gives one of its own (an empty function restores it).
using FabricaGestor = std::function<rt::Ref<TORVALEN_PARAMS::_clsGestorParametros>()>;
void setFabricaGestor(FabricaGestor p_objFabrica);

// Opens a regular file with the desktop's opener for its kind, when there
// is a display; never runs a program.  The parameters are not passed on.
// False when nothing was opened.
bool booAbrirConProgramaAsociado(int32_t p_lngHwnd, const Str& p_strFichero, const Str& p_strParametros,
                                 const Str& p_strDirectorio);
// How Main opens the error log at its end: booAbrirConProgramaAsociado
// unless a test gives its own (an empty function restores it).
using AbridorLog = std::function<bool(int32_t, const Str&, const Str&, const Str&)>;
void setAbridorLog(AbridorLog p_objAbridor);

// Reports the run-time error in progress (rt::Err): a box with its
// description and number under the caller's title, then the logical error
// "G3" through the run control object.  The error is cleared.
void Error_Ejecucion(const Str& p_strTitulo);

// Deletes the file; true when it was deleted or did not exist.
bool booBorrarFichero(const Str& p_strFichero);

// A data or INI file name relative to the program: the name as given when
// it exists and holds a drive or a folder, else the first of the program's
// folder followed directly by the name and the program's folder with a
// backslash and the name that exists, else the name as given.
Str strResolverRuta(const Str& p_strFichero);

// Replaces p_strNombre in the folder p_strCarpeta with a copy of
// p_strOrigen: the copy goes to a new file of its own beside it and is
// renamed over the name once complete, so a link at that name is replaced,
// never written through.  Raises on failure (the new file is then gone).
void CopiarSustituyendo(const Str& p_strOrigen, const Str& p_strCarpeta, const Str& p_strNombre);

// True when the file exists or could be created empty.
bool booAsegurarFichero(const Str& p_strFichero);

// The digits of an amount text with exactly p_intDecimales decimals: "." and
// "," are left out, copying stops once that many decimals are copied, and
// zeros make up the rest ("123.4" with 2 gives "12340").
Str strQuitarDecimales(const Str& p_strNumero, int16_t p_intDecimales);

}  // namespace Main_Codigo
