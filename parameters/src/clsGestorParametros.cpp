/*
 * Loads parameter definitions from a delimited text file, has a dialog ask for values and store
 * them in an INI, then reads that INI back and checks the result. The shared state is two
 * collections, definitions and values, linked by the parameter's name. Order matters: the paths
 * come first, booInicializar fills the definitions, the two default-file setters can then change
 * them, booCargarParametros empties and refills the values, and booValidarParametros judges them.
 * An error raised while loading becomes a message box and a false answer.
 */
#include "clsGestorParametros.h"

#include "Definiciones.h"
#include "FuncModuloImpresion.h"
#include "FuncionesBasicas.h"
#include "Impresoras.h"
#include "frmCargarParametros.h"
#include "rt/error.h"
#include "rt/file.h"
#include "rt/number.h"
#include "rt/text.h"
#include "ui/msgbox.h"

using namespace Definiciones;
using Str = std::u16string;

namespace {

constexpr const char16_t* kTituloEstablecer = u"Establecer valor Parámetro";
constexpr const char16_t* kTituloParametro = u"strParametro";
constexpr const char16_t* kTituloLng = u"lngParametro";
constexpr const char16_t* kTituloCargarConfiguracion = u"Cargar Configuración";
constexpr const char16_t* kTituloCargarParametros = u"Cargar Parámetros";
constexpr const char16_t* kSeparador = u"|";
// The splitter fills each definition up to nine fields, so positions 1 to 9 can be read even from
// a short line: S|TXT|A|B|C has five fields and gets four empty ones.
constexpr int16_t kNumCampos = 9;

void caja(const rt::ErrObject& e, const char16_t* titulo) {
    ui::MsgBox(e.Description, ui::vbInformation, titulo);
}

// Runs one step; a failure shows its box and the caller goes on.
template <class Step>
bool paso(const char16_t* titulo, Step&& step) {
    if (rt::resume(std::forward<Step>(step))) return true;
    caja(rt::Err(), titulo);
    return false;
}

void vaciar(rt::Collection& c) {
    while (c.Count() > 0) c.Remove(1);
}

// The leading numeric part, blanks ignored; 0 when there is none.
double comoNumero(const Str& s) { return rt::Val(s); }

}  // namespace

// Both collections are created here and later emptied and refilled in place, so the methods use
// them without a null test.
clsGestorParametros::clsGestorParametros()
    : colDefiniciones_(rt::makeRef<rt::Collection>()),
      colValoresParametros_(rt::makeRef<rt::Collection>()) {}

void clsGestorParametros::strFicheroINI(const Str& value) {
    paso(kTituloEstablecer, [&] { strFicheroINI_ = value; });
}

Str clsGestorParametros::strFicheroINI() const { return strFicheroINI_; }

void clsGestorParametros::strFicheroParametros(const Str& value) {
    paso(kTituloEstablecer, [&] { strFicheroParametros_ = value; });
}

Str clsGestorParametros::strFicheroParametros() const { return strFicheroParametros_; }

// Field 8 goes and the new text takes its place; fields 9 and on stay where
// they are.  Without such a definition both steps fail, each with its box.
void clsGestorParametros::reemplazarDefecto(const Str& nombre, const Str& valor) {
    paso(kTituloEstablecer, [&] { definicion(colDefiniciones_->Item(nombre))->Remove(kDefecto); });
    // Removing field 8 of nine leaves the control field at position 8; inserting before 8 pushes
    // it back to 9, where kControl expects it.
    paso(kTituloEstablecer, [&] {
        definicion(colDefiniciones_->Item(nombre))->Add(valor, std::nullopt, rt::Variant(kDefecto));
    });
}

void clsGestorParametros::strFicheroDatosDefecto(const Str& value) { reemplazarDefecto(u"F_DATOS", value); }

void clsGestorParametros::strFicheroLOGDefecto(const Str& value) { reemplazarDefecto(u"F_ERRORES", value); }

// Two traps are at work: a failed lookup is caught inside strParametro, which shows its own box
// and hands back empty text, while a failed conversion is caught here and answers 0.
int32_t clsGestorParametros::lngParametro(const Str& p_strNombre) const {
    return rt::trapLeave(
        int32_t{0}, [&] { return rt::CLng(strParametro(p_strNombre)); },
        [](const rt::ErrObject& e) { caja(e, kTituloLng); });
}

// A first value of a name is simply added: there is nothing to replace.
void clsGestorParametros::strParametro(const Str& p_strNombre, const Str& value) {
    paso(kTituloEstablecer, [&] {
        if (colValoresParametros_->Exists(p_strNombre)) colValoresParametros_->Remove(p_strNombre);
    });
    paso(kTituloEstablecer, [&] { colValoresParametros_->Add(value, p_strNombre); });
}

