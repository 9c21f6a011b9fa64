/*
 * Obtains a temporary file name from the platform and remembers it, so that the same object can
 * later empty or delete that file. strCrear has to succeed first: until then made_ is false, and
 * the other operations on the file do nothing or answer false or an empty string.
 */
#include "clsFicheroTemporal.h"

#include "FuncionesBasicas.h"
#include "rt/error.h"
#include "rt/file.h"
#include "rt/text.h"
#include "win/win.h"

namespace {
constexpr size_t kNameBufferSize = 1024;
}

void clsFicheroTemporal::Borrar() {
    if (!made_) return;
    rt::resume([&] { rt::Kill(name_); });
    name_.clear();
    made_ = false;
}

bool clsFicheroTemporal::booCreado() const { return made_; }

bool clsFicheroTemporal::booReCrear() {
    if (!made_) return false;
    return rt::trapLeave(false, [&] {
        // The name is guessable: never empty what a link planted there names.
        rt::MakeEmpty(name_);
        return true;
    });
}

std::u16string clsFicheroTemporal::strCrear(const rt::Variant& p_strPath, const rt::Variant& p_strPrefijo,
                                            const rt::Variant& p_intIndice) {
    // The state is cleared before anything can fail, so a failed call never leaves an earlier name
    // looking current.
    name_.clear();
    made_ = false;
    return rt::trapLeave(std::u16string(), [&] {
        const std::u16string prefix = p_strPrefijo.IsMissing() ? std::u16string(u"_$$") : p_strPrefijo.toStr();
        const int16_t unique = p_intIndice.IsMissing() ? int16_t(0) : p_intIndice.toInt();
        // The argument counts only while strPath_ is blank. The folder chosen here is stored, so
        // it also serves later calls.
        if (FuncionesBasicas::booStrVacio(strPath_)) {
            const std::u16string given = p_strPath.IsMissing() ? std::u16string() : p_strPath.toStr();
            strPath_ = FuncionesBasicas::booStrVacio(given) ? FuncionesBasicas::strGetTempPath() : given;
        }
        std::u16string buffer(kNameBufferSize, u' ');
        // The 16-bit number as the platform takes it.
        if (win::GetTempFileNameA(strPath_, prefix, uint16_t(unique), buffer) == 0) return std::u16string();
        // The platform ends the name with a null inside the space-filled buffer; only the part
        // before it is kept.
        std::u16string name = buffer.substr(0, buffer.find(u'\0'));
        if (name.empty()) return std::u16string();
        name_ = name;
        made_ = true;
        return name;
    });
}

std::u16string clsFicheroTemporal::strNF_Temporal() const { return made_ ? name_ : std::u16string(); }

void clsFicheroTemporal::strPath(const std::u16string& value) { strPath_ = value; }

std::u16string clsFicheroTemporal::strPath() const { return strPath_; }
