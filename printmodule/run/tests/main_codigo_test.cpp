// The start-up module's procedures the rest of the print module calls.
#include <gtest/gtest.h>

#include "Main_Codigo.h"
#include "rt/file.h"
#include "run_prueba.h"

namespace {

using prueba::Str;

struct Decimales {
    const char16_t* numero;
    int16_t n;
    const char16_t* resultado;
};

TEST(QuitarDecimales, DigitsWithExactlyThatManyDecimals) {
    const Decimales casos[] = {
        {u"123.45", 2, u"12345"}, {u"123.4", 2, u"12340"}, {u"123", 2, u"12300"}, {u"", 2, u"00"},
        {u"7.25", 2, u"725"},     {u"7.5", 2, u"750"},     {u"7", 2, u"700"},     {u"7,256", 2, u"725"},
        // The amounts of the records: digits, the point, two decimals.
        {u"0000183500.00", 2, u"000018350000"}, {u"0.12", 2, u"012"},
        // Every separator goes; the decimals start at the first.
        {u"1.234,5", 2, u"123"}, {u"-12.5", 2, u"-1250"}, {u"12.345", 3, u"12345"},
    };
    for (const Decimales& c : casos)
        EXPECT_EQ(Main_Codigo::strQuitarDecimales(c.numero, c.n), c.resultado) << rt::toUtf8(c.numero);
}

class MainCodigo : public prueba::Ejecucion {};

TEST_F(MainCodigo, DeletingAFileThatIsNotThereSucceeds) {
    const prueba::fs::path f = dir / "BORRAR.TXT";
    prueba::escribir(f, "x");
    EXPECT_TRUE(Main_Codigo::booBorrarFichero(prueba::u16(f)));
    EXPECT_FALSE(prueba::fs::exists(f));
    EXPECT_TRUE(Main_Codigo::booBorrarFichero(prueba::u16(f)));
    // A folder is no file to delete.
    prueba::fs::create_directory(dir / "CARPETA");
    EXPECT_FALSE(Main_Codigo::booBorrarFichero(prueba::u16(dir / "CARPETA")));
    EXPECT_TRUE(prueba::fs::exists(dir / "CARPETA"));
    EXPECT_TRUE(cajas->boxes.empty());
}

TEST_F(MainCodigo, NamesAreResolvedAgainstTheProgramFolder) {
    prueba::escribir(dir / "DATOS.TXT", "x");
    const Str carpeta = prueba::u16(dir);
    // Beside the program: the folder upper-cased, a backslash and the name.
    EXPECT_EQ(Main_Codigo::strResolverRuta(u"DATOS.TXT"), rt::UCase(carpeta) + u"\\DATOS.TXT");
    // A name beginning with a backslash: first the folder followed directly.
    EXPECT_EQ(Main_Codigo::strResolverRuta(u"\\DATOS.TXT"), carpeta + u"\\DATOS.TXT");
    // A full name that exists is kept; a blank or missing name as given.
    EXPECT_EQ(Main_Codigo::strResolverRuta(carpeta + u"\\DATOS.TXT"), carpeta + u"\\DATOS.TXT");
    EXPECT_EQ(Main_Codigo::strResolverRuta(u"  "), u"  ");
    EXPECT_EQ(Main_Codigo::strResolverRuta(u"NOHAY.TXT"), u"NOHAY.TXT");
}

TEST_F(MainCodigo, EnsuringAFileCreatesItEmpty) {
    const prueba::fs::path f = dir / "NUEVO.LOG";
    EXPECT_TRUE(Main_Codigo::booAsegurarFichero(prueba::u16(f)));
    ASSERT_TRUE(prueba::fs::exists(f));
    EXPECT_EQ(prueba::fs::file_size(f), 0u);
    prueba::escribir(f, "guardado");
    EXPECT_TRUE(Main_Codigo::booAsegurarFichero(prueba::u16(f)));
    EXPECT_EQ(prueba::leer(f), "guardado");
    EXPECT_FALSE(Main_Codigo::booAsegurarFichero(prueba::u16(dir / "NO" / "HAY.LOG")));
}

TEST_F(MainCodigo, RunTimeErrorReportIsABoxThenG3) {
    cargarTablas();
    const prueba::fs::path log = dir / "ERRORES.LOG";
    control().strNf_Log_Errores(prueba::u16(log));
    rt::resume([] { rt::raise(53); });
    Main_Codigo::Error_Ejecucion(u"[PRODAT10]Cargar_Datos");
    EXPECT_EQ(rt::Err().Number, 0);
    ASSERT_EQ(cajas->boxes.size(), 1u);
    EXPECT_EQ(cajas->boxes[0].prompt, u"File not found (53)");
    EXPECT_EQ(cajas->boxes[0].style, ui::vbInformation);
    EXPECT_EQ(cajas->boxes[0].title, u"[PRODAT10]Cargar_Datos");
    const Str registro = prueba::ansi(prueba::leer(log));
    EXPECT_EQ(rt::Mid(registro, 41, 4), u"9003");
    EXPECT_EQ(rt::Trim(rt::Mid(registro, 48, 250)),
              u"Error de ejecuci\u00F3n [PRODAT10]Cargar_Datos (53) File not found");
    EXPECT_TRUE(control().booError_Grave());
}

}  // namespace
