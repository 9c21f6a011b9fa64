// Custom formats: the INI file read and written key by key, record types
// identifying and reading records, fields bringing values to their width.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SORVANTEK_RECFMT.h"
#include "clsFPCampo.h"
#include "clsFPFichero.h"
#include "clsFPFormato.h"
#include <cstdlib>
#include "rt/faults.h"
#include "rt/text.h"
#include "testsupport/boxes.h"
#include "testsupport/files.h"
#include "testsupport/registry.h"

namespace {

using Str = std::u16string;
using SORVANTEK_RECFMT::_clsFPCampo;
using SORVANTEK_RECFMT::_clsFPFichero;
using SORVANTEK_RECFMT::_clsFPFormato;
using testsupport::readAll;

// Turns UTF-16 into UTF-8 so that streamed case labels, and the comparisons wrapped in it, can be
// read when an assertion fails.
std::string u8(const Str& s) { return rt::toUtf8(s); }

// Builds a field with its start counted from 1 and its length in characters. booImportable is set
// to true by hand, so a test wanting a hidden field turns it off afterwards. The counter defaults
// to 0, which keeps the field out of what booFTO_MAC returns.
rt::Ref<_clsFPCampo> campo(const Str& nombre, const Str& tipo, int32_t pos, int32_t lon, bool clave = false,
                           const Str& defecto = Str(), int32_t contador = 0) {
    auto c = rt::makeRef<recfmt::clsFPCampo>();
    c->strNombre(nombre);
    c->strTipo(tipo);
    c->lngPosicionInicial(pos);
    c->lnglongitud(lon);
    c->booClave(clave);
    c->strValorDefecto(defecto);
    c->lngContador(contador);
    c->booImportable(true);
    return c;
}

// Builds a record type in memory, without a file. GenerarDatosCalculados runs after the last field
// is added because it works from the fields present; a field added to the result later is not
// covered until it is called again.
rt::Ref<_clsFPFormato> formato(const Str& nombre, std::initializer_list<rt::Ref<_clsFPCampo>> campos) {
    auto f = rt::makeRef<recfmt::clsFPFormato>();
    f->strNombre(nombre);
    // The field's name is its key in the collection, the key by which the other helpers and the
    // code under test look it up.
    for (const auto& c : campos) f->colCampos()->Add(rt::Variant(c), c->strNombre());
    f->GenerarDatosCalculados();
    return f;
}

// Values of a record keyed by field name. An empty list stands for a record with no values, which
// is not the same as one whose values are empty strings.
rt::Ref<rt::Collection> valores(std::initializer_list<std::pair<Str, Str>> kv) {
    auto c = rt::makeRef<rt::Collection>();
    for (const auto& [k, v] : kv) c->Add(rt::Variant(v), k);
    return c;
}

// Reads the given keys in the given order, so two collections can be compared as plain vectors.
// Keys of the collection that are not asked for go unnoticed; tests that care also check Count.
std::vector<std::pair<Str, Str>> contenido(const rt::Collection& c, std::initializer_list<Str> claves) {
    std::vector<std::pair<Str, Str>> v;
    for (const auto& k : claves) {
        // The marker stays when Item fails inside rt::resume, so a missing key shows in the
        // comparison instead of ending the test, and cannot be taken for an empty value.
        Str valor = u"<falta>";
        rt::resume([&] { valor = c.Item(k).toStr(); });
        v.emplace_back(k, valor);
    }
    return v;
}

// A file of two record types as a caller's program would keep it.
const char* const kFichero =
    "[General]\r\n"
    "DES_CAS=Pagos\r\n"
    "DES_EUS=Ordainketak\r\n"
    "NUM_FORMATOS=2\r\n"
    "[Formato01]\r\n"
    "NOMBRE=CABECERA\r\n"
    "DES_CAS=Cabecera\r\n"
    "NUM_CAMPOS=2\r\n"
    "[Formato01_Campo01]\r\n"
    "NOMBRE=TIPO\r\n"
    "CLAVE=S\r\n"
    "TIPO=NUM\r\n"
    "P_INICIAL=1\r\n"
    "LONGITUD=2\r\n"
    "VDEF=007\r\n"
    "CONTADOR=1\r\n"
    "[Formato01_Campo02]\r\n"
    "NOMBRE=NOMBRE\r\n"
    "OBLIGATORIO=s\r\n"
    "TIPO=TXT\r\n"
    "P_INICIAL=3\r\n"
    "LONGITUD=5\r\n"
    "LMAX=40\r\n"
    "CONTADOR=2.6\r\n"
    "[Formato02]\r\n"
    "NOMBRE=DETALLE\r\n"
    "DES_EUS=Xehetasuna\r\n"
    "NUM_CAMPOS=1\r\n"
    "[Formato02_Campo01]\r\n"
    "NOMBRE=CLASE\r\n"
    "CLAVE=S\r\n"
    "TIPO=TXT\r\n"
    "P_INICIAL=1\r\n"
    "LONGITUD=3\r\n"
    "VDEF= abc\r\n"
    "IMPORTABLE=N\r\n"
    "MODIFICABLE=N\r\n"
    "TAG=t\r\n"
    "[Formato09]\r\n"
    "NOMBRE=SOBRANTE\r\n";

// kFichero loaded and saved into a new file, and after CABECERA is removed,
// saved over kFichero: keys present keep their place, missing ones follow
// their section's last key, sections left over stay.
const char* const kGuardadoNuevo =
    "[General]\r\n"
    "DES_CAS=Pagos\r\n"
    "DES_EUS=Ordainketak\r\n"
    "NUM_FORMATOS=2\r\n"
    "[Formato01]\r\n"
    "NOMBRE=CABECERA\r\n"
    "DES_CAS=Cabecera\r\n"
    "DES_EUS=@\r\n"
    "NUM_CAMPOS=2\r\n"
    "[Formato01_Campo01]\r\n"
    "NOMBRE=TIPO\r\n"
    "OBLIGATORIO=N\r\n"
    "CLAVE=S\r\n"
    "DES_CAS=\r\n"
    "DES_EUS=@\r\n"
    "TIPO=NUM\r\n"
    "P_INICIAL=1\r\n"
    "LONGITUD=2\r\n"
    "LMAX=0\r\n"
    "VDEF=7\r\n"
    "IMPORTABLE=S\r\n"
    "MODIFICABLE=S\r\n"
    "TAG=\r\n"
    "CONTADOR=1\r\n"
    "[Formato01_Campo02]\r\n"
    "NOMBRE=NOMBRE\r\n"
    "OBLIGATORIO=N\r\n"
    "CLAVE=N\r\n"
    "DES_CAS=\r\n"
    "DES_EUS=@\r\n"
    "TIPO=TXT\r\n"
    "P_INICIAL=3\r\n"
    "LONGITUD=5\r\n"
    "LMAX=40\r\n"
    "VDEF=\r\n"
    "IMPORTABLE=S\r\n"
    "MODIFICABLE=S\r\n"
    "TAG=\r\n"
    "CONTADOR=3\r\n"
    "[Formato02]\r\n"
    "NOMBRE=DETALLE\r\n"
    "DES_CAS=\r\n"
    "DES_EUS=Xehetasuna\r\n"
    "NUM_CAMPOS=1\r\n"
    "[Formato02_Campo01]\r\n"
    "NOMBRE=CLASE\r\n"
    "OBLIGATORIO=N\r\n"
    "CLAVE=S\r\n"
    "DES_CAS=\r\n"
    "DES_EUS=@\r\n"
    "TIPO=TXT\r\n"
    "P_INICIAL=1\r\n"
    "LONGITUD=3\r\n"
    "LMAX=0\r\n"
    "VDEF=ABC\r\n"
    "IMPORTABLE=N\r\n"
    "MODIFICABLE=N\r\n"
    "TAG=t\r\n"
    "CONTADOR=0\r\n";
// With CABECERA gone DETALLE is the first type, so its values go into [Formato01] and
// [Formato01_Campo01]. There VDEF and CONTADOR keep the places they had, while OBLIGATORIO,
// DES_CAS and the other keys the old section lacked come after CONTADOR. [Formato01_Campo02]
// belongs to no saved field now and keeps its raw text, CONTADOR=2.6 included.
const char* const kGuardadoEncima =
    "[General]\r\n"
    "DES_CAS=Pagos\r\n"
    "DES_EUS=Ordainketak\r\n"
    "NUM_FORMATOS=1\r\n"
    "[Formato01]\r\n"
    "NOMBRE=DETALLE\r\n"
    "DES_CAS=\r\n"
    "NUM_CAMPOS=1\r\n"
    "DES_EUS=Xehetasuna\r\n"
    "[Formato01_Campo01]\r\n"
    "NOMBRE=CLASE\r\n"
    "CLAVE=S\r\n"
    "TIPO=TXT\r\n"
    "P_INICIAL=1\r\n"
    "LONGITUD=3\r\n"
    "VDEF=ABC\r\n"
    "CONTADOR=0\r\n"
    "OBLIGATORIO=N\r\n"
    "DES_CAS=\r\n"
    "DES_EUS=@\r\n"
    "LMAX=0\r\n"
    "IMPORTABLE=N\r\n"
    "MODIFICABLE=N\r\n"
    "TAG=t\r\n"
    "[Formato01_Campo02]\r\n"
    "NOMBRE=NOMBRE\r\n"
    "OBLIGATORIO=s\r\n"
    "TIPO=TXT\r\n"
    "P_INICIAL=3\r\n"
    "LONGITUD=5\r\n"
    "LMAX=40\r\n"
    "CONTADOR=2.6\r\n"
    "[Formato02]\r\n"
    "NOMBRE=DETALLE\r\n"
    "DES_EUS=Xehetasuna\r\n"
    "NUM_CAMPOS=1\r\n"
    "[Formato02_Campo01]\r\n"
    "NOMBRE=CLASE\r\n"
    "CLAVE=S\r\n"
    "TIPO=TXT\r\n"
    "P_INICIAL=1\r\n"
    "LONGITUD=3\r\n"
    "VDEF= abc\r\n"
    "IMPORTABLE=N\r\n"
    "MODIFICABLE=N\r\n"
    "TAG=t\r\n"
    "[Formato09]\r\n"
    "NOMBRE=SOBRANTE\r\n";

// Each test gets its own directory, box recorder and empty fichero, since gtest builds the fixture
// anew for every TEST_F. Files and boxes do pile up within one test, which is why the tests clear
// the boxes before counting those of the next step.
class FormatoPersonalizado : public ::testing::Test {
protected:
    // Two views of the same directory: system() gives the path handed to the code under test,
    // host() the one the test itself reads with readAll.
    testsupport::SystemDir dir{"recfmt_fp"};
    // Takes the message boxes the code shows and keeps their title and prompt in order, so a test
    // can tell which level reported a failure and how many times.
    testsupport::RecordedBoxes boxes;
    rt::Ref<recfmt::clsFPFichero> fichero = rt::makeRef<recfmt::clsFPFichero>();