// VDM, in whatever case and with spaces around it, is answered as S or N from the definition file,
// not from the collected values. That is why booInicializar refuses a definition of that name.
Str clsGestorParametros::strParametro(const Str& p_strNombre) const {
    return rt::trapLeave(
        Str(),
        [&] {
            if (rt::UCase(rt::Trim(p_strNombre)) == u"VDM") return Str(BooVdm() ? u"S" : u"N");
            return colValoresParametros_->Item(p_strNombre).toStr();
        },
        [](const rt::ErrObject& e) { caja(e, kTituloParametro); });
}

bool clsGestorParametros::BooVdm() const {
    if (rt::UCase(rt::Trim(strFicheroParametros_)).empty()) {
        ui::MsgBox(u"No se puede recupera Vdm antes de cargar el fichero de parámetros", ui::vbOKOnly);
    }
    // Stays empty when the read raises, so a failure counts as not S. The value is read from the
    // file on each call and compared trimmed and in upper case, so " s " counts as S.
    Str valor;
    rt::resume([&] {
        valor = FuncionesBasicas::INI_strLeerString(strFicheroParametros_, u"Parametros", u"VDM", u"N");
    });
    return rt::UCase(rt::Trim(valor)) == u"S";
}

Str clsGestorParametros::strParametroCont(int16_t p_intContador) const {
    return rt::trapLeave(
        Str(),
        [&] {
            for (const rt::Variant& item : *colDefiniciones_) {
                const auto def = definicion(item);
                // The ordinal is compared as a number, so "03" matches 3. A blank ordinal counts
                // as 0, so asking for 0 finds the first definition without one. The first match in
                // file order wins, and no match gives "" without a box.
                if (comoNumero(campo(*def, kOrdinal)) == p_intContador)
                    return colValoresParametros_->Item(campo(*def, kNombre)).toStr();
            }
            return Str();
        },
        [](const rt::ErrObject& e) { caja(e, kTituloParametro); });
}

// Definitions loaded before a failing line stay in the collection, so a false answer can go with a
// partly filled one.
bool clsGestorParametros::booInicializar() {
    bool ok = true;
    paso(kTituloCargarConfiguracion, [&] { vaciar(*colDefiniciones_); });
    if (rt::Trim(strFicheroParametros_).empty()) {
        ui::MsgBox(u"No se ha indicado el nombre del fichero de parámetros", ui::vbInformation,
                   u"Fichero de Parámetros");
        ok = false;
    }
    // Declared outside the guarded step so that the file can still be closed when reading fails
    // halfway.
    int16_t f = 0;
    const bool leido = rt::resume([&] {
        f = rt::FreeFile();
        rt::Open(strFicheroParametros_, rt::OpenMode::Input, f);
        while (!rt::Eof(f)) {
            const Str linea = rt::LineInput(f);
            if (rt::Trim(linea).empty()) continue;
            auto def = rt::makeRef<rt::Collection>();
            // The splitter has already shown its own box when it answers false, so this branch
            // only ends the load.
            if (!FuncModuloImpresion::booFSP_COL(linea, def, kSeparador, kNumCampos)) {
                ok = false;
                break;
            }
            const Str nombre = campo(*def, kNombre);
            if (rt::UCase(rt::Trim(nombre)) == u"VDM") {
                ui::MsgBox(u"No se puede utilizar VDM como parametro", ui::vbOKOnly);
                ok = false;
                break;
            }
            // The name becomes the key by which the default setters, the dialog and the validation
            // reach this definition.
            colDefiniciones_->Add(def, nombre);
        }
    });
    // The error is shown before the close below, which runs its own guarded step, so the text
    // belongs to the read.
    if (!leido) {
        caja(rt::Err(), kTituloCargarConfiguracion);
        ok = false;
    }
    if (f > 0) rt::resume([&] { rt::Close(f); });
    return ok;
}

// Reads the INI once per definition, including those that have no row in the dialog. An entry that
// is missing or empty takes the default; the default $(PRINTER) stands for the current printer's
// name. The values must have been emptied before, since each one is added under its name without
// replacing an older one.
void clsGestorParametros::recogerValores() {
    const Str impresora = Impresoras::actual();
    for (const rt::Variant& item : *colDefiniciones_) {
        const auto def = definicion(item);
        Str defecto = campo(*def, kDefecto);
        if (rt::UCase(rt::Trim(defecto)) == u"$(PRINTER)") defecto = impresora;
        Str valor = FuncionesBasicas::INI_strLeerStringEntero(strFicheroINI_, campo(*def, kSeccion),
                                                             campo(*def, kClave), defecto);
        if (valor.empty()) valor = defecto;
        colValoresParametros_->Add(valor, campo(*def, kNombre));
    }
}

