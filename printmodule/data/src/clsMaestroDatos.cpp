/*
 * Loads data definitions from a table in a text file and finds them by position, counter, name,
 * partida or PDF number. The definitions sit in one collection keyed by counter, and the other
 * indexes store only a position in it, so those lookups take two steps. Each definition points
 * back to the master and reads its value from the list set here at that moment, which lets several
 * lists take turns with one set of definitions. Loading must succeed before a list is accepted or
 * a definition handed out.
 */
#include "clsMaestroDatos.h"

#include "FuncionesBasicas.h"
#include "clsManejadorTxt.h"
#include "errores_clase.h"
#include "rt/error.h"
#include "rt/number.h"
#include "ui/msgbox.h"

namespace torvalen {

using Str = std::u16string;
using detail::texto;

clsMaestroDatos::~clsMaestroDatos() { soltarDatos(); }

// Definitions may be held elsewhere and outlive the master, so their plain back pointer is
// cleared, though only where it still names this master.
void clsMaestroDatos::soltarDatos() {
    if (!m_colDatos) return;
    rt::resume([&] {
        for (const rt::Variant& item : *m_colDatos) {
            const rt::Ref<clsDefinicionDato> dato = item.objectAs<clsDefinicionDato>();
            if (dato && dato->objMaestroDatos() == this) dato->objMaestroDatos(nullptr);
        }
    });
}

// The file name serves as the identity of a list. A fresh list is activated under it, and the same
// list passes the name test when it comes back. A list named after another file is refused with a
// message and the current one stays. Before a load, or for a null list, nothing happens.
void clsMaestroDatos::objValores(const rt::Ref<clsListaValorDatos>& p_objValores) {
    if (!m_booCargado || !p_objValores) return;
    rt::resume([&] {
        if (!p_objValores->booActivo()) {
            p_objValores->booActivar(m_strFichero);
            m_objValores = p_objValores;
        } else if (p_objValores->strNombre() == m_strFichero) {
            m_objValores = p_objValores;
        } else {
            // A list serves only the master that first took it.
            ui::MsgBox(u"[1]: Set ObjValores", 10, u"[DATMAE10]:Set objValores");
        }
    });
}

bool clsMaestroDatos::booIniciar(const Str& p_strFichero, bool p_booCargarDescripcion) {
    clsManejadorTxt tabla;
    const bool cargada = rt::trapLeave(
        false,
        [&] {
            // On a reload the old definitions are detached before their collection is replaced.
            // The value list goes too, since its records are keyed by the old counters.
            if (m_colDatos) {
                soltarDatos();
                m_objValores.reset();
            }
            m_colDatos = rt::makeRef<rt::Collection>();
            m_colIndicePartidas = rt::makeRef<rt::Collection>();
            m_colIndiceNombres = rt::makeRef<rt::Collection>();
            m_colIndicePDF = rt::makeRef<rt::Collection>();
            m_booIniciado = true;
            // Cleared before the file is opened, so a failed reload leaves the lookups closed and
            // not working on half-filled indexes.
            m_booCargado = false;
            if (!tabla.booIniciar(p_strFichero)) return false;

            const auto numero = [&](const char16_t* columna) { return rt::CInt(tabla.dblValor_Campo(columna)); };
            const auto flag = [&](const char16_t* columna) { return tabla.strValor_Campo(columna) == u"S"; };
            const auto tipo = [&](const char16_t* columna) -> rt::Ref<clsTipoDato> {
                const Str clave = tabla.strValor_Campo(columna);
                // A blank column means no type, and the list is not asked for it.
                if (!m_objListaTipos || FuncionesBasicas::booStrVacio(clave)) return {};
                return m_objListaTipos->objTipo(clave);
            };
            while (tabla.LineaInput()) {
                auto dato = rt::makeRef<clsDefinicionDato>();
                dato->intNum_Contador(numero(u"CONTADOR"));
                dato->intNum_Partida(numero(u"PARTIDA"));
                dato->strNombre(tabla.strValor_Campo(u"NOMBRE"));
                dato->strModelo(tabla.strValor_Campo(u"MODELO"));
                dato->booCon_Subpartidas(flag(u"SUBPARTIDAS"));
                dato->objTipo_Mem(tipo(u"TIPO_MEM"));
                dato->objTipo_Ext(tipo(u"TIPO_EXT"));
                dato->intLong_Ext(numero(u"LONG_EXT"));
                dato->objTipo_Sal(tipo(u"TIPO_SAL"));
                dato->intLong_Sal(numero(u"LONG_SAL"));
                dato->objTipo_Imp(tipo(u"TIPO_IMP"));
                dato->booAuxiliar(flag(u"AUXILIAR"));
                dato->booObligatorio(flag(u"OBLIGATORIO"));
                if (p_booCargarDescripcion) dato->strDescripcion(tabla.strValor_Campo(u"DESCRIPCION"));
                dato->objMaestroDatos(this);
                // Comes after the setters because AddDato() reads the counter, partida, name and
                // print type to build the indexes.
                AddDato(dato);
            }
            // Set only once the rows have been read: objValores() compares lists with this name,
            // and m_booCargado opens the lookups.
            m_strFichero = p_strFichero;
            m_booCargado = true;
            return m_booIniciado;
        },
        [](const rt::ErrObject&) { detail::cajaError(u"[DATMAE10]booIniciar"); });
    tabla.Terminar();
    return cargada;
}

// If the third definition has counter 12 and partida 5, it is stored under "12", and both partida
// "5" and its name lead to position 3. An error is reported and not passed on, so the load
// continues and the definition stays in whatever was filled before it.
void clsMaestroDatos::AddDato(const rt::Ref<clsDefinicionDato>& dato) {
    rt::trapLeave(
        false,
        [&] {
            m_colDatos->Add(rt::Variant(dato), texto(dato->intNum_Contador()));
            const rt::Variant posicion(static_cast<int16_t>(m_colDatos->Count()));
            // A partida of 0 or less means none, so such definitions are reachable only by the
            // other keys.
            if (dato->intNum_Partida() > 0) m_colIndicePartidas->Add(posicion, texto(dato->intNum_Partida()));
            m_colIndiceNombres->Add(posicion, dato->strNombre());
            // PDF numbers run from 1 without gaps in load order, whatever the counters are.
            if (dato->booEsPDF()) m_colIndicePDF->Add(posicion, texto(m_colIndicePDF->Count() + 1));
            return true;
        },
        [](const rt::ErrObject&) { detail::cajaError(u"[DATMAE10]AddDato"); });
}

rt::Ref<rt::Collection> clsMaestroDatos::colTipos() const {
    return m_objListaTipos ? m_objListaTipos->colTipos() : rt::Ref<rt::Collection>();
}

int16_t clsMaestroDatos::intCount() const {
    return m_colDatos ? static_cast<int16_t>(m_colDatos->Count()) : int16_t{0};
}

int16_t clsMaestroDatos::intNum_PDFs() const {
    return m_colIndicePDF ? static_cast<int16_t>(m_colIndicePDF->Count()) : int16_t{0};
}

// Empties each record but leaves it in the collection, so the list stays active and keeps its
// count.
void clsMaestroDatos::Vaciar_Valores() {
    if (!m_booIniciado || !m_objValores || !m_objValores->booActivo()) return;
    const rt::Ref<rt::Collection> registros = m_objValores->colValores();
    if (!registros || registros->Count() == 0) return;
    rt::trapLeave(
        false,
        [&] {
            for (const rt::Variant& item : *registros) item.objectAs<clsValorDato>()->Vaciar();
            return true;
        },
        [](const rt::ErrObject&) { detail::cajaError(u"[DATMAE10]Vaciar_Valores"); });
}

// The conversion to a number makes Item() select by position and not by key. There is no check
// here, so callers test m_booCargado first and trap a bad position.
rt::Ref<clsDefinicionDato> clsMaestroDatos::porPosicion(const rt::Variant& posicion) const {
    return m_colDatos->Item(posicion.toLong()).objectAs<clsDefinicionDato>();
}

rt::Ref<clsDefinicionDato> clsMaestroDatos::objDato(int16_t p_intPosicion) const {
    if (!m_booCargado) return {};
    return rt::trapLeave<rt::Ref<clsDefinicionDato>>(
        {}, [&] { return porPosicion(rt::Variant(p_intPosicion)); },
        [](const rt::ErrObject&) { detail::cajaError(u"[DATMAE10]objDato"); });
}

// Goes straight to the main collection, whose keys are the counters as text; no index is involved.
rt::Ref<clsDefinicionDato> clsMaestroDatos::objDato_Contador(int16_t p_intContador) const {
    if (!m_booCargado) return {};
    return rt::trapLeave<rt::Ref<clsDefinicionDato>>(
        {}, [&] { return m_colDatos->Item(texto(p_intContador)).objectAs<clsDefinicionDato>(); },
        [](const rt::ErrObject&) { detail::cajaError(u"[DATMAE10]objDato_Contador"); });
}

rt::Ref<clsDefinicionDato> clsMaestroDatos::objDato_Nombre(const Str& p_strNombre) const {
    if (!m_booCargado) return {};
    return rt::trapLeave<rt::Ref<clsDefinicionDato>>(
        {}, [&] { return porPosicion(m_colIndiceNombres->Item(p_strNombre)); },
        [](const rt::ErrObject&) { detail::cajaError(u"[DATMAE10]objDato_Nombre"); });
}

// An unknown partida is reported as an error as well as giving null, so ask booExiste_Partida()
// first where absence is normal.
rt::Ref<clsDefinicionDato> clsMaestroDatos::objDato_Partida(int16_t p_intPartida) const {
    if (!m_booCargado) return {};
    return rt::trapLeave<rt::Ref<clsDefinicionDato>>(
        {}, [&] { return porPosicion(m_colIndicePartidas->Item(texto(p_intPartida))); },
        [](const rt::ErrObject&) { detail::cajaError(u"[DATMAE10]objDato_Partida"); });
}

// Answers false before the first load and reports nothing.
bool clsMaestroDatos::booExiste_Partida(int16_t p_intNum_partida) const {
    return m_colIndicePartidas && m_colIndicePartidas->Exists(texto(p_intNum_partida));
}

// With two PDFs, 3 gives null quietly. A negative number passes the first test, is looked up as
// text and ends in a reported error.
rt::Ref<clsDefinicionDato> clsMaestroDatos::objDato_PDF(int16_t p_intNum_PDF) const {
    if (p_intNum_PDF == 0 || p_intNum_PDF > intNum_PDFs()) return {};
    const rt::Variant posicion = rt::trapLeave<rt::Variant>(
        rt::Variant(),
        [&] {
            // Before any load there is no index: a missing object, not a crash.
            if (!m_colIndicePDF) rt::raise(91);
            return m_colIndicePDF->Item(texto(p_intNum_PDF));
        },
        [](const rt::ErrObject&) { detail::cajaError(u"[DATMAE10]objDato_PDF"); });
    // Empty is the fallback of the trap above, so the failure has been reported already and
    // objDato() is not asked to report it again.
    if (posicion.IsEmpty()) return {};
    return objDato(posicion.toInt());
}

}  // namespace torvalen