    // Writes the text under the fixture's directory and returns the path in the form booCargar
    // takes, so a file can be written and loaded in one expression.
    Str escribir(const std::string& nombre, const std::string& texto) {
        dir.write(nombre, texto);
        return dir.system(rt::fromUtf8(nombre));
    }
    // Looks a record type up by its key, whatever its case, in the types fichero holds now. A
    // later load or Remove changes what it finds.
    rt::Ref<_clsFPFormato> tipo(const Str& n) {
        return fichero->colFormatos()->Item(n).objectAs<_clsFPFormato>();
    }
    rt::Ref<_clsFPCampo> de(const rt::Ref<_clsFPFormato>& f, const Str& n) {
        return f->colCampos()->Item(n).objectAs<_clsFPCampo>();
    }
};

// Loads kFichero and checks each conversion once: present keys, missing keys with their defaults,
// and values that are normalised on the way in.
TEST_F(FormatoPersonalizado, CargaLasClavesConSusDefectos) {
    const Str ruta = escribir("pagos.ini", kFichero);
    ASSERT_TRUE(fichero->booCargar(ruta));
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(fichero->strFichero(), ruta);
    EXPECT_EQ(fichero->strDescripcionCAS(), u"Pagos");
    EXPECT_EQ(fichero->strDescripcionEUS(), u"Ordainketak");
    ASSERT_EQ(fichero->colFormatos()->Count(), 2);

    // The key is asked for in lower case although the file says CABECERA: names are matched
    // without regard to case.
    auto cab = tipo(u"cabecera");
    EXPECT_EQ(cab->lngNumero(), 1);
    EXPECT_EQ(cab->strDescripcionEUS(), u"@");  // missing key
    // The length is the last position any field reaches: NOMBRE starts at 3 and has 5 characters,
    // 3 + 5 - 1 = 7, beyond TIPO's end at 2.
    EXPECT_EQ(cab->lnglongitud(), 7);
    auto t = de(cab, u"TIPO");
    EXPECT_TRUE(t->booClave());
    EXPECT_FALSE(t->booObligatorio());
    EXPECT_TRUE(t->booImportable());   // missing IMPORTABLE
    EXPECT_TRUE(t->booModificable());  // missing MODIFICABLE
    EXPECT_EQ(t->strValorDefecto(), u"7");  // "007" as a key value
    // A missing LMAX loads as 0. An object that has not been loaded holds -1 instead, as the last
    // test of the file checks.
    EXPECT_EQ(t->lngLongitudMaxima(), 0);
    EXPECT_EQ(t->lngNumero(), 1);
    auto n = de(cab, u"NOMBRE");
    EXPECT_FALSE(n->booObligatorio());  // "s" is not "S"
    EXPECT_EQ(n->lngContador(), 3);      // the leading number, to the nearest
    EXPECT_EQ(n->lngLongitudMaxima(), 40);
    EXPECT_EQ(n->strDescripcionEUS(), u"@");

    auto det = tipo(u"DETALLE");
    EXPECT_EQ(det->lngNumero(), 2);
    auto clase = de(det, u"CLASE");
    // The file has " abc": a TXT key value loses its outer blanks and goes to upper case when
    // loaded, so later comparisons see one form only.
    EXPECT_EQ(clase->strValorDefecto(), u"ABC");
    EXPECT_FALSE(clase->booImportable());
    EXPECT_FALSE(clase->booModificable());
    EXPECT_EQ(clase->strTag(), u"t");
}

// A count of 0 is a valid file with no record types. A count that is missing, empty, not a number
// or not whole fails the load with one box, and no type is kept.
TEST_F(FormatoPersonalizado, NumeroDeFormatos) {
    struct {
        const char* general;
        bool ok;
        bool caja;
    } casos[] = {
        {"[General]\r\nNUM_FORMATOS=0\r\n", true, false},
        {"[General]\r\nDES_CAS=x\r\n", false, true},
        {"[General]\r\nNUM_FORMATOS=dos\r\n", false, true},
        {"[General]\r\nNUM_FORMATOS=\r\n", false, true},
        {"[General]\r\nNUM_FORMATOS=1.5\r\n", false, true},
    };
    for (const auto& c : casos) {
        boxes.boxes().clear();
        // A new object per case, so the empty collection and the empty strFichero are the result
        // of this load and not left from the case before.
        auto f = rt::makeRef<recfmt::clsFPFichero>();
        EXPECT_EQ(f->booCargar(escribir("n.ini", c.general)), c.ok) << c.general;
        EXPECT_EQ(f->colFormatos()->Count(), 0) << c.general;
        // ASSERT and not EXPECT, because the lines below index the first box.
        ASSERT_EQ(boxes.boxes().size(), c.caja ? 1u : 0u) << c.general;
        if (c.caja) {
            EXPECT_EQ(boxes.boxes()[0].title, u"Cargar Formato");
            EXPECT_EQ(boxes.boxes()[0].prompt, rt::standardDescription(13));
            EXPECT_EQ(f->strFichero(), u"");
        }
    }
    // A path to no file: the same conversion box.
    boxes.boxes().clear();
    EXPECT_FALSE(fichero->booCargar(dir.system(u"no_existe.ini")));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].title, u"Cargar Formato");
}

