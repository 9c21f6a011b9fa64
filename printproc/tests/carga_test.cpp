// The print-definition file: its loader, the settings and the grid accessors.
#include <gtest/gtest.h>

#include "prueba.h"
#include "testsupport/boxes.h"
#include "testsupport/files.h"

using prueba::Str;
using prueba::u8;

namespace {

// Title of the box shown when an error stops a load; a mismatched page code uses the application
// title instead.
const Str kCarga = u"Carga del procesador de impresión";

class Carga : public ::testing::Test {
protected:
    // The file name is the same on each call and so is the processor, which lets a test load
    // several times and see what one load leaves for the next.
    bool cargar(const std::vector<const char*>& lineas) {
        const auto f = dir.write("def.txt", prueba::fichero(lineas));
        return p->booCargar(rt::fromUtf8(f.string()));
    }
    // n counts from 1, as in strCamposGrid, while Campos is indexed from 0: field 2 is
    // Campos.at(1).
    rt::Ref<clsCampoImpresion> campo(const Str& pagina, int32_t n) {
        const auto pag = p->colPaginas()->Item(pagina).objectAs<clsPagina>();
        return pag->Campos.at(static_cast<size_t>(n - 1));
    }
    std::vector<Str> titulos() {
        std::vector<Str> t;
        for (const auto& b : cajas.boxes()) t.push_back(b.title);
        return t;
    }

