// A run for the tests: a scratch program folder, the global objects set up
// and torn down, the sample tables loaded as the start-up loads them, boxes
// recorded, and the component registry of this build.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "Globals.h"
#include "rt/app.h"
#include "rt/error.h"
#include "rt/text.h"
#include "ui/msgbox.h"

namespace prueba {

using Str = std::u16string;
namespace fs = std::filesystem;

inline const Str kTab = rt::fromUtf8(PM_SAMPLES_DIR "/_TAB/");

inline std::string leer(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void escribir(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline Str u16(const fs::path& p) { return rt::fromUtf8(p.string()); }

// The path as the system writes it, on drive C: (the default drive map).
inline std::string win(const fs::path& p) {
    std::string s = "C:" + p.string();
    for (char& c : s)
        if (c == '/') c = '\\';
    return s;
}

// Windows-1252 bytes of a text written by the run.
inline Str ansi(const std::string& bytes) { return rt::fromAnsi(bytes); }

class Ejecucion : public ::testing::Test {
protected:
    void SetUp() override {
        std::string plantilla = (fs::temp_directory_path() / "pm_run_XXXXXX").string();
        if (!mkdtemp(plantilla.data())) throw std::runtime_error("mkdtemp");
        dir = plantilla;
        rt::App::setPath(u16(dir));
        if (const char* b = std::getenv("M817_BUILD")) {
            registro_ = std::string(b) + "/registry";
            setenv("M817_REGISTRY", registro_.c_str(), 1);
        }
        cajasAnteriores_ = ui::setMsgBoxBackend(cajas);
        rt::Err().Clear();
        torvalen::globals().setUp();
    }

    void TearDown() override {
        torvalen::globals().tearDown();
        ui::setMsgBoxBackend(cajasAnteriores_);
        rt::App::setPath(u"");
        rt::Err().Clear();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    torvalen::Globals& g() { return torvalen::globals(); }
    torvalen::clsControl& control() { return *torvalen::globals().gobjControl; }

    // Loads the tables in the start-up's order: error catalogue, types, log
    // layouts, input and output layouts, data items bound to the global list.
    void cargarTablas(const Str& tab = kTab) {
        torvalen::Globals& gl = g();
        ASSERT_TRUE(gl.gobjControl->objListaErrores()->booIniciar(tab + u"ERR_KX.TAB"));
        ASSERT_TRUE(gl.gobjTiposLista->booIniciar(tab + u"TIP_KX.TAB"));
        gl.gobjControl->objFormato_Log()->objListaTipos(gl.gobjTiposLista);
        ASSERT_TRUE(gl.gobjControl->objFormato_Log()->booIniciar(tab + u"LOG_KX.FMT", false));
        gl.gobjFormato->objListaTipos(gl.gobjTiposLista);
        ASSERT_TRUE(gl.gobjFormato->booIniciar(tab + u"IN_KX.FMT", !gl.gobjControl->booVdm()));
        gl.gobjFormatoSalida()->objListaTipos(gl.gobjTiposLista);
        ASSERT_TRUE(gl.gobjFormatoSalida()->booIniciar(tab + u"IN_KX.FMT", !gl.gobjControl->booVdm()));
        gl.gobjMaestroDatos->objListaTipos(gl.gobjTiposLista);
        ASSERT_TRUE(gl.gobjMaestroDatos->booIniciar(tab + u"DEF_KX.TAB"));
        gl.gobjMaestroDatos->objValores(gl.gobjListaValorDatos);
        ASSERT_TRUE(cajas->boxes.empty());
    }

    // A run INI in the program folder: section Parametros with these lines.
    fs::path ini(const std::string& lineas, const std::string& nombre = "KX.INI") {
        const fs::path p = dir / nombre;
        escribir(p, "[Parametros]\r\n" + lineas);
        return p;
    }

    fs::path dir;
    std::shared_ptr<ui::RecordingBackend> cajas = std::make_shared<ui::RecordingBackend>();

private:
    std::string registro_;
    std::shared_ptr<ui::MsgBoxBackend> cajasAnteriores_;
};

}  // namespace prueba
