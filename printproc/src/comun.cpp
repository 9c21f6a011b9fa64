/*
 * Turns definition text into numbers and narrows wider ones, raising an error code where a plain
 * cast would wrap or a null reference would be followed.
 */
#include "comun.h"

#include <limits>

#include "rt/error.h"
#include "rt/number.h"
#include "rt/text.h"

namespace comun {

rt::Collection& coleccion(const rt::Ref<rt::Collection>& c) {
    if (!c) rt::raise(91);
    return *c;
}

int32_t entero(const Str& texto) { return rt::CLng(texto); }

int16_t entero16(int32_t n) {
    // Tested before the cast: 32767 passes, 32768 raises 6.
    if (n < std::numeric_limits<int16_t>::min() || n > std::numeric_limits<int16_t>::max()) rt::raise(6);
    return static_cast<int16_t>(n);
}

int32_t entero32(int64_t n) {
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) rt::raise(6);
    return static_cast<int32_t>(n);
}

Str decimal(int64_t n) { return rt::fromUtf8(std::to_string(n)); }

}  // namespace comun
