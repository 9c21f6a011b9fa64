// A multi-file container: files with their names and descriptions packed into
// one binary file.  Per entry: the header length L in nine digits, a blank,
// the header "{size},{name},{description}" and CR LF (L counts the header and
// the CR LF), then the file's bytes.  No file stays open between calls;
// files are copied in fixed blocks, so memory does not grow with their size.
#pragma once

#include <cstdint>
#include <string>

#include "rt/collection.h"
#include "rt/object.h"

namespace recfmt {

class clsFicheroMultiple : public virtual rt::Object {
public:
    using Str = std::u16string;

    clsFicheroMultiple();

    // The path of the open container; empty when none is open.
    Str strNombre() const { return m_strNombre; }
    // Appends the file as a new entry and reloads the index.  A failure
    // leaves the container as it was.
    bool booAgregarFichero(const Str& p_strFichero, const Str& p_strDescripcion);
    // Closes the open container, takes the path and loads its index; a path
    // whose index cannot be loaded is not kept.
    bool booAbrir(const Str& p_strFichero);
    // Creates the container empty (an existing one is emptied) and opens it.
    bool booCrear(const Str& p_strFichero);
    // Forgets the path and the index; no file is touched.
    void Cerrar();
    // Writes entry p_lngNumero, or every entry when it is 0, into the folder
    // (the container's own when empty: the caller gets the folder used back),
    // under the stored name, or under p_strNuevoNombre for a single entry
    // when that is not empty.  Only plain file names are written, each one
    // beside its target and renamed over it when complete.
    bool booExtraerFichero(int32_t& p_lngNumero, Str& p_strCarpeta, Str& p_strNuevoNombre);
    // Index entry values, 1-based; outside the index the empty text or 0.
    Str strItemNombre(int32_t p_lngNumero) const;
    int32_t lngItemPosicion(int32_t p_lngNumero) const;
    int32_t lngItemTamaño(int32_t p_lngNumero) const;
    Str strItemDescripcion(int32_t p_lngNumero) const;
    // The number of entries.
    int32_t lngItemNumero() const { return m_colIndice->Count(); }

private:
    bool booCargarIndice();
    // Reads the entries from byte p_lngDesde (1-based) on into the index.
    bool booLeerEntradas(int64_t p_lngDesde);
    // The bytes the index accounts for: the end of its last entry.
    int64_t lngFinIndice() const;

    Str m_strNombre;
    // Entries keyed "NOMBRE", "DESCRIPCION", "TAMAÑO", "POSICION".
    rt::Ref<rt::Collection> m_colIndice;
};

}  // namespace recfmt
