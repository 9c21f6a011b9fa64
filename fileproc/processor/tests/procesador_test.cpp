// The file processor: its format-definition file, the set, record
// operations, listings and reports.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "SORVANTEK_RECFMT.h"
#include "clsFPFichero.h"
#include "clsProcesadorFicheros.h"
#include "recfmt/ClsCampo.h"
#include "recfmt/clsTabla.h"
#include "rt/faults.h"
#include "rt/text.h"
#include "testsupport/boxes.h"
#include "testsupport/files.h"
#include "testsupport/registry.h"

namespace {

using Str = std::u16string;
using Col = rt::Ref<rt::Collection>;
using SORVANTEK_RECFMT::_clsProcesadorFicheros;
using testsupport::readAll;

std::string u8(const Str& s) { return rt::toUtf8(s); }
Col nueva() { return rt::makeRef<rt::Collection>(); }

// Objects are written as "<col>", so a list that mixes texts and nested collections can still be
// compared in one go.
std::vector<std::string> textos(const rt::Collection& c) {
    std::vector<std::string> r;
    for (const rt::Variant& v : c) r.push_back(v.IsObject() ? "<col>" : u8(v.toStr()));
    return r;
}

// Titles in the order shown. Comparing the whole vector also proves that no other box appeared, so
// tests clear the recorder before the step they want to check.
std::vector<std::string> titulos(testsupport::RecordedBoxes& b) {
    std::vector<std::string> r;
    for (const auto& x : b.boxes()) r.push_back(u8(x.title));
    return r;
}

// "CODE: item item ..." per format, tables as "TAB:name(field field)".
std::vector<std::string> resumen(_clsProcesadorFicheros& p) {
    std::vector<std::string> r;
    const Col formatos = p.colFormatos();
    for (const rt::Variant& v : *formatos) {
        // A fresh reference is taken for each format; the names are read through it, and the
        // result keeps the order of the collection.
        auto f = v.objectAs<recfmt::ClsFormato>();
        std::string s = u8(f->strNombre()) + ":";
        const Col items = f->colCampos();
        for (const rt::Variant& e : *items) {
            rt::Ref<rt::Object> o = e.toObject();
            // A format's items are of two classes, fields and tables, told apart by their run-time
            // type. An item of another class would be left out of the summary.
            if (auto* c = dynamic_cast<recfmt::ClsCampo*>(o.get())) {
                s += " " + u8(c->strNombreCampo());
            } else if (auto* t = dynamic_cast<recfmt::clsTabla*>(o.get())) {
                // A table without fields comes out as "TAB:VACIA( )", since the closing text
                // brings its own blank.
                s += " TAB:" + u8(t->strNombre()) + "(";
                const Col campos = t->colCampos();
                for (const rt::Variant& tc : *campos)
                    s += " " + u8(tc.objectAs<recfmt::ClsCampo>()->strNombreCampo());
                s += " )";
            }
        }
        r.push_back(s);
    }
    return r;
}

// Three record types of a small return: INI (header), DAT (a repeating
// table of two rows) and FIR (closing), written by hand in Windows-1252:
// accents, lower-case codes, separator lines, INI split over two blocks by
// a separator line only, a TAB line of zero count (its next line is lost)
// and one of a short count (the rest are fields of the format).
const char* const kFormatos =
    " \r\n"
    "INI|1|TIPO|TXT|3|INI|S|Tipo de registro\r\n"
    "ini|2|NOMBRE|TXT|10||N|Nombre del declarante\xf3|S\r\n"
    "   \n"
    "INI|3|IMPORTE|NUM|8||N|Importe en c\xe9ntimos\r"
    "|ignorada|X\r\n"
    "DAT|10|TIPO|TXT|3|DAT|S|Tipo\r\n"
    "DAT|TAB|LINEAS|2|2\r\n"
    "DAT|-|COD|TXT|2||N|C\xf3" "digo\r\n"
    "DAT|-|VAL|NUM|3||N|Valor\r\n"
    "DAT|11|FIN|TXT|1\r\n"
    "DAT|TAB|VACIA|3|0\r\n"
    "DAT|-|PERDIDA|TXT|1\r\n"
    "DAT|TAB|CORTA|1|1\r\n"
    "DAT|-|C1|TXT|1\r\n"
    "DAT|12|RESTO|TXT|2\r\n"
    "\r\n"
    "FIR|20|TIPO|TXT|3|FIR|S\r\n"
    "FIR|21|TOTAL|NUM|5||N|Total";

// Widths 3, 10 and 8: the code, the name padded with blanks and the zero-filled amount, 21
// characters in all. Tests that build or correct an INI record rely on this length.
const Str kIni = u"INIJuan      00001234";
// Cut as DAT, the LINEAS rows A1 001 and B2 002, X for FIN, Y for the single CORTA row and ZZ for
// RESTO. VACIA has no fields and takes no characters, so the total is 17.
const Str kDat = u"DATA1001B2002XYZZ";
// The code and a TOTAL of five digits.
const Str kFir = u"FIR00042";

// Fixture that gives each test a temporary directory, a box recorder and a new processor. Nothing
// is loaded at the start; tests that need the sample set call cargar, and the others work on an
// empty set or load their own file.
class Procesador : public ::testing::Test {
protected:
    Procesador() : dir_("recproc") { p_ = rt::makeRef<recfmt::clsProcesadorFicheros>(); }
    // Writes the bytes as given, with no change to line endings or encoding, and returns the path.
    // ruta gives a path without creating the file, for outputs and for files that must be missing.
    Str fichero(const std::string& nombre, const std::string& bytes) {
        return rt::fromUtf8(dir_.write(nombre, bytes).string());
    }
    Str ruta(const std::string& nombre) { return rt::fromUtf8(dir_.host(nombre)); }
    // The table of zero count refuses its line, and lays out with its box.
    void cargar() {
        // Loading this set shows boxes of its own. They are cleared afterwards so that a test
        // counts just the boxes it causes itself.
        ASSERT_TRUE(p_->booFormatos_Cargar(fichero("formatos.txt", kFormatos)));
        boxes_.boxes().clear();
    }

