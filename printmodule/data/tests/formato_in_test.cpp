// Loading of data-file records into the data master: the sample tables and
// lines, and small layouts for the faults.
#include <gtest/gtest.h>

#include "Formato_In.h"
#include "camino_prueba.h"
#include "rt/text.h"

namespace {

using camino::Str;

class FormatoIn : public ::testing::Test {
protected:
    void SetUp() override {
        s.cargar();
        lineas = camino::lineasMuestra();
        ASSERT_EQ(lineas.size(), 15u);
    }
    Str linea(size_t i) const { return lineas.at(i); }
    Str con(const Str& clave, size_t i, const Str& campo, const Str& valor) const {
        return camino::conCampo(*s.entrada, clave, linea(i), campo, valor);
    }

    camino::Servicios s;
    std::vector<Str> lineas;
};

TEST_F(FormatoIn, DeclarationRecordStoresItsFieldsInTheirKeptForms) {
    Str l = linea(1);
    const Str antes = l;
    EXPECT_TRUE(Formato_In::booCargar_Registro(u"000", l));
    EXPECT_EQ(l, antes);
    EXPECT_TRUE(s.logicos.empty());
    EXPECT_TRUE(s.desarrollos.empty());
    EXPECT_EQ(s.valor(u"EJERCICIO_DEC"), u"2024");
    EXPECT_EQ(s.valor(u"NIF_DEC"), u"16254987J");
    // The street type stays as extracted and joins the trimmed name.
    EXPECT_EQ(s.valor(u"SIGLAS_VIA_DEC"), u"CL");
    EXPECT_EQ(s.valor(u"NOM_VIA_DEC"), u"CL/SAN PRUDENCIO");
    // Kept day first.
    EXPECT_EQ(s.valor(u"FECHA_DEVENGO_DEC"), u"03062024");
    // Blank fields are not stored.
    EXPECT_FALSE(s.tieneValor(u"DESTINO_DEC"));
    EXPECT_FALSE(s.tieneValor(u"NIF_REP_DEC"));
    EXPECT_EQ(s.valor(u"OFI_LIQ"), u"VARNEO");
}

TEST_F(FormatoIn, OfficeItemIsVarneoWhateverTheDestinationHolds) {
    for (const Str& destino : {Str(u"      "), Str(u"BIZKAI")}) {
        s.nuevaLista();
        Str l = con(u"000", 1, u"000_DESTINO", destino);
        EXPECT_TRUE(Formato_In::booCargar_Registro(u"000", l));
        EXPECT_EQ(s.valor(u"OFI_LIQ"), u"VARNEO");
    }
    EXPECT_EQ(s.valor(u"DESTINO_DEC"), u"BIZKAI");
}

TEST_F(FormatoIn, StreetTypeBlankLeavesTheNameAsItIs) {
    Str l = con(u"000", 1, u"000_SIGLAS_VIA", u"");
    l = camino::conCampo(*s.entrada, u"000", l, u"000_NOM_VIA", u"  SAN JUAN/DONIBANE");
    EXPECT_TRUE(Formato_In::booCargar_Registro(u"000", l));
    EXPECT_EQ(s.valor(u"NOM_VIA_DEC"), u"SAN JUAN/DONIBANE");
}

TEST_F(FormatoIn, FormModelAmountsAndThreePlusThreeDigitsGetTheirPoints) {
    Str l = linea(10);
    EXPECT_TRUE(Formato_In::booCargar_Registro(u"002", l));
    EXPECT_TRUE(s.logicos.empty());
    EXPECT_EQ(s.valor(u"VALOR_DECLARADO_MOD"), u"0000240000.00");
    EXPECT_EQ(s.valor(u"IMPORTE_REDUCCION_MOD"), u"0000024000.00");
    EXPECT_EQ(s.valor(u"REDUCCION_MOD"), u"010.000");
    EXPECT_EQ(s.valor(u"TIPO_IMPOSITIVO_MOD"), u"002.500");
    // Zero is empty for numbers: neither the amount nor the percentage is
    // stored.
    EXPECT_FALSE(s.tieneValor(u"BONIFICACION_MOD"));
    EXPECT_FALSE(s.tieneValor(u"A_DEDUCIR_MOD"));
    EXPECT_EQ(s.valor(u"NOM_VIA_MOD"), u"PZ/MOYUA");
}

// Field states of a checked field and the logical errors they give, with
// the field's description in upper case.
struct EstadoCaso {
    const char* nombre;
    const char16_t* campo;
    const char16_t* valor;
    const char16_t* clave;        // nullptr: nothing reported
    const char16_t* descripcion;
    const char16_t* item;
    const char16_t* guardado;     // nullptr: not stored
};

class EstadosDeCampo : public FormatoIn, public ::testing::WithParamInterface<EstadoCaso> {};

TEST_P(EstadosDeCampo, ReportAndStore) {
    const EstadoCaso& c = GetParam();
    Str l = con(u"000", 1, c.campo, c.valor);
    const bool grave = c.clave != nullptr;
    EXPECT_EQ(Formato_In::booCargar_Registro(u"000", l), !grave);
    if (c.clave) {
        ASSERT_EQ(s.logicos.size(), 1u);
        EXPECT_EQ(s.logicos[0].clave, c.clave);
        EXPECT_EQ(s.logicos[0].descripcion, Str(c.descripcion));
        EXPECT_FALSE(s.logicos[0].inicio.has_value());
    } else {
        EXPECT_TRUE(s.logicos.empty());
    }
    if (c.guardado)
        EXPECT_EQ(s.valor(c.item), c.guardado);
    else
        EXPECT_FALSE(s.tieneValor(c.item));
}

INSTANTIATE_TEST_SUITE_P(
    Declaracion, EstadosDeCampo,
    ::testing::Values(
        // Not valid for its type: reported and stored as it stands.
        EstadoCaso{"NoValido", u"000_NIF", u"16254987A", u"G8", u"NIF DEL DECLARANTE", u"NIF_DEC", u"16254987A"},
        EstadoCaso{"AnioFueraDeRango", u"000_EJERCICIO", u"1890", u"G8", u"EJERCICIO", u"EJERCICIO_DEC", u"1890"},
        // Mandatory and empty.
        EstadoCaso{"Obligatorio", u"000_NOMBRE", u"", u"G9", u"NOMBRE O RAZ\u00D3N SOCIAL DEL DECLARANTE",
                   u"NOMBRE_DEC", nullptr},
        // Filled where it must be empty.
        EstadoCaso{"DebeEstarVacio", u"000_FILLER", u"X", u"G10", u"RELLENO", u"NOMBRE_DEC",
                   u"URIARTE LASA, MIREN                     "},
        // A fixed value that differs is replaced without a report.
        EstadoCaso{"ValorFijo", u"000_MODELO", u"0818", nullptr, nullptr, u"EJERCICIO_DEC", u"2024"},
        // A year-first date holding a letter is stored as it is.
        EstadoCaso{"FechaConLetra", u"000_FECHA_DEVENGO", u"2004X605", u"G8", u"FECHA DE DEVENGO",
                   u"FECHA_DEVENGO_DEC", u"2004X605"},
        EstadoCaso{"FechaAlReves", u"000_FECHA_DEVENGO", u"20040605", nullptr, nullptr, u"FECHA_DEVENGO_DEC",
                   u"05062004"},
        // Well formed but no real date: reported and stored as it stands,
        // never turned round.
        EstadoCaso{"FechaImposible", u"000_FECHA_DEVENGO", u"20040231", u"G8", u"FECHA DE DEVENGO",
                   u"FECHA_DEVENGO_DEC", u"20040231"},
        EstadoCaso{"FechaDeUnAnoNoBisiesto", u"000_FECHA_DEVENGO", u"20050229", u"G8", u"FECHA DE DEVENGO",
                   u"FECHA_DEVENGO_DEC", u"20050229"},
        EstadoCaso{"FechaDeUnAnoBisiesto", u"000_FECHA_DEVENGO", u"20040229", nullptr, nullptr,
                   u"FECHA_DEVENGO_DEC", u"29022004"},
        EstadoCaso{"MesTrece", u"000_FECHA_DEVENGO", u"20041301", u"G8", u"FECHA DE DEVENGO",
                   u"FECHA_DEVENGO_DEC", u"20041301"}),
    [](const ::testing::TestParamInfo<EstadoCaso>& i) { return std::string(i.param.nombre); });

TEST_F(FormatoIn, ConditionallyMandatoryFieldReportsWhenItsConditionIsMet) {
    Str l = con(u"000", 1, u"000_NIF_REP", u"30111222J");
    EXPECT_FALSE(Formato_In::booCargar_Registro(u"000", l));
    ASSERT_EQ(s.logicos.size(), 1u);
    EXPECT_EQ(s.logicos[0].clave, u"G9");
    EXPECT_EQ(s.logicos[0].descripcion, Str(u"NOMBRE DEL REPRESENTANTE"));
}

TEST_F(FormatoIn, WithoutDescriptionsTheFieldNameIsReported) {
    camino::Servicios sin;
    sin.cargar(camino::kTab + u"IN_KX.FMT", camino::kTab + u"DEF_KX.TAB", false);
    Str l = camino::conCampo(*sin.entrada, u"000", linea(1), u"000_NOMBRE", u"");
    EXPECT_FALSE(Formato_In::booCargar_Registro(u"000", l));
    ASSERT_EQ(sin.logicos.size(), 1u);
    EXPECT_EQ(sin.logicos[0].descripcion, Str(u"000_NOMBRE"));
}

TEST_F(FormatoIn, LineOneTooLongIsRefusedWithG7AndNothingStored) {
    Str l = linea(1) + u" ";
    EXPECT_FALSE(Formato_In::booCargar_Registro(u"000", l));
    ASSERT_EQ(s.logicos.size(), 1u);
    EXPECT_EQ(s.logicos[0].clave, u"G7");
    EXPECT_FALSE(s.logicos[0].descripcion.has_value());
    EXPECT_FALSE(s.tieneValor(u"NIF_DEC"));
    EXPECT_FALSE(s.tieneValor(u"OFI_LIQ"));

    // The answer follows the catalogue: a G7 that is no grave error loads
    // nothing and answers true.
    s.graves.erase(u"G7");
    EXPECT_TRUE(Formato_In::booCargar_Registro(u"000", l));
    EXPECT_FALSE(s.tieneValor(u"NIF_DEC"));
}

TEST_F(FormatoIn, ShortLineTakesTheTemplate) {
    // Cut after column 16: the default of the mark, zeros for numbers, blanks
    // for texts, tax identifiers and dates.
    Str l = rt::Left(linea(2), 16);
    Formato_In::booCargar_Registro(u"001", l);
    const Str esperada = rt::Left(linea(2), 16) + u"N" + u"0" + Str(40, u' ') + Str(9, u' ') + u"00000" +
                         Str(8, u' ') + Str(30, u' ') + u"000" + Str(87, u' ');
    EXPECT_EQ(l, esperada);
    EXPECT_EQ(s.valor(u"COMPLEMENTARIA"), u"N");
    EXPECT_FALSE(s.tieneValor(u"TIPO_EXP"));
    // The class of document is empty; a date of blanks is no date at all.
    ASSERT_EQ(s.claves(), (std::vector<Str>{u"G9", u"G8"}));
    EXPECT_EQ(s.logicos[0].descripcion, Str(u"CLASE DE DOCUMENTO"));
    EXPECT_EQ(s.logicos[1].descripcion, Str(u"FECHA DEL DOCUMENTO"));
}

TEST_F(FormatoIn, TrailingBlanksNeverReachTheRecord) {
    Str l = con(u"001", 2, u"001_NUM_MODELOS", u"   ");
    EXPECT_TRUE(Formato_In::booCargar_Registro(u"001", l));
    EXPECT_EQ(rt::Mid(l, 111, 3), u"000");
    EXPECT_FALSE(s.tieneValor(u"NUM_MODELOS_EXP"));
}

TEST_F(FormatoIn, InvalidValueWithDefaultStoresTheDefaultWithoutReport) {
    Str l = con(u"001", 2, u"001_COMPLEMENTARIA", u"Z");
    EXPECT_TRUE(Formato_In::booCargar_Registro(u"001", l));
    EXPECT_TRUE(s.logicos.empty());
    EXPECT_EQ(s.valor(u"COMPLEMENTARIA"), u"N");
}

TEST_F(FormatoIn, RecordCodeWithoutLayoutReportsG3ThenG7) {
    Str l = linea(1);
    EXPECT_FALSE(Formato_In::booCargar_Registro(u"009", l));
    EXPECT_EQ(s.claves(), (std::vector<Str>{u"G3", u"G7"}));
    ASSERT_EQ(s.ejecuciones.size(), 1u);
    EXPECT_EQ(s.ejecuciones[0].titulo, u"[FORIN01]booCargar_Registro");
    EXPECT_EQ(s.ejecuciones[0].numero, 91);
}

TEST_F(FormatoIn, TransferorsLoadAsSubItems) {
    Str l1 = linea(4);
    Str l2 = linea(5);
    EXPECT_TRUE(Formato_In::booCargar_Subpartidas(l1, u"003", 1));
    EXPECT_TRUE(Formato_In::booCargar_Subpartidas(l2, u"003", 2));
    EXPECT_TRUE(s.logicos.empty());
    EXPECT_EQ(s.valor(u"NIF_TRA", 0), u"72345678Y");
    EXPECT_EQ(s.valor(u"NIF_TRA", 1), u"72876543P");
    EXPECT_EQ(s.valor(u"NOM_VIA_TRA", 0), u"AV/GASTEIZ");
    EXPECT_EQ(s.valor(u"NOM_VIA_TRA", 1), u"CL/DOMINGO BELTRAN");
    EXPECT_EQ(s.valor(u"COEF_PART_TRA", 1), u"050.000");
    // Two differing texts merge to the grouped-values marker.
    EXPECT_EQ(s.valor(u"NIF_TRA"), torvalen::kValorAgrupado);
}

TEST_F(FormatoIn, SubItemRecordOfAnotherLengthIsRefused) {
    for (const Str& l0 : {rt::Left(linea(4), 199), linea(4) + u" "}) {
        s.logicos.clear();
        s.nuevaLista();
        Str l = l0;
        EXPECT_FALSE(Formato_In::booCargar_Subpartidas(l, u"003", 1));
        EXPECT_EQ(s.claves(), (std::vector<Str>{u"G7"}));
        EXPECT_EQ(l, l0);
        EXPECT_FALSE(s.tieneValor(u"NIF_TRA"));
    }
}

TEST_F(FormatoIn, SubItemRecordsReportNoFieldStates) {
    Str l = con(u"003", 4, u"003_NOMBRE", u"");
    l = camino::conCampo(*s.entrada, u"003", l, u"003_NIF", u"NOVALIDO");
    EXPECT_TRUE(Formato_In::booCargar_Subpartidas(l, u"003", 1));
    EXPECT_TRUE(s.logicos.empty());
    EXPECT_FALSE(s.tieneValor(u"NOMBRE_TRA"));
    EXPECT_EQ(s.valor(u"NIF_TRA", 0), u"NOVALIDO ");
}

TEST_F(FormatoIn, UrbanPropertyKeepsItsDecimalsAndPercentage) {
    Str l = linea(6);
    EXPECT_TRUE(Formato_In::booCargar_Subpartidas(l, u"004", 1));
    EXPECT_EQ(s.valor(u"SUPERFICIE_URB", 0), u"0000085,50");
    EXPECT_EQ(s.valor(u"PORCENTAJE_URB", 0), u"100.000");
    EXPECT_EQ(s.valor(u"VALOR_URB", 0), u"0000155000.00");
    EXPECT_EQ(s.valor(u"NOM_VIA_URB", 0), u"CL/SAN PRUDENCIO");
}

TEST_F(FormatoIn, ChecksStoreMarksAtTheirSubItem) {
    Formato_In::MarcarCheck(u"COMPLEMENTARIA");
    EXPECT_EQ(s.valor(u"COMPLEMENTARIA"), u"X");
    Formato_In::DesmarcarCheck(u"COMPLEMENTARIA");
    EXPECT_EQ(s.valor(u"COMPLEMENTARIA"), u" ");
    Formato_In::MarcarCheck(u"SI_VIVHAB_URB", 1);
    EXPECT_EQ(s.valor(u"SI_VIVHAB_URB", 0), u"");
    EXPECT_EQ(s.valor(u"SI_VIVHAB_URB", 1), u"X");
    EXPECT_TRUE(s.ejecuciones.empty());
}

TEST_F(FormatoIn, CheckOnAnUnknownItemIsReportedAsRunTimeError) {
    Formato_In::MarcarCheck(u"NO_EXISTE");
    ASSERT_EQ(s.ejecuciones.size(), 1u);
    EXPECT_EQ(s.ejecuciones[0].titulo, u"[FORIN01]MarcarCheck");
    Formato_In::DesmarcarCheck(u"NO_EXISTE");
    ASSERT_EQ(s.ejecuciones.size(), 2u);
    EXPECT_EQ(s.ejecuciones[1].titulo, u"[FORIN01]DesmarcarCheck");
    // The master's own box comes first each time.
    ASSERT_EQ(s.cajas->boxes.size(), 2u);
    EXPECT_EQ(s.cajas->boxes[0].title, u"[DATMAE10]objDato_Nombre");
}

// Small layouts for what the sample tables do not hold.
class FormatoInFallos : public ::testing::Test {
protected:
    void SetUp() override { s.cargar(camino::kDatos + u"camino.fmt"); }
    camino::Servicios s;
};

TEST_F(FormatoInFallos, DefaultNarrowerThanItsFieldKeepsTheLine) {
    // 0817 | CDE | 0012345 | 12 | 0000 | 5 columns without a type.
    Str l = u"0817CDE001234512    XYZAB";
    ASSERT_EQ(l.size(), 25u);
    Formato_In::booCargar_Registro(u"001", l);
    EXPECT_EQ(l, u"0817CDE001234512    XYZAB");
    EXPECT_EQ(s.valor(u"NOMBRE_PRE"), u"CDE");

    // A short line takes the default at its field's full width.
    s.nuevaLista();
    Str corta = u"0817";
    Formato_In::booCargar_Registro(u"001", corta);
    EXPECT_EQ(corta, u"0817AB 0000000000001     ");
    EXPECT_EQ(s.valor(u"NOMBRE_PRE"), u"AB ");
}

TEST_F(FormatoInFallos, AmountsGetTheirPointWhateverTheirWidth) {
    Str l = u"0817   001234512    XYZAB";
    Formato_In::booCargar_Registro(u"001", l);
    EXPECT_EQ(s.valor(u"VALOR_DECLARADO_MOD"), u"00123.45");
    // Two digits are hundredths too.
    EXPECT_EQ(s.valor(u"BASE_IMPONIBLE_MOD"), u"0.12");
}

TEST_F(FormatoInFallos, FieldWithoutTypeAndMandatoryFieldWithDefault) {
    Str l = u"0817   0012345120000XYZAB";
    Formato_In::booCargar_Registro(u"001", l);
    // The mandatory field is empty: its default replaces it, no report, and
    // nothing is stored.
    EXPECT_FALSE(s.tieneValor(u"NUM_DECLARACIONES_PRE"));
    // The field without a type: a developer message, then the store fails.
    ASSERT_EQ(s.desarrollos.size(), 1u);
    EXPECT_EQ(s.desarrollos[0].origen, u"[Error Desarrollo]");
    EXPECT_EQ(s.desarrollos[0].texto, u"El tipo de dato no existe");
    ASSERT_EQ(s.ejecuciones.size(), 1u);
    EXPECT_EQ(s.ejecuciones[0].titulo, u"[FORIN01]booCargar_Dato");
    EXPECT_FALSE(s.tieneValor(u"DOMICILIO_PRE"));
}

TEST_F(FormatoInFallos, CounterTheMasterDoesNotKnow) {
    Str l = u"0817123";
    // The failed store is reported as "G3" by the store itself; the load
    // goes on.
    EXPECT_TRUE(Formato_In::booCargar_Registro(u"004", l));
    ASSERT_EQ(s.ejecuciones.size(), 1u);
    EXPECT_EQ(s.ejecuciones[0].titulo, u"[FORIN01]booCargar_Dato");
    ASSERT_FALSE(s.cajas->boxes.empty());
    EXPECT_EQ(s.cajas->boxes[0].title, u"[DATMAE10]objDato_Contador");
}

}  // namespace
