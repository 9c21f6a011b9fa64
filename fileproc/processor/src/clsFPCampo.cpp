/*
 * Loads, saves and applies one field of a fixed-width record. The field lives in its own INI
 * section, named from the record type's section and the field's number. Its start, length and type
 * then drive the rest: cutting the value out of a record, checking it, and giving it the exact
 * width for a new record. Errors are trapped in each method and shown in a box, so callers see
 * only the answer.
 */
#include "clsFPCampo.h"

#include <functional>

#include "fp_comun.h"
#include "recfmt/ZEV_FINI.h"
#include "rt/number.h"
#include "rt/text.h"
#include "ui/msgbox.h"

namespace recfmt {

using Str = std::u16string;

namespace {
// Builds the error handler for a trap. The title is moved into the handler, so it stays valid
// after the temporary text it came from is gone.
auto caja(Str titulo) {
    return [titulo = std::move(titulo)](const rt::ErrObject& e) {
        ui::MsgBox(e.Description, ui::vbInformation, titulo);
    };
}
}  // namespace

Str clsFPCampo::strClaveCampoINI(const Str& p_strClaveFormato, int32_t p_lngNumero) {
    return p_strClaveFormato + u"_Campo" + fp::numeroSeccion(p_lngNumero);
}

// The number only selects the section; it is not stored in the field. A failed load leaves the
// keys that did convert in place, so the object may then hold a mix of old and new values.
bool clsFPCampo::booCargar(const Str& p_strFichero, const Str& p_strClaveFormatoINI, int32_t p_lngNumero) {
    const Str seccion = strClaveCampoINI(p_strClaveFormatoINI, p_lngNumero);
    bool ok = true;
    // Each key on its own: a value that does not convert keeps the member's
    // earlier value and fails the field, and the next key is still read.
    auto clave = [&](const char16_t* k, const char16_t* defecto, const std::function<void(const Str&)>& poner) {
        Str v = ZEV_FINI::strLeerValorINI(p_strFichero, seccion, k, defecto);
        // The setter runs inside the trap because the conversion happens there; the reading above
        // handles its own errors.
        if (!rt::trapLeave(false, [&] { poner(v); return true; },
                           caja(u"Cargar campo de formato personalizado")))
            ok = false;
    };
    clave(u"NOMBRE", u"", [&](const Str& v) { m_strNombre = v; });
    clave(u"OBLIGATORIO", u"N", [&](const Str& v) { m_booObligatorio = fp::bandera(v); });
    clave(u"CLAVE", u"N", [&](const Str& v) { m_booClave = fp::bandera(v); });
    clave(u"DES_CAS", u"", [&](const Str& v) { m_strDescripcionCAS = v; });
    clave(u"DES_EUS", u"@", [&](const Str& v) { m_strDescripcionEUS = v; });
    clave(u"TIPO", u"TXT", [&](const Str& v) { m_strTipo = v; });
    clave(u"P_INICIAL", u"0", [&](const Str& v) { m_lngPosicionInicial = fp::enteroEstricto(v); });
    clave(u"LONGITUD", u"0", [&](const Str& v) { m_lnglongitud = fp::enteroEstricto(v); });
    clave(u"LMAX", u"0", [&](const Str& v) { m_lngLongitudMaxima = fp::enteroEstricto(v); });
    clave(u"VDEF", u"", [&](const Str& v) { m_strValorDefecto = v; });
    clave(u"IMPORTABLE", u"S", [&](const Str& v) { m_booImportable = fp::bandera(v); });
    clave(u"MODIFICABLE", u"S", [&](const Str& v) { m_booModificable = fp::bandera(v); });
    clave(u"TAG", u"", [&](const Str& v) { m_strTag = v; });
    clave(u"CONTADOR", u"", [&](const Str& v) { m_lngContador = fp::numeroInicial(v); });
    // Must follow the reading of TIPO, since the type decides the form: a VDEF of "007" becomes
    // "7" for "NUM", and "ab" becomes "AB" for "TXT".
    m_strValorDefecto = strValorClave(m_strValorDefecto);
    return ok;
}

bool clsFPCampo::booGuardar(const Str& p_strFichero, const Str& p_strClaveFormato, int32_t p_lngNumero) {
    return rt::trapLeave(
        false,
        [&] {
            fp::Guardado guardado(p_strFichero);
            const Str s = strClaveCampoINI(p_strClaveFormato, p_lngNumero);
            // The number's text may carry a leading blank in the place of the sign; the trim keeps
            // it out of the file.
            auto n = [](int32_t v) { return rt::Trim(rt::StrNum(v)); };
            fp::escribir(p_strFichero, s, u"NOMBRE", m_strNombre);
            fp::escribir(p_strFichero, s, u"OBLIGATORIO", fp::banderaTexto(m_booObligatorio));
            fp::escribir(p_strFichero, s, u"CLAVE", fp::banderaTexto(m_booClave));
            fp::escribir(p_strFichero, s, u"DES_CAS", m_strDescripcionCAS);
            fp::escribir(p_strFichero, s, u"DES_EUS", m_strDescripcionEUS);
            fp::escribir(p_strFichero, s, u"TIPO", m_strTipo);
            fp::escribir(p_strFichero, s, u"P_INICIAL", n(m_lngPosicionInicial));
            fp::escribir(p_strFichero, s, u"LONGITUD", n(m_lnglongitud));
            fp::escribir(p_strFichero, s, u"LMAX", n(m_lngLongitudMaxima));
            fp::escribir(p_strFichero, s, u"VDEF", m_strValorDefecto);
            fp::escribir(p_strFichero, s, u"IMPORTABLE", fp::banderaTexto(m_booImportable));
            fp::escribir(p_strFichero, s, u"MODIFICABLE", fp::banderaTexto(m_booModificable));
            fp::escribir(p_strFichero, s, u"TAG", m_strTag);
            fp::escribir(p_strFichero, s, u"CONTADOR", n(m_lngContador));
            return guardado.terminar(true);
        },
        caja(u"Guardar campo de formato personalizado"));
}

Str clsFPCampo::strExtraerValor(const Str& p_strRegistro) {
    return rt::trapLeave(
        Str(),
        [&] {
            // Positions count from 1. A field with no place or width, or one that starts past the
            // end of the record, has no value.
            if (m_lnglongitud <= 0 || m_lngPosicionInicial <= 0 || rt::Len(p_strRegistro) < m_lngPosicionInicial)
                return Str();
            // A record that ends inside the field gives the part it has: start 5 and length 3 on
            // "ABCDEF" give "EF". The blanks are kept.
            return rt::Mid(p_strRegistro, m_lngPosicionInicial, m_lnglongitud);
        },
        caja(u"Extraer Valor del Campo '" + m_strNombre + u"'."));
}

Str clsFPCampo::strValorClave(const Str& p_strValor) {
    return rt::trapLeave(
        p_strValor,
        [&] {
            // The common form of a value, so that different spellings compare equal: " 05" and "5"
            // both give "5" for "NUM". Types other than these two give the empty text.
            if (m_strTipo == u"NUM") return rt::Trim(rt::StrNum(rt::Val(p_strValor)));
            if (m_strTipo == u"TXT") return rt::UCase(rt::Trim(p_strValor));
            return Str();
        },
        caja(Str()));
}

bool clsFPCampo::booEsNumerico(const Str& p_strValor, Str& p_strDigitos, bool& p_booCero) {
    // Both results are set before the trap, so they are defined even after a failure. The scan
    // stops at the first character that is no digit: "12a3" answers false with "12", and a sign or
    // a blank stops it too. The empty text answers true with the zero flag set.
    p_strDigitos.clear();
    p_booCero = true;
    return rt::trapLeave(
        false,
        [&] {
            for (char16_t c : p_strValor) {
                if (c < u'0' || c > u'9') return false;
                p_strDigitos += c;
                if (c != u'0') p_booCero = false;
            }
            return true;
        },
        caja(u"Comprobar Valor Numérico del Campo '" + m_strNombre + u"'."));
}

bool clsFPCampo::booValidar(const Str& p_strValor, bool& p_booErrorObligatorio, bool& p_booErrorTipo) {
    p_booErrorObligatorio = false;
    p_booErrorTipo = false;
    return rt::trapLeave(
        false,
        [&] {
            bool vacio = false;
            if (m_strTipo == u"NUM") {
                Str digitos;
                bool cero = true;
                if (!booEsNumerico(p_strValor, digitos, cero)) p_booErrorTipo = true;
                // For a number, zero counts as not filled in: "000" in a mandatory field is a
                // missing value, though its type is right. "A12" there sets both flags, because no
                // digit other than 0 was seen before the scan stopped.
                vacio = cero;
            } else if (m_strTipo == u"TXT") {
                // The text is not trimmed here, so one made only of blanks counts as filled in.
                vacio = p_strValor.empty();
            }
            if (m_booObligatorio && vacio) p_booErrorObligatorio = true;
            return !p_booErrorObligatorio && !p_booErrorTipo;
        },
        caja(u"Validar campo: '" + m_strNombre + u"'."));
}

Str clsFPCampo::strObtenerValorSalida(const rt::Ref<rt::Collection>& p_colValores) {
    return rt::trapLeave(
        Str(),
        [&] {
            // Error 91 is the "object variable not set" error; the trap shows it and the answer is
            // the empty text.
            if (!p_colValores) rt::raise(91);
            // A missing value is the empty text.
            const Str clave = rt::UCase(rt::Trim(m_strNombre));
            Str valor;
            rt::resume([&] { valor = rt::Trim(p_colValores->Item(clave).toStr()); });
            if (m_strTipo == u"NUM") {
                Str digitos;
                bool cero = true;
                if (!booEsNumerico(valor, digitos, cero)) {
                    ui::MsgBox(u"Intenta asignar un valor no numérico '" + valor + u"' al campo '" + m_strNombre +
                                   u"'.\r\nEl valor que será asignado será: '" + digitos + u"'",
                               ui::vbInformation, u"Fichero con Formato Personalizado");
                    // The digits before the first wrong character are used: "1A2" goes on as "1",
                    // which a length of 4 turns into "0001".
                    valor = digitos;
                }
                // Numbers are aligned to the right: with length 3, "7" gives "007" and "12345"
                // gives "345", losing its high digits.
                if (rt::Len(valor) < m_lnglongitud) return rt::String(m_lnglongitud - rt::Len(valor), u'0') + valor;
                return rt::Right(valor, m_lnglongitud);
            }
            if (m_strTipo == u"TXT") {
                // Texts are aligned to the left: with length 3, "A" gets two blanks after it and
                // "ABCDE" gives "ABC".
                if (rt::Len(valor) < m_lnglongitud) return valor + rt::Space(m_lnglongitud - rt::Len(valor));
                return rt::Left(valor, m_lnglongitud);
            }
            // For another type the width is not applied, so the caller has to bound what it
            // copies.
            return valor;
        },
        caja(u"Obtener Valor Salida"));
}

void clsFPCampo::ObtenerDatosCampo(const rt::Ref<rt::Collection>& p_colValores) {
    rt::trapLeave(
        0,
        [&] {
            if (!p_colValores) rt::raise(91);
            // The values are added without keys, so a reader knows them only by their order: keep
            // it, and add new ones at the end. The length is given twice, as the third and the
            // tenth value. The collection is not emptied first.
            p_colValores->Add(rt::Variant(m_lngPosicionInicial));
            p_colValores->Add(rt::Variant(lngPosicionFinal()));
            p_colValores->Add(rt::Variant(m_lnglongitud));
            p_colValores->Add(rt::Variant(m_strTipo));
            p_colValores->Add(rt::Variant(m_strValorDefecto));
            p_colValores->Add(rt::Variant(m_strNombre));
            p_colValores->Add(rt::Variant(m_strDescripcionCAS));
            p_colValores->Add(rt::Variant(m_booObligatorio));
            p_colValores->Add(rt::Variant(m_booClave));
            p_colValores->Add(rt::Variant(m_lnglongitud));
            p_colValores->Add(rt::Variant(m_booImportable ? Str() : Str(u"IMPORTACION_OCULTO")));
            return 0;
        },
        caja(u"Obtener Datos Campo"));
}

int32_t clsFPCampo::lngPosicionFinal() const {
    // The sum is what may overflow, as the field's own arithmetic would.
    int64_t suma = int64_t{m_lngPosicionInicial} + m_lnglongitud;
    // Start 5 and length 3 end at 7. The limit is tested before the 1 is taken off, so start
    // 2147483647 with length 1 answers 0 although its end would fit.
    if (suma > INT32_MAX || suma - 1 < INT32_MIN) return 0;
    return static_cast<int32_t>(suma - 1);
}

}  // namespace recfmt
