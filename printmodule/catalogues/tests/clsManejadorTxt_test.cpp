#include "clsManejadorTxt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rt/file.h"
#include "rt/text.h"
#include "test_boxes.h"

using torvalen::clsManejadorTxt;
using Str = std::u16string;
using Row = std::vector<Str>;

namespace {

// Every row the "read while a row is found" loop sees, by the given columns.
std::vector<Row> readAll(clsManejadorTxt& t, const std::vector<Str>& columns) {
    std::vector<Row> rows;
    while (t.LineaInput()) {
        Row r;
        for (const Str& c : columns) r.push_back(t.strValor_Campo(c));
        rows.push_back(r);
    }
    return rows;
}

std::string show(const std::vector<Row>& rows) {
    std::string s;
    for (const Row& r : rows) {
        for (const Str& v : r) s += "[" + rt::toUtf8(v) + "]";
        s += "\n";
    }
    return s;
}

}  // namespace

TEST(ManejadorTxt, ColumnsRowsAndSkippedLines) {
    BoxRecorder boxes;
    clsManejadorTxt t;
    ASSERT_TRUE(t.booIniciar(u"data/tabla_basica.tab"));
    EXPECT_FALSE(t.booEof());
    EXPECT_EQ(t.intNum_Campos(), 3);
    EXPECT_EQ(t.strNombre_Campo(1), u"CODIGO");
    EXPECT_EQ(t.strNombre_Campo(2), u"DESCRIPCION");
    EXPECT_EQ(t.strNombre_Campo(3), u"IMPORTE");
    EXPECT_EQ(t.strNombre_Campo(0), u"");
    EXPECT_EQ(t.strNombre_Campo(4), u"");
    EXPECT_EQ(t.strNombre_Campo(-1), u"");
    // No row has been read yet.
    EXPECT_EQ(t.strValor_Campo(u"CODIGO"), u"");

    const std::vector<Row> expected = {
        {u"a", u"b", u"1"},
        {u"CORTA", u"", u""},                              // short row
        {u"L1", u"L2", u"3"},                              // values past the last column ignored
        {u"\tTAB", u"#no es comentario", u"x#y"},          // only blanks are trimmed; "#" inside is text
        {u"CALLE MAYOR", u"A B\u00C7C", u""},              // first "Ç" of each value only
        {u" X", u" abc\u00C7", u"sin"},                    // a lower-case "ç" first in the value goes instead
        {u"\u00F1o\u00F1o", u"con blancos", u""},          // Windows-1252 letters, blanks trimmed
        {u"ULTIMA", u"fin", u"9"},
    };
    const std::vector<Row> rows = readAll(t, {u"codigo", u"Descripcion", u"IMPORTE"});
    EXPECT_EQ(rows, expected) << show(rows);
    EXPECT_TRUE(t.booEof());
    // After the read that found no row, no row is current.
    EXPECT_EQ(t.strValor_Campo(u"CODIGO"), u"");
    EXPECT_EQ(t.strValor_Campo(u"NO_EXISTE"), u"");
    t.Terminar();
    t.Terminar();  // closing twice does nothing
    EXPECT_TRUE(boxes.boxes().empty());
}