TEST_F(FormatoPersonalizado, UnNumeroDeSeccionesDesmesuradoFallaEnSeguida) {
    // Counts no file can hold are not walked number by number: a damaged or
    // hostile file would hold the caller for hours, box after box.
    const Str formatos = escribir("muchos.ini",
                                  "[General]\r\nNUM_FORMATOS=2147483647\r\n[Formato01]\r\nNOMBRE=A\r\n"
                                  "NUM_CAMPOS=1\r\n[Formato01_Campo01]\r\nNOMBRE=X\r\n");
    EXPECT_FALSE(fichero->booCargar(formatos));
    ASSERT_FALSE(boxes.boxes().empty());
    // The bound is loose on purpose of the check: what matters is that the number of boxes does
    // not grow with the count in the file. The last box must be the one that explains the count.
    EXPECT_LE(boxes.boxes().size(), 4u);
    EXPECT_EQ(boxes.boxes().back().title, u"Cargar Formato");
    EXPECT_EQ(boxes.boxes().back().prompt,
              u"El fichero no tiene las secciones de los 2147483647 formatos que indica NUM_FORMATOS.");
    // What could be read before the load gave up stays in the collection: type A with its field X.
    // The load still returns false and strFichero stays empty.
    EXPECT_EQ(tipo(u"A")->colCampos()->Count(), 1);
    EXPECT_EQ(fichero->strFichero(), u"");

    boxes.boxes().clear();
    auto f = rt::makeRef<recfmt::clsFPFormato>();
    // The same limit one level down. The second argument of a type's booCargar is its number,
    // which selects [Formato01]; its fields are then looked for in [Formato01_Campo01] and on.
    EXPECT_FALSE(f->booCargar(escribir("campos.ini",
                                       "[Formato01]\r\nNOMBRE=A\r\nNUM_CAMPOS=2000000000\r\n"
                                       "[Formato01_Campo01]\r\nNOMBRE=X\r\n"),
                              1));
    ASSERT_FALSE(boxes.boxes().empty());
    EXPECT_LE(boxes.boxes().size(), 4u);
    EXPECT_EQ(boxes.boxes().back().title, u"Cargar Formato Personalizado");
    EXPECT_EQ(boxes.boxes().back().prompt,
              u"El fichero no tiene las secciones de los 2000000000 campos que indica NUM_CAMPOS.");
    EXPECT_EQ(f->colCampos()->Item(u"X").objectAs<_clsFPCampo>()->strNombre(), u"X");
}

