// Data types, layouts and items against expectations worked out by hand from
// the rules of each setting (not from the code's own answers).
#include <gtest/gtest.h>

#include "ayuda_pruebas.h"
#include "clsCampoFormato.h"
#include "clsFormato.h"
#include "clsMaestroDatos.h"
#include "clsRegistroFormato.h"
#include "clsTipoDato.h"
#include "clsTiposLista.h"
#include "rt/collection.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace torvalen;
using prueba::Ajustes;
using prueba::Cajas;
using prueba::tipo;
using Str = std::u16string;

namespace {

// One output conversion: the type settings, the value as typed, the width of the field and the
// exact text expected. Settings a row does not name keep the defaults of Ajustes.
struct CasoOut {
    const char* caso;
    Ajustes ajustes;
    Str valor;
    int16_t ancho;
    Str esperado;
};

TEST(FormaOutMano, NumerosYFechas) {
    // Padding goes between the sign and the digits, so "+42" in six places is "+00042", while IZQ
    // puts the zeros behind: "-42000". Without a separator setting the decimals are implied:
    // "-1,5" with two decimals becomes 150 and goes out as "-00150". A date that fails the logical
    // check is not rearranged but cut to its last characters, so "31/02/2004" in eight places
    // leaves "/02/2004".
    const std::vector<CasoOut> casos = {
        // intEnteros pads the integer digits first, the width after.
        {"NE enteros 3", {.clave = u"NE", .enteros = 3}, u"5", 6, u"000005"},
        {"NE signo S con +", {.clave = u"NE", .signo = u"S"}, u"+42", 6, u"+00042"},
        {"NE IZQ con signo", {.clave = u"NE", .signo = u"S", .alineacion = u"IZQ"}, u"-42", 6, u"-42000"},
        {"NE menos solo", {.clave = u"NE", .signo = u"S"}, u"-", 4, u"-000"},
        // The type's own separator, whatever the value was typed with.
        {"IM punto a coma", {.clave = u"IM", .decimal = true, .decimales = 2, .separador = u","}, u"12.5", 8,
         u"00012,50"},
        {"IM sin decimales escritos", {.clave = u"IM", .decimal = true, .decimales = 2, .separador = u","},
         u"12", 8, u"00012,00"},
        {"IM decimales como vienen", {.clave = u"IM", .decimal = true, .separador = u","}, u"12,345", 8,
         u"0012,345"},
        {"ND implicito con signo", {.clave = u"ND", .signo = u"S", .decimal = true, .decimales = 2}, u"-1,5", 6,
         u"-00150"},
        {"ND sin DECIMAL pierde la parte decimal", {.clave = u"ND"}, u"12,5", 4, u"0012"},
        // A date of short parts is well formed, and goes out in full.
        {"FD partes cortas", {.clave = u"FD"}, u"5/6/04", 8, u"05062004"},
        {"FD lista de separadores", {.clave = u"FD", .separador = u"-/"}, u"05062004", 10, u"05-06-2004"},
        {"FD S con guion", {.clave = u"FD", .separador = u"S"}, u"05-06-2004", 10, u"05/06/2004"},
        {"FA S", {.clave = u"FA", .separador = u"S"}, u"05062004", 10, u"2004/06/05"},
        {"FD logica rechaza", {.clave = u"FD", .valLogica = true}, u"31/02/2004", 8, u"/02/2004"},
        {"FD sin logica acepta", {.clave = u"FD"}, u"31/02/2004", 8, u"31022004"},
    };
    for (const CasoOut& c : casos)
        EXPECT_EQ(tipo(c.ajustes)->strForma_Out(c.valor, c.ancho), c.esperado) << c.caso;

    const auto fa = tipo({.clave = u"FA"});
    // The third argument is the type the value was written in. The text is read year first as FA
    // and put out day first as FD.
    EXPECT_EQ(tipo({.clave = u"FD"})->strForma_Out(u"2004/06/05", 8, fa.get()), u"05062004");
}

// The printed form has no width, so unlike CasoOut there is no padding or cutting to expect.
struct CasoImp {
    const char* caso;
    Ajustes ajustes;
    Str valor;
    Str esperado;
};

TEST(FormaImpMano, PorTipo) {
    // Amounts get points for thousands and a comma for decimals, and "+0012" loses its plus and
    // its zeros, while ND with a sign setting keeps the plus. Spacing is applied between
    // characters after the decimals are completed, so "4" with one decimal becomes "4,0" and then
    // "4 , 0". Prefix and suffix stay outside the spacing: "[A B]".
    const std::vector<CasoImp> casos = {
        {"FD partes cortas", {.clave = u"FD"}, u"5-6-04", u"05062004"},
        {"FA S", {.clave = u"FA", .separador = u"S"}, u"05062004", u"2004/06/05"},
        {"FD lista", {.clave = u"FD", .separador = u".-"}, u"05062004", u"05.06.2004"},
        {"IM negativo con decimales", {.clave = u"IM"}, u"-1234,50", u"-1.234,50"},
        {"IM con mas", {.clave = u"IM"}, u"+0012", u"12"},
        {"IM menos solo", {.clave = u"IM"}, u"-", u"-"},
        {"IM punto decimal", {.clave = u"IM"}, u"1234.5", u"1.234,5"},
        {"ND S conserva decimales", {.clave = u"ND", .signo = u"S", .decimal = true}, u"+3,10", u"+3,10"},
        {"NE sin DECIMAL", {.clave = u"NE"}, u"12,5", u"12"},
        {"PR espaciado", {.clave = u"PR", .decimal = true, .decimales = 1, .espaciar = 1}, u"4", u"4 , 0"},
        {"TX prefijo, sufijo y espacios", {.prefijo = u"[", .sufijo = u"]", .espaciar = 1}, u"AB", u"[A B]"},
        {"IMG recortado", {.clave = u"IMG"}, u" x.bmp ", u"x.bmp"},
    };
    for (const CasoImp& c : casos) EXPECT_EQ(tipo(c.ajustes)->strForma_Imp(c.valor), c.esperado) << c.caso;
}

struct CasoValidar {
    const char* caso;
    Ajustes ajustes;
    Str valor;
    bool valido;
};

TEST(ValidarMano, Casos) {
    // With three integer digits and two decimals, a separator setting makes "12,50" fail for its
    // two integer digits. Without one only the total counts: "01250" has the five digits and
    // "012,5" has four. Limits compare signed values, so -100 passes a maximum of 99 and -5 fails
    // a minimum of 10. In a list of separators any one listed is accepted, and the value is not
    // trimmed before it is looked for among the allowed ones.
    const std::vector<CasoValidar> casos = {
        // With a separator setting the integer and decimal digits count apart.
        {"IM coma enteros 3", {.clave = u"IM", .enteros = 3, .decimal = true, .decimales = 2, .separador = u","},
         u"012,50", true},
        {"IM coma enteros 3 corto", {.clave = u"IM", .enteros = 3, .decimal = true, .decimales = 2, .separador = u","},
         u"12,50", false},
        // Without one they count together.
        {"IM juntos", {.clave = u"IM", .enteros = 3, .decimal = true, .decimales = 2}, u"01250", true},
        {"IM juntos corto", {.clave = u"IM", .enteros = 3, .decimal = true, .decimales = 2}, u"012,5", false},
        {"IM sin NDECIMALES", {.clave = u"IM", .enteros = 3, .decimal = true}, u"012,5", true},
        {"NE maximo con negativo", {.clave = u"NE", .signo = u"-", .maximo = 99}, u"-100", true},
        {"NE minimo con negativo", {.clave = u"NE", .signo = u"-", .minimo = 10}, u"-5", false},
        {"FD lista guion", {.clave = u"FD", .separador = u"/-"}, u"05-06-2004", true},
        {"FD lista punto", {.clave = u"FD", .separador = u"/-"}, u"05.06.2004", false},
        {"FA con barra", {.clave = u"FA", .separador = u"/"}, u"2004/06/05", true},
        {"TX con blanco delante", {.valores = u"SN"}, u" S", false},
        {"NE sufijo y prefijo", {.clave = u"NE", .prefijo = u"(", .sufijo = u")"}, u"(5)", true},
    };
    for (const CasoValidar& c : casos) EXPECT_EQ(tipo(c.ajustes)->booValidar(c.valor), c.valido) << c.caso;
}

TEST(VacioMano, Casos) {
    EXPECT_TRUE(tipo({.clave = u"FD"})->booValor_Vacio(u"0"));
    EXPECT_TRUE(tipo({.clave = u"NE"})->booValor_Vacio(u" 0"));  // a leading blank is a sign
    // Only the leading blank is forgiven: a trailing one makes the number count as filled in.
    EXPECT_FALSE(tipo({.clave = u"NE"})->booValor_Vacio(u"0 "));
    // Zeros with separators are not an empty date, although a lone "0" is.
    EXPECT_FALSE(tipo({.clave = u"FD"})->booValor_Vacio(u"00/00/0000"));
    // A text with both a point and a comma is not read as 1234.5: the result is 0 and nothing is
    // thrown.
    EXPECT_DOUBLE_EQ(tipo({.clave = u"IM"})->dblValor(u"1.234,5"), 0.0);
}

// Wraps the texts in variants, in the given order, as strValorAgrupado takes them.
rt::Ref<rt::Collection> coleccion(const std::vector<Str>& valores) {
    auto c = rt::makeRef<rt::Collection>();
    for (const Str& v : valores) c->Add(rt::Variant(v));
    return c;
}

TEST(AgrupadoMano, Casos) {
    // A value that is not a number is left out of the sum and does not spoil it: 1 and 2 give 3.
    EXPECT_EQ(tipo({.clave = u"NE"})->strValorAgrupado(coleccion({u"1", u"x", u"2"})), u"3");
    EXPECT_EQ(tipo({.clave = u"IM"})->strValorAgrupado(coleccion({u"1,5", u"-1,5"})), u"0,0");
    // Plain double arithmetic would give 0.30000000000000004, so the result must be exact or
    // brought back to the decimals of its parts.
    EXPECT_EQ(tipo({.clave = u"ND"})->strValorAgrupado(coleccion({u"0,1", u"0,2"})), u"0,3");
    // The sum keeps as many decimals as the part that has most: two from "0,10" and one from "0,2"
    // give "0,30".
    EXPECT_EQ(tipo({.clave = u"IM"})->strValorAgrupado(coleccion({u"0,10", u"0,2"})), u"0,30");
    // This type is not added up. The result is the text of the second value, blanks included.
    EXPECT_EQ(tipo({.clave = u"NCF"})->strValorAgrupado(coleccion({u"12345678Z", u" 12345678Z "})),
              u" 12345678Z ");
}

// A barcode block number below 1 is a key that is not there, before any
// load as after one: the class box, and no object.
TEST(MaestroMano, BloqueNegativoAntesDeCargar) {
    Cajas cajas;
    // booIniciar is left out on purpose: the lookup has to cope with a table that was never
    // loaded.
    auto maestro = rt::makeRef<clsMaestroDatos>();
    EXPECT_FALSE(maestro->objDato_PDF(-1));
    EXPECT_EQ(cajas.titulos(), (std::vector<Str>{u"[DATMAE10]objDato_PDF"}));
}

// Tables that are empty, hold only a header, bytes of no text, or one very
// long line: every loader answers, none crashes, and nothing is filed from
// rows that are not there.
class TablasHostiles : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char plantilla[] = "/tmp/m817_tablas_XXXXXX";
        ASSERT_NE(::mkdtemp(plantilla), nullptr);
        dir = plantilla;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The stream is a temporary that closes at the end of its statement, so the bytes are on disk
    // before the path is returned. Writing the same name again replaces the earlier content.
    Str escribir(const std::string& nombre, const std::string& bytes) {
        const std::filesystem::path p = dir / nombre;
        std::ofstream(p, std::ios::binary) << bytes;
        return rt::fromUtf8(p.string());
    }
    std::filesystem::path dir;
};

