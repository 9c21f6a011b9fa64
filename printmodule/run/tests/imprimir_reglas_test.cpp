// The rules of the print job that need no printer: alignment of a value to
// its width, the continuation pages of a form model and the row step of a
// continuation page's blocks.
#include <gtest/gtest.h>

#include "Imprimir.h"
#include "rt/text.h"
#include "run_prueba.h"

namespace {

using prueba::Str;
namespace fs = prueba::fs;

// Tests the rules on their results alone: a case sets counts or writes a small page table, calls
// the function and compares the number, and the message boxes show whether anything was reported.
class Reglas : public prueba::Ejecucion {
protected:
    // A folder of page files holding this page 02 table.
    void pagina02(const std::string& filas) {
        // A table line holds the item, the horizontal and vertical place, the attribute, the
        // alignment code and the width, separated by @. The caller gives the lines with their line
        // ends; the heading and the end mark are added here.
        fs::create_directories(dir / "_IMP");
        prueba::escribir(dir / "_IMP" / "DEF81702.TAB",
                         "# page 02\r\nF0_CON_VAL@F0_POS_HOR@F0_POS_VER@F0_ATR_VIT@F0_PAR_ALI@F0_PAR_LON\r\n" + filas +
                             "# end\r\n");
        g().gstrDirImp = rt::fromUtf8(prueba::win(dir / "_IMP")) + u"\\";
    }
};

struct Alineacion {
    const char16_t* texto;
    const char16_t* codigo;
    int16_t ancho;
    const char16_t* esperado;
};

TEST(strAlinearTexto, AlignsToExactlyTheWidthOrLeavesTheTextAsItIs) {
    const Alineacion casos[] = {
        {u"AB", u"I", 4, u"AB  "},
        {u"AB", u"D", 4, u"  AB"},
        // of three blanks, half rounded to even (two) go on the right
        {u"AB", u"C", 5, u" AB  "},
        {u"AB", u"C", 4, u" AB "},
        {u"ABCDEF", u"I", 3, u"ABC"},
        {u"ABCDEF", u"D", 3, u"DEF"},
        {u"ABCDEF", u"C", 3, u"ABC"},
        {u"", u"D", 3, u"   "},
        {u"X", u"C", 1, u"X"},
        // any other code, whatever the width
        {u"ABCDEF", u"X", 2, u"ABCDEF"},
        {u"AB", u"", 10, u"AB"},
        {u"AB", u"i", 10, u"AB"},
        {u"AB", u"IZQ", 10, u"AB"},
    };
    for (const Alineacion& c : casos)
        EXPECT_EQ(torvalen::strAlinearTexto(c.texto, c.codigo, c.ancho), c.esperado)
            << rt::toUtf8(c.texto) << " " << rt::toUtf8(c.codigo) << " " << c.ancho;
}

// The three counts, then the expected total and the pages of each block. Urban properties go four
// to a page, rustic ones one to a page, and transferors three to a page after the first, which has
// its place on page 01. For 5, 1 and 4 that is 2, 1 and 1 pages, so the total is 2, because the
// blocks share their pages.
struct Continuacion {
    int16_t urbanos, rusticos, transmitentes;
    int16_t paginas, paginasUrbanas, paginasRusticas, paginasTransmitentes;
};

TEST_F(Reglas, ContinuationPagesAreTheLargestOfTheThreeBlocks) {
    const Continuacion casos[] = {
        {5, 1, 4, 2, 2, 1, 1},
        {0, 0, 1, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0},
        {1, 0, 0, 1, 1, 0, 0},
        {4, 0, 0, 1, 1, 0, 0},
        {8, 0, 0, 2, 2, 0, 0},
        {9, 0, 0, 3, 3, 0, 0},
        {0, 3, 0, 3, 0, 3, 0},
        {0, 0, 2, 1, 0, 0, 1},
        {0, 0, 4, 1, 0, 0, 1},
        {0, 0, 5, 2, 0, 0, 2},
        {0, 0, 7, 2, 0, 0, 2},
        {1, 1, 10, 3, 1, 1, 3},
    };
    for (const Continuacion& c : casos) {
        auto modelo = rt::makeRef<torvalen::clsGrupo817>();
        modelo->intNumUrbanos(c.urbanos);
        modelo->intNumRusticos(c.rusticos);
        modelo->intNumTransmitentes(c.transmitentes);
        const std::string caso = std::to_string(c.urbanos) + "," + std::to_string(c.rusticos) + "," +
                                 std::to_string(c.transmitentes);
        // This call also fills the three globals, so it has to come before they are compared.
        EXPECT_EQ(torvalen::intPaginasContinuacion(modelo), c.paginas) << caso;
        EXPECT_EQ(torvalen::gintPaginasUrbanas, c.paginasUrbanas) << caso;
        EXPECT_EQ(torvalen::gintPaginasRusticas, c.paginasRusticas) << caso;
        EXPECT_EQ(torvalen::gintPaginasTransmitentes, c.paginasTransmitentes) << caso;
    }
    EXPECT_TRUE(cajas->boxes.empty());
}

TEST_F(Reglas, ContinuationPagesOfNoFormModelReportEachBlock) {
    cargarTablas();
    // A leftover count shows that the counters are cleared even when there is no form model to
    // count.
    torvalen::gintPaginasUrbanas = 7;
    EXPECT_EQ(torvalen::intPaginasContinuacion({}), 0);
    EXPECT_EQ(torvalen::gintPaginasUrbanas, 0);
    // The failure of one block does not stop the next, so there are three boxes for a single call.
    ASSERT_EQ(cajas->boxes.size(), 3u);
    for (const auto& caja : cajas->boxes) EXPECT_EQ(caja.title, u"[PRODAT10]intPaginasContinuacion");
}

TEST_F(Reglas, RowStepIsTheDistanceBetweenTheMarkedLines) {
    pagina02(
        "401@100@500@C@I@13\r\n"
        "601@300@2000@1@I@20\r\n"
        "601@300@3280@2@I@20\r\n"
        "602@900@2000@U@I@9\r\n"
        "501@300@8000@3@I@9\r\n"
        "501@300@8900@4@I@9\r\n");
    EXPECT_EQ(torvalen::intSalto(u"1", u"2"), 1280);
    EXPECT_EQ(torvalen::intSalto(u"3", u"4"), 900);
    // attributes found in either order; a step may be negative
    EXPECT_EQ(torvalen::intSalto(u"2", u"1"), -1280);
    EXPECT_EQ(torvalen::intSalto(u"U", u"3"), 6000);
    // a code no line holds
    EXPECT_EQ(torvalen::intSalto(u"1", u"9"), 0);
    EXPECT_TRUE(cajas->boxes.empty());
}

TEST_F(Reglas, RowStepTakesTheLastFirstRowLineBeforeTheSecondRowIsFound) {
    pagina02(
        "601@300@2000@1@I@20\r\n"
        "602@900@2100@1@I@9\r\n"
        "601@300@3280@2@I@20\r\n"
        "603@900@9000@1@I@9\r\n");
    EXPECT_EQ(torvalen::intSalto(u"1", u"2"), 1180);
}

TEST_F(Reglas, RowStepWithoutMarkerRowsOrAtHeightZeroIsZero) {
    pagina02(
        "601@300@2000@U@I@20\r\n"
        "601@300@0@1@I@20\r\n"
        "601@300@3280@2@I@20\r\n");
    // A first row at height 0 counts as not found; otherwise the step would be 3280.
    EXPECT_EQ(torvalen::intSalto(u"1", u"2"), 0);
    EXPECT_EQ(torvalen::intSalto(u"3", u"4"), 0);
    EXPECT_TRUE(cajas->boxes.empty());

    // no table at all
    fs::remove(dir / "_IMP" / "DEF81702.TAB");
    EXPECT_EQ(torvalen::intSalto(u"1", u"2"), 0);
    EXPECT_TRUE(cajas->boxes.empty());
}

TEST_F(Reglas, RowStepOfTheSampleContinuationPage) {
    g().gstrDirImp = rt::fromUtf8(PM_SAMPLES_DIR "/_IMP/");
    const int16_t urbanos = torvalen::intSalto(u"1", u"2");
    const int16_t transmitentes = torvalen::intSalto(u"3", u"4");
    // four urban rows and three transferor rows, each taller than a box
    EXPECT_GT(urbanos, 360);
    EXPECT_GT(transmitentes, 360);
    // A full page holds four urban and three transferor rows, so both blocks together have to stay
    // below this height. The products are computed as int and cannot overflow the int16_t of the
    // steps.
    EXPECT_LT(4 * urbanos + 3 * transmitentes, 15900);
}

}  // namespace
