/*
 * Files trimmed texts under language codes in a collection made on the first addition. Until then
 * the count is 0, and a look-up gives an empty string, as a failed one does.
 */
#include "clsTextoIdioma.h"

#include "rt/error.h"
#include "rt/text.h"

void clsTextoIdioma::Add(const std::u16string& p_strIdioma, const std::u16string& p_strTexto) {
    rt::resume([&] {
        if (!textos_) textos_ = rt::makeRef<rt::Collection>();
        textos_->Add(rt::Trim(p_strTexto), p_strIdioma);
    });
}

int16_t clsTextoIdioma::intCount() const {
    return textos_ ? int16_t(textos_->Count()) : int16_t(0);
}

std::u16string clsTextoIdioma::strTexto(const std::u16string& p_strIdioma) const {
    if (!textos_) return std::u16string();
    return rt::trapLeave(std::u16string(), [&] { return textos_->Item(p_strIdioma).toStr(); });
}