TEST_F(TablasHostiles, CargasQueNoRompen) {
    Cajas cajas;
    std::string basura;
    // 37 is odd, so a run of 256 steps goes through all the byte values once, starting 11, 48, 85.
    // The 4096 bytes hold them sixteen times over, zero bytes and line ends included.
    for (int i = 0; i < 4096; ++i) basura += static_cast<char>((i * 37 + 11) % 256);
    struct Caso {
        const char* caso;
        std::string bytes;
        // False where the bytes might happen to form rows: such a case only has to return, and its
        // results are not compared.
        bool sinFilas;
    };
    const std::vector<Caso> casos = {
        {"vacio", "", true},
        {"solo cabecera", "CLAVE_EXTERNA|CLAVE_INTERNA|REGISTRO|LONGITUD|NOMBRE|CONTADOR\r\n", true},
        {"solo comentarios", "# nada\r\n\r\n#\r\n", true},
        {"cabecera enorme", std::string(1 << 20, 'A') + "\r\n# fin\r\n", true},
        {"bytes sin texto", basura, false},
    };
    for (const Caso& c : casos) {
        const Str f = escribir("t.tab", c.bytes);
        // New objects for every case, and the three loaders read the same file, two of them with a
        // type list that may have come out empty.
        auto lista = rt::makeRef<clsTiposLista>();
        const bool tipos = lista->booIniciar(f);
        auto formato = rt::makeRef<clsFormato>();
        formato->objListaTipos(lista);
        const bool registros = formato->booIniciar(f);
        auto maestro = rt::makeRef<clsMaestroDatos>();
        maestro->objListaTipos(lista);
        const bool datos = maestro->booIniciar(f);
        if (c.sinFilas) {
            // Read to its end with no row: loaded, and empty.
            EXPECT_TRUE(tipos && registros && datos) << c.caso;
            EXPECT_EQ(lista->intCount(), 0) << c.caso;
            EXPECT_EQ(formato->intNum_Registros(), 0) << c.caso;
            EXPECT_EQ(maestro->intCount(), 0) << c.caso;
            // cajas is not cleared between cases, so this also covers the good loads of the cases
            // before. The case of random bytes may show boxes, and it comes last.
            EXPECT_TRUE(cajas.cajas().empty()) << c.caso;
        }
        // The same objects load a good table afterwards.
        EXPECT_TRUE(lista->booIniciar(u"data/tipos.tab")) << c.caso;
        // Exactly nine, so a new load replaces what the list held and does not add to it.
        EXPECT_EQ(lista->intCount(), 9) << c.caso;
        // These paths are relative, so the test must run from the directory that contains data.
        EXPECT_TRUE(formato->booIniciar(u"data/basico.fmt")) << c.caso;
        EXPECT_EQ(formato->intNum_Registros(), 2) << c.caso;
    }
}

