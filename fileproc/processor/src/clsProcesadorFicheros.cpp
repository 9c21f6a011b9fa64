/*
 * Keeps a set of record-format definitions, loads it from and saves it to a separator-delimited
 * text file, and uses the formats to recognise, split, read, change, verify and build record
 * texts. A member that works on a record first gets a ClsFormato, by code through formato or by
 * content through objFormato, and hands it the work. The members share m_colFormatos, the walk
 * list cached from it, and the path of the last loaded file. Errors raised in a member's body
 * become its failure value at the trap, in many members after a message box. The set must be
 * filled, by a load or by booAgregarFormato, before a record can be recognised.
 */
#include "clsProcesadorFicheros.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "FuncModuloImpresion.h"
#include "print/printer.h"
#include "recfmt/ModFunction.h"
#include "recfmt/clsInformeErrores.h"
#include "rt/file.h"
#include "ui/msgbox.h"

namespace recfmt {

namespace {

using Col = rt::Ref<rt::Collection>;

// Goes into a caller's error list as a finding, not into a box.
constexpr const char16_t* kNoFormato = u"El registro no pertenece a ninguno de los formatos posibles.";

// Turns a null collection reference into error 91, so that inside a trap it ends as the member's
// failure value instead of a null dereference. Called outside a trap, the error goes on to the
// caller.
rt::Collection& col(const Col& c) {
    if (!c) rt::raise(91);
    return *c;
}

// The trap of a member that leaves with its failure value after a box.
template <class R, class Body>
R conCaja(R fallo, const char16_t* titulo, Body&& body) {
    // titulo is captured as a bare pointer, so the text must outlive the call; the members pass
    // literals. fallo also fixes the type that the body has to return.
    return rt::trapLeave(std::move(fallo), std::forward<Body>(body),
                         [titulo](const rt::ErrObject&) { cajaError(titulo); });
}

// A plain message: OK only, no icon, the library's default title.
void mensajeSimple(const Str& texto) { ui::MsgBox(texto, ui::vbOKOnly); }

// Sign, digits, an optional "." or "," and decimals, blanks around: the
// amount in ten-thousandths (further decimals rounded, a half away from
// zero); 13 for any other text, 6 out of range.
rt::Currency importe(const Str& texto) {
    const Str s = rt::Trim(texto);
    size_t i = 0;
    bool negativo = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negativo = s[i++] == u'-';
    constexpr int64_t kMaxEntero = INT64_MAX / rt::Currency::kScale;
    int64_t entero = 0;
    int digitos = 0;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i, ++digitos) {
        // The limit is tested after each digit, so entero is at most 922337203685477 when the next
        // digit multiplies it by ten, and that product fits in 64 bits.
        entero = entero * 10 + (s[i] - u'0');
        if (entero > kMaxEntero) rt::raise(6);
    }
    int64_t fraccion = 0;
    int decimales = 0;
    bool redondeo = false;
    if (i < s.size() && (s[i] == u'.' || s[i] == u',')) {
        for (++i; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i, ++digitos) {
            // Four decimals are kept, the fifth decides the rounding, and later ones are consumed
            // without effect. "1.23456" gives fraccion 2345 and redondeo true, so the raw value is
            // 12346.
            if (decimales < 4) {
                fraccion = fraccion * 10 + (s[i] - u'0');
                ++decimales;
            } else if (decimales == 4) {
                redondeo = s[i] >= u'5';
                ++decimales;
            }
        }
    }
    // Text left over, such as a second separator or an inner blank, is a type mismatch. digitos
    // counts both sides of the separator, so ".5" and "5." pass while "." or a lone sign does not.
    if (i != s.size() || digitos == 0) rt::raise(13);
    // Scales a short fraction up to four places: "1.5" leaves fraccion 5 with one decimal, three
    // multiplications make it 5000, and the raw value is 15000. decimales can be 5 after a
    // rounding digit, hence the cap at 4.
    for (int d = decimales < 4 ? decimales : 4; d < 4; ++d) fraccion *= 10;
    const int64_t raw = entero * rt::Currency::kScale + fraccion + (redondeo ? 1 : 0);
    // The sign is applied after rounding the magnitude, which is what sends a half away from zero:
    // "-0.00005" becomes raw -1.
    return rt::Currency::fromRaw(negativo ? -raw : raw);
}

// Ten-thousandths divided by a power of ten, the half going away from zero.
rt::Currency dividir(rt::Currency c, int64_t divisor) {
    // divisor must be positive. Integer division cuts towards zero and the remainder takes the
    // sign of the dividend, so the adjustment needs a test for each sign: 150 by 100 gives 1 with
    // remainder 50 and becomes 2, and -150 gives -1 with remainder -50 and becomes -2.
    const int64_t r = c.raw();
    const int64_t q = r / divisor;
    const int64_t resto = r % divisor;
    const int64_t ajuste = (resto * 2 >= divisor) ? 1 : (resto * 2 <= -divisor ? -1 : 0);
    return rt::Currency::fromRaw(q + ajuste);
}

}  // namespace

clsProcesadorFicheros::clsProcesadorFicheros() {
    rt::trapLeave(
        0,
        [&] {
            // booCargar splits lines with this same separator that booFormatos_Guardar hands to
            // the formats, so changing it makes definition files already written unreadable.
            m_strSeparador = u"|";
            m_colFormatos = rt::makeRef<rt::Collection>();
            return 0;
        },
        [](const rt::ErrObject&) { cajaError(u"Initialize Procesador"); });
}

// ---- The set -----------------------------------------------------------------

rt::Ref<ClsFormato> clsProcesadorFicheros::formato(const Str& p_strFormato) const {
    // Gives a format or raises, never null: an entry that holds no object ends in error 91.
    // Callers therefore run it inside a trap and can use the result unchecked there.
    auto f = col(m_colFormatos).Item(p_strFormato).objectAs<ClsFormato>();
    if (!f) rt::raise(91);
    return f;
}

