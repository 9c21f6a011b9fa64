// The public interface of a note of the correction report, in slot order:
// each public variable is a property get followed by its let.  This block
// belongs in the deliverable's public header, beside its class identifier.
#pragma once

#include <cstdint>
#include <string>

#include "com/com.h"

namespace SORVANTEK_RECFMT {

class _clsInformeNota : public virtual com::IUnknown {
public:
    static constexpr com::Guid IID = com::guid("{46F18EDE-0472-4DB5-BEA3-910CAD065372}");
    virtual std::u16string strFormato() const = 0;
    virtual void strFormato(const std::u16string& value) = 0;
    virtual std::u16string strCampo() const = 0;
    virtual void strCampo(const std::u16string& value) = 0;
    virtual std::u16string strDescripcionCampo() const = 0;
    virtual void strDescripcionCampo(const std::u16string& value) = 0;
    virtual int32_t lngContador() const = 0;
    virtual void lngContador(int32_t value) = 0;
    virtual int32_t lngFila() const = 0;
    virtual void lngFila(int32_t value) = 0;
    virtual std::u16string strValor() const = 0;
    virtual void strValor(const std::u16string& value) = 0;
    // 1 mandatory value missing, 2 wrong content, 3 wrong prefix or suffix.
    virtual int32_t lngError() const = 0;
    virtual void lngError(int32_t value) = 0;
    virtual std::u16string strDesCas() const = 0;
    virtual void strDesCas(const std::u16string& value) = 0;
    virtual std::u16string strDesEus() const = 0;
    virtual void strDesEus(const std::u16string& value) = 0;
    virtual bool booCorregido() const = 0;
    virtual void booCorregido(bool value) = 0;
    virtual std::u16string strValorCorregido() const = 0;
    virtual void strValorCorregido(const std::u16string& value) = 0;

protected:
    ~_clsInformeNota() override = default;
};

inline constexpr com::Guid CLSID_clsInformeNota = com::guid("{CA430B0F-9BBA-4BA2-9230-0C7423DD18CB}");

}  // namespace SORVANTEK_RECFMT
