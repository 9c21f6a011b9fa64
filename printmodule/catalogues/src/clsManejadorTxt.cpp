/*
 * Reads a text table whose first usable line names the columns, and serves its rows one at a time
 * by column name. booIniciar opens the file and consumes the header; LineaInput then fetches the
 * next usable line and splits it into the collection that strValor_Campo and dblValor_Campo read.
 * When header items carry a type and a width, the header also yields the row length and row count
 * with which booBuscar searches by file position. The file number is held until Terminar, which
 * the destructor calls too.
 */
#include "clsManejadorTxt.h"

#include <cmath>
#include <utility>

#include "FuncionesBasicas.h"
#include "clsValNumero.h"
#include "rt/error.h"
#include "rt/file.h"
#include "rt/text.h"
#include "ui/msgbox.h"

namespace torvalen {

namespace {

using Str = std::u16string;

constexpr int32_t kEstiloError = 10;

Str primerCaracter(const Str& s) { return s.substr(0, 1); }

// The number that ends a typed header item: its leading decimal number,
// rounded half to even; 0 when there is none.
int16_t leerAncho(std::u16string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == u' ') ++i;
    // Digits are gathered by hand, so text after the number is ignored: "12.5" gives 12 and "13.5"
    // gives 14, both halves going to the even neighbour.
    double entero = 0;
    bool hay = false;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
        entero = entero * 10 + (s[i] - u'0');
        hay = true;
    }
    double valor = entero;
    if (i < s.size() && s[i] == u'.') {
        double escala = 0.1;
        for (++i; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
            valor += (s[i] - u'0') * escala;
            escala /= 10;
            hay = true;
        }
    }
    if (!hay) return 0;
    const double redondeado = std::nearbyint(valor);  // the default mode rounds halves to even
    // A larger value would not fit the int16_t of the cast below.
    if (redondeado > 32767) rt::raise(6);
    return static_cast<int16_t>(redondeado);
}

// The pieces of a line at the separator.
std::vector<Str> trocear(const Str& linea, const Str& separador) {
    std::vector<Str> piezas;
    const int16_t n = FuncionesBasicas::intTrocear(linea, separador, piezas);
    // The returned count decides how many pieces are valid; a negative one is taken as none.
    piezas.resize(static_cast<size_t>(n < 0 ? 0 : n));
    return piezas;
}

}  // namespace

clsManejadorTxt::clsManejadorTxt()
    : m_colAnchos(rt::makeRef<rt::Collection>()), m_colTipos(rt::makeRef<rt::Collection>()) {}

clsManejadorTxt::~clsManejadorTxt() { Terminar(); }

void clsManejadorTxt::mostrarError(const char16_t* paso) const {
    const rt::ErrObject& e = rt::Err();
    ui::MsgBox(u"[" + rt::fromUtf8(std::to_string(e.Number)) + u"]:" + e.Description, kEstiloError,
               Str(u"[MANTXT10]") + paso);
}

Str clsManejadorTxt::strNombre_Campo(int16_t p_intIndice) const {
    // Columns are counted from 1, and an index outside the header gives "".
    if (p_intIndice < 1 || static_cast<size_t>(p_intIndice) > m_colNombres.size()) return {};
    return m_colNombres[static_cast<size_t>(p_intIndice) - 1];
}

bool clsManejadorTxt::booEof() const { return !m_booIniciado || m_booEof; }

int16_t clsManejadorTxt::intNum_Campos() const { return static_cast<int16_t>(m_colNombres.size()); }

void clsManejadorTxt::Terminar() {
    // 0 means that no file is open, which makes repeated calls harmless. The number is cleared
    // below even when closing fails.
    if (m_intFichero == 0) return;
    rt::resume([&] { rt::Close(m_intFichero); });
    m_intFichero = 0;
}

Str clsManejadorTxt::strValor_Campo(const Str& p_strCampo) const {
    // There are no values before the first LineaInput nor after the one that found no more rows.
    if (!m_booIniciado || !m_colValores) return {};
    if (!m_colValores->Exists(p_strCampo)) return {};
    return rt::trapLeave<Str>({}, [&] { return m_colValores->Item(p_strCampo).toStr(); });
}

double clsManejadorTxt::dblValor_Campo(const Str& p_strCampo) const {
    if (!m_booIniciado) return 0;
    const Str valor = strValor_Campo(p_strCampo);
    if (valor.empty()) return 0;
    return rt::trapLeave(0.0, [&] {
        clsValNumero numero;
        numero.strValor(valor);
        // A column that is missing, empty or not a valid number reads as 0, so a caller cannot
        // tell these from a real zero.
        return numero.booVal_Correcto() ? numero.dblValor_Numerico() : 0.0;
    });
}

