// The sample print definition printed to a real PDF through the "PDF"
// printer, read back with pdftotext, pdfinfo and pdftoppm.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "print/printer.h"
#include "prueba.h"
#include "rt/text.h"
#include "testsupport/boxes.h"
#include "testsupport/env.h"
#include "testsupport/files.h"

using prueba::Col;
using prueba::Str;

namespace {

std::string ejecutar(const std::string& orden) {
    std::string salida;
    FILE* f = popen(orden.c_str(), "r");
    if (!f) return salida;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) salida.append(buf, n);
    pclose(f);
    return salida;
}

// DATOS.TXT: sections of "K_n=value" lines; the rows of a listing and the
// items of an annex are one line each, their values separated by ";".
std::map<std::string, std::vector<std::string>> secciones() {
    std::ifstream in(prueba::muestras() + "/DATOS.TXT", std::ios::binary);
    std::map<std::string, std::vector<std::string>> s;
    std::string linea, actual;
    while (std::getline(in, linea)) {
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        if (linea.size() > 2 && linea.front() == '[') actual = linea.substr(1, linea.size() - 2);
        else if (!linea.empty()) s[actual].push_back(rt::toUtf8(rt::fromAnsi(linea)));
    }
    return s;
}

Col valores(const std::string& linea, Col c = prueba::coleccion()) {
    std::stringstream ss(linea);
    std::string par;
    while (std::getline(ss, par, ';')) {
        const auto igual = par.find('=');
        c->Add(rt::fromUtf8(par.substr(igual + 1)), rt::fromUtf8(par.substr(0, igual)));
    }
    return c;
}

struct Palabra {
    double x0, y0, x1, y1;
    std::string texto;
};

// The words of one page with their boxes, in points.
std::vector<Palabra> palabras(const std::string& pdf, int pagina) {
    const std::string html = ejecutar("pdftotext -bbox -f " + std::to_string(pagina) + " -l " +
                                      std::to_string(pagina) + " '" + pdf + "' -");
    static const std::regex re(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    std::vector<Palabra> out;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), re); it != std::sregex_iterator(); ++it)
        out.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]), (*it)[5]});
    return out;
}

const Palabra* buscar(const std::vector<Palabra>& ps, const std::string& texto) {
    for (const auto& p : ps)
        if (p.texto == texto) return &p;
    return nullptr;
}

// A binary PPM (P6) as pdftoppm writes it.
struct Imagen {
    int w = 0, h = 0;
    std::string rgb;
    std::array<int, 3> at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * w + x) * 3;
        return {uint8_t(rgb[i]), uint8_t(rgb[i + 1]), uint8_t(rgb[i + 2])};
    }
};