// A failure in one section costs that section and what contains it: a bad field drops the field, a
// bad type drops the type. The sections read without trouble stay loaded, yet the call returns
// false.
TEST_F(FormatoPersonalizado, UnaSeccionQueFallaDejaFueraSoloLoSuyo) {
    std::string texto = kFichero;
    // The first "NUM_CAMPOS=1" in kFichero is DETALLE's, as CABECERA has 2 fields, so CABECERA
    // remains intact. The 12 is the length of the text replaced and must follow it if it changes.
    texto.replace(texto.find("NUM_CAMPOS=1"), 12, "NUM_CAMPOS=uno");
    EXPECT_FALSE(fichero->booCargar(escribir("mal.ini", texto)));
    EXPECT_EQ(fichero->colFormatos()->Count(), 1);
    EXPECT_EQ(tipo(u"CABECERA")->colCampos()->Count(), 2);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].title, u"Cargar Formato Personalizado");
    // A failed load names no file a single field could be saved into.
    EXPECT_EQ(fichero->strFichero(), u"");
    boxes.boxes().clear();
    EXPECT_FALSE(fichero->booGuardarCampo(u"CABECERA", u"TIPO"));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].prompt, u"No se puede guardar un campo sin haber cargado antes el fichero.");

    // A field whose start does not convert: one box, 0 kept, field and type out.
    texto = kFichero;
    texto.replace(texto.find("P_INICIAL=3"), 11, "P_INICIAL=abc");
    boxes.boxes().clear();
    auto f = rt::makeRef<recfmt::clsFPFormato>();
    EXPECT_FALSE(f->booCargar(escribir("campo.ini", texto), 1));
    // TIPO was read before the bad field and remains. The single box below carries the field's
    // title: the type reports failure through its return value and adds no box of its own.
    EXPECT_EQ(f->colCampos()->Count(), 1);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].title, u"Cargar campo de formato personalizado");
    auto c = rt::makeRef<recfmt::clsFPCampo>();
    boxes.boxes().clear();
    // A field loaded on its own takes the section of its type and its number, which together give
    // [Formato01_Campo02].
    EXPECT_FALSE(c->booCargar(dir.system(u"campo.ini"), u"Formato01", 2));
    // The start that failed to convert stays at 0, and the reading goes on to the later keys, so
    // the length is still the 5 of the file.
    EXPECT_EQ(c->lngPosicionInicial(), 0);
    EXPECT_EQ(c->lnglongitud(), 5);
    EXPECT_EQ(boxes.boxes().size(), 1u);

    // The same name twice: the second one is left out with its box.
    texto = kFichero;
    // "cabecera" clashes with CABECERA because collection keys ignore case.
    texto.replace(texto.find("NOMBRE=DETALLE"), 14, "NOMBRE=cabecera");
    boxes.boxes().clear();
    EXPECT_FALSE(fichero->booCargar(escribir("dup.ini", texto)));
    // fichero still held CABECERA from the first load of this test. One type and one box show that
    // a load empties the collection first; otherwise CABECERA itself would clash too.
    EXPECT_EQ(fichero->colFormatos()->Count(), 1);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].prompt, rt::standardDescription(457));
}

// A round trip: load, save to a new path, load that with a second object, then save a shorter list
// over the original file.
TEST_F(FormatoPersonalizado, GuardarYVolverACargar) {
    const Str ruta = escribir("pagos.ini", kFichero);
    ASSERT_TRUE(fichero->booCargar(ruta));
    const Str copia = dir.system(u"copia.ini");
    ASSERT_TRUE(fichero->booGuardar(copia));
    const std::string escrito = readAll(dir.host("copia.ini"));
    // Key values normalised, every key written in its order.
    EXPECT_NE(escrito.find("[Formato01_Campo01]\r\nNOMBRE=TIPO\r\nOBLIGATORIO=N\r\nCLAVE=S\r\nDES_CAS=\r\n"
                           "DES_EUS=@\r\nTIPO=NUM\r\nP_INICIAL=1\r\nLONGITUD=2\r\nLMAX=0\r\nVDEF=7\r\n"
                           "IMPORTABLE=S\r\nMODIFICABLE=S\r\nTAG=\r\nCONTADOR=1\r\n"),
              std::string::npos)
        << escrito;
    EXPECT_NE(escrito.find("VDEF=ABC\r\n"), std::string::npos);
    // A separate object, so what is checked comes from the disk and not from the state of the one
    // that saved.
    auto otra = rt::makeRef<recfmt::clsFPFichero>();
    ASSERT_TRUE(otra->booCargar(copia));
    EXPECT_EQ(otra->colFormatos()->Count(), 2);

    // Saving fewer record types over the file keeps the leftover sections,
    // which the next load does not read.
    fichero->colFormatos()->Remove(rt::Variant(u"CABECERA"));
    ASSERT_TRUE(fichero->booGuardar(ruta));
    const std::string despues = readAll(dir.host("pagos.ini"));
    EXPECT_NE(despues.find("NUM_FORMATOS=1\r\n"), std::string::npos);
    EXPECT_NE(despues.find("[Formato02]"), std::string::npos);
    EXPECT_NE(despues.find("[Formato09]"), std::string::npos);
    ASSERT_TRUE(otra->booCargar(ruta));
    ASSERT_EQ(otra->colFormatos()->Count(), 1);
    // Section numbers come from the position in the collection. DETALLE was the second type and is
    // now read back from [Formato01].
    EXPECT_EQ(otra->colFormatos()->Item(1).objectAs<_clsFPFormato>()->strNombre(), u"DETALLE");
}

// booGuardar and booGuardarCampo must return false when a write is refused, at whichever key it
// happens.
TEST_F(FormatoPersonalizado, UnaEscrituraRechazadaEsUnFallo) {
    const Str ruta = escribir("pagos.ini", kFichero);
    ASSERT_TRUE(fichero->booCargar(ruta));
    const std::string antes = readAll(dir.host("pagos.ini"));
    // The disk refuses every write: the savers say so and the file stays.
    rt::faults::arm(rt::faults::Op::Write, 61, 0, rt::faults::always);
    EXPECT_FALSE(fichero->booGuardar(ruta));
    EXPECT_FALSE(fichero->booGuardarCampo(u"CABECERA", u"NOMBRE"));
    // The type's own booGuardar, called directly, has to report the refusal as well and not leave
    // it to the file's method.
    EXPECT_FALSE(tipo(u"CABECERA")->booGuardar(ruta, 1));
    rt::faults::disarm();
    EXPECT_EQ(readAll(dir.host("pagos.ini")), antes);
    // A write refused half-way through a save still fails the save.
    for (int despues : {0, 3, 10, 30}) {
        // The last number is how many writes go through before one is refused. Saving these two
        // types writes 53 keys, so each of the four values falls inside the save.
        rt::faults::arm(rt::faults::Op::Write, 61, despues);
        EXPECT_FALSE(fichero->booGuardar(dir.system(u"otro.ini"))) << despues;
        rt::faults::disarm();
    }
    // The failed saves leave the object usable: with the fault gone, the same call succeeds.
    EXPECT_TRUE(fichero->booGuardar(dir.system(u"otro.ini")));
}

