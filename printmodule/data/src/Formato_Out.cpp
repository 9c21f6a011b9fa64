/*
 * Builds fixed-width text records from the master data, the reverse of the loading in Formato_In.
 * strGenerar_Registro starts from a blank record of the output layout and, field by field, asks
 * valorCampo for the value, has the layout place it and reports the resulting state. valorCampo
 * undoes what the loading added, the street type before a name and the point in three-plus-three
 * digits, and gives some fields constants. The record number runs through these helpers: 0 asks
 * for main values, and n for sub-item n - 1.
 */
#include "Formato_Out.h"

#include "FuncionesBasicas.h"
#include "RunServices.h"
#include "clsFormato.h"
#include "clsMaestroDatos.h"
#include "clsRegistroFormato.h"
#include "rt/error.h"
#include "rt/number.h"
#include "rt/text.h"
#include "rt/variant.h"
#include "ui/msgbox.h"

namespace Formato_Out {

namespace {

using torvalen::clsCampoFormato;
using torvalen::clsRegistroFormato;
using torvalen::runServices;

constexpr const char16_t* kEtiqueta = u"[FOROUT]";

// Raises run-time error 91 on an empty reference; in strGenerar_Registro that ends the whole
// record.
template <class T>
rt::Ref<T> exigir(rt::Ref<T> objeto) {
    if (!objeto) rt::raise(91);
    return objeto;
}

bool esCampo(const Str& nombre, std::initializer_list<const char16_t*> nombres) {
    for (const char16_t* n : nombres)
        if (nombre == n) return true;
    return false;
}

// Errors trapped by the layouts were dealt with there.
void desarrollo(const Str& texto, const Str& origen = kEtiqueta) {
    rt::Err().Clear();
    runServices().Error_Desarrollo(origen, texto);
}

// States 0 and 30 pass in silence; the other field states up to 80 report the field's name. Errors
// raised while reporting are held here, so the record goes on.
void Informar_Estado_Campo(int16_t estado, const rt::Ref<clsCampoFormato>& campo) {
    rt::resume([&] {
        switch (estado) {
            case 0: case 30: break;
            case 10: case 20: case 40: case 50: case 60: case 70: case 80: desarrollo(campo->strNombre()); break;
            case 100: desarrollo(u"El registro no esta cargado."); break;
            case 110: desarrollo(u"El tipo no existe."); break;
            default: desarrollo(u"Error en ejecucion."); break;
        }
    });
}

// Raises when there is no master data or no item has that counter.
rt::Ref<torvalen::clsDefinicionDato> datoDeContador(int32_t contador) {
    return exigir(exigir(runServices().objMaestroDatos())->objDato_Contador(rt::CInt(static_cast<double>(contador))));
}

// The item's value for the record: its sub-item n - 1 when the record is
// one of several and the item holds values, else its main value.
Str valorDato(const rt::Ref<clsCampoFormato>& campo, int16_t n) {
    rt::Ref<torvalen::clsDefinicionDato> dato = datoDeContador(campo->lngContador());
    // Record 2 takes sub-item 1. An item without values falls back to its main value.
    if (n != 0 && dato->intNumValores() != 0) return dato->strValorSubPartida(static_cast<int16_t>(n - 1));
    return dato->strValor();
}

// The loading keeps a street name as the street type, "/" and the name.
// Only that prefix goes: a name that holds a "/" of its own keeps it, and
// so does a name loaded without a street type.
Str sinTipoDeVia(const rt::Ref<clsRegistroFormato>& registro, const Str& nombreCampo, const Str& valor,
                 int16_t n) {
    // The first four characters name the record, so "002_NOM_VIA" looks for "002_SIGLAS_VIA".
    const Str campoTipo = rt::Left(nombreCampo, 4) + u"SIGLAS_VIA";
    rt::Ref<clsCampoFormato> tipoVia = registro->objCampo_Nom(campoTipo);
    // With no item to read the street type from, the text up to the first "/" is dropped: in
    // "CL/MAYOR" the bar is at position 3 and the name starts at 4.
    if (!tipoVia || tipoVia->lngContador() <= 0) {
        const int32_t barra = rt::InStr(valor, u"/");
        return barra > 0 ? rt::Mid(valor, barra + 1) : valor;
    }
    // Read with the same n as the name, so that both come from the same sub-item.
    const Str tipo = valorDato(tipoVia, n);
    if (FuncionesBasicas::booStrVacio(tipo)) return valor;
    const Str prefijo = tipo + u"/";
    // With type "CL", "CL/A/B" gives "A/B"; a value that does not start with "CL/" is answered
    // whole.
    if (rt::Left(valor, rt::Len(prefijo)) == prefijo) return rt::Mid(valor, rt::Len(prefijo) + 1);
    return valor;
}

// Three-plus-three digits lose their point: 012.345 is written 012345.
Str sinPunto(const Str& v) { return rt::Left(v, 3) + rt::Right(v, 3); }

// The value a field takes, by its name; Null when nothing fills it.
rt::Variant valorCampo(const rt::Ref<clsRegistroFormato>& registro, const rt::Ref<clsCampoFormato>& campo,
                       int16_t n) {
    // The names are tested before the counter, so the fields listed with constants ignore both
    // their item and their default.
    const Str nombre = campo->strNombre();
    if (esCampo(nombre, {u"000_NOM_VIA", u"002_NOM_VIA", u"003_NOM_VIA", u"004_NOM_VIA"}))
        return rt::Variant(sinTipoDeVia(registro, nombre, valorDato(campo, n), n));
    // These take the main value whatever n is.
    if (esCampo(nombre, {u"002_REDUCCION", u"002_TIP", u"002_BONIF"}))
        return rt::Variant(sinPunto(datoDeContador(campo->lngContador())->strValor()));
    // These read the sub-item directly, with no fallback to the main value, so n must start at 1.
    if (esCampo(nombre, {u"003_COEF_PART", u"004_PORCENTAJE"}))
        return rt::Variant(
            sinPunto(datoDeContador(campo->lngContador())->strValorSubPartida(static_cast<int16_t>(n - 1))));
    if (esCampo(nombre, {u"000_LETRA_NIF", u"002_LETRA_NIF", u"003_LETRA_NIF"})) return rt::Variant(Str());
    if (esCampo(nombre, {u"000_COD_MUN", u"000_COD_PROV", u"002_COD_MUN", u"002_COD_PROV", u"003_COD_MUN",
                         u"003_COD_PROV", u"004_COD_MUN", u"004_COD_PROV", u"005_COD_MUN", u"005_COD_PROV",
                         u"999_COD_MUN", u"999_COD_PROV"}))
        return rt::Variant(static_cast<int16_t>(0));
    if (esCampo(nombre, {u"000_FILLER", u"001_FILLER", u"002_FILLER", u"003_FILLER", u"004_FILLER",
                         u"005_FILLER", u"999_FILLER"}))
        return rt::Variant(Str());
    // The one source of Null: a field without a counter whose default is Null.
    if (campo->lngContador() <= 0) return campo->strValor_Defecto();
    return rt::Variant(valorDato(campo, n));
}

}  // namespace

// Answers an empty text when an error ends the record, after showing its description; a partly
// filled record is not returned.
Str strGenerar_Registro(const Str& p_strClave, int16_t p_intNum) {
    return rt::trapLeave<Str>(Str(), [&] {
        rt::Ref<clsRegistroFormato> registro =
            exigir(exigir(runServices().objFormatoSalida())->objRegistro_Clave(p_strClave));
        // The full length is set first, so that columns no field covers stay blank.
        registro->strReg_Activo(rt::Space(registro->lngLongitud()));
        for (const rt::Variant& item : *exigir(registro->colCampos())) {
            rt::Ref<clsCampoFormato> campo = item.objectAs<clsCampoFormato>();
            const rt::Variant valor = valorCampo(registro, campo, p_intNum);
            // Nothing fills the field: it is written empty, an amount as zero.
            const bool nulo = valor.IsNull();
            if (nulo) desarrollo(u" Campo sin tratar, " + campo->strNombre(), Str(kEtiqueta) + u":strGenerar_Registro.");
            // Amounts lose their decimals through strQuitarDecimales, called with 2 to match the
            // two implied decimals that the loading reads. A field must have a type, or the record
            // ends here.
            if (exigir(campo->objTipo())->booTipo_Importe())
                registro->booAlojar_Valor(
                    campo, rt::Variant(runServices().strQuitarDecimales(nulo ? Str() : valor.toStr(), 2)));
            else if (nulo)
                registro->booAlojar_Valor(campo, rt::Variant(Str()));
            else
                registro->booAlojar_Valor(campo, valor);
            // The state is that of the placing just done, so it is read before the next field
            // changes it.
            Informar_Estado_Campo(registro->intEstado(), campo);
        }
        return registro->strReg_Activo();
    }, [](const rt::ErrObject& e) { ui::MsgBox(e.Description, ui::vbInformation, u"Generar Registro"); });
}

}  // namespace Formato_Out
