/*
 * Collects notes about field values that were refused and keeps a corrected copy of the record
 * beside them. Inicializar comes first for a record, since it loads the copy that AgregarNota then
 * patches and drops the notes of the record before. lngCorregidos and InformeModificaciones read
 * the notes afterwards and take account only of those marked as corrected.
 */
#include "recfmt/clsInformeErrores.h"

#include "recfmt/ClsCampo.h"
#include "recfmt/Comun.h"
#include "rt/text.h"
#include "rt/variant.h"

namespace recfmt {

// The collection is built anew on each call, so adding to it or removing from it leaves m_notas
// alone.
rt::Ref<rt::Collection> clsInformeErrores::colNotas() const {
    auto c = rt::makeRef<rt::Collection>();
    for (const auto& n : m_notas) c->Add(rt::Variant(n));
    return c;
}

void clsInformeErrores::Inicializar(const Str& p_strFormato, const Str& p_strRegistro) {
    strFormato = p_strFormato;
    strRegistro = p_strRegistro;
    strRegistroCorregido = p_strRegistro;
    m_notas.clear();
}

void clsInformeErrores::AgregarNota(const ClsCampo& p_objCampo, int32_t p_lngFila, const Str& p_strValor,
                                    int32_t p_lngError, const Str& p_strDesCas, const Str& p_strDesEus) {
    // Steps fail one by one: a failing step shows its box and the next still runs, so a note may
    // be stored with some values unset.
    const auto paso = [](auto&& cuerpo) {
        if (!rt::resume(cuerpo)) cajaError(u"Agregar Nota");
    };
    rt::Ref<clsInformeNota> nota;
    paso([&] { nota = rt::makeRef<clsInformeNota>(); });
    if (!nota) return;
    paso([&] { nota->strCampo(p_objCampo.strNombreCampo()); });
    paso([&] { nota->strDescripcionCampo(p_objCampo.strCampoDescripcion()); });
    paso([&] { nota->lngContador(p_objCampo.lngContador()); });
    nota->lngFila(p_lngFila);
    nota->strValor(p_strValor);
    nota->lngError(p_lngError);
    paso([&] { nota->strDesCas(rt::Trim(p_strDesCas)); });
    paso([&] { nota->strDesEus(rt::Trim(p_strDesEus)); });
    // Error 1 is noted without a correction, and the record copy stays as it was.
    if (p_lngError != 1) {
        paso([&] {
            const Str valor = p_objCampo.strValorFichero_ValDefect();
            // The note is marked only after the replacement worked. A refused replacement raises
            // 5, which leaves this step early, and the note is still stored below as uncorrected.
            if (!p_objCampo.booReemplazarTramo(strRegistroCorregido, valor, p_lngFila)) rt::raise(5);
            nota->strValorCorregido(valor);
            nota->booCorregido(true);
        });
    }
    paso([&] { m_notas.push_back(nota); });
}

int32_t clsInformeErrores::lngCorregidos() const {
    int32_t n = 0;
    for (const auto& nota : m_notas)
        if (nota->booCorregido()) ++n;
    return n;
}

// The return inside the lambda skips one note, not the loop. An error is passed over without a
// box, and the following notes are still reported.
void clsInformeErrores::InformeModificaciones(rt::Collection& p_colAvisos) const {
    for (const auto& nota : m_notas) {
        rt::resume([&] {
            if (!nota->booCorregido()) return;
            auto aviso = rt::makeRef<rt::Collection>();
            aviso->Add(rt::Variant(u"Contenido no numérico, se asume '" + nota->strValorCorregido() + u"'."),
                       Str(u"ERROR_DESCRIPCION"));
            aviso->Add(rt::Variant(nota->strDescripcionCampo()), Str(u"CAMPO_DESCRIPCION"));
            aviso->Add(rt::Variant(nota->strValor()), Str(u"CAMPO_VALOR"));
            // Corrections in fields whose counter is 0 are left out of the notices.
            if (nota->lngContador() != 0) p_colAvisos.Add(rt::Variant(aviso));
        });
    }
}

}  // namespace recfmt