// Compares whole files, so key order, line ends and untouched sections are all pinned. A change in
// the order in which keys are written needs both expected texts updated.
TEST_F(FormatoPersonalizado, GuardarEscribeLosBytesDeClaveEnClave) {
    const Str ruta = escribir("pagos.ini", kFichero);
    ASSERT_TRUE(fichero->booCargar(ruta));
    ASSERT_TRUE(fichero->booGuardar(dir.system(u"copia.ini")));
    EXPECT_EQ(readAll(dir.host("copia.ini")), kGuardadoNuevo);
    fichero->colFormatos()->Remove(rt::Variant(u"CABECERA"));
    ASSERT_TRUE(fichero->booGuardar(ruta));
    EXPECT_EQ(readAll(dir.host("pagos.ini")), kGuardadoEncima);
    EXPECT_TRUE(boxes.boxes().empty());
}

// A save writes the file once, at its end: a write refused at any key, or
// the file's replacement refused, leaves the file as it was and no other
// file beside it, with the box of the step that failed.
TEST_F(FormatoPersonalizado, UnaEscrituraRechazadaAMitadDejaElFicheroComoEstaba) {
    const Str ruta = escribir("pagos.ini", kFichero);
    ASSERT_TRUE(fichero->booCargar(ruta));
    const std::string antes = readAll(dir.host("pagos.ini"));
    // True when the directory holds pagos.ini and nothing else, which would show up a temporary
    // file left behind by a failed save. With a single name expected, the order of the listing
    // does not matter.
    const auto soloElFichero = [&] {
        std::vector<std::string> nombres;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) nombres.push_back(e.path().filename());
        return nombres == std::vector<std::string>{"pagos.ini"};
    };
    // The prompt expected when one key is refused. It names the key, its section and the file, so
    // each case proves exactly where the save stopped.
    const auto clave = [&](const Str& c, const Str& s) {
        return u"No se pudo escribir la clave " + c + u" de la secci\u00f3n " + s + u" en el fichero " + ruta;
    };
    struct Caso {
        rt::faults::Op op;
        int despues;
        Str titulo, texto;
    };
    // The counts follow the order of writing. General takes writes 0 to 2, so 3 is NOMBRE of
    // Formato01. That section takes 3 to 6 and its first field starts at 7, so 10 is the field's
    // fourth key, DES_CAS. Each field has 14 keys: the second takes 21 to 34, Formato02 35 to 38,
    // and its field 39 to 52, which makes 52 the last key, CONTADOR. A key added to any section
    // shifts these numbers.
    const std::vector<Caso> casos = {
        {rt::faults::Op::Write, 0, u"Guardar Formato", clave(u"DES_CAS", u"General")},
        {rt::faults::Op::Write, 3, u"Guardar Formato Personalizado", clave(u"NOMBRE", u"Formato01")},
        {rt::faults::Op::Write, 10, u"Guardar campo de formato personalizado", clave(u"DES_CAS", u"Formato01_Campo01")},
        {rt::faults::Op::Write, 52, u"Guardar campo de formato personalizado", clave(u"CONTADOR", u"Formato02_Campo01")},
        // Every key taken, the file itself is not replaced.
        {rt::faults::Op::Rename, 0, u"Guardar Formato", u"No se pudo escribir el fichero " + ruta},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.op) << " " << c.despues);
        boxes.boxes().clear();
        rt::faults::arm(c.op, 61, c.despues);
        // Only EXPECT is used between arm and disarm: a failed ASSERT would leave the test at
        // once, with the fault still armed.
        EXPECT_FALSE(fichero->booGuardar(ruta));
        rt::faults::disarm();
        EXPECT_EQ(readAll(dir.host("pagos.ini")), antes);
        EXPECT_TRUE(soloElFichero());
        // One box only, with the title of the level where the write failed. The levels above pass
        // the failure on without a box.
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].title, c.titulo);
        EXPECT_EQ(u8(boxes.boxes()[0].prompt), u8(c.texto));
    }
    // One field's keys too: all of them or none.
    de(tipo(u"CABECERA"), u"NOMBRE")->strDescripcionCAS(u"Nombre del pagador");
    boxes.boxes().clear();
    // Write 5 is the field's sixth key: NOMBRE, OBLIGATORIO, CLAVE, DES_CAS and DES_EUS go through
    // and TIPO is refused. The new DES_CAS was accepted by then, yet the file must not contain it.
    rt::faults::arm(rt::faults::Op::Write, 61, 5);
    EXPECT_FALSE(fichero->booGuardarCampo(u"CABECERA", u"NOMBRE"));
    rt::faults::disarm();
    EXPECT_EQ(readAll(dir.host("pagos.ini")), antes);
    EXPECT_TRUE(soloElFichero());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(u8(boxes.boxes()[0].prompt), u8(clave(u"TIPO", u"Formato01_Campo02")));
    // The changed description is still in the object after the failed save, so repeating the call
    // is enough to write it.
    ASSERT_TRUE(fichero->booGuardarCampo(u"CABECERA", u"NOMBRE"));
    EXPECT_NE(readAll(dir.host("pagos.ini")).find("DES_CAS=Nombre del pagador\r\n"), std::string::npos);
}

// A single field is saved into the section its type's position gives. That is only right while the
// collection has the same order as the file, and the call must refuse when it has not.
TEST_F(FormatoPersonalizado, GuardarUnCampoNoEscribeEnLaSeccionDeOtroFormato) {
    const Str ruta = escribir("pagos.ini", kFichero);
    ASSERT_TRUE(fichero->booCargar(ruta));
    de(tipo(u"CABECERA"), u"NOMBRE")->strDescripcionCAS(u"Nombre del pagador");
    ASSERT_TRUE(fichero->booGuardarCampo(u"CABECERA", u"NOMBRE"));
    const std::string texto = readAll(dir.host("pagos.ini"));
    const size_t desde = texto.find("[Formato01_Campo02]");
    ASSERT_NE(desde, std::string::npos);
    // Cuts out this one section, so a key found in a neighbouring section cannot satisfy the
    // checks. The cut ends before the line break that precedes the next header, which leaves the
    // section's last key without one.
    const std::string seccion = texto.substr(desde, texto.find("\r\n[", desde) - desde);
    // Present keys keep their place, missing ones join the section.
    EXPECT_NE(seccion.find("\r\nOBLIGATORIO=N\r\n"), std::string::npos) << seccion;
    EXPECT_NE(seccion.find("\r\nDES_CAS=Nombre del pagador\r\n"), std::string::npos) << seccion;
    EXPECT_NE(seccion.find("\r\nCONTADOR=3"), std::string::npos) << seccion;

    // The caller puts DETALLE first: its position now names CABECERA's section.
    auto cab = tipo(u"CABECERA");
    fichero->colFormatos()->Remove(rt::Variant(u"CABECERA"));
    fichero->colFormatos()->Add(rt::Variant(cab), Str(u"CABECERA"));
    const std::string antes = readAll(dir.host("pagos.ini"));
    boxes.boxes().clear();
    // DETALLE is in position 1 now, while [Formato01] in the file still describes CABECERA.
    // Writing CLASE there would overwrite TIPO in [Formato01_Campo01].
    EXPECT_FALSE(fichero->booGuardarCampo(u"DETALLE", u"CLASE"));
    EXPECT_EQ(readAll(dir.host("pagos.ini")), antes);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].title, u"Guadar Campo: 'CLASE' del Formato 'DETALLE'.");
    // The whole file saved, single fields go again.
    ASSERT_TRUE(fichero->booGuardar(ruta));
    ASSERT_TRUE(fichero->booGuardarCampo(u"DETALLE", u"CLASE"));
}

