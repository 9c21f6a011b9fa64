// The hidden window that holds the zip control `Compresor`.  It is never
// shown, so it is a plain object: the control, the names to zip, the
// archive and the password.
#pragma once

#include <string>
#include <vector>

#include "svcOutside.h"

class F_COMPRESOR {
public:
    static constexpr const char16_t* Caption = u"Formulario Compresion";

    F_COMPRESOR();

    // Upper-cased and trimmed; kept when not empty.
    void AddFile(const std::u16string& name);
    void strPassword(const std::u16string& value) { password_ = value; }
    void strArchivo(const std::u16string& value) { archivo_ = value; }
    const std::vector<std::u16string>& names() const { return names_; }

    // Runs the control over the names: true when every step went through
    // and the control's error code is 0.
    bool booComprimir();

private:
    svc::OutsideControl Compresor;
    std::vector<std::u16string> names_;
    std::vector<std::u16string> given_;  // each name as the caller wrote it, trimmed
    std::u16string password_;
    std::u16string archivo_;
};
