// References of a return: a four-character prefix, the moment of their
// making coded one character per part, then random characters up to the
// length.  Every read makes a new one.
#pragma once

#include <cstdint>
#include <string>

#include "rt/object.h"

namespace torvalen {

class clsReferencia : public virtual rt::Object {
public:
    using Str = std::u16string;

    // Seeds the generator from the clock; length 13, prefix "VDM ".
    clsReferencia();

    // Cut or filled with blanks to four characters; an empty text changes
    // nothing.
    void strPrefijo(const Str& p_strPrefijo);
    // Taken only above 10, so the ten fixed positions always fit.
    void intLongitud(int16_t p_intLongitud);
    // A new reference of the set length.
    Str strValor();

private:
    Str strCaracterCodificado(int32_t p_lngNumero);
    Str strCaracterAleatorio();

    Str m_strPrefijo;
    int16_t m_intLongitud = 13;
};

}  // namespace torvalen
