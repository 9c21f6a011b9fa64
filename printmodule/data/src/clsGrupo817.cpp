/*
 * Keeps a tree of groups that share one data master while each group has its own value list, and
 * writes a group's PDF output to a temporary file. Asking a group for the master first points the
 * master at that group's list. A parent holds its sub-groups by reference, they point back with a
 * plain pointer, and errors climb along it. Output runs from booInicioSalidaPDF() through
 * booPrintSalidaPDF() to booFinSalidaPDF().
 */
#include "clsGrupo817.h"

#include "RunServices.h"
#include "TORVALEN_SVC.h"
#include "errores_clase.h"
#include "rt/error.h"
#include "rt/file.h"

namespace torvalen {

namespace {

constexpr const char16_t* kEtiqueta = u"[GRP81701]";

void cajaGrupo(const char16_t* operacion) { detail::cajaError(std::u16string(kEtiqueta) + operacion); }

}  // namespace

// Each step is trapped because an exception leaving a destructor would end the program. The file
// is closed before it is removed, as an open file may refuse deletion.
clsGrupo817::~clsGrupo817() {
    rt::resume([&] { m_objValores.reset(); });
    rt::resume([&] { soltarSubGrupos(); });
    if (!m_strNF_Salida.empty()) {
        rt::resume([&] {
            if (m_intFichero != 0) rt::Close(m_intFichero);
        });
        m_intFichero = 0;
        rt::resume([&] { runServices().booBorrarFichero(m_strNF_Salida); });
    }
}

// Sub-groups still held elsewhere must not reach back to a parent that has
// dropped them.
void clsGrupo817::soltarSubGrupos() {
    if (!m_colSubGrupos) return;
    // The local reference keeps the sub-groups alive while the loop detaches them.
    rt::Ref<rt::Collection> subGrupos = std::move(m_colSubGrupos);
    for (const rt::Variant& item : *subGrupos) {
        rt::resume([&] {
            rt::Ref<clsGrupo817> grupo = item.objectAs<clsGrupo817>();
            // A sub-group that has since been given another parent keeps that link.
            if (grupo && grupo->m_objGrupoPadre == this) grupo->m_objGrupoPadre = nullptr;
        });
    }
}

// The flag only goes up: false is ignored. Stopping at a group already marked avoids climbing the
// same path twice.
void clsGrupo817::booError(bool p_booError) {
    if (!p_booError || m_booError) return;
    m_booError = p_booError;
    if (!m_objGrupoPadre) return;
    rt::trapLeave(0, [&] {
        m_objGrupoPadre->booError(p_booError);
        return 0;
    }, [](const rt::ErrObject&) { cajaGrupo(u"Let_booError"); });
}

// This getter changes shared state: definitions obtained earlier through the master now read this
// group's values. Finish with one group before asking another for its master.
rt::Ref<clsMaestroDatos> clsGrupo817::objMaestroDatos() {
    if (!m_objMaestroDatos) return {};
    rt::resume([&] {
        rt::Ref<clsListaValorDatos> lista = objValores();
        if (m_objMaestroDatos->objValores() != lista) m_objMaestroDatos->objValores(lista);
    });
    return m_objMaestroDatos;
}

rt::Ref<clsListaValorDatos> clsGrupo817::objValores() {
    if (!m_objValores) {
        rt::resume([&] { m_objValores = rt::makeRef<clsListaValorDatos>(); });
    }
    return m_objValores;
}

// Reads the member and not objValores(), which would create a list just by asking.
bool clsGrupo817::booConValores() const {
    return rt::trapLeave(false, [&] { return m_objValores && m_objValores->booActivo(); });
}

int16_t clsGrupo817::intSubGrupos() const {
    if (!m_colSubGrupos) return 0;
    return static_cast<int16_t>(m_colSubGrupos->Count());
}

rt::Ref<clsGrupo817> clsGrupo817::objNuevoSubGrupo() {
    return rt::trapLeave<rt::Ref<clsGrupo817>>({}, [&] {
        rt::Ref<clsGrupo817> grupo = rt::makeRef<clsGrupo817>();
        colSubGrupos()->Add(rt::Variant(grupo));
        // The group is already in the collection, so the count is its 1-based index: the first one
        // gets 1.
        grupo->intIndex(static_cast<int16_t>(m_colSubGrupos->Count()));
        grupo->objMaestroDatos(m_objMaestroDatos);
        grupo->objGrupoPadre(this);
        return grupo;
    }, [](const rt::ErrObject&) { cajaGrupo(u"objNuevoSubGrupo"); });
}

rt::Ref<clsGrupo817> clsGrupo817::objSubGrupo(int16_t p_intIndex) {
    // A missing collection counts as 0 sub-groups, so passing this test also proves that the
    // collection exists.
    if (p_intIndex < 1 || p_intIndex > intSubGrupos()) return {};
    return rt::trapLeave<rt::Ref<clsGrupo817>>({}, [&] {
        return m_colSubGrupos->Item(static_cast<int32_t>(p_intIndex)).objectAs<clsGrupo817>();
    }, [](const rt::ErrObject&) { cajaGrupo(u"Get_objSubGrupo"); });
}

int16_t clsGrupo817::intBorrarSubGrupos() {
    // Counted first, because the release leaves nothing to count.
    const int16_t n = intSubGrupos();
    rt::resume([&] { soltarSubGrupos(); });
    return n;
}

rt::Ref<rt::Collection> clsGrupo817::colSubGrupos() {
    if (!m_colSubGrupos) m_colSubGrupos = rt::makeRef<rt::Collection>();
    return m_colSubGrupos;
}

bool clsGrupo817::booFinArchivo(int16_t p_intHF) {
    return rt::trapLeave(false, [&] {
        rt::Close(p_intHF);
        // When the number is the group's own, it is zeroed so that later prints are refused and do
        // not go to a closed file.
        if (p_intHF == m_intFichero) m_intFichero = 0;
        return true;
    });
}

bool clsGrupo817::booInicioSalidaPDF() {
    // A second presenter would otherwise leave the first file open, and on
    // disk, with nothing naming it.
    if (m_intFichero != 0) {
        rt::resume([&] { rt::Close(m_intFichero); });
        m_intFichero = 0;
        if (!m_strNF_Salida.empty()) rt::resume([&] { runServices().booBorrarFichero(m_strNF_Salida); });
    }
    return rt::trapLeave(false, [&] {
        rt::Ref<TORVALEN_SVC::_clsFicTemporal> temporal =
            com::createObject<TORVALEN_SVC::_clsFicTemporal>(TORVALEN_SVC::CLSID_clsFicTemporal);
        const Str ruta = temporal->strCrear();
        if (ruta.empty()) rt::raise(75);
        // The path is kept before opening, so the destructor can remove the file even if opening
        // fails. The number is kept only after opening, so a non-zero m_intFichero means an open
        // file.
        m_strNF_Salida = ruta;
        const int16_t numero = rt::FreeFile();
        rt::Open(ruta, rt::OpenMode::Output, numero);
        m_intFichero = numero;
        return true;
    });
}

bool clsGrupo817::booPrintSalidaPDF(const Str& p_strLinea) {
    if (m_intFichero == 0) return false;
    return rt::trapLeave(false, [&] {
        rt::Print(m_intFichero, p_strLinea);
        return true;
    });
}

bool clsGrupo817::booFinSalidaPDF() {
    if (m_intFichero == 0) return false;
    return rt::trapLeave(false, [&] {
        rt::Close(m_intFichero);
        m_intFichero = 0;
        return true;
    });
}

}  // namespace torvalen
