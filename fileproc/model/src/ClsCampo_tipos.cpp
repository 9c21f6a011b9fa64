// Type codes, formatting classes, prefixes, suffixes and defaults; the
// definition, its validation, positions and the rows the field writes.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <limits>

#include "recfmt/ClsCampo.h"
#include "recfmt/Comun.h"
#include "recfmt/ModFunction.h"
#include "rt/number.h"
#include "rt/variant.h"
#include "ui/msgbox.h"

namespace recfmt {

namespace {

// Maps a type code to a formatting class, a prefix and a suffix, and builds the definition side of
// a field on that lookup. Reading the properties also has fijarTipo cache the class and the
// affixes, and lngLongRealCampo gets the full width from them. booAgregar_LngIni_Campos uses that
// width to lay fields out one after another, so it must run once the definition is set; inicioFila
// derives row positions from what it stored. For saving, the field turns itself into a keyed
// collection, passes it through booValidarCampo and writes a line if nothing is found.
struct Tipo {
    // Compared as it stands, case included. AsignarPropiedades upper-cases and trims the code
    // before the lookup, booValidarCampo takes it as given.
    const char16_t* codigo;
    // Several codes may share a class: NUM, INE+, NE+ and NNE+ are all FTO_NUM and differ in their
    // affixes alone. The class picks the default, the checks and the conversion.
    const char16_t* clase;
    // Comes on top of the declared length, as the suffix does: NE+ with length 3 takes 3 + 3 + 1 =
    // 7 characters in the record.
    const char16_t* prefijo;
    const char16_t* sufijo;
};

// Note the crossing in the decimal pair: the signed code has the class
// without "+", the unsigned one the class with it.
constexpr std::array<Tipo, 14> kTipos{{
    {u"TXT", u"FTO_TXT", u"", u""},
    {u"NUM", u"FTO_NUM", u"", u""},
    {u"NUM+-", u"FTO_NUM+-", u"", u""},
    {u"DEC3+-", u"FTO_DEC3", u"", u""},
    {u"DEC3", u"FTO_DEC3+", u"", u""},
    {u"INE+", u"FTO_NUM", u"*\\+", u"#"},
    {u"NE+", u"FTO_NUM", u"*@+", u"#"},
    {u"NNE+", u"FTO_NUM", u"*&+", u"#"},
    {u"NE+-", u"FTO_NUM+-", u"*@", u"#"},
    {u"NNE+-", u"FTO_NUM+-", u"*&", u"#"},
    {u"CENT+-", u"FTO_CENT+-", u"", u""},
    {u"CENT", u"FTO_CENT", u"", u""},
    {u"CENT3+-", u"FTO_CENT3+-", u"", u""},
    {u"CENT3", u"FTO_CENT3", u"", u""},
}};

// Null means an unknown code. A found pointer leads into a constant table, so it stays valid for
// the whole run.
const Tipo* buscarTipo(const Str& codigo) {
    for (const Tipo& t : kTipos)
        if (codigo == t.codigo) return &t;
    return nullptr;
}

// Text and the CENT classes fall through to an empty default. The decimal conversion turns empty
// text into zeros, so a CENT field of length 6 still ends as 000000.
Str defectoDeClase(const Str& clase) {
    if (clase == u"FTO_NUM") return u"0";
    if (clase == u"FTO_NUM+-") return u"+0";
    if (clase == u"FTO_DEC3") return u"+0.000";
    if (clase == u"FTO_DEC3+") return u"0.000";
    return Str();
}

Str arribaRecortado(const rt::Variant& v) { return rt::UCase(rt::Trim(v.toStr())); }

constexpr char16_t kTab = u'\t';

}  // namespace

// ---- Types -----------------------------------------------------------------

Str ClsCampo::claseDe(const Str& p_strTipo, bool p_booAviso) {
    // An unknown code falls back to the text class, with a box only on request, so callers get a
    // usable class in either case.
    if (const Tipo* t = buscarTipo(p_strTipo)) return t->clase;
    if (p_booAviso) ui::MsgBox(u"Tipo de campo desconocido '" + p_strTipo + u"'", ui::vbOKOnly, Str());
    return u"FTO_TXT";
}

// Looks the type up afresh and shows the box for an unknown one at every call; m_clase holds the
// cached answer without a box.
Str ClsCampo::strClaseFormato() const { return claseDe(m_strTipoCampo, true); }

Str ClsCampo::strPrefijoCampo() const { return Str(m_vistaPrefijo); }

Str ClsCampo::strSufijoCampo() const { return Str(m_vistaSufijo); }

// The declared length counts the value alone. Positions need this sum, or the next field would
// start inside the suffix of this one.
int32_t ClsCampo::lngLongRealCampo() const {
    return int32_t{m_intLongCampo} + static_cast<int32_t>(m_vistaPrefijo.size() + m_vistaSufijo.size());
}

// Must run after every change of m_strTipoCampo, since the width and the record checks read these
// cached members and not the code. The views point at literals of kTipos and so cannot dangle.
void ClsCampo::fijarTipo() {
    anotarCambio();
    const Tipo* t = buscarTipo(m_strTipoCampo);
    m_vistaPrefijo = t ? t->prefijo : u"";
    m_vistaSufijo = t ? t->sufijo : u"";
    // An unknown type has no affixes, so its real width is the declared one.
    if (!t) {
        m_clase = Clase::Desconocida;
        return;
    }
    // Text and the CENT classes all become Otra; the enum tells apart only the classes whose
    // content gets its own finding in booVerificarRegistro.
    const std::u16string_view clase = t->clase;
    m_clase = clase == u"FTO_NUM"     ? Clase::Num
              : clase == u"FTO_NUM+-" ? Clase::NumSigno
              : clase == u"FTO_DEC3"  ? Clase::Dec3
              : clase == u"FTO_DEC3+" ? Clase::Dec3SinSigno
                                      : Clase::Otra;
}

void ClsCampo::ObtenerListaTipos(rt::Collection& p_Datos) const {
    vaciar(p_Datos);
    for (const Tipo& t : kTipos) p_Datos.Add(rt::Variant(Str(t.codigo)));
}

// The blind value wins unless it is blank or FILLER; otherwise the class decides. A NUM field with
// blind value 9 gives 9, with FILLER it gives 0. A failure gives empty text after a box.
Str ClsCampo::strValorPorDefecto() const {
    return rt::trapLeave(
        Str(),
        [&] {
            const Str ciego = rt::UCase(rt::Trim(m_strCampoCiego));
            if (!ciego.empty() && ciego != u"FILLER") return m_strCampoCiego;
            return defectoDeClase(strClaseFormato());
        },
        [&](const rt::ErrObject&) { cajaError(u"Valor Defecto '" + m_strNombreCampo + u"'"); });
}

// Tests for emptiness without trimming: a value of blanks satisfies a mandatory field.
bool ClsCampo::booCumpleObligatorio(const Str& p_strValor) const {
    return !(m_booObligatorio && p_strValor.empty());
}

bool ClsCampo::booEsNumerico(const Str& p_strTexto) { return soloDigitos(p_strTexto); }

// ---- Definition ------------------------------------------------------------

void ClsCampo::AsignarPropiedades(rt::Collection& p_Datos, bool p_booPorClave) {
    anotarCambio();
    // The same properties come either by key or by column of a split line, where column 1 is the
    // line's type and the field's own data start at 2.
    const auto valor = [&](const char16_t* clave, int32_t columna) {
        return p_booPorClave ? p_Datos.Item(clave) : p_Datos.Item(columna);
    };
    // Traps each property on its own: a missing column shows a box and the steps after it still
    // run.
    const auto paso = [](auto&& cuerpo) {
        if (!rt::resume(cuerpo)) cajaError(u"Asignar Propiedades");
    };
    // Reset first, so that a dash or a failed read leaves 0, which stands for no counter, and not
    // the value of an earlier definition.
    m_lngContador = 0;
    paso([&] {
        const Str v = valor(u"CPO_CON", 2).toStr();
        if (esTextoNumerico(v)) m_lngContador = rt::CLng(valorNumerico(v));
    });
    paso([&] { m_strNombreCampo = arribaRecortado(valor(u"CPO_NOM", 3)); });
    // The type and its cached class change in one step; if the read raises, both keep their former
    // values and still agree.
    paso([&] {
        m_strTipoCampo = arribaRecortado(valor(u"CPO_TIP", 4));
        fijarTipo();
    });
    // Text that is not numeric leaves the previous length in place, unlike the counter, which was
    // reset beforehand.
    paso([&] {
        const Str v = valor(u"CPO_LON", 5).toStr();
        if (esTextoNumerico(v)) m_intLongCampo = rt::CInt(valorNumerico(v));
    });
    // m_strCiegoClave is the form that booCoincideCiegoEnTabla compares with a slice, so the two
    // must be set together.
    paso([&] {
        m_strCampoCiego = arribaRecortado(valor(u"CPO_CIE", 6));
        m_strCiegoClave = rt::UCase(rt::Trim(m_strCampoCiego));
    });
    // Cleared before the read, as is the mandatory flag below, so a failed read means no. After
    // upper-casing and trimming, S alone sets it.
    m_booDefineTipo = false;
    paso([&] { m_booDefineTipo = arribaRecortado(valor(u"CPO_DEF", 7)) == u"S"; });
    paso([&] { m_strCampoDescripcion = valor(u"CPO_DES", 8).toStr(); });
    m_booObligatorio = false;
    paso([&] { m_booObligatorio = arribaRecortado(valor(u"CPO_OBL", 9)) == u"S"; });
    paso([&] { m_strObjeto = arribaRecortado(valor(u"CPO_OBJ", 10)); });
    paso([&] { m_strPropiedad = arribaRecortado(valor(u"CPO_PRO", 11)); });
    paso([&] { m_strTipoVisor = arribaRecortado(valor(u"CPO_VIS", 12)); });
}

// A finding is a small collection with the keys CAMPO and MENSAJE, which strCadenaFormato reads
// back to show the first one.
void ClsCampo::AgregarError(rt::Collection& p_Errores, const Str& p_strCampo, const Str& p_strMensaje) {
    auto hallazgo = rt::makeRef<rt::Collection>();
    hallazgo->Add(rt::Variant(p_strCampo), Str(u"CAMPO"));
    hallazgo->Add(rt::Variant(p_strMensaje), Str(u"MENSAJE"));
    p_Errores.Add(rt::Variant(hallazgo));
}

// Checks a definition held in p_Datos by key, not the members of this object. False can come with
// no finding at all, when a key is missing or a step raised, so callers must look at the result
// and not just at p_Errores.
bool ClsCampo::booValidarCampo(rt::Collection& p_Datos, rt::Collection& p_Errores) {
    bool fallo = false;
    const auto leer = [&](const char16_t* clave) {
        Str v;
        if (!rt::resume([&] { v = p_Datos.Item(clave).toStr(); })) fallo = true;
        return v;
    };
    // Old findings must go first, because the count decides both the blind value check and the
    // result.
    if (!rt::resume([&] { vaciar(p_Errores); })) return false;
    const Str con = leer(u"CPO_CON");
    const Str nom = leer(u"CPO_NOM");
    const Str tip = leer(u"CPO_TIP");
    const Str lon = leer(u"CPO_LON");
    const Str cie = rt::UCase(rt::Trim(leer(u"CPO_CIE")));
    // The value is not used; the read makes a missing CPO_DEF key fail the validation.
    leer(u"CPO_DEF");
    const Str pro = leer(u"CPO_PRO");
    const Str obj = leer(u"CPO_OBJ");

    if (!rt::resume([&] {
            const Str conArriba = rt::UCase(rt::Trim(con));
            // A dash (no counter) and TAB pass as they are; anything else must be digits.
            if (conArriba != u"-" && conArriba != u"TAB") {
                if (con.empty())
                    AgregarError(p_Errores, u"CPO_CON", u"Falta Dato Obligatorio");
                else if (!booContenidoNumerico(con))
                    AgregarError(p_Errores, u"CPO_CON", u"Dato No Numérico, Ni Guión");
            }
            if (nom.empty()) AgregarError(p_Errores, u"CPO_NOM", u"Falta Dato Obligatorio");
            // Object and property go together: both blank or both filled, since a master is
            // addressed by the pair.
            const bool proVacio = rt::Trim(pro).empty(), objVacio = rt::Trim(obj).empty();
            if (!proVacio && objVacio) AgregarError(p_Errores, u"CPO_OBJ", u"Falta Dato Obligatorio");
            if (proVacio && !objVacio) AgregarError(p_Errores, u"CPO_PRO", u"Falta Dato Obligatorio");
            if (!buscarTipo(tip))
                AgregarError(p_Errores, u"CPO_TIP", u"No se encuentra el tipo del campo '" + tip + u"'");
            // The length as a number, saturated: only its comparison counts.
            int64_t largo = 0;
            Str clase;
            if (!booContenidoNumerico(lon)) {
                AgregarError(p_Errores, u"CPO_LON", u"Dato no Numérico");
            } else {
                // Capped at each digit, so a text of any length cannot overflow: 99999999999 stays
                // at 1,000,000,000 and still compares as too long or long enough.
                for (char16_t c : lon) largo = std::min<int64_t>(largo * 10 + (c - u'0'), 1'000'000'000);
                clase = claseDe(tip, true);
                // The shortest signed number is a sign and one digit, as in +0.
                if (clase == u"FTO_NUM+-") {
                    if (largo < 2)
                        AgregarError(p_Errores, u"CPO_LON", u"La longitud del campo no puede ser inferior a 2");
                } else if (clase == u"FTO_DEC3") {
                    // Six is the length of +0.000: sign, one digit, point and three decimals.
                    if (largo < 6)
                        AgregarError(p_Errores, u"CPO_LON", u"La longitud del campo no puede ser inferior a 6");
                } else if (largo == 0) {
                    AgregarError(p_Errores, u"CPO_LON", u"La longitud de un campo no puede ser 0");
                }
            }
            // Runs only on a definition without findings, so clase and largo are known to come
            // from a valid type and length here.
            if (p_Errores.Count() == 0 && !cie.empty() && cie != u"FILLER") {
                if (clase == u"FTO_NUM") {
                    if (!booContenidoNumerico(cie)) AgregarError(p_Errores, u"CPO_CIE", u"Dato no Numérico");
                } else if (clase == u"FTO_NUM+-") {
                    // The sign is required: +5 passes in a signed field, 5 does not.
                    if (!booEsNumericoConSigno(cie))
                        AgregarError(p_Errores, u"CPO_CIE", u"Dato no Numérico con signo");
                } else if (clase == u"FTO_DEC3") {
                    if (!booEsDecimalConSigno(cie, 3))
                        AgregarError(p_Errores, u"CPO_CIE", u"Dato no Numérico con 3 decimales");
                } else if (clase == u"FTO_DEC3+") {
                    if (!booEsDecimalSinSigno(cie, 3))
                        AgregarError(p_Errores, u"CPO_CIE", u"Dato no Numérico con 3 decimales");
                }
                // Compared with the declared length, without affixes: 12345 is too long for a
                // field of length 4. Text and CENT fields have this check alone on their blind
                // value.
                if (largo < rt::Len(cie))
                    AgregarError(p_Errores, u"CPO_CIE",
                                 u"La longitud del valor ciego no puede superar la longitud del campo");
            }
        }))
        fallo = true;
    return !fallo && p_Errores.Count() == 0;
}

// ---- Positions -------------------------------------------------------------

bool ClsCampo::booAgregar_LngIni_Campos(bool p_booTrue, int32_t& p_lngInicial, int32_t p_lngLongitudFila) {
    anotarCambio();
    bool ok = true;
    if (!rt::resume([&] {
            m_booEnTabla = p_booTrue;
            m_lngPosicionInicial = p_lngInicial;
            // A table field keeps its position in row 1 plus the row length; inicioFila works out
            // the other rows from these two.
            if (p_booTrue) {
                m_lngLongitudFila = p_lngLongitudFila;
                if (p_lngLongitudFila == 0) {
                    cajaMensaje(u"La longitud de la fila no puede ser 0 en un campo de una tabla.",
                                u"Establecer posiciones iniciales");
                    ok = false;
                }
            } else {
                m_lngLongitudFila = 0;
            }
            // Added in 64 bits so that overflow is seen before narrowing. A start of 1 with an NE+
            // field of length 5 moves the next start to 1 + 5 + 4 = 10.
            const int64_t siguiente = int64_t{p_lngInicial} + lngLongRealCampo();
            if (siguiente > std::numeric_limits<int32_t>::max()) rt::raise(6);
            // Assigned last: if the sum overflowed, the caller's position is still the one it
            // passed in.
            p_lngInicial = static_cast<int32_t>(siguiente);
        })) {
        cajaError(u"lngPosicionInicial");
        ok = false;
    }
    return ok;
}

// Raises 6 when the start does not fit 32 bits, and shows no box itself; the public methods around
// it do that.
int64_t ClsCampo::inicioFila(int32_t p_lngFila) const {
    // Outside a table the row is ignored.
    if (!m_booEnTabla) return m_lngPosicionInicial;
    if (p_lngFila < 1) return 0;
    // Start 11 and row length 20 put row 3 at 11 + 2 * 20 = 51.
    const int64_t inicio = int64_t{m_lngPosicionInicial} + (int64_t{p_lngFila} - 1) * m_lngLongitudFila;
    if (inicio > std::numeric_limits<int32_t>::max() || inicio < std::numeric_limits<int32_t>::min())
        rt::raise(6);
    return inicio;
}

void ClsCampo::avisoFila() const {
    cajaMensaje(u"Debe especificar el número de la fila del campo que desea recuperar.", u"Posición Inicial");
}

// Gives 0 after a box for a row below 1 in a table and for an overflow. Positions count from 1, so
// 0 tells the caller there is none.
int32_t ClsCampo::lngPosicionInicial(int32_t p_lngFila) const {
    if (m_booEnTabla && p_lngFila < 1) {
        avisoFila();
        return 0;
    }
    return rt::trapLeave(
        int32_t{0}, [&] { return static_cast<int32_t>(inicioFila(p_lngFila)); },
        [](const rt::ErrObject&) { cajaError(u"lngPosicionInicial"); });
}

// The result is the position just past the field, not its last character: start 11 and width 5
// give 16, where the report lines show 15.
int32_t ClsCampo::lngPosicionFinal(int32_t p_lngFila) const {
    if (m_booEnTabla && p_lngFila < 1) {
        avisoFila();
        return 0;
    }
    return rt::trapLeave(
        int32_t{0},
        [&] {
            const int64_t fin = inicioFila(p_lngFila) + lngLongRealCampo();
            if (fin > std::numeric_limits<int32_t>::max()) rt::raise(6);
            return static_cast<int32_t>(fin);
        },
        [](const rt::ErrObject&) { cajaError(u"lngPosicionFinal"); });
}

// ---- Field line ------------------------------------------------------------

void ClsCampo::ObtenerColPropiedades(rt::Collection& p_Datos) const {
    if (!rt::resume([&] {
            vaciar(p_Datos);
            // Read this collection by key. It has no line type in front and holds the property
            // before the object, so its positions differ from the columns of a file line.
            p_Datos.Add(m_lngContador == 0 ? rt::Variant(Str(u"-")) : rt::Variant(m_lngContador), Str(u"CPO_CON"));
            p_Datos.Add(rt::Variant(m_strNombreCampo), Str(u"CPO_NOM"));
            p_Datos.Add(rt::Variant(m_strTipoCampo), Str(u"CPO_TIP"));
            p_Datos.Add(rt::Variant(m_intLongCampo), Str(u"CPO_LON"));
            p_Datos.Add(rt::Variant(m_strCampoCiego), Str(u"CPO_CIE"));
            p_Datos.Add(rt::Variant(Str(m_booDefineTipo ? u"S" : u"")), Str(u"CPO_DEF"));
            p_Datos.Add(rt::Variant(m_strCampoDescripcion), Str(u"CPO_DES"));
            p_Datos.Add(rt::Variant(Str(m_booObligatorio ? u"S" : u"N")), Str(u"CPO_OBL"));
            p_Datos.Add(rt::Variant(m_strPropiedad), Str(u"CPO_PRO"));
            p_Datos.Add(rt::Variant(m_strObjeto), Str(u"CPO_OBJ"));
        }))
        cajaError(u"Col Propiedades");
}

namespace {
// A number right-aligned in the width like strAlinearDerecha, but written
// whole when it is longer: the file must read back the same number.
Str alinearEntero(int32_t n, int32_t ancho) {
    // Zero becomes blanks. In width 5, 12 gets three spaces in front and 1234567 is written whole.
    const Str s = n == 0 ? Str() : texto(n);
    return rt::Len(s) >= ancho ? s : rt::Space(ancho - rt::Len(s)) + s;
}
}  // namespace

// Empty text is the failure value: for a refused definition, a forbidden character or a raised
// error. Columns follow the numbering that AsignarPropiedades reads, 1 to 12.
Str ClsCampo::strCadenaFormato(const Str& p_strTipo, const Str& p_strSeparador) {
    return rt::trapLeave(
        Str(),
        [&]() -> Str {
            auto datos = rt::makeRef<rt::Collection>();
            auto errores = rt::makeRef<rt::Collection>();
            ObtenerColPropiedades(*datos);
            // The field is validated in the same keyed form as foreign data, so a line is not
            // written for a definition the validation refuses. Only the first finding is shown.
            if (!booValidarCampo(*datos, *errores) || errores->Count() > 0) {
                if (errores->Count() > 0) {
                    auto primero = errores->Item(1).objectAs<rt::Collection>();
                    cajaMensaje(primero->Item(u"CAMPO").toStr() + u" - " + primero->Item(u"MENSAJE").toStr(),
                                u"Campo");
                }
                return Str();
            }
            // The format has no quoting: a value holding the separator would
            // read back as other columns, and one holding a line break as
            // other lines.
            for (const Str* v : std::initializer_list<const Str*>{&p_strTipo, &m_strNombreCampo, &m_strTipoCampo, &m_strCampoCiego,
                                 &m_strCampoDescripcion, &m_strObjeto, &m_strPropiedad, &m_strTipoVisor}) {
                // The test for an empty separator is needed because find with an empty text
                // succeeds at 0, which would refuse every value.
                if (!p_strSeparador.empty() && v->find(p_strSeparador) != Str::npos) {
                    cajaMensaje(u"El campo '" + m_strNombreCampo + u"' contiene el separador '" + p_strSeparador +
                                    u"'",
                                u"Campo");
                    return Str();
                }
                if (v->find_first_of(u"\r\n") != Str::npos) {
                    cajaMensaje(u"El campo '" + m_strNombreCampo + u"' contiene un salto de línea", u"Campo");
                    return Str();
                }
            }
            using ModFunction::strAjustarAncho;
            const Str& S = p_strSeparador;
            Str l = u" " + strAjustarAncho(5, p_strTipo, false) + S;
            // No counter is written as a dash, which the validation accepts in that column.
            if (m_lngContador != 0)
                l += u" " + alinearEntero(m_lngContador, 5) + u" " + S;
            else
                l += u"  " + strAjustarAncho(5, u"-", false) + S;
            l += u" " + strAjustarAncho(32, m_strNombreCampo, false) + S;
            l += u" " + strAjustarAncho(4, m_strTipoCampo, false) + S;
            l += u" " + alinearEntero(m_intLongCampo, 5) + u" " + S;
            l += u" " + strAjustarAncho(7, m_strCampoCiego, false) + S;
            l += u" " + strAjustarAncho(2, m_booDefineTipo ? u"S" : u"", false) + S;
            l += u" " + strAjustarAncho(2, m_strCampoDescripcion, false) + u" " + S;
            l += u" " + strAjustarAncho(2, m_booObligatorio ? u"S" : u" ", false) + S;
            l += u" " + strAjustarAncho(2, m_strObjeto, false) + u" " + S;
            // Column 11 closes the line without a separator; the viewer type brings its own when
            // it follows.
            l += u" " + strAjustarAncho(2, m_strPropiedad, false);
            // The viewer type goes last, only when there is one, so that it
            // survives a save and a reload.
            if (!m_strTipoVisor.empty()) l += u" " + S + u" " + m_strTipoVisor;
            return l;
        },
        [](const rt::ErrObject&) { cajaError(u"Cadena Formato"); });
}

// An empty line means strCadenaFormato refused the field, so nothing is added and the file gets no
// blank row.
bool ClsCampo::booFicheroFormato(const Str& p_strTipo, const Str& p_strSeparador, rt::Collection& p_Datos) {
    return rt::trapLeave(
        false,
        [&] {
            const Str linea = strCadenaFormato(p_strTipo, p_strSeparador);
            if (linea.empty()) return false;
            p_Datos.Add(rt::Variant(linea));
            return true;
        },
        [](const rt::ErrObject&) { cajaError(u"Campo"); });
}

// ---- Rows the field describes itself in ------------------------------------

void ClsCampo::PropiedadesGrid(rt::Collection& p_Lista) const {
    // Cells are joined by tabs in the order of file columns 2 to 12. Unset flags show a blank
    // here, while ObtenerColPropiedades gives N for the mandatory one.
    if (!rt::resume([&] {
            const Str t(1, kTab);
            Str fila = (m_lngContador == 0 ? Str(u"-") : texto(m_lngContador)) + t + m_strNombreCampo + t +
                       m_strTipoCampo + t + texto(m_intLongCampo) + t + m_strCampoCiego + t +
                       (m_booDefineTipo ? u"S" : u" ") + t + m_strCampoDescripcion + t +
                       (m_booObligatorio ? u"S" : u" ") + t + m_strObjeto + t + m_strPropiedad + t +
                       m_strTipoVisor;
            p_Lista.Add(rt::Variant(fila));
        }))
        cajaError(u"Propiedades Grid");
}

void ClsCampo::ObtenerDatosCampo(int16_t p_intNumCampo, int16_t p_intFila, rt::Collection& p_Datos) const {
    // A value that raises is skipped without a box, and the ones after it are still added. The
    // entries have no keys, so their order is what readers depend on.
    const auto poner = [&](auto&& valor) { rt::resume([&] { p_Datos.Add(rt::Variant(valor())); }); };
    // Goes through inicioFila and not lngPosicionInicial, so a row below 1 or an overflow gives 0
    // with no box.
    const auto inicio = [&] { return rt::trapLeave(int32_t{0}, [&] { return static_cast<int32_t>(inicioFila(p_intFila)); }); };
    poner([&] { return p_intNumCampo; });
    poner([&] { return inicio(); });
    // Last character of the field, hence the minus 1: start 11 and width 5 give 15.
    poner([&] { return static_cast<int32_t>(int64_t{inicio()} + lngLongRealCampo() - 1); });
    poner([&] { return m_intLongCampo; });
    poner([&] { return m_strTipoCampo; });
    poner([&] { return strValorPorDefecto(); });
    poner([&] { return m_strNombreCampo; });
    poner([&] { return m_strCampoDescripcion; });
    poner([&] { return m_booObligatorio; });
    poner([&] { return m_booDefineTipo; });
    poner([&] { return m_intLongCampo; });
    poner([&] { return m_strTipoVisor; });
}

// Columns: number, first and last position, length, counter, type, default and name. Any error
// gives an empty line without a box of its own.
Str ClsCampo::strLineaInforme(int16_t p_intFila, int16_t p_intNumCampo) const {
    return rt::trapLeave(Str(), [&] {
        using ModFunction::strAjustarAncho;
        using ModFunction::strAlinearDerecha;
        const int32_t inicio = lngPosicionInicial(p_intFila);
        const int64_t ultimo = int64_t{inicio} + lngLongRealCampo() - 1;
        if (ultimo > std::numeric_limits<int32_t>::max()) rt::raise(6);
        return strAlinearDerecha(p_intNumCampo, 5) + u" " + strAlinearDerecha(inicio, 5) + u" " +
               strAlinearDerecha(static_cast<int32_t>(ultimo), 5) + u" " + strAlinearDerecha(m_intLongCampo, 5) +
               u" " + strAlinearDerecha(m_lngContador, 5) + u" " + strAjustarAncho(5, m_strTipoCampo, true) +
               strAjustarAncho(10, strValorPorDefecto(), true) + strAjustarAncho(40, m_strNombreCampo, true);
    });
}

void ClsCampo::ObtenerInforme(int16_t p_intFila, rt::Collection& p_Datos, int16_t p_intNumCampo) const {
    // A line that could not be built comes back empty and is still added, so the report keeps one
    // entry per call.
    const Str linea = strLineaInforme(p_intFila, p_intNumCampo);
    if (!rt::resume([&] { p_Datos.Add(rt::Variant(linea)); })) cajaError(u"Obtener Informe");
}

Str ClsCampo::strResumenPropiedades() const {
    using ModFunction::strAjustarAncho;
    Str r;
    // Parts are trapped one by one: a failing part shows a box and is left out, and the summary
    // goes on with the next.
    const auto parte = [&](auto&& cuerpo) {
        if (!rt::resume([&] { r += cuerpo(); })) cajaError(u"Resumen Propiedades");
    };
    parte([&] { return strAjustarAncho(3, texto(m_lngContador), true); });
    parte([&] { return strAjustarAncho(18, m_strNombreCampo, true); });
    // Only the first letter of the type is shown, so NUM+- and NE+ both appear as N.
    parte([&] { return strAjustarAncho(1, rt::Left(m_strTipoCampo, 1), true) + u" "; });
    parte([&] { return strAjustarAncho(2, texto(m_intLongCampo), true); });
    parte([&] { return strAjustarAncho(3, texto(m_lngContador), true); });
    parte([&] { return strAjustarAncho(6, m_strCampoCiego, true); });
    parte([&] { return strAjustarAncho(32, m_strCampoDescripcion, true); });
    parte([&] { return strAjustarAncho(15, m_strObjeto, true); });
    parte([&] { return strAjustarAncho(18, m_strPropiedad, true); });
    return r;
}

// ---- Viewer attributes -----------------------------------------------------

void ClsCampo::ObtenerAtributosTipoVisor(rt::Collection& p_colAtributos) const {
    // Upper-cased once here, so the attribute names asked for later must be in capitals.
    const Str lista = rt::UCase(rt::Trim(m_strTipoVisor));
    size_t desde = 0;
    // The bound includes the size so that the last piece is read as well; desde then becomes size
    // + 1 and ends the loop. The list "a,,b" yields A and B.
    while (desde <= lista.size()) {
        size_t coma = lista.find(u',', desde);
        if (coma == Str::npos) coma = lista.size();
        const Str pieza = rt::Trim(std::u16string_view(lista).substr(desde, coma - desde));
        desde = coma + 1;
        if (pieza.empty()) continue;
        // The piece is its own key, which is what lets booTieneAtributo ask with Exists. If the
        // Add raises, a box shows the piece and the loop goes on.
        if (!rt::resume([&] { p_colAtributos.Add(rt::Variant(pieza), pieza); }))
            cajaMensaje(rt::Err().Description + u"\r\n" + m_strNombreCampo + u"(" + m_strTipoVisor + u"|" + pieza +
                            u")",
                        u"Obtener Atributos Tipo Visor");
    }
}

bool ClsCampo::booTieneAtributo(const rt::Collection& p_colAtributos, const Str& p_strAtributo) {
    return p_colAtributos.Exists(p_strAtributo);
}

// One of the three attributes is enough to keep the field out of an import. An error also answers
// false.
bool ClsCampo::booImportable() const {
    return rt::trapLeave(
        false,
        [&] {
            auto atributos = rt::makeRef<rt::Collection>();
            ObtenerAtributosTipoVisor(*atributos);
            return !(booTieneAtributo(*atributos, u"FILLER") || booTieneAtributo(*atributos, u"OCULTO") ||
                     booTieneAtributo(*atributos, u"IMPORTACION_OCULTO"));
        },
        [](const rt::ErrObject&) { cajaError(u"booImportable"); });
}

}  // namespace recfmt
