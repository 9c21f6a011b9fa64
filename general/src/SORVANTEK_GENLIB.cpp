// The server's class table: every public, creatable class of the library.
// A new public class adds one entry at the end of the table.
#include "SORVANTEK_GENLIB.h"

#include "ClsValNifIntra.h"
#include "General.h"
#include "clsColPropiedades.h"
#include "clsColeccion.h"
#include "clsValBanco.h"
#include "clsValFecha.h"
#include "clsValNIF.h"
#include "clsValNumFijo.h"
#include "clsValNumero.h"
#include "com/server.h"
#include "iObservable.h"
#include "iObserver.h"
#include "publicBasic.h"

using namespace SORVANTEK_GENLIB;

// Each entry ties a C++ class to its class id and to the text name under which COM clients can ask
// for it. The C++ name is free to differ, as with pubFicheroTemporal, pubFicheroUnico and
// pubTextoIdioma, which are published under cls names. The id and the text are what clients hold
// on to, so changing either breaks existing callers, while a C++ class can be renamed by editing
// its entry here. The id and the text of an entry must name the same class.
M817_COM_SERVER(
    com::classEntry<genlib::General>(CLSID_General, "SORVANTEK_GENLIB.General"),
    com::classEntry<genlib::clsColeccion>(CLSID_clsColeccion, "SORVANTEK_GENLIB.clsColeccion"),
    com::classEntry<genlib::clsColPropiedades>(CLSID_clsColPropiedades, "SORVANTEK_GENLIB.clsColPropiedades"),
    com::classEntry<genlib::iObserver>(CLSID_iObserver, "SORVANTEK_GENLIB.iObserver"),
    com::classEntry<genlib::iObservable>(CLSID_iObservable, "SORVANTEK_GENLIB.iObservable"),
    com::classEntry<genlib::pubFicheroTemporal>(CLSID_clsFicheroTemporal, "SORVANTEK_GENLIB.clsFicheroTemporal"),
    com::classEntry<genlib::pubFicheroUnico>(CLSID_clsFicheroUnico, "SORVANTEK_GENLIB.clsFicheroUnico"),
    com::classEntry<genlib::pubTextoIdioma>(CLSID_clsTextoIdioma, "SORVANTEK_GENLIB.clsTextoIdioma"),
    com::classEntry<genlib::clsValBanco>(CLSID_clsValBanco, "SORVANTEK_GENLIB.clsValBanco"),
    com::classEntry<genlib::ClsValNifIntra>(CLSID_ClsValNifIntra, "SORVANTEK_GENLIB.ClsValNifIntra"),
    com::classEntry<genlib::clsValNumero>(CLSID_clsValNumero, "SORVANTEK_GENLIB.clsValNumero"),
    com::classEntry<genlib::clsValNIF>(CLSID_clsValNIF, "SORVANTEK_GENLIB.clsValNIF"),
    com::classEntry<genlib::clsValFecha>(CLSID_clsValFecha, "SORVANTEK_GENLIB.clsValFecha"),
    com::classEntry<genlib::clsValNumFijo>(CLSID_clsValNumFijo, "SORVANTEK_GENLIB.clsValNumFijo"));
