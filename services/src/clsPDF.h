// Macro-PDF417 block images of a file: the file is compressed
// (clsCompresorPkware), the encoder library counts the blocks the
// compressed file needs, more than the set maximum are refused, and one
// bitmap file per block is written into the temporary folder.  Every
// temporary file the object makes is remembered and deleted by Borrar.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "TORVALEN_SVC.h"
#include "clsCompresorPkware.h"
#include "pdfenc/pdfenc.h"
#include "rt/collection.h"

namespace svc {
class OutsideLibrary;
}

class clsPDF : public com::Implements<clsPDF, TORVALEN_SVC::_clsPDF> {
public:
    clsPDF();
    // Deletes the files of a successful generation.
    ~clsPDF() override;

    bool booBorrarBMPsCreados() const override { return booBorrarBMPsCreados_; }
    void booBorrarBMPsCreados(bool value) override { booBorrarBMPsCreados_ = value; }
    int16_t intFormato() const override { return intFormato_; }
    void intFormato(int16_t value) override { intFormato_ = value; }
    int16_t intNum_Maximo_Bloques() const override { return intNum_Maximo_Bloques_; }
    int16_t intNum_Bloques() const override { return intNum_Bloques_; }
    int16_t intError() const override { return intError_; }
    int16_t intContador() const override { return intContador_; }
    bool booGenerado() const override { return booGenerado_; }
    bool booIniciado() const override { return booIniciado_; }
    void intNum_Maximo_Bloques(int16_t value) override { intNum_Maximo_Bloques_ = value; }
    void intContador(int16_t value) override { intContador_ = value; }
    // True only when every block's image was written.
    bool booGenerar() override;
    void Borrar() override;
    rt::Variant strNF_Bloque(int16_t p_intInd) const override;
    std::u16string strNF_Origen() const override { return origen_; }
    // A non-empty origin reserves a new compressed file.
    void strNF_Origen(const std::u16string& value) override;

private:
    class Encoder;

    void reset();
    bool applySettings(Encoder& encoder);
    bool encode(Encoder& encoder);
    std::u16string newTemporary();

    bool booBorrarBMPsCreados_ = true;
    int16_t intFormato_ = 58;
    int16_t intNum_Maximo_Bloques_ = 1;
    int16_t intNum_Bloques_ = 0;
    int16_t intError_ = 0;
    int16_t intContador_ = 0;
    bool booGenerado_ = false;
    bool booIniciado_ = false;
    std::u16string origen_;
    std::u16string comprimido_;
    // A generation deleted the compressed file, and with it the name, which
    // anyone may have taken since: the next generation reserves a new one,
    // and Borrar leaves the old name alone.
    bool comprimidoLibre_ = false;
    // Entry i is block i's image; entry 0 unused.
    std::vector<std::u16string> bloques_;
    rt::Ref<clsCompresorPkware> compresor_;
    rt::Ref<rt::Collection> temporales_;
    PDFObjectRecord entrada_{};
    PDFObjectRecord salida_{};
};