bool clsManejadorTxt::booIniciar(const Str& p_strFichero,
                                 const std::optional<Str>& p_strCar_SeparadorDeCampos,
                                 const std::optional<Str>& p_strCar_Comentario,
                                 const std::optional<Str>& p_strCar_EspacioInterno,
                                 const std::optional<Str>& p_strCar_SeparadorInterno) {
    // A reader serves one file at a time: the previous one is closed.
    Terminar();
    m_booIniciado = false;
    m_booEof = false;
    m_strSeparador = p_strCar_SeparadorDeCampos ? primerCaracter(*p_strCar_SeparadorDeCampos) : u"|";
    m_strComentario = p_strCar_Comentario ? primerCaracter(*p_strCar_Comentario) : u"#";
    m_strEspacio = p_strCar_EspacioInterno ? primerCaracter(*p_strCar_EspacioInterno) : u"\u00C7";
    // Unlike the three above, this one has no default here: when omitted, the value already held
    // stays in force.
    if (p_strCar_SeparadorInterno) m_strSeparadorInterno = primerCaracter(*p_strCar_SeparadorInterno);

    const bool abierto = rt::trapLeave(false, [&] {
        rt::FileGuard f = rt::FileGuard::open(p_strFichero, rt::OpenMode::Input, rt::Access::Read,
                                              rt::Lock::Shared);
        m_lngLongitudFichero = rt::LOF(f.number());
        // From here the member owns the open file, and Terminar has to close it.
        m_intFichero = f.release();
        return true;
    });
    if (!abierto) return false;

    m_booIniciado = true;
    // The header is consumed here, so the first LineaInput delivers the first data row. A file
    // without any usable line still counts as started, with no columns.
    vCargarLinea();
    intCargarCabecera();
    return true;
}

void clsManejadorTxt::vCargarLinea() {
    Str linea;
    // Lines arrive trimmed, so a comment mark is also recognised after leading blanks. An empty
    // mark switches comments off.
    const auto esSaltable = [this](const Str& l) {
        return l.empty() || (!m_strComentario.empty() && l.front() == m_strComentario.front());
    };
    const bool ok = rt::resume([&] {
        if (!rt::Eof(m_intFichero)) linea = rt::LineInput(m_intFichero);
        linea = rt::Trim(linea);
        while (esSaltable(linea)) {
            if (rt::Eof(m_intFichero)) {
                // An empty line is the signal by which intCargarDatos knows that no row is left.
                linea.clear();
                break;
            }
            linea = rt::Trim(rt::LineInput(m_intFichero));
        }
        // The flag rises together with the last line, while that row is still to be used. Loops
        // that must see every row go by the result of LineaInput.
        if (rt::Eof(m_intFichero)) m_booEof = true;
    });
    if (!ok) {
        mostrarError(u"vCargarLinea");
        // A file that cannot be read any further has ended; a caller looping
        // on booEof must not spin.
        linea.clear();
        m_booEof = true;
    }
    m_strLinea = std::move(linea);
}

void clsManejadorTxt::intCargarCabecera() {
    // A new header replaces the columns of a file read before, also by none.
    m_colNombres.clear();
    m_colAnchos = rt::makeRef<rt::Collection>();
    m_colTipos = rt::makeRef<rt::Collection>();
    m_lngR = 0;
    m_lngFilas = 0;
    m_booFijo = false;
    m_lngLongitudCabecera = rt::Len(m_strLinea);
    if (m_strLinea.empty()) return;

    const bool ok = rt::resume([&] {
        // An item such as "importe:N8" gives the name "IMPORTE", the type "N" and the width 8; an
        // item without a colon is a name alone.
        for (const Str& pieza : trocear(m_strLinea, m_strSeparador)) {
            const Str item = rt::UCase(rt::Trim(pieza));
            const size_t dosPuntos = item.find(u':');
            if (dosPuntos == Str::npos) {
                m_colNombres.push_back(item);
                continue;
            }
            m_booFijo = true;
            const Str nombre = item.substr(0, dosPuntos);
            const Str tipo = item.substr(dosPuntos + 1, 1);
            const int16_t ancho = leerAncho(std::u16string_view(item).substr(
                std::min(item.size(), dosPuntos + 2)));
            m_colNombres.push_back(nombre);
            m_colAnchos->Add(rt::Variant(ancho), nombre);
            m_colTipos->Add(rt::Variant(tipo), nombre);
            // The extra 1 counts the separator after the field: widths 4 and 10 make 5 + 11 = 16.
            m_lngR += ancho + 1;
        }
        if (m_booFijo) {
            // With a header of 18, a row length of 16 and a file of 77 this is (77 - 18 - 5) / 18
            // = 3 rows. A quotient that is not whole means the rows do not fit the declared
            // widths, and clearing m_booFijo makes booBuscar refuse.
            const double q = (static_cast<double>(m_lngLongitudFichero) - m_lngLongitudCabecera - 5) /
                             (static_cast<double>(m_lngR) + 2);
            if (q == std::floor(q) && q >= 0 && q <= 2147483647.0)
                m_lngFilas = static_cast<int32_t>(q);
            else
                m_booFijo = false;
        }
    });
    if (!ok) mostrarError(u"intCargarCabecera");
}

