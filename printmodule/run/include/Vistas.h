// The windows of the print module drawn on the forms layer: the progress
// window and the destination-drive dialog.  The program installs them; the
// forms layer's backend decides whether anything is drawn (without a
// display nothing is, and no dialog waits).
#pragma once

#include <memory>

#include "clsFormProceso.h"
#include "frmSeleccionarUnidad.h"

namespace ui {
class Form;
}

namespace torvalen {

std::unique_ptr<VistaFormProceso> crearVistaFormProceso();
std::unique_ptr<VistaSeleccionarUnidad> crearVistaSeleccionarUnidad();
// Both factories at once.
void InstalarVistas();

// The form a progress-window view draws, for tests and screenshots;
// nullptr when the view draws none.
ui::Form* formularioDe(VistaFormProceso& p_objVista);

}  // namespace torvalen
