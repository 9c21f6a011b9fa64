// The server's class table: the one public, creatable class of the library.
#include "ClsProcesadorImpresion.h"
#include "SORVANTEK_PRINTER.h"
#include "com/server.h"

M817_COM_SERVER(com::classEntry<ClsProcesadorImpresion>(SORVANTEK_PRINTER::CLSID_ClsProcesadorImpresion,
                                                        "SORVANTEK_PRINTER.ClsProcesadorImpresion"));
