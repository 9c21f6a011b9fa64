// The file processor's INI and path functions, the brace list and the
// multi-file container, byte for byte and against hostile containers.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "recfmt/Q_FICHEROS_ESPECIALES.h"
#include "recfmt/ZEV_FIC.h"
#include "recfmt/ZEV_FINI.h"
#include "recfmt/clsFicheroMultiple.h"
#include "rt/app.h"
#include "rt/faults.h"
#include "rt/text.h"
#include "testsupport/boxes.h"
#include "testsupport/files.h"

namespace {

using Str = std::u16string;
using testsupport::readAll;
namespace fs = std::filesystem;

std::string u8(const Str& s) { return rt::toUtf8(s); }

// Repeatable data, so a test can build the expected bytes again instead of keeping them. The i >>
// 8 term matters: i * 131 alone repeats every 256 bytes. With seed 1, byte 0 is 7 and byte 256 is
// 8, so a block that is repeated or out of place shows up in the comparison.
std::string bytesOf(size_t n, unsigned seed) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + seed * 7 + (i >> 8)) & 0xFF);
    return s;
}

// ---- ZEV_FINI ------------------------------------------------------------

TEST(IniFunciones, LecturaConDefecto) {
    testsupport::SystemDir dir("recfmt_ini");
    dir.write("a.ini",
              "[General]\r\nVacia=\r\nBlancos=   con blancos   \r\nLarga=" + std::string(300, 'x') +
                  "\r\nNUM_FORMATOS=3\r\n");
    // system() gives a path in the form the program takes, with "\" between folders; host() gives
    // the same place for the test's own file calls.
    const Str ini = dir.system(u"a.ini");
    testsupport::RecordedBoxes boxes;
    struct Caso {
        const char16_t* seccion;
        const char16_t* clave;
        const char16_t* defecto;
        Str esperado;
    } casos[] = {
        {u"General", u"Vacia", u"@", u""},                     // present and empty: not the default
        {u"General", u"Falta", u"TXT", u"TXT"},                // missing: the default
        {u"General", u"Falta", u"", u""},                      //
        {u"General", u"Blancos", u"", u"con blancos"},         // trimmed
        {u"general", u"num_formatos", u"0", u"3"},             // names without case
        {u"Otra", u"NUM_FORMATOS", u"0", u"0"},                // missing section
        {u"General", u"Larga", u"", Str(255, u'x')},           // cut to 255
    };
    for (const auto& c : casos)
        EXPECT_EQ(ZEV_FINI::strLeerValorINI(ini, c.seccion, c.clave, c.defecto), c.esperado) << u8(c.clave);
    EXPECT_EQ(ZEV_FINI::strLeerValorINI(dir.system(u"no_existe.ini"), u"General", u"X", u"d"), u"d");
    // A missing key, section or file is answered with the default and is not told to the user.
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(IniFunciones, EscrituraCreaElFichero) {
    testsupport::SystemDir dir("recfmt_ini");
    const Str ini = dir.system(u"nuevo.ini");
    EXPECT_TRUE(ZEV_FINI::EscribirValorINI(ini, u"Formato01", u"CODIGO", u"01"));
    // The whole file is compared: the section and key are written with CR LF line ends, and
    // nothing else is put in, not even a blank line.
    EXPECT_EQ(readAll(dir.host("nuevo.ini")), "[Formato01]\r\nCODIGO=01\r\n");
    // Section and key are given in another case, so this must replace the value written before and
    // not add a second key beside it; reading with the first spelling then gives 02.
    EXPECT_TRUE(ZEV_FINI::EscribirValorINI(ini, u"formato01", u"codigo", u"02"));
    EXPECT_EQ(ZEV_FINI::strLeerValorINI(ini, u"Formato01", u"CODIGO", u""), u"02");
    // A write the platform refuses is told to the caller.
    EXPECT_FALSE(ZEV_FINI::EscribirValorINI(ini, u"Formato01", u"CODIGO", u"a\r\nb=c"));
    // The refused value held a line break, which in the file would have begun a second key, b. The
    // former value must still be there.
    EXPECT_EQ(ZEV_FINI::strLeerValorINI(ini, u"Formato01", u"CODIGO", u""), u"02");
}

// ---- ZEV_FIC -------------------------------------------------------------

TEST(ExtraerNombreFichero, Casos) {
    // Blanks are taken off the path's ends and again off the name: "  nombre con blancos.txt "
    // after the last "\" loses its outer blanks and keeps the inner ones. A path that ends in "\"
    // has an empty name.
    struct {
        const char16_t* ruta;
        const char16_t* nombre;
    } casos[] = {
        {u"C:\\DATOS\\SUB\\fichero.txt", u"fichero.txt"},
        {u"fichero.txt", u"fichero.txt"},
        {u"  fichero.txt  ", u"fichero.txt"},
        {u"C:\\DATOS\\", u""},
        {u" C:\\DATOS\\  nombre con blancos.txt ", u"nombre con blancos.txt"},
        {u"C:/DATOS/f.txt", u"C:/DATOS/f.txt"},  // only "\" separates
        {u"", u""},
    };
    for (const auto& c : casos) EXPECT_EQ(ZEV_FIC::strExtraerNombreFichero(c.ruta), c.nombre) << u8(c.ruta);
}

// ---- The brace list --------------------------------------------------------

Str componer(std::initializer_list<rt::Variant> items) {
    // Items go in as variants so that a number and texts can stand in one list, as in a
    // container's header, where the size comes first.
    rt::Collection c;
    for (const auto& v : items) c.Add(v);
    return Q_FICHEROS_ESPECIALES::strComponerRegistroLlaves(c);
}

std::vector<Str> descomponer(const Str& texto) {
    rt::Collection c;
    // An item put in beforehand must be gone afterwards: the call replaces what the collection
    // holds. For the inputs that yield nothing, the expected empty list proves it.
    c.Add(rt::Variant(u"viejo"));
    EXPECT_TRUE(Q_FICHEROS_ESPECIALES::booDescomponerRegistroLlaves(texto, c));
    std::vector<Str> v;
    for (const auto& x : c) v.push_back(x.toStr());
    return v;
}

TEST(ListaLlaves, Componer) {
    EXPECT_EQ(componer({u" a ", u"b", u""}), u"{a},{b},{}");
    EXPECT_EQ(componer({rt::Variant(int32_t(1234)), u"datos.txt", u"copia"}), u"{1234},{datos.txt},{copia}");
    EXPECT_EQ(componer({}), u"");
    // Commas and braces inside an item are written as they are, with no escape. The first item
    // reads back whole, as the cases of Descomponer show, but an item with a "}" inside would be
    // cut there.
    EXPECT_EQ(componer({u"a,b", u"{c"}), u"{a,b},{{c}");
}

TEST(ListaLlaves, Descomponer) {
    using V = std::vector<Str>;
    EXPECT_EQ(descomponer(u"{a},{b},{}"), (V{u"a", u"b", u""}));
    // Blanks between a closing brace and the comma, and after the comma, do not end the list.
    EXPECT_EQ(descomponer(u"{a} , {b}"), (V{u"a", u"b"}));
    EXPECT_EQ(descomponer(u"{ a },{ b }"), (V{u"a", u"b"}));
    // Without a comma after the closing brace the reading stops, and the items found so far are
    // kept.
    EXPECT_EQ(descomponer(u"{a}{b}"), (V{u"a"}));
    EXPECT_EQ(descomponer(u"{a,b}"), (V{u"a,b"}));
    // An item that is never closed is dropped, and the call still answers true.
    EXPECT_EQ(descomponer(u"{a"), (V{}));
    EXPECT_EQ(descomponer(u"{{a}"), (V{u"{a"}));
    // The first "}" closes the item; the "b}" after it is not a comma, so nothing more is read.
    EXPECT_EQ(descomponer(u"{a}b}"), (V{u"a"}));
    // Text before the first brace is skipped and a line end after the last item does no harm, so a
    // line can be passed with its CR LF.
    EXPECT_EQ(descomponer(u"basura{x},{y}\r\n"), (V{u"x", u"y"}));
    EXPECT_EQ(descomponer(u""), (V{}));
}

// ---- The container -------------------------------------------------------

class Contenedor : public ::testing::Test {
protected:
    // Declared first and so destroyed last: the container object is gone before the directory its
    // file lives in.
    testsupport::SystemDir dir{"recfmt_multi"};
    testsupport::RecordedBoxes boxes;
    recfmt::clsFicheroMultiple multi;

    // EXPECT and not ASSERT inside this helper and the next ones: a fatal assertion returns
    // without a value, which a function that answers something cannot do. A failure here therefore
    // does not stop the test.
    Str crear(const std::string& nombre = "caja.mf") {
        Str ruta = dir.system(rt::fromUtf8(nombre));
        EXPECT_TRUE(multi.booCrear(ruta));
        return ruta;
    }
    // Writes the file and answers its path in the program's form, so the call can stand as an
    // argument of booAgregarFichero.
    Str fichero(const std::string& nombre, const std::string& bytes) {
        dir.write(nombre, bytes);
        return dir.system(rt::fromUtf8(nombre));
    }
    // booExtraerFichero takes its arguments by reference and can write to them. Here they are
    // copies, so a literal can be passed; a test that wants to see the folder come back calls the
    // method itself.
    bool extraer(int32_t n, Str carpeta, Str nuevo = Str()) { return multi.booExtraerFichero(n, carpeta, nuevo); }
};

TEST_F(Contenedor, PrimeraEntradaByteAByte) {
    crear();
    const std::string datos = bytesOf(1234, 1);
    ASSERT_TRUE(multi.booAgregarFichero(fichero("datos.txt", datos), u"copia"));
    // An entry is nine digits, a blank, the brace list with CR LF, then the data. The digits count
    // the list and its line end: "{1234},{datos.txt},{copia}" has 26 characters, and 2 more make
    // 28.
    EXPECT_EQ(readAll(dir.host("caja.mf")), "000000028 {1234},{datos.txt},{copia}\r\n" + datos);
    ASSERT_EQ(multi.lngItemNumero(), 1);
    EXPECT_EQ(multi.strItemNombre(1), u"datos.txt");
    EXPECT_EQ(multi.strItemDescripcion(1), u"copia");
    EXPECT_EQ(multi.lngItemTamaño(1), 1234);
    // Positions count from 1: 10 characters of length and blank, plus the 28 of the header, put
    // the first data byte at 39.
    EXPECT_EQ(multi.lngItemPosicion(1), 39);

    // The second entry starts after the first one's data and its own header.
    ASSERT_TRUE(multi.booAgregarFichero(fichero("otro.bin", "12345"), u"  con blancos  "));
    const int32_t l = static_cast<int32_t>(std::string("{5},{otro.bin},{con blancos}").size()) + 2;
    // The list has 28 characters, so l is 30 and the position is 39 + 1234 + 10 + 30 = 1313. The
    // description counts without its outer blanks, since it is trimmed before it is written.
    EXPECT_EQ(multi.lngItemPosicion(2), 39 + 1234 + 10 + l);
    EXPECT_EQ(multi.strItemDescripcion(2), u"con blancos");

    // Outside the index: empty, no box.
    EXPECT_EQ(multi.strItemNombre(0), u"");
    EXPECT_EQ(multi.lngItemTamaño(3), 0);
    EXPECT_TRUE(boxes.boxes().empty());

    // A fresh object reads the same index back.
    recfmt::clsFicheroMultiple otro;
    ASSERT_TRUE(otro.booAbrir(dir.system(u"caja.mf")));
    EXPECT_EQ(otro.lngItemNumero(), 2);
    EXPECT_EQ(otro.strItemNombre(2), u"otro.bin");
}

TEST_F(Contenedor, TamanosEnLosBordesDeBloque) {
    crear();
    // One under, exactly and one over 5000 and 10000, where a copy done in blocks of 5000 is
    // easiest to get wrong; 25000 ends on an edge as well, and 0 must still give an entry of its
    // own.
    const size_t tamanos[] = {0, 1, 4999, 5000, 5001, 9999, 10000, 10001, 25000};
    for (size_t t : tamanos) {
        std::string nombre = "f" + std::to_string(t) + ".bin";
        ASSERT_TRUE(multi.booAgregarFichero(fichero(nombre, bytesOf(t, static_cast<unsigned>(t))), u"d"));
    }
    fs::create_directory(dir.path() / "salida");
    // Number 0 asks for all the entries, each under its stored name.
    ASSERT_TRUE(extraer(0, dir.system(u"salida")));
    for (size_t t : tamanos) {
        std::string nombre = "f" + std::to_string(t) + ".bin";
        // The entry of 0 bytes needs this check apart from the comparison, since an empty text
        // alone would not prove that its file was made.
        EXPECT_TRUE(fs::exists(dir.path() / "salida" / nombre)) << nombre;
        EXPECT_EQ(readAll(dir.path() / "salida" / nombre), bytesOf(t, static_cast<unsigned>(t))) << nombre;
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(Contenedor, ExtraerUnoConNombreNuevoYTodosEnLaCarpetaDelContenedor) {
    crear();
    ASSERT_TRUE(multi.booAgregarFichero(fichero("uno.txt", "UNO"), u""));
    ASSERT_TRUE(multi.booAgregarFichero(fichero("dos.txt", "DOS"), u""));
    fs::create_directory(dir.path() / "x");
    // Entries are numbered from 1. The new name takes the place of the stored one, so dos.txt must
    // not appear in the folder as well.
    ASSERT_TRUE(extraer(2, dir.system(u"x"), u"renombrado.txt"));
    EXPECT_EQ(readAll(dir.path() / "x" / "renombrado.txt"), "DOS");
    EXPECT_FALSE(fs::exists(dir.path() / "x" / "dos.txt"));

    // The sources are removed, so that what is read back from the same folder can only have come
    // out of the container.
    fs::remove(dir.path() / "uno.txt");
    fs::remove(dir.path() / "dos.txt");
    int32_t n = 0;
    // A blank folder stands for the container's own; the method writes the folder it used back
    // into the argument, with a "\" at its end.
    Str carpeta = u"  ";
    // With number 0 one new name cannot serve for several files, so it is ignored.
    Str nuevo = u"no_se_usa.txt";
    ASSERT_TRUE(multi.booExtraerFichero(n, carpeta, nuevo));
    EXPECT_EQ(carpeta, dir.system() + u"\\");
    EXPECT_EQ(readAll(dir.host("uno.txt")), "UNO");
    EXPECT_EQ(readAll(dir.host("dos.txt")), "DOS");
    EXPECT_FALSE(fs::exists(dir.path() / "no_se_usa.txt"));
}

TEST_F(Contenedor, ExtraerSustituyeSoloCompletoYConservaLosPermisos) {
    crear();
    ASSERT_TRUE(multi.booAgregarFichero(fichero("p.txt", "NUEVO"), u""));
    fs::create_directory(dir.path() / "d");
    testsupport::writeFile(dir.path() / "d" / "p.txt", "antiguo");
    ::chmod((dir.path() / "d" / "p.txt").c_str(), 0600);

    // A failing write leaves the old file whole and no temporary behind.
    rt::faults::arm(rt::faults::Op::Write, 61);
    EXPECT_FALSE(extraer(1, dir.system(u"d")));
    // Disarmed before the checks, so that the injected error cannot reach the file calls that
    // follow.
    rt::faults::disarm();
    EXPECT_EQ(readAll(dir.path() / "d" / "p.txt"), "antiguo");
    // One entry in the folder, p.txt itself: no half-written file stays beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "d"), fs::directory_iterator()), 1);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    // The user is told the very error that the write raised, 61, and not a general one.
    EXPECT_EQ(boxes.boxes()[0].prompt, rt::standardDescription(61));

    ASSERT_TRUE(extraer(1, dir.system(u"d")));
    EXPECT_EQ(readAll(dir.path() / "d" / "p.txt"), "NUEVO");
    struct stat st {};
    ASSERT_EQ(::stat((dir.path() / "d" / "p.txt").c_str(), &st), 0);
    // The file was given mode 0600 before the extraction. A new file put in its place would have
    // the default mode, so this shows that the old one is carried over.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(Contenedor, ExtraerNoSigueUnEnlaceEnElNombre) {
    crear();
    ASSERT_TRUE(multi.booAgregarFichero(fichero("e.txt", "DENTRO"), u""));
    fs::create_directory(dir.path() / "d");
    fs::create_directory(dir.path() / "fuera");
    testsupport::writeFile(dir.path() / "fuera" / "victima.txt", "intacto");
    fs::create_symlink(dir.path() / "fuera" / "victima.txt", dir.path() / "d" / "e.txt");
    // The extracted file takes the place of the name itself. Opening the name for writing would
    // follow the link instead and overwrite victima.txt, outside the folder asked for.
    ASSERT_TRUE(extraer(1, dir.system(u"d")));
    EXPECT_EQ(readAll(dir.path() / "fuera" / "victima.txt"), "intacto");
    EXPECT_FALSE(fs::is_symlink(dir.path() / "d" / "e.txt"));
    EXPECT_EQ(readAll(dir.path() / "d" / "e.txt"), "DENTRO");
}

TEST_F(Contenedor, ElNombreGuardadoNoLlevaCarpetaAunqueLaRutaUseBarrasNormales) {
    // "/" separates folders as well as "\\": the entry is named by the file
    // alone, so extracting it puts it in the folder asked for.
    crear();
    dir.write("barra.txt", "B1");
    fs::create_directory(dir.path() / "sub");
    testsupport::writeFile(dir.path() / "sub" / "mixta.txt", "M2");
    // This path has no "\" between its last folders and the name, and strExtraerNombreFichero,
    // which splits at "\" alone, would leave the folders in. The container therefore has to cut at
    // "/" as well.
    ASSERT_TRUE(multi.booAgregarFichero(rt::fromUtf8(dir.host("barra.txt")), u""));
    ASSERT_TRUE(multi.booAgregarFichero(dir.system() + u"/sub\\mixta.txt", u""));
    EXPECT_EQ(multi.strItemNombre(1), u"barra.txt");
    EXPECT_EQ(multi.strItemNombre(2), u"mixta.txt");
    fs::create_directory(dir.path() / "salida");
    ASSERT_TRUE(extraer(0, dir.system(u"salida")));
    EXPECT_EQ(readAll(dir.path() / "salida" / "barra.txt"), "B1");
    EXPECT_EQ(readAll(dir.path() / "salida" / "mixta.txt"), "M2");
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(Contenedor, CadaAgregadoDejaElIndiceQueLeeriaUnaAperturaNueva) {
    // The index after each append is the one a fresh open reads, also when
    // another object appended in between.
    const Str caja = crear();
    // Compares count, names, descriptions, sizes and positions with those a new object reads from
    // the file. It answers false instead of asserting, so the caller can add which round failed.
    auto igual = [&](const recfmt::clsFicheroMultiple& m) {
        recfmt::clsFicheroMultiple nuevo;
        if (!nuevo.booAbrir(caja) || nuevo.lngItemNumero() != m.lngItemNumero()) return false;
        for (int32_t i = 1; i <= m.lngItemNumero(); ++i)
            if (nuevo.strItemNombre(i) != m.strItemNombre(i) || nuevo.strItemDescripcion(i) != m.strItemDescripcion(i) ||
                nuevo.lngItemTamaño(i) != m.lngItemTamaño(i) || nuevo.lngItemPosicion(i) != m.lngItemPosicion(i))
                return false;
        return true;
    };
    for (int i = 0; i < 5; ++i) {
        // Sizes go 0, 7, 14, 21 and 28. The first entry has no data, so the second header follows
        // directly on the first one.
        ASSERT_TRUE(multi.booAgregarFichero(fichero("f" + std::to_string(i) + ".bin", bytesOf(size_t(i) * 7, 3)),
                                            u"d" + rt::fromUtf8(std::to_string(i))));
        EXPECT_TRUE(igual(multi)) << i;
    }
    recfmt::clsFicheroMultiple otro;
    ASSERT_TRUE(otro.booAbrir(caja));
    ASSERT_TRUE(otro.booAgregarFichero(fichero("otro.bin", "OTRO"), u"de otro"));
    // The index multi holds dates from before otro's entry. It has to take that entry in before
    // adding its own, or number 6 would be missing and the new position wrong.
    ASSERT_TRUE(multi.booAgregarFichero(fichero("ultimo.bin", "U"), u""));
    // Five from the loop, one through otro and this last one.
    EXPECT_EQ(multi.lngItemNumero(), 7);
    EXPECT_EQ(multi.strItemNombre(6), u"otro.bin");
    EXPECT_TRUE(igual(multi));
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(Contenedor, ExtraerNuncaEscribeSobreElPropioContenedor) {
    // An entry that bears the container's own name, extracted into the
    // container's folder, would replace the container it is read from.
    crear();
    fs::create_directory(dir.path() / "origen");
    // A file with the container's name but in another folder: it can be added, and trouble only
    // comes when it is extracted where the container is.
    testsupport::writeFile(dir.path() / "origen" / "caja.mf", "OTRA");
    ASSERT_TRUE(multi.booAgregarFichero(dir.system(u"origen\\caja.mf"), u""));
    ASSERT_TRUE(multi.booAgregarFichero(fichero("b.txt", "BE"), u""));
    // With the source gone, b.txt can only appear again if the extraction wrote it, which the
    // check further down rules out.
    fs::remove(dir.path() / "b.txt");
    const std::string antes = readAll(dir.host("caja.mf"));

    // The first entry would land on the container, and that refuses the whole extraction, the
    // harmless second entry included.
    EXPECT_FALSE(extraer(0, Str()));
    // Here the stored name is harmless and the new name is the one that meets the container, so
    // the check has to look at the final name.
    EXPECT_FALSE(extraer(2, dir.system(), u"caja.mf"));
    // Through a link to it as well.
    fs::create_symlink(dir.path() / "caja.mf", dir.path() / "enlace.mf");
    recfmt::clsFicheroMultiple otro;
    // The container is now open as enlace.mf, whose path differs from that of caja.mf as text. The
    // check has to find out that both lead to the same file.
    ASSERT_TRUE(otro.booAbrir(dir.system(u"enlace.mf")));
    int32_t n = 1;
    Str carpeta, nuevo;
    EXPECT_FALSE(otro.booExtraerFichero(n, carpeta, nuevo));

    EXPECT_EQ(readAll(dir.host("caja.mf")), antes);
    EXPECT_FALSE(fs::exists(dir.path() / "b.txt"));
    ASSERT_EQ(boxes.boxes().size(), 3u);
    for (const auto& b : boxes.boxes())
        EXPECT_EQ(rt::toUtf8(b.prompt), "El fichero 'caja.mf' es el propio contenedor: no se extrae sobre \xc3\xa9l");
    // Elsewhere the entry extracts as any other.
    fs::create_directory(dir.path() / "fuera");
    EXPECT_TRUE(extraer(1, dir.system(u"fuera")));
    EXPECT_EQ(readAll(dir.path() / "fuera" / "caja.mf"), "OTRA");
}

TEST_F(Contenedor, CeroYCincoBytes) {
    testsupport::writeFile(dir.path() / "vacio.mf", "");
    // An empty file is a container with no entries, just what booCrear leaves behind.
    EXPECT_TRUE(multi.booAbrir(dir.system(u"vacio.mf")));
    EXPECT_EQ(multi.lngItemNumero(), 0);
    EXPECT_EQ(multi.strNombre(), dir.system(u"vacio.mf"));

    testsupport::writeFile(dir.path() / "cinco.mf", "00000");
    // Five bytes cannot hold even the nine digits of a length. The refusal shows no box, while a
    // file that cannot be opened shows one, titled Cargar.
    EXPECT_FALSE(multi.booAbrir(dir.system(u"cinco.mf")));
    // vacio.mf was open until now: a failed open does not leave the former container in use.
    EXPECT_EQ(multi.strNombre(), u"");
    EXPECT_TRUE(boxes.boxes().empty());

    // A file that is not there cannot be opened.
    EXPECT_FALSE(multi.booAbrir(dir.system(u"no_existe.mf")));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].title, u"Cargar");
}

TEST_F(Contenedor, CrearVaciaUnoExistenteYUnFicheroQueFaltaNoLoToca) {
    Str ruta = crear();
    ASSERT_TRUE(multi.booAgregarFichero(fichero("a.txt", "AAA"), u""));
    const std::string antes = readAll(dir.host("caja.mf"));
    Str falta = dir.system(u"falta.txt");
    EXPECT_FALSE(multi.booAgregarFichero(falta, u""));
    // A source that is not there is found out before anything is written to the container, so its
    // bytes do not change.
    EXPECT_EQ(readAll(dir.host("caja.mf")), antes);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].title, u"Agregar Archivo: '" + falta + u"'.");
    EXPECT_EQ(boxes.boxes()[0].style, ui::vbInformation);

    // Creating over an existing container empties the file and the index in memory together; with
    // the old index kept, later reads would point past the end.
    EXPECT_TRUE(multi.booCrear(ruta));
    EXPECT_EQ(readAll(dir.host("caja.mf")), "");
    EXPECT_EQ(multi.lngItemNumero(), 0);
}

TEST_F(Contenedor, UnAgregadoQueFallaDejaElContenedorComoEstaba) {
    crear();
    ASSERT_TRUE(multi.booAgregarFichero(fichero("a.txt", bytesOf(100, 3)), u"primero"));
    const std::string antes = readAll(dir.host("caja.mf"));
    Str grande = fichero("grande.bin", bytesOf(12000, 4));
    // The header goes in, then the second data block fails.
    for (int despues : {0, 1, 2}) {
        // Each round lets the failure strike at a later write, so the return to the former bytes
        // is tried with different amounts of the new entry already in the file.
        rt::faults::arm(rt::faults::Op::Write, 61, despues);
        EXPECT_FALSE(multi.booAgregarFichero(grande, u"segundo")) << despues;
        rt::faults::disarm();
        EXPECT_EQ(readAll(dir.host("caja.mf")), antes) << despues;
    }
    recfmt::clsFicheroMultiple otro;
    ASSERT_TRUE(otro.booAbrir(dir.system(u"caja.mf")));
    EXPECT_EQ(otro.lngItemNumero(), 1);
    // The same object goes on after three failed appends: they must not have left an extra entry
    // in its index, or this would not be number 2.
    ASSERT_TRUE(multi.booAgregarFichero(grande, u"segundo"));
    EXPECT_EQ(multi.lngItemNumero(), 2);
}

TEST_F(Contenedor, SinContenedorAbiertoFalla) {
    // The source file exists, so the lack of an open container is the one reason to fail. Each
    // refused call shows a box of its own.
    EXPECT_FALSE(multi.booAgregarFichero(fichero("a.txt", "A"), u""));
    EXPECT_FALSE(extraer(1, dir.system()));
    EXPECT_EQ(boxes.boxes().size(), 2u);
}

// Hostile containers: refused, nothing written outside the folder, no hang.
TEST_F(Contenedor, ContenedoresHostiles) {
    // Puts the right length before any header, so that just the fault under test is wrong. For
    // "{-5},{a.txt},{d}" the list has 16 characters and the line end 2, which gives "000000018 ".
    auto entrada = [](const std::string& cab, const std::string& datos) {
        char l[32];
        std::snprintf(l, sizeof l, "%09zu ", cab.size() + 2);
        return std::string(l) + cab + "\r\n" + datos;
    };
    struct Caso {
        const char* nombre;
        std::string bytes;
        // False where the length, the list or the size is bad, which is found while the index is
        // read. True where the layout is sound and the name is not allowed: such a file opens, and
        // it is the extraction that refuses.
        bool abre;
    } casos[] = {
        {"tamano negativo", entrada("{-5},{a.txt},{d}", "xxxxx"), false},
        {"tamano enorme", entrada("{99999999999},{a.txt},{d}", "x"), false},
        {"tamano pasado el final", entrada("{6},{a.txt},{d}", "xxxxx"), false},
        {"tamano con decimales", entrada("{1.5},{a.txt},{d}", "xx"), false},
        {"longitud enorme", "999999999 {1},{a},{b}\r\nx", false},
        {"longitud cero", "000000000 {1},{a},{b}\r\nx", false},
        {"longitud no numerica", "abcdefghi {1},{a},{b}\r\nx", false},
        {"cabecera corta", entrada("{1},{a.txt}", "x"), false},
        {"truncado", entrada("{1},{a.txt},{d}", "x").substr(0, 20), false},
        {"solapado", entrada("{3},{a.txt},{d}", "xyz") + "00000", false},
        {"dos puntos", entrada("{1},{..},{d}", "x"), true},
        {"ruta relativa", entrada("{1},{..\\fuera.txt},{d}", "x"), true},
        {"barra", entrada("{1},{sub/fuera.txt},{d}", "x"), true},
        {"absoluta", entrada("{1},{\\etc\\fuera.txt},{d}", "x"), true},
        {"unidad", entrada("{1},{C:fuera.txt},{d}", "x"), true},
        {"vacio", entrada("{1},{},{d}", "x"), true},
    };
    fs::create_directory(dir.path() / "dest");
    for (const auto& c : casos) {
        // A good entry goes before each bad one. Extracting in order, with each name checked at
        // its turn, would write bueno.txt first, so all the names have to be checked before the
        // first write.
        testsupport::writeFile(dir.path() / "h.mf", entrada("{2},{bueno.txt},{d}", "ok") + c.bytes);
        // Emptied each round, so that the box examined below belongs to this case and not to the
        // one before.
        boxes.boxes().clear();
        recfmt::clsFicheroMultiple h;
        bool abre = h.booAbrir(dir.system(u"h.mf"));
        EXPECT_EQ(abre, c.abre) << c.nombre;
        if (!abre) {
            // The good first entry does not save the file: one bad entry and nothing stays open.
            EXPECT_EQ(h.strNombre(), u"") << c.nombre;
            continue;
        }
        int32_t n = 0;
        Str carpeta = dir.system(u"dest");
        Str nuevo;
        EXPECT_FALSE(h.booExtraerFichero(n, carpeta, nuevo)) << c.nombre;
        ASSERT_FALSE(boxes.boxes().empty()) << c.nombre;
        // No title of its own: the program's.
        EXPECT_EQ(boxes.boxes().back().title, rt::App::Title()) << c.nombre;
        // rfind from position 0 can match at the very start alone, so this asks whether the
        // message begins with that text; what follows is left free.
        EXPECT_EQ(boxes.boxes().back().prompt.rfind(u"Nombre de fichero no permitido", 0), 0u) << c.nombre;
        // Not even the good entry before it is written.
        EXPECT_TRUE(fs::is_empty(dir.path() / "dest")) << c.nombre;
    }
    // From dest, "..\fuera.txt" would have landed here, one folder up.
    EXPECT_FALSE(fs::exists(dir.path() / "fuera.txt"));
    EXPECT_FALSE(fs::exists(dir.path() / "sub"));
}

TEST_F(Contenedor, NumeroFueraDelIndice) {
    crear();
    ASSERT_TRUE(multi.booAgregarFichero(fichero("a.txt", "A"), u""));
    // There is one entry, so 2 is past the end and -1 before the start, while 0 would have meant
    // all of them. An index error, 9, is what the user is told.
    EXPECT_FALSE(extraer(2, dir.system()));
    EXPECT_FALSE(extraer(-1, dir.system()));
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].prompt, rt::standardDescription(9));
}