// Asks the formats in the order of the set whether they recognise the record, and the first that
// does wins, so the order matters when two would accept the same text. Null means that none
// matched or that an error was raised and shown, and the caller can't tell these apart.
rt::Ref<ClsFormato> clsProcesadorFicheros::objFormato(const Str& p_strRegistro) {
    return conCaja(rt::Ref<ClsFormato>(), u"objFormato", [&] {
        const rt::Collection& c = col(m_colFormatos);
        // The walk list is reused while the set is the same collection object at the same Version.
        // This avoids converting the items again for each record of a long file.
        if (m_vistosDe.get() != &c || c.Version() != m_vistosVersion) {
            m_vistos.clear();
            for (int32_t i = 1; i <= c.Count(); ++i) {
                const rt::Variant item = c.Item(i);
                Visto v;
                if (!item.IsObject()) {
                    // An item that is not an object is kept with error 424, and an object of
                    // another class with error 13, so building the list does not fail on them.
                    v.error = 424;
                } else {
                    v.objeto = item.toObject();
                    // An empty object reference is left out of the list, so the walk passes over
                    // it without an error.
                    if (!v.objeto) continue;
                    v.formato = dynamic_cast<ClsFormato*>(v.objeto.get());
                    if (!v.formato) v.error = 13;
                }
                m_vistos.push_back(std::move(v));
            }
            // The marks are set after the list is complete, so a raise halfway through does not
            // leave a partial list marked as current.
            m_vistosDe = m_colFormatos;
            m_vistosVersion = c.Version();
        }
        // Errors of an item are raised only when the walk reaches it.
        for (const Visto& v : m_vistos) {
            if (v.error) rt::raise(v.error);
            if (v.formato->booIdentificarRegistro(p_strRegistro)) return rt::Ref<ClsFormato>(v.formato);
        }
        return rt::Ref<ClsFormato>();
    });
}

// Both a null pointer and an empty text mean that the format is to be found from the record. The
// two ways fail differently: a code that cannot be resolved raises, while an unrecognised record
// gives null, which callers must test.
rt::Ref<ClsFormato> clsProcesadorFicheros::elegido(const Str& p_strRegistro, const Str* p_strFormato) {
    if (p_strFormato && !p_strFormato->empty()) return formato(*p_strFormato);
    return objFormato(p_strRegistro);
}

rt::Variant clsProcesadorFicheros::strNombreFormato(int16_t p_intFormato) {
    return rt::trapLeave(rt::Variant(), [&] {
        const rt::Collection& c = col(m_colFormatos);
        // Positions count from 1. One outside the set gives an empty Variant with no box, so a
        // caller can count upwards until it gets one.
        if (p_intFormato < 1 || p_intFormato > c.Count()) return rt::Variant();
        auto f = c.Item(static_cast<int32_t>(p_intFormato)).objectAs<ClsFormato>();
        return f ? rt::Variant(f->strNombre()) : rt::Variant();
    });
}

// 0 is also the failure value, so a zero result does not prove that the field was found.
int32_t clsProcesadorFicheros::lngLongitudCampo(const Str& p_strFormato, const Str& p_strTabla,
                                                const Str& p_strCampo) {
    return conCaja(0, u"Longitud Campo",
                   [&] { return formato(p_strFormato)->lngLongitudCampo(p_strTabla, p_strCampo); });
}

int32_t clsProcesadorFicheros::lngContadorCampo(const Str& p_strFormato, const Str& p_strCampo) {
    return conCaja(0, u"Contador Campo", [&] { return formato(p_strFormato)->lngContadorCampo(p_strCampo); });
}

int32_t clsProcesadorFicheros::lngNumFilasTabla(const Str& p_strFormato, const Str& p_strTabla) {
    if (p_strFormato.empty()) {
        cajaMensaje(u"Nombre de Formato vácio", u"Número Filas Tabla");
        return 0;
    }
    return conCaja(0, u"Número Filas Tabla ", [&] { return formato(p_strFormato)->lngNumFilasTabla(p_strTabla); });
}

void clsProcesadorFicheros::InsertarCampoVacio(const Str& p_strFormato, const Str& p_strCampo) {
    // The lookup has its own trap, so that after the error box the user is also told which code
    // was not found. The insertion then runs under a second trap, where a failure must not be
    // reported as a missing format.
    rt::Ref<ClsFormato> f = conCaja(rt::Ref<ClsFormato>(), u"Insertar Campo Vacio", [&] { return formato(p_strFormato); });
    if (!f) {
        mensajeSimple(u"No se encuentra el formato '" + p_strFormato + u"'");
        return;
    }
    conCaja(0, u"Insertar Campo Vacio", [&] {
        f->AgregarCampoVacio(p_strCampo);
        return 0;
    });
}

// One entry point for deleting, changing and adding a field. Deletion wins over the rest and does
// not touch p_Datos, which may then be null; otherwise a field name means change and an empty one
// means add. A missing format is reported here, while an error in the operation itself just
// returns false.
bool clsProcesadorFicheros::booABM_Campo(const Str& p_strFormato, const Str& p_strCampo, const Col& p_Datos,
                                         bool p_booBorrar) {
    rt::Ref<ClsFormato> f = rt::trapLeave(rt::Ref<ClsFormato>(), [&] { return formato(p_strFormato); });
    if (!f) {
        mensajeSimple(u"No se encuentra el formato '" + p_strFormato + u"'");
        return false;
    }
    return rt::trapLeave(false, [&] {
        if (p_booBorrar) return f->booBorrarCampo(p_strCampo);
        if (!p_strCampo.empty()) return f->booModificarCampo(p_strCampo, col(p_Datos));
        return f->booAgregarCampo(col(p_Datos), true);
    });
}

bool clsProcesadorFicheros::booAgregarFormato(const Str& p_strFormato) {
    // The trimmed, upper-case code is both the key in the set and the format's own name, so " abc
    // " is stored as "ABC" in both places. A blank code is refused without a message.
    const Str codigo = rt::UCase(rt::Trim(p_strFormato));
    if (codigo.empty()) return false;
    return conCaja(false, u"Error del Formato", [&] {
        rt::Collection& c = col(m_colFormatos);
        if (c.Exists(codigo)) {
            cajaMensaje(u"Ya hay un formato con el mismo código", u"Error del Formato");
            return false;
        }
        auto f = rt::makeRef<ClsFormato>();
        f->strNombre(codigo);
        c.Add(rt::Variant(f), codigo);
        return true;
    });
}

