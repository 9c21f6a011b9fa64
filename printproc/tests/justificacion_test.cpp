// Justification, a field's value and its test value.
#include <gtest/gtest.h>

#include "Q_Impresion.h"
#include "clsCampoImpresion.h"
#include "prueba.h"
#include "testsupport/boxes.h"

using prueba::Str;

namespace {

// One row of the alignment table: the code, the text and the width go to strAlinear, and esperado
// is the exact result, spaces included.
struct Caso {
    const char16_t* codigo;
    const char16_t* texto;
    int16_t n;
    const char16_t* esperado;
};

TEST(Justificacion, TablaDeAlineaciones) {
    const Caso casos[] = {
        {u"D", u"123", 5, u"  123"},      {u"I", u"123", 5, u"123  "},   {u"C", u"123", 5, u" 123 "},
        {u"C", u"ab", 5, u" ab  "},       {u"C", u"ab", 7, u"   ab  "}, {u"C", u"ab", 6, u"  ab  "},
        {u"C", u"ab", 3, u" ab"},         {u"C", u"a", 8, u"   a    "}, {u"C", u"ab", 9, u"   ab    "},
        {u"D", u"abcdef", 4, u"cdef"},    {u"I", u"abcdef", 4, u"abcd"}, {u"C", u"abcdef", 4, u"abcd"},
        {u"D", u"abc", 3, u"abc"},        {u"D", u"abc", 0, u""},        {u" d ", u"1", 3, u"  1"},
        {u"c", u"1", 3, u" 1 "},          {u"X", u"abc", 5, u""},        {u"", u"abc", 5, u""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Q_Impresion::strAlinear(c.codigo, c.texto, c.n), Str(c.esperado))
            << prueba::u8(c.codigo) << " '" << prueba::u8(c.texto) << "' " << c.n;
}

// A negative width returns the text whole, unlike width 0, which empties it in the table above.
TEST(Justificacion, LongitudNegativaDejaElTexto) {
    EXPECT_EQ(Q_Impresion::strDerecha(u"abc", -1), u"abc");
    EXPECT_EQ(Q_Impresion::strIzquierda(u"abc", -1), u"abc");
    EXPECT_EQ(Q_Impresion::strCentrar(u"abc", -1), u"abc");
}

rt::Ref<clsCampoImpresion> campo(int32_t contador, const Str& alineacion, int32_t longitud,
                                 const Str& tipo = u"TXT") {
    auto c = rt::Ref<clsCampoImpresion>(new clsCampoImpresion());
    c->lngContador = contador;
    c->strAlineacion = alineacion;
    c->lngLongitud = longitud;
    c->strTipo = tipo;
    return c;
}

TEST(ValorCampo, JustificaPorSuAlineacion) {
    const auto d = prueba::datos({{7, "123"}});
    // With an unknown or empty code the field keeps its value, whereas strAlinear returns an empty
    // text for the same codes.
    const std::pair<const char16_t*, const char16_t*> casos[] = {
        {u"D", u"  123"}, {u"I", u"123  "}, {u"C", u" 123 "}, {u"X", u"123"}, {u"", u"123"}};
    for (const auto& [ali, esperado] : casos) EXPECT_EQ(campo(7, ali, 5)->strValor(d), Str(esperado));
    // Unaligned values stay untrimmed and uncut.
    EXPECT_EQ(campo(7, u"X", 2)->strValor(prueba::datos({{7, " abcdef "}})), u" abcdef ");
    // A picture field ignores alignment and length.
    EXPECT_EQ(campo(7, u"D", 2, u"BMP")->strValor(prueba::datos({{7, "C:\\F\\LOGO.BMP"}})), u"C:\\F\\LOGO.BMP");
}

// A missing key, a length above 32767 and a null collection each give an empty value and one
// message box.
TEST(ValorCampo, DatoQueFaltaOLongitudDesbordada) {
    testsupport::RecordedBoxes cajas;
    EXPECT_EQ(campo(7, u"D", 5)->strValor(prueba::datos({{8, "1"}})), u"");
    EXPECT_EQ(campo(7, u"D", 40000)->strValor(prueba::datos({{7, "1"}})), u"");
    EXPECT_EQ(campo(7, u"D", 5)->strValor(nullptr), u"");
    ASSERT_EQ(cajas.boxes().size(), 3u);
    for (const auto& b : cajas.boxes()) {
        EXPECT_EQ(b.title, u"Valor Campo");
        EXPECT_EQ(b.style, ui::vbInformation);
        EXPECT_TRUE(b.prompt.ends_with(u" Contador '7'")) << prueba::u8(b.prompt);
    }
}

TEST(ValorPrueba, ContadorYLongitud) {
    // The counter's digits are filled with X up to the length, a minus sign counting as a
    // character. A counter that doesn't fit is replaced whole: 123 in 2 gives "XX", not "12".
    struct {
        int32_t contador, longitud;
        const char16_t* esperado;
    } casos[] = {{7, 1, u"7"}, {7, 5, u"7XXXX"}, {123, 2, u"XX"}, {12, 3, u"12X"}, {7, 0, u""}, {-5, 4, u"-5XX"}};
    for (const auto& c : casos) EXPECT_EQ(campo(c.contador, u"", c.longitud)->StrDatoPrueba(), Str(c.esperado));
    EXPECT_EQ(campo(7, u"", 32767)->StrDatoPrueba().size(), 32767u);
    // Recording starts after the valid lengths, so the three boxes belong to the failing ones, in
    // loop order.
    testsupport::RecordedBoxes cajas;
    // Below zero, and past the 16 bits every width is laid out in.
    for (int32_t longitud : {-1, 32768, 2147483647}) EXPECT_EQ(campo(7, u"", longitud)->StrDatoPrueba(), u"");
    // Stops the test on a wrong count, before boxes()[2] is read below.
    ASSERT_EQ(cajas.boxes().size(), 3u);
    for (const auto& b : cajas.boxes()) EXPECT_EQ(b.title, u"Valor Prueba");
    EXPECT_EQ(cajas.boxes()[2].prompt, u"Overflow");
}

}  // namespace
