// Until the printing of a return is built: a run-time failure box, nothing
// printed.  The printing's own definition takes its place when linked.
#include "Imprimir.h"
#include "ui/msgbox.h"

namespace torvalen {

__attribute__((weak)) void Imprimir_Datos(const rt::Ref<rt::Collection>&, const rt::Ref<clsGrupo817>&) {
    ui::MsgBox(u"Feature not available (445)", ui::vbInformation, u"Imprimir Datos");
}

}  // namespace torvalen
