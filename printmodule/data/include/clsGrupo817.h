// One node of the group tree of a return: presenter (root), declaration,
// case file or form model, each with its own value list.  The root also owns
// the barcode-content file, one line per loaded record in its output layout.
#pragma once

#include <cstdint>
#include <string>

#include "clsListaValorDatos.h"
#include "clsMaestroDatos.h"
#include "rt/collection.h"
#include "rt/object.h"

namespace torvalen {

class clsGrupo817 : public virtual rt::Object {
public:
    using Str = std::u16string;

    clsGrupo817() = default;
    // Releases the sub-groups and the value list; closes the content file
    // when it is open and deletes the file strNF_Salida names.
    ~clsGrupo817() override;

    // Position among the parent's sub-groups, from 1; 0 for the root.
    int16_t intIndex() const { return m_intIndex; }
    void intIndex(int16_t v) { m_intIndex = v; }
    // Full path of the content file; empty when there is none.
    Str strNF_Salida() const { return m_strNF_Salida; }
    void strNF_Salida(const Str& v) { m_strNF_Salida = v; }
    int16_t intNumTransmitentes() const { return m_intNumTransmitentes; }
    void intNumTransmitentes(int16_t v) { m_intNumTransmitentes = v; }
    int16_t intNumRusticos() const { return m_intNumRusticos; }
    void intNumRusticos(int16_t v) { m_intNumRusticos = v; }
    int16_t intNumUrbanos() const { return m_intNumUrbanos; }
    void intNumUrbanos(int16_t v) { m_intNumUrbanos = v; }
    bool booPresentador() const { return m_booPresentador; }
    void booPresentador(bool v) { m_booPresentador = v; }
    // The parent, which this group does not own; none for the root, and once
    // the parent is gone.
    clsGrupo817* objGrupoPadre() const { return m_objGrupoPadre; }
    void objGrupoPadre(clsGrupo817* p_objGrupoPadre) { m_objGrupoPadre = p_objGrupoPadre; }

    // Raises the error flag, and that of every ancestor, once; it is never
    // lowered.
    void booError(bool p_booError);
    bool booError() const { return m_booError; }
    // The master stays alive while a group refers to it; it never refers
    // back to the groups.
    void objMaestroDatos(const rt::Ref<clsMaestroDatos>& p_objMaestrodatos) { m_objMaestroDatos = p_objMaestrodatos; }
    // Points the master at this group's value list and answers it; none
    // without a master.
    rt::Ref<clsMaestroDatos> objMaestroDatos();
    // The value list, made inactive on first use.
    rt::Ref<clsListaValorDatos> objValores();
    // The value list exists and a master has been pointed at it.
    bool booConValores() const;
    int16_t intSubGrupos() const;
    // A new sub-group, filed last, with its index, this group's master and
    // this group as parent; none on a failure.
    rt::Ref<clsGrupo817> objNuevoSubGrupo();
    // The sub-group at that position from 1; none outside 1..intSubGrupos.
    rt::Ref<clsGrupo817> objSubGrupo(int16_t p_intIndex);
    // Drops every sub-group and answers how many there were.
    int16_t intBorrarSubGrupos();
    // The sub-groups, made empty on first use.
    rt::Ref<rt::Collection> colSubGrupos();

    // Closes the file open under that number.
    bool booFinArchivo(int16_t p_intHF);
    // Makes a new empty content file in the temporary folder and opens it;
    // a content file still open is closed and deleted first.
    bool booInicioSalidaPDF();
    // Writes the line and CR LF to the open content file; false when none
    // is open.
    bool booPrintSalidaPDF(const Str& p_strLinea);
    // Closes the content file.
    bool booFinSalidaPDF();

private:
    void soltarSubGrupos();

    int16_t m_intIndex = 0;
    Str m_strNF_Salida;
    int16_t m_intNumTransmitentes = 0;
    int16_t m_intNumRusticos = 0;
    int16_t m_intNumUrbanos = 0;
    bool m_booPresentador = false;
    clsGrupo817* m_objGrupoPadre = nullptr;

    rt::Ref<clsMaestroDatos> m_objMaestroDatos;
    rt::Ref<clsListaValorDatos> m_objValores;
    bool m_booError = false;
    // 0 while no content file is open, so a number reused by another file
    // is never written to or closed from here.
    int16_t m_intFichero = 0;
    rt::Ref<rt::Collection> m_colSubGrupos;
};

}  // namespace torvalen
