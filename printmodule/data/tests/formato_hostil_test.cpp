// Lines no data-entry program should write: empty, far too long, and
// sub-item numbers outside their range.  The road must refuse or complete
// them by its rules and never break.
#include <gtest/gtest.h>

#include "Formato_In.h"
#include "Formato_Out.h"
#include "camino_prueba.h"
#include "rt/text.h"

namespace {

using camino::Str;

class LineasHostiles : public ::testing::Test {
protected:
    void SetUp() override { s.cargar(); }
    camino::Servicios s;
};

TEST_F(LineasHostiles, EmptyDeclarationLineBecomesTheWholeTemplate) {
    Str l;
    EXPECT_FALSE(Formato_In::booCargar_Registro(u"000", l));
    // Fixed values, zeros for the numbers, blanks for texts, tax
    // identifiers and dates, column by column of the sample layout.
    const Str esperada = u"0817" u"00" u"0000" + Str(6 + 9 + 1 + 40 + 2 + 30 + 5 + 2 + 2 + 2, u' ') +
                         u"00000" u"00" u"000" + Str(30 + 20, u' ') + u"000000000" +
                         Str(9 + 40 + 8 + 65, u' ');
    ASSERT_EQ(esperada.size(), 300u);
    EXPECT_EQ(l, esperada);
    // The mandatory year (zero is empty), identifier and name, then the
    // date, whose blanks are no number and so not empty but not valid.
    EXPECT_EQ(s.claves(), (std::vector<Str>{u"G9", u"G9", u"G9", u"G8"}));
    EXPECT_EQ(s.logicos[3].descripcion, Str(u"FECHA DE DEVENGO"));
    EXPECT_EQ(s.valor(u"OFI_LIQ"), u"VARNEO");
    EXPECT_FALSE(s.tieneValor(u"EJERCICIO_DEC"));
    EXPECT_FALSE(s.tieneValor(u"CP_DEC"));
    EXPECT_TRUE(s.ejecuciones.empty());
}

TEST_F(LineasHostiles, HugeLinesAreRefusedWithoutStoringAnything) {
    const Str enorme(100000, u'9');
    Str registro = enorme;
    EXPECT_FALSE(Formato_In::booCargar_Registro(u"000", registro));
    EXPECT_EQ(registro, enorme);
    Str subpartida = enorme;
    EXPECT_FALSE(Formato_In::booCargar_Subpartidas(subpartida, u"003", 1));
    Str vacia;
    EXPECT_FALSE(Formato_In::booCargar_Subpartidas(vacia, u"003", 1));
    EXPECT_EQ(s.claves(), (std::vector<Str>{u"G7", u"G7", u"G7"}));
    EXPECT_FALSE(s.tieneValor(u"OFI_LIQ"));
    EXPECT_FALSE(s.tieneValor(u"NIF_TRA"));
    EXPECT_TRUE(s.ejecuciones.empty());
}

TEST_F(LineasHostiles, SubItemNumbersOutOfRangeStillBuildFullLines) {
    const std::pair<const char16_t*, size_t> largos[] = {{u"003", 200}, {u"004", 250}, {u"005", 200}};
    for (const auto& [clave, largo] : largos) {
        for (const int16_t n : {int16_t{0}, int16_t{-32768}, int16_t{32767}})
            EXPECT_EQ(Formato_Out::strGenerar_Registro(clave, n).size(), largo) << rt::toUtf8(clave) << " " << n;
    }
    EXPECT_TRUE(s.cajas->boxes.empty());
    EXPECT_TRUE(s.logicos.empty());
}

}  // namespace
