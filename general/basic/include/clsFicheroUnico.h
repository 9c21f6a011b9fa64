// Reserves a numbered file name (prefix, zero-filled code, extension) in a
// folder by holding the file open with a lock that denies every other open,
// so that several objects or processes sharing the folder and prefix each
// get a name of their own.  The file is closed and deleted by booBorrar and
// when the object ends.  Shows nothing and never raises.
#pragma once

#include <cstdint>
#include <string>

#include "rt/variant.h"

class clsFicheroUnico {
public:
    clsFicheroUnico() = default;
    clsFicheroUnico(const clsFicheroUnico&) = delete;
    clsFicheroUnico& operator=(const clsFicheroUnico&) = delete;
    // Closes and deletes the reserved file.
    ~clsFicheroUnico();

    std::u16string strPrefijo() const;
    void strPrefijo(const std::u16string& value);
    // The length of a name without its extension.
    int16_t intLongitud() const;
    void intLongitud(int16_t value);
    bool booAbierto() const;
    // Stored with a leading "."; a blank value, "." alone and a value with a
    // second "." are ignored.
    void strFileExt(const std::u16string& value);
    std::u16string strFileExt() const;
    // Stored trimmed, in upper case, with one trailing backslash; a blank
    // value is ignored.
    void strPath(const std::u16string& value);
    std::u16string strPath() const;
    // Prefix, code and extension of the reserved file.
    std::u16string strFileName() const;
    std::u16string strCodigo() const;

    // Each argument given sets its property; then the codes from
    // p_intCodigoInicio (default 0) up are tried until one name can be held.
    // A file that exists with content is passed over, never emptied.
    // Answers the full name, "" when a file is held already, the settings
    // are incomplete or no code is left.
    std::u16string strCrear(const rt::Variant& p_strPath = rt::Variant::Missing(),
                            const rt::Variant& p_strPrefijo = rt::Variant::Missing(),
                            const rt::Variant& p_intLongitud = rt::Variant::Missing(),
                            const rt::Variant& p_strFileExt = rt::Variant::Missing(),
                            const rt::Variant& p_intCodigoInicio = rt::Variant::Missing());
    // Closes the held file, which stays on disk; true when one was closed.
    bool booCerrar();
    // Closes the file and deletes it; true when it was deleted.
    // strFileName and strCodigo keep their values.
    bool booBorrar();

private:
    std::u16string strPrefijo_;
    int16_t intLongitud_ = 0;
    std::u16string strFileExt_;
    std::u16string strPath_;
    std::u16string strFileName_;
    std::u16string strCodigo_;
    int16_t file_ = 0;
    bool booAbierto_ = false;
};
