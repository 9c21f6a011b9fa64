/*
 * Unwraps an item into the definition it holds and reads single fields as text, so callers work by
 * position.
 */
#include "Definiciones.h"

#include "rt/error.h"

namespace Definiciones {

rt::Ref<rt::Collection> definicion(const rt::Variant& item) {
    auto* def = dynamic_cast<rt::Collection*>(item.toObject().get());
    if (!def) rt::raise(13);
    return rt::Ref<rt::Collection>(def);
}

Str campo(const rt::Collection& def, int32_t n) { return def.Item(n).toStr(); }

}  // namespace Definiciones
