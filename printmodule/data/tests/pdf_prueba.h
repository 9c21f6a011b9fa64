// A barcode generator of our own with the interface of the services
// library's: the block count and the block file names are set by the test,
// and every call of Borrar is counted.
#pragma once

#include <string>
#include <vector>

#include "TORVALEN_SVC.h"
#include "rt/variant.h"

namespace camino {

class PdfPrueba : public com::Implements<PdfPrueba, TORVALEN_SVC::_clsPDF> {
public:
    std::vector<std::u16string> bloques;
    int16_t maximo = 8;
    int16_t formato = 0;
    int borrados = 0;

    bool booBorrarBMPsCreados() const override { return true; }
    void booBorrarBMPsCreados(bool) override {}
    int16_t intFormato() const override { return formato; }
    void intFormato(int16_t value) override { formato = value; }
    int16_t intNum_Maximo_Bloques() const override { return maximo; }
    int16_t intNum_Bloques() const override { return static_cast<int16_t>(bloques.size()); }
    int16_t intError() const override { return 0; }
    int16_t intContador() const override { return 0; }
    bool booGenerado() const override { return !bloques.empty(); }
    bool booIniciado() const override { return true; }
    void intNum_Maximo_Bloques(int16_t value) override { maximo = value; }
    void intContador(int16_t) override {}
    bool booGenerar() override { return !bloques.empty(); }
    void Borrar() override { ++borrados; }
    rt::Variant strNF_Bloque(int16_t p_intInd) const override {
        if (p_intInd < 1 || p_intInd > intNum_Bloques()) return rt::Variant();
        return rt::Variant(bloques[static_cast<size_t>(p_intInd - 1)]);
    }
    std::u16string strNF_Origen() const override { return origen_; }
    void strNF_Origen(const std::u16string& value) override { origen_ = value; }

private:
    std::u16string origen_;
};

}  // namespace camino
