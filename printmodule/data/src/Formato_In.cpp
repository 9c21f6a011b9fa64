/*
 * Turns fixed-width text records into values of the master data. booCargar_Registro takes a whole
 * record: it completes the line from the field defaults, makes it the active record of the input
 * layout, then extracts and adjusts each field and hands it to booCargar_Dato, which converts
 * amounts and dates and stores them in the item with the field's counter. booCargar_Subpartidas
 * does the same for one of several like records, storing under a sub-item and demanding the exact
 * record length. Street names depend on the field order, because the street type read earlier is
 * kept and put before the name that follows. The layout and the master data come from runServices,
 * so both must be available before a call.
 */
#include "Formato_In.h"

#include "FuncionesBasicas.h"
#include "RunServices.h"
#include "clsFormato.h"
#include "clsMaestroDatos.h"
#include "clsRegistroFormato.h"
#include "clsValFecha.h"
#include "rt/error.h"
#include "rt/number.h"
#include "rt/text.h"
#include "ui/msgbox.h"

namespace Formato_In {

namespace {

using torvalen::clsCampoFormato;
using torvalen::clsRegistroFormato;
using torvalen::runServices;

constexpr const char16_t* kEtiqueta = u"[FORIN01]";

// Answers the object itself, or raises run-time error 91 when the reference is empty, so that
// chained calls end in the nearest trap instead of using a null reference.
template <class T>
rt::Ref<T> exigir(rt::Ref<T> objeto) {
    if (!objeto) rt::raise(91);
    return objeto;
}

// Raises both when there is no input layout and when the layout has no record under the key.
rt::Ref<clsRegistroFormato> registroEntrada(const Str& clave) {
    return exigir(exigir(runServices().objFormato())->objRegistro_Clave(clave));
}

rt::Ref<torvalen::clsMaestroDatos> maestro() { return exigir(runServices().objMaestroDatos()); }

void informarEjecucion(const char16_t* operacion) { runServices().Error_Ejecucion(Str(kEtiqueta) + operacion); }

// Errors trapped by the layouts were dealt with there; what is reported now
// is the message itself.
void desarrollo(const Str& origen, const Str& texto) {
    rt::Err().Clear();
    runServices().Error_Desarrollo(origen, texto);
}

// The kinds whose unfilled columns become zeros in the template; other fields get blanks.
bool esNumero(const torvalen::clsTipoDato& tipo) {
    return tipo.booTipo_Importe() || tipo.booTipo_NumDecimal() || tipo.booTipo_NumEntero() ||
           tipo.booTipo_Porcentaje();
}

// The template of the layout: each field's default or fixed value, fitted to
// the field, else zeros for numbers and blanks; the line overwrites it from
// column 1 with its trailing blanks removed.
Str strSuperponer_Registro(const rt::Ref<rt::Collection>& campos, const Str& linea) {
    return rt::trapLeave<Str>(Str(), [&] {
        Str plantilla;
        // Widths are simply added up in collection order, so the template matches the record only
        // if the fields are listed by column and leave no gaps.
        for (const rt::Variant& item : *exigir(campos)) {
            rt::Ref<clsCampoFormato> campo = item.objectAs<clsCampoFormato>();
            const rt::Variant defecto = campo->strValor_Defecto();
            // A Null or empty default becomes "" here, so it takes the same path as a blank one.
            const Str d = (defecto.IsNull() || defecto.IsEmpty()) ? Str() : defecto.toStr();
            const int32_t ancho = campo->lngPos_fin() - campo->lngPos_ini() + 1;
            if (!rt::Trim(d).empty()) {
                // A default narrower or wider than its field would move every
                // later field.
                plantilla += ancho > 0 ? FuncionesBasicas::strAlinCadenaIzq(d, static_cast<int16_t>(ancho)) : Str();
            } else if (ancho > 0) {
                // A field without a type is filled with blanks, not refused.
                const rt::Ref<torvalen::clsTipoDato> tipo = campo->objTipo();
                plantilla += rt::String(ancho, tipo && esNumero(*tipo) ? u'0' : u' ');
            }
        }
        // With a three-digit number and a two-character text, the template is "000  "; the line
        // "7" replaces its first column and gives "700  ". A line longer than the template is kept
        // whole, as the template is first widened to it.
        const Str corta = rt::RTrim(linea);
        if (plantilla.size() < corta.size()) plantilla.resize(corta.size(), u' ');
        return corta + plantilla.substr(corta.size());
    }, [](const rt::ErrObject& e) { ui::MsgBox(e.Description, ui::vbInformation, u"Superponer Registro"); });
}

// Reports the state of a checked field; true when the logical error was
// grave.
bool booTratar_Estado_Campo(int16_t estado, const rt::Ref<clsCampoFormato>& campo) {
    // Stays false for the silent states, the developer messages and negative states; only
    // booError_Logico can turn it true.
    bool grave = false;
    rt::resume([&] {
        auto logico = [&](const char16_t* clave) {
            grave = runServices().booError_Logico(clave, rt::UCase(campo->strDescripcion()), std::nullopt);
        };
        switch (estado) {
            case 0: case 10: case 30: case 70: case 80: break;
            case 20: logico(u"G8"); break;
            case 40: case 50: logico(u"G9"); break;
            case 60: logico(u"G10"); break;
            case 100: desarrollo(u"[Error Desarrollo]", u"El registro no esta cargado"); break;
            case 110: desarrollo(u"[Error Desarrollo]", u"El tipo de dato no existe"); break;
            default:
                if (estado > 0) logico(u"G3");
                break;
        }
    });
    return grave;
}

// Exact comparison, case included.
bool esCampo(const Str& nombre, std::initializer_list<const char16_t*> nombres) {
    for (const char16_t* n : nombres)
        if (nombre == n) return true;
    return false;
}

// Three-plus-three digits: 012345 is kept as 012.345.
Str conPunto(const Str& v) { return rt::Left(v, 3) + u"." + rt::Right(v, 3); }

void guardarMarca(const Str& nombre, const Str& marca, std::optional<int16_t> subPartida,
                  const char16_t* operacion) {
    // Without a sub-item the mark goes to sub-item 0. A failure is reported here and does not
    // reach the caller, so callers cannot tell whether the mark was stored.
    const bool hecho = rt::resume([&] {
        exigir(maestro()->objDato_Nombre(nombre))->booAddValor(marca, subPartida.value_or(0));
    });
    if (!hecho) informarEjecucion(operacion);
}

}  // namespace

// p_strLinea is also an output: on return it holds the completed line. The result turns false when
// a step raises an error or a logical error is grave, yet the remaining fields are still loaded.
bool booCargar_Registro(const Str& p_strClave, Str& p_strLinea) {
    bool respuesta = true;
    // Each step that fails is reported and the load goes on with the next.
    auto paso = [&](auto&& cuerpo) {
        if (!rt::resume(cuerpo)) {
            informarEjecucion(u"booCargar_Registro");
            respuesta = false;
        }
    };

    rt::Ref<clsRegistroFormato> registro;
    paso([&] { registro = registroEntrada(p_strClave); });
    // Only a line that is too long is refused, since a shorter one is completed below. Nothing is
    // loaded in this case, but the answer is false only if G7 is grave.
    if (!registro || rt::Len(p_strLinea) > registro->lngLongitud()) {
        if (runServices().booError_Logico(u"G7", std::nullopt, std::nullopt)) respuesta = false;
        return respuesta;
    }

    paso([&] {
        p_strLinea = strSuperponer_Registro(registro->colCampos(), p_strLinea);
        registro->strReg_Activo(p_strLinea);
    });

    // Lives across the loop: set by a SIGLAS_VIA field and used by the NOM_VIA field after it.
    Str prefijo;
    rt::Ref<rt::Collection> campos;
    paso([&] { campos = exigir(registro->colCampos()); });
    if (!campos) return respuesta;
    for (const rt::Variant& item : *campos) {
        rt::Ref<clsCampoFormato> campo;
        Str valor;
        paso([&] { campo = item.objectAs<clsCampoFormato>(); });
        if (!campo) continue;
        paso([&] { valor = registro->strExtraer_objCampo(campo); });
        // The state belongs to the record, so it is read straight after this field's extraction
        // and before the next one.
        paso([&] {
            if (booTratar_Estado_Campo(registro->intEstado(), campo)) respuesta = false;
        });
        const Str nombre = campo->strNombre();
        paso([&] {
            // Stores a fixed text in OFI_LIQ whatever the field contains; the field's own value
            // still goes through the general store below.
            if (nombre == u"000_DESTINO") {
                exigir(maestro()->objDato_Nombre(u"OFI_LIQ"))->booAddValor(u"VARNEO");
            } else if (esCampo(nombre, {u"000_SIGLAS_VIA", u"002_SIGLAS_VIA"})) {
                // "CL" gives "CL/", and a following "MAYOR" is stored as "CL/MAYOR". A blank type
                // clears the prefix, so that one address does not inherit the type of another.
                prefijo = FuncionesBasicas::booStrVacio(valor) ? Str() : valor + u"/";
            } else if (esCampo(nombre, {u"000_NOM_VIA", u"002_NOM_VIA"})) {
                if (!FuncionesBasicas::booStrVacio(valor)) valor = prefijo + rt::Trim(valor);
            } else if (esCampo(nombre, {u"002_REDUCCION", u"002_TIP", u"002_BONIF"})) {
                valor = conPunto(valor);
            }
        });
        // Empty fields and fields without a positive counter are not stored. booCargar_Dato
        // reports its own errors, and its answer is not used here.
        paso([&] {
            if (!campo->booEsta_Vacio() && campo->lngContador() > 0) booCargar_Dato(campo, valor);
        });
    }
    return respuesta;
}

// p_intNum counts from 1 and its values go to sub-item p_intNum - 1, so the first record fills
// sub-item 0. One trap covers the whole loop: the first error ends the record with false, and the
// fields stored before it stay.
bool booCargar_Subpartidas(Str& p_strLinea, const Str& p_strClave, int16_t p_intNum) {
    return rt::trapLeave(false, [&] {
        rt::Ref<clsRegistroFormato> registro = registroEntrada(p_strClave);
        // No template is applied here, so a short line is refused as well as a long one; the
        // answer is true when G7 is not grave.
        if (rt::Len(p_strLinea) != registro->lngLongitud())
            return !runServices().booError_Logico(u"G7", std::nullopt, std::nullopt);
        registro->strReg_Activo(p_strLinea);
        Str prefijo;
        for (const rt::Variant& item : *exigir(registro->colCampos())) {
            rt::Ref<clsCampoFormato> campo = item.objectAs<clsCampoFormato>();
            Str valor = registro->strExtraer_objCampo(campo);
            const Str nombre = campo->strNombre();
            if (esCampo(nombre, {u"003_SIGLAS_VIA", u"004_SIGLAS_VIA"})) {
                prefijo = FuncionesBasicas::booStrVacio(valor) ? Str() : valor + u"/";
            } else if (esCampo(nombre, {u"003_NOM_VIA", u"004_NOM_VIA"})) {
                if (!FuncionesBasicas::booStrVacio(valor)) valor = prefijo + rt::Trim(valor);
            } else if (esCampo(nombre, {u"003_COEF_PART", u"004_PORCENTAJE"})) {
                valor = conPunto(valor);
            }
            if (!campo->booEsta_Vacio() && campo->lngContador() > 0)
                booCargar_Dato(campo, valor, static_cast<int16_t>(p_intNum - 1));
        }
        return true;
    }, [](const rt::ErrObject&) { informarEjecucion(u"booCargar_Subpartidas"); });
}

// Expects the raw text of the record, except for fields the callers have already adjusted.
bool booCargar_Dato(const rt::Ref<clsCampoFormato>& p_objCampo, const Str& p_strValor,
                    std::optional<int16_t> p_intSubPartida) {
    return rt::trapLeave(false, [&] {
        // With no counter there is no item to store into, so the answer only tells whether the
        // field is empty.
        if (p_objCampo->lngContador() <= 0) return p_objCampo->booEs_Vacio();
        Str valor = p_strValor;
        const rt::Ref<torvalen::clsTipoDato> tipo = exigir(p_objCampo->objTipo());
        if (tipo->booTipo_Importe()) {
            // Records carry amounts as digits with two implied decimals,
            // however narrow the field.
            if (rt::Len(valor) > 2) {
                // "12345" becomes "123.45".
                valor = rt::Left(valor, rt::Len(valor) - 2) + u"." + rt::Right(valor, 2);
            } else if (!valor.empty() && valor.find_first_not_of(u"0123456789") == Str::npos) {
                // "5" becomes "0.05" and "12" becomes "0.12". The digit test leaves a short value
                // with other characters as it came.
                valor = u"0." + rt::Right(u"0" + valor, 2);
            }
        } else if (tipo->booTipo_Fecha_AAAAMMDD()) {
            torvalen::clsValFecha fecha;
            fecha.strFormato(u"AAAAMMDD");
            fecha.strValor(valor);
            // Only a real date is turned round: 20040231 read day first
            // would be another wrong date, not the value given.
            if (fecha.booVal_Correcto()) valor = fecha.strFecha_ddmmaaaa();
        }
        rt::Ref<torvalen::clsDefinicionDato> dato =
            exigir(maestro()->objDato_Contador(rt::CInt(static_cast<double>(p_objCampo->lngContador()))));
        // Without a sub-item the choice is left to booAddValor's own default.
        if (p_intSubPartida)
            dato->booAddValor(valor, *p_intSubPartida);
        else
            dato->booAddValor(valor);
        return true;
    }, [](const rt::ErrObject&) { informarEjecucion(u"booCargar_Dato"); });
}

void MarcarCheck(const Str& p_strNombre, std::optional<int16_t> p_intSubPartida) {
    guardarMarca(p_strNombre, u"X", p_intSubPartida, u"MarcarCheck");
}

// Stores one blank, not an empty text.
void DesmarcarCheck(const Str& p_strNombre, std::optional<int16_t> p_intSubPartida) {
    guardarMarca(p_strNombre, u" ", p_intSubPartida, u"DesmarcarCheck");
}

}  // namespace Formato_In
