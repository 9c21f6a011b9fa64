// The data master: the definitions of DEF_KX.TAB, found by counter, box
// number, name, position and barcode block number, and the current value
// list that every read and store through a definition acts on.
#pragma once

#include <cstdint>
#include <string>

#include "clsDefinicionDato.h"
#include "clsListaValorDatos.h"
#include "clsTiposLista.h"
#include "rt/collection.h"
#include "rt/object.h"

namespace torvalen {

class clsMaestroDatos : public virtual rt::Object {
public:
    using Str = std::u16string;

    clsMaestroDatos() = default;
    // Definitions that outlive the master no longer point back at it.
    ~clsMaestroDatos() override;

    // The current value list, or none.
    rt::Ref<clsListaValorDatos> objValores() const { return m_objValores; }
    // Points the master at a list: an inactive one is activated under the
    // table's path and bound to this master; one bound to it is taken; one
    // bound elsewhere is refused with a box.  Nothing happens before a
    // complete load, nor for no list.
    void objValores(const rt::Ref<clsListaValorDatos>& p_objValores);
    // Loads the table from new collections, dropping the current list.
    // False when it cannot be opened, and with the class error box when a
    // row cannot be read (a number outside 16 bits); a row that cannot be
    // filed is refused with its box and the load goes on.
    bool booIniciar(const Str& p_strFichero, bool p_booCargarDescripcion = false);
    // Definitions keyed by the counter's decimal text, in table order.
    rt::Ref<rt::Collection> colDatos() const { return m_colDatos; }
    rt::Ref<rt::Collection> colTipos() const;
    void objListaTipos(const rt::Ref<clsTiposLista>& p_objListaTipos) { m_objListaTipos = p_objListaTipos; }
    // 0 before the first load.
    int16_t intCount() const;
    int16_t Ajustar_Valores() const { return 0; }
    // Empties every record of the current list.
    void Vaciar_Valores();
    // Box number's decimal text -> position in colDatos.
    rt::Ref<rt::Collection> colIndicePartidas() const { return m_colIndicePartidas; }
    // Barcode item n (from 1, in table order); none for 0 and beyond the
    // last without a message.
    rt::Ref<clsDefinicionDato> objDato_PDF(int16_t p_intNum_PDF) const;
    int16_t intNum_PDFs() const;
    // These answer none without a message while the master is not loaded,
    // and none with the class error box for a key or position it lacks.
    rt::Ref<clsDefinicionDato> objDato_Nombre(const Str& p_strNombre) const;
    rt::Ref<clsDefinicionDato> objDato_Partida(int16_t p_intPartida) const;
    bool booExiste_Partida(int16_t p_intNum_partida) const;
    rt::Ref<clsDefinicionDato> objDato_Contador(int16_t p_intContador) const;
    rt::Ref<clsDefinicionDato> objDato(int16_t p_intPosicion) const;

private:
    void AddDato(const rt::Ref<clsDefinicionDato>& dato);
    void soltarDatos();
    rt::Ref<clsDefinicionDato> porPosicion(const rt::Variant& posicion) const;

    Str m_strFichero;
    bool m_booIniciado = false;
    bool m_booCargado = false;
    rt::Ref<rt::Collection> m_colDatos;
    rt::Ref<rt::Collection> m_colIndicePartidas;
    rt::Ref<rt::Collection> m_colIndiceNombres;
    rt::Ref<rt::Collection> m_colIndicePDF;
    rt::Ref<clsTiposLista> m_objListaTipos;
    rt::Ref<clsListaValorDatos> m_objValores;
};

}  // namespace torvalen
