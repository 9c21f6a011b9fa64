// The server's class table: every public, creatable class of the library.
#include "TORVALEN_SVC.h"

#include "clsCompresorPkware.h"
#include "clsCompresorZip.h"
#include "clsFicTemporal.h"
#include "clsMD5.h"
#include "clsPDF.h"
#include "clsVdmMD5.h"
#include "com/server.h"

// Ties each class identifier to the class that implements it and to its textual name.
// `createObject` with `CLSID_clsPDF`, for instance, relies on the `clsPDF` entry. A new public
// class needs an entry here besides its identifier in the public header, and the identifier and
// class must match.
M817_COM_SERVER(
    com::classEntry<clsCompresorPkware>(TORVALEN_SVC::CLSID_clsCompresorPkware,
                                        "TORVALEN_SVC.clsCompresorPkware"),
    com::classEntry<clsPDF>(TORVALEN_SVC::CLSID_clsPDF, "TORVALEN_SVC.clsPDF"),
    com::classEntry<clsFicTemporal>(TORVALEN_SVC::CLSID_clsFicTemporal,
                                    "TORVALEN_SVC.clsFicTemporal"),
    com::classEntry<clsMD5>(TORVALEN_SVC::CLSID_clsMD5, "TORVALEN_SVC.clsMD5"),
    com::classEntry<clsVdmMD5>(TORVALEN_SVC::CLSID_clsVdmMD5, "TORVALEN_SVC.clsVdmMD5"),
    com::classEntry<clsCompresorZip>(TORVALEN_SVC::CLSID_clsCompresorZip,
                                     "TORVALEN_SVC.clsCompresorZip"));
