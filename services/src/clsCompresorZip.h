// Zip archives of a list of files and extraction of every entry of an
// archive, through the zip and unzip controls held by two hidden windows
// (F_COMPRESOR, F_DESCOMPRESOR).
#pragma once

#include <cstdint>
#include <string>

#include "TORVALEN_SVC.h"
#include "rt/collection.h"

class clsCompresorZip : public com::Implements<clsCompresorZip, TORVALEN_SVC::_clsCompresorZip> {
public:
    clsCompresorZip();

    std::u16string strPassword() const override { return strPassword_; }
    void strPassword(const std::u16string& value) override { strPassword_ = value; }
    int32_t lngFiles() const override { return lngFiles_; }
    void lngFiles(int32_t value) override { lngFiles_ = value; }
    rt::Ref<rt::Collection> colFiles() const override { return colFiles_; }
    void colFiles(const rt::Ref<rt::Collection>& value) override { colFiles_ = value; }
    // Adds the name to colFiles, errors ignored; answers Empty.
    rt::Variant AddFile(const std::u16string& p_strFile) override;
    // Zips the names of colFiles into the archive; colFiles ends empty.
    bool booComprimir(const std::u16string& p_strFile) override;
    // Extracts every entry; colFiles then holds the entry names in order.
    bool booDescomprimir(const std::u16string& p_strFileZip, const std::u16string& p_strCarpetaDestino) override;
    // The last extraction's folder joined with name n of colFiles; "".
    std::u16string strArchivo(int32_t p_lngNumArchivo) override;

private:
    std::u16string strPassword_;
    int32_t lngFiles_ = 0;
    rt::Ref<rt::Collection> colFiles_;
    std::u16string carpeta_;
};
