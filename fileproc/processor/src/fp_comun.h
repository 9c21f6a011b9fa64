// What the custom-format classes share: their INI keys read and written one
// at a time, the conversions of the file's texts, and objects taken back out
// of the collections callers may fill.
#pragma once

#include <cstdint>
#include <string>

#include "com/com.h"
#include "rt/error.h"
#include "rt/variant.h"
#include "win/win.h"

namespace recfmt::fp {

using Str = std::u16string;

// A section's number with at least two digits: "Formato01", "Formato100".
Str numeroSeccion(int32_t n);

// An optional sign and digits, blanks around allowed; anything else (the
// empty text included) is a conversion error, 13, and 6 past 32 bits.
int32_t enteroEstricto(const Str& texto);
// The number at the start of the text, to the nearest whole number.
int32_t numeroInicial(const Str& texto);
inline bool bandera(const Str& texto) { return texto == u"S"; }
inline Str banderaTexto(bool b) { return b ? u"S" : u"N"; }

// How many sections the file holds, each name once: a bound for the counts
// the file gives, since a number past it cannot name a section of its own.
int32_t seccionesDelFichero(const Str& fichero);

// One key written; a write the platform refuses raises 75, so the saver
// that asked for it answers false.
void escribir(const Str& fichero, const Str& seccion, const char16_t* clave, const Str& valor);

// The keys of one save gathered and put into the file in one replacement
// when the whole save went through, instead of one replacement per key: a
// save that fails part-way leaves the file as it was.  Saves nested in one
// (a record type inside the file's save) join it.
class Guardado {
public:
    explicit Guardado(const Str& fichero) : m_strFichero(fichero), m_lote(fichero) {}
    // Answers ok; a save that went through and could not be put into the
    // file raises 75.
    bool terminar(bool ok);

private:
    Str m_strFichero;
    win::ProfileBatch m_lote;
};

// The object held by a collection item as interface I; 13 when it is not one.
template <class I>
rt::Ref<I> objeto(const rt::Variant& v) {
    rt::Ref<rt::Object> o = v.toObject();
    rt::Ref<I> r = com::query<I>(dynamic_cast<com::IUnknown*>(o.get()));
    if (!r) rt::raise(13);
    return r;
}

}  // namespace recfmt::fp
