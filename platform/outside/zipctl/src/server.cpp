// The library's class table: the zip control and the unzip control.
#include "com/server.h"
#include "controls.h"
#include "zipctl/zipctl.h"

M817_COM_SERVER(::com::ClassEntry{zipctl::CLSID_ZipControl, "ZIPCTL.ZipControl", &zipctl::newZipControl},
                ::com::ClassEntry{zipctl::CLSID_UnzipControl, "ZIPCTL.UnzipControl",
                                  &zipctl::newUnzipControl});
