// Shared by the classes of this folder: the class error box and the decimal
// text of a number, as the keys of the collections use it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rt/error.h"
#include "rt/text.h"
#include "ui/msgbox.h"

namespace torvalen::detail {

// "[" number "]:" description, buttons-and-icon value 10, for the error
// that the latest trap caught.
inline void cajaError(std::u16string_view titulo) {
    const rt::ErrObject& e = rt::Err();
    ui::MsgBox(u"[" + rt::fromUtf8(std::to_string(e.Number)) + u"]:" + e.Description, 10,
               std::u16string(titulo));
}

inline std::u16string texto(int64_t n) { return rt::fromUtf8(std::to_string(n)); }

}  // namespace torvalen::detail