bool clsProcesadorFicheros::booBorrarFormato(const Str& p_strFormato) {
    return conCaja(false, u"Error del Formato", [&] {
        rt::Collection& c = col(m_colFormatos);
        // The code is looked up as given, without the trimming and upper-casing that
        // booAgregarFormato applies.
        if (!c.Exists(p_strFormato)) {
            cajaMensaje(u"No existe " + p_strFormato + u"' en la Colección de Formatos", u"Error del Formato");
            return false;
        }
        c.Remove(p_strFormato);
        return true;
    });
}

bool clsProcesadorFicheros::booModificarFormato(const Str& p_strViejo, const Str& p_strNuevo) {
    // Declared outside the body because it is read after the trap has returned, to tell a taken
    // code from other failures.
    bool existe = false;
    const bool ok = conCaja(false, u"Modificar Formato", [&] {
        rt::Collection& c = col(m_colFormatos);
        auto f = formato(p_strViejo);
        const Str nuevo = rt::UCase(rt::Trim(p_strNuevo));
        // Records the clash but does not stop the change; the Add below does that. Renaming "ABC"
        // to "abc" also counts as a clash, since the normalised code is already the format's own
        // key.
        existe = c.Exists(nuevo);
        // The new entry goes just before the old one, so the format keeps
        // its place; a taken code fails here and changes nothing.
        c.Add(rt::Variant(f), nuevo, rt::Variant(p_strViejo));
        c.Remove(p_strViejo);
        // The name changes last, once the set has accepted the new key, so a refused rename leaves
        // the key and strNombre in agreement.
        f->strNombre(nuevo);
        return true;
    });
    if (!ok && existe) cajaMensaje(u"El Formato " + p_strNuevo + u" definido existe", u"Error del Formato");
    return ok;
}

void clsProcesadorFicheros::ColeccionFormato(const Col& p_Datos) {
    conCaja(0, u"Formatos", [&] {
        rt::Collection& d = col(p_Datos);
        // The caller's list is emptied before the set is read, so old codes don't survive a
        // failure.
        vaciar(d);
        const rt::Collection& c = col(m_colFormatos);
        for (int32_t i = 1, n = c.Count(); i <= n; ++i) d.Add(rt::Variant(c.Item(i).objectAs<ClsFormato>()->strNombre()));
        return 0;
    });
}

// ---- The format-definition file ------------------------------------------------

bool clsProcesadorFicheros::booTratarFicheroFor(const Str& p_strFichero) {
    if (p_strFichero.empty()) {
        cajaMensaje(u"No se pueden abrir el fichero '" + p_strFichero + u" ' nombre Vacío", u"Guardar Cambios");
        return false;
    }
    return booFormatos_Cargar(p_strFichero);
}

bool clsProcesadorFicheros::booFicheroFor_Guardar(const Str& p_strFichero) {
    if (p_strFichero.empty()) {
        cajaMensaje(u"No se pueden abrir el fichero '" + p_strFichero + u" ' nombre Vacío", u"Guardar Cambios");
        return false;
    }
    return booFormatos_Guardar(p_strFichero);
}

bool clsProcesadorFicheros::booFicheroFor_GuardarCambios() {
    // The path is set by a successful load alone. Saving under another name with
    // booFicheroFor_Guardar does not change it, so this member still writes to the file that was
    // loaded.
    if (m_strFicheroCargado.empty()) {
        cajaMensaje(u"No se pueden guardar los cambios si no se ha cargado previamente el formato",
                    u"Guardar Cambios");
        return false;
    }
    return booFicheroFor_Guardar(m_strFicheroCargado);
}

// Reads the file into p_colNuevo, a set of its own, so that a load that
// fails leaves the object's set as it was.
bool clsProcesadorFicheros::booCargar(const Str& p_strFichero, rt::Collection& p_colNuevo) {
    // The guard owns the open file, so the early returns below need no explicit close.
    rt::FileGuard fichero = rt::FileGuard::open(p_strFichero, rt::OpenMode::Input);
    const int16_t n = fichero.number();
    rt::Ref<ClsFormato> actual;
    Str pendiente;
    rt::Ref<clsTabla> tablaPendiente;
    // A table that expects no field lines (the writer leaves a table
    // without fields so) is complete, wherever its format ends.
    const auto incompleta = [&] { return !pendiente.empty() && tablaPendiente->intCamposEsperados() > 0; };
    auto columnas = rt::makeRef<rt::Collection>();
    while (!rt::Eof(n)) {
        const Str linea = rt::LineInput(n);
        if (rt::Trim(linea).empty()) continue;
        // A definition line is split into up to 14 columns, and one that cannot be split fails the
        // whole load. Column 1 holds the format code and column 2 the mark that tells a table line
        // from a field line.
        if (!booDescomponerRegistro(linea, columnas, m_strSeparador, 14)) return false;
        const Str codigo = rt::UCase(rt::Trim(columnas->Item(1).toStr()));
        if (codigo.empty()) continue;
        // A change of code starts a new format, so the lines of one format must stand together.
        // With codes A, A, B, A the fourth line starts A again, finds it in p_colNuevo and fails
        // the load as a duplicate.
        if (!actual || codigo != actual->strNombre()) {
            if (incompleta()) {
                cajaMensaje(u"La tabla" + pendiente + u"no ha sido cargado correctamente", u"Preocesador Ficheros");
                return false;
            }
            if (p_colNuevo.Exists(codigo)) {
                cajaMensaje(u"Ya hay un formato con el mismo código", u"Error del Formato");
                return false;
            }
            // Without this, field lines of the new format would be sent to a table of the previous
            // one.
            pendiente.clear();
            actual = rt::makeRef<ClsFormato>();
            actual->strNombre(codigo);
            p_colNuevo.Add(rt::Variant(actual), codigo);
        }
        // A table line makes its table the pending one, and the field lines that follow belong to
        // it until it has received those it expects. With no table pending, a field line belongs
        // to the format itself.
        if (rt::UCase(rt::Trim(columnas->Item(2).toStr())) == u"TAB") {
            auto tabla = rt::makeRef<clsTabla>();
            tabla->AsignarPropiedades(*columnas);
            actual->AgregarTabla(tabla);
            pendiente = tabla->strNombre();
            tablaPendiente = tabla;
        } else if (pendiente.empty()) {
            actual->booAgregarCampo(*columnas, false);
        } else {
            int16_t esperados = 0;
            actual->AgregarCampoTabla(pendiente, *columnas, esperados);
            // AgregarCampoTabla reports through esperados. At zero or below the table is closed,
            // and the next field line goes to the format.
            if (esperados <= 0) pendiente.clear();
        }
    }
    // Closed before the last checks, so the file is not held open while a message box waits for
    // the user.
    fichero.reset();
    if (incompleta()) {
        cajaMensaje(u"La tabla" + pendiente + u"no ha sido cargado correctamente", u"Procesador Ficheros");
        return false;
    }
    // This step runs when all formats have their tables and fields, and one that answers false
    // fails the load.
    for (int32_t i = 1, total = p_colNuevo.Count(); i <= total; ++i)
        if (!p_colNuevo.Item(i).objectAs<ClsFormato>()->booAgregar_LngIni_Campos()) return false;
    return true;
}

