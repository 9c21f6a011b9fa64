// Spanish tax identifiers: a natural person's NIF ("PF") or a legal
// person's CIF ("PJ"), nine characters each.  The text is trimmed and
// upper-cased when it is given; booFmt_Correcto tells a well-formed
// identifier, booVal_Correcto one whose control character also matches.
// Faults of the text show nothing: intError answers 1 (more than nine
// characters), 2 (fewer), 3 (a CIF beginning with a digit), 4 (a kind
// letter outside its class's list) or 5 (a character of the number that is
// no digit); after a run-time error, which shows the class error box, the
// error's own number.
#pragma once

#include <cstdint>
#include <string>

#include "NifCore.h"

namespace torvalen {

class clsValNIF {
  public:
    clsValNIF();

    bool booPFNormal() const { return core_.esTipoPF(u'0'); }
    bool booPFMenorDeEdad() const { return core_.esTipoPF(u'K'); }
    bool booPFResidenteEnExtranjero() const { return core_.esTipoPF(u'L'); }
    bool booPFExtranjeroConNie() const { return core_.esTipoPF(u'X'); }
    bool booPFExtranjeroConNieNoResidente() const { return core_.esTipoPF(u'M'); }
    bool booPFExtranjeroSinNie() const { return core_.esTipoPF(u'T'); }
    // X, M or T.
    bool booPFExtranjero() const {
        return booPFExtranjeroConNie() || booPFExtranjeroConNieNoResidente() ||
               booPFExtranjeroSinNie();
    }
    bool booPFProvisionalVdm() const { return core_.esTipoPF(u'W'); }
    bool booPJSociedadAnonima() const { return core_.esTipoPJ(u'A'); }
    bool booPJSociedadLimitada() const { return core_.esTipoPJ(u'B'); }
    bool booPJSociedadColectiva() const { return core_.esTipoPJ(u'C'); }
    bool booPJSociedadComanditaria() const { return core_.esTipoPJ(u'D'); }
    bool booPJComunidadDeBienes() const { return core_.esTipoPJ(u'E'); }
    bool booPJSociedadCooperativa() const { return core_.esTipoPJ(u'F'); }
    bool booPJAsociacion() const { return core_.esTipoPJ(u'G'); }
    bool booPJComunidadDePropietarios() const { return core_.esTipoPJ(u'H'); }
    bool booPJEntidadNoResidente() const { return core_.esTipoPJ(u'N'); }
    bool booPJCorporacionLocal() const { return core_.esTipoPJ(u'P'); }
    bool booPJOrganismoAutonomo() const { return core_.esTipoPJ(u'Q'); }
    bool booPJOrganoDeLaAdministracion() const { return core_.esTipoPJ(u'S'); }
    // P, Q or S: the kinds that accept only the control letter.
    bool booPJOrganismoEstatalLocal() const {
        return booPJCorporacionLocal() || booPJOrganismoAutonomo() ||
               booPJOrganoDeLaAdministracion();
    }
    bool booPJProvisionalVdm() const { return core_.esTipoPJ(u'W'); }

    // While true any non-empty text is well-formed and correct; a change
    // analyses the held text again at once.
    bool booDesconocido() const { return core_.booDesconocido(); }
    void booDesconocido(bool value) { core_.booDesconocido(value); }
    int16_t intError() const { return core_.intError(); }
    // As stored: trimmed, upper-cased and zero-filled.
    std::u16string strValor() const { return core_.strValor(); }
    bool booVal_Correcto() const { return core_.booVal_Correcto(); }
    // When true, texts of one to eight characters are filled with zeros at
    // the next assignment.
    bool booAutoFormato() const { return core_.booAutoFormato(); }
    void booAutoFormato(bool value) { core_.booAutoFormato(value); }
    bool booFmt_Correcto() const { return core_.booFmt_Correcto(); }
    bool booPJ() const { return core_.booPJ(); }
    std::u16string strLetra_Control() const { return core_.strLetra_Control(); }
    std::u16string strDigito_Control() const { return core_.strDigito_Control(); }
    bool booPF() const { return core_.booPF(); }
    // Analyses as either class, as a NIF only, as a CIF only.
    void strValor(const std::u16string& value) { core_.strValor(value); }
    void strValorNIF(const std::u16string& value) { core_.strValorNIF(value); }
    void strValorCIF(const std::u16string& value) { core_.strValorCIF(value); }

  private:
    valcore::NifCore core_;
};

}  // namespace torvalen
