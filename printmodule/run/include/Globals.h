// The print module's global objects, in one place: the start-up creates
// them in their fixed order and the end of the program releases them in
// theirs; tests set a run up and tear it down the same way.
#pragma once

#include <string>

#include "RunServices.h"
#include "clsControl.h"
#include "clsFormato.h"
#include "clsGrupo817.h"
#include "clsImpresora.h"
#include "clsListaValorDatos.h"
#include "clsMaestroDatos.h"
#include "clsMensajesLista.h"
#include "clsTiposLista.h"
#include "rt/object.h"

namespace torvalen {

struct Globals {
    using Str = std::u16string;

    Globals() = default;
    Globals(const Globals&) = delete;
    Globals& operator=(const Globals&) = delete;
    // A program that ends without tearing down still releases in order.
    ~Globals() { tearDown(); }

    rt::Ref<clsControl> gobjControl;
    rt::Ref<clsTiposLista> gobjTiposLista;
    rt::Ref<clsFormato> gobjFormato;
    rt::Ref<clsMaestroDatos> gobjMaestroDatos;
    rt::Ref<clsListaValorDatos> gobjListaValorDatos;
    rt::Ref<clsMensajesLista> gobjMensajesLista;
    // The printer wrapper; the program makes it at start-up.
    rt::Ref<clsImpresora> gobjImpresora;
    rt::Ref<clsGrupo817> gobjGrupo817;
    // The folders of the tables and of the page files, with their
    // trailing backslash.
    Str gstrDirTab;
    Str gstrDirImp;

    // The output layout set, created when first referred to.
    rt::Ref<clsFormato> gobjFormatoSalida();
    // Whether it has been created.
    bool booFormatoSalidaCreado() const { return static_cast<bool>(m_gobjFormatoSalida); }

    // Creates the global objects in their order (the run control first, the
    // root of the group tree last) and gives the record road the run's
    // services.  A set-up already done is torn down first.
    void setUp();
    // Releases them in the order of the end of the program: the root of the
    // group tree first (which deletes its content file), the run control
    // object last; then takes the services back.
    void tearDown();

private:
    rt::Ref<clsFormato> m_gobjFormatoSalida;
};

Globals& globals();

}  // namespace torvalen