bool clsProcesadorFicheros::booFormatos_Cargar(const Str& p_strFichero) {
    // Forgotten before the attempt: after a failed load the old set is still live, but
    // booFicheroFor_GuardarCambios refuses to write it until a load succeeds.
    m_strFicheroCargado.clear();
    return conCaja(false, u"Carga Formatos", [&] {
        rt::Collection& c = col(m_colFormatos);
        auto nuevo = rt::makeRef<rt::Collection>();
        // Everything is read into a separate collection first, and the live one is emptied after
        // this has succeeded.
        if (!booCargar(p_strFichero, *nuevo)) return false;
        // The live collection stays the one callers hold.
        vaciar(c);
        for (int32_t i = 1, n = nuevo->Count(); i <= n; ++i) {
            auto f = nuevo->Item(i).objectAs<ClsFormato>();
            c.Add(rt::Variant(f), f->strNombre());
        }
        m_strFicheroCargado = p_strFichero;
        return true;
    });
}

bool clsProcesadorFicheros::booFormatos_Guardar(const Str& p_strFichero) {
    return conCaja(false, u"Guardar Formatos", [&] {
        // The lines of all formats are gathered before the file is touched, so a format that
        // answers false ends the save with the existing file intact.
        auto lineas = rt::makeRef<rt::Collection>();
        const rt::Collection& c = col(m_colFormatos);
        for (int32_t i = 1, n = c.Count(); i <= n; ++i)
            if (!c.Item(i).objectAs<ClsFormato>()->booFicheroFormato(m_strSeparador, *lineas)) return false;
        return booGenerarFichero(p_strFichero, lineas);
    });
}

// ---- Records -------------------------------------------------------------------

Str clsProcesadorFicheros::strFormato(const Str& p_strReg) {
    // An empty text stands both for a record that no format recognises and for an error during the
    // walk.
    auto f = objFormato(p_strReg);
    return f ? f->strNombre() : Str();
}

bool clsProcesadorFicheros::booFTO_COL(const Str& p_strRegistro, const Col& p_Datos) {
    return conCaja(false, u"FTO_COL", [&] {
        rt::Collection& d = col(p_Datos);
        // Emptied before the record is identified, so an unrecognised record does not leave the
        // caller with the values of the previous one.
        vaciar(d);
        auto f = objFormato(p_strRegistro);
        return f && f->booObtenerValorCampoTabla(p_strRegistro, d);
    });
}

bool clsProcesadorFicheros::booDescomponerRegistroDatos(const Str& p_strRegistro, const Col& p_Datos) {
    // Does the same work as booFTO_COL, but an error here returns false without a box of its own.
    // objFormato keeps its own trap and can still show one.
    return rt::trapLeave(false, [&] {
        rt::Collection& d = col(p_Datos);
        vaciar(d);
        auto f = objFormato(p_strRegistro);
        return f && f->booObtenerValorCampoTabla(p_strRegistro, d);
    });
}

bool clsProcesadorFicheros::booFTO_CamposValoresCOL(const Str& p_strRegistro, const Col& p_Datos,
                                                    Str* p_strFormato) {
    return conCaja(false, u"FTO_Campos ValoresCOL", [&] {
        rt::Collection& d = col(p_Datos);
        // p_Datos is not emptied here, unlike in booFTO_COL, so a caller that reuses a collection
        // has to clear it if it wants one record's values.
        auto f = elegido(p_strRegistro, p_strFormato);
        return f && f->booFTO_CamposValoresCOL(p_strRegistro, d);
    });
}

bool clsProcesadorFicheros::booFTO_MAO(const Str& p_strRegistro, const Col& p_Datos, Str& p_strFormato) {
    return conCaja(false, u"FTO_MAO", [&] {
        // Purely an output here: a code passed in is discarded, and an empty text on return means
        // that no format was identified. It is filled before the values are loaded, so it can name
        // a format even when the result is false.
        p_strFormato.clear();
        rt::Collection& d = col(p_Datos);
        vaciar(d);
        auto f = objFormato(p_strRegistro);
        if (!f) return false;
        p_strFormato = f->strNombre();
        return f->booCargar_Maestro(p_strRegistro, d, u"MAO");
    });
}

bool clsProcesadorFicheros::booFTO_MAC(const Str& p_strRegistro, const Col& p_Datos, Str& p_strFormato) {
    return conCaja(false, u"FTO_MAC", [&] {
        rt::Collection& d = col(p_Datos);
        vaciar(d);
        rt::Ref<ClsFormato> f;
        // Input and output at once: a code given by the caller skips identification, and an empty
        // one receives the code found. A caller that reuses the variable for several records keeps
        // the format of the first unless it clears it.
        if (!p_strFormato.empty()) {
            f = formato(p_strFormato);
        } else {
            f = objFormato(p_strRegistro);
            if (!f) return false;
            p_strFormato = f->strNombre();
        }
        return f->booCargar_Maestro(p_strRegistro, d, u"MAC");
    });
}

bool clsProcesadorFicheros::booFTO_MAP(const Str& p_strRegistro, const Col& p_Datos) {
    return conCaja(false, u"FTO_MAO", [&] {
        rt::Collection& d = col(p_Datos);
        vaciar(d);
        auto f = objFormato(p_strRegistro);
        return f && f->booCargar_Maestro(p_strRegistro, d, u"MAP");
    });
}

