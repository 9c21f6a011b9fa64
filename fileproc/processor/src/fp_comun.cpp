/*
 * Turns the texts of the format-definition INI file into numbers and back, bounds its section
 * counts, and writes its keys so that a refused write becomes error 75. A save makes a Guardado,
 * writes with escribir and ends with terminar, which commits the gathered keys only if the save
 * reports success. The conversions keep no state.
 */
#include "fp_comun.h"

#include <limits>

#include "recfmt/ZEV_FINI.h"
#include "rt/number.h"
#include "rt/text.h"
#include "win/win.h"

namespace recfmt::fp {

Str numeroSeccion(int32_t n) {
    Str d = rt::Trim(rt::StrNum(n));
    // 7 gives "07" and 100 stays "100"; a negative number gets no zero.
    return n >= 0 && n < 10 ? u"0" + d : d;
}

int32_t enteroEstricto(const Str& texto) {
    Str t = rt::Trim(texto);
    size_t i = 0;
    bool negativo = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) negativo = t[i++] == u'-';
    if (i == t.size()) rt::raise(13);
    int64_t v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < u'0' || t[i] > u'9') rt::raise(13);
        v = v * 10 + (t[i] - u'0');
        // Lets 2147483648 through because the sign is applied later: with a minus it is the lowest
        // int32_t, without one the last check raises 6. Testing at each digit also keeps v from
        // overflowing.
        if (v > int64_t{std::numeric_limits<int32_t>::max()} + 1) rt::raise(6);
    }
    if (negativo) v = -v;
    if (v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min()) rt::raise(6);
    return static_cast<int32_t>(v);
}

int32_t numeroInicial(const Str& texto) { return rt::CLng(rt::Val(texto)); }

int32_t seccionesDelFichero(const Str& fichero) {
    Str nombres;
    for (uint32_t tam = 4096;; tam *= 2) {
        const uint32_t n = win::GetPrivateProfileStringA(nullptr, nullptr, Str(), nombres, tam, fichero);
        // A list that does not fit is cut and answered as tam - 2, so a count that high asks again
        // with twice the room. The limit on tam ends the doubling.
        if (n + 2 < tam || tam >= (1u << 30)) {
            int32_t cuenta = 0;
            for (uint32_t i = 0; i < n && i < nombres.size(); ++i)
                if (nombres[i] == u'\0') ++cuenta;
            return cuenta;
        }
    }
}

void escribir(const Str& fichero, const Str& seccion, const char16_t* clave, const Str& valor) {
    if (!ZEV_FINI::EscribirValorINI(fichero, seccion, clave, valor))
        throw rt::Error(75, u"No se pudo escribir la clave " + Str(clave) + u" de la sección " + seccion +
                                u" en el fichero " + fichero);
}

bool Guardado::terminar(bool ok) {
    if (ok && !m_lote.commit()) throw rt::Error(75, u"No se pudo escribir el fichero " + m_strFichero);
    return ok;
}

}  // namespace recfmt::fp
