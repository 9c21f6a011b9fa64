// A parameter definition: a collection of texts reached by position.
#pragma once

#include <string>

#include "rt/collection.h"

namespace Definiciones {

using Str = std::u16string;

enum : int32_t {
    kObligatorio = 1,
    kTipo = 2,
    kSeccion = 3,
    kClave = 4,
    kNombre = 5,
    kOrdinal = 6,
    kEtiqueta = 7,
    kDefecto = 8,
    kControl = 9,
};

// The definition an item of a collection of definitions holds; raises 13
// when it holds none.
rt::Ref<rt::Collection> definicion(const rt::Variant& item);
// Field n of a definition; raises 9 past its last field.
Str campo(const rt::Collection& def, int32_t n);

}  // namespace Definiciones
