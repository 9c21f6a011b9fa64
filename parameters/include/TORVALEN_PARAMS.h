// Public interface and class identifier of TORVALEN_PARAMS, the parameter
// manager.  Members are declared in slot order.  A caller creates the class
// through the component runtime and uses it in this order:
//
//     #include "TORVALEN_PARAMS.h"
//     auto gestor = com::createObject<TORVALEN_PARAMS::_clsGestorParametros>(
//         TORVALEN_PARAMS::CLSID_clsGestorParametros);
//     gestor->strFicheroParametros(u"C:\\PROG\\_PRN\\PAR_ENTRADA.TXT");
//     if (!gestor->booInicializar()) ...                 // the definitions
//     gestor->strFicheroINI(u"C:\\PROG\\KX_PAR.INI");
//     gestor->strFicheroDatosDefecto(u"DATOS.TXT");       // default of F_DATOS
//     gestor->strFicheroLOGDefecto(u"ERRORES.LOG");       // default of F_ERRORES
//     bool aceptado = false;
//     if (!gestor->booCargarParametros(aceptado)) ...    // the dialog; writes the INI
//     std::u16string error;
//     if (aceptado && !gestor->booValidarParametros(error)) ...  // error says why
//
// Every member traps its own failures (a box, then its failure value) and
// never raises to the caller.
//
// Definition file: one definition per line, fields separated by "|":
//   1 required ("S"), 2 type ("NUM", "TXT"), 3 INI section, 4 INI key,
//   5 parameter name (unique without case; "VDM" is reserved), 6 ordinal,
//   7 label, 8 default ("$(PRINTER)": the current printer), 9 control kind
//   ("TXT" text box, "SFC" text box with a file button, "PRI" printer list;
//   anything else: no dialog row).
#pragma once

#include <cstdint>
#include <string>

#include "com/com.h"

namespace TORVALEN_PARAMS {

class _clsGestorParametros : public virtual com::IUnknown {
public:
    static constexpr com::Guid IID = com::guid("{5C0E1B7A-3D2F-4E86-9A41-7F2B6C9D0E13}");

    // The parameter INI the dialog prefills from and writes into.
    virtual void strFicheroINI(const std::u16string& value) = 0;
    virtual std::u16string strFicheroINI() const = 0;
    // The parameter-definition file.
    virtual void strFicheroParametros(const std::u16string& value) = 0;
    virtual std::u16string strFicheroParametros() const = 0;
    // Replace the default (field 8) of the definitions "F_DATOS" and
    // "F_ERRORES"; only after booInicializar.
    virtual void strFicheroDatosDefecto(const std::u16string& value) = 0;
    virtual void strFicheroLOGDefecto(const std::u16string& value) = 0;
    // A collected value as a 32-bit integer (0 when it is no number).
    virtual int32_t lngParametro(const std::u16string& p_strNombre) const = 0;
    // Stores a value under a name, replacing any value of that name.
    virtual void strParametro(const std::u16string& p_strNombre, const std::u16string& value) = 0;
    // A collected value by name; "VDM" answers "S" or "N" from BooVdm.
    virtual std::u16string strParametro(const std::u16string& p_strNombre) const = 0;
    // Key "VDM" of section "Parametros" of the definition file is "S".
    virtual bool BooVdm() const = 0;
    // The value of the first definition whose ordinal (field 6) is the number.
    virtual std::u16string strParametroCont(int16_t p_intContador) const = 0;
    // Loads the definitions; false, with a box, on a failure.
    virtual bool booInicializar() = 0;
    // Runs the dialog and, when the user accepts, collects the values from the
    // INI it wrote.  p_booAceptado: the user accepted.  False on a failure.
    virtual bool booCargarParametros(bool& p_booAceptado) = 0;
    // Checks the collected values; false with the reason in p_strError.
    virtual bool booValidarParametros(std::u16string& p_strError) = 0;

protected:
    ~_clsGestorParametros() override = default;
};

inline constexpr com::Guid CLSID_clsGestorParametros =
    com::guid("{A3F07C52-8E19-4B6D-B2C4-5D9E1F3A7B60}");

}  // namespace TORVALEN_PARAMS
