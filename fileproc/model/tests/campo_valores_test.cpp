// Values to the file form, lookups in caller data, masters and listings.
#include "ayuda.h"
#include "rt/app.h"

namespace recfmt::prueba {
namespace {

// Checks how values become fixed-width file text, where they are looked up in the caller's
// collections, and how record slices travel back into master collections and listings. The lookups
// find a value by counter, object and property, position or name, and then give it the file form
// of the field. When a value is missing or rejected, the field writes its default in that same
// form, so the width holds even on failure. The reason goes to a message box, which the tests
// catch in a RecordedBoxes and compare in order.
const std::string kNum = "Intenta asignar un valor no numérico '";
const std::string kSig = "Intenta asignar un valor no numérico con signo '";
const std::string kDec = "Intenta asignar un valor no numérico con 3 decimales '";
const std::string kCen = "Intenta asignar un valor incorrecto '";

// Builds the end of the message shared by the numeric types. The name in it must match the field
// that the table test creates.
std::string enNumerico(const std::string& v) { return v + "' en un campo numérico 'X'"; }

TEST(CampoValores, FormaDeFicheroPorTipoConSuAnchoYSuCaja) {
    struct Caso {
        const char16_t* tipo;
        const char16_t* largo;
        Str valor;
        const char* forma;
        std::string caja;  // "" for none
    };
    // Text is trimmed, stripped of tabs and line breaks, then padded or cut; a number that does
    // not fit is refused and replaced by the default. A sign uses up one position: NUM+- of length
    // 5 takes +1234 but refuses 12345. DEC3 drops a surplus zero, so 0012.5000 fits, while 1.2345
    // would lose a digit and fails. CENT writes hundredths without a point, 12.5 becoming 0001250,
    // and CENT3 thousandths, 1.5 becoming 001500. Unlike NUM, CENT does not trim: a leading blank
    // is an error.
    const Caso casos[] = {
        {u"TXT", u"5", u"  ab ", "ab   ", ""},
        {u"TXT", u"5", u"abcdefg", "abcde", ""},
        {u"TXT", u"5", u"a\tb", "ab   ", ""},
        {u"TXT", u"5", u"a\r\nb", "ab   ", ""},
        {u"NUM", u"5", u"42", "00042", ""},
        {u"NUM", u"5", u" 0042 ", "00042", ""},
        {u"NUM", u"5", u"", "00000", ""},
        {u"NUM", u"5", u"000", "00000", ""},
        {u"NUM", u"5", u"-42", "00000", kNum + enNumerico("-42")},
        {u"NUM", u"5", u"123456", "00000", kNum + enNumerico("123456")},
        {u"NUM", u"5", u"1.5", "00000", kNum + enNumerico("1.5")},
        {u"NUM+-", u"5", u"42", "+0042", ""},
        {u"NUM+-", u"5", u"-007", "-0007", ""},
        {u"NUM+-", u"5", u"", "+0000", ""},
        {u"NUM+-", u"5", u"+", "+0000", kSig + enNumerico("+")},
        {u"NUM+-", u"5", u"12345", "+0000", kSig + enNumerico("12345")},
        {u"NUM+-", u"5", u"+1234", "+1234", ""},
        {u"DEC3+-", u"9", u"12.5", "+0012.500", ""},
        {u"DEC3+-", u"9", u"-0.125", "-0000.125", ""},
        {u"DEC3+-", u"9", u"", "+0000.000", ""},
        {u"DEC3+-", u"9", u"1.2345", "+0000.000", kDec + enNumerico("1.2345")},
        {u"DEC3+-", u"9", u"1,5", "+0000.000", kDec + enNumerico("1,5")},
        {u"DEC3+-", u"9", u"12345", "+0000.000", kDec + enNumerico("12345")},
        {u"DEC3+-", u"9", u"1.2.3", "+0000.000", kDec + enNumerico("1.2.3")},
        {u"DEC3+-", u"9", u"1-2", "+0000.000", kDec + enNumerico("1-2")},
        {u"DEC3+-", u"9", u"1e3", "+0000.000", kDec + enNumerico("1e3")},
        {u"DEC3+-", u"4", u"1", "+000", kDec + enNumerico("1")},
        {u"DEC3", u"8", u"+1", "0001.000", ""},
        {u"DEC3", u"8", u"-1", "0000.000", kDec + enNumerico("-1")},
        {u"DEC3", u"8", u"0012.5000", "0012.500", ""},
        {u"CENT", u"7", u"12.5", "0001250", ""},
        {u"CENT", u"7", u"", "0000000", ""},
        {u"CENT", u"7", u" 12.5", "0000000", kCen + " 12.5' en el campo 'X'"},
        {u"CENT", u"7", u"-1", "0000000", kCen + "-1' en el campo 'X'"},
        {u"CENT+-", u"7", u"-3.1", "-000310", ""},
        {u"CENT+-", u"7", u"x", "+000000", kCen + "x' en el campo 'X'"},
        {u"CENT3+-", u"9", u"1.5", "+00001500", ""},
        {u"CENT3", u"6", u"1.5", "001500", ""},
        {u"CENT3", u"6", u"1.0005", "000000", kCen + "1.0005' en el campo 'X'"},
        {u"NE+", u"4", u"5", "*@+0005#", ""},
        {u"INE+", u"4", u"5", "*\\+0005#", ""},
        {u"NNE+", u"4", u"12345", "*&+0000#", kNum + enNumerico("12345")},
        {u"NE+-", u"4", u"5", "*@+005#", ""},
        {u"NNE+-", u"4", u"-5", "*&-005#", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(u8(c.tipo) + " " + u8(c.largo) + " '" + u8(c.valor) + "'");
        testsupport::RecordedBoxes r;
        auto f = campo({.nom = u"X", .tip = c.tipo, .lon = c.largo});
        bool fallo = false;
        // The flag and the box must agree: it ends up true exactly in the cases that expect a
        // message.
        const Str forma = f->strFormatearValorFichero(c.valor, &fallo);
        EXPECT_EQ(u8(forma), c.forma);
        // The form fills the real width, prefix and suffix included, even after a rejected value;
        // otherwise the fields behind it in a record would shift.
        EXPECT_EQ(rt::Len(forma), f->lngLongRealCampo());
        EXPECT_EQ(fallo, !c.caja.empty());
        if (c.caja.empty())
            EXPECT_TRUE(r.boxes().empty());
        else
            EXPECT_EQ(cajas(r), (std::vector<Caja>{info(c.caja, "Formatear Valor Fichero")}));
    }
}

TEST(CampoValores, UnTipoDesconocidoSeEscribeComoTexto) {
    testsupport::RecordedBoxes r;
    auto f = rt::makeRef<ClsCampo>();
    // A new field has width 0, so the text is cut to nothing, and the unknown type raises a single
    // box.
    EXPECT_EQ(u8(f->strFormatearValorFichero(u"abc")), "");
    EXPECT_EQ(cajas(r), (std::vector<Caja>{{"Tipo de campo desconocido ' '", ui::vbOKOnly, u8(rt::App::Title())}}));
}

TEST(CampoValores, ElDefectoEnFormaDeFichero) {
    struct {
        const char16_t* tipo;
        const char16_t* largo;
        const char16_t* ciego;
        const char* forma;
    } casos[] = {
        {u"NUM+-", u"5", u"FILLER", "+0000"}, {u"NUM+-", u"5", u"", "+0000"}, {u"CENT", u"7", u"", "0000000"},
        {u"TXT", u"3", u"", "   "},           {u"NUM", u"4", u"7", "0007"},    {u"DEC3+-", u"9", u"", "+0000.000"},
        {u"DEC3", u"8", u"FILLER", "0000.000"}, {u"NE+", u"4", u"", "*@+0000#"}, {u"TXT", u"4", u"AB", "AB  "},
    };
    testsupport::RecordedBoxes r;
    for (const auto& c : casos) {
        SCOPED_TRACE(u8(c.tipo) + "/" + u8(c.ciego));
        // The default, or the blind value that replaces it, goes through the same formatting as a
        // caller's value: 7 in a NUM of length 4 becomes 0007, and an empty default in TXT becomes
        // blanks.
        EXPECT_EQ(u8(campo({.nom = u"X", .tip = c.tipo, .lon = c.largo, .cie = c.ciego})->strValorFichero_ValDefect()),
                  c.forma);
    }
    EXPECT_TRUE(r.boxes().empty());
}

TEST(CampoValores, BusquedaPorContador) {
    // Counter values are stored under K_ followed by the counter, so counter 5 finds 42. The empty
    // entry K_6 serves to tell an empty value from a missing key.
    auto datos = claves({{u"K_5", u"42"}, {u"K_6", u""}});
    {
        testsupport::RecordedBoxes r;
        EXPECT_EQ(u8(campo({.con = u"5", .nom = u"A", .tip = u"NUM", .lon = u"4"})->strValorFichero_PorContador(*datos)),
                  "0042");
        // Without a counter there is nothing to look up: the blind value is used and no box
        // appears.
        EXPECT_EQ(u8(campo({.nom = u"A", .tip = u"NUM", .lon = u"4", .cie = u"9"})->strValorFichero_PorContador(*datos)),
                  "0009");
        EXPECT_TRUE(r.boxes().empty());
    }
    {
        testsupport::RecordedBoxes r;
        // The key K_7 does not exist, so the default is written and the box names the counter and
        // the object of the field.
        EXPECT_EQ(u8(campo({.con = u"7", .nom = u"A", .tip = u"NUM", .lon = u"4", .obj = u"DECL", .pro = u"P"})
                         ->strValorFichero_PorContador(*datos)),
                  "0000");
        EXPECT_EQ(cajas(r), (std::vector<Caja>{info("No se encuentra el contador '7' en el objeto 'DECL'.", "Valor Fichero")}));
    }
    {
        testsupport::RecordedBoxes r;
        // The key exists but its value is empty. The mandatory check complains first, then the
        // lookup reports the counter as not found, and blanks are written.
        EXPECT_EQ(u8(campo({.con = u"6", .nom = u"A", .lon = u"2", .obl = u"S"})->strValorFichero_PorContador(*datos)),
                  "  ");
        EXPECT_EQ(cajas(r), (std::vector<Caja>{info("El campo Aes obligatorio. No tiene valor", "Carga Maestro"),
                                               info("No se encuentra el contador '6' en el objeto ''.", "Valor Fichero")}));
    }
}

TEST(CampoValores, BusquedaPorObjetoYPropiedad) {
    // Two levels: the outer key is the object and the inner key the property. RARO holds plain
    // text where a collection is expected.
    auto datos = rt::makeRef<rt::Collection>();
    datos->Add(rt::Variant(claves({{u"IMP", u"12.5"}, {u"VACIO", u""}})), Str(u"DECL"));
    datos->Add(rt::Variant(Str(u"no soy un objeto")), Str(u"RARO"));
    const auto f = [](const char16_t* obj, const char16_t* pro, const char16_t* obl = u"") {
        return campo({.nom = u"A", .tip = u"CENT", .lon = u"7", .obl = obl, .obj = obj, .pro = pro});
    };
    {
        testsupport::RecordedBoxes r;
        EXPECT_EQ(u8(f(u"DECL", u"IMP")->strValorFichero_PorObjetoyPropiedad(*datos)), "0001250");
        // With neither object nor property the lookup is skipped and the default is written
        // silently.
        EXPECT_EQ(u8(f(u"", u"")->strValorFichero_PorObjetoyPropiedad(*datos)), "0000000");
        EXPECT_TRUE(r.boxes().empty());
    }
    const Caja noEsta = info("No se encuentra la propiedad 'OTRA' en el objeto 'DECL'.", "Valor Fichero");
    {
        testsupport::RecordedBoxes r;
        // A missing property raises two boxes in this order: the text of the runtime error, then
        // the message naming property and object.
        EXPECT_EQ(u8(f(u"DECL", u"OTRA")->strValorFichero_PorObjetoyPropiedad(*datos)), "0000000");
        EXPECT_EQ(cajas(r), (std::vector<Caja>{info("Invalid procedure call or argument", "Valor Fichero"), noEsta}));
    }
    {
        testsupport::RecordedBoxes r;
        // An empty property in a mandatory field also gives two boxes, but the first comes from
        // the mandatory check because the key itself was found.
        EXPECT_EQ(u8(f(u"DECL", u"VACIO", u"S")->strValorFichero_PorObjetoyPropiedad(*datos)), "0000000");
        EXPECT_EQ(cajas(r),
                  (std::vector<Caja>{info("El campo Aes obligatorio. No tiene valor", "Carga Maestro"),
                                     info("No se encuentra la propiedad 'VACIO' en el objeto 'DECL'.", "Valor Fichero")}));
    }
    {
        // An entry of the wrong kind is a failure like any other, never a crash.
        testsupport::RecordedBoxes r;
        EXPECT_EQ(u8(f(u"RARO", u"IMP")->strValorFichero_PorObjetoyPropiedad(*datos)), "0000000");
        ASSERT_EQ(r.boxes().size(), 2u);
        EXPECT_EQ(u8(r.boxes()[0].prompt), "Object required");
    }
}

TEST(CampoValores, BusquedaPorPosicionYPorNombre) {
    auto porPosicion = lista({u"7", u""});
    {
        testsupport::RecordedBoxes r;
        auto f = campo({.nom = u"A", .tip = u"NUM", .lon = u"3", .obl = u"S"});
        EXPECT_EQ(u8(f->strValorFichero_Col(*porPosicion, 1)), "007");
        // Position 9 lies beyond the two entries and gives the default without a box, even though
        // the field is mandatory. Position 2 exists but is empty, so there the mandatory check
        // does complain.
        EXPECT_EQ(u8(f->strValorFichero_Col(*porPosicion, 9)), "000");
        EXPECT_TRUE(r.boxes().empty());
        EXPECT_EQ(u8(f->strValorFichero_Col(*porPosicion, 2)), "000");
        EXPECT_EQ(cajas(r), (std::vector<Caja>{info("El campo Aes obligatorio. No tiene valor", "Carga Maestro")}));
    }
    auto porNombre = claves({{u"A", u"x"}});
    {
        testsupport::RecordedBoxes r;
        // The field is called a and the key A: the lookup by name ignores case.
        EXPECT_EQ(u8(campo({.nom = u"a", .lon = u"2"})->strValorFichero_PorNombre(*porNombre)), "x ");
        // An empty collection and no object or property: the blind value Z is used without
        // complaint. The field below names both and searches a filled collection, so its missing
        // key is reported twice.
        EXPECT_EQ(u8(campo({.nom = u"B", .lon = u"2", .cie = u"Z"})->strValorFichero_PorNombre(*lista({}))), "Z ");
        EXPECT_TRUE(r.boxes().empty());
        EXPECT_EQ(u8(campo({.nom = u"B", .lon = u"2", .obj = u"O", .pro = u"P"})->strValorFichero_PorNombre(*porNombre)),
                  "  ");
        EXPECT_EQ(cajas(r), (std::vector<Caja>{info("Invalid procedure call or argument", "Valor Fichero"),
                                               info("No se encuentra el Campo 'B' en el objeto 'O'.", "Valor Fichero")}));
    }
}

TEST(CampoValores, MaestrosPorObjetoPorParesYPorContador) {
    const Str registro = u"AAABBBBCC";
    auto a = campoEn({.con = u"1", .nom = u"A", .lon = u"3", .obj = u"DECL", .pro = u"NIF"}, 1);
    auto b = campoEn({.con = u"2", .nom = u"B", .lon = u"4", .obj = u"DECL", .pro = u"NOMBRE"}, 4);
    // This field has no counter, object or property. The three loads below accept it and return
    // true but store nothing for it.
    auto c = campoEn({.nom = u"C", .lon = u"2"}, 8);
    testsupport::RecordedBoxes r;

    auto mao = rt::makeRef<rt::Collection>();
    // MAO groups values by object and then property, so the first two fields share the single
    // entry DECL.
    for (const auto& f : {a, b, c}) EXPECT_TRUE(f->booCargar_Maestro(registro, 0, *mao, u"MAO"));
    ASSERT_EQ(mao->Count(), 1);
    auto decl = mao->Item(u"DECL").objectAs<rt::Collection>();
    EXPECT_EQ(u8(decl->Item(u"NIF").toStr()), "AAA");
    EXPECT_EQ(u8(decl->Item(u"NOMBRE").toStr()), "BBBB");
    EXPECT_TRUE(r.boxes().empty());
    // Loading the same field again would repeat the key NIF inside DECL. The collection refuses
    // it, and the call fails with a box.
    EXPECT_FALSE(a->booCargar_Maestro(registro, 0, *mao, u"MAO"));
    EXPECT_EQ(cajas(r), (std::vector<Caja>{info("This key is already associated with an element of this collection",
                                                "Carga Maestro")}));
    r.boxes().clear();

    auto map = rt::makeRef<rt::Collection>();
    // MAP keeps a flat list in loading order, with one small collection per stored field holding
    // its object, property and value.
    for (const auto& f : {a, b, c}) EXPECT_TRUE(f->booCargar_Maestro(registro, 0, *map, u"MAP"));
    ASSERT_EQ(map->Count(), 2);
    auto par = map->Item(2).objectAs<rt::Collection>();
    EXPECT_EQ(u8(par->Item(u"OBJETO").toStr()), "DECL");
    EXPECT_EQ(u8(par->Item(u"PROPIEDAD").toStr()), "NOMBRE");
    EXPECT_EQ(u8(par->Item(u"VALOR").toStr()), "BBBB");

    auto mac = rt::makeRef<rt::Collection>();
    // MAC stores bare values under K_ and the counter, the same keys that the lookup by counter
    // reads.
    for (const auto& f : {a, b, c}) EXPECT_TRUE(f->booCargar_Maestro(registro, 0, *mac, u"MAC"));
    EXPECT_EQ(textos(*mac), (std::vector<std::string>{"AAA", "BBBB"}));
    EXPECT_TRUE(mac->Exists(u"K_2"));

    auto otro = rt::makeRef<rt::Collection>();
    // The mode is compared with its exact case: mao matches none, so the call returns true and
    // stores nothing.
    EXPECT_TRUE(a->booCargar_Maestro(registro, 0, *otro, u"mao"));
    EXPECT_EQ(otro->Count(), 0);
    EXPECT_TRUE(r.boxes().empty());
}

TEST(CampoValores, ListadoDeUnMaestroQueLoDejaEntero) {
    auto a = campoEn({.nom = u"A", .lon = u"3", .obj = u"DECL", .pro = u"NIF"}, 1);
    auto b = campoEn({.nom = u"B", .lon = u"4", .obj = u"DECL", .pro = u"NOMBRE"}, 4);
    auto c = campoEn({.nom = u"C", .lon = u"2", .obj = u"OTRO", .pro = u"X"}, 8);
    auto sin = campoEn({.nom = u"D", .lon = u"2"}, 10);
    auto mao = rt::makeRef<rt::Collection>();
    for (const auto& f : {a, b, c}) f->booCargar_Maestro(u"AAABBBBCC", 0, *mao, u"MAO");
    testsupport::RecordedBoxes r;
    const std::vector<std::string> esperado{" ", "    Objeto: DECL", " ", "    Propiedad  NIF AAA",
                                            "    Propiedad  NOMBRE BBBB", " ", "    Objeto: OTRO", " ",
                                            "    Propiedad  X CC"};
    // The second round must give the same lines as the first, which shows that listing takes
    // nothing out of the master.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        auto lineas = lista({});
        Str objeto;
        // The text passed along remembers the last object listed, so a heading appears when the
        // object changes and not for the second DECL field. The caller must keep it between calls
        // and start it empty. The field without an object adds no line.
        for (const auto& f : {a, b, sin, c}) EXPECT_TRUE(f->booLstbox_Maestro(*mao, *lineas, objeto));
        EXPECT_EQ(textos(*lineas), esperado) << "listing " << vuelta + 1;
        EXPECT_EQ(u8(objeto), "OTRO");
    }
    EXPECT_EQ(mao->Item(u"DECL").objectAs<rt::Collection>()->Count(), 2);
    EXPECT_TRUE(r.boxes().empty());

    auto vacio = lista({});
    auto lineas = lista({});
    Str objeto = u"DECL";
    // An empty master is reported with a box, yet the call returns true and adds no line.
    EXPECT_TRUE(a->booLstbox_Maestro(*vacio, *lineas, objeto));
    EXPECT_EQ(lineas->Count(), 0);
    EXPECT_EQ(cajas(r), (std::vector<Caja>{info("La colección esta incompleta ,faltan datos", "Carga de Listbox")}));
    r.boxes().clear();
    // This master has entries but no OTRO, the object of the field, so here the call does return
    // false, with one box.
    EXPECT_FALSE(c->booLstbox_Maestro(*claves({{u"DECL", u"x"}}), *lineas, objeto));
    ASSERT_EQ(r.boxes().size(), 1u);
    EXPECT_EQ(u8(r.boxes()[0].title), "Carga de Listbox");
}

}  // namespace
}  // namespace recfmt::prueba
