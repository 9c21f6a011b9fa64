// How the parameter dialog is shown modally.  The default draws it on the
// window layer when a person can answer it; without a display it answers as
// a box does, with its default button (Aceptar), so a run never waits.
// Tests install a scripted user.
#pragma once

#include <functional>

#include "frmCargarParametros.h"

namespace MostrarDialogo {

// Shows the dialog and returns once it is hidden.
using Mostrar = std::function<void(frmCargarParametros&)>;

// Installs a way of showing (an empty one restores the default) and answers
// the previous one.
Mostrar instalar(Mostrar mostrar);

// Shows the dialog the installed way.
void mostrarModal(frmCargarParametros& form);

// The default without a display: the default button.
void sinPantalla(frmCargarParametros& form);

}  // namespace MostrarDialogo
