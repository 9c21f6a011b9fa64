// Small conversions the print processor's classes share.
#pragma once

#include <cstdint>
#include <string>

#include "rt/collection.h"

namespace comun {

using Str = std::u16string;

// The collection a reference names; raises 91 for none.
rt::Collection& coleccion(const rt::Ref<rt::Collection>& c);
// A whole number of the definition file: 32 bits, halves to even; raises 13
// for text that is no number (the empty text included) and 6 out of range.
int32_t entero(const Str& texto);
// Raise 6 out of the type's range.
int16_t entero16(int32_t n);
int32_t entero32(int64_t n);
// Plain decimal, "-" for negatives, no blank.
Str decimal(int64_t n);

}  // namespace comun
