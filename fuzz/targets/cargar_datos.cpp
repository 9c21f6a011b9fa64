// A whole data file read through the run's loading with the sample tables:
// whatever the file holds, the reading ends; when the return is not gravely
// wrong every record line was loaded (one content line for each record from
// the first presenter on, when a content file could be made), and when it
// is, the error log holds a grave record saying why.
#include <cstdlib>
#include <string>
#include <vector>

#include "FuncionesBasicas.h"
#include "FuncionesBasicas_Host.h"
#include "Globals.h"
#include "Proceso_Datos.h"
#include "rt/app.h"
#include "rt/file.h"
#include "rt/path.h"
#include "sample_tables.h"

namespace {

using Str = std::u16string;

// Two run control objects, one reading the data as OEM text.
struct Run {
    rt::Ref<torvalen::clsControl> controles[2];
    std::filesystem::path log;

    Run() {
        if (const char* b = std::getenv("M817_BUILD"))
            setenv("M817_REGISTRY", (std::string(b) + "/registry").c_str(), 0);
        rt::App::setPath(rt::fromUtf8(fuzz::scratch().string()));
        torvalen::Globals& g = torvalen::globals();
        g.setUp();
        g.gobjTiposLista = samplefuzz::tipos();
        g.gobjFormato->objListaTipos(g.gobjTiposLista);
        FUZZ_CHECK(g.gobjFormato->booIniciar(samplefuzz::tab("IN_KX.FMT"), false));
        g.gobjFormatoSalida()->objListaTipos(g.gobjTiposLista);
        FUZZ_CHECK(g.gobjFormatoSalida()->booIniciar(samplefuzz::tab("IN_KX.FMT"), false));
        g.gobjMaestroDatos->objListaTipos(g.gobjTiposLista);
        FUZZ_CHECK(g.gobjMaestroDatos->booIniciar(samplefuzz::tab("DEF_KX.TAB")));
        g.gobjMaestroDatos->objValores(g.gobjListaValorDatos);
        FUZZ_CHECK(g.gobjMensajesLista->booIniciar(samplefuzz::tab("MEN_KX.TAB")));
        std::string carpeta = "C:" + fuzz::scratch().string();
        for (char& ch : carpeta)
            if (ch == '/') ch = '\\';
        for (int i = 0; i < 2; ++i) {
            auto c = rt::makeRef<torvalen::clsControl>();
            FUZZ_CHECK(c->objListaErrores()->booIniciar(samplefuzz::tab("ERR_KX.TAB")));
            c->objFormato_Log()->objListaTipos(g.gobjTiposLista);
            FUZZ_CHECK(c->objFormato_Log()->booIniciar(samplefuzz::tab("LOG_KX.FMT"), false));
            const std::string ini = "[Parametros]\r\nFICHERODATOS=" + carpeta + "\\DATOS.TXT\r\nFICHEROERRORES=" +
                                    carpeta + "\\ERRORES.LOG\r\nMOSTRARVENTANA=N\r\n" +
                                    (i ? "FORMATODATOS=ASCII\r\n" : "");
            const auto p = fuzz::writeFile("KX" + std::to_string(i) + ".INI", ini);
            FUZZ_CHECK(c->booLeer_ParametrosINI(rt::fromUtf8(p.string())));
            controles[i] = c;
        }
        log = fuzz::scratch() / "ERRORES.LOG";
    }
};

Run& run() {
    static Run r;
    return r;
}

}  // namespace

M817_FUZZ_TARGET(cargar_datos) {
    Run& r = run();
    torvalen::Globals& g = torvalen::globals();
    fuzz::Bytes in(data, size);
    const bool oem = in.byte() & 1;
    const std::string bytes(in.rest());
    g.gobjControl = r.controles[oem ? 1 : 0];
    g.gobjGrupo817 = rt::makeRef<torvalen::clsGrupo817>();
    g.gobjControl->booError_Grave(false);
    fuzz::writeFile("ERRORES.LOG", "");
    fuzz::writeFile("DATOS.TXT", bytes);

    Proceso_Datos::Cargar_Datos();

    // The record lines as the reading sees them.
    size_t registros = 0;
    bool presentador = false;
    size_t i = 0;
    while (i < bytes.size()) {
        size_t fin = bytes.find_first_of("\r\n", i);
        if (fin == std::string::npos) fin = bytes.size();
        Str linea = rt::fromAnsi(bytes.substr(i, fin - i));
        i = fin + 1;
        if (oem) linea = FuncionesBasicas::strOemToAnsi(linea);
        FuncionesBasicas::booConvertir_Cadena_HOST_SinAsteriscos(linea);
        if (linea.size() <= 6) continue;
        const Str tipo = linea.substr(4, 2);
        if (tipo == u"99") presentador = true;
        if (presentador && (tipo == u"99" || tipo == u"00" || tipo == u"01" || tipo == u"02" || tipo == u"03" ||
                            tipo == u"04" || tipo == u"05"))
            ++registros;
    }

    const std::string log = fuzz::readFile(r.log);
    if (g.gobjControl->booError_Grave()) {
        FUZZ_CHECK(log.find("GRV") != std::string::npos);
    } else {
        const Str contenido = g.gobjGrupo817->strNF_Salida();
        if (!contenido.empty()) {
            const std::string c = fuzz::readFile(rt::resolvePath(contenido));
            size_t lineas = 0;
            for (size_t k = 0; k + 1 < c.size(); ++k)
                if (c[k] == '\r' && c[k + 1] == '\n') ++lineas;
            FUZZ_CHECK(lineas == registros);
        }
    }
    // Releasing the tree deletes its content file.
    const Str contenido = g.gobjGrupo817->strNF_Salida();
    g.gobjGrupo817 = rt::makeRef<torvalen::clsGrupo817>();
    if (!contenido.empty()) FUZZ_CHECK(!rt::fileExists(contenido));
    return 0;
}