TEST_F(TablasHostiles, ValorEnorme) {
    const std::string clave(1 << 20, 'K');
    // Header, one row whose key is a mebibyte long, and the closing comment line.
    const Str f = escribir("t.tab", "CLAVE_EXTERNA|CLAVE_INTERNA\r\n" + clave + "|TX\r\n# fin\r\n");
    auto lista = rt::makeRef<clsTiposLista>();
    ASSERT_TRUE(lista->booIniciar(f));
    ASSERT_EQ(lista->intCount(), 1);
    // Looked up by the full key, which shows that it was filed without being cut.
    const auto t = lista->objTipo(rt::fromUtf8(clave));
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->booTipo_Texto());
}

}  // namespace

namespace {

// A value far longer than any field: each check answers, and a number of
// more digits than a count can hold is not a valid one.
TEST(ValorEnorme, TodasLasClaves) {
    Cajas cajas;
    // More than 32767 characters, the most a signed 16-bit count can hold.
    const Str cifras(40000, u'1');
    const Str letras(40000, u'A');
    for (const Str clave : {u"TX", u"NE", u"ND", u"IM", u"PR", u"NCF", u"FD", u"FA", u"PDF", u"IMG"}) {
        const auto t = tipo({.clave = clave});
        const bool numero = clave == u"NE" || clave == u"ND" || clave == u"IM" || clave == u"PR";
        const bool fecha = clave == u"FD" || clave == u"FA";
        // The types outside this condition set no rule on a long run of digits, so nothing is
        // expected of them here.
        if (numero || fecha || clave == u"NCF") {
            EXPECT_FALSE(t->booValidar(cifras)) << prueba::u8(clave);
        }
        EXPECT_FALSE(t->booValor_Vacio(letras)) << prueba::u8(clave);
        // Letters are no number, so the number types hand the text back whole, past the width of
        // 8. The others cut it to the width.
        EXPECT_EQ(rt::Len(t->strForma_Out(letras, 8)), numero ? 40000 : 8) << prueba::u8(clave);
        // Not a number or date: as given; a text: trimmed, the same here.
        EXPECT_EQ(t->strForma_Imp(letras), letras) << prueba::u8(clave);
    }
}

}  // namespace
