/*
 * Defines one datum of a data master and reads or writes its value, which lives in the master's
 * current value list and not here. The record is looked up by the datum's counter on each call, so
 * swapping the list in the master changes what the same definition returns. Numeric and printed
 * forms come from the memory and print type objects. Getters answer zero, empty or false when a
 * link in that chain is missing.
 */
#include "clsDefinicionDato.h"

#include "clsMaestroDatos.h"
#include "rt/error.h"

namespace torvalen {

using Str = std::u16string;

namespace {
constexpr int32_t kObjetoNoEstablecido = 91;
}

// The master sets the back pointer to null when it lets its definitions go, hence the first test.
// A list that is not active counts as no list.
rt::Ref<clsValorDato> clsDefinicionDato::registro() const {
    if (!m_objMaestroDatos) return {};
    const rt::Ref<clsListaValorDatos> lista = m_objMaestroDatos->objValores();
    if (!lista || !lista->booActivo()) return {};
    return lista->objValor_Contador(m_intNum_Contador);
}

// Works from the text of strValor(), so an inactive datum is converted from an empty string.
rt::Currency clsDefinicionDato::curValor() const {
    return rt::trapLeave(rt::Currency(), [&] {
        return m_objTipo_Mem ? m_objTipo_Mem->curValor(strValor()) : rt::Currency();
    });
}

double clsDefinicionDato::dblValor() const {
    return rt::trapLeave(0.0, [&] { return m_objTipo_Mem ? m_objTipo_Mem->dblValor(strValor()) : 0.0; });
}

Str clsDefinicionDato::strValor() const {
    return rt::trapLeave<Str>({}, [&] {
        if (!m_booActivo) return Str();
        const rt::Ref<clsValorDato> valor = registro();
        return valor ? valor->strValor() : Str();
    });
}

Str clsDefinicionDato::strValorSubPartida(int16_t p_intSubPartida) const {
    return rt::trapLeave<Str>({}, [&] {
        const rt::Ref<clsValorDato> valor = registro();
        return valor ? valor->strValor(p_intSubPartida) : Str();
    });
}

Str clsDefinicionDato::strValorSubPartida_Imp(int16_t p_intSubPartida) const {
    return rt::trapLeave<Str>({}, [&] {
        return m_objTipo_Imp ? m_objTipo_Imp->strForma_Imp(strValorSubPartida(p_intSubPartida)) : Str();
    });
}

Str clsDefinicionDato::strValor_Imp() const {
    return rt::trapLeave<Str>({}, [&] {
        return m_objTipo_Imp ? m_objTipo_Imp->strForma_Imp(strValor()) : Str();
    });
}

bool clsDefinicionDato::booTieneValor() const {
    return rt::trapLeave(false, [&] {
        if (!m_booActivo) return false;
        const rt::Ref<clsValorDato> valor = registro();
        return valor && valor->booTieneValor();
    });
}

int16_t clsDefinicionDato::intNumValores() const {
    return rt::trapLeave(int16_t{0}, [&] {
        if (!m_booActivo) return int16_t{0};
        const rt::Ref<clsValorDato> valor = registro();
        return valor ? valor->intNumValores() : int16_t{0};
    });
}

// True means that the call ran through, not that the value was accepted: the outcome of
// intAddValor() is left in m_intEstado. State 1 marks a sub-item given to a datum that has none,
// and 200 an error. Without a master or list the state is left untouched.
bool clsDefinicionDato::booAddValor(const Str& p_strValor, std::optional<int16_t> p_intSubPartida,
                                    std::optional<bool> p_booUnico) {
    const int16_t subpartida = p_intSubPartida.value_or(0);
    if (subpartida > 0 && !m_booCon_Subpartidas) {
        m_intEstado = 1;
        return false;
    }
    if (!m_objMaestroDatos || !m_objMaestroDatos->objValores()) return false;
    return rt::trapLeave(
        false,
        [&] {
            rt::Ref<clsValorDato> valor = registro();
            // The record is created with the first value, under the same counter that registro()
            // searches by.
            if (!valor) valor = m_objMaestroDatos->objValores()->objAddNuevoValorDato(m_intNum_Contador);
            // Raising here sends a missing record through the same handler as other errors, which
            // sets state 200.
            if (!valor) rt::raise(kObjetoNoEstablecido);
            m_intEstado = valor->intAddValor(p_strValor, m_objTipo_Mem.get(), subpartida, p_booUnico);
            return true;
        },
        [&](const rt::ErrObject&) { m_intEstado = 200; });
}

void clsDefinicionDato::Vaciar() {
    rt::resume([&] {
        const rt::Ref<clsValorDato> valor = registro();
        if (valor) valor->Vaciar();
    });
}

bool clsDefinicionDato::booEsImporte() const { return m_objTipo_Mem && m_objTipo_Mem->booTipo_Importe(); }
bool clsDefinicionDato::booEsPDF() const { return m_objTipo_Imp && m_objTipo_Imp->booTipo_PDF(); }
bool clsDefinicionDato::booEsImagen() const { return m_objTipo_Imp && m_objTipo_Imp->booTipo_Imagen(); }

}  // namespace torvalen
