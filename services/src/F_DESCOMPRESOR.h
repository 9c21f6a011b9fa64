// The hidden window that holds the unzip control `unzipctrl`.  It is never
// shown, so it is a plain object: the control, the archive, the password
// and the destination folder.
#pragma once

#include <optional>
#include <string>

#include "rt/collection.h"
#include "svcOutside.h"

class F_DESCOMPRESOR {
public:
    static constexpr const char16_t* Caption = u"Formulario descompresión";

    F_DESCOMPRESOR();

    void strArchivo(const std::u16string& value) { archivo_ = value; }
    void strPassword(const std::u16string& value) { password_ = value; }
    void strCarpeta(const std::u16string& value) { carpeta_ = value; }

    // Fills `names` with the archive's entry names in order and extracts
    // every entry; true when nothing failed.  An archive with no entries
    // answers true without extracting; one with an entry that would land
    // outside the folder is refused whole, with a box naming the entry, as
    // is one that would write more than the extraction limit.
    bool booDescomprimir(rt::Collection& names);

private:
    enum class Action { Count, Describe, Extract };
    // The common settings, then the action; true when every step went
    // through and the control's error code is 0.
    // The code read back goes to `code` when asked.
    bool runAction(Action action, const char16_t* title, int32_t* code = nullptr);
    std::optional<int32_t> count();
    std::optional<std::u16string> describe(int32_t k);

    svc::OutsideControl unzipctrl;
    std::u16string archivo_;
    std::u16string password_;
    std::u16string carpeta_;
};