// booModificarCampo swaps the field of the same name for the caller's object, in the same
// position, and saves it to the file that was loaded.
TEST_F(FormatoPersonalizado, ModificarCampo) {
    const Str ruta = escribir("pagos.ini", kFichero);
    ASSERT_TRUE(fichero->booCargar(ruta));
    rt::Ref<_clsFPCampo> nuevo = campo(u"TIPO", u"NUM", 1, 3, true, u"9");
    ASSERT_TRUE(fichero->booModificarCampo(u"CABECERA", nuevo));
    auto cab = tipo(u"CABECERA");
    // The collection holds the caller's very object and not a copy, so later changes made through
    // nuevo are seen by the type.
    EXPECT_EQ(cab->colCampos()->Item(1).objectAs<_clsFPCampo>().get(), nuevo.get());
    EXPECT_EQ(cab->colCampos()->Count(), 2);
    // TIPO now covers 1 to 3, but NOMBRE still reaches 7, so the type's length does not change.
    EXPECT_EQ(cab->lnglongitud(), 7);
    auto otra = rt::makeRef<recfmt::clsFPFichero>();
    ASSERT_TRUE(otra->booCargar(ruta));
    // Read back from disk by another object: the new length was saved by booModificarCampo itself,
    // with no call to booGuardar.
    EXPECT_EQ(de(otra->colFormatos()->Item(1).objectAs<_clsFPFormato>(), u"TIPO")->lnglongitud(), 3);

    boxes.boxes().clear();
    EXPECT_FALSE(fichero->booModificarCampo(u"NINGUNO", nuevo));
    // Two boxes for a name not found: the first under the title of the operation, the second
    // saying which type, or below which field, is missing.
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].title, u"Modificar Campo");
    EXPECT_EQ(boxes.boxes()[1].prompt, u"No se pudo hallar el formato 'NINGUNO'.");
    boxes.boxes().clear();
    rt::Ref<_clsFPCampo> otro = campo(u"OTRO", u"TXT", 1, 1);
    EXPECT_FALSE(fichero->booModificarCampo(u"CABECERA", otro));
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[1].prompt, u"No se pudo encontrar el campo 'OTRO' del formato 'CABECERA'.");
}

// A record belongs to a type when its key fields hold that type's default values, compared in
// normalised form. The values handed back are the record's own characters, not normalised.
TEST_F(FormatoPersonalizado, IdentificarYLeerRegistros) {
    auto a = formato(u"A", {campo(u"CLAVE", u"NUM", 1, 3, true, u"01", 1), campo(u"DATO", u"TXT", 4, 4, false, u"", 2),
                            campo(u"LIBRE", u"TXT", 8, 2)});
    auto b = formato(u"B", {campo(u"CLAVE", u"NUM", 1, 3, true, u"1"), campo(u"OTRO", u"TXT", 4, 2)});
    // A type without key fields has nothing to identify it. SIN goes first in the collection to
    // show that it is passed over and does not claim every record.
    auto sin = formato(u"SIN", {campo(u"X", u"TXT", 1, 3)});
    fichero->colFormatos()->Add(rt::Variant(sin), Str(u"SIN"));
    fichero->colFormatos()->Add(rt::Variant(a), Str(u"A"));
    fichero->colFormatos()->Add(rt::Variant(b), Str(u"B"));
    // "1  ", "001" and " 1 " all come to "1" as NUM key values, as does A's default "01", so the
    // three records match.
    for (const char16_t* r : {u"1  DATOZZ", u"001DATOZZ", u" 1 DATOZZ"}) {
        EXPECT_TRUE(a->booIdentificarRegistro(r)) << u8(r);
        Str fmt;
        auto v = rt::makeRef<rt::Collection>();
        // Two record types match: the first in the file wins.
        ASSERT_TRUE(fichero->booFTO_MAC(r, v, fmt, false)) << u8(r);
        EXPECT_EQ(fmt, u"A");
        // booFTO_MAC names its values by the field's counter, K_1 and K_2. LIBRE has counter 0 and
        // is left out, hence two values and not three.
        EXPECT_EQ(v->Count(), 2);
        EXPECT_EQ(contenido(*v, {u"K_1", u"K_2"}),
                  (std::vector<std::pair<Str, Str>>{{u"K_1", rt::Left(r, 3)}, {u"K_2", u"DATO"}}));
    }
    EXPECT_FALSE(sin->booIdentificarRegistro(u"abc"));
    EXPECT_FALSE(a->booIdentificarRegistro(u"002DATO"));

    Str fmt;
    // Starts with an old value in the collection, to show that a record matching no type leaves
    // the caller's values alone.
    auto v = valores({{u"viejo", u"x"}});
    auto errores = rt::makeRef<rt::Collection>();
    EXPECT_FALSE(fichero->booRecuperarValoresRegistro(u"999", v, fmt, false, false, errores));
    EXPECT_EQ(fmt, u"");
    EXPECT_EQ(v->Count(), 1);
    ASSERT_EQ(errores->Count(), 1);
    EXPECT_EQ(errores->Item(1).toStr(), u"El registro no pertenece a ninguno de los formatos posibles");

    // By name, the record type not checked against the record.
    fmt = u"b";
    // Lower case "b" finds B. The record's "777" is not B's key value 1, but with the type given
    // by name its key is not compared, and the fields are cut by position: 1 to 3 and 4 to 5.
    ASSERT_TRUE(fichero->booRecuperarValoresRegistro(u"777XY", v, fmt, false));
    EXPECT_EQ(contenido(*v, {u"CLAVE", u"OTRO"}),
              (std::vector<std::pair<Str, Str>>{{u"CLAVE", u"777"}, {u"OTRO", u"XY"}}));
    boxes.boxes().clear();
    fmt = u"NADA";
    EXPECT_FALSE(fichero->booRecuperarValoresRegistro(u"777XY", v, fmt, false));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].title, u"Validar Registro");
}

