/*
 * Checks the error catalogue, the message catalogue and the code-to-string list, using small
 * tables under data/ opened by relative path, so the working directory matters. Expected answers
 * are mostly held in local case tables that a loop walks through. Where a BoxRecorder is present,
 * it collects message boxes, so a test can show that loads and lookups stayed silent or raised
 * exactly the expected box. Several tests load more than one table into the same object to show
 * that earlier entries do not survive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clsListaErrores.h"
#include "clsListaStrings.h"
#include "clsMensajesLista.h"
#include "rt/file.h"
#include "rt/text.h"
#include "test_boxes.h"

using namespace torvalen;
using Str = std::u16string;

// --- error catalogue -------------------------------------------------------

TEST(ListaErrores, ValidTable) {
    // Created before the catalogue so that boxes from both the load and the lookups are caught;
    // the test ends by expecting none.
    BoxRecorder boxes;
    clsListaErrores lista;
    EXPECT_EQ(lista.intCount(), 0);
    EXPECT_FALSE(lista.objError(u"G1"));
    EXPECT_FALSE(lista.booFound());
    EXPECT_FALSE(lista.booCargado());

    ASSERT_TRUE(lista.booIniciar(u"data/err_valido.tab"));
    EXPECT_TRUE(lista.booCargado());
    EXPECT_EQ(lista.intCount(), 4);

    struct Case {
        const char16_t* key;
        const char16_t* externa;
        const char16_t* grupo;
        bool grave;
        const char16_t* descripcion;
    };
    const Case cases[] = {
        {u"G1", u"0001", u"INF", false, u"Inicio de proceso"},
        {u"G3", u"0003", u"GRV", true, u"Error de ejecuci\u00F3n"},
        {u"g16", u"0016", u"GRV", true, u"No existe el fichero de datos"},  // any case
        {u"G17", u"0017", u"AVI", false, u"L\u00EDnea no convertible"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rt::toUtf8(c.key));
        rt::Ref<clsMiError> e = lista.objError(c.key);
        ASSERT_TRUE(e);
        EXPECT_TRUE(lista.booFound());
        EXPECT_EQ(e->strTipo(), u"G");
        // Type and internal key joined form the lookup key, "G" + "16" = "G16". The case key is
        // put in upper case because "g16" must find the same entry.
        EXPECT_EQ(e->strTipo() + e->strClave_Interna(), rt::UCase(c.key));
        EXPECT_EQ(e->strClave_Externa(), c.externa);
        EXPECT_EQ(e->strGrupo(), c.grupo);
        EXPECT_EQ(e->booGrave(), c.grave);
        EXPECT_EQ(e->strDescripcion(), c.descripcion);
    }
    // Near misses: the type alone, the number alone, and "G16 " with a trailing blank, which
    // lookups do not trim. booFound has to fall back to false after the successful lookups above.
    for (const char16_t* missing : {u"G2", u"G", u"16", u"", u"G16 "}) {
        EXPECT_FALSE(lista.objError(missing)) << rt::toUtf8(missing);
        EXPECT_FALSE(lista.booFound());
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

// Both loads go into one object, so the second count of 2 also shows that the first table's
// entries were not added to.
TEST(ListaErrores, ColumnsInAnyOrderAndLastRowWithoutClosingLine) {
    clsListaErrores lista;
    ASSERT_TRUE(lista.booIniciar(u"data/err_orden_libre.tab"));
    EXPECT_EQ(lista.intCount(), 2);
    ASSERT_TRUE(lista.objError(u"G5"));
    EXPECT_EQ(lista.objError(u"G5")->strClave_Externa(), u"E01");
    EXPECT_TRUE(lista.objError(u"G5")->booGrave());
    ASSERT_TRUE(lista.objError(u"G6"));  // the file's last line
    EXPECT_EQ(lista.objError(u"G6")->strDescripcion(), u"Texto dos");

    ASSERT_TRUE(lista.booIniciar(u"data/err_sin_cierre.tab"));
    EXPECT_EQ(lista.intCount(), 2);
    ASSERT_TRUE(lista.objError(u"G16"));
    EXPECT_TRUE(lista.objError(u"G16")->booGrave());
}

// After a failed load the count still tells how many entries were filed, but lookups find none of
// them. A count above zero therefore does not mean a usable catalogue; booCargado does.
TEST(ListaErrores, TablesThatFailToLoad) {
    struct Case {
        const char16_t* file;
        int16_t count;  // entries filed before the fault
    };
    const Case cases[] = {
        {u"data/err_duplicado.tab", 4},  // the fifth row repeats the second ("g3" = "G3")
        {u"data/err_colision.tab", 1},   // "G"+"11" and "G1"+"1" are both G11
        {u"data/no_existe.tab", 0},
    };
    BoxRecorder boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(rt::toUtf8(c.file));
        clsListaErrores lista;
        EXPECT_FALSE(lista.booIniciar(c.file));
        EXPECT_FALSE(lista.booCargado());
        EXPECT_EQ(lista.intCount(), c.count);
        // One key list serves the three files. G3 was filed from the duplicate table and G11 from
        // the colliding one before the fault, so these lookups show that even counted entries stay
        // hidden.
        for (const char16_t* key : {u"G1", u"G3", u"G11", u"G7", u"G12"}) {
            EXPECT_FALSE(lista.objError(key)) << rt::toUtf8(key);
            EXPECT_FALSE(lista.booFound());
        }
    }
    // A reload starts from an empty catalogue.
    clsListaErrores lista;
    ASSERT_TRUE(lista.booIniciar(u"data/err_valido.tab"));
    EXPECT_FALSE(lista.booIniciar(u"data/err_duplicado.tab"));
    // This 4 comes from the failed table and happens to equal the valid table's count, so the G16
    // lookup below is what shows the old entries are gone.
    EXPECT_EQ(lista.intCount(), 4);
    EXPECT_FALSE(lista.objError(u"G16"));
    ASSERT_TRUE(lista.booIniciar(u"data/err_valido.tab"));
    EXPECT_TRUE(lista.objError(u"G16"));
    EXPECT_TRUE(boxes.boxes().empty());
}

// The expected group is the text as stored after loading. Only "GRV" in capitals, with nothing
// added or inserted, makes an entry grave.
TEST(ListaErrores, GraveOnlyForGrvExactly) {
    struct Case {
        const char16_t* key;
        const char16_t* grupo;
        bool grave;
    };
    const Case cases[] = {
        {u"G1", u"GRV", true},   {u"G2", u"grv", false},  {u"G3", u"GRV", true},  // blanks trimmed
        {u"G4", u"GRVX", false}, {u"G5", u"GR V", false}, {u"G6", u"", false},
    };
    clsListaErrores lista;
    ASSERT_TRUE(lista.booIniciar(u"data/err_grupos.tab"));
    for (const Case& c : cases) {
        rt::Ref<clsMiError> e = lista.objError(c.key);
        ASSERT_TRUE(e) << rt::toUtf8(c.key);
        EXPECT_EQ(e->strGrupo(), c.grupo) << rt::toUtf8(c.key);
        EXPECT_EQ(e->booGrave(), c.grave) << rt::toUtf8(c.key);
    }
    // No GRUPO column: every entry loads, none grave.
    ASSERT_TRUE(lista.booIniciar(u"data/err_sin_grupo.tab"));
    EXPECT_EQ(lista.intCount(), 2);
    for (const char16_t* key : {u"G1", u"G3"}) {
        ASSERT_TRUE(lista.objError(key));
        EXPECT_EQ(lista.objError(key)->strGrupo(), u"");
        EXPECT_FALSE(lista.objError(key)->booGrave());
    }
}

// The setter does not trim: " GRV" is not grave here, although blanks around a group read from a
// table are removed. Each change to false starts from a true flag, so a flag that was merely left
// alone would be noticed.
TEST(MiError, GraveFollowsEveryGroupAssignment) {
    auto e = rt::makeRef<clsMiError>();
    EXPECT_FALSE(e->booGrave());
    e->strGrupo(u"GRV");
    EXPECT_TRUE(e->booGrave());
    e->strGrupo(u" GRV");
    EXPECT_FALSE(e->booGrave());
    e->strGrupo(u"GRV");
    e->strGrupo(u"INF");
    EXPECT_FALSE(e->booGrave());
}

// --- message catalogue -----------------------------------------------------

TEST(MensajesLista, LookupsByKeyAndLanguage) {
    BoxRecorder boxes;
    clsMensajesLista men;
    EXPECT_EQ(men.intCount(), 0);
    // A lookup before any load answers with empty text and raises no box.
    EXPECT_EQ(men.strMensaje(u"M_TITULO:1", u"C"), u"");

    ASSERT_TRUE(men.booIniciar(u"data/men_valido.tab"));
    EXPECT_EQ(men.intCount(), 4);  // the repeated key is not counted
    struct Case {
        const char16_t* key;
        const char16_t* lang;
        const char16_t* text;
    };
    const Case cases[] = {
        {u"M_TITULO:817", u"C", u"Modelo 817"},   // "Ç" read as a blank, then trimmed
        {u"M_TITULO:817", u"E", u"817 Eredua"},   // blanks around trimmed
        {u"M_TITULO:1", u"C", u"Impresi\u00F3n"}, // the first of two rows of the key
        {u"m_titulo:1", u"e", u"Inprimaketa"},
        {u"M_PROCESO:1", u"C", u"Iniciando proceso"},
        {u"M_SOLO_C", u"C", u"Solo castellano"},  // the file's last row
        {u"M_SOLO_C", u"E", u""},                 // missing trailing value
        {u"M_TITULO:1", u"F", u""},               // no such language
        {u"M_NO_EXISTE", u"C", u""},
        {u"", u"C", u""},
    };
    // An unknown key, an unknown language and a missing value give the same empty text, so a
    // caller cannot tell them apart from the answer.
    for (const Case& c : cases)
        EXPECT_EQ(men.strMensaje(c.key, c.lang), c.text) << rt::toUtf8(c.key) << " " << rt::toUtf8(c.lang);
    // The default language "CAS" has no column here.
    EXPECT_EQ(men.strMensaje(u"M_TITULO:1"), u"");
    EXPECT_EQ(men.strMensajeBilingue(u"M_TITULO:1", u"C", u"E"), u"Impresi\u00F3n/Inprimaketa");
    EXPECT_EQ(men.strMensajeBilingue(u"M_TITULO:1", u"C", u"E", u" - "), u"Impresi\u00F3n - Inprimaketa");
    // The separator stays even when a text is empty, so an unknown key gives "/" and not an empty
    // string.
    EXPECT_EQ(men.strMensajeBilingue(u"M_SOLO_C", u"C", u"E"), u"Solo castellano/");
    EXPECT_EQ(men.strMensajeBilingue(u"M_NO_EXISTE", u"C", u"E"), u"/");
    EXPECT_TRUE(boxes.boxes().empty());
}

// The loads share one object, so an entry surviving from an earlier table would show up as a wrong
// count or text.
TEST(MensajesLista, LoadsAndReloads) {
    clsMensajesLista men;
    // Last row on the file's last line.
    ASSERT_TRUE(men.booIniciar(u"data/men_sin_cierre.tab"));
    EXPECT_EQ(men.intCount(), 2);
    EXPECT_EQ(men.strMensaje(u"M_B", u"E"), u"bb");
    // A reload starts from an empty catalogue; a missing file leaves it empty.
    EXPECT_FALSE(men.booIniciar(u"data/no_existe.tab"));
    EXPECT_EQ(men.intCount(), 0);
    EXPECT_EQ(men.strMensaje(u"M_B", u"E"), u"");
    ASSERT_TRUE(men.booIniciar(u"data/men_valido.tab"));
    EXPECT_EQ(men.strMensaje(u"M_A", u"C"), u"");
    EXPECT_EQ(men.intCount(), 4);
}

TEST(MensajesLista, DefaultLanguageAndRepeatedLanguageColumn) {
    BoxRecorder boxes;
    clsMensajesLista men;
    // The repeated column does not make the load fail: it still returns true, and the box is the
    // only sign.
    ASSERT_TRUE(men.booIniciar(u"data/men_cas.tab"));
    EXPECT_EQ(men.strMensaje(u"M_X"), u"por defecto");
    EXPECT_EQ(men.strMensaje(u"M_X", u"cas"), u"por defecto");
    EXPECT_EQ(men.strMensaje(u"M_X", u"C"), u"ce");
    // The reader reports the column named twice; the first one stays.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    // Reading the first box is valid because the ASSERT above ends the test unless there is
    // exactly one. The title separates a box raised by the table reader from one raised by the
    // catalogue.
    EXPECT_EQ(boxes.boxes()[0].title, u"[MANTXT10]intCargarDatos");
}

// --- code-to-string list ---------------------------------------------------

TEST(ListaStrings, AddAndLookUp) {
    clsListaStrings l;
    EXPECT_EQ(l.intCount(), 0);
    EXPECT_FALSE(l.booFound());
    EXPECT_FALSE(l.booExiste(u"A"));
    EXPECT_EQ(l.strString(u"A"), u"");

    // Each step: add (code, text) and its answer, or look up a code.
    struct Step {
        bool add;
        const char16_t* code;
        const char16_t* text;   // added, or expected from the lookup
        bool answer;            // booAddString's result, or booFound
        // Total after the step. It is checked after lookups too, which must not change it.
        int16_t count;
    };
    // The steps run in order on one list, so moving one changes the counts after it. A false
    // answer from booAddString has two meanings: a blank code leaves the count at 1, while the
    // repeated "Fichero" raises it from 2 to 3 but keeps the first text for lookups.
    const Step steps[] = {
        {true, u"FICHERO", u"C:\\DATOS\\A.TXT", true, 1},
        {false, u"fichero", u"C:\\DATOS\\A.TXT", true, 1},  // without case
        {false, u" FICHERO", u"", false, 1},                // exactly as passed
        {true, u"   ", u"x", false, 1},                     // blank code: nothing added
        {true, u"", u"x", false, 1},
        {true, u"IDIOMA", u"C", true, 2},
        {true, u"Fichero", u"otro", false, 3},              // repeated: appended, not filed
        {false, u"FICHERO", u"C:\\DATOS\\A.TXT", true, 3},
        {false, u"IDIOMA", u"C", true, 3},
        {false, u"NADA", u"", false, 3},
        {false, u"", u"", false, 3},
        {true, u" FICHERO", u"con blanco", true, 4},        // a different code
        {false, u" FICHERO", u"con blanco", true, 4},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(rt::toUtf8(s.code));
        if (s.add) {
            EXPECT_EQ(l.booAddString(s.code, s.text), s.answer);
        } else {
            EXPECT_EQ(l.strString(s.code), s.text);
            // Read straight after strString, because booExiste below is a lookup too and sets the
            // flag anew.
            EXPECT_EQ(l.booFound(), s.answer);
            EXPECT_EQ(l.booExiste(s.code), s.answer);
        }
        EXPECT_EQ(l.intCount(), s.count);
    }
    // A blank code is never found, also right after a lookup that found one.
    EXPECT_TRUE(l.booExiste(u"IDIOMA"));
    EXPECT_FALSE(l.booExiste(u"  "));
    EXPECT_FALSE(l.booFound());
}

TEST(ListaStrings, CodeTables) {
    clsListaStrings l;
    // Added by hand so that the lookup of PREVIO after the load can show that booIniciar discards
    // earlier entries.
    l.booAddString(u"PREVIO", u"se va");
    ASSERT_TRUE(l.booIniciar(u"data/codigos.tab"));
    // Rows: uno|A, dos|b, otra|A (repeated), vacio| (blank code, not added).
    EXPECT_EQ(l.intCount(), 3);
    EXPECT_EQ(l.strString(u"a"), u"uno");
    EXPECT_EQ(l.strString(u"B"), u"dos");
    EXPECT_EQ(l.strString(u"PREVIO"), u"");

    // Without descriptions the codes still load with empty text, so booExiste is needed to tell a
    // known code from an unknown one.
    ASSERT_TRUE(l.booIniciar(u"data/codigos_sin_descripcion.tab"));
    EXPECT_EQ(l.intCount(), 2);
    EXPECT_TRUE(l.booExiste(u"Y"));  // the file's last line
    EXPECT_EQ(l.strString(u"Y"), u"");

    // A failed load also empties the list, so Y, found just before, must be gone.
    EXPECT_FALSE(l.booIniciar(u"data/no_existe.tab"));
    EXPECT_EQ(l.intCount(), 0);
    EXPECT_FALSE(l.booExiste(u"Y"));
}
