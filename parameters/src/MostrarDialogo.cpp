/*
 * Keeps one replaceable handler in a function static. Showing makes the form visible, runs the
 * handler or, when it is empty, presses Aceptar, and cancels a form still visible afterwards.
 */
#include "MostrarDialogo.h"

#include <utility>

namespace MostrarDialogo {

namespace {
Mostrar& instalado() {
    static Mostrar m;
    return m;
}
}  // namespace

Mostrar instalar(Mostrar mostrar) { return std::exchange(instalado(), std::move(mostrar)); }

void sinPantalla(frmCargarParametros& form) { form.cmdAceptar_Click(); }

void mostrarModal(frmCargarParametros& form) {
    form.mostrar();
    if (instalado()) {
        instalado()(form);
    } else {
        sinPantalla(form);
    }
    // Whatever the way of showing, it ends hidden.
    if (form.visible()) form.cmdCancelar_Click();
}

}  // namespace MostrarDialogo
