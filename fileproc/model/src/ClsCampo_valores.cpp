// Values of a field: conversion to the file form, lookups in caller data,
// masters, slices of a record and their verification.
#include <algorithm>
#include <limits>

#include "recfmt/ClsCampo.h"
#include "recfmt/Comun.h"
#include "recfmt/clsInformeErrores.h"
#include "rt/text.h"
#include "rt/number.h"
#include "rt/variant.h"

namespace recfmt {

namespace {
// Converts caller values to the fixed-width file form and reads, replaces and checks the part of a
// record that belongs to a field. The strValorFichero lookups start from the default, try to fetch
// a value by object, counter, position or name, and pass the result to strFormatearValorFichero,
// which converts by class and adds the affixes. In the other direction strExtraerValor cuts a
// slice, which the master loading and the list methods hand on. BooAsignarValor joins both paths
// by writing a converted value into a record. Record operations rely on the positions laid out
// beforehand by booAgregar_LngIni_Campos.
bool digito(char16_t c) { return c >= u'0' && c <= u'9'; }
// Zero or a negative count gives empty text, so padding computed from a width needs no check by
// the caller.
Str ceros(int64_t n) { return n > 0 ? rt::String(n, u'0') : Str(); }
}  // namespace

// ---- Syntax checks ---------------------------------------------------------

bool ClsCampo::booContenidoNumerico(std::u16string_view p_strTexto) { return soloDigitos(p_strTexto); }

// Needs a sign and at least one digit: +5 and -07 pass, 5 and + do not.
bool ClsCampo::booEsNumericoConSigno(std::u16string_view p_strTexto) {
    if (p_strTexto.size() < 2) return false;
    if (p_strTexto[0] != u'+' && p_strTexto[0] != u'-') return false;
    for (size_t i = 1; i < p_strTexto.size(); ++i)
        if (!digito(p_strTexto[i])) return false;
    return true;
}

bool ClsCampo::booEsDecimalConSigno(std::u16string_view p_strTexto, int32_t p_intDecimales) {
    // Place of the point counted from 1: +12.345 has 7 characters, so with 3 decimals the point
    // must be the 4th.
    const int64_t p = static_cast<int64_t>(p_strTexto.size()) - p_intDecimales;
    for (int64_t i = 1; i <= static_cast<int64_t>(p_strTexto.size()); ++i) {
        const char16_t c = p_strTexto[static_cast<size_t>(i - 1)];
        if (i == 1) {
            if (c != u'+' && c != u'-') return false;
        } else if (i == p) {
            if (c != u'.') return false;
        } else if (!digito(c)) {
            return false;
        }
    }
    return true;
}

bool ClsCampo::booEsDecimalSinSigno(std::u16string_view p_strTexto, int32_t p_intDecimales) {
    // Same count without a sign: 12.345 has 6 characters and its point must be the 3rd.
    const int64_t p = static_cast<int64_t>(p_strTexto.size()) - p_intDecimales;
    for (int64_t i = 1; i <= static_cast<int64_t>(p_strTexto.size()); ++i) {
        const char16_t c = p_strTexto[static_cast<size_t>(i - 1)];
        if (i == p) {
            if (c != u'.') return false;
        } else if (!digito(c)) {
            return false;
        }
    }
    return true;
}

// ---- Conversion to the file form ------------------------------------------

Str ClsCampo::strQuitarCerosIzquierda(const Str& p_strTexto) {
    Str t = p_strTexto;
    // Zeros become blanks that Trim removes. Stopping before the last character keeps one digit:
    // 007 gives 7 and 000 gives 0.
    for (size_t i = 0; i + 1 < t.size() && t[i] == u'0'; ++i) t[i] = u' ';
    return rt::Trim(t);
}

Str ClsCampo::strQuitarCerosDerecha(const Str& p_strTexto) {
    Str t = p_strTexto;
    // Mirror of the left version, here the first character is kept: 500 gives 5 and 000 gives 0.
    for (size_t i = t.size(); i >= 2 && t[i - 1] == u'0'; --i) t[i - 1] = u' ';
    return rt::Trim(t);
}

// Splits -012.50 into -, 12 and 5. Empty text is accepted and leaves all three parts empty, which
// the decimal conversion then fills with zeros. On false the parts hold whatever was read so far
// and must not be used.
bool ClsCampo::booDescomponerNumero(const Str& p_strTexto, char16_t p_chrPunto, Str& p_strSigno, Str& p_strEntero,
                                    Str& p_strDecimal) {
    p_strSigno.clear();
    p_strEntero.clear();
    p_strDecimal.clear();
    bool punto = false;
    for (size_t i = 0; i < p_strTexto.size(); ++i) {
        const char16_t c = p_strTexto[i];
        // Digits go to the decimals once the point was seen. A sign counts only at the very start,
        // and a second point, a blank or any other character refuses the text.
        if (digito(c)) {
            (punto ? p_strDecimal : p_strEntero).push_back(c);
        } else if ((c == u'+' || c == u'-') && i == 0) {
            p_strSigno.assign(1, c);
        } else if (c == p_chrPunto && !punto) {
            punto = true;
        } else {
            return false;
        }
    }
    // Stripped so that the length checks count significant digits only: 1.2500 fits two decimals.
    p_strEntero = strQuitarCerosIzquierda(p_strEntero);
    p_strDecimal = strQuitarCerosDerecha(p_strDecimal);
    return true;
}

bool ClsCampo::booFormatearTexto(const Str& v, Str& cuerpo) const {
    const int32_t w = m_intLongCampo;
    cuerpo = rt::Space(std::max(w, 0));
    const Str t = rt::Trim(v);
    // Left-aligned and padded, or cut without a notice: in width 5, "ab" gets three blanks and
    // "abcdefg" becomes "abcde".
    cuerpo = rt::Len(t) < w ? t + rt::Space(w - rt::Len(t)) : rt::Left(t, std::max(w, 0));
    return true;
}

bool ClsCampo::booFormatearNumerico(const Str& v, bool p_booSigno, Str& cuerpo) const {
    const int32_t w = m_intLongCampo;
    if (!p_booSigno) {
        // Preset of zeros in the full width. A refused value returns with it, so the text given
        // back still has the right length.
        cuerpo = ceros(w);
        Str t = rt::Trim(v);
        if (!booEsNumerico(t)) return false;
        // Removing the zeros before the length test lets 0000012 into a field of length 3, as 012.
        t = strQuitarCerosIzquierda(t);
        if (rt::Len(t) > w) return false;
        cuerpo = ceros(w - rt::Len(t)) + t;
        return true;
    }
    cuerpo = w >= 1 ? u"+" + ceros(w - 1) : Str();
    Str t = rt::Trim(v);
    // Blank text counts as zero here, and a number without a sign as positive. The empty case
    // comes first, since the next line looks at the first character.
    if (t.empty()) t = u"+0";
    if (t[0] != u'+' && t[0] != u'-') t = u"+" + t;
    if (!booEsNumericoConSigno(t)) return false;
    const Str signo = t.substr(0, 1);
    const Str digitos = strQuitarCerosIzquierda(t.substr(1));
    t = signo + digitos;
    if (rt::Len(t) > w) return false;
    // The padding goes between sign and digits: -5 in length 4 becomes -005.
    cuerpo = signo + ceros(w - rt::Len(t)) + digitos;
    return true;
}

// Writes d decimals, with a point or, when p_booImplicito is set, without one. In width 8 with
// sign and 3 decimals, -1.5 becomes -001.500; in width 6 without sign and with 2 implicit
// decimals, 12.5 becomes 001250. The real width equals the declared length, because the decimal
// types have no affixes.
bool ClsCampo::booFormatearDecimal(const Str& v, int32_t d, Str& cuerpo, bool p_booSigno, bool p_booImplicito) const {
    const int32_t w = lngLongRealCampo();
    // Room left for integer digits after decimals, sign and point: 8 - 3 - 2 = 3 in the signed
    // case. An implicit point gives its place back: 6 - 2 - 1 + 1 = 4.
    const int32_t n = w - d - (p_booSigno ? 2 : 1) + (p_booImplicito ? 1 : 0);
    const Str signoPreset = p_booSigno ? u"+" : u"";
    if (n < 0) {
        // The width cannot hold sign, point and decimals: no value fits; the
        // preset still fills the width.
        cuerpo = w <= 0 ? Str() : rt::Left(signoPreset + ceros(w), w);
        return false;
    }
    // Zero in the full width; it stays as the result if one of the checks below refuses the value.
    cuerpo = p_booImplicito ? signoPreset + ceros(n + d) : signoPreset + ceros(n) + u"." + ceros(d);
    Str signo, entero, decimal;
    if (!booDescomponerNumero(v, u'.', signo, entero, decimal)) return false;
    // Extra digits are refused and not rounded or cut, on either side of the point.
    if (rt::Len(decimal) > d || rt::Len(entero) > n) return false;
    // A plus is accepted and dropped in an unsigned field; a minus is refused, even before a zero.
    if (!p_booSigno) {
        if (signo == u"-") return false;
        signo.clear();
    } else if (signo.empty()) {
        signo = u"+";
    }
    cuerpo = signo + ceros(n - rt::Len(entero)) + entero + (p_booImplicito ? u"" : u".") + decimal +
             ceros(d - rt::Len(decimal));
    return true;
}

// Returns prefix, body and suffix even when the value is refused; the body is then the preset of
// its conversion. p_booFallo, which may be null, is the way to tell such a preset from a real
// value. For NE+ with length 3, 7 gives *@+007#.
Str ClsCampo::strFormatearValorFichero(const Str& p_strValor, bool* p_booFallo) const {
    Str cuerpo;
    Str v;
    const bool ok = rt::trapLeave(
        false,
        [&] {
            // Tabs and line breaks are dropped before converting, because one inside a value would
            // break up the record line.
            for (char16_t c : p_strValor)
                if (c != u'\t' && c != u'\n' && c != u'\r') v.push_back(c);
            const Str clase = strClaseFormato();
            // Each conversion has its own trap and box title. An error counts as a refused value,
            // so the refusal message follows it where the class has one.
            const auto con = [&](const char16_t* titulo, auto&& conversion) {
                return rt::trapLeave(false, conversion, [&](const rt::ErrObject&) { cajaError(titulo); });
            };
            bool bien = false;
            Str mensaje;
            if (clase == u"FTO_TXT") {
                bien = con(u"Formatear Valor Texto", [&] { return booFormatearTexto(v, cuerpo); });
            } else if (clase == u"FTO_NUM" || clase == u"FTO_NUM+-") {
                const bool signo = clase == u"FTO_NUM+-";
                bien = con(u"Formatear Valor Numerico", [&] { return booFormatearNumerico(v, signo, cuerpo); });
                mensaje = signo ? u"Intenta asignar un valor no numérico con signo '"
                                : u"Intenta asignar un valor no numérico '";
                mensaje += v + u"' en un campo numérico '" + m_strNombreCampo + u"'";
            } else {
                // The remaining classes are decimals: DEC3 ones are written with a point, CENT
                // ones without. FTO_CENT and FTO_CENT+- have two decimals, the others three.
                const bool dec3 = clase == u"FTO_DEC3" || clase == u"FTO_DEC3+";
                const bool signo = clase == u"FTO_DEC3" || clase == u"FTO_CENT+-" || clase == u"FTO_CENT3+-";
                const int32_t d = (clase == u"FTO_CENT" || clase == u"FTO_CENT+-") ? 2 : 3;
                bien = con(u"Formatear Valor Decimal",
                           [&] { return booFormatearDecimal(v, d, cuerpo, signo, !dec3); });
                if (dec3)
                    mensaje = u"Intenta asignar un valor no numérico con 3 decimales '" + v +
                              u"' en un campo numérico '" + m_strNombreCampo + u"'";
                else
                    mensaje = u"Intenta asignar un valor incorrecto '" + v + u"' en el campo '" + m_strNombreCampo +
                              u"'";
            }
            // Text has no message, since its conversion refuses nothing.
            if (!bien && !mensaje.empty()) cajaMensaje(mensaje, u"Formatear Valor Fichero");
            return bien;
        },
        [](const rt::ErrObject&) { cajaError(u"Formatear Valor"); });
    if (p_booFallo) *p_booFallo = !ok;
    return strPrefijoCampo() + cuerpo + strSufijoCampo();
}

// ---- Lookups in caller data ------------------------------------------------

void ClsCampo::avisoObligatorio(const Str& p_strTitulo) const {
    cajaMensaje(u"El campo " + m_strNombreCampo + u"es obligatorio. No tiene valor", p_strTitulo);
}

Str ClsCampo::strValorFichero_ValDefect(bool& p_booFallo) const {
    return strFormatearValorFichero(strValorPorDefecto(), &p_booFallo);
}

// A field with neither object nor property takes its default without complaint. A failed lookup
// shows boxes but still returns the formatted default; p_booFallo reports the conversion alone,
// not the lookup.
Str ClsCampo::strValorFichero_PorObjetoyPropiedad(rt::Collection& p_Datos, bool& p_booFallo) const {
    Str v = strValorPorDefecto();
    if (!(m_strObjeto.empty() && m_strPropiedad.empty())) {
        bool marcado = false;
        if (!rt::resume([&] {
                // Two levels: the object's collection under its name, then the property in it, the
                // shape that booCargar_Maestro builds for MAO.
                const auto objeto = p_Datos.Item(m_strObjeto).objectAs<rt::Collection>();
                if (!objeto) rt::raise(91);
                v = objeto->Item(m_strPropiedad).toStr();
            })) {
            cajaError(u"Valor Fichero");
            marcado = true;
        }
        if (!booCumpleObligatorio(v)) {
            avisoObligatorio(u"Carga Maestro");
            marcado = true;
        }
        if (marcado)
            cajaMensaje(u"No se encuentra la propiedad '" + m_strPropiedad + u"' en el objeto '" + m_strObjeto + u"'.",
                        u"Valor Fichero");
    }
    return strFormatearValorFichero(v, &p_booFallo);
}

Str ClsCampo::strValorFichero_PorContador(rt::Collection& p_Datos, bool& p_booFallo) const {
    Str v = strValorPorDefecto();
    if (m_lngContador != 0) {
        // The same key that booCargar_Maestro gives an entry for MAC: counter 12 is looked up as
        // K_12.
        const Str clave = u"K_" + texto(m_lngContador);
        bool marcado = !rt::resume([&] {
            if (!p_Datos.Exists(clave)) rt::raise(5);
            v = p_Datos.Item(clave).toStr();
        });
        if (!booCumpleObligatorio(v)) {
            avisoObligatorio(u"Carga Maestro");
            marcado = true;
        }
        if (marcado)
            cajaMensaje(u"No se encuentra el contador '" + texto(m_lngContador) + u"' en el objeto '" + m_strObjeto +
                            u"'.",
                        u"Valor Fichero");
    }
    return strFormatearValorFichero(v, &p_booFallo);
}

Str ClsCampo::strValorFichero_Col(rt::Collection& p_Dato, int16_t p_intNum, bool& p_booFallo) const {
    Str v = strValorPorDefecto();
    // A missing position is accepted in silence and leaves the default in v; only an empty
    // mandatory value brings a box.
    rt::resume([&] { v = p_Dato.Item(int32_t{p_intNum}).toStr(); });
    if (!booCumpleObligatorio(v)) avisoObligatorio(u"Carga Maestro");
    return strFormatearValorFichero(v, &p_booFallo);
}

Str ClsCampo::strValorFichero_PorNombre(rt::Collection& p_Datos, bool& p_booFallo) const {
    Str v = strValorPorDefecto();
    bool marcado = false;
    // An empty collection means that no data was given, and the default is used. Once there are
    // entries, a missing name is reported.
    if (p_Datos.Count() > 0 && !rt::resume([&] { v = p_Datos.Item(rt::Trim(m_strNombreCampo)).toStr(); })) {
        cajaError(u"Valor Fichero");
        marcado = true;
    }
    if (!booCumpleObligatorio(v)) {
        avisoObligatorio(u"Carga Maestro");
        marcado = true;
    }
    if (marcado)
        cajaMensaje(u"No se encuentra el Campo '" + m_strNombreCampo + u"' en el objeto '" + m_strObjeto + u"'.",
                    u"Valor Fichero");
    return strFormatearValorFichero(v, &p_booFallo);
}

// This and the four overloads below drop the failure flag. Their callers see a refused value only
// through its box and get the preset text.
Str ClsCampo::strValorFichero_PorObjetoyPropiedad(rt::Collection& p_Datos) const {
    bool fallo = false;
    return strValorFichero_PorObjetoyPropiedad(p_Datos, fallo);
}
Str ClsCampo::strValorFichero_PorContador(rt::Collection& p_Datos) const {
    bool fallo = false;
    return strValorFichero_PorContador(p_Datos, fallo);
}
Str ClsCampo::strValorFichero_Col(rt::Collection& p_Dato, int16_t p_intNum) const {
    bool fallo = false;
    return strValorFichero_Col(p_Dato, p_intNum, fallo);
}
Str ClsCampo::strValorFichero_ValDefect() const {
    bool fallo = false;
    return strValorFichero_ValDefect(fallo);
}
Str ClsCampo::strValorFichero_PorNombre(rt::Collection& p_Datos) const {
    bool fallo = false;
    return strValorFichero_PorNombre(p_Datos, fallo);
}

// ---- Masters ---------------------------------------------------------------

void ClsCampo::AgregarObjetoMaestro(rt::Collection& p_Maestro) const {
    // Created by the first field that needs it and then shared, so fields of the same object
    // collect in one entry.
    if (!p_Maestro.Exists(m_strObjeto)) p_Maestro.Add(rt::Variant(rt::makeRef<rt::Collection>()), m_strObjeto);
}

// MAO groups slices by object and property, MAP appends one keyed triple per field, MAC stores by
// counter. A field without the names or counter its code needs, or another code, adds nothing and
// still returns true.
bool ClsCampo::booCargar_Maestro(const Str& p_strRegistro, int16_t p_intFila, rt::Collection& p_Maestro,
                                 const Str& p_strMa) const {
    return rt::trapLeave(
        false,
        [&] {
            const Str tramoRegistro = strExtraerValor(p_strRegistro, p_intFila);
            const bool nombres = !m_strObjeto.empty() && !m_strPropiedad.empty();
            if (p_strMa == u"MAO" && nombres) {
                AgregarObjetoMaestro(p_Maestro);
                const auto objeto = p_Maestro.Item(m_strObjeto).objectAs<rt::Collection>();
                if (!objeto) rt::raise(91);
                objeto->Add(rt::Variant(tramoRegistro), m_strPropiedad);
            } else if (p_strMa == u"MAP" && nombres) {
                auto entrada = rt::makeRef<rt::Collection>();
                entrada->Add(rt::Variant(m_strObjeto), Str(u"OBJETO"));
                entrada->Add(rt::Variant(m_strPropiedad), Str(u"PROPIEDAD"));
                entrada->Add(rt::Variant(tramoRegistro), Str(u"VALOR"));
                // Added without a key, so the same object and property may occur again, for
                // instance in several rows of a table.
                p_Maestro.Add(rt::Variant(entrada));
            } else if (p_strMa == u"MAC" && m_lngContador != 0) {
                p_Maestro.Add(rt::Variant(tramoRegistro), u"K_" + texto(m_lngContador));
            }
            return true;
        },
        [](const rt::ErrObject&) { cajaError(u"Carga Maestro"); });
}

// p_strObjeto carries the last object listed from one call to the next. A heading of three lines
// is added only when it changes, so fields of one object should be listed together. A field
// without object or property counts as done.
bool ClsCampo::booLstbox_Maestro(rt::Collection& p_Datos, rt::Collection& p_colLst, Str& p_strObjeto) const {
    if (m_strObjeto.empty() || m_strPropiedad.empty()) return true;
    return rt::trapLeave(
        false,
        [&] {
            if (p_strObjeto != m_strObjeto) {
                p_colLst.Add(rt::Variant(Str(u" ")));
                p_colLst.Add(rt::Variant(u"    Objeto: " + m_strObjeto));
                p_colLst.Add(rt::Variant(Str(u" ")));
                p_strObjeto = m_strObjeto;
            }
            // An empty master brings a box but not a false result, and the heading above may
            // already have been added.
            if (p_Datos.Count() >= 1) {
                const auto objeto = p_Datos.Item(m_strObjeto).objectAs<rt::Collection>();
                if (!objeto) rt::raise(91);
                // Listing reads the master and leaves it whole for the caller.
                p_colLst.Add(rt::Variant(u"    Propiedad  " + m_strPropiedad + u" " + objeto->Item(m_strPropiedad).toStr()));
            } else {
                cajaMensaje(u"La colección esta incompleta ,faltan datos", u"Carga de Listbox");
            }
            return true;
        },
        [](const rt::ErrObject&) { cajaError(u"Carga de Listbox"); });
}

// ---- Slices of a record ----------------------------------------------------

Str ClsCampo::tramo(const Str& p_strRegistro, int64_t p_lngInicio) const {
    // Copies the view, so the text stays valid when the record changes or goes away.
    return Str(vistaTramo(p_strRegistro, p_lngInicio));
}

bool ClsCampo::booCoincideCiegoEnTabla(const Str& p_strRegistro) const {
    // Both sides are upper-cased and trimmed, so a slice "abc  " matches the blind value ABC.
    return rt::UCase(rt::Trim(strExtraerValor(p_strRegistro, 0))) == m_strCiegoClave;
}

// Returns empty text if anything raises. A row below 1 in a table shows the box of
// lngPosicionInicial on the way.
Str ClsCampo::strExtraerValor(const Str& p_strRegistro, int16_t p_intFila) const {
    return rt::trapLeave(Str(), [&] { return tramo(p_strRegistro, lngPosicionInicial(p_intFila)); });
}

// Rebuilds the record as head, value and tail. In AAABBBCCC, a field at 4 with width 3 takes xyz
// to give AAAxyzCCC. The value is inserted as it comes, so it must have the real width or the
// fields after it shift.
bool ClsCampo::booReemplazarTramo(Str& p_strRegistro, const Str& p_strValor, int32_t p_lngFila) const {
    const int32_t inicio = lngPosicionInicial(p_lngFila);
    // Fields of negative width can push a start below 1: no slice there.
    if (inicio < 1) return false;
    const int64_t fin = int64_t{inicio} + std::max(lngLongRealCampo(), 0);
    const size_t largo = p_strRegistro.size();
    const Str cabeza = p_strRegistro.substr(0, std::min<size_t>(static_cast<size_t>(std::max(inicio - 1, 0)), largo));
    // A record that ends before or inside the field has no tail; without this test substr would
    // throw for a start past the end.
    const Str cola = fin <= static_cast<int64_t>(largo) ? p_strRegistro.substr(static_cast<size_t>(fin - 1)) : Str();
    p_strRegistro = cabeza + p_strValor + cola;
    return true;
}

bool ClsCampo::BooAsignarValor(Str& p_strRegistro, const Str& p_strValor, int16_t p_intFila) const {
    return rt::trapLeave(
        false,
        [&] {
            // Checked before the conversion, so that a missing row gives one box and the value is
            // not judged at all.
            if (m_booEnTabla && p_intFila < 1) {
                avisoFila();
                return false;
            }
            bool fallo = false;
            const Str valor = strFormatearValorFichero(p_strValor, &fallo);
            // A value the class rejects is not replaced by zeros in silence:
            // the record stays as it was and the caller learns of it.
            if (fallo) return false;
            return booReemplazarTramo(p_strRegistro, valor, p_intFila);
        },
        [](const rt::ErrObject&) { cajaError(u"Asignar Valor"); });
}

bool ClsCampo::booLlenarColeccion(const Str& p_strRegistro, int16_t p_intFila, rt::Collection& p_Datos) const {
    return rt::trapLeave(
        false,
        [&] {
            const Str s = strExtraerValor(p_strRegistro, p_intFila);
            // A mandatory field with an empty slice adds nothing and returns false, so the
            // caller's list is one entry short in that case.
            if (!booCumpleObligatorio(s)) {
                avisoObligatorio(u"Carga Maestro");
                return false;
            }
            p_Datos.Add(rt::Variant(s));
            return true;
        },
        [](const rt::ErrObject&) { cajaError(u"Llenar_COL"); });
}

bool ClsCampo::booFTO_CamposValoresCOL(const Str& p_strRegistro, int16_t p_intFila, rt::Collection& p_Datos) const {
    return rt::trapLeave(
        false,
        [&] {
            const Str s = strExtraerValor(p_strRegistro, p_intFila);
            // Row cells get the row number after the name, which tells them apart: field PRECIO in
            // row 2 is listed as PRECIO2, and row 0 leaves the name bare.
            const Str nombre = m_strNombreCampo + (p_intFila != 0 ? texto(p_intFila) : Str());
            if (!booCumpleObligatorio(s)) {
                avisoObligatorio(u"Carga Maestro Campos Valores");
                return false;
            }
            auto par = rt::makeRef<rt::Collection>();
            par->Add(rt::Variant(nombre), Str(u"CAMPO"));
            par->Add(rt::Variant(s), Str(u"VALOR"));
            p_Datos.Add(rt::Variant(par));
            return true;
        },
        [](const rt::ErrObject&) { cajaError(u"FTO CamposValoresCOL"); });
}

// Runs every check even after a finding, so one pass reports all that is wrong with the field. The
// result is false after a finding or a raised error. The report object is optional; p_Errores gets
// the texts in any case.
bool ClsCampo::booVerificarRegistro(const Str& p_strRegistro, int32_t p_lngFila, rt::Collection& p_Errores,
                                    clsInformeErrores* p_objInforme) {
    bool limpio = true;
    // An error in one check shows a box and spoils the result, but the checks after it still run.
    const auto paso = [&](auto&& cuerpo) {
        if (!rt::resume(cuerpo)) {
            cajaError(u"Verificar Registro_Campo");
            limpio = false;
        }
    };
    // Views into the record: texts are built only for a finding.
    int32_t inicio = 0;
    // They point into p_strRegistro, which must not change during the checks. If cutting the slice
    // raises, both stay empty and the later checks see an empty field.
    std::u16string_view s, v;
    paso([&] {
        inicio = m_booEnTabla ? lngPosicionInicial(p_lngFila) : m_lngPosicionInicial;
        s = vistaTramo(p_strRegistro, inicio);
        v = valorDeTramo(s);
    });
    const auto pos = [&] { return texto(inicio); };
    // The flag falls before the texts are added, so the result is false even if adding them
    // raises. Code 1 marks a missing value, 2 wrong content, 3 a wrong prefix or suffix.
    const auto hallazgo = [&](const Str& textoError, int32_t codigo, std::u16string_view valor, const char16_t* nota) {
        limpio = false;
        p_Errores.Add(rt::Variant(textoError));
        if (p_objInforme) p_objInforme->AgregarNota(*this, p_lngFila, Str(valor), codigo, nota, u"@");
    };
    paso([&] {
        if (faltaObligatorio(s))
            hallazgo(u"El campo " + m_strNombreCampo + u"es obligatorio." + u" " + u"No tiene valor.", 1, s,
                     u"Falta dato obligatorio");
    });
    // Types without a prefix skip the test; the suffix below is handled the same way.
    if (!m_vistaPrefijo.empty())
        paso([&] {
            if (prefijoErroneo(s))
                hallazgo(u"El prefijo de campo no es correcto " + m_strNombreCampo + u" " + pos(), 3, v,
                         u"El prefijo del campo no es correcto");
        });
    if (!m_vistaSufijo.empty())
        paso([&] {
            if (sufijoErroneo(s))
                hallazgo(u"El sufijo de campo no es correcto " + m_strNombreCampo + u" " + pos(), 3, v,
                         u"El sufijo del campo no es correcto");
        });
    paso([&] {
        if (m_clase == Clase::Desconocida) {
            // An unknown type has no checks, only its box.
            strClaseFormato();
            return;
        }
        // contenidoErroneo makes the decision from the value without affixes; the switch merely
        // chooses the wording for the class.
        if (!contenidoErroneo(v)) return;
        switch (m_clase) {
        case Clase::Num:
            hallazgo(u"Contenido Alfanumerico en un Campo numérico " + m_strNombreCampo + u" " + pos(), 2, v,
                     u"Contenido incorrecto en campo numérico");
            break;
        case Clase::NumSigno:
            hallazgo(u"Contenido Erroneo en un Campo numérico con signo" + m_strNombreCampo + u" " + pos(), 2, v,
                     u"Contenido incorrecto en campo numérico con signo");
            break;
        case Clase::Dec3:
            hallazgo(u"Contenido Erroneo en un Campo numérico con 3 decimales" + m_strNombreCampo + u" " + pos(), 2,
                     v, u"Contenido incorrecto en campo numérico con 3 decimales");
            break;
        case Clase::Dec3SinSigno:
            hallazgo(u"Contenido Erroneo en un Campo numérico con 3 decimales" + m_strNombreCampo + u" " + pos(), 2,
                     v, u"Contenido incorrecto en campo numérico con 3 decimales sin signo");
            break;
        // Text and the CENT classes share Otra and get no content finding here.
        case Clase::Desconocida:
        case Clase::Otra: break;
        }
    });
    return limpio;
}

}  // namespace recfmt
