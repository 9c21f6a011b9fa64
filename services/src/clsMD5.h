// MD5 engine of the services library.  The compression function is RFC 1321's;
// the finalisation and the file digest keep rules of their own (see
// clsMD5.cpp) because stored seals are checked against them byte for byte.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TORVALEN_SVC.h"

class clsMD5 : public com::Implements<clsMD5, TORVALEN_SVC::_clsMD5> {
public:
    clsMD5() = default;

    std::u16string strMarcaFichero() const override { return strMarcaFichero_; }
    int16_t intError() const override { return intError_; }
    std::u16string strError() const override;
    bool booProcesoOK() const override { return intError_ == 0; }
    std::u16string RegisterA() const override;
    std::u16string RegisterB() const override;
    std::u16string RegisterC() const override;
    std::u16string RegisterD() const override;
    std::u16string DigestFileToHexStr(const std::u16string& FileName, int32_t p_lngLongitudMarca,
                                      const std::optional<std::u16string>& p_strClave =
                                          std::nullopt) override;
    std::u16string DigestStrToHexStr(const std::u16string& SourceString) override;
    std::u16string GetValues() const override;
    void MD5Init() override;
    void MD5Final() override;
    void MD5Update(int32_t InputLen, const std::vector<uint8_t>& InputBuffer) override;
    int32_t LongLeftRotate(int32_t& value, int32_t& bits) override;

private:
    void transform(const uint8_t* block);
    void copyIn(const uint8_t* src, int64_t srcSize, int64_t srcPos, int64_t dstPos, int64_t len);
    void noteError();

    std::array<uint32_t, 4> state_{};
    int32_t count_ = 0;
    std::array<uint8_t, 64> buffer_{};
    int16_t intError_ = 0;
    std::u16string strMarcaFichero_;
};
