// One line of a data file loaded into its layout and the data master (the
// sample tables): whatever the line holds, the load reports only the
// logical errors of its kind and answers false exactly when it reported a
// grave one; no run-time error; a line too long for its layout stores
// nothing; a short one comes back completed to the record length with its
// own characters first.
#include <optional>
#include <vector>

#include "FuncionesBasicas.h"
#include "FuncionesBasicas_Host.h"
#include "Formato_In.h"
#include "RunServices.h"
#include "clsFormato.h"
#include "clsListaValorDatos.h"
#include "clsMaestroDatos.h"
#include "sample_tables.h"

namespace {

using Str = std::u16string;

class Run : public torvalen::RunServices {
public:
    rt::Ref<torvalen::clsFormato> entrada;
    rt::Ref<torvalen::clsMaestroDatos> maestro;
    std::vector<Str> logicos;
    std::vector<Str> desarrollos;
    std::vector<Str> ejecuciones;

    Run() {
        entrada = rt::makeRef<torvalen::clsFormato>();
        entrada->objListaTipos(samplefuzz::tipos());
        FUZZ_CHECK(entrada->booIniciar(samplefuzz::tab("IN_KX.FMT"), true));
        maestro = rt::makeRef<torvalen::clsMaestroDatos>();
        maestro->objListaTipos(samplefuzz::tipos());
        FUZZ_CHECK(maestro->booIniciar(samplefuzz::tab("DEF_KX.TAB")));
        torvalen::setRunServices(this);
    }
    rt::Ref<torvalen::clsFormato> objFormato() override { return entrada; }
    rt::Ref<torvalen::clsFormato> objFormatoSalida() override { return entrada; }
    rt::Ref<torvalen::clsMaestroDatos> objMaestroDatos() override { return maestro; }
    rt::Ref<TORVALEN_SVC::_clsPDF> objPDF() override { return nullptr; }
    // Every code the road reports is grave in the sample catalogue.
    bool booError_Logico(const Str& clave, const std::optional<Str>&, const std::optional<Str>&) override {
        logicos.push_back(clave);
        return true;
    }
    void Error_Desarrollo(const Str& origen, const Str&) override { desarrollos.push_back(origen); }
    void Error_Ejecucion(const Str& titulo) override {
        ejecuciones.push_back(titulo + u" " + rt::Err().Description);
        rt::Err().Clear();
        logicos.push_back(u"G3");
    }
    Str strQuitarDecimales(const Str& numero, int16_t) override { return numero; }
    bool booBorrarFichero(const Str&) override { return false; }
};

Run& run() {
    static Run r;
    return r;
}

bool anyValue(const torvalen::clsMaestroDatos& m) {
    for (int16_t i = 1; i <= m.intCount(); ++i)
        if (m.objDato(i)->booTieneValor()) return true;
    return false;
}

}  // namespace

M817_FUZZ_TARGET(record_line) {
    Run& r = run();
    r.logicos.clear();
    r.desarrollos.clear();
    r.ejecuciones.clear();
    auto lista = rt::makeRef<torvalen::clsListaValorDatos>();
    r.maestro->objValores(lista);

    fuzz::Bytes in(data, size);
    const uint8_t which = in.byte();
    const uint8_t number = in.byte();
    std::string bytes(in.rest());
    // A line as line input gives it: no line end inside.
    bytes = bytes.substr(0, bytes.find_first_of("\r\n"));
    static const char16_t* const codes[] = {u"999", u"000", u"001", u"002", u"003", u"004", u"005"};
    const Str code = codes[which % 7];
    // As the run reads a line: from OEM when the data is declared ASCII,
    // then into the host's characters, which keeps its length.
    Str given = (which & 0x80) ? FuncionesBasicas::strOemToAnsi(rt::fromAnsi(bytes)) : rt::fromAnsi(bytes);
    const size_t read = given.size();
    FUZZ_CHECK(FuncionesBasicas::booConvertir_Cadena_HOST_SinAsteriscos(given));
    FUZZ_CHECK(given.size() == read);
    for (char16_t c : given) FUZZ_CHECK(c >= u' ' && c != u'*' && rt::UCase(Str(1, c))[0] == c);
    Str line = given;
    const auto layout = r.entrada->objRegistro_Clave(code);
    FUZZ_CHECK(layout);
    const size_t length = static_cast<size_t>(layout->lngLongitud());

    bool answer;
    if (which % 7 < 4) {
        answer = Formato_In::booCargar_Registro(code, line);
        if (given.size() > length) {
            FUZZ_CHECK(r.logicos == std::vector<Str>{u"G7"});
            FUZZ_CHECK(line == given);
            FUZZ_CHECK(!anyValue(*r.maestro));
        } else {
            FUZZ_CHECK(line.size() == length);
            const Str kept = given.substr(0, given.find_last_not_of(u' ') + 1);
            FUZZ_CHECK(line.compare(0, kept.size(), kept) == 0);
            for (const Str& c : r.logicos) FUZZ_CHECK(c == u"G8" || c == u"G9" || c == u"G10");
        }
    } else {
        const int16_t n = static_cast<int16_t>(1 + number % 6);
        answer = Formato_In::booCargar_Subpartidas(line, code, n);
        if (given.size() != length) {
            FUZZ_CHECK(r.logicos == std::vector<Str>{u"G7"});
            FUZZ_CHECK(!anyValue(*r.maestro));
        } else {
            // Sub-item records report no field states.
            FUZZ_CHECK(r.logicos.empty());
        }
    }
    FUZZ_CHECK(r.ejecuciones.empty());
    FUZZ_CHECK(r.desarrollos.empty());
    FUZZ_CHECK(answer == r.logicos.empty());
    r.maestro->objValores(nullptr);
    return 0;
}