    testsupport::TempDir dir{"printproc"};
    testsupport::RecordedBoxes cajas;
    rt::Ref<ClsProcesadorImpresion> p = prueba::procesador();
};

TEST_F(Carga, PaginaYCampo) {
    // The second C line is padded and in lower case to show that blanks are trimmed and that tag,
    // object and property are put in upper case, while the description keeps its own case. The
    // free text and the empty line are skipped without a box.
    ASSERT_TRUE(cargar({"P@F01@ Hoja 1 @f01.wmf@ s @t", "C@F01@1000@2500@@7@@@N@D@@@@10@Importe@N",
                        "comentario", "", "c@f01@ 1200 @ 300 @@ 8 @tg@@b@@S@ob@pr@0@ Logo @s"}));
    EXPECT_TRUE(cajas.boxes().empty());
    EXPECT_EQ(p->lngNumPaginas(), 1);
    EXPECT_EQ(p->strCodigoPagina(1), u"F01");
    EXPECT_EQ(p->strPaginaGrid(1), u"F01\tHoja 1\tF01.WMF\tS\tT");
    EXPECT_EQ(p->lngNumCampos(u"f01"), 2);
    EXPECT_EQ(p->strCamposGrid(u"F01", 1), u"Importe\t2500\t1000\t7\tN");
    EXPECT_EQ(p->strCamposGrid(u"f01", 2), u"Logo\t300\t1200\t8\tS");
    const auto c = campo(u"F01", 1);
    // Field 3 is Y and field 4 is X.
    EXPECT_EQ(c->lngPx, 2500);
    EXPECT_EQ(c->lngPy, 1000);
    EXPECT_EQ(c->lngContador, 7);
    EXPECT_EQ(c->strTipo, u"NUM");
    EXPECT_EQ(c->strAlineacion, u"D");
    EXPECT_EQ(c->lngLongitud, 10);
    EXPECT_FALSE(c->booVital);
    EXPECT_FALSE(c->booTabla);
    const auto b = campo(u"F01", 2);
    EXPECT_EQ(b->strTipo, u"BMP");
    EXPECT_EQ(b->strTag, u"TG");
    EXPECT_EQ(b->strObjeto, u"OB");
    EXPECT_EQ(b->strPropiedad, u"PR");
    EXPECT_TRUE(b->booTabla);
    EXPECT_EQ(b->Pagina->Procesador, p.get());
}

// Both C lines fail to match the page F01, yet one box appears: the first mismatch ends the load.
// The page read before it stays, without fields.
TEST_F(Carga, CodigoDePaginaQueNoCoincide) {
    EXPECT_FALSE(cargar({"P@F01@Hoja@f01.wmf@N@", "C@F02@1000@2500@@7@@@N@D@@@@10@Importe@N",
                         "C@F01@1000@2500@@7@@@N@D@@@@10@Otro@N"}));
    ASSERT_EQ(cajas.boxes().size(), 1u);
    EXPECT_EQ(cajas.boxes()[0].prompt, u"El Campo tiene codigo del tipo no coincidente 'Importe a la Pagina'");
    EXPECT_EQ(cajas.boxes()[0].style, ui::vbOKOnly);
    EXPECT_EQ(cajas.boxes()[0].title, rt::App::Title());
    EXPECT_EQ(p->lngNumPaginas(), 1);
    EXPECT_EQ(p->lngNumCampos(u"F01"), 0);
}

// paginas is the number of pages left after the stop, which shows that later lines are not read:
// in the first case f01 repeats F01 regardless of case and F02 is not added, so 1 remains. An
// empty position stops the load just as text or an overflow does.
TEST_F(Carga, FallosQueDetienenLaCarga) {
    struct {
        const char* nombre;
        std::vector<const char*> lineas;
        int paginas;
    } casos[] = {
        {"pagina repetida", {"P@F01@a@x@N@", "P@f01@b@y@N@", "P@F02@c@z@N@"}, 1},
        {"campo antes de pagina", {"C@F01@1000@2500@@7@@@N@D@@@@10@Importe@N", "P@F01@a@x@N@"}, 0},
        {"X vacia", {"P@F01@a@x@N@", "C@F01@1000@@@7@@@N@D@@@@10@Importe@N", "P@F02@a@x@N@"}, 1},
        {"Y vacia", {"P@F01@a@x@N@", "C@F01@@2500@@7@@@N@D@@@@10@Importe@N"}, 1},
        {"contador no numerico", {"P@F01@a@x@N@", "C@F01@1000@2500@@siete@@@N@D@@@@10@Importe@N"}, 1},
        {"posicion desbordada", {"P@F01@a@x@N@", "C@F01@1000@99999999999@@7@@@N@D@@@@10@Importe@N"}, 1},
    };
    for (const auto& c : casos) {
        cajas.boxes().clear();
        EXPECT_FALSE(cargar(c.lineas)) << c.nombre;
        EXPECT_EQ(titulos(), std::vector<Str>{kCarga}) << c.nombre;
        EXPECT_EQ(p->lngNumPaginas(), c.paginas) << c.nombre;
        if (c.paginas > 0) {
            EXPECT_EQ(p->lngNumCampos(u"F01"), 0) << c.nombre;
        }
    }
}

// Unlike the positions, an empty length becomes 0 and the load goes on; the unknown type X becomes
// TXT. The first field gives two boxes, length before type, and the second gives one for its empty
// type.
TEST_F(Carga, LongitudVaciaYTipoDesconocidoNoDetienenLaCarga) {
    ASSERT_TRUE(cargar({"P@F01@a@x@N@", "C@F01@1000@2500@@7@@@X@D@@@@@Importe@N",
                        "C@F01@1200@2500@@8@@@@D@@@@5@Otro@N"}));
    ASSERT_EQ(cajas.boxes().size(), 3u);
    EXPECT_EQ(cajas.boxes()[0].title, u"Asignar Propiedades");
    EXPECT_EQ(cajas.boxes()[0].style, ui::vbInformation);
    EXPECT_EQ(cajas.boxes()[1].prompt, u"El fichero tiene un campo de tipo no tratable 'X'");
    EXPECT_EQ(cajas.boxes()[1].style, ui::vbOKOnly);
    EXPECT_EQ(cajas.boxes()[2].prompt, u"El fichero tiene un campo de tipo no tratable ''");
    EXPECT_EQ(campo(u"F01", 1)->lngLongitud, 0);
    EXPECT_EQ(campo(u"F01", 1)->strTipo, u"TXT");
    EXPECT_EQ(campo(u"F01", 2)->lngLongitud, 5);
}

TEST_F(Carga, SeparadorYFicheros) {
    // Another separator than the one set: one field a line, nothing matches.
    EXPECT_TRUE(cargar({"P|F01|a|x|N|", "C|F01|1000|2500||7|||N|D||||10|Importe|N"}));
    EXPECT_EQ(p->lngNumPaginas(), 0);
    p->strSeparadorFicheroCarga(u"|");
    EXPECT_EQ(p->strSeparadorFicheroCarga(), u"|");
    EXPECT_TRUE(cargar({"P|F01|a|x|N|", "C|F01|1000|2500||7|||N|D||||10|Importe|N"}));
    EXPECT_EQ(p->lngNumCampos(u"F01"), 1);
    // Each load starts from an empty page set.
    EXPECT_TRUE(cargar({"P|F02|a|x|N|"}));
    EXPECT_EQ(p->lngNumPaginas(), 1);
    EXPECT_EQ(p->strCodigoPagina(1), u"F02");
    EXPECT_TRUE(cajas.boxes().empty());
    // The page set is emptied even when the file is missing, so 0 pages remain and not the F02 of
    // the previous load.
    EXPECT_FALSE(p->booCargar(rt::fromUtf8(dir.host("no-existe.txt"))));
    EXPECT_EQ(titulos(), std::vector<Str>{kCarga});
    EXPECT_EQ(p->lngNumPaginas(), 0);
}

TEST_F(Carga, SinProcesadorDeFicherosNadaSeCarga) {
    // An empty splitter is no obstacle until a line has to be split: the file without lines loads,
    // the one with a line stops with the load's box.
    p = rt::Ref<ClsProcesadorImpresion>(new ClsProcesadorImpresion(ClsProcesadorImpresion::Divisor{}));
    EXPECT_TRUE(cargar({}));
    EXPECT_FALSE(cargar({"P@F01@a@x@N@"}));
    EXPECT_EQ(titulos(), std::vector<Str>{kCarga});
    EXPECT_EQ(p->lngNumPaginas(), 0);
}

TEST_F(Carga, AccesosDeLaRejilla) {
    ASSERT_TRUE(cargar({"P@F01@a@x@N@", "P@F02@b@y@S@", "C@F02@1@2@@3@@@T@@S@@@4@d@N"}));
    EXPECT_EQ(p->strCodigoPagina(0), u"");
    EXPECT_EQ(p->strCodigoPagina(3), u"");
    EXPECT_EQ(p->strCodigoPagina(2), u"F02");
    EXPECT_EQ(p->lngNumCampos(u"F03"), 0);
    // The last column is the vital flag, field 11 of the line (S here), not the table flag in
    // field 16 (N here).
    EXPECT_EQ(p->strCamposGrid(u"F02", 1), u"d\t2\t1\t3\tS");
    EXPECT_TRUE(cajas.boxes().empty());
    // Up to here wrong positions were answered quietly with an empty text or 0. The grid texts
    // answer empty too but add a box per call, two for pages and two for fields.
    EXPECT_EQ(p->strPaginaGrid(0), u"");
    EXPECT_EQ(p->strPaginaGrid(3), u"");
    EXPECT_EQ(p->strCamposGrid(u"F03", 1), u"");
    EXPECT_EQ(p->strCamposGrid(u"F02", 2), u"");
    EXPECT_EQ(titulos(), (std::vector<Str>{u"Grid Página", u"Grid Página", u"Grid Campos", u"Grid Campos"}));
}

TEST(Ajustes, ValoresPorDefectoYConversiones) {
    testsupport::RecordedBoxes cajas;
    auto p = prueba::procesador();
    EXPECT_EQ(p->strSeparadorFicheroCarga(), u"@");
    EXPECT_EQ(p->strBorradorWMF(), u"");
    EXPECT_EQ(p->strImpresora(), u"");
    EXPECT_EQ(p->lngOrientacion(), 1);
    EXPECT_EQ(p->lngCopias(), 1);
    EXPECT_EQ(p->strTipoLetra(), u"COURIER NEW");
    EXPECT_EQ(p->dblTamañoLetra(), 8);
    EXPECT_EQ(p->strRutaArchivo(), u"");

    p->strImpresora(u"  Laser 1  ");
    EXPECT_EQ(p->strImpresora(), u"Laser 1");
    p->strRutaArchivo(u" C:\\IMP ");
    EXPECT_EQ(p->strRutaArchivo(), u"C:\\IMP");
    p->TipoLetra(u"  Arial ");
    EXPECT_EQ(p->strTipoLetra(), u"Arial");
    // An empty name gives COURIER, which is not the starting value COURIER NEW.
    p->TipoLetra(u"");
    EXPECT_EQ(p->strTipoLetra(), u"COURIER");
    p->strBorradorWMF(u" B.WMF ");
    EXPECT_EQ(p->strBorradorWMF(), u" B.WMF ");
    p->lngOrientacion(2);
    EXPECT_EQ(p->lngOrientacion(), 2);

    p->TamañoLetra(u"10,5");
    EXPECT_EQ(p->dblTamañoLetra(), 10.5);
    // Text that is no number leaves the former size in place and shows no box; Copias does the
    // same.
    p->TamañoLetra(u"grande");
    EXPECT_EQ(p->dblTamañoLetra(), 10.5);
    // No size given is the usual size, not a size of 0.
    p->TamañoLetra(u"");
    EXPECT_EQ(p->dblTamañoLetra(), 8);

    p->Copias(u"3");
    EXPECT_EQ(p->lngCopias(), 3);
    p->Copias(u"tres");
    EXPECT_EQ(p->lngCopias(), 3);
    // Empty text means 0 copies here, unlike the size, which goes back to its default.
    p->Copias(u"");
    EXPECT_EQ(p->lngCopias(), 0);
    EXPECT_TRUE(cajas.boxes().empty());
}

}  // namespace