TEST_F(FormatoPersonalizado, ValidarValores) {
    auto num = campo(u"NUM", u"NUM", 1, 3);
    num->booObligatorio(true);
    auto txt = campo(u"TXT", u"TXT", 4, 3);
    txt->booObligatorio(true);
    auto oculto = campo(u"OCULTO", u"NUM", 7, 1);
    oculto->booImportable(false);
    auto f = formato(u"F", {num, txt, oculto});
    // For a mandatory NUM field zero counts as empty, so "000" fails. "12a" counts as 12 and gets
    // only the message about its content, while "-5" gets both, one check not stopping the other.
    // For a TXT field only "" is empty: the three blanks in the third row pass.
    struct {
        const char16_t* num;
        const char16_t* txt;
        bool ok;
        std::vector<Str> mensajes;
    } casos[] = {
        {u"012", u"abc", true, {}},
        {u"000", u"abc", false, {u"Campo obligatorio vacío: 'NUM'."}},
        {u"", u"   ", false, {u"Campo obligatorio vacío: 'NUM'."}},
        {u"-5", u"x", false,
         {u"Campo obligatorio vacío: 'NUM'.", u"El campo 'NUM' es númerico, pero tiene contenido alfanumérico: '-5'."}},
        {u"12a", u"", false,
         {u"El campo 'NUM' es númerico, pero tiene contenido alfanumérico: '12a'.",
          u"Campo obligatorio vacío: 'TXT'."}},
    };
    for (const auto& c : casos) {
        auto errores = rt::makeRef<rt::Collection>();
        auto datos = valores({{u"NUM", c.num}, {u"TXT", c.txt}});
        EXPECT_EQ(f->booValidar(datos, errores, false, true), c.ok) << u8(c.num);
        std::vector<Str> m;
        for (const auto& e : *errores) m.push_back(e.toStr());
        // The messages must come in the order of the fields, and for one field the mandatory one
        // before the numeric one.
        EXPECT_EQ(m, c.mensajes) << u8(c.num);
        // Without mandatory messages the record fails all the same.
        auto sinMensajes = rt::makeRef<rt::Collection>();
        EXPECT_EQ(f->booValidar(datos, sinMensajes, false, false), c.ok);
    }
    EXPECT_TRUE(boxes.boxes().empty());
    // A non-importable field is checked only when asked; its value missing
    // fails the record with a box.
    EXPECT_FALSE(f->booValidar(valores({{u"NUM", u"1"}, {u"TXT", u"a"}}), rt::makeRef<rt::Collection>(), true, true));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].title, u"Validar Registro Tipo 'F'.");
}

TEST_F(FormatoPersonalizado, CamposYSuValorDeSalida) {
    auto dentro = campo(u"D", u"TXT", 5, 4);
    // Not being importable does not stop strExtraerValor, which goes by position and length alone.
    dentro->booImportable(false);
    // The field starts at 5 and the record has 4 characters: nothing to take, so the result is
    // empty. With 6 characters it gives the two that exist and does not fill up to 4.
    EXPECT_EQ(dentro->strExtraerValor(u"ABCD"), u"");
    EXPECT_EQ(dentro->strExtraerValor(u"ABCDEF"), u"EF");
    EXPECT_EQ(rt::makeRef<recfmt::clsFPCampo>()->strExtraerValor(u"ABCDEF"), u"");

    auto n = campo(u"IMPORTE", u"NUM", 1, 5);
    auto t = campo(u"NOMBRE", u"TXT", 6, 3);
    // A NUM value is filled with zeros on the left and, if too long, keeps its last digits:
    // "123456" in 5 gives "23456". A TXT value is filled with blanks on the right and keeps its
    // first characters: "ABCDE" in 3 gives "ABC". A nullptr means no value in the collection,
    // which gives a field of zeros or blanks and no box.
    struct {
        rt::Ref<_clsFPCampo> c;
        const char16_t* valor;
        const char16_t* salida;
        bool caja;
    } casos[] = {
        {n, u"42", u"00042", false}, {n, u"123456", u"23456", false}, {n, u"12a4", u"00012", true},
        {n, nullptr, u"00000", false}, {n, u" 7 ", u"00007", false}, {t, u"AB", u"AB ", false},
        {t, u"ABCDE", u"ABC", false},  {t, nullptr, u"   ", false},
    };
    for (const auto& c : casos) {
        boxes.boxes().clear();
        auto v = c.valor ? valores({{c.c->strNombre(), c.valor}}) : valores({});
        EXPECT_EQ(c.c->strObtenerValorSalida(v), c.salida) << u8(c.valor ? c.valor : u"(none)");
        ASSERT_EQ(boxes.boxes().size(), c.caja ? 1u : 0u);
        if (c.caja) {
            // Only the leading digits of "12a4" are used, and the box states the value before it
            // is filled up to "00012".
            EXPECT_EQ(boxes.boxes()[0].prompt,
                      u"Intenta asignar un valor no numérico '12a4' al campo 'IMPORTE'.\r\n"
                      u"El valor que será asignado será: '12'");
            EXPECT_EQ(boxes.boxes()[0].title, u"Fichero con Formato Personalizado");
        }
    }
    // Key values of each type.
    EXPECT_EQ(n->strValorClave(u"007"), u"7");
    // Blanks inside a number are dropped too and do not end it, so " 1 2" reads as 12.
    EXPECT_EQ(n->strValorClave(u" 1 2"), u"12");
    EXPECT_EQ(n->strValorClave(u"abc"), u"0");
    EXPECT_EQ(n->strValorClave(u""), u"0");
    EXPECT_EQ(n->strValorClave(u"-03"), u"-3");
    EXPECT_EQ(t->strValorClave(u" abc "), u"ABC");
    // A type other than NUM or TXT has no key value and gives an empty string.
    EXPECT_EQ(campo(u"X", u"FEC", 1, 1)->strValorClave(u"abc"), u"");

    // INT32_MAX + 1 does not fit in an int32_t, although the end after taking off 1 would. Such a
    // field reports 0 as its end. The ordinary case below is 6 + 3 - 1 = 8.
    auto grande = campo(u"G", u"TXT", INT32_MAX, 1);
    EXPECT_EQ(grande->lngPosicionFinal(), 0);
    EXPECT_EQ(t->lngPosicionFinal(), 8);
}

