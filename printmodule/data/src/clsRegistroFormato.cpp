/*
 * Cuts single fields out of a fixed-width text record and writes values back into it, with the
 * positions taken from each clsCampoFormato. The layout must be filled through AddCampo before a
 * record is loaded, and extracting or placing does nothing until one is. Extraction checks the
 * text after cutting it; placing first asks the type for its output form and then runs the same
 * check. Both leave their outcome in m_intEstado, which the next call overwrites, so it has to be
 * read straight away. A conditional field extracts other fields during its check and so re-enters
 * these methods.
 */
#include "clsRegistroFormato.h"

#include <algorithm>

#include "errores_clase.h"
#include "rt/error.h"
#include "rt/number.h"
#include "rt/text.h"

namespace torvalen {

using Str = std::u16string;

namespace {

constexpr int32_t kObjetoNoEstablecido = 91;

// Marks a field as having its conditions evaluated while it is in scope.
class EnEvaluacion {
public:
    EnEvaluacion(std::vector<const clsCampoFormato*>& pila, const clsCampoFormato* campo) : pila_(pila) {
        pila_.push_back(campo);
    }
    // Pops on the early returns of cumpleCondicion too; a mark left behind would make later checks
    // of that field report its condition as not met.
    ~EnEvaluacion() { pila_.pop_back(); }
    EnEvaluacion(const EnEvaluacion&) = delete;
    EnEvaluacion& operator=(const EnEvaluacion&) = delete;

private:
    std::vector<const clsCampoFormato*>& pila_;
};

bool esNumerico(const clsTipoDato& tipo) {
    return tipo.booTipo_Numerico() || tipo.booTipo_Importe() || tipo.booTipo_Porcentaje();
}

}  // namespace

rt::Ref<rt::Collection> clsRegistroFormato::colCampos() {
    if (!m_colCampos) m_colCampos = rt::makeRef<rt::Collection>();
    return m_colCampos;
}

void clsRegistroFormato::strReg_Activo(const Str& p_strReg_Activo) {
    // Without fields the call is ignored, and a record loaded earlier stays active.
    if (!m_colCampos || m_colCampos->Count() == 0) return;
    m_strReg_Activo = p_strReg_Activo;
    // An empty record counts as unloading: extraction then ends in state 100 and placing returns
    // false.
    m_booCargado = !p_strReg_Activo.empty();
}

void clsRegistroFormato::AddCampo(const rt::Ref<clsCampoFormato>& p_objCampo, const Str& p_strNombre) {
    rt::trapLeave(
        false,
        [&] {
            colCampos()->Add(rt::Variant(p_objCampo), p_strNombre);
            // The length is the furthest end position, not the sum of widths: fields ending at 10,
            // 25 and 18 give 25, in whatever order they are added.
            if (p_objCampo->lngPos_fin() > m_lngLongitud) m_lngLongitud = p_objCampo->lngPos_fin();
            m_intNum_Campos = static_cast<int16_t>(m_colCampos->Count());
            return true;
        },
        [](const rt::ErrObject&) { detail::cajaError(u"[FORREG10]AddCampo"); });
}

rt::Ref<clsCampoFormato> clsRegistroFormato::objCampo_Nom(const Str& p_strNombre) const {
    return rt::trapLeave<rt::Ref<clsCampoFormato>>({}, [&]() -> rt::Ref<clsCampoFormato> {
        if (!m_colCampos || !m_colCampos->Exists(p_strNombre)) return {};
        return m_colCampos->Item(p_strNombre).objectAs<clsCampoFormato>();
    });
}

rt::Ref<clsCampoFormato> clsRegistroFormato::objCampo_Ind(int16_t p_intIndex) const {
    return rt::trapLeave<rt::Ref<clsCampoFormato>>(
        {},
        [&] {
            // Raised so that a missing collection takes the same path as a failed lookup: it is
            // reported and an empty reference comes back.
            if (!m_colCampos) rt::raise(9);
            return m_colCampos->Item(static_cast<int32_t>(p_intIndex)).objectAs<clsCampoFormato>();
        },
        [](const rt::ErrObject&) { detail::cajaError(u"[FORREG10]objCampo_Ind"); });
}

// Expects m_intEstado to be 0 on entry, since a value that passes leaves it untouched. The text
// may be replaced by the field's fixed or default value. The return value is false only on an
// error; a failed check shows in the state alone.
bool clsRegistroFormato::booComprobar_Campo(const rt::Ref<clsCampoFormato>& campo, Str& valor) {
    return rt::trapLeave(
        false,
        [&] {
            const rt::Ref<clsTipoDato> tipo = campo->objTipo();
            if (!tipo) {
                m_intEstado = 110;
            } else {
                const bool vacio = tipo->booValor_Vacio(valor);
                campo->booEsta_Vacio(vacio);
                if (vacio) {
                    m_intEstado = 30;
                    if (campo->booObligatorio()) {
                        m_intEstado = 40;
                    } else if (campo->booObligatorio_Condicionado()) {
                        // The conditions extract other fields; the state stays
                        // this field's.
                        const int16_t estado = m_intEstado;
                        const bool cumple = booCumpleCondicionObligatorio(campo);
                        // With no condition met, the field is just empty and optional, so the
                        // saved 30 returns.
                        m_intEstado = cumple ? int16_t{50} : estado;
                    }
                } else if (campo->booEs_Vacio()) {
                    m_intEstado = 60;
                } else if (!tipo->booValidar(valor)) {
                    m_intEstado = 20;
                }
            }
            // Plain text here is a fixed value that overrides whatever came in. Text in brackets
            // is a default, used only when the check ended in 20, 40, 50 or 110.
            const Str fijo = campo->strValor();
            if (!fijo.empty()) {
                if (fijo[0] != u'[') {
                    if (valor != fijo) {
                        m_intEstado = 70;
                        valor = fijo;
                    }
                } else if (m_intEstado == 20 || m_intEstado == 40 || m_intEstado == 50 ||
                           m_intEstado == 110) {
                    // "[N]" has its closing bracket at index 2, so substr(1, 1) gives "N". Without
                    // a closing bracket the default is empty.
                    const size_t cierre = fijo.find(u']');
                    const Str defecto = cierre == Str::npos ? Str() : fijo.substr(1, cierre - 1);
                    if (valor != defecto) {
                        m_intEstado = 80;
                        valor = defecto;
                    }
                }
            }
            return true;
        },
        [&](const rt::ErrObject&) { m_intEstado = 200; });
}

bool clsRegistroFormato::booCumpleCondicionObligatorio(const rt::Ref<clsCampoFormato>& p_objCampo) {
    return rt::trapLeave(
        false, [&] { return cumpleCondicion(p_objCampo); },
        [](const rt::ErrObject&) { detail::cajaError(u"[FORREG10]CumpleCondicionObligatorio"); });
}

// One met condition is enough; the rest are then not looked at.
bool clsRegistroFormato::cumpleCondicion(const rt::Ref<clsCampoFormato>& campo) {
    if (!m_booCargado || !campo || !campo->booObligatorio_Condicionado()) return false;
    // Two fields that depend on each other would recurse without end: A extracts B, whose check
    // extracts A again. The second visit to A finds it on the stack and answers false.
    if (std::find(m_enEvaluacion.begin(), m_enEvaluacion.end(), campo.get()) != m_enEvaluacion.end())
        return false;
    const EnEvaluacion marca(m_enEvaluacion, campo.get());
    const int16_t n = campo->intNum_Condiciones();
    for (int16_t i = 1; i <= n; ++i) {
        Str nombre = campo->strCampo_Condicion(i);
        const Str valor = campo->strValor_Condicion(i);
        // "!" before the name of a condition without a value: met when that
        // field is empty.  Only the table says so, never a value.
        const bool negada = valor.empty() && !nombre.empty() && nombre[0] == u'!';
        if (negada) nombre.erase(0, 1);
        // The extracted text has been through the check, so a fixed or default value of that field
        // is what gets compared here.
        const Str extraido = strExtraer_strCampo(nombre);
        if (!valor.empty()) {
            if (extraido == valor) return true;
            continue;
        }
        const rt::Ref<clsCampoFormato> otro = colCampos()->Item(nombre).objectAs<clsCampoFormato>();
        const rt::Ref<clsTipoDato> tipo = otro->objTipo();
        if (!tipo) rt::raise(kObjetoNoEstablecido);
        // The type decides what empty means; for a number, zero counts as empty.
        const bool vacio = tipo->booValor_Vacio(extraido);
        if (negada ? vacio : !vacio) return true;
    }
    return false;
}

Str clsRegistroFormato::strExtraer_strCampo(const Str& p_strCampo) {
    m_intEstado = 100;
    if (!m_booCargado) return {};
    return rt::trapLeave<Str>(
        {},
        [&] { return strExtraer_objCampo(colCampos()->Item(p_strCampo).objectAs<clsCampoFormato>()); },
        [&](const rt::ErrObject&) {
            m_intEstado = 200;
            detail::cajaError(u"[FORREG10]Get_strExtraer_strCampo");
        });
}

Str clsRegistroFormato::strExtraer_objCampo(const rt::Ref<clsCampoFormato>& p_objCampo) {
    m_intEstado = 100;
    if (!m_booCargado) return {};
    return rt::trapLeave<Str>(
        {},
        [&]() -> Str {
            if (!p_objCampo) rt::raise(kObjetoNoEstablecido);
            const int32_t inicio = p_objCampo->lngPos_ini();
            if (rt::Len(m_strReg_Activo) < inicio) {
                m_intEstado = 10;
                return {};
            }
            // Cleared before the check, which sets a state only when it finds something.
            m_intEstado = 0;
            // Positions start at 1 and include both ends: 5 to 8 takes 4 characters.
            Str valor = rt::Mid(m_strReg_Activo, inicio, p_objCampo->lngPos_fin() - inicio + 1);
            if (booComprobar_Campo(p_objCampo, valor)) return valor;
            return {};
        },
        [&](const rt::ErrObject&) { m_intEstado = 200; });
}

bool clsRegistroFormato::booAlojar_Valor(const rt::Ref<clsCampoFormato>& p_objCampo,
                                         const rt::Variant& p_varValor, const clsTipoDato* p_objTipo_Mem) {
    if (!m_booCargado) return false;
    return rt::trapLeave(
        false,
        [&] {
            if (!p_objCampo) rt::raise(kObjetoNoEstablecido);
            // Subtracting as double avoids a 32-bit overflow with extreme positions.
            const int16_t ancho = rt::CInt(
                static_cast<double>(p_objCampo->lngPos_fin()) - p_objCampo->lngPos_ini() + 1);
            if (ancho <= 0) {
                m_intEstado = 10;
                return false;
            }
            m_intEstado = 0;
            Str texto = p_varValor.IsNull() ? Str() : p_varValor.toStr();
            // The output form comes before the check: a field without a type
            // cannot be placed.
            const rt::Ref<clsTipoDato> tipo = p_objCampo->objTipo();
            if (!tipo) rt::raise(kObjetoNoEstablecido);
            bool agrupado = false;
            // Grouped text comes from the type list and is no value of this type, so the flag
            // makes it skip the check below.
            texto = tipo->strForma_Out(texto, ancho, p_objTipo_Mem, agrupado);
            if (!agrupado) {
                if (!booComprobar_Campo(p_objCampo, texto)) return false;
                // A number the field cannot hold is not written cut.
                if (esNumerico(*tipo) && rt::Len(texto) > ancho) {
                    m_intEstado = 20;
                    return false;
                }
            }
            const int32_t inicio = p_objCampo->lngPos_ini();
            const int32_t largo = rt::Len(m_strReg_Activo);
            // Ends in state 200 through the handler, with the record unchanged.
            if (inicio < 1 || inicio > largo) rt::raise(5);
            // The shortest of field, text and remaining record wins, so the record keeps its
            // length. With 10 characters in the record, a field from 8 to 12 writes at most 3. If
            // the text is shorter than the field, the rest keeps its old characters.
            const int32_t n = std::min({static_cast<int32_t>(ancho), rt::Len(texto), largo - inicio + 1});
            m_strReg_Activo.replace(static_cast<size_t>(inicio - 1), static_cast<size_t>(n),
                                    texto.substr(0, static_cast<size_t>(n)));
            return true;
        },
        [&](const rt::ErrObject&) { m_intEstado = 200; });
}

}  // namespace torvalen
