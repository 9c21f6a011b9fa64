// What the record road needs of the run that drives it: the run's layout
// sets and data master, its barcode generator, its error reports and two
// procedures of the start-up module.  The run control installs its own
// implementation; tests install stand-ins.  While none is installed every
// member answers none, false or the empty text and reports nothing; a
// file is still deleted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "TORVALEN_SVC.h"
#include "rt/object.h"

namespace torvalen {

class clsFormato;
class clsMaestroDatos;

class RunServices {
public:
    using Str = std::u16string;

    virtual ~RunServices() = default;

    // The input layout set (records of the data file).
    virtual rt::Ref<clsFormato> objFormato() = 0;
    // The output layout set (lines of the barcode-content file), made when
    // first asked for.
    virtual rt::Ref<clsFormato> objFormatoSalida() = 0;
    virtual rt::Ref<clsMaestroDatos> objMaestroDatos() = 0;
    // The run's barcode generator, or none.
    virtual rt::Ref<TORVALEN_SVC::_clsPDF> objPDF() = 0;

    // Logs a logical error of the error catalogue; whether it is grave.
    virtual bool booError_Logico(const Str& p_strClave, const std::optional<Str>& p_strDescripcion,
                                 const std::optional<Str>& p_strInicio) = 0;
    // A message for the developer, shown and never logged.
    virtual void Error_Desarrollo(const Str& p_strOrigen, const Str& p_strDescripcion) = 0;
    // Reports the run-time error in progress (a box, then "G3") and clears it.
    virtual void Error_Ejecucion(const Str& p_strTitulo) = 0;
    // An amount text as digits with that many decimals, without separator.
    virtual Str strQuitarDecimales(const Str& p_strNumero, int16_t p_intDecimales) = 0;
    // Deletes a file; true when it is gone.
    virtual bool booBorrarFichero(const Str& p_strFichero) = 0;
};

// The services installed, or the silent default.
RunServices& runServices();
// Installs the services (nullptr restores the default) and answers the
// ones installed before.
RunServices* setRunServices(RunServices* p_objServicios);

}  // namespace torvalen
