// A file with a unique name in a folder (the temporary folder unless told
// otherwise), made through the platform's temporary-name function.  The file
// stays on disk until Borrar: neither a later strCrear nor the object's end
// deletes it.  Shows nothing and never raises.
#pragma once

#include <string>

#include "rt/variant.h"

class clsFicheroTemporal {
public:
    clsFicheroTemporal() = default;
    clsFicheroTemporal(const clsFicheroTemporal&) = delete;
    clsFicheroTemporal& operator=(const clsFicheroTemporal&) = delete;

    // Deletes the file made (a failure is ignored) and forgets it.
    void Borrar();
    bool booCreado() const;
    // Empties the file made; false when there is none or it cannot be opened.
    bool booReCrear();
    // Forgets any earlier file and makes a new one: prefix p_strPrefijo
    // (default "_$$"), number p_intIndice (default 0: a new empty file with a
    // free number; another number only forms the name).  The folder is
    // strPath, set once from p_strPath or the temporary folder.  Answers the
    // full name, "" when nothing could be made.
    std::u16string strCrear(const rt::Variant& p_strPath = rt::Variant::Missing(),
                            const rt::Variant& p_strPrefijo = rt::Variant::Missing(),
                            const rt::Variant& p_intIndice = rt::Variant::Missing());
    // The full name while a file is made, else "".
    std::u16string strNF_Temporal() const;
    void strPath(const std::u16string& value);
    std::u16string strPath() const;

private:
    std::u16string strPath_;
    std::u16string name_;
    bool made_ = false;
};