Imagen ppm(const std::string& fichero) {
    std::ifstream in(fichero, std::ios::binary);
    Imagen img;
    std::string magia;
    int max = 0;
    in >> magia >> img.w >> img.h >> max;
    in.get();
    img.rgb.assign(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(magia, "P6");
    EXPECT_EQ(img.rgb.size(), static_cast<size_t>(img.w) * img.h * 3);
    return img;
}

// Twips to pixels at 300 dpi.
int px(int twips) { return twips * 300 / 1440; }

bool oscuro(const std::array<int, 3>& c) { return c[0] + c[1] + c[2] < 3 * 160; }

TEST(ImpresionPdf, MuestraConFondoImagenMarcaDeAguaYListado) {
    testsupport::TempDir dir("printproc-pdf");
    const std::string pdf = dir.host("muestra.pdf");
    testsupport::ScopedEnv destino("M817_PDF", pdf);
    testsupport::RecordedBoxes cajas;
    auto p = prueba::procesador();
    ASSERT_TRUE(p->booCargar(rt::fromUtf8(prueba::muestras() + "/IMPRESO.TXT")));
    ASSERT_EQ(p->lngNumPaginas(), 3);
    p->strRutaArchivo(rt::fromUtf8(prueba::muestras()));
    p->strBorradorWMF(rt::fromUtf8(prueba::muestras() + "/BORRADOR.WMF"));
    p->strImpresora(u"pdf");
    ASSERT_TRUE(p->booInicializarImpresora());
    ASSERT_EQ(print::currentPrinter()->deviceName(), u"PDF");

    auto s = secciones();
    // The picture field names the sample's picture by its place.
    Col hoja = prueba::coleccion();
    for (const auto& l : s["F01"]) {
        if (l.rfind("K_5=", 0) == 0) hoja->Add(rt::fromUtf8(prueba::muestras() + "/" + l.substr(4)), Str(u"K_5"));
        else valores(l, hoja);
    }
    p->ImprimirPagina(hoja, u"F01", u"Muestra");
    Col cabecera = prueba::coleccion();
    for (const auto& l : s["L01"]) valores(l, cabecera);
    Col filas = prueba::coleccion();
    for (const auto& l : s["L01.FILAS"]) filas->Add(valores(l));
    ASSERT_EQ(filas->Count(), 25);
    p->MAC_ImprimirListado(cabecera, filas, u"L01", 10, u"Muestra");
    Col items = prueba::coleccion();
    for (const auto& l : s["A01"]) items->Add(valores(l));
    p->COL_ImprimirAnexo(items, u"A01");
    p->FinalizarDocumento();
    EXPECT_TRUE(cajas.boxes().empty()) << (cajas.boxes().empty() ? "" : rt::toUtf8(cajas.boxes()[0].prompt));
    EXPECT_EQ(filas->Count(), 0);
    EXPECT_EQ(items->Count(), 0);

    // One page, three listing pages, the annex: no blank page at the end.
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string info = ejecutar("pdfinfo '" + pdf + "'");
    EXPECT_TRUE(std::regex_search(info, std::regex("\nPages: +5\n"))) << info;

    // The texts where their fields put them: x at the field's X, the line's
    // bottom near Y + 171 twips (points are 20 twips).
    const auto uno = palabras(pdf, 1);
    const auto* nombre = buscar(uno, "ARANA");
    ASSERT_NE(nombre, nullptr);
    EXPECT_NEAR(nombre->x0, 1200 / 20.0, 1.5);
    EXPECT_GT(nombre->y0, 1400 / 20.0 - 2);
    EXPECT_NEAR(nombre->y1, (1400 + 171) / 20.0, 3);
    const auto* nif = buscar(uno, "12345678Z");
    ASSERT_NE(nif, nullptr);
    EXPECT_NEAR(nif->x0, 6000 / 20.0, 1.5);
    // Right-aligned in 12 characters of 96 twips.
    const auto* importe = buscar(uno, "1.234,56");
    ASSERT_NE(importe, nullptr);
    EXPECT_NEAR(importe->x1, (1200 + 12 * 96) / 20.0, 1.5);
    const auto* leyenda = buscar(uno, "Ejemplar");
    ASSERT_NE(leyenda, nullptr);
    EXPECT_LT(leyenda->x0, 1.5);
    EXPECT_LT(leyenda->y0, 3);
    EXPECT_NE(buscar(uno, "presentación."), nullptr);

    for (int pagina = 2; pagina <= 4; ++pagina) {
        const auto ps = palabras(pdf, pagina);
        EXPECT_NE(buscar(ps, "DECLARADOS"), nullptr) << pagina;
        EXPECT_NE(buscar(ps, "Ejemplar"), nullptr) << pagina;
        // Row 1 of each listing page at the table fields' Y.
        char texto[8];
        std::snprintf(texto, sizeof texto, "%02d", (pagina - 2) * 10 + 1);
        const Palabra* fila1 = nullptr;
        for (const auto& w : ps)
            if (w.texto == texto) fila1 = &w;
        ASSERT_NE(fila1, nullptr) << pagina;
        EXPECT_NEAR(fila1->y1, (3000 + 171) / 20.0, 3) << pagina;
    }
    const auto ultima = palabras(pdf, 4);
    EXPECT_NE(buscar(ultima, "25"), nullptr);
    EXPECT_EQ(buscar(ultima, "26"), nullptr);
    const auto anexo = palabras(pdf, 5);
    ASSERT_NE(buscar(anexo, "PRIMERA"), nullptr);
    EXPECT_NEAR(buscar(anexo, "PRIMERA")->x0, 1200 / 20.0, 1.5);
    EXPECT_NE(buscar(anexo, "SEGUNDA"), nullptr);
    EXPECT_EQ(buscar(anexo, "IMPRIME"), nullptr);

    // At 300 dpi: where the watermark is white the background shows as it
    // was (the page's frame line under it), where it is black the page is
    // black, and the picture field is drawn at its place.
    ejecutar("pdftoppm -r 300 -f 1 -l 1 '" + pdf + "' '" + dir.host("p") + "'");
    std::string png;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().extension() == ".ppm") png = e.path().string();
    ASSERT_FALSE(png.empty());
    const Imagen img = ppm(png);
    ASSERT_GT(img.w, px(11000));
    bool marco = false;
    for (int x = px(160) - 4; x <= px(160) + 4; ++x) marco = marco || oscuro(img.at(x, px(400)));
    EXPECT_TRUE(marco) << "the frame line under the watermark's white area";
    EXPECT_TRUE(oscuro(img.at(px(3000), px(800))));
    const auto banda = img.at(px(3000), px(800));
    EXPECT_LT(banda[0] + banda[1] + banda[2], 3 * 40);
    // The "Fecha" box is paper-coloured under the second drawing's white.
    const auto caja = img.at(px(7000), px(2300));
    EXPECT_NEAR(caja[0], 226, 12);
    EXPECT_NEAR(caja[2], 244, 12);
    EXPECT_TRUE(oscuro(img.at(px(5000), px(2800))));
    // Outside every drawing of the watermark the page is white.
    const auto blanco = img.at(px(2000), px(6000));
    EXPECT_GT(blanco[0] + blanco[1] + blanco[2], 3 * 250);
    // The picture: its dark inside below the field's place.
    EXPECT_TRUE(oscuro(img.at(px(1200 + 700), px(3400 + 171 + 400))));
}

}  // namespace
