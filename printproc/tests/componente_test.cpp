// The library as outside callers see it: registered into a registry of the
// test's own, created by class identifier, splitting its definition lines
// through the file processor of SORVANTEK_RECFMT, itself created at run time.
#include <gtest/gtest.h>

#include <filesystem>

#include "SORVANTEK_PRINTER.h"
#include "com/registry.h"
#include "print/recording.h"
#include "prueba.h"
#include "testsupport/boxes.h"
#include "testsupport/registry.h"

using prueba::Str;

namespace {

rt::Ref<SORVANTEK_PRINTER::_ClsProcesadorImpresion> crear() {
    return com::createObject<SORVANTEK_PRINTER::_ClsProcesadorImpresion>(
        SORVANTEK_PRINTER::CLSID_ClsProcesadorImpresion);
}

TEST(Componente, CargaEImprimeAtravesDelProcesadorDeFicheros) {
    testsupport::TempRegistry registro;
    ASSERT_EQ(com::registerServer(PRINTER_SERVER_LIBRARY), "");
    ASSERT_EQ(com::registerServer(RECFMT_SERVER_LIBRARY), "");
    const auto entrada = com::findClass(SORVANTEK_PRINTER::CLSID_ClsProcesadorImpresion);
    ASSERT_TRUE(entrada);
    EXPECT_EQ(entrada->name, "SORVANTEK_PRINTER.ClsProcesadorImpresion");
    EXPECT_TRUE(std::filesystem::equivalent(entrada->library, PRINTER_SERVER_LIBRARY));

    testsupport::RecordedBoxes cajas;
    print::TestPrinters impresoras;
    auto p = crear();
    ASSERT_TRUE(p->booCargar(rt::fromUtf8(prueba::muestras() + "/IMPRESO.TXT")));
    EXPECT_EQ(p->lngNumPaginas(), 3);
    EXPECT_EQ(p->strPaginaGrid(2), u"L01\tListado de conceptos\tL01.WMF\tN\tLISTADO");
    EXPECT_EQ(p->lngNumCampos(u"l01"), 3);
    EXPECT_EQ(p->strCamposGrid(u"F01", 3), u"Importe\t1200\t2200\t3\tN");
    EXPECT_TRUE(cajas.boxes().empty());

    p->strRutaArchivo(rt::fromUtf8(prueba::muestras()));
    p->ImprimirDePrueba(u"F01");
    const auto t = prueba::textos(impresoras.lines());
    ASSERT_EQ(t.size(), 4u) << impresoras.text();
    EXPECT_EQ(t[0].texto, "1XXXXXXXXXXXXXXXXXXXXXXXXXXXXX");
    EXPECT_EQ(t[1].texto, "2XXXXXXXX");
    EXPECT_EQ(prueba::de(impresoras.lines(), "end"), std::vector<std::string>{"end pages=1"});
    // The picture field's test value names no picture: nothing drawn, no box.
    EXPECT_TRUE(cajas.boxes().empty());

    // A line too long to split is the splitter's box; the split's answer is
    // not the load's, and the line, left without fields, is skipped.
    testsupport::TempDir dir("printproc");
    const auto largo = dir.write("largo.txt", "P@F01@a@@N@\r\nC@F01@" + std::string(40000, '1') + "\r\n");
    EXPECT_TRUE(p->booCargar(rt::fromUtf8(largo.string())));
    ASSERT_EQ(cajas.boxes().size(), 1u);
    EXPECT_EQ(cajas.boxes()[0].title, u"FSP_COL");
    EXPECT_EQ(p->lngNumPaginas(), 1);
    EXPECT_EQ(p->lngNumCampos(u"F01"), 0);
    p.reset();
    ASSERT_EQ(com::unregisterServer(PRINTER_SERVER_LIBRARY), "");
    ASSERT_EQ(com::unregisterServer(RECFMT_SERVER_LIBRARY), "");
}

TEST(Componente, SinLaBibliotecaDeFormatosNingunaCargaConLineas) {
    testsupport::TempRegistry registro;
    ASSERT_EQ(com::registerServer(PRINTER_SERVER_LIBRARY), "");
    testsupport::RecordedBoxes cajas;
    auto p = crear();
    EXPECT_FALSE(p->booCargar(rt::fromUtf8(prueba::muestras() + "/IMPRESO.TXT")));
    ASSERT_EQ(cajas.boxes().size(), 1u);
    EXPECT_EQ(cajas.boxes()[0].title, u"Carga del procesador de impresión");
    EXPECT_EQ(p->lngNumPaginas(), 0);
    ASSERT_EQ(com::unregisterServer(PRINTER_SERVER_LIBRARY), "");
}

}  // namespace
