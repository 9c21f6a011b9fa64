// The repeating table: its "TAB" line, its fields, layout and row operations.
#include "ayuda.h"
#include "recfmt/clsInformeErrores.h"
#include "recfmt/clsTabla.h"

namespace recfmt::prueba {
namespace {

// A field line of the given name, type and length, split as read.
rt::Ref<rt::Collection> lineaCampo(const Str& nombre, const Str& tipo, const Str& largo, const Str& obl = u"",
                                   const Str& obj = u"", const Str& pro = u"") {
    // Columns 6 to 8 stay empty, so obl lands in column 9, obj in 10 and pro in 11. The position
    // decides the meaning, so the run of bars must keep its length.
    return partir(u"R1|-|" + nombre + u"|" + tipo + u"|" + largo + u"||||" + obl + u"|" + obj + u"|" + pro);
}

// The header must be read before the fields, because it sets how many fields the table expects and
// AgregarCampo counts down from that number.
rt::Ref<clsTabla> tabla(const Str& cabecera, std::initializer_list<rt::Ref<rt::Collection>> campos) {
    auto t = rt::makeRef<clsTabla>();
    t->AsignarPropiedades(*partir(cabecera));
    for (const auto& c : campos) t->AgregarCampo(*c, false);
    return t;
}

TEST(Tabla, LineaTABYSusValores) {
    testsupport::RecordedBoxes r;
    // The header is written with stray blanks and lower case on purpose: the values are trimmed,
    // and type and name come back in capitals.
    auto t = tabla(u"R1 | tab | inmuebles | 10 | 4 ", {});
    EXPECT_EQ(u8(t->strNombre()), "INMUEBLES");
    EXPECT_EQ(t->lngFilas(), 10);
    EXPECT_EQ(t->intCamposEsperados(), 4);
    EXPECT_EQ(u8(t->strTipoObjeto()), "TABLA");
    for (const char16_t* n : {u"A", u"B", u"C", u"D"}) t->AgregarCampo(*lineaCampo(n, u"TXT", u"1"), false);
    // Four fields were announced and four added, so the count is down to 0. This is the number
    // still to come, not the total.
    EXPECT_EQ(t->intCamposEsperados(), 0);
    auto lineas = lista({});
    EXPECT_TRUE(t->booFicheroFormato(u"R1", u"|", *lineas));
    // One line for the table itself, then one for each of its four fields.
    ASSERT_EQ(lineas->Count(), 5);
    EXPECT_EQ(u8(lineas->Item(1).toStr()), u8(u" R1   | TAB | INMUEBLES" + Str(23, u' ') + u"|  10 |  4"));
    EXPECT_EQ(u8(lineas->Item(2).toStr()).substr(0, 17), " R1   |  -    | A");
    EXPECT_TRUE(r.boxes().empty());

    // Row and field counts are read leniently: "x", an empty column and "1,5" give 0, "1.5" rounds
    // to 2, and "3 campos" gives 3 from its leading digit. A count of 0 rows is written as blanks,
    // and 1000 widens the column instead of being cut.
    struct {
        const char16_t* cabecera;
        int32_t filas, esperados;
        const char* columna4;
    } casos[] = {
        {u"R1|TAB|T|x|2", 0, 2, "    "}, {u"R1|TAB|T||", 0, 0, "    "}, {u"R1|TAB|T|1.5|3 campos", 2, 3, "   2"},
        {u"R1|TAB|T|1,5|x", 0, 0, "    "}, {u"R1|TAB|T|1000|1", 1000, 1, " 1000"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(u8(c.cabecera));
        auto u = tabla(c.cabecera, {});
        EXPECT_EQ(u->lngFilas(), c.filas);
        EXPECT_EQ(u->intCamposEsperados(), c.esperados);
        const Str linea = u->strLineaTabla(u"R1", u"|");
        // The name column is 32 wide and a bar follows it, so the row count starts 33 characters
        // after the "T". Searching for "T  " with its blanks skips the T of "TAB".
        EXPECT_EQ(u8(linea.substr(linea.find(u"T  ") + 33)), std::string(c.columna4) + " |   ");
        // The line reads back as the same table.
        auto otra = tabla(linea, {});
        EXPECT_EQ(otra->lngFilas(), c.filas);
    }
}

// B is declared 2 long but occupies 5 characters because of its NE+- type. A row is thus 2 + 5 + 1
// = 8 characters, and three rows take 24.
TEST(Tabla, PosicionesDeSusCamposYAnchos) {
    testsupport::RecordedBoxes r;
    auto t = tabla(u"R1|TAB|T|3|3", {lineaCampo(u"A", u"TXT", u"2"), lineaCampo(u"B", u"NE+-", u"2"),
                                      lineaCampo(u"C", u"TXT", u"1")});
    EXPECT_EQ(t->lngLongitudFila(), 8);
    EXPECT_EQ(t->lngLongRealTabla(), 24);
    // The position goes in as the table's start and comes out as the first one after it: 11 + 24 =
    // 35.
    int32_t p = 11;
    EXPECT_TRUE(t->booAgregar_LngIni_Campos(p));
    EXPECT_EQ(p, 35);
    const auto& c = t->campos();
    EXPECT_EQ(c.Item(1)->lngPosicionInicial(1), 11);
    EXPECT_EQ(c.Item(2)->lngPosicionInicial(1), 13);
    EXPECT_EQ(c.Item(3)->lngPosicionInicial(1), 18);
    // Later rows are reached by adding whole row widths: 13 + 2 * 8 = 29.
    EXPECT_EQ(c.Item(2)->lngPosicionInicial(3), 29);
    // This is the declared length, not the 5 characters occupied, and the name is found whatever
    // its case.
    EXPECT_EQ(t->lngLongitudCampo(u"b"), 2);
    EXPECT_EQ(t->lngCampos(), 3);
    EXPECT_TRUE(r.boxes().empty());
    // An unknown name gives 0 and shows a box, so the caller gets no exception.
    EXPECT_EQ(t->lngLongitudCampo(u"Z"), 0);
    EXPECT_EQ(cajas(r), (std::vector<Caja>{info("Invalid procedure call or argument", "Longitud Campo")}));
}

TEST(Tabla, SinCamposOSinFilas) {
    testsupport::RecordedBoxes r;
    // A table without fields shows a box, yet the call still returns true and leaves the position
    // alone, so layout can go on with whatever follows.
    auto vacia = tabla(u"R1|TAB|T|3|0", {});
    int32_t p = 7;
    EXPECT_TRUE(vacia->booAgregar_LngIni_Campos(p));
    EXPECT_EQ(p, 7);
    EXPECT_EQ(cajas(r), (std::vector<Caja>{info("Subscript out of range", "Longitud Inicial Campo")}));
    r.boxes().clear();

    // The "x" gives 0 rows. Field A is mandatory, but with no rows there is no cell to check, so
    // an empty record passes both reading and verification without a box.
    auto ceroFilas = tabla(u"R1|TAB|T|x|1", {lineaCampo(u"A", u"NUM", u"3", u"S")});
    p = 7;
    EXPECT_TRUE(ceroFilas->booAgregar_LngIni_Campos(p));
    EXPECT_EQ(p, 7);
    EXPECT_EQ(ceroFilas->lngLongRealTabla(), 0);
    auto datos = rt::makeRef<rt::Collection>();
    datos->Add(rt::Variant(lista({})), Str(u"T"));
    EXPECT_EQ(u8(ceroFilas->strValorFichero(*datos, u"MAC")), "");
    auto col = lista({});
    EXPECT_TRUE(ceroFilas->booObtenerValorCampo(u"", *col));
    EXPECT_TRUE(ceroFilas->booVerificarRegistro(u"", 0, *col, nullptr));
    EXPECT_EQ(col->Count(), 0);
    EXPECT_TRUE(r.boxes().empty());
}

TEST(Tabla, CamposEsperadosYTablaLlena) {
    testsupport::RecordedBoxes r;
    // Names are unique regardless of case, so "a" is refused after "A". Its line still uses up one
    // of the three expected, leaving two fields and nothing more to come.
    auto t = tabla(u"R1|TAB|T|2|3", {lineaCampo(u"A", u"TXT", u"1"), lineaCampo(u"a", u"TXT", u"1"),
                                      lineaCampo(u"B", u"TXT", u"1")});
    EXPECT_EQ(t->intCamposEsperados(), 0) << "a refused line still counts, so the reader stays in step";
    EXPECT_EQ(t->lngCampos(), 2);
    EXPECT_EQ(cajas(r), (std::vector<Caja>{info("This key is already associated with an element of this collection",
                                                "Agregar Campo")}));
    r.boxes().clear();
    // The refusal depends on the lines already consumed, not on the fields held: the table has
    // only two of its three fields and still counts as full.
    t->AgregarCampo(*lineaCampo(u"C", u"TXT", u"1"), false);
    EXPECT_EQ(t->lngCampos(), 2);
    EXPECT_EQ(t->intCamposEsperados(), 0);
    EXPECT_EQ(cajas(r), (std::vector<Caja>{info("La tabla 'T' ya tiene los campos que necesita.", "Gestor Ficheros")}));
}

TEST(Tabla, ConstruirSuParteConFilasQueFaltan) {
    testsupport::RecordedBoxes r;
    // Four rows of 2 + 3 characters are expected, but the data below supplies only two. The
    // missing ones are built from empty values, "00" for A and three blanks for B, so the part
    // keeps its full 20 characters.
    auto t = tabla(u"R1|TAB|T|4|2", {lineaCampo(u"A", u"NUM", u"2"), lineaCampo(u"B", u"TXT", u"3")});
    int32_t p = 1;
    t->booAgregar_LngIni_Campos(p);
    auto filas = rt::makeRef<rt::Collection>();
    filas->Add(rt::Variant(claves({{u"A", u"7"}, {u"B", u"xy"}})));
    // The keys come in the opposite order here: cells are found by name, and the output follows
    // the order of the table's fields.
    filas->Add(rt::Variant(claves({{u"B", u"zz"}, {u"A", u"12"}})));
    auto datos = rt::makeRef<rt::Collection>();
    datos->Add(rt::Variant(filas), Str(u"T"));
    EXPECT_EQ(u8(t->strValorFichero(*datos, u"MAO")), "07xy 12zz 00   00   ");
    EXPECT_TRUE(r.boxes().empty());

    // Without an entry under the table's name the result is empty, and two boxes appear: the
    // failed lookup first, then the message naming the table.
    EXPECT_EQ(u8(t->strValorFichero(*lista({}), u"MAO")), "");
    EXPECT_EQ(cajas(r), (std::vector<Caja>{info("Invalid procedure call or argument", "Fichero Datos"),
                                           info("No se encuentra la Tabla 'T' en el objeto 'T'.", "Valor Fichero")}));
}

TEST(Tabla, InformeYDatosNumeranCadaCelda) {
    testsupport::RecordedBoxes r;
    auto t = tabla(u"R1|TAB|T|2|3", {lineaCampo(u"A", u"TXT", u"1"), lineaCampo(u"B", u"TXT", u"2"),
                                      lineaCampo(u"C", u"TXT", u"3")});
    int32_t p = 5;
    t->booAgregar_LngIni_Campos(p);
    auto informe = lista({});
    // The counter holds the last number used and is passed on by reference. Two rows of three
    // fields move it from 4 to 10, so the first line is numbered 5.
    int16_t n = 4;
    t->ObtenerInforme(*informe, n);
    EXPECT_EQ(n, 10);
    ASSERT_EQ(informe->Count(), 6);
    EXPECT_EQ(u8(informe->Item(1).toStr()).substr(0, 17), "    5     5     5");
    // Cell 10 is field C of row 2. A row is 6 wide, so row 2 starts at 5 + 6 = 11, and C follows A
    // and B at 14 to 16.
    EXPECT_EQ(u8(informe->Item(6).toStr()).substr(0, 17), "   10    14    16");

    auto datos = lista({});
    // Starting again from 0 makes the number in column 2 match the item's place in the list.
    n = 0;
    t->ObtenerDatosTabla(*datos, n, u"FMT");
    ASSERT_EQ(datos->Count(), 6);
    for (int32_t i = 1; i <= 6; ++i) {
        auto fila = datos->Item(i).objectAs<rt::Collection>();
        ASSERT_EQ(fila->Count(), 13);
        EXPECT_EQ(u8(fila->Item(1).toStr()), "FMT");
        EXPECT_EQ(fila->Item(2).toInt(), i);
    }
    EXPECT_EQ(datos->Item(5).objectAs<rt::Collection>()->Item(3).toLong(), 12) << "row 2, field B";
    EXPECT_TRUE(r.boxes().empty());
}

TEST(Tabla, OperacionesPorFila) {
    auto t = tabla(u"R1|TAB|T|3|2", {lineaCampo(u"A", u"NUM", u"2", u"S", u"FILA", u"A"),
                                      lineaCampo(u"B", u"TXT", u"1", u"", u"FILA", u"B")});
    int32_t p = 1;
    t->booAgregar_LngIni_Campos(p);
    testsupport::RecordedBoxes r;
    // The record ends inside row 3: its mandatory A has no slice.
    const Str registro = u"01a02b";
    auto valores = lista({});
    // The missing mandatory value makes the call fail, but the rows already read are kept, and row
    // 3 still gets an entry with a single empty value.
    EXPECT_FALSE(t->booObtenerValorCampo(registro, *valores));
    ASSERT_EQ(valores->Count(), 3);
    EXPECT_EQ(textos(*valores->Item(1).objectAs<rt::Collection>()), (std::vector<std::string>{"01", "a"}));
    EXPECT_EQ(textos(*valores->Item(3).objectAs<rt::Collection>()), (std::vector<std::string>{""}));
    EXPECT_EQ(cajas(r), (std::vector<Caja>{info("El campo Aes obligatorio. No tiene valor", "Carga Maestro")}));
    r.boxes().clear();

    auto pares = lista({});
    EXPECT_TRUE(t->booFTO_CamposValoresCOL(u"01a02b03c", *pares));
    ASSERT_EQ(pares->Count(), 6);
    // The row number is joined to the field name, so the pairs of a table can be told apart in one
    // flat list: the sixth is B of row 3.
    EXPECT_EQ(u8(pares->Item(6).objectAs<rt::Collection>()->Item(u"CAMPO").toStr()), "B3");

    auto errores = lista({});
    auto informe = rt::makeRef<clsInformeErrores>();
    informe->Inicializar(u"R1", u"01a0xb03c");
    // The bad "0x" is in row 2 at position 4, since a row is 3 wide. The error text gives that
    // position in the record. The note records row 2 although 0 was passed in, so the table
    // supplies its own row number.
    EXPECT_FALSE(t->booVerificarRegistro(u"01a0xb03c", 0, *errores, informe.get()));
    EXPECT_EQ(textos(*errores), (std::vector<std::string>{"Contenido Alfanumerico en un Campo numérico A 4"}));
    ASSERT_EQ(informe->notas().size(), 1u);
    EXPECT_EQ(informe->notas()[0]->lngFila(), 2);
    EXPECT_EQ(u8(informe->strRegistroCorregido), "01a00b03c");

    auto maestro = rt::makeRef<rt::Collection>();
    // Each row becomes one item, holding its values by object name and then by property, here FILA
    // and A.
    EXPECT_TRUE(t->booCargar_Maestro(u"01a02b03c", *maestro, u"MAO"));
    ASSERT_EQ(maestro->Count(), 3);
    auto fila2 = maestro->Item(2).objectAs<rt::Collection>()->Item(u"FILA").objectAs<rt::Collection>();
    EXPECT_EQ(u8(fila2->Item(u"A").toStr()), "02");
    auto lineas = lista({});
    // This starts empty and is passed along by reference; the heading for FILA appears once,
    // before the first row, though all three rows belong to it.
    Str objeto;
    EXPECT_TRUE(t->booLstbox_Maestro(*maestro, *lineas, objeto));
    EXPECT_EQ(textos(*lineas), (std::vector<std::string>{" ", "    Objeto: FILA", " ", "    Propiedad  A 01",
                                                          "    Propiedad  B a", "    Propiedad  A 02",
                                                          "    Propiedad  B b", "    Propiedad  A 03",
                                                          "    Propiedad  B c"}));
    EXPECT_TRUE(r.boxes().empty());
}

}  // namespace
}  // namespace recfmt::prueba