// The text reader under the typed ones below. A failure shows its box here and gives an empty
// text, which they turn into zero or false.
Str clsProcesadorFicheros::strFTO_ExtraerCampo(const Str& p_strRegistro, const Str& p_strNombre,
                                               const Str& p_strTabla, int16_t p_intNumFila, Str* p_strFormato) {
    return conCaja(Str(), u"FTO_ExtraerCampo", [&] {
        auto f = elegido(p_strRegistro, p_strFormato);
        return f ? f->strExtraerCampo(p_strRegistro, p_strNombre, p_strTabla, p_intNumFila) : Str();
    });
}

int32_t clsProcesadorFicheros::lngFTO_ExtraerCampo(const Str& p_strRegistro, const Str& p_strNombre,
                                                   const Str& p_strTabla, int16_t p_intNumFila) {
    // Read outside the trap below because the reader has its own; a failed read arrives as an
    // empty text and gives 0 without a second box.
    const Str s = rt::Trim(strFTO_ExtraerCampo(p_strRegistro, p_strNombre, p_strTabla, p_intNumFila));
    return conCaja(0, u"FTO_ExtraerCampo", [&] {
        if (s.empty()) return 0;
        // Whole numbers only: the integer classes write signs and digits.
        size_t i = (s[0] == u'+' || s[0] == u'-') ? 1 : 0;
        if (i == s.size()) rt::raise(13);
        int64_t v = 0;
        for (; i < s.size(); ++i) {
            if (s[i] < u'0' || s[i] > u'9') rt::raise(13);
            v = v * 10 + (s[i] - u'0');
            // One more than INT32_MAX is let through because the sign is not applied yet:
            // "-2147483648" is valid. The test after the sign then refuses "2147483648".
            if (v > static_cast<int64_t>(INT32_MAX) + 1) rt::raise(6);
        }
        if (s[0] == u'-') v = -v;
        if (v > INT32_MAX || v < INT32_MIN) rt::raise(6);
        return static_cast<int32_t>(v);
    });
}

bool clsProcesadorFicheros::booFTO_ExtraerCampo(const Str& p_strRegistro, const Str& p_strNombre,
                                                const Str& p_strTabla, int16_t p_intNumFila) {
    const Str s = rt::UCase(rt::Trim(strFTO_ExtraerCampo(p_strRegistro, p_strNombre, p_strTabla, p_intNumFila)));
    // X and S, in either case, mean true. Everything else gives false, including a blank field and
    // a failed read.
    return s == u"X" || s == u"S";
}

rt::Currency clsProcesadorFicheros::curFTO_ExtraerCampo(const Str& p_strRegistro, const Str& p_strNombre,
                                                        const Str& p_strTabla, int16_t p_intNumFila,
                                                        rt::Currency p_booImporte) {
    const Str s = rt::Trim(strFTO_ExtraerCampo(p_strRegistro, p_strNombre, p_strTabla, p_intNumFila));
    return conCaja(rt::Currency(), u"FTO_ExtraerCampo", [&] {
        const rt::Currency v = importe(s.empty() ? Str(u"0") : s);
        // p_booImporte works as a switch, not as an amount: any value other than zero means that
        // the field's last two digits are decimals. "12345" then gives 123.45, and 12345 when it
        // is zero.
        return p_booImporte == rt::Currency() ? v : dividir(v, 100);
    });
}

rt::Currency clsProcesadorFicheros::curFTO_ExtraerCampoDecimal(const Str& p_strRegistro, const Str& p_strNombre,
                                                               const Str& p_strTabla, int16_t p_intNumFila) {
    const Str s = rt::Trim(strFTO_ExtraerCampo(p_strRegistro, p_strNombre, p_strTabla, p_intNumFila));
    return conCaja(rt::Currency(), u"FTO_ExtraerCampo", [&] {
        if (s.empty()) return rt::Currency();
        // Signs and digits alone are thousandths, as the three-decimal
        // field writes them; a text with its separator reads as written.
        if (s.find_first_of(u".,") != Str::npos) return importe(s);
        // "12345" is first read as 12345 and then divided, giving 12.345.
        return dividir(importe(s), 1000);
    });
}

bool clsProcesadorFicheros::booFTO_AsignarValor(Str& p_strRegistro, const Str& p_strValor,
                                                const Str& p_strNombreCampo, const Str& p_strTabla,
                                                int16_t p_intNumFila, Str* p_strFormato) {
    return conCaja(false, u"FTO_AsignarValor", [&] {
        // Without a code the record has to be recognisable as it stands, because identification
        // runs before the value is written into p_strRegistro.
        auto f = elegido(p_strRegistro, p_strFormato);
        return f && f->BooAsignarValor(p_strRegistro, p_strValor, p_strNombreCampo, p_strTabla, p_intNumFila);
    });
}

// ---- Verification and correction ----------------------------------------------

bool clsProcesadorFicheros::booFTO_Validar_Extendida(const Str& p_strRegistro, const Col& p_Errores,
                                                     Str& p_strFormato) {
    return conCaja(false, u"FTO_Validar", [&] {
        // Cleared first, so the caller can tell an unrecognised record, which leaves it empty,
        // from one that was recognised but did not pass. Findings are added to p_Errores, which is
        // not emptied here.
        p_strFormato.clear();
        rt::Collection& e = col(p_Errores);
        auto f = objFormato(p_strRegistro);
        if (!f) {
            e.Add(rt::Variant(Str(kNoFormato)));
            return false;
        }
        p_strFormato = f->strNombre();
        return f->booVerificarRegistro(p_strRegistro, e, nullptr);
    });
}

bool clsProcesadorFicheros::booFTO_Validar(const Str& p_strRegistro, const Col& p_Errores) {
    Str codigo;
    return booFTO_Validar_Extendida(p_strRegistro, p_Errores, codigo);
}

bool clsProcesadorFicheros::booVerificarRegistro(const Str& p_strRegistro, const Col& p_Errores) {
    return booFTO_Validar(p_strRegistro, p_Errores);
}