// An independent reader of the documented layout takes our container apart.
TEST_F(Contenedor, LectorIndependiente) {
    crear();
    // No data, less than a block of 5000, exactly one, and two with a rest.
    const size_t tamanos[] = {0, 7, 5000, 12345};
    for (size_t t : tamanos)
        ASSERT_TRUE(multi.booAgregarFichero(fichero("in" + std::to_string(t) + ".dat", bytesOf(t, 9)),
                                            u"descripción " + rt::fromUtf8(std::to_string(t))));
    fs::create_directory(dir.path() / "py");
    const std::string script = dir.host("lector.py");
    // The script relies on the layout alone: int() of nine digits, a blank, then a header of that
    // length ending in CR LF, and the data right after it. Decoding as cp1252 proves that the
    // accented letter of the description is stored in that code page.
    testsupport::writeFile(script,
                           "import sys, os\n"
                           "data = open(sys.argv[1], 'rb').read()\n"
                           "p = 0\n"
                           "while p < len(data):\n"
                           "    l = int(data[p:p+9]); assert data[p+9:p+10] == b' '\n"
                           "    head = data[p+10:p+10+l]; assert head.endswith(b'\\r\\n')\n"
                           "    items = [x.strip('{}') for x in head[:-2].decode('cp1252').split('},{')]\n"
                           "    size, name, desc = int(items[0]), items[1], items[2]\n"
                           "    p += 10 + l\n"
                           "    open(os.path.join(sys.argv[2], name), 'wb').write(data[p:p+size])\n"
                           "    print(name + '|' + desc)\n"
                           "    p += size\n");
    // Needs python3 on the machine that runs the tests. The paths go in single quotes so that the
    // shell takes each one as a single argument.
    std::string cmd = "python3 '" + script + "' '" + dir.host("caja.mf") + "' '" + (dir.path() / "py").string() + "'";
    FILE* f = ::popen(cmd.c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::string salida;
    char buf[256];
    while (size_t n = fread(buf, 1, sizeof buf, f)) salida.append(buf, n);
    // pclose gives the script's exit status, which is not zero when one of its asserts fails. The
    // text added to the message is its standard output alone, showing the entries read up to then.
    ASSERT_EQ(::pclose(f), 0) << salida;
    // The order printed is the order of adding. The expected text is UTF-8, so Python must print
    // in that encoding for the accent to match.
    EXPECT_EQ(salida,
              "in0.dat|descripción 0\nin7.dat|descripción 7\nin5000.dat|descripción 5000\n"
              "in12345.dat|descripción 12345\n");
    for (size_t t : tamanos)
        EXPECT_EQ(readAll(dir.path() / "py" / ("in" + std::to_string(t) + ".dat")), bytesOf(t, 9)) << t;
}

}  // namespace
