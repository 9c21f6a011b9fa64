// The server's class table: every public, creatable class of the library.
// A new public class adds one entry at the end of the table.
#include "SORVANTEK_RECFMT.h"

#include "clsFPCampo.h"
#include "clsFPFichero.h"
#include "clsFPFormato.h"
#include "clsProcesadorFicheros.h"
#include "recfmt/clsInformeErrores.h"
#include "com/server.h"

using namespace SORVANTEK_RECFMT;

M817_COM_SERVER(
    com::classEntry<recfmt::clsFPFichero>(CLSID_clsFPFichero, "SORVANTEK_RECFMT.clsFPFichero"),
    com::classEntry<recfmt::clsFPFormato>(CLSID_clsFPFormato, "SORVANTEK_RECFMT.clsFPFormato"),
    com::classEntry<recfmt::clsFPCampo>(CLSID_clsFPCampo, "SORVANTEK_RECFMT.clsFPCampo"),
    com::classEntry<recfmt::clsProcesadorFicheros>(CLSID_clsProcesadorFicheros,
                                                   "SORVANTEK_RECFMT.clsProcesadorFicheros"),
    com::classEntry<recfmt::clsInformeNota>(CLSID_clsInformeNota, "SORVANTEK_RECFMT.clsInformeNota"));