    testsupport::RecordedBoxes boxes_;
    testsupport::TempDir dir_;
    rt::Ref<_clsProcesadorFicheros> p_;
};

TEST_F(Procesador, CargaGuardaYCargaConservaFormatosYOrden) {
    ASSERT_TRUE(p_->booFormatos_Cargar(fichero("formatos.txt", kFormatos)));
    // The lower-case "ini" line joins INI, and the blank line inside its block doesn't end it. The
    // line that starts with a separator adds nothing. In a TAB line the last number is the count
    // of field lines to take, which is why CORTA stops after C1 and RESTO goes back to the format.
    const std::vector<std::string> esperado = {
        "INI: TIPO NOMBRE IMPORTE",
        "DAT: TIPO TAB:LINEAS( COD VAL ) FIN TAB:VACIA( ) TAB:CORTA( C1 ) RESTO",
        "FIR: TIPO TOTAL"};
    EXPECT_EQ(resumen(*p_), esperado);
    // The table of zero count refused its line with its own message, and
    // its layout without fields shows the format's box.
    EXPECT_EQ(titulos(boxes_), (std::vector<std::string>{"Gestor Ficheros", "Longitud Inicial Campo"}));
    EXPECT_EQ(u8(boxes_.boxes().at(0).prompt), "La tabla 'VACIA' ya tiene los campos que necesita.");
    // The format code is found in lower case too.
    EXPECT_EQ(p_->lngLongitudCampo(u"dat", u"LINEAS", u"VAL"), 3);
    EXPECT_EQ(p_->lngNumFilasTabla(u"DAT", u"LINEAS"), 2);
    EXPECT_EQ(p_->lngContadorCampo(u"INI", u"IMPORTE"), 3);

    // Writes back to the path of the last load, so formatos.txt now holds the writer's own layout
    // and no longer the hand-written text.
    ASSERT_TRUE(p_->booFicheroFor_GuardarCambios());
    const std::string guardado = readAll(dir_.path() / "formatos.txt");
    EXPECT_EQ(guardado.rfind(" \r\n", 0), 0u);
    // The accented letter must stay the single byte F3; a file written as UTF-8 would hold two
    // bytes here.
    EXPECT_NE(guardado.find("Nombre del declarante\xf3"), std::string::npos);
    // Searching from the last byte checks that the file ends in a newline, although the
    // hand-written text had none after its last line.
    EXPECT_EQ(guardado.find('\n', guardado.size() - 1), guardado.size() - 1);

    auto otro = rt::makeRef<recfmt::clsProcesadorFicheros>();
    ASSERT_TRUE(otro->booFormatos_Cargar(ruta("formatos.txt")));
    EXPECT_EQ(resumen(*otro), esperado);
    // Saving the reloaded set must give the same bytes, which shows that the writer's output is
    // stable once it has been through the reader.
    ASSERT_TRUE(otro->booFormatos_Guardar(ruta("otra.txt")));
    EXPECT_EQ(readAll(dir_.path() / "otra.txt"), guardado);
    // The same records read the same way after the round trip.
    EXPECT_EQ(u8(otro->strFTO_ExtraerCampo(kDat, u"VAL", u"LINEAS", 2)), "002");
    EXPECT_EQ(u8(otro->strFTO_ExtraerCampo(kDat, u"RESTO", u"", 0)), "ZZ");
}

// One load that must fail: the content to write, the titles of all the boxes in order, and the
// prompt of the last one.
struct CasoMalo {
    const char* nombre;
    const char* contenido;  // nullptr: the file is missing
    std::vector<std::string> titulos;
    const char* mensaje;  // of the last box
};

TEST_F(Procesador, FicherosMalformadosDejanElConjuntoComoAntes) {
    // In "bloques" the code A comes back after B has begun, so its second block counts as a
    // duplicate. In "pendiente" table T announces two field lines and the next format starts after
    // one; in "al_final" the file itself ends too early. These two share the prompt and differ in
    // the title, which tells the two checks apart.
    const std::vector<CasoMalo> casos = {
        {"falta", nullptr, {"Carga Formatos"}, "File not found"},
        {"bloques", "A|1|X|TXT|1|A|S\r\nB|1|Y|TXT|1|B|S\r\nA|2|Z|TXT|1\r\n", {"Error del Formato"},
         "Ya hay un formato con el mismo código"},
        {"pendiente", "A|TAB|T|1|2\r\nA|-|X|TXT|1\r\nB|1|Y|TXT|1\r\n", {"Preocesador Ficheros"},
         "La tablaTno ha sido cargado correctamente"},
        {"al_final", "A|1|X|TXT|1\r\nA|TAB|T|1|2\r\nA|-|X2|TXT|1\r\n", {"Procesador Ficheros"},
         "La tablaTno ha sido cargado correctamente"},
    };
    for (const CasoMalo& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new processor per case, so the state left by one failed load can't affect the next.
        p_ = rt::makeRef<recfmt::clsProcesadorFicheros>();
        cargar();
        const std::vector<std::string> antes = resumen(*p_);
        // Keeps the collection object itself, so that the identity check further down can tell a
        // restored collection from a new one with equal contents.
        const Col vista = p_->colFormatos();
        boxes_.boxes().clear();
        const Str f = c.contenido ? fichero(std::string(c.nombre) + ".txt", c.contenido) : ruta("no_existe.txt");
        EXPECT_FALSE(p_->booFormatos_Cargar(f));
        EXPECT_EQ(titulos(boxes_), c.titulos);
        ASSERT_FALSE(boxes_.boxes().empty());
        EXPECT_EQ(u8(boxes_.boxes().back().prompt), c.mensaje);
        // The set is the one before the load, in the collection callers hold.
        EXPECT_EQ(resumen(*p_), antes);
        EXPECT_EQ(p_->colFormatos().get(), vista.get());
        // No file is known as loaded, so nothing is written over one.
        boxes_.boxes().clear();
        // cargar had loaded formatos.txt without trouble, yet the failed load that followed also
        // makes the processor forget that path.
        EXPECT_FALSE(p_->booFicheroFor_GuardarCambios());
        ASSERT_EQ(titulos(boxes_), std::vector<std::string>{"Guardar Cambios"});
        EXPECT_EQ(u8(boxes_.boxes()[0].prompt),
                  "No se pueden guardar los cambios si no se ha cargado previamente el formato");
    }
}

TEST_F(Procesador, UnaTablaSinCamposAlFinalDeSuFormatoSeGuardaYSeCarga) {
    // The writer leaves a table without fields as a TAB line of no field
    // lines; such a table ends its format, or the file, without a message.
    for (const char* contenido : {"A|1|X|TXT|1|A|S\r\nA|TAB|Z|2|0\r\nB|1|Y|TXT|1|B|S\r\n",
                                  "A|1|X|TXT|1|A|S\r\nA|TAB|Z|2|0\r\n"}) {
        SCOPED_TRACE(contenido);
        p_ = rt::makeRef<recfmt::clsProcesadorFicheros>();
        ASSERT_TRUE(p_->booFormatos_Cargar(fichero("vacia.txt", contenido)));
        // Taken before the save, as the state that the reloaded copy must match.
        const std::vector<std::string> antes = resumen(*p_);
        EXPECT_EQ(antes.at(0), "A: X TAB:Z( )");
        ASSERT_TRUE(p_->booFicheroFor_GuardarCambios());
        auto otro = rt::makeRef<recfmt::clsProcesadorFicheros>();
        ASSERT_TRUE(otro->booFormatos_Cargar(ruta("vacia.txt")));
        EXPECT_EQ(resumen(*otro), antes);
        // The number of layout boxes is left open; what matters is that none has another title,
        // such as the one for an unfinished table.
        for (const auto& b : boxes_.boxes()) EXPECT_EQ(u8(b.title), "Longitud Inicial Campo") << u8(b.prompt);
        boxes_.boxes().clear();
    }
}

TEST_F(Procesador, GestionDelConjunto) {
    EXPECT_FALSE(p_->booAgregarFormato(u""));
    EXPECT_TRUE(boxes_.boxes().empty());
    // Codes are stored without outer blanks and in upper case: " a " becomes "A". That is why "b"
    // clashes with "B" three lines below.
    EXPECT_TRUE(p_->booAgregarFormato(u" a "));
    EXPECT_TRUE(p_->booAgregarFormato(u"B"));
    EXPECT_TRUE(p_->booAgregarFormato(u"C"));
    EXPECT_FALSE(p_->booAgregarFormato(u"b"));
    EXPECT_EQ(titulos(boxes_), std::vector<std::string>{"Error del Formato"});
    boxes_.boxes().clear();

    // Renaming onto a code in use: both boxes, nothing changes.
    EXPECT_FALSE(p_->booModificarFormato(u"A", u"b"));
    EXPECT_EQ(titulos(boxes_), (std::vector<std::string>{"Modificar Formato", "Error del Formato"}));
    EXPECT_EQ(u8(boxes_.boxes()[1].prompt), "El Formato b definido existe");
    EXPECT_EQ(u8(p_->strNombreFormato(1).toStr()), "A");
    boxes_.boxes().clear();
    // A rename keeps the format's place: the list reads Z, B, C and Z is not moved to the end.
    EXPECT_TRUE(p_->booModificarFormato(u"a", u" z "));
    auto lista = nueva();
    p_->ColeccionFormato(lista);
    EXPECT_EQ(textos(*lista), (std::vector<std::string>{"Z", "B", "C"}));
    // When the format to rename doesn't exist there is one box; the second one belongs to the case
    // where the new code is taken.
    EXPECT_FALSE(p_->booModificarFormato(u"NADA", u"Q"));
    EXPECT_EQ(titulos(boxes_), std::vector<std::string>{"Modificar Formato"});
    boxes_.boxes().clear();

    EXPECT_FALSE(p_->booBorrarFormato(u"X"));
    ASSERT_EQ(boxes_.boxes().size(), 1u);
    EXPECT_EQ(u8(boxes_.boxes()[0].prompt), "No existe X' en la Colección de Formatos");
    EXPECT_TRUE(p_->booBorrarFormato(u"b"));
    // Positions run from 1. After the deletion Z and C remain, so 0 and 3 lie just outside the
    // range and give an Empty variant without an error.
    EXPECT_TRUE(p_->strNombreFormato(0).IsEmpty());
    EXPECT_TRUE(p_->strNombreFormato(3).IsEmpty());
    EXPECT_EQ(u8(p_->strNombreFormato(2).toStr()), "C");
    boxes_.boxes().clear();

    EXPECT_EQ(p_->lngNumFilasTabla(u"", u"T"), 0);
    EXPECT_EQ(u8(boxes_.boxes().at(0).prompt), "Nombre de Formato vácio");
    // A code that isn't in the set answers 0 and shows a box, so the 0 alone doesn't tell a
    // missing format from a table without rows.
    EXPECT_EQ(p_->lngNumFilasTabla(u"NADA", u"T"), 0);
    EXPECT_EQ(u8(boxes_.boxes().at(1).title), "Número Filas Tabla ");
    boxes_.boxes().clear();

    // Field editing: a missing format is a plain box.
    EXPECT_FALSE(p_->booABM_Campo(u"NADA", u"", nueva(), false));
    ASSERT_EQ(boxes_.boxes().size(), 1u);
    EXPECT_EQ(boxes_.boxes()[0].style, ui::vbOKOnly);
    EXPECT_EQ(u8(boxes_.boxes()[0].prompt), "No se encuentra el formato 'NADA'");
}

TEST_F(Procesador, IdentificacionPorOrdenDeCarga) {
    cargar();
    // A record goes to the first format, in load order, whose defining fields match. Those are the
    // ones with S after the value, here TIPO with its fixed code.
    EXPECT_EQ(u8(p_->strFormato(kIni)), "INI");
    EXPECT_EQ(u8(p_->strFormato(kDat)), "DAT");
    EXPECT_EQ(u8(p_->strFormato(u"ZZZ")), "");
    auto d = nueva();
    // An old item shows that the collection is emptied even when no format takes the record.
    d->Add(rt::Variant(Str(u"viejo")));
    EXPECT_FALSE(p_->booFTO_COL(u"ZZZ", d));
    EXPECT_EQ(d->Count(), 0);
    ASSERT_TRUE(p_->booFTO_COL(kDat, d));
    EXPECT_EQ(u8(d->Item(d->Count()).toStr()), "ZZ");
    EXPECT_EQ(u8(d->Item(1).toStr()), "DAT");
    // Each row of a table is a nested collection with a place of its own in the list, so the two
    // LINEAS rows are items 2 and 3, between the plain fields.
    EXPECT_EQ(textos(*d->Item(2).objectAs<rt::Collection>()), (std::vector<std::string>{"A1", "001"}));
    EXPECT_EQ(textos(*d->Item(3).objectAs<rt::Collection>()), (std::vector<std::string>{"B2", "002"}));

    // A format without defining fields, loaded first, takes every record.
    ASSERT_TRUE(p_->booFormatos_Cargar(fichero("sombra.txt", std::string("ANY|1|X|TXT|3\r\n") + kFormatos)));
    EXPECT_EQ(u8(p_->strFormato(kIni)), "ANY");
    EXPECT_EQ(u8(p_->strFormato(u"ZZZ")), "ANY");
    // By name the later format is still reached.
    EXPECT_EQ(u8(p_->strFTO_ExtraerCampo(kIni, u"NOMBRE", u"", 0)), "");
    // The optional last argument names the format and skips identification. Without it ANY would
    // take the record, and ANY has no NOMBRE.
    Str ini = u"INI";
    EXPECT_EQ(u8(p_->strFTO_ExtraerCampo(kIni, u"NOMBRE", u"", 0, &ini)), "Juan      ");
}

// A caller that changes the set between records is followed at once: a
// format taken out, another put in its place, an item of another class.
TEST_F(Procesador, IdentificacionSigueAlConjuntoCambiado) {
    cargar();
    // This is the processor's own collection, not a copy, so the changes made below act on the
    // next identification.
    const Col formatos = p_->colFormatos();
    EXPECT_EQ(u8(p_->strFormato(kIni)), "INI");
    EXPECT_EQ(u8(p_->strFormato(kFir)), "FIR");
    // Holds the format while it is out of the set, so the same object can go back in.
    const rt::Variant ini = formatos->Item(u"INI");
    formatos->Remove(u"INI");
    EXPECT_EQ(u8(p_->strFormato(kIni)), "");
    EXPECT_EQ(u8(p_->strFormato(kDat)), "DAT");
    formatos->Remove(u"DAT");
    // The third argument of Add is the key to insert before. The set is now INI, FIR, and DAT
    // records find no format.
    formatos->Add(ini, u"INI", rt::Variant(Str(u"FIR")));
    EXPECT_EQ(u8(p_->strFormato(kIni)), "INI");
    EXPECT_EQ(u8(p_->strFormato(kDat)), "");
    EXPECT_EQ(u8(p_->strFormato(kFir)), "FIR");
    EXPECT_TRUE(boxes_.boxes().empty());

    // A collection in first place stops the search with one box, before INI is tried. Once it is
    // removed, identification works again with no new box.
    formatos->Add(rt::Variant(nueva()), u"OTRO", rt::Variant(Str(u"INI")));
    EXPECT_EQ(u8(p_->strFormato(kIni)), "");
    EXPECT_EQ(titulos(boxes_), (std::vector<std::string>{"objFormato"}));
    formatos->Remove(u"OTRO");
    EXPECT_EQ(u8(p_->strFormato(kFir)), "FIR");
    EXPECT_EQ(boxes_.boxes().size(), 1u);

    // A text among the formats fails only the records that reach it;
    // Nothing is passed over.
    formatos->Add(rt::Variant(Str(u"texto")), u"TEXTO", rt::Variant(), rt::Variant(Str(u"INI")));
    EXPECT_EQ(u8(p_->strFormato(kIni)), "INI");
    EXPECT_EQ(boxes_.boxes().size(), 1u);
    EXPECT_EQ(u8(p_->strFormato(kFir)), "");
    EXPECT_EQ(titulos(boxes_), (std::vector<std::string>{"objFormato", "objFormato"}));
    formatos->Remove(u"TEXTO");
    // Same place as the text had, but with a null object: the search goes on to FIR and the box
    // count stays at 2.
    formatos->Add(rt::Variant(nullptr), u"NADA", rt::Variant(), rt::Variant(Str(u"INI")));
    EXPECT_EQ(u8(p_->strFormato(kFir)), "FIR");
    EXPECT_EQ(boxes_.boxes().size(), 2u);
}

TEST_F(Procesador, ValoresDeCampos) {
    cargar();
    EXPECT_EQ(p_->lngFTO_ExtraerCampo(kIni, u"IMPORTE", u"", 0), 1234);
    // Raw currency counts ten-thousandths. The digits 00001234 read as 12.34 with a 1 as last
    // argument, as 1234 with a zero and as 1.234 through the decimal method: 123400, 12340000 and
    // 12340.
    EXPECT_EQ(p_->curFTO_ExtraerCampo(kIni, u"IMPORTE", u"", 0, rt::Currency::fromInt(1)).raw(), 123400);
    EXPECT_EQ(p_->curFTO_ExtraerCampo(kIni, u"IMPORTE", u"", 0, rt::Currency()).raw(), 12340000);
    EXPECT_EQ(p_->curFTO_ExtraerCampoDecimal(kIni, u"IMPORTE", u"", 0).raw(), 12340);
    // A record of no known format gives 0 in silence; a text field read as a number gives 0 with a
    // box.
    EXPECT_EQ(p_->lngFTO_ExtraerCampo(u"ZZZ", u"IMPORTE", u"", 0), 0);
    EXPECT_TRUE(boxes_.boxes().empty());
    EXPECT_EQ(p_->lngFTO_ExtraerCampo(kIni, u"NOMBRE", u"", 0), 0);
    EXPECT_EQ(titulos(boxes_), std::vector<std::string>{"FTO_ExtraerCampo"});

    struct Bandera { const char16_t* nombre; bool esperado; };
    // X and S mean true, whatever the case and the blanks around them; N and blanks mean false.
    for (const Bandera& b : {Bandera{u"X", true}, Bandera{u" s ", true}, Bandera{u"N", false}, Bandera{u"  ", false}}) {
        // Pads the flag to the ten characters of NOMBRE, so the amount stays in its columns and
        // the record keeps its 21 characters.
        Str r = Str(u"INI") + b.nombre + Str(10 - std::char_traits<char16_t>::length(b.nombre), u' ') + u"00000000";
        EXPECT_EQ(p_->booFTO_ExtraerCampo(r, u"NOMBRE", u"", 0), b.esperado) << u8(r);
    }

    Str r = kIni;
    // The value is written into the caller's string. A number is set to the right and filled with
    // zeros to the field width: "77" in eight places becomes 00000077.
    EXPECT_TRUE(p_->booFTO_AsignarValor(r, u"77", u"IMPORTE", u"", 0));
    EXPECT_EQ(u8(r), "INIJuan      00000077");
    Str dat = u"DAT";
    Str d = kDat;
    // Here the format is named and the row is 2, so the write starts after 3 + 5 + 2 characters:
    // 002 becomes 009 and the first row keeps its 001.
    EXPECT_TRUE(p_->booFTO_AsignarValor(d, u"9", u"VAL", u"LINEAS", 2, &dat));
    EXPECT_EQ(u8(d), "DATA1001B2009XYZZ");
    Str z = u"ZZZ";
    EXPECT_FALSE(p_->booFTO_AsignarValor(z, u"9", u"VAL", u"", 0));
}

TEST_F(Procesador, VariantesDeVerificacion) {
    cargar();
    // Letters in the last four places make IMPORTE invalid. TIPO is still right, so the record is
    // identified as INI.
    const Str malo = u"INIJuan      0000ABCD";
    // The finding of the wrong amount, as the format gives it.
    auto e = nueva();
    // The argument is output only in this method: its old text doesn't pick the format and is
    // replaced by the code found.
    Str codigo = u"basura";
    EXPECT_FALSE(p_->booFTO_Validar_Extendida(malo, e, codigo));
    EXPECT_EQ(u8(codigo), "INI");
    ASSERT_EQ(e->Count(), 1);
    // The finding is reused as the expected text below, so the cases compare the variants with
    // each other and don't depend on its wording.
    const std::string hallazgo = u8(e->Item(1).toStr());
    EXPECT_NE(hallazgo.find("IMPORTE"), std::string::npos) << hallazgo;

    const std::string ajeno = "El registro no pertenece a ninguno de los formatos posibles.";
    struct Caso {
        const char* nombre;
        std::function<bool(const Col&)> llamada;
        std::vector<std::string> textos;
    };
    // The variants differ in what they add. Most give just the finding; booFTO_VerificarRegistro
    // with a named format also adds the general message after it; an unknown record or name gives
    // the general message alone.
    const std::vector<Caso> casos = {
        {"Validar", [&](const Col& c) { return p_->booFTO_Validar(malo, c); }, {hallazgo}},
        {"VerificarRegistro", [&](const Col& c) { return p_->booVerificarRegistro(malo, c); }, {hallazgo}},
        {"Extendida con nombre",
         [&](const Col& c) {
             Str n = u"INI";
             return p_->booVerificarRegistro_Extendida(malo, c, n);
         },
         {hallazgo}},
        {"FTO_VerificarRegistro", [&](const Col& c) { return p_->booFTO_VerificarRegistro(malo, c, u"INI"); },
         {hallazgo, ajeno}},
        {"sin formato", [&](const Col& c) { return p_->booFTO_Validar(u"ZZZ", c); }, {ajeno}},
        {"FTO_VerificarRegistro sin formato",
         [&](const Col& c) { return p_->booFTO_VerificarRegistro(kIni, c, u"NADA"); }, {ajeno}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto errores = nueva();
        // Verification appends to the caller's collection, unlike booFTO_COL, which empties it
        // first. This item has to survive in front.
        errores->Add(rt::Variant(Str(u"previo")));
        EXPECT_FALSE(c.llamada(errores));
        std::vector<std::string> esperado = {"previo"};
        esperado.insert(esperado.end(), c.textos.begin(), c.textos.end());
        EXPECT_EQ(textos(*errores), esperado);
    }
    auto bien = nueva();
    // An empty name asks for identification, and the code found is written back into it.
    Str vacio;
    EXPECT_TRUE(p_->booVerificarRegistro_Extendida(kIni, bien, vacio));
    EXPECT_EQ(u8(vacio), "INI");
    EXPECT_EQ(bien->Count(), 0);
    Str nada = u"NADA";
    boxes_.boxes().clear();
    // A given name is used as it is. If it isn't in the set the check fails with a box that quotes
    // it, although the record would be identified as INI.
    EXPECT_FALSE(p_->booVerificarRegistro_Extendida(kIni, bien, nada));
    EXPECT_EQ(titulos(boxes_), std::vector<std::string>{"booVerificarRegistro_Extendida: 'NADA'"});
}

TEST_F(Procesador, CorreccionYGeneracion) {
    cargar();
    const Str defecto = p_->strMAVAC_FTO(u" ini ");
    // The default record has the full width of the format: 3 + 10 + 8.
    ASSERT_EQ(defecto.size(), 21u);
    EXPECT_EQ(u8(defecto.substr(0, 3)), "INI");
    auto mods = nueva();
    const Str corregido = p_->strCorregirErroresFormato(u"INIJuan      0000ABCD", u"INI", mods);
    // Only the faulty field takes its default. The amount starts at offset 13, so the first 13
    // characters stay and the rest comes from the default record.
    EXPECT_EQ(u8(corregido), u8(u"INIJuan      " + defecto.substr(13)));
    EXPECT_EQ(mods->Count(), 1);
    // A valid record comes back unchanged and adds nothing to the list, which still holds the one
    // entry of the call before.
    EXPECT_EQ(u8(p_->strCorregirErroresFormato(kIni, u"INI", mods)), u8(kIni));
    EXPECT_EQ(mods->Count(), 1);
    EXPECT_EQ(u8(p_->strCorregirErroresFormato(kIni, u"NADA", mods)), "");
    EXPECT_EQ(titulos(boxes_), std::vector<std::string>{"strCorregirErroresFormato"});
    boxes_.boxes().clear();

    // K_1, K_2 and K_3 carry the values of TIPO, NOMBRE and IMPORTE.
    auto datos = nueva();
    datos->Add(rt::Variant(Str(u"INI")), Str(u"K_1"));
    datos->Add(rt::Variant(Str(u"Ana")), Str(u"K_2"));
    datos->Add(rt::Variant(Str(u"15")), Str(u"K_3"));
    const Str mac = p_->strMAC_FTO(u"ini", datos);
    EXPECT_EQ(u8(p_->strFormato(mac)), "INI");
    // Text is padded on the right to its ten places, and the amount reads back as the number 15.
    EXPECT_EQ(u8(mac.substr(3, 10)), "Ana       ");
    EXPECT_EQ(p_->lngFTO_ExtraerCampo(mac, u"IMPORTE", u"", 0), 15);
    EXPECT_EQ(u8(p_->strGenerarRegistro(u"INI", datos)), u8(mac));
    EXPECT_EQ(u8(p_->strGenerarRegistroValDefecto(u"INI")), u8(defecto));
    EXPECT_EQ(titulos(boxes_), std::vector<std::string>{}) << u8(boxes_.boxes().empty() ? Str() : boxes_.boxes()[0].prompt);

    // Empty data: the message, also for a code that is not in the set.
    for (const Str& codigo : {Str(u"INI"), Str(u"nada")}) {
        boxes_.boxes().clear();
        // The check for data comes before the search for the format, so the unknown code gets this
        // message too, in upper case.
        EXPECT_EQ(u8(p_->strMAC_FTO(codigo, nueva())), "");
        ASSERT_EQ(titulos(boxes_), std::vector<std::string>{"Generar Registro"});
        EXPECT_EQ(u8(boxes_.boxes()[0].prompt),
                  "Intenta generar un registro del tipo '" + u8(rt::UCase(codigo)) + "' sin datos.");
    }
    boxes_.boxes().clear();
    // With data present the unknown code is noticed, and two boxes follow one another for the
    // single call.
    EXPECT_EQ(u8(p_->strCOL_FTO(u"nada", datos)), "");
    EXPECT_EQ(titulos(boxes_), (std::vector<std::string>{"strCOL_FTO", "Generar registro"}));
    EXPECT_EQ(u8(boxes_.boxes()[1].prompt), "No se encuentra el formato 'NADA'.");
}

TEST_F(Procesador, TextosDeValores) {
    // raw is the amount in ten-thousandths and dec the number of decimals wanted.
    struct Caso { int64_t raw; int16_t dec; const char16_t* sep; const char* esperado; };
    // Halves are rounded up: 1250 is 0.125 and gives 0,13. The sign stays on a value that rounds
    // to zero, as in -0,00 for -0.004. Past four decimals zeros are added, and with no decimals
    // the separator is still written: 9.9999 becomes "10#".
    const Caso casos[] = {
        {12345000, 2, u",", "1234,50"}, {-30000, 2, u".", "-3.00"}, {70000, 0, u",", "7,"},
        {1250, 2, u",", "0,13"},        {15000, 1, u"", "1.5"},      {-40, 2, u",", "-0,00"},
        {123456, 6, u",", "12,345600"}, {5, 4, u"'", "0'0005"},      {99999, 0, u"#", "10#"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(u8(p_->strCUR_FIC(rt::Currency::fromRaw(c.raw), c.dec, c.sep, true)), c.esperado) << c.raw;
    EXPECT_EQ(u8(p_->strCUR_FIC(rt::Currency::fromRaw(12345000), 2, u",", false)), "1234,50");
    EXPECT_EQ(u8(p_->strLNG_FIC(-42)), "-42");
    EXPECT_EQ(u8(p_->strLNG_FIC(0)), "0");
    EXPECT_EQ(u8(p_->strBOO_FIC_SN(true)) + u8(p_->strBOO_FIC_SN(false)), "SN");
    EXPECT_EQ(u8(p_->strBOO_FIC_X(true)), "X");
    EXPECT_EQ(u8(p_->strBOO_FIC_X(false)), " ");
    EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(Procesador, PartidorConSuCaja) {
    auto d = nueva();
    // Each part loses its outer blanks and tabs, and the list is filled up to the five items asked
    // for although the text holds three.
    EXPECT_TRUE(p_->booDescomponerRegistro(u" a |b\t|c", d, u"|", 5));
    EXPECT_EQ(textos(*d), (std::vector<std::string>{"a", "b", "c", "", ""}));
    // Without a collection to fill, both methods answer false and show the same box, one for each
    // call.
    EXPECT_FALSE(p_->booFSP_COL(u"a|b", Col(), u"|", 2));
    EXPECT_FALSE(p_->booDescomponerRegistro(u"a|b", Col(), u"|", 2));
    ASSERT_EQ(boxes_.boxes().size(), 2u);
    for (const auto& b : boxes_.boxes()) {
        EXPECT_EQ(u8(b.title), "FSP_COL");
        EXPECT_EQ(b.style, ui::vbInformation);
    }
}

TEST_F(Procesador, ListadoDeDatosSeDetieneEnLaLineaDesconocida) {
    cargar();
    const std::string lineas = rt::toAnsi(kIni) + "\r\n" + rt::toAnsi(kDat) + "\n\r\n   \r" + "ZZZ raro\r\n" +
                               rt::toAnsi(kFir) + "\r\n";
    auto c = nueva();
    p_->TratarFicheroDatos(fichero("datos.txt", lineas), c);
    // Two listed records of four items each. The FIR record after the unknown line is not read
    // into the listing.
    ASSERT_EQ(c->Count(), 8);
    const std::string regla(100, '-');
    EXPECT_EQ(u8(c->Item(1).toStr()), regla);
    EXPECT_EQ(u8(c->Item(2).toStr()), "    Formato: INI");
    EXPECT_EQ(u8(c->Item(3).toStr()), regla);
    EXPECT_EQ(textos(*c->Item(4).objectAs<rt::Collection>()), (std::vector<std::string>{"INI", "Juan      ", "00001234"}));
    EXPECT_EQ(u8(c->Item(6).toStr()), "    Formato: DAT");
    ASSERT_EQ(titulos(boxes_), std::vector<std::string>{"Tratamiento Datos"});
    EXPECT_EQ(u8(boxes_.boxes()[0].prompt),
              "La línea 5 no se puede descomponer con ninguno de los formatos posibles; el listado termina en ella.");

    boxes_.boxes().clear();
    // The same collection is passed again and ends with 12 items, not 20: the listing empties it
    // first. The last record has no line ending and still counts.
    p_->TratarFicheroDatos(fichero("bien.txt", rt::toAnsi(kIni + u"\r\n" + kDat + u"\r\n" + kFir)), c);
    EXPECT_EQ(c->Count(), 12);
    EXPECT_EQ(u8(c->Item(10).toStr()), "    Formato: FIR");
    EXPECT_TRUE(boxes_.boxes().empty());

    // A missing file also empties the collection, so no old listing is left behind the box.
    p_->TratarFicheroDatos(ruta("no_hay.txt"), c);
    EXPECT_EQ(c->Count(), 0);
    EXPECT_EQ(titulos(boxes_), std::vector<std::string>{"Tratamiento Datos"});
}

TEST_F(Procesador, FicheroDeTextoByteAByte) {
    auto l = nueva();
    l->Add(rt::Variant(Str(u"uno")));
    // The letter U+00F1 has to reach the file as the single byte F1.
    l->Add(rt::Variant(Str(u"dos \u00f1")));
    const Str f = ruta("lista.txt");
    EXPECT_TRUE(p_->booCOL_FTX(f, l));
    EXPECT_EQ(readAll(dir_.path() / "lista.txt"), "uno\r\ndos \xf1\r\n");
    // With the last argument true the line ending after the final line is left out; the endings
    // between lines stay.
    EXPECT_TRUE(p_->booCOL_FTX(f, l, true));
    EXPECT_EQ(readAll(dir_.path() / "lista.txt"), "uno\r\ndos \xf1");
    EXPECT_TRUE(p_->booGenerarFichero(f, l));
    EXPECT_EQ(readAll(dir_.path() / "lista.txt"), "uno\r\ndos \xf1\r\n");
    // An empty list still writes: the earlier contents are replaced by a file of zero bytes.
    EXPECT_TRUE(p_->booCOL_FTX(f, nueva()));
    EXPECT_EQ(readAll(dir_.path() / "lista.txt"), "");
    EXPECT_FALSE(p_->booCOL_FTX(ruta("no/hay/carpeta.txt"), l));
    EXPECT_EQ(titulos(boxes_), std::vector<std::string>{"COL_FXT"});
}

TEST_F(Procesador, UnFalloAlGuardarDejaElFicheroOriginal) {
    cargar();
    const std::string original = readAll(dir_.path() / "formatos.txt");
    // Changes the set so that a save would alter the file; otherwise comparing it with the
    // original would prove nothing.
    ASSERT_TRUE(p_->booAgregarFormato(u"NUEVO"));
    // Each step of a save happens once: the new file, its bytes, the rename.
    for (rt::faults::Op op : {rt::faults::Op::Open, rt::faults::Op::Write, rt::faults::Op::Rename}) {
        boxes_.boxes().clear();
        rt::faults::arm(op, 61);
        // The answer is kept and the fault disarmed before the checks, as these read files
        // themselves.
        const bool ok = p_->booFicheroFor_GuardarCambios();
        rt::faults::disarm();
        EXPECT_FALSE(ok) << static_cast<int>(op);
        EXPECT_EQ(readAll(dir_.path() / "formatos.txt"), original);
        EXPECT_EQ(titulos(boxes_), std::vector<std::string>{"COL_FXT"});
    }
    // The directory must hold nothing but the original, so a failed save also removes the new file
    // it had begun.
    std::vector<std::string> resto;
    for (const auto& e : std::filesystem::directory_iterator(dir_.path())) resto.push_back(e.path().filename());
    EXPECT_EQ(resto, std::vector<std::string>{"formatos.txt"});
    // With no fault armed the same processor can save, which shows that the failed attempts lost
    // neither the set nor its path.
    EXPECT_TRUE(p_->booFicheroFor_GuardarCambios());
    EXPECT_NE(readAll(dir_.path() / "formatos.txt"), original);
}

TEST_F(Procesador, InformeDeFormatoAFichero) {
    cargar();
    const Str f = ruta("informe.txt");
    // Earlier contents make it visible that an unknown format is refused before the output file is
    // opened.
    testsupport::writeFile(dir_.path() / "informe.txt", "previo");
    EXPECT_FALSE(p_->booFormato_A_Fichero(u"NADA", f));
    EXPECT_EQ(readAll(dir_.path() / "informe.txt"), "previo");
    EXPECT_EQ(titulos(boxes_), std::vector<std::string>{"Fichero de Formatos"});
    EXPECT_TRUE(p_->booFormato_A_Fichero(u" fir ", f));
    const std::string uno = readAll(dir_.path() / "informe.txt");
    EXPECT_NE(uno.find("TOTAL"), std::string::npos);
    EXPECT_EQ(uno.find("NOMBRE"), std::string::npos);
    EXPECT_TRUE(p_->booFormato_A_Fichero(u"", f));
    const std::string todos = readAll(dir_.path() / "informe.txt");
    // NOMBRE is in INI and TOTAL in FIR, so their positions show the load order.
    EXPECT_LT(todos.find("NOMBRE"), todos.find("TOTAL"));
    // The report of one format must appear word for word inside the report of the whole set.
    EXPECT_NE(todos.find(uno), std::string::npos);
}

TEST_F(Procesador, ListasDelConjunto) {
    cargar();
    auto t = nueva();
    p_->ListaTiposDeCampo(t);
    EXPECT_EQ(t->Count(), 14);
    auto d = nueva();
    EXPECT_TRUE(p_->booFormat_Con_Sin_Tabla(d));
    ASSERT_EQ(d->Count(), 3);
    // One entry per format, keyed by its code. Its TAB item holds the text "TAB" when the format
    // has a table, as DAT does.
    EXPECT_EQ(u8(d->Item(u"DAT").objectAs<rt::Collection>()->Item(u"TAB").toStr()), "TAB");
    EXPECT_EQ(u8(d->Item(u"INI").objectAs<rt::Collection>()->Item(u"TAB").toStr()), "");
    ASSERT_TRUE(p_->booAgregarFormato(u"VACIO"));
    // A format without items makes the answer false and gets no entry, so the count stays at
    // three.
    EXPECT_FALSE(p_->booFormat_Con_Sin_Tabla(d));
    EXPECT_EQ(d->Count(), 3);

    // Just a name is not enough for a field: the check refuses it without showing a box.
    auto v = nueva();
    v->Add(rt::Variant(Str(u"X")), Str(u"CPO_NOM"));
    EXPECT_FALSE(p_->booValidarCampo(v, nueva(), u"X"));
    EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(Procesador, ImportacionAFormatoPersonalizado) {
    // A has a type to convert (CENT), B one with no counterpart (NUM+-), T a table, which can't be
    // imported, and C nothing special.
    ASSERT_TRUE(p_->booFormatos_Cargar(fichero("importar.txt",
                                              "A|1|TIPO|TXT|1|A|S|Tipo de A|S\r\n"
                                              "A|2|IMPORTE|CENT|5||N|Importe|S\r\n"
                                              "B|1|TIPO|TXT|1|B|S\r\n"
                                              "B|2|SALDO|NUM+-|4\r\n"
                                              "T|1|TIPO|TXT|1|T|S\r\n"
                                              "T|TAB|FILAS|2|1\r\n"
                                              "T|-|X|TXT|1\r\n"
                                              "C|1|TIPO|TXT|1|C|S\r\n"
                                              "C|2|CUENTA|NUM|3\r\n")));
    boxes_.boxes().clear();
    auto f = rt::makeRef<recfmt::clsFPFichero>();
    // The answer is true although T is left out with a box; a skipped format doesn't count as a
    // failure here.
    ASSERT_TRUE(f->booImportarFormato(p_));
    std::vector<std::string> orden;
    for (int32_t i = 1; i <= f->colFormatos()->Count(); ++i)
        orden.push_back(u8(f->colFormatos()->Item(i).objectAs<SORVANTEK_RECFMT::_clsFPFormato>()->strNombre()));
    // The import goes from the last format to the first, which also explains why the box about T
    // comes before the one about B.
    EXPECT_EQ(orden, (std::vector<std::string>{"C", "B", "A"}));
    ASSERT_EQ(boxes_.boxes().size(), 2u);
    EXPECT_EQ(u8(boxes_.boxes()[0].prompt), "No se puede importar el formato 'T' ya que contiene tablas.");
    EXPECT_EQ(boxes_.boxes()[0].style, ui::vbOKOnly);
    EXPECT_EQ(u8(boxes_.boxes()[1].prompt),
              "Campo de tipo no convertible 'NUM+-' , se asume TEXTO.\r\n Formato: B\r\n Campo: SALDO");

    // Looks a field up by format code and field name, both used as collection keys.
    auto campo = [&](const Str& formato, const Str& nombre) {
        auto t = f->colFormatos()->Item(formato).objectAs<SORVANTEK_RECFMT::_clsFPFormato>();
        return t->colCampos()->Item(nombre).objectAs<SORVANTEK_RECFMT::_clsFPCampo>();
    };
    auto importe = campo(u"A", u"IMPORTE");
    EXPECT_EQ(u8(importe->strTipo()), "NUM");
    // TIPO takes position 1, so IMPORTE starts at 2. Positions count from 1.
    EXPECT_EQ(importe->lngPosicionInicial(), 2);
    EXPECT_EQ(importe->lnglongitud(), 5);
    EXPECT_EQ(importe->lngContador(), 2);
    EXPECT_TRUE(importe->booObligatorio());
    EXPECT_TRUE(importe->booModificable());
    EXPECT_EQ(u8(importe->strDescripcionCAS()), "Importe");
    EXPECT_EQ(u8(importe->strDescripcionEUS()), "@");
    auto tipo = campo(u"A", u"TIPO");
    // The S in the seventh column makes TIPO a key field, and a key field can't be modified.
    // IMPORTE has N there and can.
    EXPECT_TRUE(tipo->booClave());
    EXPECT_FALSE(tipo->booModificable());
    EXPECT_EQ(u8(tipo->strValorDefecto()), "A");
    EXPECT_EQ(u8(campo(u"B", u"SALDO")->strTipo()), "TXT");
    EXPECT_EQ(u8(campo(u"C", u"CUENTA")->strTipo()), "NUM");
    // The imported types identify their records.
    Str cual;
    auto v = nueva();
    // The record is A followed by five digits of IMPORTE, and the type found comes back in cual.
    EXPECT_TRUE(f->booRecuperarValoresRegistro(u"A00123", v, cual, false, true));
    EXPECT_EQ(u8(cual), "A");

    // By a list of positions and names, in its order; a type already in
    // the file is refused with its box and makes the answer false.
    auto g = rt::makeRef<recfmt::clsFPFichero>();
    auto lista = nueva();
    // An entry may be a name, in either case, or a position in the processor's set. Position 1 is
    // A, so the file receives C and then A.
    lista->Add(rt::Variant(Str(u"c")));
    lista->Add(rt::Variant(int32_t{1}));
    boxes_.boxes().clear();
    EXPECT_TRUE(g->booImportarFormato(p_, lista));
    EXPECT_EQ(g->colFormatos()->Count(), 2);
    EXPECT_EQ(u8(g->colFormatos()->Item(1).objectAs<SORVANTEK_RECFMT::_clsFPFormato>()->strNombre()), "C");
    EXPECT_TRUE(boxes_.boxes().empty());
    // Both types are there already: one box for each, and the file keeps its two formats.
    EXPECT_FALSE(g->booImportarFormato(p_, lista));
    EXPECT_EQ(g->colFormatos()->Count(), 2);
    EXPECT_EQ(titulos(boxes_), (std::vector<std::string>{"Importar Formato", "Importar Formato"}));
}

TEST(ProcesadorServidor, ClasesPorIdentificador) {
    // Declared first, so it is in place before the registration command runs and lasts until the
    // created objects are gone.
    testsupport::TempRegistry registry;
    // Both paths are quoted, as either may contain blanks.
    const std::string command = std::string("\"") + REGSVR_COMMAND + "\" \"" + RECFMT_SERVER_LIBRARY + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // From here the class is reached through its identifier alone, which works only if the command
    // above has registered the library.
    auto p = com::createObject<_clsProcesadorFicheros>(SORVANTEK_RECFMT::CLSID_clsProcesadorFicheros);
    ASSERT_TRUE(p);
    EXPECT_EQ(u8(p->strSeparador()), "|");
    auto d = rt::makeRef<rt::Collection>();
    EXPECT_TRUE(p->booDescomponerRegistro(u"A;B", d, u";", 25));
    // Two parts are filled up to the 25 items asked for, the same rule as in a direct call.
    EXPECT_EQ(d->Count(), 25);
    EXPECT_EQ(u8(d->Item(2).toStr()), "B");
    auto n = com::createObject<SORVANTEK_RECFMT::_clsInformeNota>(SORVANTEK_RECFMT::CLSID_clsInformeNota);
    ASSERT_TRUE(n);
    // The overload with an argument sets the value and the one without reads it back.
    n->lngError(2);
    EXPECT_EQ(n->lngError(), 2);
}

}  // namespace