bool clsProcesadorFicheros::booVerificarRegistro_Extendida(const Str& p_strRegistro, const Col& p_Errores,
                                                           Str& p_strFormato) {
    // With an empty code the format is identified and its code returned in p_strFormato. With a
    // code, that format verifies the record without asking whether it recognises it.
    if (p_strFormato.empty()) return booFTO_Validar_Extendida(p_strRegistro, p_Errores, p_strFormato);
    const Str titulo = u"booVerificarRegistro_Extendida: '" + p_strFormato + u"'";
    return rt::trapLeave(
        false, [&] { return formato(p_strFormato)->booVerificarRegistro(p_strRegistro, col(p_Errores), nullptr); },
        [&](const rt::ErrObject&) { cajaError(titulo); });
}

bool clsProcesadorFicheros::booFTO_VerificarRegistro(const Str& p_strRegistro, const Col& p_Errores,
                                                     const Str& p_strFormato) {
    return conCaja(false, u"FTO_VerificarRegistro", [&] {
        rt::Collection& e = col(p_Errores);
        // The inner trap turns an unknown code into false, so the body goes on and can still add
        // an entry to the list. The outer trap covers a null p_Errores.
        const bool ok = conCaja(false, u"FTO_VerificarRegistro",
                                [&] { return formato(p_strFormato)->booVerificarRegistro(p_strRegistro, e, nullptr); });
        // Added for any false result, so after a failed verification this text follows the
        // format's own findings.
        if (!ok) e.Add(rt::Variant(Str(kNoFormato)));
        return ok;
    });
}

Str clsProcesadorFicheros::strCorregirErroresFormato(const Str& p_strRegistro, const Str& p_strFormato,
                                                     const Col& p_colModificaciones) {
    return conCaja(Str(), u"strCorregirErroresFormato", [&] {
        auto f = formato(p_strFormato);
        auto informe = rt::makeRef<clsInformeErrores>();
        // The report needs the format name and the original record before verification, since the
        // corrections are collected in it while the record is being verified.
        informe->Inicializar(f->strNombre(), p_strRegistro);
        rt::Collection hallazgos;
        f->booVerificarRegistro(p_strRegistro, hallazgos, informe.get());
        // The outcome of the verification is not used; what decides is whether something was
        // corrected. With no corrections the record comes back unchanged and p_colModificaciones
        // is not touched, so it may then be null. An empty text means an error.
        if (informe->lngCorregidos() > 0) {
            informe->InformeModificaciones(col(p_colModificaciones));
            return informe->strRegistroCorregido;
        }
        return p_strRegistro;
    });
}

// ---- Generation ----------------------------------------------------------------

Str clsProcesadorFicheros::strGenerar(const Str& p_strTipo, const Col& p_Datos, const Str& p_strModo,
                                      const Str& p_strTitulo) {
    return rt::trapLeave(
        Str(),
        [&] {
            const Str codigo = rt::UCase(rt::Trim(p_strTipo));
            // The VAC mode works on a fresh empty collection, which is why strMAVAC_FTO can pass a
            // null one. In the other modes a null p_Datos raises 91, and an empty one is refused
            // with a message.
            rt::Ref<rt::Collection> datos = p_strModo == u"VAC" ? rt::makeRef<rt::Collection>() : p_Datos;
            if (col(datos).Count() == 0 && p_strModo != u"VAC") {
                cajaMensaje(u"Intenta generar un registro del tipo '" + codigo + u"' sin datos.", u"Generar Registro");
                return Str();
            }
            // A trap of its own, so that an unknown code shows the error under the caller's title
            // and then the message that names the code.
            rt::Ref<ClsFormato> f = rt::trapLeave(rt::Ref<ClsFormato>(), [&] { return formato(codigo); },
                                                  [&](const rt::ErrObject&) { cajaError(p_strTitulo); });
            if (!f) {
                cajaMensaje(u"No se encuentra el formato '" + codigo + u"'.", u"Generar registro");
                return Str();
            }
            Str r = f->strConstruirRegistro(*datos, p_strModo);
            // A text whose length differs from the format's is not returned. The caller gets an
            // empty text without a message, the same result as for the other failures.
            if (static_cast<int64_t>(r.size()) != f->lnglongitud()) return Str();
            return r;
        },
        [&](const rt::ErrObject&) { cajaError(p_strTitulo); });
}

Str clsProcesadorFicheros::strMAVAC_FTO(const Str& p_strTipo) { return strGenerar(p_strTipo, {}, u"VAC", u"MAC_FTO"); }
Str clsProcesadorFicheros::strMAO_FTO(const Str& p_strTipo, const Col& p_Datos) {
    return strGenerar(p_strTipo, p_Datos, u"MAO", u"MAC_FTO");
}
Str clsProcesadorFicheros::strMAC_FTO(const Str& p_strTipo, const Col& p_Datos) {
    return strGenerar(p_strTipo, p_Datos, u"MAC", u"MAC_FTO");
}
Str clsProcesadorFicheros::strCOL_FTO(const Str& p_strTipo, const Col& p_Datos) {
    return strGenerar(p_strTipo, p_Datos, u"COL", u"strCOL_FTO");
}
Str clsProcesadorFicheros::strGenerarRegistro(const Str& p_strRegistro, const Col& p_Datos) {
    return strMAC_FTO(p_strRegistro, p_Datos);
}
Str clsProcesadorFicheros::strGenerarRegistroValDefecto(const Str& p_strTipo) { return strMAVAC_FTO(p_strTipo); }

// ---- Values to record texts ----------------------------------------------------

