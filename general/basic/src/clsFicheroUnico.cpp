#include "clsFicheroUnico.h"

#include <cmath>
#include <limits>

#include "FuncionesBasicas.h"
#include "rt/error.h"
#include "rt/file.h"
#include "rt/number.h"
#include "rt/text.h"

clsFicheroUnico::~clsFicheroUnico() { booBorrar(); }

std::u16string clsFicheroUnico::strPrefijo() const { return strPrefijo_; }
void clsFicheroUnico::strPrefijo(const std::u16string& value) { strPrefijo_ = value; }
int16_t clsFicheroUnico::intLongitud() const { return intLongitud_; }
void clsFicheroUnico::intLongitud(int16_t value) { intLongitud_ = value; }
bool clsFicheroUnico::booAbierto() const { return booAbierto_; }

void clsFicheroUnico::strFileExt(const std::u16string& value) {
    if (FuncionesBasicas::booStrVacio(value) || value == u".") return;
    if (value[0] != u'.') {
        strFileExt_ = u"." + value;
    } else if (value.find(u'.', 1) == std::u16string::npos) {
        strFileExt_ = value;
    }
}

std::u16string clsFicheroUnico::strFileExt() const { return strFileExt_; }

void clsFicheroUnico::strPath(const std::u16string& value) {
    if (FuncionesBasicas::booStrVacio(value)) return;
    strPath_ = FuncionesBasicas::strAddBS(value);
}

std::u16string clsFicheroUnico::strPath() const { return strPath_; }
std::u16string clsFicheroUnico::strFileName() const { return strFileName_; }
std::u16string clsFicheroUnico::strCodigo() const { return strCodigo_; }

std::u16string clsFicheroUnico::strCrear(const rt::Variant& p_strPath, const rt::Variant& p_strPrefijo,
                                         const rt::Variant& p_intLongitud, const rt::Variant& p_strFileExt,
                                         const rt::Variant& p_intCodigoInicio) {
    if (booAbierto_) return std::u16string();
    return rt::trapLeave(std::u16string(), [&] {
        if (!p_strPath.IsMissing()) strPath(p_strPath.toStr());
        if (!p_strPrefijo.IsMissing()) strPrefijo_ = p_strPrefijo.toStr();
        if (!p_intLongitud.IsMissing()) intLongitud_ = p_intLongitud.toInt();
        if (!p_strFileExt.IsMissing()) strFileExt(p_strFileExt.toStr());
        int32_t code = p_intCodigoInicio.IsMissing() ? 0 : p_intCodigoInicio.toLong();

        if (FuncionesBasicas::booStrVacio(strPath_) || intLongitud_ == 0) return std::u16string();
        if ((rt::GetAttr(strPath_) & rt::vbDirectory) == 0) return std::u16string();
        const int32_t digits = int32_t(intLongitud_) - rt::Len(strPrefijo_);
        if (digits < 1) return std::u16string();
        // Codes are 32-bit: a wide code field still ends at the largest one.
        const double highest = std::min(std::pow(10.0, digits) - 1,
                                        double(std::numeric_limits<int32_t>::max()));

        // The first name is tried even when the start is past the highest.
        for (bool first = true; first || code <= highest; first = false) {
            const std::u16string codeText =
                FuncionesBasicas::strAlinNumeroDer(rt::CStrNum(code), int16_t(digits), u"0");
            const std::u16string name = strPrefijo_ + codeText + strFileExt_;
            const std::u16string full = strPath_ + name;
            if (rt::resume([&] {
                    // Held without emptying it: a file left with content
                    // (closed by its holder, or someone else's) is not ours
                    // to clear.
                    rt::FileGuard file(rt::FreeFile());
                    rt::OpenReserved(full, file.number());
                    if (rt::LOF(file.number()) != 0) rt::raise(58);
                    file_ = file.release();
                })) {
                booAbierto_ = true;
                strCodigo_ = codeText;
                strFileName_ = name;
                return full;
            }
            // Only a name in use sends on to the next code; no folder, no
            // rights or a full disk fail every code alike.
            if (rt::Err().Number != 58) break;
            if (code == std::numeric_limits<int32_t>::max()) break;
            ++code;
        }
        return std::u16string();
    });
}

bool clsFicheroUnico::booCerrar() {
    if (!booAbierto_) return false;
    const int16_t file = file_;
    file_ = 0;
    booAbierto_ = false;
    return rt::resume([&] { rt::Close(file); });
}

// The name is deleted while it is still held, so that no other holder can
// take it in between; a file closed earlier is deleted only when nobody
// holds it now.
bool clsFicheroUnico::booBorrar() {
    if (strFileName_.empty()) {
        booCerrar();
        return false;
    }
    const std::u16string full = strPath_ + strFileName_;
    if (!booAbierto_) {
        if (!rt::fileExists(full)) return false;
        if (!rt::resume([&] {
                rt::FileGuard file(rt::FreeFile());
                rt::OpenReserved(full, file.number());
                file_ = file.release();
            }))
            return false;
        booAbierto_ = true;
    }
    const bool deleted = rt::resume([&] { rt::KillOpen(file_, full); });
    booCerrar();
    return deleted;
}
