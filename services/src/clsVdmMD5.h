// File seal: the content followed by a 35-byte trailer, "Z", the keyed digest
// of the content in 32 upper-case hexadecimal digits, CR LF.  Checking
// recomputes the digest over everything before the trailer.
#pragma once

#include <cstdint>
#include <string>

#include "TORVALEN_SVC.h"
#include "clsMD5.h"

class clsVdmMD5 : public com::Implements<clsVdmMD5, TORVALEN_SVC::_clsVdmMD5> {
public:
    // The key starts as the library's default key (svcSettings.h).
    clsVdmMD5();

    bool booUtilizarTemporal() const override { return booUtilizarTemporal_; }
    void booUtilizarTemporal(bool value) override { booUtilizarTemporal_ = value; }
    std::u16string strMarcaFichero() const override { return strMarcaFichero_; }
    std::u16string strMD5() const override { return strMD5_; }
    // Empty: no key block.  Up to 64 characters: padded with blanks to 64.
    // Longer: a box, and the key stays as it was.
    void strClave(const std::u16string& value) override;
    std::u16string strFicheroCodificado() const override { return strFicheroCodificado_; }
    int16_t intError() const override { return intError_; }
    bool booClaveIncorrecta() const override { return intError_ == -2; }
    std::u16string strError() const override;
    void MsgBoxError() override;
    // Seals the file, or a new temporary copy of it; on failure nothing
    // sealed is left behind and strFicheroCodificado is "".
    bool booCodificarFichero(const std::u16string& p_strFichero) override;
    bool booDeCodificarFichero(const std::u16string& p_strFichero) override;

private:
    std::optional<std::u16string> keyArgument() const;
    bool openTest(const std::u16string& path);

    bool booUtilizarTemporal_ = true;
    rt::Ref<clsMD5> md5_;
    std::u16string clave_;
    std::u16string strFicheroCodificado_;
    int16_t intError_ = 0;
    std::u16string strMD5_;
    std::u16string strMarcaFichero_;
};
