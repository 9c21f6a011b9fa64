// The server's class table: the library's one public class.
#include "TORVALEN_PARAMS.h"

#include "clsGestorParametros.h"
#include "com/server.h"
#include "rt/app.h"

namespace {
// Boxes without a title of their own carry the library's name.
const bool titled = (rt::App::setTitle(u"TORVALEN_PARAMS"), true);
}  // namespace

M817_COM_SERVER(com::classEntry<clsGestorParametros>(TORVALEN_PARAMS::CLSID_clsGestorParametros,
                                                     "TORVALEN_PARAMS.clsGestorParametros"));