Str clsProcesadorFicheros::strCUR_FIC(rt::Currency p_curValor, int16_t p_intDecimal,
                                      const Str& p_strSeparadorDecimales, bool) {
    return conCaja(Str(), u"strCUR_FIC", [&] {
        if (p_intDecimal < 0) rt::raise(5);
        const bool negativo = p_curValor.raw() < 0;
        // Magnitude in ten-thousandths, without the overflow of -(minimum).
        const uint64_t raw = negativo ? uint64_t{0} - static_cast<uint64_t>(p_curValor.raw())
                                      : static_cast<uint64_t>(p_curValor.raw());
        uint64_t escalado = raw;
        int d = p_intDecimal;
        // With fewer than four decimals the magnitude is rounded to the digits wanted, half
        // upwards, and the sign is put back at the end. For 12.345 with two decimals, raw is
        // 123450 and div is 100, so escalado is 1235 and the text is "12.35".
        if (d < 4) {
            uint64_t div = 1;
            for (int k = d; k < 4; ++k) div *= 10;
            escalado = (raw + div / 2) / div;
        }
        uint64_t pot = 1;
        for (int k = 0; k < (d < 4 ? d : 4); ++k) pot *= 10;
        uint64_t entero = escalado / pot;
        uint64_t fraccion = escalado % pot;
        Str ent;
        // A do loop, so that a value below one still gets its "0" before the separator.
        do {
            ent.insert(ent.begin(), static_cast<char16_t>(u'0' + static_cast<int>(entero % 10)));
            entero /= 10;
        } while (entero != 0);
        Str frac;
        for (int k = 0; k < (d < 4 ? d : 4); ++k) {
            frac.insert(frac.begin(), static_cast<char16_t>(u'0' + static_cast<int>(fraccion % 10)));
            fraccion /= 10;
        }
        // The value holds four decimals, so further places are zeros: 12.345 with six gives
        // "12.345000".
        if (d > 4) frac.append(static_cast<size_t>(d - 4), u'0');
        Str t = ent + u"." + frac;
        // The separator's place is counted from the end, where exactly d decimals follow it. Just
        // the first character of the given text is used. With no decimals the separator stays as
        // the last character, as in "12.".
        if (!p_strSeparadorDecimales.empty()) t[t.size() - static_cast<size_t>(d) - 1] = p_strSeparadorDecimales[0];
        return negativo ? u"-" + t : t;
    });
}

Str clsProcesadorFicheros::strLNG_FIC(int32_t p_lngValor) { return texto(p_lngValor); }
// booFTO_ExtraerCampo reads back both this form and the one below: S and X as true, N and blank as
// false.
Str clsProcesadorFicheros::strBOO_FIC_SN(bool p_booValor) { return p_booValor ? u"S" : u"N"; }
Str clsProcesadorFicheros::strBOO_FIC_X(bool p_booValor) { return p_booValor ? u"X" : u" "; }

// ---- Splitting -----------------------------------------------------------------

bool clsProcesadorFicheros::booDescomponerRegistro(const Str& p_strRegistro, const Col& p_Datos,
                                                   const Str& p_strSeparador, int16_t p_intCampos) {
    // Adds the trap that booFSP_COL lacks: here a raised error becomes false, there it goes on to
    // the caller.
    return rt::trapLeave(false, [&] { return booFSP_COL(p_strRegistro, p_Datos, p_strSeparador, p_intCampos); });
}

bool clsProcesadorFicheros::booFSP_COL(const Str& p_strRegistro, const Col& p_Datos, const Str& p_strSeparador,
                                       int16_t p_intCampos) {
    return fsp::booFSP_COL(p_strRegistro, p_Datos, p_strSeparador, p_intCampos, fsp::kBoxProcesadorFicheros);
}

// ---- Listings and reports ------------------------------------------------------

void clsProcesadorFicheros::TratarFicheroDatos(const Str& p_strFichero, const Col& p_Contenedor) {
    conCaja(0, u"Tratamiento Datos", [&] {
        rt::Collection& c = col(p_Contenedor);
        vaciar(c);
        // Lives for the whole file and not for one line, so whatever booMostrarRegistro keeps in
        // it carries over to the next record.
        Str estado = u" ";
        rt::FileGuard fichero = rt::FileGuard::open(p_strFichero, rt::OpenMode::Input);
        const int16_t n = fichero.number();
        const Str regla(100, u'-');
        int64_t numero = 0;
        while (!rt::Eof(n)) {
            const Str linea = rt::LineInput(n);
            // Blank lines are counted before they are skipped, so the number in the message
            // matches the line in the file.
            ++numero;
            if (rt::Trim(linea).empty()) continue;
            // A new collection for each record, because its reference is stored in the listing;
            // reusing one would make the entries share their contents.
            auto trozos = rt::makeRef<rt::Collection>();
            if (!booDescomponerRegistroDatos(linea, trozos)) {
                // The listing ends at the first line no format knows; the
                // caller is told, so a short listing is not taken as whole.
                cajaMensaje(u"La línea " + texto(numero) +
                                u" no se puede descomponer con ninguno de los formatos posibles; el listado termina"
                                u" en ella.",
                            u"Tratamiento Datos");
                break;
            }
            if (trozos->Count() < 1) continue;
            const Str tipo = trozos->Item(1).toStr();
            if (ModFunction::booMostrarRegistro(tipo, estado)) {
                // A record shown adds four items: a rule, the heading, a second rule and the
                // collection of its parts. A consumer must therefore expect an object among the
                // texts.
                c.Add(rt::Variant(regla));
                c.Add(rt::Variant(u"    Formato: " + tipo));
                c.Add(rt::Variant(regla));
                c.Add(rt::Variant(trozos));
            }
        }
        return 0;
    });
}

bool clsProcesadorFicheros::booObtenerInforme(const Str& p_strFormato, rt::Collection& p_Datos) {
    return conCaja(false, u"Obtener informe", [&] {
        vaciar(p_Datos);
        const Str nombre = rt::UCase(rt::Trim(p_strFormato));
        const rt::Collection& c = col(m_colFormatos);
        for (int32_t i = 1, n = c.Count(); i <= n; ++i) {
            auto f = c.Item(i).objectAs<ClsFormato>();
            // A blank name selects all formats. An unknown one selects none and still returns
            // true, so a caller that needs to know must look at the count, as booFormato_A_Fichero
            // does.
            if (nombre.empty() || rt::UCase(rt::Trim(f->strNombre())) == nombre) f->ObtenerInforme(p_Datos);
        }
        return true;
    });
}

bool clsProcesadorFicheros::booFormato_A_Impresora(const Str& p_strFormato) {
    return conCaja(false, u"Impresión de Formatos", [&] {
        // With no name the member calls itself once for each format, so each is sent as a document
        // of its own. A failure is remembered in the result but does not stop the remaining ones.
        if (p_strFormato.empty()) {
            bool ok = true;
            const rt::Collection& c = col(m_colFormatos);
            for (int32_t i = 1; i <= c.Count(); ++i)
                if (!booFormato_A_Impresora(c.Item(i).objectAs<ClsFormato>()->strNombre())) ok = false;
            return ok;
        }
        auto lineas = rt::makeRef<rt::Collection>();
        if (!booObtenerInforme(p_strFormato, *lineas)) return false;
        return booGenerarImpreso(lineas, true);
    });
}

