// The general library's tax-identifier validator: the print module's rules,
// except that a number equal to 1 gets no control letter (so it is never
// correct) and a run-time error shows its box before the code is recorded.
// The format verdict is not public: booPF, booPJ, the control texts and the
// kind getters answer false or "" unless the text is well-formed.
#pragma once

#include <string>

#include "NifCore.h"
#include "SORVANTEK_GENLIB.h"

namespace genlib {

class clsValNIF : public com::Implements<clsValNIF, SORVANTEK_GENLIB::_clsValNIF> {
  public:
    using Str = std::u16string;

    clsValNIF();

    bool booPFNormal() override { return core_.esTipoPF(u'0'); }
    bool booPFMenorDeEdad() override { return core_.esTipoPF(u'K'); }
    bool booPFResidenteEnExtranjero() override { return core_.esTipoPF(u'L'); }
    bool booPFExtranjeroConNie() override { return core_.esTipoPF(u'X'); }
    bool booPFExtranjeroConNieNoResidente() override { return core_.esTipoPF(u'M'); }
    bool booPFExtranjeroSinNie() override { return core_.esTipoPF(u'T'); }
    bool booPFProvisionalVdm() override { return core_.esTipoPF(u'W'); }
    bool booPJSociedadAnonima() override { return core_.esTipoPJ(u'A'); }
    bool booPJSociedadLimitada() override { return core_.esTipoPJ(u'B'); }
    bool booPJSociedadColectiva() override { return core_.esTipoPJ(u'C'); }
    bool booPJSociedadComanditaria() override { return core_.esTipoPJ(u'D'); }
    bool booPJComunidadDeBienes() override { return core_.esTipoPJ(u'E'); }
    bool booPJSociedadCooperativa() override { return core_.esTipoPJ(u'F'); }
    bool booPJAsociacion() override { return core_.esTipoPJ(u'G'); }
    bool booPJComunidadDePropietarios() override { return core_.esTipoPJ(u'H'); }
    bool booPJEntidadNoResidente() override { return core_.esTipoPJ(u'N'); }
    bool booPJCorporacionLocal() override { return core_.esTipoPJ(u'P'); }
    bool booPJOrganismoAutonomo() override { return core_.esTipoPJ(u'Q'); }
    bool booPJOrganoDeLaAdministracion() override { return core_.esTipoPJ(u'S'); }
    // P, Q or S.
    bool booPJOrganismoEstatalLocal() override {
        return core_.esTipoPJ(u'P') || core_.esTipoPJ(u'Q') || core_.esTipoPJ(u'S');
    }
    bool booPJProvisionalVdm() override { return core_.esTipoPJ(u'W'); }
    bool booDesconocido() override { return core_.booDesconocido(); }
    void booDesconocido(bool value) override { core_.booDesconocido(value); }
    int16_t intError() override { return core_.intError(); }
    Str strValor() override { return core_.strValor(); }
    bool booVal_Correcto() override { return core_.booVal_Correcto(); }
    bool booAutoFormato() override { return core_.booAutoFormato(); }
    void booAutoFormato(bool value) override { core_.booAutoFormato(value); }
    bool booPJ() override { return core_.booPJ(); }
    Str strLetra_Control() override { return core_.strLetra_Control(); }
    Str strDigito_Control() override { return core_.strDigito_Control(); }
    bool booPF() override { return core_.booPF(); }
    void strValor(const Str& value) override { core_.strValor(value); }
    void strValorNIF(const Str& value) override { core_.strValorNIF(value); }
    void strValorCIF(const Str& value) override { core_.strValorCIF(value); }

  private:
    valcore::NifCore core_;
};

}  // namespace genlib
