// One text in several languages, each filed under its language code
// (compared without case) in the order added.  No default language and no
// fallback.  Shows nothing and never raises.
#pragma once

#include <cstdint>
#include <string>

#include "rt/collection.h"

class clsTextoIdioma {
public:
    clsTextoIdioma() = default;
    clsTextoIdioma(const clsTextoIdioma&) = delete;
    clsTextoIdioma& operator=(const clsTextoIdioma&) = delete;

    // Files the text, trimmed of spaces, under the code; a code already held
    // keeps its first text.
    void Add(const std::u16string& p_strIdioma, const std::u16string& p_strTexto);
    int16_t intCount() const;
    // The text in that language; "" when the code is not held.
    std::u16string strTexto(const std::u16string& p_strIdioma) const;

private:
    rt::Ref<rt::Collection> textos_;
};
