// Public interfaces and class identifiers of TORVALEN_SVC, the external
// services library.  Members are declared in slot order; callers create the
// classes by class identifier through the component runtime:
//     auto seal = com::createObject<TORVALEN_SVC::_clsVdmMD5>(TORVALEN_SVC::CLSID_clsVdmMD5);
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "com/com.h"
#include "rt/collection.h"
#include "rt/variant.h"

namespace TORVALEN_SVC {

// MD5 engine: digests as 32 upper-case hexadecimal digits.
class _clsMD5 : public virtual com::IUnknown {
public:
    static constexpr com::Guid IID = com::guid("{4B66DFD6-AAC0-4D9F-86EA-848CB7BDD3D9}");
    virtual std::u16string strMarcaFichero() const = 0;
    virtual int16_t intError() const = 0;
    virtual std::u16string strError() const = 0;
    virtual bool booProcesoOK() const = 0;
    virtual std::u16string RegisterA() const = 0;
    virtual std::u16string RegisterB() const = 0;
    virtual std::u16string RegisterC() const = 0;
    virtual std::u16string RegisterD() const = 0;
    // p_strClave absent: no key block; present (even empty): a key block.
    virtual std::u16string DigestFileToHexStr(const std::u16string& FileName,
                                              int32_t p_lngLongitudMarca,
                                              const std::optional<std::u16string>& p_strClave =
                                                  std::nullopt) = 0;
    virtual std::u16string DigestStrToHexStr(const std::u16string& SourceString) = 0;
    virtual std::u16string GetValues() const = 0;
    virtual void MD5Init() = 0;
    virtual void MD5Final() = 0;
    virtual void MD5Update(int32_t InputLen, const std::vector<uint8_t>& InputBuffer) = 0;
    virtual int32_t LongLeftRotate(int32_t& value, int32_t& bits) = 0;

protected:
    ~_clsMD5() override = default;
};

// File seal: appends "Z", the keyed digest and CR LF; checks it back.
class _clsVdmMD5 : public virtual com::IUnknown {
public:
    static constexpr com::Guid IID = com::guid("{7529BAEA-49D4-4B16-8D44-71CD61F32284}");
    virtual bool booUtilizarTemporal() const = 0;
    virtual void booUtilizarTemporal(bool value) = 0;
    virtual std::u16string strMarcaFichero() const = 0;
    virtual std::u16string strMD5() const = 0;
    virtual void strClave(const std::u16string& value) = 0;
    virtual std::u16string strFicheroCodificado() const = 0;
    virtual int16_t intError() const = 0;
    virtual bool booClaveIncorrecta() const = 0;
    virtual std::u16string strError() const = 0;
    virtual void MsgBoxError() = 0;
    virtual bool booCodificarFichero(const std::u16string& p_strFichero) = 0;
    virtual bool booDeCodificarFichero(const std::u16string& p_strFichero) = 0;

protected:
    ~_clsVdmMD5() override = default;
};

// Temporary folder and new, empty, uniquely named files in it.
class _clsFicTemporal : public virtual com::IUnknown {
public:
    static constexpr com::Guid IID = com::guid("{3816AB0D-94FC-4B42-88CF-135C933BD5BC}");
    virtual std::u16string strGetTempPath() = 0;
    virtual std::u16string strCrear() = 0;

protected:
    ~_clsFicTemporal() override = default;
};

// File-to-file compression and extraction through the compression library.
class _clsCompresorPkware : public virtual com::IUnknown {
public:
    static constexpr com::Guid IID = com::guid("{67716C44-8F63-41A9-BF73-83E71AC79C51}");
    virtual bool bPKWExtract(const std::u16string& sSource, const std::u16string& sDestiny) = 0;
    virtual bool bPKWCompress(const std::u16string& sSource, const std::u16string& sDestiny) = 0;

protected:
    ~_clsCompresorPkware() override = default;
};

// Macro-PDF417 block images of a file: compressed, counted, one bitmap file
// per block in the temporary folder; Borrar deletes every file it made.
class _clsPDF : public virtual com::IUnknown {
public:
    static constexpr com::Guid IID = com::guid("{8AC43238-998C-4BA4-9689-826C2CBD2022}");
    virtual bool booBorrarBMPsCreados() const = 0;
    virtual void booBorrarBMPsCreados(bool value) = 0;
    virtual int16_t intFormato() const = 0;
    virtual void intFormato(int16_t value) = 0;
    virtual int16_t intNum_Maximo_Bloques() const = 0;
    virtual int16_t intNum_Bloques() const = 0;
    virtual int16_t intError() const = 0;
    virtual int16_t intContador() const = 0;
    virtual bool booGenerado() const = 0;
    virtual bool booIniciado() const = 0;
    virtual void intNum_Maximo_Bloques(int16_t value) = 0;
    virtual void intContador(int16_t value) = 0;
    virtual bool booGenerar() = 0;
    virtual void Borrar() = 0;
    // The path of block p_intInd (from 1), or Empty.
    virtual rt::Variant strNF_Bloque(int16_t p_intInd) const = 0;
    virtual std::u16string strNF_Origen() const = 0;
    virtual void strNF_Origen(const std::u16string& value) = 0;

protected:
    ~_clsPDF() override = default;
};

// Zip archives of a list of files, and extraction of every entry of an
// archive into a folder, optionally with a password.
class _clsCompresorZip : public virtual com::IUnknown {
public:
    static constexpr com::Guid IID = com::guid("{77077AED-1ACD-4CD6-A7A4-0678E79ACFA0}");
    virtual std::u16string strPassword() const = 0;
    virtual void strPassword(const std::u16string& value) = 0;
    virtual int32_t lngFiles() const = 0;
    virtual void lngFiles(int32_t value) = 0;
    virtual rt::Ref<rt::Collection> colFiles() const = 0;
    // Assigning colFiles by value is no member of the interface.
    virtual void colFiles(const rt::Ref<rt::Collection>& value) = 0;
    virtual rt::Variant AddFile(const std::u16string& p_strFile) = 0;
    virtual bool booComprimir(const std::u16string& p_strFile) = 0;
    virtual bool booDescomprimir(const std::u16string& p_strFileZip, const std::u16string& p_strCarpetaDestino) = 0;
    virtual std::u16string strArchivo(int32_t p_lngNumArchivo) = 0;

protected:
    ~_clsCompresorZip() override = default;
};

inline constexpr com::Guid CLSID_clsMD5 = com::guid("{73D56038-25AD-46CC-B731-9392BED13744}");
inline constexpr com::Guid CLSID_clsVdmMD5 = com::guid("{3E7F2E65-157A-47CA-A604-314F8E18E489}");
inline constexpr com::Guid CLSID_clsFicTemporal =
    com::guid("{3B0DAF97-4FFF-413F-9592-A7A7681103AF}");
inline constexpr com::Guid CLSID_clsCompresorPkware =
    com::guid("{9D39C409-97B3-4CFB-855E-0B76D19BADA0}");
inline constexpr com::Guid CLSID_clsPDF = com::guid("{1BACA17F-DEFC-4F94-8DE9-AC8173F59782}");
inline constexpr com::Guid CLSID_clsCompresorZip =
    com::guid("{D85867A9-DB62-43B7-B9BF-E4A67319996B}");

}  // namespace TORVALEN_SVC
