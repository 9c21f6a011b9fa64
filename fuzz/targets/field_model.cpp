// A record format from field and TAB lines of outside data (read as the
// format file's reader reads them) and records from outside: nothing
// crashes or hangs; a record long enough for every field keeps its length
// through correction and through writing a value into each field; a format
// without tables and with no negative widths builds a default record of its
// own length, or none (declared lengths below 0, which a definition's
// check refuses, are outside these promises); lines that were written read back and write again
// to the same lines.
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz.h"
#include "recfmt/ClsFormato.h"
#include "recfmt/clsInformeErrores.h"
#include "rt/text.h"
#include "rt/variant.h"

namespace {

using recfmt::ClsCampo;
using recfmt::ClsFormato;
using recfmt::clsTabla;
using Str = std::u16string;

// The reader's split: TAB, CR and LF dropped, columns trimmed, at least 14.
rt::Ref<rt::Collection> partir(const Str& linea) {
    auto c = rt::makeRef<rt::Collection>();
    Str actual;
    for (char16_t ch : linea) {
        if (ch == u'\t' || ch == u'\r' || ch == u'\n') continue;
        if (ch == u'|') {
            c->Add(rt::Variant(rt::Trim(actual)));
            actual.clear();
        } else {
            actual.push_back(ch);
        }
    }
    if (!actual.empty()) c->Add(rt::Variant(rt::Trim(actual)));
    while (c->Count() < 14) c->Add(rt::Variant(Str()));
    return c;
}

// Lines of one format, column 1 ignored; tables take the lines they expect.
rt::Ref<ClsFormato> leer(const std::vector<Str>& lineas) {
    auto f = rt::makeRef<ClsFormato>();
    f->strNombre(u"F");
    Str pendiente;
    for (const Str& l : lineas) {
        if (rt::Trim(l).empty()) continue;
        auto cols = partir(l);
        if (rt::UCase(cols->Item(2).toStr()) == u"TAB") {
            auto t = rt::makeRef<clsTabla>();
            t->AsignarPropiedades(*cols);
            f->AgregarTabla(t);
            pendiente = t->strNombre();
        } else if (!pendiente.empty()) {
            int16_t esperados = 0;
            f->AgregarCampoTabla(pendiente, *cols, esperados);
            if (esperados <= 0) pendiente.clear();
        } else {
            f->booAgregarCampo(*cols, false);
        }
    }
    f->booAgregar_LngIni_Campos();
    return f;
}

std::vector<Str> escribir(ClsFormato& f, bool& ok) {
    auto c = rt::makeRef<rt::Collection>();
    ok = f.booFicheroFormato(u"|", *c);
    std::vector<Str> v;
    for (const rt::Variant& l : *c) v.push_back(l.toStr());
    return v;
}

}  // namespace

M817_FUZZ_TARGET(field_model) {
    fuzz::Bytes in(data, size);
    const uint8_t flags = in.byte();
    const Str definicion = rt::fromAnsi(in.until('\0'));
    const Str registro = rt::fromAnsi(in.rest().substr(0, 4096));
    std::vector<Str> lineas;
    size_t desde = 0;
    while (desde <= definicion.size() && lineas.size() < 200) {
        size_t fin = definicion.find(u'\n', desde);
        if (fin == Str::npos) fin = definicion.size();
        lineas.push_back(definicion.substr(desde, fin - desde));
        desde = fin + 1;
    }
    auto f = leer(lineas);

    // Widths and reach of the fields, to know which records are long enough.
    bool conTabla = false, negativo = false, tablaVacia = false;
    int64_t alcance = 0;
    std::vector<std::pair<Str, Str>> campos;  // field, table
    for (const auto& [clave, item] : f->items()) {
        if (auto* c = dynamic_cast<ClsCampo*>(item.get())) {
            negativo = negativo || c->intLongCampo() < 0;
            alcance = std::max<int64_t>(alcance, int64_t{c->lngPosicionInicial(0)} + c->lngLongRealCampo() - 1);
            campos.emplace_back(c->strNombreCampo(), Str());
        } else if (auto* t = dynamic_cast<clsTabla*>(item.get())) {
            conTabla = true;
            tablaVacia = tablaVacia || t->lngCampos() == 0;
            negativo = negativo || t->lngFilas() < 0 || t->lngFilas() > 200;
            for (const auto& [k, c] : t->campos()) {
                negativo = negativo || c->intLongCampo() < 0;
                if (t->lngFilas() > 0 && t->lngFilas() <= 200)
                    alcance = std::max<int64_t>(
                        alcance, int64_t{c->lngPosicionInicial(static_cast<int16_t>(t->lngFilas()))} +
                                     c->lngLongRealCampo() - 1);
                // Rows past the table's own are not its cells.
                if (t->lngFilas() >= 1) campos.emplace_back(c->strNombreCampo(), t->strNombre());
            }
        }
    }
    const bool largo = !negativo && static_cast<int64_t>(registro.size()) >= alcance;

    f->booIdentificarRegistro(registro);
    auto errores = rt::makeRef<rt::Collection>();
    auto informe = rt::makeRef<recfmt::clsInformeErrores>();
    informe->Inicializar(f->strNombre(), registro);
    if (!negativo) {
        f->booVerificarRegistro(registro, *errores, informe.get());
        if (largo) FUZZ_CHECK(informe->strRegistroCorregido.size() == registro.size());
        int32_t corregibles = 0;
        for (const auto& n : informe->notas()) corregibles += n->lngError() != 1;
        bool cajaNota = false;
        for (const auto& b : fuzz::boxes().boxes) cajaNota = cajaNota || b.title == u"Agregar Nota";
        if (!cajaNota) FUZZ_CHECK(informe->lngCorregidos() == corregibles);
    }

    if (!negativo && !conTabla) {
        auto vacio = rt::makeRef<rt::Collection>();
        const Str defecto = f->strConstruirRegistro(*vacio, u"VAC");
        FUZZ_CHECK(defecto.empty() || rt::Len(defecto) == f->lnglongitud());
    }

    if (largo && (flags & 1)) {
        for (const auto& [campo, tabla] : campos) {
            if (campo.empty()) continue;
            Str r = registro;
            f->BooAsignarValor(r, Str(registro.substr(0, 8)), campo, tabla, 1);
            FUZZ_CHECK(r.size() == registro.size());
            f->strExtraerCampo(r, campo, tabla, 1);
        }
    }

    if (flags & 2) {
        auto col = rt::makeRef<rt::Collection>();
        f->ObtenerInforme(*col);
        f->ObtenerDatosFormato(*col);
        f->ObtenerResumen(*col);
        f->booGridCampos(*col);
        auto maestro = rt::makeRef<rt::Collection>();
        if (!negativo && f->booCargar_Maestro(registro, *maestro, u"MAO")) f->booLstbox_Maestro_For(*maestro, *col);
    }

    bool ok = false;
    const std::vector<Str> primeras = escribir(*f, ok);
    if (ok && !tablaVacia) {
        auto g = leer(primeras);
        bool ok2 = false;
        const std::vector<Str> segundas = escribir(*g, ok2);
        FUZZ_CHECK(ok2);
        auto h = leer(segundas);
        bool ok3 = false;
        FUZZ_CHECK(escribir(*h, ok3) == segundas);
        FUZZ_CHECK(g->lnglongitud() == f->lnglongitud());
    }
    return 0;
}
