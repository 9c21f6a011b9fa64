// A field's definition: assignment, validation findings, positions, the
// field line and the other rows a field writes, viewer attributes.
#include "ayuda.h"
#include "recfmt/ModFunction.h"

namespace recfmt::prueba {
namespace {

// The findings as pairs of field key and message, in their order, so that a comparison checks the
// order too and a failure prints readable text.
std::vector<std::pair<std::string, std::string>> hallazgos(const rt::Collection& errores) {
    std::vector<std::pair<std::string, std::string>> r;
    for (const rt::Variant& v : errores) {
        auto h = v.objectAs<rt::Collection>();
        r.emplace_back(u8(h->Item(u"CAMPO").toStr()), u8(h->Item(u"MENSAJE").toStr()));
    }
    return r;
}

// Assignment by key trims and capitalises the name, type, fixed value, object, property and viewer
// type. The flags accept " s" and "s " as well.
TEST(CampoDefinicion, AsignarPorClaveRecortaYPoneMayusculas) {
    testsupport::RecordedBoxes r;
    auto f = campo({.con = u"12", .nom = u" nif ", .tip = u"txt", .lon = u"9", .cie = u" ab ", .def = u" s",
                    .des = u"  Nif del declarante ", .obl = u"s ", .obj = u" decl", .pro = u"nif ",
                    .vis = u" oculto,combo "});
    EXPECT_EQ(f->lngContador(), 12);
    EXPECT_EQ(u8(f->strNombreCampo()), "NIF");
    EXPECT_EQ(u8(f->strTipoCampo()), "TXT");
    EXPECT_EQ(f->intLongCampo(), 9);
    EXPECT_EQ(u8(f->strCampoCiego()), "AB");
    EXPECT_TRUE(f->booDefineTipo());
    // The description alone keeps its blanks and its case. In the assignment by position it
    // arrives trimmed only because partir trims the columns.
    EXPECT_EQ(u8(f->strCampoDescripcion()), "  Nif del declarante ");
    EXPECT_TRUE(f->booObligatorio());
    EXPECT_EQ(u8(f->strObjeto()), "DECL");
    EXPECT_EQ(u8(f->strPropiedad()), "NIF");
    EXPECT_EQ(u8(f->strTipoVisor()), "OCULTO,COMBO");
    EXPECT_TRUE(r.boxes().empty());
}

TEST(CampoDefinicion, ElContadorYLaLongitudSoloTomanTextoNumerico) {
    // One grammar: blanks, sign, digits, "." and fraction; no comma, no
    // exponent; halves round to even.
    struct {
        const char16_t* texto;
        int32_t contador;
        int16_t longitud;  // the field had 4 before
    } casos[] = {
        {u" 12", 12, 12}, {u"12 ", 12, 12}, {u"1.5", 2, 2},  {u"2.5", 2, 2}, {u"1,5", 0, 4},
        {u"1e3", 0, 4},   {u"-3", -3, -3},  {u"+7", 7, 7},   {u"-", 0, 4},   {u"", 0, 4},
        {u"x", 0, 4},     {u".", 0, 4},     {u"5.", 5, 5},   {u"1 2", 0, 4},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(u8(c.texto));
        // The field starts with length 4 and counter 0, then takes the same text for both. A
        // refused text such as "1,5" must leave the 4 standing and give a counter of 0. "1 2" is
        // refused because blanks may only stand around the number.
        auto f = campo({.nom = u"X", .lon = u"4"});
        auto d = definicion({.con = c.texto, .nom = u"X", .lon = c.texto});
        f->AsignarPropiedades(*d, true);
        EXPECT_EQ(f->lngContador(), c.contador);
        EXPECT_EQ(f->intLongCampo(), c.longitud);
    }
}

// Two steps fail in one assignment: 40000 does not fit a 16-bit length, and CPO_OBL is absent from
// the collection. The length keeps its earlier 4, while the counter and the name take their new
// values.
TEST(CampoDefinicion, UnPasoQueFallaDejaSuValorYSeMuestra) {
    testsupport::RecordedBoxes r;
    auto f = campo({.con = u"5", .nom = u"A", .tip = u"NUM", .lon = u"4", .obl = u"S"});
    // A length beyond 16 bits and a missing key.
    auto d = claves({{u"CPO_CON", u"9"}, {u"CPO_NOM", u"B"}, {u"CPO_TIP", u"TXT"}, {u"CPO_LON", u"40000"},
                     {u"CPO_CIE", u""}, {u"CPO_DEF", u""}, {u"CPO_DES", u"d"}, {u"CPO_OBJ", u""},
                     {u"CPO_PRO", u""}, {u"CPO_VIS", u""}});
    f->AsignarPropiedades(*d, true);
    EXPECT_EQ(f->lngContador(), 9);
    EXPECT_EQ(u8(f->strNombreCampo()), "B");
    EXPECT_EQ(f->intLongCampo(), 4);
    EXPECT_FALSE(f->booObligatorio()) << "the flag is cleared before its step";
    // Two boxes in this order show that the run went on after the overflow and reached the missing
    // key.
    EXPECT_EQ(cajas(r), (std::vector<Caja>{info("Overflow", "Asignar Propiedades"),
                                           info("Invalid procedure call or argument", "Asignar Propiedades")}));
}

// Column 1, the record type, is skipped. The sixth column is blank here, so the "s" in the seventh
// must land in the define-type flag and not in the fixed value.
TEST(CampoDefinicion, AsignarPorPosicionTomaLasColumnasDosADoce) {
    auto f = rt::makeRef<ClsCampo>();
    f->AsignarPropiedades(*partir(u" R1 | 3 | nif | TXT | 9 |  | s | Nif | S | decl | nif | oculto"), false);
    EXPECT_EQ(f->lngContador(), 3);
    EXPECT_EQ(u8(f->strNombreCampo()), "NIF");
    EXPECT_EQ(f->intLongCampo(), 9);
    EXPECT_TRUE(f->booDefineTipo());
    EXPECT_EQ(u8(f->strCampoDescripcion()), "Nif");
    EXPECT_TRUE(f->booObligatorio());
    EXPECT_EQ(u8(f->strObjeto()), "DECL");
    EXPECT_EQ(u8(f->strTipoVisor()), "OCULTO");
}

TEST(CampoDefinicion, TablaDeHallazgos) {
    using H = std::vector<std::pair<std::string, std::string>>;
    // A definition and the findings it must produce, in order; an empty list stands for a valid
    // definition.
    struct Caso {
        Def def;
        H esperado;
    };
    // The minimum of 2 leaves room for a sign and one digit. By the same count DEC3+- needs 6: a
    // sign, a digit, the point and three decimals. A length of 0 gets its own message in the case
    // without a sign.
    const std::string lon2 = "La longitud del campo no puede ser inferior a 2";
    const Caso casos[] = {
        {{.nom = u"IMPORTE", .tip = u"DEC3+-", .lon = u"5"}, {{"CPO_LON", "La longitud del campo no puede ser inferior a 6"}}},
        {{.nom = u"IMPORTE", .tip = u"NUM+-", .lon = u"1"}, {{"CPO_LON", lon2}}},
        {{.nom = u"IMPORTE", .tip = u"NE+-", .lon = u""}, {{"CPO_LON", lon2}}},
        {{.nom = u"IMPORTE", .tip = u"DEC3", .lon = u"0"}, {{"CPO_LON", "La longitud de un campo no puede ser 0"}}},
        {{.nom = u"IMPORTE", .tip = u"DEC3", .lon = u"6"}, {}},
        {{.con = u" 12", .nom = u"A"}, {{"CPO_CON", "Dato No Numérico, Ni Guión"}}},
        {{.con = u"12", .nom = u"A"}, {}},
        {{.con = u"-", .nom = u"A"}, {}},
        {{.con = u"tab", .nom = u"A"}, {}},
        {{.con = u" - ", .nom = u"A"}, {}},
        {{.con = u"", .nom = u"A"}, {{"CPO_CON", "Falta Dato Obligatorio"}}},
        {{.con = u" ", .nom = u"A"}, {{"CPO_CON", "Dato No Numérico, Ni Guión"}}},
        {{.nom = u""}, {{"CPO_NOM", "Falta Dato Obligatorio"}}},
        {{.nom = u" "}, {}},
        {{.nom = u"A", .obj = u"", .pro = u"P"}, {{"CPO_OBJ", "Falta Dato Obligatorio"}}},
        {{.nom = u"A", .obj = u"O", .pro = u"  "}, {{"CPO_PRO", "Falta Dato Obligatorio"}}},
        {{.nom = u"A", .tip = u"num", .lon = u"3"}, {{"CPO_TIP", "No se encuentra el tipo del campo 'num'"}}},
        {{.nom = u"A", .tip = u"XX", .lon = u"0"},
         {{"CPO_TIP", "No se encuentra el tipo del campo 'XX'"}, {"CPO_LON", "La longitud de un campo no puede ser 0"}}},
        {{.nom = u"A", .lon = u" 3"}, {{"CPO_LON", "Dato no Numérico"}}},
        {{.nom = u"A", .tip = u"NUM", .lon = u"5", .cie = u"+12"}, {{"CPO_CIE", "Dato no Numérico"}}},
        {{.nom = u"A", .tip = u"NUM", .lon = u"4", .cie = u"12345"},
         {{"CPO_CIE", "La longitud del valor ciego no puede superar la longitud del campo"}}},
        {{.nom = u"A", .tip = u"NUM", .lon = u"2", .cie = u"FILLER"}, {}},
        {{.nom = u"A", .tip = u"NUM+-", .lon = u"3", .cie = u"12"}, {{"CPO_CIE", "Dato no Numérico con signo"}}},
        {{.nom = u"A", .tip = u"NUM+-", .lon = u"3", .cie = u"-12"}, {}},
        {{.nom = u"A", .tip = u"DEC3+-", .lon = u"9", .cie = u"12.500"}, {{"CPO_CIE", "Dato no Numérico con 3 decimales"}}},
        {{.nom = u"A", .tip = u"DEC3+-", .lon = u"9", .cie = u"+12.500"}, {}},
        {{.nom = u"A", .tip = u"DEC3", .lon = u"9", .cie = u"+12.500"}, {{"CPO_CIE", "Dato no Numérico con 3 decimales"}}},
        {{.nom = u"A", .tip = u"DEC3", .lon = u"6", .cie = u"12.500"}, {}},
        {{.nom = u"A", .tip = u"CENT", .lon = u"2", .cie = u"abc"},
         {{"CPO_CIE", "La longitud del valor ciego no puede superar la longitud del campo"}}},
        // A fixed-value fault is not looked at while another finding stands.
        {{.con = u"x", .nom = u"A", .tip = u"NUM", .lon = u"5", .cie = u"+12"}, {{"CPO_CON", "Dato No Numérico, Ni Guión"}}},
    };
    // The cases run on a new field, whose type is " ", and on a TXT field: the findings must come
    // from the definition passed in and not from what the field already holds.
    for (const char16_t* actual : {u" ", u"TXT"}) {
        for (const auto& c : casos) {
            SCOPED_TRACE(u8(c.def.con) + "|" + u8(c.def.nom) + "|" + u8(c.def.tip) + "|" + u8(c.def.lon) + "|" +
                         u8(c.def.cie) + " on a field of type '" + u8(actual) + "'");
            // The unknown types also bring up a box, which is recorded here but left to the next
            // test to check.
            testsupport::RecordedBoxes r;
            auto f = Str(actual) == u" " ? rt::makeRef<ClsCampo>() : campo({.nom = u"OTRO", .tip = actual});
            // The list starts with an entry that is not a finding. As the whole list is compared
            // below, validation has to empty it before it adds its own.
            auto errores = lista({u"de antes"});
            // In these cases the result is true exactly when there are no findings.
            EXPECT_EQ(f->booValidarCampo(*definicion(c.def), *errores), c.esperado.empty());
            EXPECT_EQ(hallazgos(*errores), c.esperado);
            EXPECT_EQ(u8(f->strTipoCampo()), u8(actual)) << "validation leaves the field's type";
        }
    }
}

// Validation takes the type as written, so "num" is unknown, although AsignarPropiedades would
// turn it into NUM. The finding goes to the list and a second message to a box of its own, in the
// plain style rather than the information style used elsewhere.
TEST(CampoDefinicion, UnTipoDesconocidoValidadoTambienSaleEnSuCaja) {
    testsupport::RecordedBoxes r;
    auto errores = rt::makeRef<rt::Collection>();
    campo({.nom = u"A"})->booValidarCampo(*definicion({.nom = u"A", .tip = u"num", .lon = u"3"}), *errores);
    ASSERT_EQ(r.boxes().size(), 1u);
    EXPECT_EQ(u8(r.boxes()[0].prompt), "Tipo de campo desconocido 'num'");
    EXPECT_EQ(r.boxes()[0].style, ui::vbOKOnly);
}

// Only four of the keys are present. The validation returns false with no finding and no box, so a
// caller has to look at the result and not just at an empty list.
TEST(CampoDefinicion, UnaClaveQueFaltaCuentaVaciaYLaValidacionFalla) {
    testsupport::RecordedBoxes r;
    auto errores = rt::makeRef<rt::Collection>();
    auto d = claves({{u"CPO_CON", u"-"}, {u"CPO_NOM", u"A"}, {u"CPO_TIP", u"TXT"}, {u"CPO_LON", u"3"}});
    EXPECT_FALSE(campo({.nom = u"A"})->booValidarCampo(*d, *errores));
    EXPECT_EQ(errores->Count(), 0);
    EXPECT_TRUE(r.boxes().empty());
}

TEST(CampoDefinicion, PosicionesEnElRegistroYEnLasFilasDeUnaTabla) {
    testsupport::RecordedBoxes r;
    // A declared length of 9 takes up 13 characters for this type: the start moves from 10 to 23.
    // Code that steps through a record must therefore use the real length.
    auto f = campo({.nom = u"IMPORTE", .tip = u"NE+", .lon = u"9"});
    int32_t p = 10;
    EXPECT_TRUE(f->booAgregar_LngIni_Campos(false, p, 0));
    EXPECT_EQ(p, 23);
    EXPECT_EQ(f->lngPosicionInicial(0), 10);
    EXPECT_EQ(f->lngPosicionInicial(7), 10) << "a plain field does not look at the row";
    // The final position is one past the last character, 10 + 13, and equals the start of the next
    // field.
    EXPECT_EQ(f->lngPosicionFinal(0), 23);

    // In a table the row counts from 1 and moves the start by the row length: row 3 begins at 50 +
    // 2 * 20 = 90 and ends at 94, four characters on.
    auto t = campo({.nom = u"CELDA", .lon = u"4"});
    p = 50;
    EXPECT_TRUE(t->booAgregar_LngIni_Campos(true, p, 20));
    EXPECT_EQ(p, 54);
    EXPECT_EQ(t->lngPosicionInicial(1), 50);
    EXPECT_EQ(t->lngPosicionInicial(3), 90);
    EXPECT_EQ(t->lngPosicionFinal(3), 94);
    EXPECT_TRUE(r.boxes().empty());
    // Rows below 1 give 0 and a box. The box from lngPosicionFinal carries the title of the
    // initial position as well, so the two boxes are alike.
    EXPECT_EQ(t->lngPosicionInicial(0), 0);
    EXPECT_EQ(t->lngPosicionFinal(-1), 0);
    const Caja fila = info("Debe especificar el número de la fila del campo que desea recuperar.", "Posición Inicial");
    EXPECT_EQ(cajas(r), (std::vector<Caja>{fila, fila}));

    r.boxes().clear();
    // 50 + 199999999 * 20 is 4000000030, which does not fit 32 bits. It must end as an overflow
    // box and 0, not as a wrapped position.
    EXPECT_EQ(t->lngPosicionInicial(200000000), 0);
    EXPECT_EQ(cajas(r), (std::vector<Caja>{info("Overflow", "lngPosicionInicial")}));

    r.boxes().clear();
    p = 5;
    // A row length of 0 is refused for a table field, yet the position still moves on by the
    // field's 4 characters, from 5 to 9.
    EXPECT_FALSE(t->booAgregar_LngIni_Campos(true, p, 0));
    EXPECT_EQ(p, 9);
    EXPECT_EQ(cajas(r), (std::vector<Caja>{info("La longitud de la fila no puede ser 0 en un campo de una tabla.",
                                                "Establecer posiciones iniciales")}));
}

// The exact blanks matter because the lines are compared as a whole. The name fills 32 characters,
// hence 29 blanks after NIF and 28 after TIPO.
TEST(CampoDefinicion, LineaDelFicheroDeFormatosByteAByte) {
    testsupport::RecordedBoxes r;
    auto f = campo({.con = u"3", .nom = u"NIF", .tip = u"TXT", .lon = u"9", .des = u"Nif", .obl = u"S",
                    .obj = u"DECL", .pro = u"NIF"});
    auto lineas = lista({u"antes"});
    EXPECT_TRUE(f->booFicheroFormato(u"R1", u"|", *lineas));
    const Str esperada = u" R1   |     3 | NIF" + Str(29, u' ') + u"| TXT |     9 |        |   | Nif | S | DECL | NIF";
    // The line is appended behind what the list already held.
    ASSERT_EQ(lineas->Count(), 2);
    EXPECT_EQ(u8(lineas->Item(2).toStr()), u8(esperada));

    // Counter 0, define-type, a fixed value: and every line reads back.
    auto g = campo({.con = u"-", .nom = u"TIPO", .tip = u"NUM", .lon = u"3", .cie = u"001", .def = u"S"});
    EXPECT_TRUE(g->booFicheroFormato(u"R1", u"|", *lineas));
    EXPECT_EQ(u8(lineas->Item(3).toStr()),
              u8(u" R1   |  -    | TIPO" + Str(28, u' ') + u"| NUM |     3 | 001    | S |    |   |    |   "));
    EXPECT_TRUE(r.boxes().empty());

    // Writes both fields again, splits the lines into columns and assigns them by position. A
    // change to the column order on only one side breaks this loop.
    for (const auto& original : {f, g}) {
        auto copia = rt::makeRef<ClsCampo>();
        auto l = lista({});
        original->booFicheroFormato(u"R1", u"|", *l);
        copia->AsignarPropiedades(*partir(l->Item(1).toStr()), false);
        EXPECT_EQ(copia->lngContador(), original->lngContador());
        EXPECT_EQ(u8(copia->strNombreCampo()), u8(original->strNombreCampo()));
        EXPECT_EQ(u8(copia->strTipoCampo()), u8(original->strTipoCampo()));
        EXPECT_EQ(copia->intLongCampo(), original->intLongCampo());
        EXPECT_EQ(u8(copia->strCampoCiego()), u8(original->strCampoCiego()));
        EXPECT_EQ(copia->booDefineTipo(), original->booDefineTipo());
        EXPECT_EQ(u8(copia->strCampoDescripcion()), u8(original->strCampoDescripcion()));
        EXPECT_EQ(copia->booObligatorio(), original->booObligatorio());
        EXPECT_EQ(u8(copia->strObjeto()), u8(original->strObjeto()));
        EXPECT_EQ(u8(copia->strPropiedad()), u8(original->strPropiedad()));
    }
}

// A counter wider than its five characters is written in full, since cutting it would load as
// another number. The viewer type adds a last column, which the lines in the test above do not
// have because it was empty there.
TEST(CampoDefinicion, LaLineaNoPierdeNiElContadorLargoNiElTipoDeVisor) {
    testsupport::RecordedBoxes r;
    auto f = campo({.con = u"1234567", .nom = u"A", .lon = u"2", .vis = u"oculto"});
    auto l = lista({});
    ASSERT_TRUE(f->booFicheroFormato(u"F", u"|", *l));
    EXPECT_EQ(u8(l->Item(1).toStr()),
              u8(u" F    | 1234567 | A" + Str(31, u' ') + u"| TXT |     2 |        |   |    |   |    |    | OCULTO"));
    auto copia = rt::makeRef<ClsCampo>();
    copia->AsignarPropiedades(*partir(l->Item(1).toStr()), false);
    EXPECT_EQ(copia->lngContador(), 1234567);
    EXPECT_EQ(u8(copia->strTipoVisor()), "OCULTO");
    // Follows from the viewer type having survived the trip: OCULTO keeps a field from being
    // imported.
    EXPECT_FALSE(copia->booImportable());
    EXPECT_TRUE(r.boxes().empty());
}

// A definition that would not validate, or a text that would break the line apart, is refused with
// one box. The case holding both a line break and a separator names the separator, so that one is
// looked for first.
TEST(CampoDefinicion, UnaDefinicionNoValidaOConElSeparadorNoSeEscribe) {
    struct {
        Def def;
        const char* caja;
    } casos[] = {
        {{.nom = u"A", .lon = u"0"}, "CPO_LON - La longitud de un campo no puede ser 0"},
        {{.nom = u"A", .tip = u"NUM", .lon = u"3", .cie = u"X"}, "CPO_CIE - Dato no Numérico"},
        {{.nom = u"A", .lon = u"3", .des = u"uno|dos"}, "El campo 'A' contiene el separador '|'"},
        // A line break would end the field line early: the file would no
        // longer load.
        {{.nom = u"A", .lon = u"3", .des = u"uno\r\nA|2|B|TXT|1"}, "El campo 'A' contiene el separador '|'"},
        {{.nom = u"A", .lon = u"3", .des = u"uno\r\ndos"}, "El campo 'A' contiene un salto de l\xc3\xadnea"},
        {{.nom = u"A", .lon = u"3", .des = u"uno\rdos"}, "El campo 'A' contiene un salto de l\xc3\xadnea"},
        {{.nom = u"A", .lon = u"3", .obj = u"O", .pro = u"P\nQ"}, "El campo 'A' contiene un salto de l\xc3\xadnea"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caja);
        testsupport::RecordedBoxes r;
        auto l = lista({u"antes"});
        EXPECT_FALSE(campo(c.def)->booFicheroFormato(u"R1", u"|", *l));
        // A refusal must leave the list as it was, without a partial line.
        EXPECT_EQ(l->Count(), 1);
        EXPECT_EQ(cajas(r), (std::vector<Caja>{info(c.caja, "Campo")}));
    }
}

// One field seen through its four outputs: the grid row, the data items, the report line and the
// summary. NE+ makes the declared length of 9 differ from the 13 characters it occupies, so a
// mix-up of the two would show.
TEST(CampoDefinicion, FilaDeRejillaDatosLineaDeInformeYResumen) {
    testsupport::RecordedBoxes r;
    auto f = campo({.con = u"3", .nom = u"IMPORTE", .tip = u"NE+", .lon = u"9", .cie = u"", .des = u"Importe",
                    .obl = u"S", .obj = u"DECL", .pro = u"IMP", .vis = u"combo"});
    int32_t p = 10;
    f->booAgregar_LngIni_Campos(false, p, 0);

    auto rejilla = lista({});
    f->PropiedadesGrid(*rejilla);
    // The columns are parted by tabs. The define-type flag that is not set appears as one blank,
    // while the empty fixed value leaves nothing between its tabs.
    EXPECT_EQ(u8(rejilla->Item(1).toStr()), "3\tIMPORTE\tNE+\t9\t\t \tImporte\tS\tDECL\tIMP\tCOMBO");

    auto datos = lista({});
    f->ObtenerDatosCampo(4, 0, *datos);
    // Types are checked along with values, because integers, longs and booleans are kept apart in
    // the items.
    ASSERT_EQ(datos->Count(), 12);
    EXPECT_EQ(datos->Item(1).varType(), rt::VarType::vbInteger);
    EXPECT_EQ(datos->Item(1).toInt(), 4);
    EXPECT_EQ(datos->Item(2).varType(), rt::VarType::vbLong);
    EXPECT_EQ(datos->Item(2).toLong(), 10);
    // This end is the last character itself, 10 + 13 - 1 = 22, and not the 23 that
    // lngPosicionFinal returns.
    EXPECT_EQ(datos->Item(3).toLong(), 22);
    EXPECT_EQ(datos->Item(4).varType(), rt::VarType::vbInteger);
    EXPECT_EQ(datos->Item(4).toInt(), 9);
    EXPECT_EQ(u8(datos->Item(5).toStr()), "NE+");
    EXPECT_EQ(u8(datos->Item(6).toStr()), "0");
    EXPECT_EQ(u8(datos->Item(7).toStr()), "IMPORTE");
    EXPECT_EQ(u8(datos->Item(8).toStr()), "Importe");
    EXPECT_EQ(datos->Item(9).varType(), rt::VarType::vbBoolean);
    EXPECT_TRUE(datos->Item(9).toBool());
    EXPECT_FALSE(datos->Item(10).toBool());
    EXPECT_EQ(datos->Item(11).toInt(), 9);
    EXPECT_EQ(u8(datos->Item(12).toStr()), "COMBO");

    auto informe = lista({});
    f->ObtenerInforme(0, *informe, 1);
    // The widths add up to 85: numbers and their gaps take 30, the type 5, the fixed value 10 and
    // the name 40. With no fixed value defined, its column shows "0".
    const Str linea = u"    1    10    22     9     3 NE+  0         IMPORTE" + Str(33, u' ');
    ASSERT_EQ(linea.size(), 85u);
    EXPECT_EQ(u8(informe->Item(1).toStr()), u8(linea));

    // The counter appears twice, at the start and again after the length, three characters wide
    // each time. The type is reduced to its first letter.
    const Str resumen = u"3  IMPORTE" + Str(11, u' ') + u"N 9 3        Importe" + Str(25, u' ') + u"DECL" +
                        Str(11, u' ') + u"IMP" + Str(15, u' ');
    ASSERT_EQ(resumen.size(), 99u);
    EXPECT_EQ(u8(f->strResumenPropiedades()), u8(resumen));
    EXPECT_TRUE(r.boxes().empty());
}

// Everything here is longer than its column. Cut texts fill their columns, so in the report CENT3,
// the first ten characters of the fixed value and the name run together without a blank.
TEST(CampoDefinicion, LosTextosLargosSeCortanEnElInformeYElResumen) {
    auto f = campo({.con = u"12345", .nom = Str(50, u'N'), .tip = u"CENT3+-", .lon = u"12", .cie = u"ABCDEFGHIJKL",
                    .des = Str(40, u'd')});
    int32_t p = 1;
    f->booAgregar_LngIni_Campos(false, p, 0);
    auto informe = lista({});
    f->ObtenerInforme(0, *informe, 7);
    EXPECT_EQ(u8(informe->Item(1).toStr()),
              u8(u"    7     1    12    12 12345 CENT3ABCDEFGHIJ" + Str(40, u'N')));
    EXPECT_EQ(f->strResumenPropiedades().size(), 99u);
    // The counter 12345 is cut to "123" in both of its places and the name to 18 characters, so
    // the total length stays at 99.
    EXPECT_EQ(u8(f->strResumenPropiedades().substr(0, 28)), u8(u"123" + Str(18, u'N') + u"C 12123"));
}

// Viewer types are lists parted by commas. Empty parts are dropped, as in ",,A,", and a repeated
// attribute brings up a box but leaves the first one in the list.
TEST(CampoDefinicion, AtributosDelVisorEImportacion) {
    struct {
        const char16_t* visor;
        std::vector<std::string> atributos;
        bool importable;
        size_t cajas;
    } casos[] = {
        {u"oculto, combo", {"OCULTO", "COMBO"}, false, 0},
        {u",,A,", {"A"}, true, 0},
        {u"A,A", {"A"}, true, 1},
        {u"OCULTO", {"OCULTO"}, false, 0},
        {u"OCULTO,", {"OCULTO"}, false, 0},
        {u"A,OCULTO", {"A", "OCULTO"}, false, 0},
        {u"IMPORTACION_OCULTO", {"IMPORTACION_OCULTO"}, false, 0},
        {u"filler", {"FILLER"}, false, 0},
        {u"", {}, true, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(u8(c.visor));
        testsupport::RecordedBoxes r;
        // The fixed value is FILLER in all the cases, and some of them are still importable. It
        // takes the viewer attribute, as in the "filler" case, to stop the import.
        auto f = campo({.nom = u"F", .cie = u"FILLER", .vis = c.visor});
        auto a = lista({});
        f->ObtenerAtributosTipoVisor(*a);
        EXPECT_EQ(textos(*a), c.atributos);
        // The attributes are stored under their own text as key, so they can be looked up by name.
        // This is also why the second A in "A,A" collides.
        for (const auto& at : c.atributos) EXPECT_TRUE(a->Exists(rt::fromUtf8(at)));
        EXPECT_EQ(r.boxes().size(), c.cajas);
        EXPECT_EQ(f->booImportable(), c.importable);
    }
    testsupport::RecordedBoxes r;
    rt::Ref<rt::Collection> a = lista({});
    campo({.nom = u"F", .vis = u"A,A"})->ObtenerAtributosTipoVisor(*a);
    // The box adds the field's name, its whole viewer list and the attribute that failed to the
    // error text, which points to the definition concerned.
    EXPECT_EQ(cajas(r), (std::vector<Caja>{info("This key is already associated with an element of this collection\r\nF(A,A|A)",
                                                "Obtener Atributos Tipo Visor")}));
}

}  // namespace
}  // namespace recfmt::prueba