bool clsProcesadorFicheros::booFormato_A_Fichero(const Str& p_strFormato, const Str& p_strFichero) {
    return conCaja(false, u"Fichero de Formatos", [&] {
        auto lineas = rt::makeRef<rt::Collection>();
        if (!booObtenerInforme(p_strFormato, *lineas)) return false;
        const Str nombre = rt::UCase(rt::Trim(p_strFormato));
        // A blank name is let through even with no lines, since it asks for the whole set and that
        // may be empty.
        if (!nombre.empty() && lineas->Count() == 0) {
            // No report to write: the target file stays as it was.
            cajaMensaje(u"No se encuentra el formato '" + p_strFormato + u"'", u"Fichero de Formatos");
            return false;
        }
        return booGenerarFichero(p_strFichero, lineas);
    });
}

bool clsProcesadorFicheros::booGenerarImpreso(const Col& p_Datos, bool p_booFinalizarImpreso) {
    return booCOL_IMP(p_Datos, p_booFinalizarImpreso);
}

bool clsProcesadorFicheros::booCOL_IMP(const Col& p_Datos, bool p_booFinalizarImpreso) {
    return conCaja(false, u"COL_IMP", [&] {
        const rt::Collection& d = col(p_Datos);
        print::PrinterRef impresora = print::currentPrinter();
        // Error 482 is the printer error, raised here so that a missing printer ends in the trap's
        // box.
        if (!impresora) rt::raise(482);
        for (int32_t i = 1, n = d.Count(); i <= n; ++i) {
            // Courier New is a fixed-width font, so text laid out by character columns lines up on
            // paper.
            impresora->fontName(u"Courier New");
            impresora->fontSize(8);
            impresora->print(d.Item(i).toStr());
        }
        // Passing false leaves the document open, so a later call can add more lines to it before
        // it is sent.
        if (p_booFinalizarImpreso) impresora->endDoc();
        return true;
    });
}

bool clsProcesadorFicheros::booGenerarFichero(const Str& p_strFichero, const Col& p_Datos) {
    return booCOL_FTX(p_strFichero, p_Datos, false);
}

bool clsProcesadorFicheros::booCOL_FTX(const Str& p_strFichero, const Col& p_Datos, bool p_booSinSaltoL) {
    return conCaja(false, u"COL_FXT", [&] {
        const rt::Collection& d = col(p_Datos);
        std::string bytes;
        for (int32_t i = 1, n = d.Count(); i <= n; ++i) {
            bytes += rt::toAnsi(d.Item(i).toStr());
            // p_booSinSaltoL drops just the break after the last item: "A" and "B" give "A\r\nB"
            // instead of "A\r\nB\r\n". The whole text is built in memory first, so an item that
            // cannot be converted fails before the file is touched.
            if (i < n || !p_booSinSaltoL) bytes += "\r\n";
        }
        // Written beside the file and renamed over it once complete, so a
        // failure leaves the user's file as it was.
        rt::replaceFileAtomically(p_strFichero, bytes);
        return true;
    });
}

bool clsProcesadorFicheros::booGridCampos_Formato(const Str& p_strFormato, const Col& p_Lista) {
    return conCaja(false, u"Grid Campos", [&] { return formato(p_strFormato)->booGridCampos(col(p_Lista)); });
}

void clsProcesadorFicheros::ResumenFormatos(const Col& p_Lista) {
    rt::trapLeave(0, [&] {
        // Emptied once here and not in booGridCampos_Formato, which adds to the list, so the
        // fields of all formats accumulate. That member has its own trap, so a format that fails
        // does not keep the next ones out.
        vaciar(col(p_Lista));
        const rt::Collection& c = col(m_colFormatos);
        for (int32_t i = 1; i <= c.Count(); ++i)
            booGridCampos_Formato(c.Item(i).objectAs<ClsFormato>()->strNombre(), p_Lista);
        return 0;
    });
}

rt::Variant clsProcesadorFicheros::ObtenerDatosFormato(const Str& p_strFormato, const Col& p_Datos) {
    conCaja(0, u"Obtener Datos Formato", [&] {
        formato(p_strFormato)->ObtenerDatosFormato(col(p_Datos));
        return 0;
    });
    // The data comes back through p_Datos. The returned value is empty on success and on failure
    // alike, so it tells the caller nothing.
    return rt::Variant();
}

bool clsProcesadorFicheros::booFormat_Con_Sin_Tabla(const Col& p_Datos) {
    return conCaja(false, u"Formatos", [&] {
        rt::Collection& d = col(p_Datos);
        vaciar(d);
        // The loop goes on after a false answer, so p_Datos receives what all the formats
        // contribute.
        bool ok = true;
        const rt::Collection& c = col(m_colFormatos);
        for (int32_t i = 1, n = c.Count(); i <= n; ++i)
            if (!c.Item(i).objectAs<ClsFormato>()->booExiste_Si_No_Tabla(d)) ok = false;
        return ok;
    });
}

void clsProcesadorFicheros::ListaTiposDeCampo(const Col& p_Col) {
    rt::trapLeave(0, [&] {
        rt::makeRef<ClsCampo>()->ObtenerListaTipos(col(p_Col));
        return 0;
    });
}

bool clsProcesadorFicheros::booValidarCampo(const Col& p_Datos, const Col& p_Errores, const Str& p_strCampo) {
    return rt::trapLeave(false, [&] {
        rt::Collection& d = col(p_Datos);
        // The field's data must name its format under FOR_NOM. If the key is missing or the format
        // is unknown, the result is false with nothing added to p_Errores, so a caller can get a
        // refusal without a reason.
        if (!d.Exists(u"FOR_NOM")) return false;
        const Str nombre = d.Item(u"FOR_NOM").toStr();
        if (!col(m_colFormatos).Exists(nombre)) return false;
        return formato(nombre)->booValidarCampo(d, col(p_Errores), p_strCampo);
    });
}

bool clsProcesadorFicheros::booLstbox_Maestro_For(const Str& p_strFor, const Col& p_Maestro, const Col& p_colList) {
    return conCaja(false, u"Listbox_MAO",
                   [&] { return formato(p_strFor)->booLstbox_Maestro_For(col(p_Maestro), col(p_colList)); });
}

}  // namespace recfmt
