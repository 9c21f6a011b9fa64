// The record format: items and positions, identification, single fields,
// editing, whole records, reports and its lines of the format file.
#include "ayuda.h"
#include "recfmt/ClsFormato.h"
#include "recfmt/clsInformeErrores.h"

namespace recfmt::prueba {
namespace {

// Builds a format as the format file's reader does: a TAB line starts a
// table that takes the following field lines; then the layout.
rt::Ref<ClsFormato> formato(const Str& codigo, const std::vector<Str>& lineas, bool colocar = true) {
    // The lines come without the format's code, which is put back in front before splitting: with
    // R1, "TAB|FILAS|3|2" gives the columns R1, TAB, FILAS, 3 and 2, and the kind of line is read
    // from the second.
    auto f = rt::makeRef<ClsFormato>();
    f->strNombre(codigo);
    Str pendiente;
    for (const Str& l : lineas) {
        auto cols = partir(codigo + u"|" + l);
        if (rt::UCase(cols->Item(2).toStr()) == u"TAB") {
            auto t = rt::makeRef<clsTabla>();
            t->AsignarPropiedades(*cols);
            f->AgregarTabla(t);
            pendiente = t->strNombre();
        } else if (!pendiente.empty()) {
            // AgregarCampoTabla updates esperados: above zero the table stays open for the next
            // line, at zero or below it is closed and the lines that follow are plain fields. When
            // the table is not found the value stays -1, which closes it as well.
            int16_t esperados = -1;
            f->AgregarCampoTabla(pendiente, *cols, esperados);
            if (esperados <= 0) pendiente.clear();
        } else {
            f->booAgregarCampo(*cols, false);
        }
    }
    // Fields and tables go in without positions; one call at the end lays out the whole format.
    // Tests that read or write by position depend on it.
    if (colocar) {
        EXPECT_TRUE(f->booAgregar_LngIni_Campos());
    }
    return f;
}

// The format of a field of width 4, a table of 3 rows with fields of widths
// 2 and 5, and a field of width 1.
rt::Ref<ClsFormato> formato26() {
    // Row width is 2 for A plus 5 for B, whose single digit is framed by a three-character prefix
    // and a closing mark. Three rows make 21, and 4 + 21 + 1 = 26.
    return formato(u"R1", {u"1|TIPO|TXT|4|R1|S", u"TAB|FILAS|3|2", u"2|A|NUM|2|||||O|A", u"3|B|NE+|1|||||O|B",
                           u"4|FIN|TXT|1"});
}

// Joins text and title of each recorded box, in the order shown, so that one comparison checks the
// wording, the sequence and that no other box came up.
std::vector<std::string> mensajes(testsupport::RecordedBoxes& r) {
    std::vector<std::string> v;
    for (const auto& c : cajas(r)) v.push_back(c.texto + " @ " + c.titulo);
    return v;
}

TEST(Formato, DisposicionDeUnRegistroDeLongitud26) {
    testsupport::RecordedBoxes r;
    auto f = formato26();
    EXPECT_EQ(f->lnglongitud(), 26);
    const auto& items = f->items();
    ASSERT_EQ(items.Count(), 3 + 0);
    auto tipo = dynamic_cast<ClsCampo*>(items.Item(u"TIPO").get());
    auto fin = dynamic_cast<ClsCampo*>(items.Item(u"FIN").get());
    auto t = dynamic_cast<clsTabla*>(items.Item(u"FILAS").get());
    ASSERT_TRUE(tipo && fin && t);
    EXPECT_EQ(tipo->lngPosicionInicial(0), 1);
    EXPECT_EQ(fin->lngPosicionInicial(0), 26);
    const auto& a = t->campos().Item(u"A");
    const auto& b = t->campos().Item(u"B");
    // Start of A and of B in each row. TIPO ends at 4, so row 1 starts at 5, and every further row
    // adds 7; B comes 2 after A, at the start of its prefix.
    const std::pair<int32_t, int32_t> filas[] = {{5, 7}, {12, 14}, {19, 21}};
    for (int16_t fila = 1; fila <= 3; ++fila) {
        EXPECT_EQ(a->lngPosicionInicial(fila), filas[fila - 1].first);
        EXPECT_EQ(b->lngPosicionInicial(fila), filas[fila - 1].second);
    }
    EXPECT_TRUE(f->booTieneTabla());
    EXPECT_EQ(f->lngLongitudCampo(u"", u"tipo"), 4);
    // The length of a framed field is its declared width, 1, and not the 5 places it takes in the
    // record.
    EXPECT_EQ(f->lngLongitudCampo(u"filas", u"B"), 1);
    EXPECT_EQ(f->lngContadorCampo(u"FIN"), 4);
    EXPECT_EQ(f->lngNumFilasTabla(u"FILAS"), 3);
    EXPECT_TRUE(r.boxes().empty());

    // Queries that fail answer 0 and show a box rather than throw. An empty table name has its own
    // text; an unknown one gives the error's text. FILAS exists but is a table, so asking for its
    // field counter is a type mismatch.
    EXPECT_EQ(f->lngNumFilasTabla(u""), 0);
    EXPECT_EQ(f->lngNumFilasTabla(u"NO"), 0);
    EXPECT_EQ(f->lngContadorCampo(u"FILAS"), 0);
    EXPECT_EQ(f->lngLongitudCampo(u"", u"NO"), 0);
    EXPECT_EQ(mensajes(r), (std::vector<std::string>{"Nombre de Tabla vácio @ Número de Filas Tabla",
                                                     "Invalid procedure call or argument @ Número filas Tabla",
                                                     "Type mismatch @ Contador Campo",
                                                     "Invalid procedure call or argument @ Longitud Campo"}));
    EXPECT_EQ(rt::makeRef<ClsFormato>()->lnglongitud(), 0);
}

// colCampos hands out a collection the caller may spoil without harm to the format: foreign
// values, an entry without a key and a removed field must not change the length, the layout or the
// written lines.
TEST(Formato, LaColeccionDeItemsEsUnaVista) {
    auto f = formato26();
    auto vista = f->colCampos();
    ASSERT_EQ(vista->Count(), 3);
    EXPECT_EQ(u8(vista->Item(u"FILAS").objectAs<ElementoFormato>()->strTipoObjeto()), "TABLA");
    EXPECT_EQ(u8(vista->Item(1).objectAs<ClsCampo>()->strNombreCampo()), "TIPO");
    vista->Add(rt::Variant(Str(u"intruso")), Str(u"X"));
    vista->Add(rt::Variant(lista({})));
    vista->Remove(u"FIN");
    testsupport::RecordedBoxes r;
    EXPECT_EQ(f->lnglongitud(), 26);
    EXPECT_TRUE(f->booAgregar_LngIni_Campos());
    auto lineas = lista({});
    EXPECT_TRUE(f->booFicheroFormato(u"|", *lineas));
    // One blank line, then TIPO, the TAB line, A, B and FIN.
    EXPECT_EQ(lineas->Count(), 6);
    EXPECT_TRUE(r.boxes().empty());
}

TEST(Formato, Identificacion) {
    testsupport::RecordedBoxes r;
    auto libre = formato(u"L", {u"-|A|TXT|3"});
    // With no defining field nothing can contradict the record, so every record is accepted, even
    // an empty one; the same goes for a format with no items.
    EXPECT_TRUE(libre->booIdentificarRegistro(u""));
    EXPECT_TRUE(rt::makeRef<ClsFormato>()->booIdentificarRegistro(u"xyz"));

    // X takes places 1-2, TIPO 3-6 and SUB 7-8, and both defining fields must match. Values are
    // compared trimmed on both sides and without regard to case: "  ab" and " AB " equal "ab". In
    // "..abz1" TIPO reads "abz1" and fails. Text after the last field does not matter.
    auto f = formato(u"F", {u"-|X|TXT|2", u"-|TIPO|TXT|4|ab|S", u"-|SUB|TXT|2|z1|s"});
    struct {
        const char16_t* registro;
        bool suyo;
    } casos[] = {
        {u"..ab  z1", true},  {u".. AB z1", true}, {u"..ab  Z1", true}, {u"..  abz1xx", true},
        {u"..ac  z1", false}, {u"..ab  zz", false}, {u"..abz1", false}, {u"..", false}, {u"", false},
    };
    for (const auto& c : casos) EXPECT_EQ(f->booIdentificarRegistro(c.registro), c.suyo) << u8(c.registro);

    // An empty defining value is matched by blanks and also by a record that ends before the
    // field; other text in its place rejects the record.
    auto vacio = formato(u"V", {u"-|X|TXT|2", u"-|TIPO|TXT|2||S"});
    EXPECT_TRUE(vacio->booIdentificarRegistro(u"x"));
    EXPECT_TRUE(vacio->booIdentificarRegistro(u"xx  "));
    EXPECT_FALSE(vacio->booIdentificarRegistro(u"xxab"));
    EXPECT_TRUE(r.boxes().empty());
}

TEST(Formato, ExtraerYAsignarUnCampo) {
    // Layout used below: A in 1-5, B in 6-10, and C in 11-12 for row 1 and 13-14 for row 2.
    auto f = formato(u"F", {u"-|A|TXT|5", u"-|B|NUM|5", u"TAB|T|2|1", u"-|C|TXT|2"});
    testsupport::RecordedBoxes r;
    // This record has 9 characters and B ends at 10. Outside a table a field that does not fit
    // whole gives an empty text, without its first four digits and without a box.
    EXPECT_EQ(u8(f->strExtraerCampo(u"aaaaa1234", u"B", u"", 0)), "");
    EXPECT_EQ(u8(f->strExtraerCampo(u"aaaaa12345", u"b", u"", 0)), "12345");
    EXPECT_EQ(u8(f->strExtraerCampo(u"aaaaa12345c1c2", u"C", u"t", 2)), "c2");
    EXPECT_EQ(u8(f->strExtraerCampo(u"aaaaa12345c1", u"C", u"T", 2)), "") << "no length test in a table";
    Str reg = u"aaaaa12345c1c2";
    // The record is changed in place and keeps its length, because the value is first brought to
    // the field's width: "7" in a NUM of 5 becomes "00007".
    EXPECT_TRUE(f->BooAsignarValor(reg, u"7", u"B", u"", 0));
    EXPECT_TRUE(f->BooAsignarValor(reg, u"zz", u"C", u"T", 1));
    EXPECT_EQ(u8(reg), "aaaaa00007zzc2");
    EXPECT_TRUE(r.boxes().empty());

    const std::string noEsta = " no existe en el Formato F @ Identificar Campo";
    // Five reads and then three writes that cannot be resolved, each with exactly one box. A
    // table's name is not a field (T), a plain field is not found inside a table (A in T), and a
    // table field needs a row from 1 up.
    EXPECT_EQ(u8(f->strExtraerCampo(reg, u"", u"", 0)), "");
    EXPECT_EQ(u8(f->strExtraerCampo(reg, u"T", u"", 0)), "");
    EXPECT_EQ(u8(f->strExtraerCampo(reg, u"C", u"NO", 1)), "");
    EXPECT_EQ(u8(f->strExtraerCampo(reg, u"A", u"T", 1)), "");
    EXPECT_EQ(u8(f->strExtraerCampo(reg, u"C", u"T", 0)), "");
    EXPECT_FALSE(f->BooAsignarValor(reg, u"1", u"", u"", 0));
    EXPECT_FALSE(f->BooAsignarValor(reg, u"1", u"Z", u"", 0));
    EXPECT_FALSE(f->BooAsignarValor(reg, u"1", u"C", u"T", 0));
    // The refused writes left the record as it was.
    EXPECT_EQ(u8(reg), "aaaaa00007zzc2");
    EXPECT_EQ(mensajes(r),
              (std::vector<std::string>{"Nombre de Campo vacío @ Extraer Campo", "El Nombre del Campo T" + noEsta,
                                        "El Nombre del Campo C" + noEsta, "El Nombre del Campo A" + noEsta,
                                        "Debe especificar el número de la fila del campo que desea recuperar. @ Posición Inicial",
                                        "Nombre de Campo vacío @ Asignar Valor", "El Nombre del Campo Z" + noEsta,
                                        "Debe especificar el número de la fila del campo que desea recuperar. @ Posición Inicial"}));
}

TEST(Formato, ExisteSiNoTabla) {
    testsupport::RecordedBoxes r;
    auto col = lista({});
    // A format without items is refused quietly: the answer is false and no box is shown.
    EXPECT_FALSE(rt::makeRef<ClsFormato>()->booExiste_Si_No_Tabla(*col));
    auto sin = formato(u"s1", {u"-|A|TXT|1"});
    EXPECT_TRUE(sin->booExiste_Si_No_Tabla(*col));
    EXPECT_TRUE(formato26()->booExiste_Si_No_Tabla(*col));
    // The entry is keyed by the format's name, here in upper case though given as "s1", and holds
    // the name and then "TAB" or an empty text.
    EXPECT_EQ(textos(*col->Item(u"S1").objectAs<rt::Collection>()), (std::vector<std::string>{"S1", ""}));
    EXPECT_EQ(textos(*col->Item(u"R1").objectAs<rt::Collection>()), (std::vector<std::string>{"R1", "TAB"}));
    EXPECT_TRUE(r.boxes().empty());
    // The key S1 is already there, so adding the same format again fails with the collection's own
    // error in a box.
    EXPECT_FALSE(sin->booExiste_Si_No_Tabla(*col));
    EXPECT_EQ(mensajes(r), (std::vector<std::string>{
                               "This key is already associated with an element of this collection @ Formato-Tabla"}));
}

// The placeholder has the fixed key CPO_KKK. It goes in before the named field, takes no width,
// and there can be one at a time; it ends either by being modified into a real field or by being
// deleted with an empty name.
TEST(Formato, ElHuecoSeInsertaSeSustituyeYSeQuita) {
    testsupport::RecordedBoxes r;
    auto f = formato(u"F", {u"-|A|TXT|2", u"-|B|TXT|3"});
    const auto nombres = [&] {
        std::vector<std::string> v;
        for (const auto& [clave, item] : f->items()) v.push_back(u8(clave));
        return v;
    };
    // An empty name stands for the placeholder, and there is none yet.
    EXPECT_FALSE(f->booBorrarCampo(u""));
    EXPECT_EQ(mensajes(r), (std::vector<std::string>{"No existe ' ' en la Colección de Formato @ Error del Campo"}));
    r.boxes().clear();

    f->AgregarCampoVacio(u"B");
    EXPECT_EQ(nombres(), (std::vector<std::string>{"A", "CPO_KKK", "B"}));
    EXPECT_EQ(f->intCamposVacios(), 1);
    EXPECT_EQ(f->lnglongitud(), 5);
    // The second insertion is refused and the order of items stays the same, yet the counter goes
    // up.
    f->AgregarCampoVacio(u"A");
    EXPECT_EQ(f->intCamposVacios(), 2);
    EXPECT_EQ(nombres(), (std::vector<std::string>{"A", "CPO_KKK", "B"}));
    EXPECT_EQ(mensajes(r), (std::vector<std::string>{"No puede insertar dos Campos vacíos a la vez @ Agregar Vacío"}));
    r.boxes().clear();

    // The replacement takes the placeholder's position, between A and B, under its new name in
    // upper case.
    EXPECT_TRUE(f->booModificarCampo(u"CPO_KKK", *definicion({.nom = u"nuevo", .tip = u"NUM", .lon = u"4"})));
    EXPECT_EQ(nombres(), (std::vector<std::string>{"A", "NUEVO", "B"}));
    EXPECT_EQ(u8(f->strExtraerCampo(u"aa0042bbb", u"B", u"", 0)), "bbb") << "laid out again after the edit";

    f->AgregarCampoVacio(u"NUEVO");
    EXPECT_TRUE(f->booBorrarCampo(u""));
    EXPECT_EQ(nombres(), (std::vector<std::string>{"A", "NUEVO", "B"}));
    f->AgregarCampoVacio(u"NADA");
    EXPECT_EQ(nombres(), (std::vector<std::string>{"A", "NUEVO", "B"}));
    // The counter follows the calls to AgregarCampoVacio, four so far (B, A, NUEVO, NADA), whether
    // or not they inserted anything; replacing or deleting the placeholder does not lower it.
    EXPECT_EQ(f->intCamposVacios(), 4);
    EXPECT_EQ(mensajes(r), (std::vector<std::string>{"No puede insertar dos Campos vacíos a la vez @ Agregar Vacío"}));
}

// Additions that fail leave the format with its two items. Keys are compared without case, and
// fields and tables share one set of names, so a table's name can be deleted like a field's.
TEST(Formato, AgregarCampoTablaYBorrar) {
    testsupport::RecordedBoxes r;
    auto f = formato(u"F", {u"-|A|TXT|2", u"TAB|T|2|1", u"-|C|TXT|1"});
    EXPECT_FALSE(f->booAgregarCampo(*partir(u"F|-|a|TXT|1"), false));
    EXPECT_FALSE(f->booAgregarCampo(*partir(u"F|-|Z|TXT|1"), false, Str(u"NADA")));
    auto sinNombre = rt::makeRef<clsTabla>();
    // A table without a name is dropped in silence: the boxes expected below hold nothing for it,
    // and the count stays 2.
    f->AgregarTabla(sinNombre);
    auto repetida = rt::makeRef<clsTabla>();
    repetida->strNombre(u"t");
    f->AgregarTabla(repetida);
    // 9 is a marker: it must survive both calls, since a table that is missing (NO) or is really a
    // field (A) leaves the argument untouched.
    int16_t esperados = 9;
    f->AgregarCampoTabla(u"NO", *partir(u"F|-|D|TXT|1"), esperados);
    EXPECT_EQ(esperados, 9);
    f->AgregarCampoTabla(u"A", *partir(u"F|-|D|TXT|1"), esperados);
    EXPECT_EQ(esperados, 9);
    EXPECT_EQ(f->items().Count(), 2);
    const std::string dup = "This key is already associated with an element of this collection";
    EXPECT_EQ(mensajes(r), (std::vector<std::string>{dup + " @ Agregar Campo",
                                                     "Invalid procedure call or argument @ Agregar Campo",
                                                     dup + " @ Agregar Tabla",
                                                     "Invalid procedure call or argument @ Agregar Tabla_Campo ",
                                                     "Type mismatch @ Agregar Tabla_Campo "}));
    r.boxes().clear();
    EXPECT_TRUE(f->booBorrarCampo(u"t"));
    // The table took its row fields with it; what is left is A, of width 2.
    EXPECT_EQ(f->lnglongitud(), 2);
    EXPECT_FALSE(f->booBorrarCampo(u"T"));
    EXPECT_EQ(mensajes(r), (std::vector<std::string>{"No existe ' T' en la Colección de Formato @ Error del Campo"}));
}

TEST(Formato, VerificarTodosLosCamposYCorregir) {
    testsupport::RecordedBoxes r;
    auto f = formato(u"R1", {u"1|A|NUM|2", u"2|B|TXT|2", u"TAB|T|2|1", u"3|C|NUM+-|3", u"4|D|DEC3|5", u"5|E|NE+|2"});
    // Places: A 1-2 "1x", B 3-4 "ab", C 5-7 "+01" and 8-10 "-0,", D 11-15 "1.500", E 16-21
    // "**+12#". A, the second C and E are wrong.
    const Str registro = u"1xab+01-0,1.500**+12#";
    // The list already has a line, to show that verification adds its errors after what is there.
    auto errores = lista({u"de antes"});
    auto informe = rt::makeRef<clsInformeErrores>();
    informe->Inicializar(f->strNombre(), registro);
    EXPECT_FALSE(f->booVerificarRegistro(registro, *errores, informe.get()));
    EXPECT_EQ(textos(*errores),
              (std::vector<std::string>{"de antes", "Contenido Alfanumerico en un Campo numérico A 1",
                                        "Contenido Erroneo en un Campo numérico con signoC 8",
                                        "El prefijo de campo no es correcto E 16"}));
    EXPECT_EQ(informe->lngCorregidos(), 3);
    // A rejected field is replaced whole by its type's zero: "1x" becomes "00", "-0," becomes
    // "+00", and E loses its 12 along with the bad prefix. Accepted fields are copied as they
    // were.
    EXPECT_EQ(u8(informe->strRegistroCorregido), "00ab+01+001.500*@+00#");
    auto otra = lista({});
    // The corrected record must pass in turn. The report is optional, so null is a valid argument.
    EXPECT_TRUE(f->booVerificarRegistro(informe->strRegistroCorregido, *otra, nullptr));
    EXPECT_EQ(otra->Count(), 0);
    EXPECT_TRUE(r.boxes().empty());
}

TEST(Formato, ConstruirEnLosCuatroModos) {
    testsupport::RecordedBoxes r;
    auto sin = formato(u"S", {u"1|A|NUM|3|||||O|A", u"2|B|TXT|2|xy||||O|B"});
    auto con = formato(u"C", {u"1|A|NUM|3|||||O|A", u"TAB|T|2|2", u"-|X|TXT|1", u"-|Y|NUM|2", u"3|B|TXT|2|xy||||O|B"});
    // Only one row for a table of two. The second is filled with empty values, a blank for X and
    // "00" for Y, so that the record keeps its full width.
    auto filas = rt::makeRef<rt::Collection>();
    filas->Add(rt::Variant(claves({{u"X", u"p"}, {u"Y", u"5"}})));

    // In MAC mode the number in the key is the field's counter: B has counter 2 in the format
    // without a table and takes K_2, but 3 in the other and takes K_3.
    auto mac = claves({{u"K_1", u"7"}, {u"K_2", u"ab"}, {u"K_3", u"cd"}});
    mac->Add(rt::Variant(filas), Str(u"T"));
    // In COL mode values go by position, and a table uses up one: B takes the second value without
    // a table, cut to its width as "ig", and the third with one.
    auto col = lista({u"8", u"ignorado", u"ef"});
    col->Add(rt::Variant(filas), Str(u"T"));
    // In MAO mode the value is looked up by object and then by property, the last two columns of
    // the field's line.
    auto mao = rt::makeRef<rt::Collection>();
    mao->Add(rt::Variant(claves({{u"A", u"9"}, {u"B", u"gh"}})), Str(u"O"));
    mao->Add(rt::Variant(filas), Str(u"T"));
    auto vac = lista({});

    // With a table the expected text is A (3), row 1 "p05", row 2 " 00" and B (2), 11 characters.
    // VAC takes no data: numbers become zeros and B takes its declared value, in upper case.
    struct {
        rt::Ref<rt::Collection> datos;
        const char16_t* modo;
        const char* sinTabla;
        const char* conTabla;
    } casos[] = {
        {mac, u"MAC", "007ab", "007p05 00cd"},
        {col, u"COL", "008ig", "008p05 00ef"},
        {mao, u"MAO", "009gh", "009p05 00gh"},
        {vac, u"VAC", "000XY", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(u8(c.modo));
        EXPECT_EQ(u8(sin->strConstruirRegistro(*c.datos, c.modo)), c.sinTabla);
        if (Str(c.modo) != u"VAC") {
            EXPECT_EQ(u8(con->strConstruirRegistro(*c.datos, c.modo)), c.conTabla);
        }
    }
    EXPECT_EQ(sin->lnglongitud(), 5);
    EXPECT_EQ(con->lnglongitud(), 11);
    EXPECT_TRUE(r.boxes().empty());

    // VAC with a table: the table has no rows in the data, so it says so.
    EXPECT_EQ(u8(con->strConstruirRegistro(*vac, u"VAC")), "000XY") << "short: the caller checks the length";
    EXPECT_EQ(mensajes(r), (std::vector<std::string>{"Invalid procedure call or argument @ Fichero Datos",
                                                     "No se encuentra la Tabla 'T' en el objeto 'T'. @ Valor Fichero"}));
    r.boxes().clear();

    // A value its field rejects makes the whole record fail, after its box.
    auto malo = lista({u"1,5", u"ok"});
    EXPECT_EQ(u8(sin->strConstruirRegistro(*malo, u"COL")), "");
    EXPECT_EQ(mensajes(r), (std::vector<std::string>{
                               "Intenta asignar un valor no numérico '1,5' en un campo numérico 'A' @ Formatear Valor Fichero"}));
    r.boxes().clear();
    // MAP is a mode for loading masters but not for building records: the answer is empty, with a
    // box.
    EXPECT_EQ(u8(sin->strConstruirRegistro(*vac, u"MAP")), "");
    EXPECT_EQ(mensajes(r), (std::vector<std::string>{"Invalid procedure call or argument @ Construir Registro"}));
}

// One record is loaded in three modes. Its fields A and B belong to the same object, DECL, but are
// separated by the rows of the table, whose X belongs to FILA.
TEST(Formato, MaestrosYSuListado) {
    testsupport::RecordedBoxes r;
    auto f = formato(u"M", {u"1|A|TXT|2|||||DECL|A", u"TAB|T|2|1", u"-|X|TXT|1|||||FILA|X", u"2|B|TXT|2|||||DECL|B"});
    const Str registro = u"aapqbb";
    auto map = lista({});
    EXPECT_TRUE(f->booCargar_Maestro(registro, *map, u"MAP"));
    EXPECT_EQ(map->Count(), 2);
    auto mao = lista({});
    EXPECT_TRUE(f->booCargar_Maestro(registro, *mao, u"MAO"));
    // Three entries, which give the three object blocks listed below: DECL, FILA, and DECL again
    // for the field after the table.
    ASSERT_EQ(mao->Count(), 3);
    auto mac = lista({});
    EXPECT_TRUE(f->booCargar_Maestro(registro, *mac, u"MAC"));
    EXPECT_EQ(textos(*mac), (std::vector<std::string>{"aa", "bb"}));
    EXPECT_TRUE(r.boxes().empty());

    // The old line must disappear: the listing replaces the contents of the list, while
    // ObtenerInforme and booFicheroFormato add to theirs.
    auto lineas = lista({u"vieja"});
    EXPECT_TRUE(f->booLstbox_Maestro_For(*mao, *lineas));
    const std::string guiones(100, '-');
    EXPECT_EQ(textos(*lineas), (std::vector<std::string>{guiones, "    Formato: M", guiones, " ", "    Objeto: DECL", " ",
                                                          "    Propiedad  A aa", " ", "    Objeto: FILA", " ",
                                                          "    Propiedad  X p", "    Propiedad  X q", " ",
                                                          "    Objeto: DECL", " ", "    Propiedad  B bb"}));
    EXPECT_TRUE(r.boxes().empty());

    // Loading again into a filled collection meets a key that is already there. It stops at once,
    // with a single box and nothing added.
    EXPECT_FALSE(f->booCargar_Maestro(registro, *mao, u"MAO"));
    EXPECT_EQ(mao->Count(), 3) << "the loading stopped at the first field";
    EXPECT_EQ(mensajes(r), (std::vector<std::string>{
                               "This key is already associated with an element of this collection @ Carga Maestro"}));
}

TEST(Formato, ValoresEnBrutoYPares) {
    testsupport::RecordedBoxes r;
    auto f = formato(u"P", {u"-|A|TXT|2|||||||", u"TAB|T|2|1", u"-|X|TXT|1", u"-|B|TXT|1||||S"});
    auto valores = lista({u"viejo"});
    // The record ends after the table, so the mandatory B is empty: the answer is false and B adds
    // no value. The three entries are "aa" and one collection for each row.
    EXPECT_FALSE(f->booObtenerValorCampoTabla(u"aapq", *valores));
    ASSERT_EQ(valores->Count(), 3);
    EXPECT_EQ(u8(valores->Item(1).toStr()), "aa");
    EXPECT_EQ(textos(*valores->Item(3).objectAs<rt::Collection>()), (std::vector<std::string>{"q"}));
    auto pares = lista({u"viejo"});
    EXPECT_TRUE(f->booFTO_CamposValoresCOL(u"aapqb", *pares));
    ASSERT_EQ(pares->Count(), 5);
    // A table field appears once for each row, with the row number joined to its name.
    EXPECT_EQ(u8(pares->Item(3).objectAs<rt::Collection>()->Item(u"CAMPO").toStr()), "X1");
    EXPECT_EQ(u8(pares->Item(5).objectAs<rt::Collection>()->Item(u"CAMPO").toStr()), "B");
    EXPECT_EQ(mensajes(r), (std::vector<std::string>{"El campo Bes obligatorio. No tiene valor @ Carga Maestro"}));
}

TEST(Formato, ModificarYValidarUnCampo) {
    testsupport::RecordedBoxes r;
    auto f = formato(u"F", {u"-|A|TXT|2", u"-|B|TXT|3", u"TAB|T|1|1", u"-|X|TXT|1"});
    // The field is found without regard to case and the new name is trimmed. Width 4 instead of 2
    // moves B to 5-7 and makes the length 4 + 3 + 1 = 8.
    EXPECT_TRUE(f->booModificarCampo(u"a", *definicion({.con = u"5", .nom = u" A ", .lon = u"4"})));
    EXPECT_EQ(f->lngContadorCampo(u"A"), 5);
    EXPECT_EQ(f->lnglongitud(), 8);
    EXPECT_EQ(u8(f->strExtraerCampo(u"aaaabbbx", u"B", u"", 0)), "bbb");
    EXPECT_TRUE(r.boxes().empty());

    // Renaming A to a name in use must fail without losing A: the counter 5 given above is still
    // there.
    EXPECT_FALSE(f->booModificarCampo(u"A", *definicion({.nom = u"B"})));
    EXPECT_EQ(f->lngContadorCampo(u"A"), 5);
    EXPECT_FALSE(f->booModificarCampo(u"T", *definicion({.nom = u"T"})));
    EXPECT_EQ(mensajes(r), (std::vector<std::string>{
                               "This key is already associated with an element of this collection @ Agregar Campo",
                               "Type mismatch @ Modificar Campo"}));
    r.boxes().clear();

    // A renamed field keeps its place in the order, which decides every position in the record.
    EXPECT_TRUE(f->booModificarCampo(u"B", *definicion({.nom = u"C", .lon = u"1"})));
    std::vector<std::string> orden;
    for (const auto& [clave, item] : f->items()) orden.push_back(u8(clave));
    EXPECT_EQ(orden, (std::vector<std::string>{"A", "C", "T"}));

    auto errores = lista({});
    // Validation only judges the definition and adds no field. The list holds one error after each
    // of the first two refusals, and neither shows a box; the last name given may be unknown, a
    // table or a field.
    EXPECT_FALSE(f->booValidarCampo(*definicion({.nom = u"Z", .tip = u"NUM+-", .lon = u"1"}), *errores, u"NADIE"));
    EXPECT_EQ(errores->Count(), 1);
    EXPECT_FALSE(f->booValidarCampo(*definicion({.nom = u"Z", .lon = u"0"}), *errores, u"T"));
    EXPECT_EQ(errores->Count(), 1);
    EXPECT_TRUE(f->booValidarCampo(*definicion({.nom = u"Z"}), *errores, u"A"));
    EXPECT_FALSE(f->booValidarCampo(*lista({}), *errores, u"A"));
    // Nothing under CPO_TIP: the class of an empty type is asked for.
    ASSERT_EQ(r.boxes().size(), 1u);
    EXPECT_EQ(u8(r.boxes()[0].prompt), "Tipo de campo desconocido ''");
}

TEST(Formato, RejillaDatosInformeYResumen) {
    testsupport::RecordedBoxes r;
    auto abc = formato(u"ABC", {u"1|UNO|TXT|10", u"2|DOS|TXT|20"});
    auto informe = lista({u"vieja"});
    abc->ObtenerInforme(*informe);
    const std::string guiones(100, '-');
    const auto l = textos(*informe);
    ASSERT_EQ(l.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + 4),
              (std::vector<std::string>{"vieja", guiones, "    Formato: ABC", guiones}));
    // The columns are a number, the first place and the last place: UNO fills 1-10, and DOS, 20
    // wide, fills 11-30.
    EXPECT_EQ(l[4].substr(0, 17), "    1     1    10");
    EXPECT_EQ(l[5].substr(0, 17), "    2    11    30");
    EXPECT_EQ(l[6], "");
    ASSERT_EQ(informe->Count(), 8);
    EXPECT_EQ(u8(informe->Item(8).toStr()), "    Formato: ABC  tiene longitud de Registro 30");

    auto datos = lista({});
    formato(u"D", {u"-|A|TXT|1", u"-|B|TXT|1", u"-|C|TXT|1"})->ObtenerDatosFormato(*datos);
    ASSERT_EQ(datos->Count(), 3);
    for (int32_t i = 1; i <= 3; ++i) {
        auto fila = datos->Item(i).objectAs<rt::Collection>();
        EXPECT_EQ(u8(fila->Item(1).toStr()), "D");
        // Rows are numbered from 0, while the collection that holds them counts from 1.
        EXPECT_EQ(fila->Item(2).toInt(), i - 1);
    }
    auto conTabla = lista({});
    formato26()->ObtenerDatosFormato(*conTabla);
    std::vector<int16_t> numeros;
    for (const rt::Variant& v : *conTabla) numeros.push_back(v.objectAs<rt::Collection>()->Item(2).toInt());
    // A table gives one row for every cell: TIPO, three rows of A and B, and FIN make 8, numbered
    // without a break.
    EXPECT_EQ(numeros, (std::vector<int16_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    auto informe26 = lista({});
    formato26()->ObtenerInforme(*informe26);
    // Three heading lines, 8 cells and two closing lines.
    EXPECT_EQ(informe26->Count(), 3 + 8 + 2);
    // The first column is a running number over the cells: FIN shows 8 here although its own
    // counter is 4.
    EXPECT_EQ(u8(informe26->Item(11).toStr()).substr(0, 17), "    8    26    26");

    auto rejilla = lista({});
    EXPECT_TRUE(abc->booGridCampos(*rejilla));
    EXPECT_EQ(rejilla->Count(), 2);
    EXPECT_TRUE(rt::makeRef<ClsFormato>()->booGridCampos(*rejilla));
    EXPECT_TRUE(r.boxes().empty());
    auto otra = lista({});
    // A table cannot go into the grid of fields and makes the answer false, but the result still
    // has two rows, as many as the format has plain fields.
    EXPECT_FALSE(formato26()->booGridCampos(*otra));
    EXPECT_EQ(otra->Count(), 2);
    EXPECT_EQ(mensajes(r), (std::vector<std::string>{"Esta intentando cargar una Tabla en un Grid Campos @ Carga de Campos"}));

    auto resumen = lista({});
    abc->ObtenerResumen(*resumen);
    // Three heading lines come before the first field, so UNO is the fourth.
    ASSERT_EQ(resumen->Count(), 5);
    EXPECT_EQ(u8(resumen->Item(4).toStr()).substr(0, 10), "    1  UNO");
    EXPECT_EQ(resumen->Item(5).toStr().size(), 103u);
}

TEST(Formato, LineasDelFicheroDeFormatosYSuLectura) {
    testsupport::RecordedBoxes r;
    auto vacio = rt::makeRef<ClsFormato>();
    vacio->strNombre(u" e ");
    auto l = lista({u"antes"});
    // A format without items still writes its blank separator line, after the lines already in the
    // list.
    EXPECT_TRUE(vacio->booFicheroFormato(u"|", *l));
    EXPECT_EQ(textos(*l), (std::vector<std::string>{"antes", " "}));

    auto f = formato26();
    auto lineas = lista({});
    EXPECT_TRUE(f->booFicheroFormato(u"|", *lineas));
    ASSERT_EQ(lineas->Count(), 6);
    EXPECT_EQ(u8(lineas->Item(1).toStr()), " ");
    // Columns are padded to fixed widths: the name takes 32 characters, 5 for FILAS and 27 blanks.
    EXPECT_EQ(u8(lineas->Item(3).toStr()), u8(u" R1   | TAB | FILAS" + Str(27, u' ') + u"|   3 |  2"));
    // Read back, the lines give the same layout.
    std::vector<Str> cuerpo;
    // The blank first line is skipped, and each other line loses its code up to the first bar,
    // because formato() puts the code in front again.
    for (int32_t i = 2; i <= lineas->Count(); ++i) {
        const Str s = lineas->Item(i).toStr();
        cuerpo.push_back(s.substr(s.find(u'|') + 1));
    }
    auto copia = formato(u"R1", cuerpo);
    auto otra = lista({});
    copia->booFicheroFormato(u"|", *otra);
    // Written a second time, the copy gives the same lines, so the padding has not become part of
    // the values.
    EXPECT_EQ(textos(*otra), textos(*lineas));
    EXPECT_TRUE(r.boxes().empty());

    auto malo = formato(u"B", {u"-|A|TXT|2", u"-|B|TXT|0", u"-|C|TXT|1"});
    auto parcial = lista({});
    EXPECT_FALSE(malo->booFicheroFormato(u"|", *parcial));
    // Writing stops at the field of width 0: the list keeps the blank line and A, and C is never
    // reached.
    EXPECT_EQ(parcial->Count(), 2);
    EXPECT_EQ(mensajes(r), (std::vector<std::string>{"CPO_LON - La longitud de un campo no puede ser 0 @ Campo"}));
}

TEST(Formato, LasPosicionesSiguenALosCambios) {
    testsupport::RecordedBoxes r;
    // B is a defining field with an empty value, which the identification at the end of this test
    // relies on.
    auto f = formato(u"F", {u"-|A|TXT|2", u"-|B|TXT|3||S"});
    auto sinColocar = formato(u"F", {u"-|A|TXT|2"}, false);
    EXPECT_EQ(u8(f->strExtraerCampo(u"aabbb", u"B", u"", 0)), "bbb");
    // Z goes in before A, so B moves from 3-5 to 4-6. Each change below is followed by a read or
    // write of B, which would return the wrong characters if the positions were not renewed.
    EXPECT_TRUE(f->booAgregarCampo(*definicion({.nom = u"Z", .lon = u"1"}), true, Str(u"A")));
    EXPECT_EQ(u8(f->strExtraerCampo(u"zaabbb", u"B", u"", 0)), "bbb");
    EXPECT_TRUE(f->booBorrarCampo(u"A"));
    EXPECT_EQ(u8(f->strExtraerCampo(u"zbbb", u"B", u"", 0)), "bbb");
    EXPECT_TRUE(f->booModificarCampo(u"Z", *definicion({.nom = u"Z", .lon = u"4"})));
    Str reg = u"zzzzbbb";
    EXPECT_TRUE(f->BooAsignarValor(reg, u"x", u"B", u"", 0));
    // B is now at 5-7, and the text is filled with blanks on the right up to its width.
    EXPECT_EQ(u8(reg), "zzzzx  ");
    // The record ends just before B, so B reads as empty and matches. With an earlier position,
    // such as 2, it would read "zzz" and be rejected.
    EXPECT_TRUE(f->booIdentificarRegistro(u"zzzz"));
    EXPECT_TRUE(r.boxes().empty());
    // A field can also be added to a format that was never laid out.
    EXPECT_TRUE(sinColocar->booAgregarCampo(*definicion({.nom = u"Q", .lon = u"1"}), true));
}

// Verification as the items themselves give it, one after the other.
bool verificarItemAItem(ClsFormato& f, const Str& registro, rt::Collection& errores) {
    // The &= does not short-circuit: the items after a failing one are verified too, so the error
    // list is complete and in the order of the items. Row 0 is passed for fields and tables alike.
    bool ok = true;
    for (const auto& [clave, item] : f.items()) {
        if (ClsCampo* c = item->elementoCampo()) ok &= c->booVerificarRegistro(registro, 0, errores, nullptr);
        else if (clsTabla* t = item->elementoTabla()) ok &= t->booVerificarRegistro(registro, 0, errores, nullptr);
    }
    return ok;
}

// Whatever the record, the format's verification answers and finds what its
// items find one by one: every class of checks, prefixes and suffixes,
// mandatory fields, a table, records cut short or too long.
TEST(Formato, LaVerificacionEsLaDeSusItems) {
    testsupport::RecordedBoxes r;
    auto f = formato(u"R", {u"1|TIPO|TXT|1|R|S||S", u"2|A|NUM|3", u"3|B|TXT|2||||S", u"4|C|NUM+-|3",
                            u"5|D|DEC3+-|6", u"6|E|DEC3|5||||S", u"TAB|T|2|2", u"7|F|NE+|2", u"8|G|TXT|1||||S",
                            u"9|H|INE+|1", u"10|I|NNE+-|2"});
    // Split by item: R, 123, ab, +12, -0.500, 0.000, then the rows *@+12# x and *@+34# y, then
    // *\\+5# with a single backslash in the text, and *&+1#. That is 20 + 14 + 10 = 44 characters.
    const Str limpio = u"R123ab+12-0.5000.000*@+12#x*@+34#y*\\+5#*&+1#";
    {
        // The reference must accept the unchanged record first; otherwise the rounds below would
        // compare little more than failures.
        auto e = lista({});
        ASSERT_TRUE(verificarItemAItem(*f, limpio, *e)) << textos(*e).front();
    }
    // Mostly characters that mean something to the checks, digits, signs, the point and the
    // framing marks, so a change often gives a record that is nearly right.
    const Str alfabeto = u"0123456789 x+-.*@#&\\R";
    // The seed is fixed, so every run makes the same records and a failure can be repeated. The
    // high bits are used because the low ones of such a generator repeat after few steps.
    uint32_t semilla = 12345;
    const auto azar = [&](uint32_t n) {
        semilla = semilla * 1103515245u + 12345u;
        return (semilla >> 16) % n;
    };
    int limpios = 0;
    for (int vez = 0; vez < 4000; ++vez) {
        Str registro = limpio;
        // From 0 to 3 characters are replaced. Then, one time in four, the record is cut or
        // extended to a length from 0 to 47, with zeros in the added places.
        const uint32_t cambios = azar(4);
        for (uint32_t k = 0; k < cambios; ++k) registro[azar(static_cast<uint32_t>(registro.size()))] = alfabeto[azar(static_cast<uint32_t>(alfabeto.size()))];
        if (azar(4) == 0) registro.resize(azar(static_cast<uint32_t>(registro.size()) + 4), u'0');
        auto esperado = lista({}), hallado = lista({});
        const bool ok = verificarItemAItem(*f, registro, *esperado);
        ASSERT_EQ(f->booVerificarRegistro(registro, *hallado, nullptr), ok) << u8(registro);
        ASSERT_EQ(textos(*hallado), textos(*esperado)) << u8(registro);
        limpios += ok;
    }
    // Both answers were seen many times.
    EXPECT_GT(limpios, 100);
    EXPECT_LT(limpios, 3900);
    // A mandatory field of no width is never filled.
    auto vacio = formato(u"V", {u"1|A|TXT|1", u"2|J|TXT|0||||S"});
    auto e = lista({});
    EXPECT_FALSE(vacio->booVerificarRegistro(u"a", *e, nullptr));
    EXPECT_EQ(e->Count(), 1);
    EXPECT_TRUE(r.boxes().empty());
}

// A table of very many cells is verified as its items verify it.
TEST(Formato, UnaTablaDeMuchasCeldas) {
    testsupport::RecordedBoxes r;
    // 20000 rows of four digits of width 1 give 80000 cells. The count and the last positions are
    // beyond the 32767 of a 16-bit integer.
    auto f = formato(u"G", {u"TAB|T|20000|4", u"1|A|NUM|1", u"2|B|NUM|1", u"3|C|NUM|1", u"4|D|NUM|1"});
    Str registro(80000, u'5');
    auto e = lista({});
    EXPECT_TRUE(f->booVerificarRegistro(registro, *e, nullptr));
    registro.back() = u'x';
    EXPECT_FALSE(f->booVerificarRegistro(registro, *e, nullptr));
    // The last character is D of row 20000, at 19999 * 4 + 4 = 80000. The single message shows
    // that no other cell is affected and that the position is reported in full.
    EXPECT_EQ(textos(*e), (std::vector<std::string>{"Contenido Alfanumerico en un Campo numérico D 80000"}));
    EXPECT_TRUE(r.boxes().empty());
}

// A type of unknown class has its box at every verification, as its item
// gives it.
TEST(Formato, UnTipoDesconocidoSiempreTieneSuCaja) {
    auto f = formato(u"R", {u"1|A|NUM|2", u"2|B|TXT|2"});
    {
        testsupport::RecordedBoxes r;
        ASSERT_TRUE(f->booModificarCampo(u"B", *definicion({.nom = u"B", .tip = u"RARO", .lon = u"2"})));
        // The change of type may show boxes of its own; they are dropped so that only those of the
        // verification are counted.
        r.boxes().clear();
        auto e = lista({});
        EXPECT_TRUE(f->booVerificarRegistro(u"12ab", *e, nullptr));
        const size_t una = r.boxes().size();
        EXPECT_GE(una, 1u);
        EXPECT_TRUE(f->booVerificarRegistro(u"12ab", *e, nullptr));
        // Exactly twice as many: the second verification must show the boxes again, not remember
        // that they were shown. An unknown type does not make the record fail.
        EXPECT_EQ(r.boxes().size(), 2 * una);
    }
}

// What verification and identification keep of the items follows every
// change: a field's type and width, a field added or taken out, a table's
// rows, a field's definition given again in place.
TEST(Formato, LaVerificacionSigueALosCambios) {
    testsupport::RecordedBoxes r;
    auto f = formato(u"R", {u"1|TIPO|TXT|1|R|S", u"2|A|TXT|2", u"TAB|T|1|1", u"3|B|NUM|1"});
    auto e = lista({});
    // A first verification before any change, so that whatever the format keeps from its items
    // exists and has to be renewed afterwards.
    EXPECT_TRUE(f->booVerificarRegistro(u"Rab1", *e, nullptr));
    ASSERT_TRUE(f->booModificarCampo(u"A", *definicion({.nom = u"A", .tip = u"NUM", .lon = u"2"})));
    EXPECT_FALSE(f->booVerificarRegistro(u"Rab1", *e, nullptr));
    EXPECT_TRUE(f->booVerificarRegistro(u"R121", *e, nullptr));
    // Wider: the table's digit moves one place on.
    ASSERT_TRUE(f->booModificarCampo(u"A", *definicion({.nom = u"A", .tip = u"NUM", .lon = u"3"})));
    EXPECT_FALSE(f->booVerificarRegistro(u"R12x", *e, nullptr));
    EXPECT_FALSE(f->booVerificarRegistro(u"R123x", *e, nullptr));
    EXPECT_TRUE(f->booVerificarRegistro(u"R1234", *e, nullptr));
    // A mandatory field before the table.
    ASSERT_TRUE(f->booAgregarCampo(*definicion({.nom = u"M", .lon = u"1", .obl = u"S"}), true, Str(u"T")));
    // The list has gathered the errors of the earlier calls, so a new one is needed to count a
    // single verification.
    e = lista({});
    EXPECT_FALSE(f->booVerificarRegistro(u"R123", *e, nullptr));
    // The one error is for M. The table's B also lies beyond the end of the record, but an empty
    // field that is not mandatory is no error.
    EXPECT_EQ(e->Count(), 1);
    EXPECT_TRUE(f->booVerificarRegistro(u"R123m4", *e, nullptr));
    ASSERT_TRUE(f->booBorrarCampo(u"M"));
    EXPECT_TRUE(f->booVerificarRegistro(u"R1234", *e, nullptr));
    // Two rows: the second must hold a digit too.
    clsTabla* t = f->items().Item(u"T")->elementoTabla();
    ASSERT_NE(t, nullptr);
    // The row count is changed on the table itself, without any call to the format, which must
    // still notice it at the next verification. The table keeps its field B, now expected at 5 and
    // at 6.
    t->AsignarPropiedades(*partir(u"R|TAB|T|2|0"));
    EXPECT_FALSE(f->booVerificarRegistro(u"R1234x", *e, nullptr));
    EXPECT_TRUE(f->booVerificarRegistro(u"R12345", *e, nullptr));
    // The defining field's value given again in place.
    ClsCampo* tipo = f->items().Item(u"TIPO")->elementoCampo();
    ASSERT_NE(tipo, nullptr);
    // Identifies once with the old value R, so that the change made next through the field's
    // pointer has something to replace.
    EXPECT_TRUE(f->booIdentificarRegistro(u"R12345"));
    tipo->AsignarPropiedades(*definicion({.nom = u"TIPO", .lon = u"1", .cie = u"Q", .def = u"S"}), true);
    EXPECT_FALSE(f->booIdentificarRegistro(u"R12345"));
    EXPECT_TRUE(f->booIdentificarRegistro(u"q12345"));
    EXPECT_TRUE(r.boxes().empty());
}

}  // namespace
}  // namespace recfmt::prueba
