/*
 * Keeps a record layout as one ordered, keyed collection whose items are plain fields or tables of
 * fields, and runs record operations by walking it. Each walk asks an item whether it is a field
 * or a table and hands the work over to it, so the order of the items is the order within the
 * record. Start positions are computed by a first explicit layout pass; after that, the editing
 * methods repeat the pass themselves. Two error styles are used: trapLeave abandons a whole
 * operation and returns a fallback value, while resume guards one step so that a loop can go on to
 * the next item. Identifying and verifying records also lean on a plan derived from the items.
 */
#include "recfmt/ClsFormato.h"

#include <algorithm>
#include <limits>

#include "recfmt/clsInformeErrores.h"
#include "rt/number.h"
#include "rt/text.h"
#include "rt/variant.h"

namespace recfmt {

namespace {
// Fixed key under which the blank field is stored. Since a collection key is unique, at most one
// blank field can be present at a time.
const Str kVacio = u"CPO_KKK";
// Upper limit of 65536 slices kept in a plan; above it planNuevo gives up the list and records are
// checked by walking the items.
constexpr int64_t kTramosPlan = 1 << 16;
}  // namespace

// Null comes back both for an empty reference and for an item that is not a field, which lets
// callers chain this with comoTabla in an if/else and pass over anything that is neither.
ClsCampo* ClsFormato::comoCampo(const rt::Ref<ElementoFormato>& e) { return e ? e->elementoCampo() : nullptr; }

clsTabla* ClsFormato::comoTabla(const rt::Ref<ElementoFormato>& e) { return e ? e->elementoTabla() : nullptr; }

// Lookup for callers that need a field and nothing else: a key that belongs to a table raises 13,
// so call it inside a trap. The reference is borrowed from the collection and does not keep the
// field alive once it is removed.
ClsCampo& ClsFormato::campo(const Str& p_strCampo) const {
    ClsCampo* c = comoCampo(m_items.Item(p_strCampo));
    if (!c) rt::raise(13);
    return *c;
}

// Counterpart of campo for tables: a key that names a plain field raises 13.
clsTabla& ClsFormato::tabla(const Str& p_strTabla) const {
    clsTabla* t = comoTabla(m_items.Item(p_strTabla));
    if (!t) rt::raise(13);
    return *t;
}

// Does nothing until booAgregar_LngIni_Campos has been called once, so a format can be filled item
// by item without a layout pass after each addition. The result is dropped because a raised error
// has already shown its own box.
void ClsFormato::recolocar() {
    if (m_booColocado) booAgregar_LngIni_Campos();
}

// The stored form is trimmed and upper case. It also serves as a collection key in
// booExiste_Si_No_Tabla, so both spellings of a name lead to the same entry.
void ClsFormato::strNombre(const Str& p_strNombre) { m_strNombre = rt::UCase(rt::Trim(p_strNombre)); }

// ---- Items -----------------------------------------------------------------

bool ClsFormato::booAgregar_LngIni_Campos() {
    // Set before the work, not after it: even if this pass fails, later edits will try the layout
    // again through recolocar.
    m_booColocado = true;
    return rt::trapLeave(
        false,
        [&] {
            // Positions count from 1. The same variable is handed to the items in collection
            // order, so inserting or removing one affects where those behind it start.
            int32_t p = 1;
            for (const auto& entrada : m_items) {
                const auto& item = entrada.second;
                if (ClsCampo* c = comoCampo(item)) {
                    // The first refusal ends the pass, and the items after it are not laid out in
                    // this round.
                    if (!c->booAgregar_LngIni_Campos(false, p, 0)) return false;
                } else if (clsTabla* t = comoTabla(item)) {
                    if (!t->booAgregar_LngIni_Campos(p)) return false;
                }
            }
            return true;
        },
        [](const rt::ErrObject&) { cajaError(u"Longitud Inicial Campo"); });
}

// Sums the real lengths of all items. An item that raises is skipped without a message and adds
// nothing to the total.
int32_t ClsFormato::lnglongitud() const {
    int64_t largo = 0;
    for (const auto& entrada : m_items) {
        const auto& item = entrada.second;
        rt::resume([&] {
            if (ClsCampo* c = comoCampo(item))
                largo += c->lngLongRealCampo();
            else if (clsTabla* t = comoTabla(item))
                largo += t->lngLongRealTabla();
        });
    }
    // The sum is kept in 64 bits so it cannot wrap. A total of 2147483648, one above the 32-bit
    // maximum, is returned as 0 and not as a negative length.
    return largo > std::numeric_limits<int32_t>::max() ? 0 : static_cast<int32_t>(largo);
}

bool ClsFormato::booAgregarCampo(rt::Collection& p_Datos, bool p_booPorClave,
                                 const std::optional<Str>& p_strCampoSiguiente) {
    const bool ok = rt::trapLeave(
        false,
        [&] {
            auto c = rt::makeRef<ClsCampo>();
            // Properties must be assigned before the Add, because the key is the name the field
            // takes from them.
            c->AsignarPropiedades(p_Datos, p_booPorClave);
            m_items.Add(c, c->strNombreCampo(), p_strCampoSiguiente);
            return true;
        },
        [](const rt::ErrObject&) { cajaError(u"Agregar Campo"); });
    // Runs outside the trap, so a layout problem does not turn a successful insertion into a
    // failure for the caller.
    if (ok) recolocar();
    return ok;
}

void ClsFormato::AgregarTabla(const rt::Ref<clsTabla>& p_objTabla) {
    // A null or unnamed table is ignored without a message, as there would be no usable key for
    // it.
    if (!p_objTabla || p_objTabla->strNombre().empty()) return;
    if (rt::resume([&] { m_items.Add(p_objTabla, p_objTabla->strNombre()); }))
        recolocar();
    else
        cajaError(u"Agregar Tabla");
}

void ClsFormato::AgregarCampoTabla(const Str& p_strTabla, rt::Collection& p_Datos, int16_t& p_intCamposEsperados) {
    // Guards each step on its own and shows the box for the one that fails, leaving it to the
    // caller to stop or continue.
    const auto paso = [](auto&& cuerpo) {
        const bool ok = rt::resume(cuerpo);
        if (!ok) cajaError(u"Agregar Tabla_Campo ");
        return ok;
    };
    clsTabla* t = nullptr;
    // Without the table the later steps would go through a null pointer, so this is the one
    // failure that ends the method.
    if (!paso([&] { t = &tabla(p_strTabla); })) return;
    paso([&] { t->AgregarCampo(p_Datos, false); });
    // Runs even if the field was not added, so the caller gets the table's current expectation. If
    // this step raises, the assignment does not take place and the caller's number stays as it
    // was.
    paso([&] { p_intCamposEsperados = rt::CInt(static_cast<double>(t->intCamposEsperados())); });
    recolocar();
}

bool ClsFormato::booBorrarCampo(const Str& p_strCampo) {
    // An empty name means the blank field while m_intCamposVacios is above zero; otherwise the
    // empty name itself is looked up and the removal ends in the message below.
    const Str clave = p_strCampo.empty() && m_intCamposVacios > 0 ? kVacio : p_strCampo;
    if (!rt::resume([&] { m_items.Remove(clave); })) {
        cajaMensaje(u"No existe ' " + clave + u"' en la Colección de Formato", u"Error del Campo");
        return false;
    }
    recolocar();
    return true;
}

// Inserts a default-built field under the fixed key. A second blank while the first is still there
// is refused as a duplicate key.
void ClsFormato::AgregarCampoVacio(const Str& p_strCampoSiguiente) {
    if (rt::resume([&] { m_items.Add(rt::makeRef<ClsCampo>(), kVacio, p_strCampoSiguiente); }))
        recolocar();
    else
        cajaMensaje(u"No puede insertar dos Campos vacíos a la vez", u"Agregar Vacío");
    // Stops at 32767, since one more step would not fit in the 16-bit counter.
    if (m_intCamposVacios < std::numeric_limits<int16_t>::max()) ++m_intCamposVacios;
}

// ---- Queries ---------------------------------------------------------------

bool ClsFormato::booTieneTabla() {
    return rt::trapLeave(
        false,
        [&] {
            // Decided by the type text and not by comoTabla: any item whose text differs from
            // CAMPO counts, and the first one found ends the search.
            for (const auto& [clave, item] : m_items)
                if (item->strTipoObjeto() != u"CAMPO") return true;
            return false;
        },
        [](const rt::ErrObject&) { cajaError(u"booTieneTabla"); });
}

// Adds one pair to p_Datos, stored under the format's name: the name itself, and TAB or an empty
// text under the key TAB. A format without items returns false and adds nothing.
bool ClsFormato::booExiste_Si_No_Tabla(rt::Collection& p_Datos) {
    if (m_items.Count() == 0) return false;
    return rt::trapLeave(
        false,
        [&] {
            auto par = rt::makeRef<rt::Collection>();
            par->Add(rt::Variant(m_strNombre), m_strNombre);
            par->Add(rt::Variant(Str(booTieneTabla() ? u"TAB" : u"")), Str(u"TAB"));
            // The pair is added only when complete, so an earlier error leaves p_Datos untouched.
            // Calling twice with the same collection repeats the key, which ends in the box and
            // false.
            p_Datos.Add(rt::Variant(par), m_strNombre);
            return true;
        },
        [](const rt::ErrObject&) { cajaError(u"Formato-Tabla"); });
}

int32_t ClsFormato::lngLongitudCampo(const Str& p_strTabla, const Str& p_strCampo) {
    return rt::trapLeave(
        int32_t{0},
        [&] {
            // A table name of spaces only counts as none and selects a plain field. The explicit
            // int32_t gives both returns the same type, which the lambda's deduced result
            // requires.
            if (rt::Trim(p_strTabla).empty()) return int32_t{campo(p_strCampo).intLongCampo()};
            return tabla(p_strTabla).lngLongitudCampo(p_strCampo);
        },
        [](const rt::ErrObject&) { cajaError(u"Longitud Campo"); });
}

// An unknown name, or the name of a table, shows the box and gives 0, so a caller cannot tell that
// from a counter that really is 0.
int32_t ClsFormato::lngContadorCampo(const Str& p_strCampo) {
    return rt::trapLeave(
        int32_t{0}, [&] { return campo(p_strCampo).lngContador(); },
        [](const rt::ErrObject&) { cajaError(u"Contador Campo"); });
}

int32_t ClsFormato::lngNumFilasTabla(const Str& p_strTabla) {
    // Only a truly empty name is caught here; a name of spaces goes on to the lookup.
    if (p_strTabla.empty()) {
        cajaMensaje(u"Nombre de Tabla vácio", u"Número de Filas Tabla");
        return 0;
    }
    return rt::trapLeave(
        int32_t{0}, [&] { return tabla(p_strTabla).lngFilas(); },
        [](const rt::ErrObject&) { cajaError(u"Número filas Tabla"); });
}

// Rebuilds the plan from the items and replaces m_plan. The plan holds raw pointers to fields
// owned by the items, so it may be used only while those fields exist. The change stamp is read
// before the items, so it describes the model as it was when the build began.
const ClsFormato::Plan& ClsFormato::planNuevo() {
    const uint64_t cambios = cambiosModelo();
    Plan p;
    p.cambios = cambios;
    p.hecho = true;
    // Only plain fields are gathered here; the columns of a table take no part in identifying a
    // record.
    for (const auto& entrada : m_items)
        if (ClsCampo* c = comoCampo(entrada.second); c && c->booDefineTipo()) p.definen.push_back(c);
    // Taking the slices must leave the current error as it was.
    const rt::ErrObject antes = rt::Err();
    // Any raise inside this block abandons the slice list as a whole, since a partial list would
    // let unchecked fields pass as clean.
    p.verificable = rt::resume([&] {
        const auto tramo = [&](const ClsCampo* c, int32_t fila) {
            const int64_t inicio = c->lngInicioTramo(fila);
            // A plain field laid out as a table's has the row box.
            if (c->booEnTabla() && inicio < 1) rt::raise(5);
            // A field whose only possible finding is missing data needs no slice of its own. If it
            // is mandatory, it raises the minimum record length to its start: with a start of 41,
            // a record of 40 characters falls short and goes to the full check, while one of 41
            // passes this test. An optional one adds no condition at all.
            if (c->booSoloFaltaDato() && c->lngLongRealCampo() > 0 && inicio >= 1) {
                // Empty only where the record ends before it starts.
                if (c->booObligatorio()) p.largoMinimo = std::max(p.largoMinimo, static_cast<int32_t>(inicio));
                return;
            }
            p.tramos.emplace_back(c, static_cast<int32_t>(inicio));
        };
        for (const auto& entrada : m_items) {
            const auto& item = entrada.second;
            if (ClsCampo* c = comoCampo(item)) {
                tramo(c, 0);
            } else if (clsTabla* t = comoTabla(item)) {
                const int32_t filas = t->lngFilas();
                // Row numbers are 16-bit where records are read and written by row, so more than
                // 32767 rows cannot be planned.
                if (filas > std::numeric_limits<int16_t>::max()) rt::raise(6);
                // A table of thousands of rows of many fields is walked, not
                // kept: the plan would grow past what it saves.
                if (static_cast<int64_t>(p.tramos.size()) + int64_t{filas} * t->lngCampos() > kTramosPlan) rt::raise(7);
                // Table rows count from 1; row 0 is what plain fields pass.
                for (int32_t r = 1; r <= filas; ++r)
                    for (const auto& [clave, campo] : t->campos()) tramo(campo.get(), r);
            }
        }
    });
    // On failure only the slices are dropped. The list of defining fields was filled before the
    // guarded block and stays usable, so booIdentificarRegistro works even for a format too large
    // to plan.
    if (!p.verificable) {
        rt::Err() = antes;
        p.tramos.clear();
    }
    m_plan = std::move(p);
    return m_plan;
}

bool ClsFormato::booIdentificarRegistro(const Str& p_strRegistro) {
    return rt::trapLeave(
        false,
        [&] {
            // Every defining field has to match, and the first mismatch decides. A format with no
            // defining fields therefore accepts any record.
            for (const ClsCampo* c : plan().definen)
                if (!c->booCoincideCiego(p_strRegistro)) return false;
            return true;
        },
        [](const rt::ErrObject&) { cajaError(u"Identificar Registro"); });
}

// ---- Single-field access ---------------------------------------------------

bool ClsFormato::booExisteCampo(const Str& p_strCampo, const Str& p_strTabla) {
    // No handler is given to this trap: a missing key simply becomes false, and the message below
    // is the only one the user sees.
    const bool existe = rt::trapLeave(false, [&] {
        if (rt::Trim(p_strTabla).empty()) return comoCampo(m_items.Item(p_strCampo)) != nullptr;
        return tabla(p_strTabla).campos().Exists(p_strCampo);
    });
    if (!existe)
        cajaMensaje(u"El Nombre del Campo " + p_strCampo + u" no existe en el Formato " + m_strNombre,
                    u"Identificar Campo");
    return existe;
}

Str ClsFormato::strExtraerCampo(const Str& p_strRegistro, const Str& p_strCampo, const Str& p_strTabla,
                                int16_t p_intFila) {
    if (p_strCampo.empty()) {
        cajaMensaje(u"Nombre de Campo vacío", u"Extraer Campo");
        return Str();
    }
    return rt::trapLeave(
        Str(),
        [&] {
            // The existence check shows its own message, so an unknown field yields an empty text
            // without a second box.
            if (!booExisteCampo(p_strCampo, p_strTabla)) return Str();
            if (rt::Trim(p_strTabla).empty()) {
                ClsCampo& c = campo(p_strCampo);
                // A record shorter than this gives an empty text instead of a cut value. If
                // lngPosicionFinal returns 51, a record of 50 characters is read and one of 49 is
                // not. The comparison is in 64 bits so the subtraction cannot wrap. Table fields
                // go straight to strExtraerValor without this test.
                if (int64_t{rt::Len(p_strRegistro)} >= int64_t{c.lngPosicionFinal(0)} - 1)
                    return c.strExtraerValor(p_strRegistro, 0);
                return Str();
            }
            return tabla(p_strTabla).campos().Item(p_strCampo)->strExtraerValor(p_strRegistro, p_intFila);
        },
        [](const rt::ErrObject&) { cajaError(u"Extraer Campo"); });
}

// Writes into the caller's record. The row matters only with a table name; for a plain field
// p_intFila is ignored and 0 is passed.
bool ClsFormato::BooAsignarValor(Str& p_strRegistro, const Str& p_strValor, const Str& p_strCampo,
                                 const Str& p_strTabla, int16_t p_intFila) {
    if (p_strCampo.empty()) {
        cajaMensaje(u"Nombre de Campo vacío", u"Asignar Valor");
        return false;
    }
    return rt::trapLeave(
        false,
        [&] {
            if (!booExisteCampo(p_strCampo, p_strTabla)) return false;
            if (rt::Trim(p_strTabla).empty()) return campo(p_strCampo).BooAsignarValor(p_strRegistro, p_strValor, 0);
            return tabla(p_strTabla).campos().Item(p_strCampo)->BooAsignarValor(p_strRegistro, p_strValor, p_intFila);
        },
        [](const rt::ErrObject&) { cajaError(u"Asignar Valor"); });
}

// ---- Whole records ---------------------------------------------------------

bool ClsFormato::booVerificarRegistro(const Str& p_strRegistro, rt::Collection& p_Errores,
                                      clsInformeErrores* p_objInforme) {
    const Plan& p = plan();
    if (p.verificable) {
        // Quick pass over the plan that reports nothing: it either proves there are no findings or
        // leaves the decision to the full walk. Whatever it accepts must also be accepted by that
        // walk, as a true here skips it.
        const auto limpio = [&] {
            if (p_strRegistro.size() < static_cast<size_t>(p.largoMinimo)) return false;
            for (const auto& [c, inicio] : p.tramos)
                if (!c->booSinHallazgos(p_strRegistro, inicio)) return false;
            return true;
        };
        if (limpio()) return true;
    }
    // The full walk does not stop at a bad item, so p_Errores and the report receive the findings
    // of all items, and an item that raises counts as a failure too.
    bool ok = true;
    for (const auto& entrada : m_items) {
        const auto& item = entrada.second;
        if (!rt::resume([&] {
                if (ClsCampo* c = comoCampo(item)) {
                    if (!c->booVerificarRegistro(p_strRegistro, 0, p_Errores, p_objInforme)) ok = false;
                } else if (clsTabla* t = comoTabla(item)) {
                    if (!t->booVerificarRegistro(p_strRegistro, 0, p_Errores, p_objInforme)) ok = false;
                }
            })) {
            cajaError(u"Verificar Registro");
            ok = false;
        }
    }
    return ok;
}

void ClsFormato::EliminarErroresTipo(const Str& /*p_strRegistro*/, rt::Collection& /*p_Datos*/) {}

Str ClsFormato::strConstruirRegistro(rt::Collection& p_Datos, const Str& p_strMa) {
    return rt::trapLeave(
        Str(),
        [&] {
            // An unknown mode is refused before any item is touched; the trap turns the error into
            // a box and an empty record.
            if (p_strMa != u"MAC" && p_strMa != u"COL" && p_strMa != u"VAC" && p_strMa != u"MAO") rt::raise(5);
            Str r;
            bool rechazado = false;
            int32_t posicion = 0;
            for (const auto& entrada : m_items) {
                const auto& item = entrada.second;
                // Counts items, not fields: a table takes one position whatever its size. In a
                // format of field, table, field, the last field is position 3. Only the COL mode
                // uses the number.
                ++posicion;
                bool fallo = false;
                if (ClsCampo* c = comoCampo(item)) {
                    if (p_strMa == u"MAC")
                        r += c->strValorFichero_PorContador(p_Datos, fallo);
                    else if (p_strMa == u"COL")
                        r += c->strValorFichero_Col(p_Datos, rt::CInt(static_cast<double>(posicion)), fallo);
                    else if (p_strMa == u"VAC")
                        r += c->strValorFichero_ValDefect(fallo);
                    else
                        r += c->strValorFichero_PorObjetoyPropiedad(p_Datos, fallo);
                } else if (clsTabla* t = comoTabla(item)) {
                    r += t->strValorFichero(p_Datos, p_strMa, fallo);
                }
                // The flag is reset for each item, so a failure has to be remembered here; the
                // remaining items are still processed.
                if (fallo) rechazado = true;
            }
            // A value replaced by its preset body would be lost in a record
            // that looks complete.
            return rechazado ? Str() : r;
        },
        [](const rt::ErrObject&) { cajaError(u"Construir Registro"); });
}

bool ClsFormato::booCargar_Maestro(const Str& p_strRegistro, rt::Collection& p_Maestro, const Str& p_strMa) {
    return rt::trapLeave(
        false,
        [&] {
            for (const auto& entrada : m_items) {
                const auto& item = entrada.second;
                if (ClsCampo* c = comoCampo(item)) {
                    if (!c->booCargar_Maestro(p_strRegistro, 0, p_Maestro, p_strMa)) return false;
                } else if (clsTabla* t = comoTabla(item)) {
                    // Tables are loaded only in MAO mode. In the other modes they are passed over
                    // and do not make the load fail.
                    if (p_strMa == u"MAO" && !t->booCargar_Maestro(p_strRegistro, p_Maestro, p_strMa)) return false;
                }
            }
            return true;
        },
        [](const rt::ErrObject&) { cajaError(u"Cargar Maestro"); });
}

bool ClsFormato::booLstbox_Maestro_For(rt::Collection& p_Maestro, rt::Collection& p_colLst) {
    bool ok = true;
    // The old list contents are discarded before the heading goes in. A failure here is reported
    // and makes the result false, yet the items are still listed.
    if (!rt::resume([&] {
            vaciar(p_colLst);
            CabeceraInforme(p_colLst);
        })) {
        cajaError(u"Listbox Maestro");
        ok = false;
    }
    // Declared outside the loop so that whatever one item leaves in them is still there for the
    // items after it.
    Str objeto;
    int32_t siguiente = 1;
    for (const auto& entrada : m_items) {
        const auto& item = entrada.second;
        if (!rt::resume([&] {
                if (ClsCampo* c = comoCampo(item)) {
                    if (!c->booLstbox_Maestro(p_Maestro, p_colLst, objeto)) ok = false;
                } else if (clsTabla* t = comoTabla(item)) {
                    if (!t->booLstbox_Maestro(p_Maestro, p_colLst, objeto, siguiente)) ok = false;
                }
            })) {
            cajaError(u"Listbox Maestro");
            ok = false;
        }
    }
    return ok;
}

bool ClsFormato::booObtenerValorCampoTabla(const Str& p_strRegistro, rt::Collection& p_Datos) {
    bool ok = true;
    // Stops here if the collection cannot be emptied, because values of an earlier record would
    // mix with those of this one.
    if (!rt::resume([&] { vaciar(p_Datos); })) {
        cajaError(u"Llenar_Campo_Tabla ");
        return false;
    }
    for (const auto& entrada : m_items) {
        const auto& item = entrada.second;
        if (!rt::resume([&] {
                if (ClsCampo* c = comoCampo(item)) {
                    if (!c->booLlenarColeccion(p_strRegistro, 0, p_Datos)) ok = false;
                } else if (clsTabla* t = comoTabla(item)) {
                    if (!t->booObtenerValorCampo(p_strRegistro, p_Datos)) ok = false;
                }
            })) {
            cajaError(u"Llenar_Campo_Tabla ");
            ok = false;
        }
    }
    return ok;
}

// Unlike booObtenerValorCampoTabla, this adds to p_Datos without emptying it, so the caller
// decides what it holds beforehand.
bool ClsFormato::booFTO_CamposValoresCOL(const Str& p_strRegistro, rt::Collection& p_Datos) {
    bool ok = true;
    for (const auto& entrada : m_items) {
        const auto& item = entrada.second;
        if (!rt::resume([&] {
                if (ClsCampo* c = comoCampo(item)) {
                    if (!c->booFTO_CamposValoresCOL(p_strRegistro, 0, p_Datos)) ok = false;
                } else if (clsTabla* t = comoTabla(item)) {
                    if (!t->booFTO_CamposValoresCOL(p_strRegistro, p_Datos)) ok = false;
                }
            })) {
            cajaError(u"FTO_Campos ValoresCOL ");
            ok = false;
        }
    }
    return ok;
}

// ---- Editing ---------------------------------------------------------------

bool ClsFormato::booModificarCampo(const Str& p_strCampo, rt::Collection& p_Datos) {
    const bool ok = rt::trapLeave(
        false,
        [&] {
            // The new name is put in the same form as the old one before comparing, so a change of
            // case or outer spaces is not taken as a rename.
            const Str nuevo = rt::UCase(rt::Trim(p_Datos.Item(u"CPO_NOM").toStr()));
            if (nuevo == rt::UCase(rt::Trim(p_strCampo))) {
                campo(rt::Trim(p_strCampo)).AsignarPropiedades(p_Datos, true);
                return true;
            }
            // A rename adds the new field in front of the old one and then removes the old, which
            // keeps its place: A, B, C with B renamed to D goes through A, D, B, C to A, D, C.
            // Adding first also means that a refused new field, for example one with a name
            // already in use, leaves the old one in the format.
            if (!booAgregarCampo(p_Datos, true, p_strCampo)) return false;
            return booBorrarCampo(p_strCampo);
        },
        [](const rt::ErrObject&) { cajaError(u"Modificar Campo"); });
    // Needed for the change in place, where the new properties may alter the length; the rename
    // has already gone through the layout in both of its steps.
    if (ok) recolocar();
    return ok;
}

bool ClsFormato::booValidarCampo(rt::Collection& p_Datos, rt::Collection& p_Errores, const Str& p_strCampo) {
    return rt::trapLeave(false, [&] {
        // An unknown name, or one that belongs to a table, falls back to a temporary field, so
        // data can be validated before any field exists for it. Nothing is added to the format.
        ClsCampo* c = m_items.Exists(p_strCampo) ? comoCampo(m_items.Item(p_strCampo)) : nullptr;
        if (c) return c->booValidarCampo(p_Datos, p_Errores);
        return rt::makeRef<ClsCampo>()->booValidarCampo(p_Datos, p_Errores);
    });
}

// ---- Grid, report and file -------------------------------------------------

bool ClsFormato::booGridCampos(rt::Collection& p_Datos) {
    bool ok = true;
    for (const auto& entrada : m_items) {
        const auto& item = entrada.second;
        if (!rt::resume([&] {
                if (ClsCampo* c = comoCampo(item)) {
                    c->PropiedadesGrid(p_Datos);
                } else {
                    // A table is refused with a message and makes the result false, but the plain
                    // fields around it are still loaded.
                    cajaMensaje(u"Esta intentando cargar una Tabla en un Grid Campos", u"Carga de Campos");
                    ok = false;
                }
            })) {
            cajaError(u"Grid Campos");
            ok = false;
        }
    }
    return ok;
}

void ClsFormato::ObtenerDatosFormato(rt::Collection& p_Datos) {
    // Numbers count from 0 here, so the first field gets 0, whereas ObtenerInforme starts from 1.
    int16_t n = 0;
    for (const auto& entrada : m_items) {
        const auto& item = entrada.second;
        if (!rt::resume([&] {
                if (ClsCampo* c = comoCampo(item)) {
                    auto fila = rt::makeRef<rt::Collection>();
                    // The format's name goes in first, so it is the leading cell of the row and
                    // the field's own data follow it.
                    fila->Add(rt::Variant(m_strNombre));
                    c->ObtenerDatosCampo(n, 0, *fila);
                    p_Datos.Add(rt::Variant(fila));
                    if (n == std::numeric_limits<int16_t>::max()) rt::raise(6);
                    ++n;
                } else if (clsTabla* t = comoTabla(item)) {
                    // The table raises its number before each cell: it starts
                    // one below, so the rows are numbered on without a gap or
                    // a repeat.
                    int16_t m = static_cast<int16_t>(n - 1);
                    t->ObtenerDatosTabla(p_Datos, m, m_strNombre);
                    if (m == std::numeric_limits<int16_t>::max()) rt::raise(6);
                    // With n at 3 the table starts from 2 and numbers four cells 3 to 6, and the
                    // next field gets 7. A table that adds no cells leaves m at 2 and n returns to
                    // 3.
                    n = static_cast<int16_t>(m + 1);
                }
            }))
            cajaError(u"Obtener Informe");
    }
}

void ClsFormato::CabeceraInforme(rt::Collection& p_Datos) const {
    p_Datos.Add(rt::Variant(Str(100, u'-')));
    p_Datos.Add(rt::Variant(u"    Formato: " + m_strNombre));
    p_Datos.Add(rt::Variant(Str(100, u'-')));
}

// The length printed comes from lnglongitud, so it shows 0 when the total does not fit in 32 bits.
void ClsFormato::PieInforme(rt::Collection& p_Datos) const {
    p_Datos.Add(rt::Variant(Str()));
    p_Datos.Add(
        rt::Variant(u"    Formato: " + m_strNombre + u"  tiene longitud de Registro " + texto(lnglongitud())));
}

void ClsFormato::ObtenerInforme(rt::Collection& p_Datos) {
    if (!rt::resume([&] { CabeceraInforme(p_Datos); })) cajaError(u"Obtener Informe");
    int16_t n = 0;
    for (const auto& entrada : m_items) {
        const auto& item = entrada.second;
        if (!rt::resume([&] {
                if (ClsCampo* c = comoCampo(item)) {
                    // Checked before the increment because the counter is 16-bit: past 32767 the
                    // field is left out with a box instead of getting a wrapped number.
                    if (n == std::numeric_limits<int16_t>::max()) rt::raise(6);
                    ++n;
                    c->ObtenerInforme(0, p_Datos, n);
                } else if (clsTabla* t = comoTabla(item)) {
                    // The running number is passed on so that a table's entries follow those of
                    // the fields before it.
                    t->ObtenerInforme(p_Datos, n);
                }
            }))
            cajaError(u"Obtener Informe");
    }
    // The footer is attempted whatever happened above, so a failed item does not leave the report
    // without its closing line.
    if (!rt::resume([&] { PieInforme(p_Datos); })) cajaError(u"Obtener Informe");
}

// Errors are passed over in silence here: an item that raises is missing from the summary, with no
// box shown. Lines already added for a table stay.
void ClsFormato::ObtenerResumen(rt::Collection& p_Datos) {
    rt::resume([&] { CabeceraInforme(p_Datos); });
    for (const auto& entrada : m_items) {
        const auto& item = entrada.second;
        rt::resume([&] {
            if (ClsCampo* c = comoCampo(item)) {
                p_Datos.Add(rt::Variant(u"    " + c->strResumenPropiedades()));
            } else if (clsTabla* t = comoTabla(item)) {
                // A table's columns, once each.
                for (const auto& [k, campoTabla] : t->campos())
                    p_Datos.Add(rt::Variant(u"    " + campoTabla->strResumenPropiedades()));
            }
        });
    }
}

bool ClsFormato::booFicheroFormato(const Str& p_strSeparador, rt::Collection& p_Datos) {
    return rt::trapLeave(
        false,
        [&] {
            // Each format's block opens with a line holding one space, which sets it apart when
            // several are collected in p_Datos.
            p_Datos.Add(rt::Variant(Str(u" ")));
            for (const auto& entrada : m_items) {
                const auto& item = entrada.second;
                if (ClsCampo* c = comoCampo(item)) {
                    // Unlike the reports, the first item that refuses ends the export with false,
                    // and the lines added up to then remain in p_Datos.
                    if (!c->booFicheroFormato(m_strNombre, p_strSeparador, p_Datos)) return false;
                } else if (clsTabla* t = comoTabla(item)) {
                    if (!t->booFicheroFormato(m_strNombre, p_strSeparador, p_Datos)) return false;
                }
            }
            return true;
        },
        [](const rt::ErrObject&) { cajaError(u"Fichero Formato"); });
}

}  // namespace recfmt
