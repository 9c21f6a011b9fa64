// The output builder over the sample layouts and over small layouts for the
// fields that nothing fills.
#include <gtest/gtest.h>

#include "Formato_In.h"
#include "Formato_Out.h"
#include "camino_prueba.h"
#include "rt/text.h"

namespace {

using camino::Str;

// Works through stored data: SetUp loads the services and the sample lines, a test fills items
// with guardar or a Formato_In load, and strGenerar_Registro then builds a whole line. The builder
// receives just a record code and a sub-item number, so the values must be stored before the call.
class FormatoOut : public ::testing::Test {
protected:
    void SetUp() override {
        s.cargar();
        lineas = camino::lineasMuestra();
    }
    void guardar(const Str& nombre, const Str& valor) {
        // A failed ASSERT leaves this helper but not the calling test, which goes on with the item
        // unset.
        ASSERT_TRUE(s.maestro->objDato_Nombre(nombre)->booAddValor(valor));
    }
    // The columns of a field in a built line.
    Str columnas(const Str& clave, const Str& linea, const Str& campo) const {
        // Cutting by the layout's own position and width ties an expectation to the field name and
        // not to a fixed offset. Positions start at 1, as rt::Mid counts.
        auto f = s.salida->objRegistro_Clave(clave)->objCampo_Nom(campo);
        return rt::Mid(linea, f->lngPos_ini(), f->lngLongitud());
    }
    camino::Servicios s;
    std::vector<Str> lineas;
};

// tipo goes into the street type item and guardado into the street name item; escrito is the name
// expected in the line, before padding.
struct ViaCaso {
    const char* nombre;
    const char16_t* tipo;
    const char16_t* guardado;
    const char16_t* escrito;
};

class NombreDeVia : public FormatoOut, public ::testing::WithParamInterface<ViaCaso> {};

TEST_P(NombreDeVia, LosesOnlyTheStreetTypePrefix) {
    const ViaCaso& c = GetParam();
    guardar(u"SIGLAS_VIA_DEC", c.tipo);
    guardar(u"NOM_VIA_DEC", c.guardado);
    const Str linea = Formato_Out::strGenerar_Registro(u"000", 0);
    ASSERT_EQ(linea.size(), 300u);
    // The 30 blanks are added before the cut, so a name of any length fills the field: MAYOR
    // becomes 5 letters and 25 blanks.
    EXPECT_EQ(columnas(u"000", linea, u"000_NOM_VIA"), rt::Left(Str(c.escrito) + Str(30, u' '), 30));
    EXPECT_EQ(columnas(u"000", linea, u"000_SIGLAS_VIA"), rt::Left(Str(c.tipo) + u"  ", 2));
    EXPECT_TRUE(s.logicos.empty());
}

// The prefix is the stored type plus a slash, removed once: CL/SAN JUAN/DONIBANE with type CL
// keeps its second slash. With no type nothing is removed, so the slash of SAN JUAN/DONIBANE stays
// in the name. In the one-letter case the blank that pads the type belongs to the prefix.
INSTANTIATE_TEST_SUITE_P(
    Declaracion, NombreDeVia,
    ::testing::Values(ViaCaso{"ConTipo", u"CL", u"CL/MAYOR", u"MAYOR"},
                      ViaCaso{"SinTipo", u"", u"MAYOR", u"MAYOR"},
                      ViaCaso{"TipoDeUnaLetra", u"C ", u"C /MAYOR", u"MAYOR"},
                      ViaCaso{"BarraEnElNombre", u"CL", u"CL/SAN JUAN/DONIBANE", u"SAN JUAN/DONIBANE"},
                      ViaCaso{"BarraSinTipo", u"", u"SAN JUAN/DONIBANE", u"SAN JUAN/DONIBANE"}),
    [](const ::testing::TestParamInfo<ViaCaso>& i) { return std::string(i.param.nombre); });

TEST_F(FormatoOut, StreetNameOfATransferorUsesItsOwnStreetType) {
    Str l1 = lineas[4];
    Str l2 = lineas[5];
    ASSERT_TRUE(Formato_In::booCargar_Subpartidas(l1, u"003", 1));
    ASSERT_TRUE(Formato_In::booCargar_Subpartidas(l2, u"003", 2));
    // Both transferors are loaded before either line is built, so a prefix cut with the other
    // one's street type would show here.
    EXPECT_EQ(columnas(u"003", Formato_Out::strGenerar_Registro(u"003", 1), u"003_NOM_VIA"),
              rt::Left(Str(u"GASTEIZ") + Str(30, u' '), 30));
    EXPECT_EQ(columnas(u"003", Formato_Out::strGenerar_Registro(u"003", 2), u"003_NOM_VIA"),
              rt::Left(Str(u"DOMINGO BELTRAN") + Str(30, u' '), 30));
}

TEST_F(FormatoOut, ThreePlusThreeDigitsLoseTheirPoint) {
    guardar(u"TIPO_IMPOSITIVO_MOD", u"012.345");
    guardar(u"REDUCCION_MOD", u"010.000");
    const Str linea = Formato_Out::strGenerar_Registro(u"002", 0);
    // Three whole digits and three decimals fill six columns. BONIF was not stored and comes out
    // as six zeros.
    EXPECT_EQ(columnas(u"002", linea, u"002_TIP"), u"012345");
    EXPECT_EQ(columnas(u"002", linea, u"002_REDUCCION"), u"010000");
    EXPECT_EQ(columnas(u"002", linea, u"002_BONIF"), u"000000");
}

TEST_F(FormatoOut, AmountsAreWrittenWithoutTheirPoint) {
    // Amounts are written in hundredths over 12 columns. 123.4 is completed to two decimals and
    // gives 12340; dropping the point alone would give 1234, a tenth of the amount.
    guardar(u"VALOR_DECLARADO_MOD", u"123.45");
    guardar(u"BASE_IMPONIBLE_MOD", u"123.4");
    const Str linea = Formato_Out::strGenerar_Registro(u"002", 0);
    EXPECT_EQ(columnas(u"002", linea, u"002_VALOR_DECLARADO"), u"000000012345");
    EXPECT_EQ(columnas(u"002", linea, u"002_BASE_IMPONIBLE"), u"000000012340");
    // An item that holds nothing is written from "00".
    EXPECT_EQ(columnas(u"002", linea, u"002_CUOTA"), u"000000000000");
}

TEST_F(FormatoOut, LettersAndCodesAreBlankedOrZeroedWhateverTheItemsHold) {
    // The loader gets a copy, so lineas[1] can still serve as the expected text below.
    Str l = lineas[1];
    ASSERT_TRUE(Formato_In::booCargar_Registro(u"000", l));
    // The load did store 01, so the 00 expected below comes from the builder and not from an empty
    // item.
    EXPECT_EQ(s.valor(u"COD_PROV_DEC"), u"01");
    const Str linea = Formato_Out::strGenerar_Registro(u"000", 0);
    EXPECT_EQ(columnas(u"000", linea, u"000_LETRA_NIF"), u" ");
    EXPECT_EQ(columnas(u"000", linea, u"000_COD_PROV"), u"00");
    EXPECT_EQ(columnas(u"000", linea, u"000_COD_MUN"), u"000");
    // Everything else gives back the data file's columns.
    Str esperada = lineas[1];
    // String offsets count from 0: 25 is column 26, the letter, and the 5 characters from 114 are
    // the province code of 2 and the municipality code of 3.
    esperada.replace(25, 1, u" ");
    esperada.replace(114, 5, u"00000");
    EXPECT_EQ(linea, esperada);
    EXPECT_TRUE(s.desarrollos.empty());
}

TEST_F(FormatoOut, SecondTransferorTakesSubItemOne) {
    Str l1 = lineas[11];
    Str l2 = lineas[12];
    ASSERT_TRUE(Formato_In::booCargar_Subpartidas(l1, u"003", 1));
    ASSERT_TRUE(Formato_In::booCargar_Subpartidas(l2, u"003", 2));
    Str esperada = lineas[12];
    esperada.replace(15, 1, u" ");
    esperada.replace(102, 5, u"00000");
    EXPECT_EQ(Formato_Out::strGenerar_Registro(u"003", 2), esperada);
    // Sub-item 1 is built after sub-item 2 and still gives its own share: the number passed picks
    // the data.
    EXPECT_EQ(columnas(u"003", Formato_Out::strGenerar_Registro(u"003", 1), u"003_COEF_PART"), u"075000");
    EXPECT_TRUE(s.desarrollos.empty());
}

TEST_F(FormatoOut, StatesOfOutputFieldsAreDeveloperMessagesOnly) {
    // Nothing loaded: the mandatory fields of the declaration are empty.
    const Str linea = Formato_Out::strGenerar_Registro(u"000", 0);
    // Empty mandatory fields do not stop the build. The line keeps its full width and the fields
    // are reported by name.
    EXPECT_EQ(linea.size(), 300u);
    EXPECT_TRUE(s.logicos.empty());
    std::vector<Str> campos;
    for (const camino::Mensaje& m : s.desarrollos) {
        EXPECT_EQ(m.origen, u"[FOROUT]");
        campos.push_back(m.texto);
    }
    EXPECT_EQ(campos, (std::vector<Str>{u"000_EJERCICIO", u"000_NIF", u"000_NOMBRE", u"000_FECHA_DEVENGO"}));
}

TEST_F(FormatoOut, EveryLineHasItsLayoutsLength) {
    const std::pair<const char16_t*, size_t> largos[] = {{u"999", 200}, {u"000", 300}, {u"001", 200},
                                                         {u"002", 500}, {u"003", 200}, {u"004", 250},
                                                         {u"005", 200}};
    for (const auto& [clave, largo] : largos) {
        // The codes have three characters, so comparing them as text orders them as numbers. 000
        // to 002 are built with sub-item 0, the others, 999 included, with 1.
        const int16_t n = Str(clave) >= u"003" ? 1 : 0;
        EXPECT_EQ(Formato_Out::strGenerar_Registro(clave, n).size(), largo) << rt::toUtf8(clave);
    }
    EXPECT_TRUE(s.logicos.empty());
}

class FormatoOutFallos : public ::testing::Test {
protected:
    void SetUp() override { s.cargar(camino::kDatos + u"camino.fmt"); }
    camino::Servicios s;
};

TEST_F(FormatoOutFallos, FieldsThatNothingFillsAreWrittenEmpty) {
    const Str linea = Formato_Out::strGenerar_Registro(u"002", 0);
    // Text blank, amount zero, mandatory blank, width 0 nothing, fixed value.
    EXPECT_EQ(linea, u"0817" + Str(5, u' ') + u"000000" + u"   " + u"AB");
    // The first two messages name fields that the builder does not handle. The other two carry
    // just the field name and come from the field states; the width 0 field is reported although
    // it adds no column.
    ASSERT_EQ(s.desarrollos.size(), 4u);
    EXPECT_EQ(s.desarrollos[0].origen, u"[FOROUT]:strGenerar_Registro.");
    EXPECT_EQ(s.desarrollos[0].texto, u" Campo sin tratar, Y_SINNADA");
    EXPECT_EQ(s.desarrollos[1].origen, u"[FOROUT]:strGenerar_Registro.");
    EXPECT_EQ(s.desarrollos[1].texto, u" Campo sin tratar, Y_IMPSINNADA");
    EXPECT_EQ(s.desarrollos[2].origen, u"[FOROUT]");
    EXPECT_EQ(s.desarrollos[2].texto, u"Y_OBLIG");
    EXPECT_EQ(s.desarrollos[3].texto, u"Y_CERO");
    EXPECT_TRUE(s.logicos.empty());
    EXPECT_TRUE(s.cajas->boxes.empty());
}

TEST_F(FormatoOutFallos, FieldWithoutTypeEndsTheBuild) {
    // The missing type ends in run-time error 91, and the build answers the empty text in place of
    // a partly built line.
    EXPECT_EQ(Formato_Out::strGenerar_Registro(u"003", 0), u"");
    ASSERT_EQ(s.cajas->boxes.size(), 1u);
    EXPECT_EQ(s.cajas->boxes[0].title, u"Generar Registro");
    EXPECT_EQ(s.cajas->boxes[0].style, ui::vbInformation);
    EXPECT_EQ(s.cajas->boxes[0].prompt, rt::standardDescription(91));
}

TEST_F(FormatoOutFallos, UnknownRecordCodeEndsTheBuild) {
    // An unknown code ends like a missing type, so a caller can tell a failed build by its empty
    // line.
    EXPECT_EQ(Formato_Out::strGenerar_Registro(u"777", 0), u"");
    ASSERT_EQ(s.cajas->boxes.size(), 1u);
    EXPECT_EQ(s.cajas->boxes[0].title, u"Generar Registro");
}

}  // namespace
