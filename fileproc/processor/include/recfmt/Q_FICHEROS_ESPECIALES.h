// The brace list: every item in braces, the items separated by commas, no
// escape and no nesting.  The multi-file container writes its entry headers
// in it.
#pragma once

#include <string>

#include "rt/collection.h"

namespace Q_FICHEROS_ESPECIALES {

// "{a},{b},{}" for the items " a", "b ", "": each item trimmed, a number as
// its decimal digits.  A failure shows its description titled
// "Componer Registro" and answers the empty text.
std::u16string strComponerRegistroLlaves(rt::Collection& p_colItems);

// Empties the collection and fills it with the items of the text, trimmed.
// A second item needs the comma before it ("{a}{b}" gives only a); "{" and
// "," inside an item are kept; an item still open at the end is dropped.
// A failure shows its description titled "Descomponer Registro", keeps the
// items read so far and answers false.
bool booDescomponerRegistroLlaves(const std::u16string& p_strRegistro, rt::Collection& p_colItems);

}  // namespace Q_FICHEROS_ESPECIALES
