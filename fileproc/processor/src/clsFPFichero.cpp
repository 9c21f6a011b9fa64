/*
 * Keeps the record types of one INI file in a collection keyed by name, and uses them to split
 * records into values and to build records from values. A load fills the collection and, only when
 * complete, keeps the path; that path is what allows a single field to be saved later. Section
 * names depend on the order of the record types, so GenerarDatosCalculados renumbers them before a
 * single field save. Record types can also be imported from a file processor, and these exist only
 * in memory until the whole file is saved.
 */
#include "clsFPFichero.h"

#include <algorithm>
#include <vector>

#include "clsFPCampo.h"
#include "clsFPFormato.h"
#include "fp_comun.h"
#include "recfmt/ClsFormato.h"
#include "recfmt/ZEV_FINI.h"
#include "rt/number.h"
#include "rt/text.h"
#include "ui/msgbox.h"

namespace recfmt {

using Str = std::u16string;
using SORVANTEK_RECFMT::_clsFPCampo;
using SORVANTEK_RECFMT::_clsFPFormato;

namespace {

auto caja(Str titulo) {
    return [titulo = std::move(titulo)](const rt::ErrObject& e) {
        ui::MsgBox(e.Description, ui::vbInformation, titulo);
    };
}

// Saving one field writes into the section its record type had when the file
// was written.  After the caller reorders or removes record types (or fields)
// that section may hold another one: refuse rather than overwrite it.
void comprobarSecciones(const Str& fichero, _clsFPFormato& f, _clsFPCampo& c) {
    // The record type is checked first, since its section name is the beginning of the field's. A
    // section missing from the file reads as an empty name, so a newly added record type is
    // refused until the whole file is saved.
    const Str s = f.strClaveFormatoINI();
    const Str enFichero = ZEV_FINI::strLeerValorINI(fichero, s, u"NOMBRE", u"");
    if (!rt::equalsText(enFichero, f.strNombre()))
        throw rt::Error(5, u"La sección " + s + u" del fichero no es la del formato '" + f.strNombre() +
                               u"': guarde el fichero completo.");
    const Str sc = clsFPCampo::strClaveCampoINI(s, c.lngNumero());
    const Str campoEnFichero = ZEV_FINI::strLeerValorINI(fichero, sc, u"NOMBRE", u"");
    // An empty name means that the section is new and nothing can be overwritten.
    if (campoEnFichero.empty() || rt::equalsText(campoEnFichero, c.strNombre())) return;
    auto campos = f.colCampos();
    // A different name is refused only when another field of the record type still bears it. If
    // the file has FECHA and memory has IMPORTE at this number, the save goes on when no field is
    // called FECHA any more, as after a rename, and stops when FECHA has just moved.
    for (int32_t i = 1; campos && i <= campos->Count(); ++i)
        if (rt::equalsText(fp::objeto<_clsFPCampo>(campos->Item(i))->strNombre(), campoEnFichero))
            throw rt::Error(5, u"La sección " + sc + u" del fichero es la del campo '" + campoEnFichero +
                                   u"': guarde el fichero completo.");
}

}  // namespace

clsFPFichero::clsFPFichero() : m_colFormatos(rt::makeRef<rt::Collection>()) {}

// Has no trap of its own: a failed lookup raises, and the callers run it inside theirs.
rt::Ref<_clsFPFormato> clsFPFichero::formato(const Str& nombre) const {
    if (!m_colFormatos) rt::raise(91);
    return fp::objeto<_clsFPFormato>(m_colFormatos->Item(nombre));
}

// The earlier record types are dropped at once, even if the load then fails. After a failure the
// collection holds the record types that could be read, without their calculated data.
bool clsFPFichero::booCargar(const Str& p_strFichero) {
    m_colFormatos = rt::makeRef<rt::Collection>();
    // Until this load succeeds no single field may be saved into any file.
    m_strFichero.clear();
    int32_t n = 0;
    bool ok = rt::trapLeave(
        false,
        [&] {
            m_strDescripcionCAS = ZEV_FINI::strLeerValorINI(p_strFichero, u"General", u"DES_CAS", u"");
            m_strDescripcionEUS = ZEV_FINI::strLeerValorINI(p_strFichero, u"General", u"DES_EUS", u"");
            n = fp::enteroEstricto(ZEV_FINI::strLeerValorINI(p_strFichero, u"General", u"NUM_FORMATOS", u""));
            return true;
        },
        caja(u"Cargar Formato"));
    if (!ok) return false;
    // Counted once for the file: each record type is bounded by it too.
    const int32_t secciones = fp::seccionesDelFichero(p_strFichero);
    // Bounds the loop by what the file really holds: with NUM_FORMATOS at 500 and 12 sections,
    // only 1 to 12 are tried. A count of zero or less reads no record type and is no failure.
    const int32_t hasta = std::min(n, secciones);
    for (int32_t i = 1; i <= hasta; ++i) {
        auto f = rt::makeRef<clsFPFormato>();
        if (!f->booCargar(p_strFichero, i, secciones)) {
            // One bad record type fails the load but not the reading of the others, so the user
            // sees every problem in one go.
            ok = false;
            continue;
        }
        if (!rt::trapLeave(false, [&] {
                // Stored as the interface type, which is what the other methods ask for when they
                // take an item out.
                m_colFormatos->Add(rt::Variant(rt::Ref<_clsFPFormato>(f)), f->strNombre());
                return true;
            }, caja(u"Cargar Formato")))
            ok = false;
    }
    // Reported after the loop, so the record types that are there have been read already.
    if (n > hasta) {
        ui::MsgBox(u"El fichero no tiene las secciones de los " + rt::Trim(rt::StrNum(n)) +
                       u" formatos que indica NUM_FORMATOS.",
                   ui::vbInformation, u"Cargar Formato");
        ok = false;
    }
    if (!ok) return false;
    GenerarDatosCalculados();
    // Last step on purpose: a path kept earlier would let booGuardarCampo write from a half-loaded
    // definition.
    m_strFichero = p_strFichero;
    return true;
}

// Writes the general section and then each record type under its current place, so reordered
// record types get new section numbers. The path is not remembered: a later single field save
// still goes to the file that was loaded.
bool clsFPFichero::booGuardar(const Str& p_strFichero) {
    return rt::trapLeave(
        false,
        [&] {
            if (!m_colFormatos) rt::raise(91);
            fp::Guardado guardado(p_strFichero);
            const int32_t n = m_colFormatos->Count();
            fp::escribir(p_strFichero, u"General", u"DES_CAS", m_strDescripcionCAS);
            fp::escribir(p_strFichero, u"General", u"DES_EUS", m_strDescripcionEUS);
            fp::escribir(p_strFichero, u"General", u"NUM_FORMATOS", rt::Trim(rt::StrNum(n)));
            bool ok = true;
            for (int32_t i = 1; i <= n; ++i) {
                // Each record type has its own trap, so one that fails does not keep the others
                // from being tried; the failure is handed to terminar with the final result.
                bool escrito = rt::trapLeave(false, [&] {
                    return fp::objeto<_clsFPFormato>(m_colFormatos->Item(i))->booGuardar(p_strFichero, i);
                }, caja(u"Guardar Formato"));
                if (!escrito) ok = false;
            }
            return guardado.terminar(ok);
        },
        caja(u"Guardar Formato"));
}

bool clsFPFichero::booGuardarCampo(const Str& p_strFormato, const Str& p_strCampo) {
    const Str titulo = u"Guadar Campo: '" + p_strCampo + u"' del Formato '" + p_strFormato + u"'.";
    if (m_strFichero.empty()) {
        ui::MsgBox(u"No se puede guardar un campo sin haber cargado antes el fichero.", ui::vbInformation, titulo);
        return false;
    }
    // The caller may have moved record types since the load, and the section name and field number
    // used below must match the present order.
    GenerarDatosCalculados();
    return rt::trapLeave(
        false,
        [&] {
            auto f = formato(p_strFormato);
            auto c = fp::objeto<_clsFPCampo>(f->colCampos()->Item(p_strCampo));
            // Must come before the write, as it raises when the section belongs to something else.
            comprobarSecciones(m_strFichero, *f, *c);
            return c->booGuardar(m_strFichero, f->strClaveFormatoINI(), c->lngNumero());
        },
        caja(titulo));
}

// Replaces the field that has the same name as the given object, so this method cannot rename a
// field. With a file loaded, the new field is written to it as well.
bool clsFPFichero::booModificarCampo(const Str& p_strFormato, rt::Ref<_clsFPCampo>& p_objCampo) {
    const Str titulo = u"Modificar Campo";
    rt::Ref<_clsFPFormato> f;
    // The lookups have a trap each, so the second box can say whether the record type or the field
    // was not found.
    if (!rt::trapLeave(false, [&] { f = formato(p_strFormato); return true; }, caja(titulo))) {
        ui::MsgBox(u"No se pudo hallar el formato '" + p_strFormato + u"'.");
        return false;
    }
    rt::Ref<rt::Collection> campos;
    Str nombre;
    if (!rt::trapLeave(false, [&] {
            if (!p_objCampo) rt::raise(91);
            nombre = p_objCampo->strNombre();
            campos = f->colCampos();
            // Only the lookup matters here: it raises when the record type has no such field,
            // before anything is changed.
            fp::objeto<_clsFPCampo>(campos->Item(nombre));
            return true;
        }, caja(titulo))) {
        ui::MsgBox(u"No se pudo encontrar el campo '" + nombre + u"' del formato '" + f->strNombre() + u"'.");
        return false;
    }
    bool ok = rt::trapLeave(
        false,
        [&] {
            // The new object takes the old one's place and key.
            const Str temporal = nombre + u"_BORRAR";
            // The old and the new object cannot share a key, so the new one goes in twice. With A,
            // B, C and a new B: B_BORRAR is put beside B, the old B is removed, the new one is
            // added as B beside B_BORRAR, and B_BORRAR is removed. The order of the fields stays
            // A, B, C.
            campos->Add(rt::Variant(p_objCampo), temporal, rt::Variant(nombre));
            campos->Remove(rt::Variant(nombre));
            campos->Add(rt::Variant(p_objCampo), nombre, rt::Variant(temporal));
            campos->Remove(rt::Variant(temporal));
            f->GenerarDatosCalculados();
            // With no file loaded the change stays in memory, and that counts as success.
            if (m_strFichero.empty()) return true;
            // The collection already holds the new object at this point. If the check refuses or
            // the write fails, the answer is false but the replacement remains.
            comprobarSecciones(m_strFichero, *f, *p_objCampo);
            return f->booGuardarCampo(m_strFichero, p_objCampo);
        },
        caja(titulo));
    return ok;
}

bool clsFPFichero::booRecuperarValoresRegistro(const Str& p_strRegistro, const rt::Ref<rt::Collection>& p_colValores,
                                               Str& p_strFormato, bool p_booValidar,
                                               bool p_booRecuperarValoresNoImportables,
                                               const rt::Ref<rt::Collection>& p_colErrores, bool p_booPorContador) {
    const Str titulo = u"Validar Registro";
    // The list of errors is optional; without one they go to a private list, and only the answer
    // tells the caller.
    rt::Ref<rt::Collection> errores = p_colErrores ? p_colErrores : rt::makeRef<rt::Collection>();
    return rt::trapLeave(
        false,
        [&] {
            if (!m_colFormatos) rt::raise(91);
            rt::Ref<_clsFPFormato> f;
            if (p_strFormato.empty()) {
                // The first record type that recognises the record wins, so their order in the
                // file decides when more than one would.
                for (int32_t i = 1; i <= m_colFormatos->Count() && !f; ++i) {
                    auto candidato = fp::objeto<_clsFPFormato>(m_colFormatos->Item(i));
                    if (candidato->booIdentificarRegistro(p_strRegistro)) f = candidato;
                }
                if (!f) {
                    errores->Add(rt::Variant(u"El registro no pertenece a ninguno de los formatos posibles"));
                    return false;
                }
                // The caller gets the name of the record type found. Passing the same variable
                // again for the next record skips the search, so it must be emptied to identify
                // each record anew.
                p_strFormato = f->strNombre();
            } else {
                f = formato(p_strFormato);
            }
            // The last argument asks for values keyed by name, hence the reversed flag.
            f->ObtenerValores(p_strRegistro, p_colValores, p_booRecuperarValoresNoImportables, !p_booPorContador);
            // Without validation the answer only says that the record type was found and its
            // values were read.
            if (!p_booValidar) return true;
            // Validation looks values up by field name: values read by
            // counter are checked in a name-keyed reading of the same record.
            rt::Ref<rt::Collection> porNombre = p_colValores;
            if (p_booPorContador) {
                porNombre = rt::makeRef<rt::Collection>();
                f->ObtenerValores(p_strRegistro, porNombre, p_booRecuperarValoresNoImportables, true);
            }
            return f->booValidar(porNombre, errores, false, true);
        },
        caja(titulo));
}

// The same reading with the values keyed by counter.
bool clsFPFichero::booFTO_MAC(const Str& p_strRegistro, const rt::Ref<rt::Collection>& p_colValores, Str& p_strFormato,
                              bool p_booValidar, bool p_booRecuperarValoresNoImportables,
                              const rt::Ref<rt::Collection>& p_colErrores) {
    return booRecuperarValoresRegistro(p_strRegistro, p_colValores, p_strFormato, p_booValidar,
                                       p_booRecuperarValoresNoImportables, p_colErrores, true);
}

Str clsFPFichero::strGenerarRegistro(const Str& p_strFormato, const rt::Ref<rt::Collection>& p_colValores) {
    return rt::trapLeave(
        Str(),
        [&] {
            // The name is trimmed and put in capitals before the lookup, which the other methods
            // here do not do.
            auto f = formato(rt::UCase(rt::Trim(p_strFormato)));
            // Starts as blanks over the full length, so places that no field covers stay blank.
            Str registro = rt::Space(f->lnglongitud());
            auto campos = f->colCampos();
            for (int32_t i = 1; i <= campos->Count(); ++i) {
                auto c = fp::objeto<_clsFPCampo>(campos->Item(i));
                const Str v = c->strObtenerValorSalida(p_colValores);
                const int32_t pos = c->lngPosicionInicial();
                // One field placed outside the record stops the whole record: error 5 is shown and
                // the answer is the empty text.
                if (pos <= 0 || pos > rt::Len(registro)) rt::raise(5);
                // Overwrites in place; the record never grows.
                const int64_t n = std::min<int64_t>({int64_t{c->lnglongitud()}, int64_t{rt::Len(v)},
                                                     int64_t{rt::Len(registro)} - pos + 1});
                // A field with no length or an empty value writes nothing; the test also keeps a
                // negative count from becoming a huge unsigned one.
                if (n > 0) registro.replace(size_t(pos - 1), size_t(n), v, 0, size_t(n));
            }
            return registro;
        },
        caja(u"Generar Registro"));
}

// Gives each record type its place in the collection as its number. It can be run again at any
// time, and must be after a change of order. One trap covers the whole loop, so an error leaves
// the later record types as they were.
void clsFPFichero::GenerarDatosCalculados() {
    rt::trapLeave(
        0,
        [&] {
            if (!m_colFormatos) rt::raise(91);
            for (int32_t i = 1; i <= m_colFormatos->Count(); ++i) {
                auto f = fp::objeto<_clsFPFormato>(m_colFormatos->Item(i));
                // Set before the record type's own calculation, so that one already works with the
                // new place.
                f->lngNumero(i);
                f->GenerarDatosCalculados();
            }
            return 0;
        },
        caja(u"Crear Indice Formatos"));
}

void clsFPFichero::ObtenerDatosFormato(const Str& p_strFormato, const rt::Ref<rt::Collection>& p_colDatos) {
    rt::trapLeave(
        0,
        [&] {
            formato(p_strFormato)->ObtenerDatosFormato(p_colDatos);
            return 0;
        },
        caja(u"Obtener datos Formato"));
}

namespace {

// The custom type of a field type code: only "NUM" and "CENT" are digits.
Str tipoImportado(const Str& tipo, const Str& formato, const Str& campo) {
    if (tipo == u"NUM" || tipo == u"CENT") return u"NUM";
    if (tipo == u"TXT") return u"TXT";
    // An unknown code is no failure: the user is told once for each such field and the import goes
    // on.
    ui::MsgBox(u"Campo de tipo no convertible '" + tipo + u"' , se asume TEXTO.\r\n Formato: " + formato +
               u"\r\n Campo: " + campo);
    return u"TXT";
}

}  // namespace

// Adds to the record types already present and does not replace them. Each one is converted on its
// own, so a failure makes the answer false while the others are still brought in. No file is
// written.
bool clsFPFichero::booImportarFormato(const rt::Ref<SORVANTEK_RECFMT::_clsProcesadorFicheros>& p_ProcesadorFicheros,
                                      const rt::Ref<rt::Collection>& p_colFormatos) {
    return rt::trapLeave(
        false,
        [&] {
            if (!p_ProcesadorFicheros || !m_colFormatos) rt::raise(91);
            const rt::Ref<rt::Collection> origen = p_ProcesadorFicheros->colFormatos();
            if (!origen) rt::raise(91);
            // Positions or names in the caller's order, else every format
            // from the last to the first.
            std::vector<rt::Variant> elegidos;
            if (p_colFormatos) {
                for (int32_t i = 1, n = p_colFormatos->Count(); i <= n; ++i) elegidos.push_back(p_colFormatos->Item(i));
            } else {
                for (int32_t i = origen->Count(); i >= 1; --i) elegidos.emplace_back(i);
            }
            bool ok = true;
            for (const rt::Variant& cual : elegidos) {
                // Errors inside are held back and turned into a false, so the loop can report this
                // record type and go on to the next.
                const bool paso = rt::resume([&] {
                    auto f = origen->Item(cual).objectAs<ClsFormato>();
                    if (!f) rt::raise(91);
                    if (f->booTieneTabla()) {
                        ui::MsgBox(u"No se puede importar el formato '" + f->strNombre() + u"' ya que contiene tablas.");
                        // Leaves only the inner function. A record type with tables is thus
                        // skipped with a message, and the import can still answer true.
                        return;
                    }
                    // Built apart and added to the collection only at the end, so an error on the
                    // way leaves no half-made record type behind.
                    auto nuevo = rt::makeRef<clsFPFormato>();
                    nuevo->strNombre(f->strNombre());
                    nuevo->strDescripcionCAS(Str());
                    nuevo->strDescripcionEUS(Str());
                    const rt::Ref<rt::Collection> items = f->colCampos();
                    const rt::Ref<rt::Collection> campos = nuevo->colCampos();
                    for (int32_t i = 1, n = items->Count(); i <= n; ++i) {
                        auto c = items->Item(i).objectAs<ClsCampo>();
                        // An item that is not a field is passed over without a message.
                        if (!c) continue;
                        auto campo = rt::makeRef<clsFPCampo>();
                        campo->strNombre(c->strNombreCampo());
                        campo->booClave(c->booDefineTipo());
                        campo->booObligatorio(c->booObligatorio());
                        campo->lnglongitud(c->lngLongRealCampo());
                        campo->lngPosicionInicial(c->lngPosicionInicial(1));
                        campo->strDescripcionCAS(c->strCampoDescripcion());
                        campo->strDescripcionEUS(u"@");
                        // A field that defines the record type becomes a key field and is closed
                        // to changes.
                        campo->booModificable(!c->booDefineTipo());
                        campo->booImportable(c->booImportable());
                        campo->strValorDefecto(c->strCampoCiego());
                        campo->strTag(Str());
                        campo->strTipo(tipoImportado(c->strTipoCampo(), f->strNombre(), c->strNombreCampo()));
                        campo->lngContador(c->lngContador());
                        // A field that cannot be added is reported and left out. The record type
                        // is still imported with the remaining fields, but the answer becomes
                        // false.
                        if (!rt::resume([&] { campos->Add(rt::Variant(rt::Ref<_clsFPCampo>(campo)), campo->strNombre()); })) {
                            ui::MsgBox(rt::Err().Description, ui::vbInformation, u"Importar Formato");
                            ok = false;
                        }
                    }
                    // Runs once the fields are in, since the data is worked out from them.
                    nuevo->GenerarDatosCalculados();
                    m_colFormatos->Add(rt::Variant(rt::Ref<Formato>(nuevo)), nuevo->strNombre());
                });
                if (!paso) {
                    // The held-back error is still available here, so its description can be
                    // shown.
                    ui::MsgBox(rt::Err().Description, ui::vbInformation, u"Importar Formato");
                    ok = false;
                }
            }
            return ok;
        },
        [](const rt::ErrObject& e) { ui::MsgBox(e.Description, ui::vbInformation, u"Importar Formato"); });
}

}  // namespace recfmt
