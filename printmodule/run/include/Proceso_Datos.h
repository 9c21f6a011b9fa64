// The processing of one data file: its reading into the group tree and the
// content file, the destination drive, the seal, the barcode blocks and
// the printing of the return.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "TORVALEN_SVC.h"
#include "rt/object.h"

namespace Proceso_Datos {

using Str = std::u16string;

// Reads the data file the run names, line by line, into the group tree and
// the root's content file; stops at a grave error, a cancel or the end.  The
// outcome is booError_Grave of the run control object.
void Cargar_Datos();

// The next line of an open input file, without its line end: a CR or a LF
// each end a line.  False, after its box, when the file could not be read,
// so that the caller stops instead of reading the same failure again.
bool ObtenerLineaFichero(int16_t intFichero, Str& strLinea);

// The run of one data file, from its start to its end.
void Procesar_Datos();

// The data file copied to the destination; p_booContinuar tells whether the
// user accepted it.  True when the copy was made or nothing had to be done.
bool booSeleccionarUnidadDestino(bool& p_booContinuar);

// Where the run gets its seal: the services library's class unless a test
// gives one of its own (an empty function restores it).
using FabricaSello = std::function<rt::Ref<TORVALEN_SVC::_clsVdmMD5>()>;
void setFabricaSello(FabricaSello p_objFabrica);

}  // namespace Proceso_Datos