TEST_F(FormatoPersonalizado, GenerarRegistro) {
    auto f = formato(u"A", {campo(u"CLAVE", u"NUM", 1, 2, true, u"1"), campo(u"IMPORTE", u"NUM", 3, 4),
                            campo(u"NOMBRE", u"TXT", 7, 5)});
    fichero->colFormatos()->Add(rt::Variant(f), Str(u"A"));
    // The type's name is accepted with blanks and in lower case. CLAVE gives "01", IMPORTE has no
    // value and gives "0000", and NOMBRE gives "Ana" with two blanks, in all the 11 characters of
    // the type.
    EXPECT_EQ(fichero->strGenerarRegistro(u" a ", valores({{u"CLAVE", u"1"}, {u"NOMBRE", u"Ana"}})),
              u"010000Ana  ");
    EXPECT_TRUE(boxes.boxes().empty());
    // A field starting beyond the record's end.
    f->colCampos()->Add(rt::Variant(campo(u"LEJOS", u"TXT", 40, 2)), Str(u"LEJOS"));
    EXPECT_EQ(fichero->strGenerarRegistro(u"A", valores({})), u"");
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].title, u"Generar Registro");
    boxes.boxes().clear();
    EXPECT_EQ(fichero->strGenerarRegistro(u"Z", valores({})), u"");
    EXPECT_EQ(boxes.boxes().size(), 1u);
}

TEST_F(FormatoPersonalizado, FilasDeRejilla) {
    // Start 3, length 4 and counter 2 differ, so a column in the wrong place shows in the
    // comparison below.
    auto c = campo(u"N", u"NUM", 3, 4, true, u"5", 2);
    c->booImportable(false);
    auto f = formato(u"F", {campo(u"A", u"TXT", 1, 2), c});
    auto filas = rt::makeRef<rt::Collection>();
    // A row already in the caller's collection: the new rows are added after it and it is not
    // cleared.
    filas->Add(rt::Variant(u"antes"));
    fichero->colFormatos()->Add(rt::Variant(f), Str(u"F"));
    fichero->ObtenerDatosFormato(u"F", filas);
    ASSERT_EQ(filas->Count(), 3);
    // Row 1 is the caller's, row 2 the field A, row 3 the field N, the one set as not importable.
    auto fila = filas->Item(3).objectAs<rt::Collection>();
    ASSERT_EQ(fila->Count(), 13);
    std::vector<Str> v;
    for (const auto& x : *fila) v.push_back(x.toStr());
    // Each column is compared as text, so numbers and booleans appear as toStr gives them, here
    // "Falso" and "Verdadero". The 6 after the start is the field's end, 3 + 4 - 1. The order of
    // the columns is part of what callers get.
    EXPECT_EQ(v, (std::vector<Str>{u"F", u"2", u"3", u"6", u"4", u"NUM", u"5", u"N", u"", u"Falso", u"Verdadero", u"4",
                                   u"IMPORTACION_OCULTO"}));
    boxes.boxes().clear();
    // An unknown type adds no row and shows one box.
    fichero->ObtenerDatosFormato(u"NO", filas);
    EXPECT_EQ(filas->Count(), 3);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].title, u"Obtener datos Formato");
}

TEST_F(FormatoPersonalizado, ObjetosAjenosEnLasColecciones) {
    // A caller's collection holding something that is no record type or
    // field: boxes and failures, never a crash.
    fichero->colFormatos()->Add(rt::Variant(u"texto"), Str(u"X"));
    fichero->colFormatos()->Add(rt::Variant(rt::makeRef<rt::Collection>()), Str(u"Y"));
    Str fmt;
    EXPECT_FALSE(fichero->booFTO_MAC(u"123", rt::makeRef<rt::Collection>(), fmt, false));
    EXPECT_FALSE(fichero->booGuardar(dir.system(u"x.ini")));
    EXPECT_EQ(fichero->strGenerarRegistro(u"X", valores({})), u"");
    auto f = formato(u"F", {});
    f->colCampos()->Add(rt::Variant(int32_t(5)), Str(u"N"));
    // Has to come back normally with a number among the fields; an error escaping from it would
    // end the test here.
    f->GenerarDatosCalculados();
    EXPECT_FALSE(f->booIdentificarRegistro(u"x"));
    // Only asks that something was reported. How many boxes these calls show is left open.
    EXPECT_FALSE(boxes.boxes().empty());
}

// Registers the server library and creates the three classes by CLSID, so they are reached only
// through their interfaces. It is a plain TEST because it needs neither the fixture's directory
// nor its box recorder.
TEST(FormatoPersonalizadoServidor, ClasesPorIdentificador) {
    // Declared before the registration command runs and kept until the end of the test, so that
    // the registration and the createObject calls below use the same registry.
    testsupport::TempRegistry registry;
    // Both paths are quoted, so the shell keeps each one whole if it contains blanks.
    const std::string command = std::string("\"") + REGSVR_COMMAND + "\" \"" + RECFMT_SERVER_LIBRARY + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    auto f = com::createObject<_clsFPFichero>(SORVANTEK_RECFMT::CLSID_clsFPFichero);
    auto t = com::createObject<_clsFPFormato>(SORVANTEK_RECFMT::CLSID_clsFPFormato);
    auto c = com::createObject<_clsFPCampo>(SORVANTEK_RECFMT::CLSID_clsFPCampo);
    ASSERT_TRUE(f && t && c);
    // The defaults of an object nobody has loaded: type TXT, -1 as the longest length and "@" as
    // the second description.
    EXPECT_EQ(c->strTipo(), u"TXT");
    EXPECT_EQ(c->lngLongitudMaxima(), -1);
    EXPECT_EQ(c->strDescripcionEUS(), u"@");
    c->strNombre(u"CLAVE");
    c->strTipo(u"NUM");
    c->lngPosicionInicial(1);
    c->lnglongitud(2);
    c->booClave(true);
    c->strValorDefecto(u"5");
    t->strNombre(u"T");
    t->colCampos()->Add(rt::Variant(c), Str(u"CLAVE"));
    f->colFormatos()->Add(rt::Variant(t), Str(u"T"));
    // The type was filled by hand and not by a load, so the calculated data has to be generated
    // before records are read. Calling it on the file object covers the types it holds.
    f->GenerarDatosCalculados();
    Str fmt;
    auto v = rt::makeRef<rt::Collection>();
    // fmt goes in empty and comes back with the type found. "05" matches the default "5" as a NUM
    // key, while the value returned keeps its zero.
    ASSERT_TRUE(f->booRecuperarValoresRegistro(u"05", v, fmt, false, true));
    EXPECT_EQ(fmt, u"T");
    EXPECT_EQ(v->Item(u"CLAVE").toStr(), u"05");
}

}  // namespace