bool clsManejadorTxt::intCargarDatos() {
    if (m_strLinea.empty()) {
        m_colValores.reset();
        return false;
    }
    const bool conEspacio = !m_strEspacio.empty() && m_strLinea.find(m_strEspacio) != Str::npos;
    const bool conSeparador =
        !m_strSeparadorInterno.empty() && m_strLinea.find(m_strSeparadorInterno) != Str::npos;

    m_colValores = rt::makeRef<rt::Collection>();
    const std::vector<Str> piezas = trocear(m_strLinea, m_strSeparador);
    for (size_t i = 0; i < m_colNombres.size(); ++i) {
        const bool ok = rt::resume([&] {
            // A row shorter than the header gives "" for the missing columns; pieces beyond the
            // header are ignored. Trimming comes before the replacement below, so a blank written
            // as its marker at the edge of a field survives.
            Str valor = i < piezas.size() ? rt::Trim(piezas[i]) : Str();
            if (conEspacio) valor = FuncionesBasicas::strSustituirString(valor, m_strEspacio, u" ", false, 1);
            // The real separator is put back only after the line was split; done earlier, it would
            // cut the field in two.
            if (conSeparador)
                valor = FuncionesBasicas::strSustituirString(valor, m_strSeparadorInterno, m_strSeparador,
                                                             false, 1);
            m_colValores->Add(rt::Variant(valor), m_colNombres[i]);
        });
        // Each column has its own trap, so a fault costs that column alone and the row still
        // counts as read.
        if (!ok) mostrarError(u"intCargarDatos");
    }
    return true;
}

bool clsManejadorTxt::LineaInput() {
    if (!m_booIniciado) return false;
    vCargarLinea();
    return intCargarDatos();
}

// Binary search over rows of equal length, which must be in ascending order of the searched
// column. On success the matching row is the current one, so its other columns can be read at
// once.
bool clsManejadorTxt::booBuscar(const Str& p_strCampo, const Str& p_strValor) {
    if (!m_booIniciado || !m_booFijo) return false;
    return rt::trapLeave(
        false,
        [&] {
            const Str& campo = p_strCampo;
            const Str tipo = m_colTipos->Item(campo).toStr();
            const int16_t ancho = m_colAnchos->Item(campo).toInt();
            // Both sides are brought to the column width before comparing. With width 4, "7"
            // becomes "0007" in an "N" column, so that text order agrees with numeric order.
            const auto ajustar = [&](const Str& v) {
                return tipo == u"N" ? FuncionesBasicas::strAlinNumeroDer(v, ancho, u"0")
                                    : FuncionesBasicas::strAlinCadenaIzq(v, ancho, u" ");
            };
            const Str clave = ajustar(p_strValor);
            int32_t bajo = 1, alto = m_lngFilas;
            while (bajo <= alto) {
                // Written this way the sum cannot overflow, as bajo + alto could.
                const int32_t medio = bajo + (alto - bajo) / 2;
                // With row length 16 and header 18, row 1 starts at position 21 and row 2 at 39.
                rt::Seek(m_intFichero, static_cast<int64_t>(m_lngR + 2) * (medio - 1) +
                                           m_lngLongitudCabecera + 3);
                LineaInput();
                const Str actual = ajustar(strValor_Campo(campo));
                const int c = actual.compare(clave);
                if (c == 0) return true;
                if (c < 0)
                    bajo = medio + 1;
                else
                    alto = medio - 1;
            }
            return false;
        },
        [&](const rt::ErrObject&) { mostrarError(u"booBuscar"); });
}

}  // namespace torvalen
