// What the print processor's tests share: a processor that splits with the
// record splitter itself, definition files written by the test, data
// collections and readers of the recording printer's lines.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "ClsProcesadorImpresion.h"
#include "FuncModuloImpresion.h"
#include "rt/collection.h"
#include "rt/text.h"
#include "testsupport/files.h"

namespace prueba {

using Str = std::u16string;
using Col = rt::Ref<rt::Collection>;

inline rt::Ref<ClsProcesadorImpresion> procesador() {
    return rt::Ref<ClsProcesadorImpresion>(new ClsProcesadorImpresion(
        [](const Str& linea, const Col& campos, const Str& separador, int16_t n) {
            return fsp::booFSP_COL(linea, campos, separador, n, fsp::kBoxProcesadorFicheros);
        }));
}

// Lines joined with CR LF, in Windows-1252.
inline std::string fichero(const std::vector<const char*>& lineas) {
    std::string s;
    for (const char* l : lineas) s += rt::toAnsi(rt::fromUtf8(l)) + "\r\n";
    return s;
}

inline Col coleccion() { return Col(new rt::Collection()); }

// Data keyed "K_" + counter.
inline Col datos(std::initializer_list<std::pair<int, const char*>> valores) {
    Col c = coleccion();
    for (const auto& [k, v] : valores) c->Add(rt::fromUtf8(v), rt::fromUtf8("K_" + std::to_string(k)));
    return c;
}

inline Col anexo(int px, int py, const char* alin, int lon, const char* valor) {
    Col c = coleccion();
    c->Add(int32_t{px}, Str(u"K_PX"));
    c->Add(int32_t{py}, Str(u"K_PY"));
    c->Add(rt::fromUtf8(alin), Str(u"K_ALIN"));
    c->Add(int32_t{lon}, Str(u"K_LON"));
    c->Add(rt::fromUtf8(valor), Str(u"K_VALOR"));
    return c;
}

inline std::string u8(const Str& s) { return rt::toUtf8(s); }

// A recorded text: its place and what it says.
struct Texto {
    int x = 0;
    int y = 0;
    std::string font;
    std::string size;
    std::string texto;
};

inline std::vector<Texto> textos(const std::vector<std::string>& lineas) {
    static const std::regex re(R"re(^text x=(-?[0-9.]+) y=(-?[0-9.]+) font="([^"]*)" size=([0-9.]+) \S+ \S+ "(.*)"$)re");
    std::vector<Texto> out;
    for (const auto& l : lineas) {
        std::smatch m;
        if (std::regex_match(l, m, re))
            out.push_back({static_cast<int>(std::stod(m[1])), static_cast<int>(std::stod(m[2])), m[3], m[4], m[5]});
    }
    return out;
}

// The lines that start with the given word.
inline std::vector<std::string> de(const std::vector<std::string>& lineas, const std::string& palabra) {
    std::vector<std::string> out;
    for (const auto& l : lineas)
        if (l.rfind(palabra + " ", 0) == 0 || l == palabra) out.push_back(l);
    return out;
}

// A 24-bit BMP of w x h pixels, one colour, 96 dpi.
inline std::string bmp(int w, int h) {
    const int stride = (w * 3 + 3) & ~3;
    const uint32_t datos = static_cast<uint32_t>(stride * h);
    std::string s;
    auto u16 = [&](uint16_t v) { s.push_back(char(v & 0xFF)); s.push_back(char(v >> 8)); };
    auto u32 = [&](uint32_t v) { u16(uint16_t(v & 0xFFFF)); u16(uint16_t(v >> 16)); };
    s += "BM";
    u32(54 + datos); u32(0); u32(54);
    u32(40); u32(uint32_t(w)); u32(uint32_t(h)); u16(1); u16(24); u32(0); u32(datos);
    u32(3780); u32(3780); u32(0); u32(0);
    s.append(datos, '\x40');
    return s;
}

// The sample folder written by the generator.
inline std::string muestras() { return std::string(SAMPLES_DIR) + "/printproc"; }

}  // namespace prueba
