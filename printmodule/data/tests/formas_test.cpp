// The output, print and merged forms of a value, and spacing.
#include <gtest/gtest.h>

#include "ayuda_pruebas.h"
#include "clsTipoDato.h"
#include "clsTiposLista.h"
#include "rt/collection.h"

using namespace torvalen;
using prueba::Ajustes;
using prueba::Cajas;
using prueba::tipo;
using Str = std::u16string;

namespace {

// One row of an output table: the type's settings, the value, the field width and the text
// expected. caso goes only into the failure message, to tell the rows of a loop apart.
struct CasoOut {
    const char* caso;
    Ajustes ajustes;
    Str valor;
    int16_t ancho;
    Str esperado;
};

// A row names just the settings it is about; the rest keep the defaults of Ajustes, so {} is a
// plain TX type. The initialisers must follow the member order of Ajustes, or the row does not
// compile.
TEST(FormaOut, PorTipo) {
    // Prefix and suffix take their columns out of the width: at width 6, "(" and ")" leave four,
    // so AB gives "(AB  )" and, with "<" and ">", 42 gives "<0042>". Text that is too long loses
    // its end, or its start under DER. Without a separador the decimals are implied: 1234,5 with
    // two decimals becomes 123450, then 0000123450. With decimal set and decimales 0 the decimals
    // stay as they come and only the separator changes, so 12,345 gives 0012.345.
    const std::vector<CasoOut> casos = {
        {"TX", {}, u"AB", 6, u"AB    "},
        {"TX DER", {.alineacion = u"DER"}, u"AB", 6, u"    AB"},
        {"TX largo", {}, u"ABCDEFGH", 6, u"ABCDEF"},
        {"TX largo DER", {.alineacion = u"DER"}, u"ABCDEFGH", 6, u"CDEFGH"},
        {"TX prefijo y sufijo", {.prefijo = u"(", .sufijo = u")"}, u"AB", 6, u"(AB  )"},
        {"NCF como texto", {.clave = u"NCF"}, u"12345678Z", 9, u"12345678Z"},
        {"PDF como texto", {.clave = u"PDF"}, u"/tmp/b1.bmp", 4, u"/tmp"},
        {"NE", {.clave = u"NE"}, u"42", 6, u"000042"},
        {"NE blanco", {.clave = u"NE"}, u"   ", 6, u"000000"},
        {"NE vacio", {.clave = u"NE"}, u"", 6, u"000000"},
        {"NE no numero", {.clave = u"NE"}, u"4x2", 6, u"4x2"},
        {"NE signo S negativo", {.clave = u"NE", .signo = u"S"}, u"-42", 6, u"-00042"},
        {"NE signo S positivo", {.clave = u"NE", .signo = u"S"}, u"42", 6, u"+00042"},
        {"NE signo S blanco", {.clave = u"NE", .signo = u"S"}, u" 42", 6, u"+00042"},
        {"NE IZQ", {.clave = u"NE", .alineacion = u"IZQ"}, u"42", 6, u"420000"},
        {"NE enteros", {.clave = u"NE", .enteros = 4}, u"42", 6, u"000042"},
        {"NE ceros que sobran", {.clave = u"NE"}, u"0001234", 6, u"001234"},
        {"NE prefijo y sufijo", {.clave = u"NE", .prefijo = u"<", .sufijo = u">"}, u"42", 6, u"<0042>"},
        {"IM decimales implicitos", {.clave = u"IM", .decimal = true, .decimales = 2}, u"1234,5", 10,
         u"0000123450"},
        {"IM coma", {.clave = u"IM", .decimal = true, .decimales = 2, .separador = u","}, u"12,5", 8,
         u"00012,50"},
        {"IM coma corta decimales", {.clave = u"IM", .decimal = true, .decimales = 2, .separador = u","},
         u"12,345", 8, u"00012,34"},
        {"IM decimales como vienen", {.clave = u"IM", .decimal = true, .separador = u"."}, u"12,345", 8,
         u"0012.345"},
        {"IM sin decimales propios", {.clave = u"IM"}, u"000018350000", 12, u"000018350000"},
        {"PR", {.clave = u"PR"}, u"004000", 6, u"004000"},
        {"FD", {.clave = u"FD"}, u"05062004", 8, u"05062004"},
        {"FA", {.clave = u"FA"}, u"05062004", 8, u"20040605"},
        {"FD barra", {.clave = u"FD", .separador = u"/"}, u"05062004", 10, u"05/06/2004"},
        {"FD S", {.clave = u"FD", .separador = u"S"}, u"05062004", 10, u"05/06/2004"},
        {"FA guion", {.clave = u"FA", .separador = u"-"}, u"05062004", 10, u"2004-06-05"},
        {"FD vacia", {.clave = u"FD"}, u"", 8, u"00000000"},
        {"FD mal", {.clave = u"FD"}, u"31X", 8, u"0000031X"},
        {"FD logica no valida", {.clave = u"FD", .valLogica = true}, u"31022004", 8, u"31022004"},
        {"FD logica no valida corta", {.clave = u"FD", .valLogica = true}, u"310204", 8, u"00310204"},
    };
    // No origin type is passed here, so dates are read day first: 05062004 leaves FA as 20040605.
    // EXPECT_EQ does not stop the loop, so one run shows each row that fails.
    for (const CasoOut& c : casos)
        EXPECT_EQ(tipo(c.ajustes)->strForma_Out(c.valor, c.ancho), c.esperado) << c.caso;
}

// The third argument is the type the date comes from, and it decides how the eight digits are
// read: 20040605 from FA is year first, so FD turns it into 05062004 while FA leaves it alone.
TEST(FormaOut, TipoDeOrigenDeLasFechas) {
    const auto fa = tipo({.clave = u"FA"});
    const auto fd = tipo({.clave = u"FD"});
    const auto tx = tipo({});
    EXPECT_EQ(fa->strForma_Out(u"20040605", 8, fa.get()), u"20040605");
    EXPECT_EQ(fd->strForma_Out(u"20040605", 8, fa.get()), u"05062004");
    EXPECT_EQ(fd->strForma_Out(u"05062004", 8, fd.get()), u"05062004");
    // Only a year-first origin changes the order.
    EXPECT_EQ(fa->strForma_Out(u"05062004", 8, tx.get()), u"20040605");
}

TEST(FormaOut, MarcaDeValoresAgrupados) {
    // Declared before the type that is given its raw pointer, so the list is still there for as
    // long as the type is used.
    auto lista = rt::makeRef<clsTiposLista>();
    const auto ne = tipo({.clave = u"NE"}, lista.get());
    bool agrupado = false;
    // The list has no text for the marker yet, so the field is filled with blanks, not with the
    // zeros that an empty NE value gets.
    EXPECT_EQ(ne->strForma_Out(kValorAgrupado, 6, nullptr, agrupado), u"      ");
    EXPECT_TRUE(agrupado);

    // The type looks the text up in its list at each call, so this change shows in the same type.
    // The text is cut to the width: six columns of VARIOS VALORES leave VARIOS.
    lista->strTextoValorAgrupadoOut(u"VARIOS VALORES");
    // Set back by hand, since the call before left it true and the next check would pass even if
    // the flag were not touched.
    agrupado = false;
    EXPECT_EQ(ne->strForma_Out(kValorAgrupado, 6, nullptr, agrupado), u"VARIOS");
    EXPECT_TRUE(agrupado);

    // Any other value leaves the flag as it was.
    agrupado = true;
    EXPECT_EQ(ne->strForma_Out(u"1", 2, nullptr, agrupado), u"01");
    EXPECT_TRUE(agrupado);
    // Starting from false as well matters: a call that set the flag to true each time would pass
    // the round above.
    agrupado = false;
    EXPECT_EQ(ne->strForma_Out(u"1", 2, nullptr, agrupado), u"01");
    EXPECT_FALSE(agrupado);
}

// A sign setting writes the value's own sign, "+" when it has none, so a
// number never changes sign on its way into a record.
TEST(FormaOut, SignoPropioDelValor) {
    // The sign takes one of the six columns, so 42 is filled to five digits and becomes +00042.
    // The last two rows also swap the two characters of signo, whose order must not matter.
    const std::vector<CasoOut> casos = {
        {"solo menos con negativo", {.clave = u"NE", .signo = u"-"}, u"-42", 6, u"-00042"},
        {"solo menos con positivo", {.clave = u"NE", .signo = u"-"}, u"42", 6, u"+00042"},
        {"solo mas con negativo", {.clave = u"NE", .signo = u"+"}, u"-42", 6, u"-00042"},
        {"ambos con positivo", {.clave = u"NE", .signo = u"-+"}, u"42", 6, u"+00042"},
        {"ambos con negativo", {.clave = u"NE", .signo = u"+-"}, u"-42", 6, u"-00042"},
    };
    for (const CasoOut& c : casos)
        EXPECT_EQ(tipo(c.ajustes)->strForma_Out(c.valor, c.ancho), c.esperado) << c.caso;
    // Such a positive number is then no valid value of a minus-only type.
    EXPECT_FALSE(tipo({.clave = u"NE", .signo = u"-"})->booValidar(u"+00042"));
}

// A number whose significant digits do not fit is answered whole, so that
// placing it can refuse it; cutting would write another number.
TEST(FormaOut, NumeroQueNoCabe) {
    // Each row needs one column more than it has. 123456789,5 with two decimals becomes
    // 12345678950, eleven digits for a width of 10. Leading zeros do not count as significant: in
    // PorTipo 0001234 still fits six columns as 001234.
    const std::vector<CasoOut> casos = {
        {"entero", {.clave = u"NE"}, u"1234567", 6, u"1234567"},
        {"con signo", {.clave = u"NE", .signo = u"S"}, u"-123456", 6, u"-123456"},
        {"IZQ", {.clave = u"NE", .alineacion = u"IZQ"}, u"1234567", 6, u"1234567"},
        {"importe", {.clave = u"IM", .decimal = true, .decimales = 2}, u"123456789,5", 10, u"12345678950"},
        {"decimales que sobran", {.clave = u"ND", .decimal = true, .separador = u","}, u"1,23456", 6,
         u"1,23456"},
    };
    for (const CasoOut& c : casos)
        EXPECT_EQ(tipo(c.ajustes)->strForma_Out(c.valor, c.ancho), c.esperado) << c.caso;
}

// The print form is not fitted to a field, so its rows hold no width.
struct CasoImp {
    const char* caso;
    Ajustes ajustes;
    Str valor;
    Str esperado;
};

// A value that is not valid for its type is printed as it came, without prefix or suffix: 31X and
// abc stay bare. FA without a separador prints day first, 05062004, though its output form is
// 20040605.
TEST(FormaImp, PorTipo) {
    // Numbers lose their leading zeros and print with a decimal comma, and the IM rows group
    // thousands with points. A point in the stored value is read as the decimal mark:
    // 0000183500.00 gives 183.500,00, and 004.000 with three decimals gives 4,000, not four
    // thousand.
    const std::vector<CasoImp> casos = {
        {"FD", {.clave = u"FD"}, u"05062004", u"05062004"},
        {"FA sin separador", {.clave = u"FA"}, u"05062004", u"05062004"},
        {"FA guion", {.clave = u"FA", .separador = u"-"}, u"05062004", u"2004-06-05"},
        {"FD S", {.clave = u"FD", .separador = u"S"}, u"05062004", u"05/06/2004"},
        {"FD barra y prefijo", {.clave = u"FD", .prefijo = u"[", .separador = u"/"}, u"05062004",
         u"[05/06/2004"},
        {"FD mal", {.clave = u"FD"}, u"31X", u"31X"},
        {"FD mal sin prefijo", {.clave = u"FD", .prefijo = u"["}, u"31X", u"31X"},
        {"IM miles", {.clave = u"IM"}, u"1234567,5", u"1.234.567,5"},
        {"IM negativo", {.clave = u"IM"}, u"-0012", u"-12"},
        {"IM cero", {.clave = u"IM"}, u"0", u"0"},
        {"IM separador sin decimales", {.clave = u"IM"}, u"12,", u"12"},
        {"IM punto", {.clave = u"IM", .decimal = true, .decimales = 2}, u"0000183500.00", u"183.500,00"},
        {"IM sufijo", {.clave = u"IM", .sufijo = u" EUR"}, u"12", u"12 EUR"},
        {"IM no numero", {.clave = u"IM", .sufijo = u" EUR"}, u"abc", u"abc"},
        {"NE decimales", {.clave = u"NE", .decimal = true, .decimales = 2}, u"5", u"5,00"},
        {"ND corta decimales", {.clave = u"ND", .decimal = true, .decimales = 2}, u"12,345", u"12,34"},
        {"ND decimales como vienen", {.clave = u"ND", .decimal = true}, u"12,345", u"12,345"},
        {"NE sin decimal", {.clave = u"NE"}, u"0042", u"42"},
        {"NE signo S positivo", {.clave = u"NE", .signo = u"S"}, u"5", u"+5"},
        {"NE signo S negativo", {.clave = u"NE", .signo = u"S"}, u"-5", u"-5"},
        {"PR", {.clave = u"PR", .decimal = true, .decimales = 3}, u"004.000", u"4,000"},
        {"NE espaciado", {.clave = u"NE", .espaciar = 1}, u"123", u"1 2 3"},
        {"TX recortado", {}, u"  AB  ", u"AB"},
        {"TX espaciado con prefijo", {.prefijo = u"[", .espaciar = 1}, u"ABC", u"[A B C"},
        {"TX blanco interior", {.espaciar = 2}, u"A B", u"A     B"},
        {"NCF espaciado", {.clave = u"NCF", .espaciar = 1}, u"12345678Z", u"1 2 3 4 5 6 7 8 Z"},
    };
    // In the spaced rows the prefix is added after the spacing, so ABC gives "[A B C". A blank
    // inside the text is spaced like any other character: "A B" with 2 gets two blanks, its own
    // and two more, five in all.
    for (const CasoImp& c : casos) EXPECT_EQ(tipo(c.ajustes)->strForma_Imp(c.valor), c.esperado) << c.caso;
}

// A negative number keeps its minus sign whatever the sign setting.
TEST(FormaImp, NegativoSiempreConSigno) {
    // A plus is not kept the way a minus is: +5 under "+-" prints 5, while PorTipo expects +5
    // under S.
    const std::vector<CasoImp> casos = {
        {"solo menos", {.clave = u"ND", .signo = u"-"}, u"-5", u"-5"},
        {"sin signo", {.clave = u"NE"}, u"-5", u"-5"},
        {"ambos", {.clave = u"NE", .signo = u"+-"}, u"-5", u"-5"},
        {"ambos positivo", {.clave = u"NE", .signo = u"+-"}, u"+5", u"5"},
        {"solo menos con decimales", {.clave = u"ND", .signo = u"-", .decimal = true, .decimales = 2},
         u"-5,5", u"-5,50"},
    };
    for (const CasoImp& c : casos) EXPECT_EQ(tipo(c.ajustes)->strForma_Imp(c.valor), c.esperado) << c.caso;
}

TEST(FormaImp, MarcaDeValoresAgrupados) {
    auto lista = rt::makeRef<clsTiposLista>();
    // Prefix and spacing are set so that the checks below can show that the marker's text gets
    // neither: VARIOS is printed as the list holds it.
    const auto tx = tipo({.prefijo = u"[", .espaciar = 1}, lista.get());
    EXPECT_EQ(tx->strForma_Imp(kValorAgrupado), u"");
    lista->strTextoValorAgrupadoImp(u"VARIOS");
    EXPECT_EQ(tx->strForma_Imp(kValorAgrupado), u"VARIOS");
}

// Outer blanks go first and the spacing is put only between characters, so "  AB " with 1 gives "A
// B" with nothing after the last letter.
TEST(Espaciar, Casos) {
    const auto t = tipo({});
    EXPECT_EQ(t->strEspaciar(u"ABC", 1), u"A B C");
    EXPECT_EQ(t->strEspaciar(u"ABC", 0), u"ABC");
    EXPECT_EQ(t->strEspaciar(u"  AB ", 1), u"A B");
    EXPECT_EQ(t->strEspaciar(u"", 3), u"");
    // A negative count ends with the text trimmed.
    EXPECT_EQ(t->strEspaciar(u" ABC ", -1), u"ABC");
}

// Adds the values in the order given and without keys, so repeated values are kept. The order
// counts for the rows about the last separator and the last text.
rt::Ref<rt::Collection> coleccion(const std::vector<Str>& valores) {
    auto c = rt::makeRef<rt::Collection>();
    for (const Str& v : valores) c->Add(rt::Variant(v));
    return c;
}

struct CasoAgrupado {
    const char* caso;
    Ajustes ajustes;
    std::vector<Str> valores;
    Str esperado;
};

// In these rows NE, ND and IM are added up, while TX, PR and FD answer the common value, or the
// marker when two values differ.
TEST(ValorAgrupado, PorTipo) {
    // A sum keeps the largest number of decimals among its values: 1,5 and 2,5 give 4,0, but 1,50
    // and 2,5 give 4,00. Its decimal mark is that of the later value. Blanks are passed over, so a
    // blank between two equal texts does not make them differ. Texts are compared trimmed, yet the
    // last one is answered untrimmed: "A " and " A" give " A".
    const std::vector<CasoAgrupado> casos = {
        {"NE suma", {.clave = u"NE"}, {u"10", u"5", u" "}, u"15"},
        {"ND suma", {.clave = u"ND"}, {u"1,25", u"1,25"}, u"2,50"},
        {"IM 3,75", {.clave = u"IM"}, {u"1,5", u"2,25"}, u"3,75"},
        {"IM 4,0", {.clave = u"IM"}, {u"1,5", u"2,5"}, u"4,0"},
        {"IM 4,00", {.clave = u"IM"}, {u"1,50", u"2,5"}, u"4,00"},
        {"IM ultimo separador coma", {.clave = u"IM"}, {u"1.5", u"2,5"}, u"4,0"},
        {"IM ultimo separador punto", {.clave = u"IM"}, {u"1,5", u"2.5"}, u"4.0"},
        {"IM negativo", {.clave = u"IM"}, {u"-1", u"0,5"}, u"-0,5"},
        {"IM solo blancos", {.clave = u"IM"}, {u" ", u""}, u"0"},
        {"IM no numero ignorado", {.clave = u"IM"}, {u"abc", u"3"}, u"3"},
        {"IM importes guardados", {.clave = u"IM"}, {u"0000100000.00", u"0000050000.50"}, u"150000.50"},
        {"TX iguales", {}, {u"A", u"A"}, u"A"},
        {"TX distintos", {}, {u"A", u"B"}, kValorAgrupado},
        {"TX blanco primero", {}, {u" ", u"A"}, u"A"},
        {"TX blanco en medio", {}, {u"A", u" ", u"A"}, u"A"},
        {"TX ultimo como viene", {}, {u"A ", u" A"}, u" A"},
        {"TX ninguno", {}, {u" ", u""}, u""},
        {"PR no suma", {.clave = u"PR"}, {u"004.000", u"005.000"}, kValorAgrupado},
        {"PR iguales", {.clave = u"PR"}, {u"004.000", u"004.000"}, u"004.000"},
        {"FD distintas", {.clave = u"FD"}, {u"05062004", u"06062004"}, kValorAgrupado},
        {"sin agrupar", {.clave = u"NE", .agrupar = false}, {u"1", u"2"}, u""},
        {"sin agrupar texto", {.agrupar = false}, {u"A", u"A"}, u""},
    };
    for (const CasoAgrupado& c : casos)
        EXPECT_EQ(tipo(c.ajustes)->strValorAgrupado(coleccion(c.valores)), c.esperado) << c.caso;
    // With no collection at all even a summing type answers empty text, whereas the IM row holding
    // only blanks answers 0.
    EXPECT_EQ(tipo({.clave = u"NE"})->strValorAgrupado(nullptr), u"");
}

// A sum the standard conversion would write in exponent form is written as
// plain digits, which the number check and the output form read back.
TEST(ValorAgrupado, SumaSinExponente) {
    const auto im = tipo({.clave = u"IM"});
    // The sum is 1 followed by fifteen zeros, sixteen digits in all.
    const Str grande = im->strValorAgrupado(coleccion({u"999999999999999", u"1"}));
    EXPECT_EQ(grande, u"1000000000000000");
    // The small end of the same rule: the sum needs five decimals and must keep its comma and its
    // leading zero.
    const Str pequena = im->strValorAgrupado(coleccion({u"0,00001", u"0,00002"}));
    EXPECT_EQ(pequena, u"0,00003");
    EXPECT_TRUE(tipo({.clave = u"IM", .decimal = true})->booValidar(pequena));
    // Repeats the large sum below zero and through NE, so that the minus sign is covered too.
    EXPECT_EQ(tipo({.clave = u"NE"})->strValorAgrupado(coleccion({u"-999999999999999", u"-1"})),
              u"-1000000000000000");
}

}  // namespace