// Each loader sees every row once whatever follows the last one; booEof keeps
// telling whether the last read reached the end of the file.
TEST(ManejadorTxt, LastRowSeenOnceWhateverFollowsIt) {
    struct Case {
        const char16_t* file;
        bool eofAfterLastRow;
    };
    const Case cases[] = {
        {u"data/fin_comentario.tab", false},
        {u"data/fin_blanco.tab", false},
        {u"data/fin_comentario_sin_salto.tab", false},
        {u"data/fin_ultima_linea.tab", true},
        {u"data/fin_sin_salto.tab", true},
        {u"data/fin_lf.tab", true},
    };
    const std::vector<Row> expected = {{u"A", u"uno"}, {u"B", u"dos"}, {u"C", u"tres"}};
    BoxRecorder boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(rt::toUtf8(c.file));
        {
            // Loader form: read, use the row, until a read finds none.
            clsManejadorTxt t;
            ASSERT_TRUE(t.booIniciar(c.file));
            std::vector<Row> rows;
            while (t.LineaInput()) {
                rows.push_back({t.strValor_Campo(u"CODIGO"), t.strValor_Campo(u"DESCRIPCION")});
                if (rows.size() == expected.size()) {
                    EXPECT_EQ(t.booEof(), c.eofAfterLastRow);
                }
            }
            EXPECT_EQ(rows, expected) << show(rows);
            EXPECT_TRUE(t.booEof());
            // Further reads find nothing and leave no row current.
            EXPECT_FALSE(t.LineaInput());
            EXPECT_EQ(t.strValor_Campo(u"CODIGO"), u"");
            t.Terminar();
        }
        {
            // Page-layout form: test the end first, read at the top of each pass.
            clsManejadorTxt t;
            ASSERT_TRUE(t.booIniciar(c.file));
            std::vector<Row> rows;
            while (!t.booEof()) {
                if (t.LineaInput())
                    rows.push_back({t.strValor_Campo(u"CODIGO"), t.strValor_Campo(u"DESCRIPCION")});
            }
            EXPECT_EQ(rows, expected) << show(rows);
            t.Terminar();
        }
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(ManejadorTxt, MissingEmptyAndHeaderOnlyFiles) {
    struct Case {
        const char16_t* file;
        bool opens;
        int16_t columns;
    };
    const Case cases[] = {
        {u"data/no_existe.tab", false, 0},
        {u"data/no_existe/tampoco.tab", false, 0},
        {u"data", false, 0},  // a folder
        {u"data/vacia.tab", true, 0},
        {u"data/solo_comentarios.tab", true, 0},
        {u"data/solo_cabecera.tab", true, 2},
    };
    BoxRecorder boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(rt::toUtf8(c.file));
        clsManejadorTxt t;
        EXPECT_EQ(t.booIniciar(c.file), c.opens);
        EXPECT_TRUE(t.booEof());
        EXPECT_EQ(t.intNum_Campos(), c.columns);
        EXPECT_FALSE(t.LineaInput());
        EXPECT_EQ(t.strValor_Campo(u"CODIGO"), u"");
        EXPECT_EQ(t.dblValor_Campo(u"CODIGO"), 0.0);
        t.Terminar();
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(ManejadorTxt, NewReaderIsNotStarted) {
    BoxRecorder boxes;
    clsManejadorTxt t;
    EXPECT_TRUE(t.booEof());
    EXPECT_EQ(t.intNum_Campos(), 0);
    EXPECT_EQ(t.strNombre_Campo(1), u"");
    EXPECT_EQ(t.strValor_Campo(u"A"), u"");
    EXPECT_EQ(t.dblValor_Campo(u"A"), 0.0);
    EXPECT_FALSE(t.LineaInput());
    EXPECT_FALSE(t.booBuscar(u"A", u"1"));
    t.Terminar();
    EXPECT_EQ(t.strCar_SeparadorDeCampos(), u"|");
    EXPECT_EQ(t.strCar_Comentario(), u"#");
    EXPECT_EQ(t.strCar_EspacioInterno(), u"\u00C7");
    EXPECT_EQ(t.strCar_SeparadorInterno(), u"");
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(ManejadorTxt, FixedWidthFoundBySizeAndSearched) {
    BoxRecorder boxes;
    clsManejadorTxt t;
    ASSERT_TRUE(t.booIniciar(u"data/fijo.tab"));
    EXPECT_EQ(t.intNum_Campos(), 2);
    EXPECT_EQ(t.strNombre_Campo(1), u"NUM");
    EXPECT_EQ(t.strNombre_Campo(2), u"TEXTO");

    struct Case {
        const char16_t* column;
        const char16_t* key;
        bool found;
        const char16_t* num;
        const char16_t* texto;
    };
    const Case cases[] = {
        {u"NUM", u"42", true, u"00042", u"DELTA"},
        {u"num", u"00042", true, u"00042", u"DELTA"},
        {u"NUM", u"3", true, u"00003", u"ALFA"},       // first row
        {u"NUM", u"1000", true, u"01000", u"OMEGA"},   // last row
        {u"NUM", u"10", true, u"00010", u"BETA"},
        {u"NUM", u"200", true, u"00200", u"GAMMA"},
        {u"NUM", u"7", false, nullptr, nullptr},
        {u"NUM", u"0", false, nullptr, nullptr},
        {u"NUM", u"99999", false, nullptr, nullptr},
        {u"TEXTO", u"DELTA", true, u"00042", u"DELTA"},
        {u"TEXTO", u"OMEGA", true, u"01000", u"OMEGA"},
        {u"TEXTO", u"delta", false, nullptr, nullptr},  // by character code
        {u"TEXTO", u"ZETA", false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rt::toUtf8(c.column) + " " + rt::toUtf8(c.key));
        EXPECT_EQ(t.booBuscar(c.column, c.key), c.found);
        if (c.found) {
            EXPECT_EQ(t.strValor_Campo(u"NUM"), c.num);
            EXPECT_EQ(t.strValor_Campo(u"TEXTO"), c.texto);
        }
    }
    EXPECT_TRUE(boxes.boxes().empty());

    // Sequential reading still works after the searches, from the start.
    t.Terminar();
    ASSERT_TRUE(t.booIniciar(u"data/fijo.tab"));
    const std::vector<Row> rows = readAll(t, {u"NUM", u"TEXTO"});
    const std::vector<Row> expected = {{u"00003", u"ALFA"}, {u"00010", u"BETA"}, {u"00042", u"DELTA"},
                                       {u"00200", u"GAMMA"}, {u"01000", u"OMEGA"}};
    EXPECT_EQ(rows, expected) << show(rows);
    // A search after the end of the table has been reached.
    EXPECT_TRUE(t.booBuscar(u"NUM", u"10"));
    EXPECT_EQ(t.strValor_Campo(u"TEXTO"), u"BETA");

    // A column that is not typed: the search fails with its box.
    EXPECT_FALSE(t.booBuscar(u"OTRA", u"x"));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].title, u"[MANTXT10]booBuscar");
    EXPECT_EQ(boxes.boxes()[0].style, 10);
    EXPECT_EQ(boxes.boxes()[0].prompt.substr(0, 4), u"[5]:");
    t.Terminar();
}

TEST(ManejadorTxt, FixedWidthNeedsTheExactSize) {
    BoxRecorder boxes;
    clsManejadorTxt t;
    ASSERT_TRUE(t.booIniciar(u"data/fijo_mas_un_byte.tab"));
    EXPECT_EQ(rt::FileLen(u"data/fijo_mas_un_byte.tab"), rt::FileLen(u"data/fijo.tab") + 1);
    EXPECT_FALSE(t.booBuscar(u"NUM", u"42"));
    // Read as an ordinary table, all rows are there.
    EXPECT_EQ(readAll(t, {u"NUM"}).size(), 5u);
    t.Terminar();

    // A table without typed columns is never searched.
    ASSERT_TRUE(t.booIniciar(u"data/fin_comentario.tab"));
    EXPECT_FALSE(t.booBuscar(u"CODIGO", u"A"));
    t.Terminar();
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(ManejadorTxt, FixedWidthsReadFromTheHeader) {
    BoxRecorder boxes;
    clsManejadorTxt t;
    ASSERT_TRUE(t.booIniciar(u"data/fijo_anchos.tab"));
    EXPECT_EQ(t.strNombre_Campo(2), u"T");
    EXPECT_TRUE(t.booBuscar(u"T", u"xyz"));
    EXPECT_EQ(t.strValor_Campo(u"N"), u"34");
    EXPECT_TRUE(t.booBuscar(u"N", u"12"));
    EXPECT_EQ(t.strValor_Campo(u"T"), u"abc");
    t.Terminar();
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(ManejadorTxt, FixedWidthWithOtherSeparator) {
    BoxRecorder boxes;
    clsManejadorTxt t;
    ASSERT_TRUE(t.booIniciar(u"data/fijo_arroba.tab", u"@"));
    EXPECT_TRUE(t.booBuscar(u"VALOR", u"20"));
    EXPECT_EQ(t.strValor_Campo(u"CLAVE"), u"BBB");
    EXPECT_TRUE(t.booBuscar(u"CLAVE", u"CCC"));
    EXPECT_EQ(t.strValor_Campo(u"VALOR"), u"0300");
    EXPECT_TRUE(t.booBuscar(u"CLAVE", u"AAA"));
    EXPECT_EQ(t.dblValor_Campo(u"VALOR"), 1.0);
    t.Terminar();
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(ManejadorTxt, NumbersThroughTheNumberValidator) {
    struct Case {
        const char16_t* key;
        double value;
    };
    const Case cases[] = {
        {u"coma", 12.5}, {u"punto", -3.25}, {u"ceros", 7.0},   {u"letras", 0.0},
        {u"vacio", 0.0}, {u"miles", 0.0},   {u"sin_cero", 0.0},
    };
    BoxRecorder boxes;
    clsManejadorTxt t;
    ASSERT_TRUE(t.booIniciar(u"data/numeros.tab"));
    size_t n = 0;
    while (t.LineaInput()) {
        ASSERT_LT(n, std::size(cases));
        EXPECT_EQ(t.strValor_Campo(u"CLAVE"), cases[n].key);
        EXPECT_EQ(t.dblValor_Campo(u"valor"), cases[n].value) << rt::toUtf8(cases[n].key);
        EXPECT_EQ(t.dblValor_Campo(u"NO_EXISTE"), 0.0);
        ++n;
    }
    EXPECT_EQ(n, std::size(cases));
    t.Terminar();
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(ManejadorTxt, OtherCharactersAndInternalSeparator) {
    BoxRecorder boxes;
    clsManejadorTxt t;
    // Only the first character of each argument counts.
    ASSERT_TRUE(t.booIniciar(u"data/pagina_arroba.tab", u"@@", u"#!", std::nullopt, u"~-"));
    EXPECT_EQ(t.strCar_SeparadorDeCampos(), u"@");
    EXPECT_EQ(t.strCar_Comentario(), u"#");
    EXPECT_EQ(t.strCar_EspacioInterno(), u"\u00C7");
    EXPECT_EQ(t.strCar_SeparadorInterno(), u"~");
    const std::vector<Row> expected = {
        {u"NIF", u"10", u"N.I.F.@C.I.F."},
        {u"NOMBRE", u"10", u"APELLIDOS Y\u00C7NOMBRE"},
        {u"FECHA", u"100", u"dd@mm~aa"},  // first occurrence only
    };
    const std::vector<Row> rows = readAll(t, {u"CAMPO", u"X", u"TEXTO"});
    EXPECT_EQ(rows, expected) << show(rows);
    EXPECT_EQ(t.intNum_Campos(), 4);

    // Left out, the characters return to their defaults, except the
    // internal separator, which keeps its value.
    ASSERT_TRUE(t.booIniciar(u"data/tabla_basica.tab"));
    EXPECT_EQ(t.strCar_SeparadorDeCampos(), u"|");
    EXPECT_EQ(t.strCar_SeparadorInterno(), u"~");
    t.Terminar();

    // Another separator and comment character: the lines that start with
    // "C" are skipped and "|" is ordinary text.
    ASSERT_TRUE(t.booIniciar(u"data/fin_comentario.tab", u";", u"C"));
    EXPECT_EQ(t.intNum_Campos(), 1);
    EXPECT_EQ(t.strNombre_Campo(1), u"A|UNO");
    EXPECT_EQ(readAll(t, {u"A|UNO"}), (std::vector<Row>{{u"B|dos"}, {u"# fin"}}));
    t.Terminar();
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(ManejadorTxt, RepeatedColumnNames) {
    BoxRecorder boxes;
    clsManejadorTxt t;
    ASSERT_TRUE(t.booIniciar(u"data/columnas_repetidas.tab"));
    EXPECT_EQ(t.intNum_Campos(), 3);
    ASSERT_TRUE(t.LineaInput());
    EXPECT_EQ(t.strValor_Campo(u"A"), u"1");
    EXPECT_EQ(t.strValor_Campo(u"B"), u"2");
    ASSERT_TRUE(t.LineaInput());
    EXPECT_EQ(t.strValor_Campo(u"A"), u"4");
    EXPECT_FALSE(t.LineaInput());
    t.Terminar();
    // One box per row, for the second "A".
    ASSERT_EQ(boxes.boxes().size(), 2u);
    for (const ui::BoxRecord& b : boxes.boxes()) {
        EXPECT_EQ(b.title, u"[MANTXT10]intCargarDatos");
        EXPECT_EQ(b.prompt.substr(0, 6), u"[457]:");
        EXPECT_EQ(b.style, 10);
    }

    boxes.boxes().clear();
    ASSERT_TRUE(t.booIniciar(u"data/tipadas_repetidas.tab"));
    // The header stops at the second typed "A": listed, and nothing after it.
    EXPECT_EQ(t.intNum_Campos(), 3);
    EXPECT_EQ(t.strNombre_Campo(3), u"A");
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].title, u"[MANTXT10]intCargarCabecera");
    EXPECT_EQ(boxes.boxes()[0].prompt.substr(0, 6), u"[457]:");
    t.Terminar();
}

TEST(ManejadorTxt, ReusedReaderAndFileNumbers) {
    BoxRecorder boxes;
    const int16_t free = rt::FreeFile();
    {
        clsManejadorTxt t;
        ASSERT_TRUE(t.booIniciar(u"data/tabla_basica.tab"));
        ASSERT_TRUE(t.LineaInput());
        EXPECT_EQ(t.strValor_Campo(u"CODIGO"), u"a");
        // A second table replaces the columns and closes the first file; the
        // last row's values stay until the next read.
        ASSERT_TRUE(t.booIniciar(u"data/solo_cabecera.tab"));
        EXPECT_EQ(rt::FreeFile(), free + 1);
        EXPECT_EQ(t.intNum_Campos(), 2);
        EXPECT_EQ(t.strValor_Campo(u"CODIGO"), u"a");
        EXPECT_FALSE(t.LineaInput());
        EXPECT_EQ(t.strValor_Campo(u"CODIGO"), u"");
        // An empty table leaves no columns behind.
        ASSERT_TRUE(t.booIniciar(u"data/vacia.tab"));
        EXPECT_EQ(t.intNum_Campos(), 0);
        // A missing table: not started again.
        EXPECT_FALSE(t.booIniciar(u"data/no_existe.tab"));
        EXPECT_TRUE(t.booEof());
        EXPECT_EQ(rt::FreeFile(), free);
        ASSERT_TRUE(t.booIniciar(u"data/fijo.tab"));
        // No Terminar: releasing the reader closes its file.
    }
    EXPECT_EQ(rt::FreeFile(), free);
    // Two readers can hold the same table at once.
    clsManejadorTxt a, b;
    ASSERT_TRUE(a.booIniciar(u"data/fin_comentario.tab"));
    ASSERT_TRUE(b.booIniciar(u"data/fin_comentario.tab"));
    EXPECT_EQ(readAll(a, {u"CODIGO"}).size(), 3u);
    EXPECT_EQ(readAll(b, {u"CODIGO"}).size(), 3u);
    a.Terminar();
    b.Terminar();
    EXPECT_TRUE(boxes.boxes().empty());
}