// The answer and p_booAceptado are separate: a cancelled dialog gives true with p_booAceptado
// false, while a failure to build the rows gives false with p_booAceptado still true. Callers need
// to look at both.
bool clsGestorParametros::booCargarParametros(bool& p_booAceptado) {
    bool ok = true;
    p_booAceptado = true;
    auto step = [&](auto&& body) {
        if (!paso(kTituloCargarParametros, body)) ok = false;
    };
    // Emptied before the dialog opens, so after a cancel no earlier value is left, not even one
    // set through strParametro.
    step([&] { vaciar(*colValoresParametros_); });
    {
        frmCargarParametros form;
        std::vector<Str> fallidas;
        step([&] {
            form.strFicheroINI = strFicheroINI_;
            form.colPlantillaForm = colDefiniciones_;
        });
        if (!form.booCrearControles()) ok = false;
        if (ok) {
            step([&] {
                form.mostrar();
                p_booAceptado = form.booAceptar;
                fallidas = form.escriturasFallidas();
            });
        }
        // A value the INI refused would be collected stale: the call fails.
        if (ok && p_booAceptado && !fallidas.empty()) {
            ui::MsgBox(u"No se ha podido escribir la entrada '" + fallidas.front() +
                           u"' en el fichero de parámetros '" + strFicheroINI_ + u"'",
                       ui::vbInformation, kTituloCargarParametros);
            ok = false;
        }
    }
    // Values come from the INI, not from the form, which is already destroyed here; the form's
    // writes must therefore have succeeded first.
    if (p_booAceptado && ok) step([&] { recogerValores(); });
    return ok;
}

bool clsGestorParametros::booValidarParametros(Str& p_strError) {
    p_strError.clear();
    bool error = false;
    // The names are fetched once for all definitions. If that fails the list stays empty, and any
    // printer value is then reported as not existing.
    const std::vector<Str> impresoras = [] {
        std::vector<Str> n;
        rt::resume([&] { n = Impresoras::nombres(); });
        return n;
    }();
    rt::resume([&] {
        for (const rt::Variant& item : *colDefiniciones_) {
            const auto def = definicion(item);
            // Exact comparison: only a capital S makes a parameter mandatory, whereas the type is
            // compared in upper case.
            const bool obligatorio = campo(*def, kObligatorio) == u"S";
            const Str tipo = rt::UCase(rt::Trim(campo(*def, kTipo)));
            const Str control = campo(*def, kControl);
            const Str nombre = campo(*def, kNombre);
            // A parameter never collected counts as empty.
            const Str valor =
                colValoresParametros_->Exists(nombre) ? colValoresParametros_->Item(nombre).toStr() : Str();
            // An optional number may be empty, zero or negative, but not text. A mandatory one
            // must exceed 0, and empty text counts as 0: "7" passes, "0", "-5" and "" fail.
            if (tipo == u"NUM") {
                if (!error && !valor.empty() && !rt::IsNumeric(valor)) {
                    p_strError = u"Error en Fichero de Parámetros. No hay un dato numérico en la entrada '" +
                                 campo(*def, kClave) + u"'";
                    error = true;
                    break;
                }
                if (!error && obligatorio && !(comoNumero(valor) > 0)) {
                    p_strError =
                        u"Error en Fichero de Parámetros. Se espera un valor numérico mayor que 0 en la entrada '" +
                        campo(*def, kEtiqueta) + u"'";
                    error = true;
                    break;
                }
            } else if (tipo == u"TXT") {
                if (obligatorio && valor.empty()) {
                    p_strError = u"Error en Fichero de Parámetros. Se espera un valor en la entrada '" +
                                 campo(*def, kEtiqueta) + u"'";
                    error = true;
                    break;
                }
            }
            // A printer is required whether or not the parameter is mandatory, and its name must
            // equal an installed one exactly. These failures do not end the loop, so a later TXT
            // or PRI failure replaces the message, while the NUM checks are skipped once an error
            // is set.
            if (control == u"PRI") {
                if (rt::Trim(valor).empty()) {
                    p_strError = u"Error en Fichero de Parámetros. Se espera un valor en la entrada '" +
                                 campo(*def, kEtiqueta) + u"'";
                    error = true;
                    continue;
                }
                bool existe = false;
                for (const Str& n : impresoras) existe = existe || n == valor;
                if (!existe) {
                    p_strError = u"Error en Fichero de Parámetros. No existe la impresora '" + valor + u"'";
                    error = true;
                }
            }
        }
    });
    if (!error) p_strError.clear();
    return !error;
}
