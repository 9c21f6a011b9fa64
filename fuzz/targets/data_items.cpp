// The data items of DEF_KX.TAB (over the sample data types): the load ends
// with its answer and its box; every definition is found again by its
// counter, its name and its position, every barcode item by its number;
// values stored through the definitions read back from the current list.
#include "clsListaValorDatos.h"
#include "clsMaestroDatos.h"
#include "sample_tables.h"
#include "table_model.h"

namespace {

using tablefuzz::Str;

}  // namespace

M817_FUZZ_TARGET(data_items) {
    fuzz::Bytes in(data, size);
    const uint8_t flags = in.byte();
    const std::string bytes(in.rest());
    const auto path = fuzz::writeFile("DEF_KX.TAB", bytes);
    auto maestro = rt::makeRef<torvalen::clsMaestroDatos>();
    maestro->objListaTipos(samplefuzz::tipos());
    const bool ok = maestro->booIniciar(rt::fromUtf8(path.string()), flags & 1);
    bool failedBox = false;
    for (const auto& b : fuzz::boxes().boxes) failedBox = failedBox || b.title == u"[DATMAE10]booIniciar";
    FUZZ_CHECK(ok != failedBox);

    const tablefuzz::Model m = tablefuzz::modelOf(bytes, u'|', u'#', u'\u00C7', std::nullopt);
    const int16_t n = maestro->intCount();
    FUZZ_CHECK(n >= 0 && static_cast<size_t>(n) <= m.rows.size());
    FUZZ_CHECK(!maestro->objDato_PDF(0));
    if (!ok) {
        // Not loaded: the lookups find nothing.
        FUZZ_CHECK(n == 0 || !maestro->objDato(1));
        return 0;
    }
    for (int16_t i = 1; i <= n; ++i) {
        const auto d = maestro->objDato(i);
        FUZZ_CHECK(d);
        FUZZ_CHECK(d->objMaestroDatos() == maestro.get());
        FUZZ_CHECK(maestro->objDato_Contador(d->intNum_Contador()).get() == d.get());
        // The first definition of a name keeps it; a row whose box number
        // was taken gets no name entry.
        bool boxTaken = false;
        for (int16_t j = 1; j < i && d->intNum_Partida() > 0; ++j)
            boxTaken = boxTaken || maestro->objDato(j)->intNum_Partida() == d->intNum_Partida();
        const auto byName = maestro->objDato_Nombre(d->strNombre());
        FUZZ_CHECK(boxTaken || (byName && rt::equalsText(byName->strNombre(), d->strNombre())));
    }
    for (int16_t k = 1; k <= maestro->intNum_PDFs(); ++k) {
        const auto d = maestro->objDato_PDF(k);
        FUZZ_CHECK(d && d->objTipo_Imp() && d->objTipo_Imp()->booTipo_PDF());
    }
    FUZZ_CHECK(!maestro->objDato_PDF(static_cast<int16_t>(maestro->intNum_PDFs() + 1)));
    // Values through the definitions into a list of their own.
    auto lista = rt::makeRef<torvalen::clsListaValorDatos>();
    maestro->objValores(lista);
    FUZZ_CHECK(maestro->objValores().get() == lista.get());
    for (int16_t i = 1; i <= n && i <= 64; ++i) {
        const auto d = maestro->objDato(i);
        const Str v = u"V" + rt::fromUtf8(std::to_string(i));
        FUZZ_CHECK(d->booAddValor(v));
        FUZZ_CHECK(d->strValorSubPartida(0) == v);
        d->strValor();
        d->strValor_Imp();
        d->dblValor();
        d->curValor();
        const bool sub = d->booAddValor(v + u"b", int16_t(2));
        FUZZ_CHECK(sub == d->booCon_Subpartidas());
        if (sub) FUZZ_CHECK(d->strValorSubPartida(2) == v + u"b");
        d->strValorSubPartida_Imp(1);
        d->intNumValores();
    }
    maestro->Vaciar_Valores();
    for (int16_t i = 1; i <= n && i <= 64; ++i) FUZZ_CHECK(!maestro->objDato(i)->booTieneValor());
    maestro = nullptr;
    return 0;
}
