// Padding, right alignment and the listing's record filter.
#include "ayuda.h"
#include "recfmt/ModFunction.h"

namespace recfmt::prueba {
namespace {

using namespace recfmt::ModFunction;

// Short text is filled with blanks on the right. The flag matters only when the text is longer
// than the width: "abcdef" at width 3 gives "abc" with it and stays whole without it.
TEST(ModFunction, AjustarAncho) {
    struct {
        int16_t ancho;
        const char16_t* texto;
        bool cortar;
        const char* esperado;
    } casos[] = {
        {5, u"ab", true, "ab   "},  {5, u"ab", false, "ab   "},       {3, u"abcdef", true, "abc"},
        {3, u"abcdef", false, "abcdef"}, {3, u"abc", true, "abc"},    {0, u"", true, ""},
        {0, u"x", true, ""},
    };
    for (const auto& c : casos) EXPECT_EQ(u8(strAjustarAncho(c.ancho, c.texto, c.cortar)), c.esperado);
}

// A negative width gives an empty string and exactly one message box instead of an error to the
// caller.
TEST(ModFunction, AjustarAnchoNegativoMuestraSuCajaSinTitulo) {
    testsupport::RecordedBoxes r;
    EXPECT_EQ(u8(strAjustarAncho(-2, u"", true)), "");
    ASSERT_EQ(r.boxes().size(), 1u);
    EXPECT_EQ(r.boxes()[0].style, ui::vbOKOnly);
}

// Zero is shown as blanks, not as "0". A number too long for the width keeps its leftmost digits,
// so 123456 at width 3 reads "123".
TEST(ModFunction, AlinearDerecha) {
    struct {
        int32_t valor, ancho;
        const char* esperado;
    } casos[] = {
        {42, 5, "   42"}, {0, 3, "   "}, {123456, 3, "123"}, {-7, 4, "  -7"}, {5, 1, "5"}, {0, 0, ""},
    };
    for (const auto& c : casos) EXPECT_EQ(u8(strAlinearDerecha(c.valor, c.ancho)), c.esperado);
}

// The state is passed by reference and carries over from one record to the next. From " ", INI
// leads to "I", the first DEC to "D", the second DEC is hidden, and FIR returns to " ".
TEST(ModFunction, FiltroDeRegistrosDelListado) {
    Str estado = u" ";
    std::vector<bool> resultados;
    std::vector<std::string> estados;
    for (const char16_t* tipo : {u"INI", u"DEC", u"DEC", u"FIR", u"INI", u"X", u"FIR"}) {
        resultados.push_back(booMostrarRegistro(tipo, estado));
        estados.push_back(u8(estado));
    }
    EXPECT_EQ(resultados, (std::vector<bool>{true, true, false, true, true, true, true}));
    EXPECT_EQ(estados, (std::vector<std::string>{"I", "D", "D", " ", "I", "D", " "}));

    // Types are compared exactly, so "ini" and "FIR " with a trailing blank are not recognised. A
    // hidden record leaves the state as it was, and an unknown or empty state hides the record.
    struct {
        const char16_t* estado;
        const char16_t* tipo;
        bool mostrar;
        const char* nuevo;
    } casos[] = {
        {u" ", u"INI", true, "I"},  {u" ", u"ini", false, " "}, {u" ", u"DEC", false, " "},
        {u"I", u"INI", false, "I"}, {u"I", u"FIR", false, "I"}, {u"I", u"DEC", true, "D"},
        {u"D", u"INI", true, "I"},  {u"D", u"FIR", true, " "},  {u"D", u"DEC", false, "D"},
        {u"D", u"FIR ", false, "D"}, {u"X", u"INI", false, "X"}, {u"", u"INI", false, ""},
    };
    for (const auto& c : casos) {
        // The function writes the new state into its argument, so each case needs its own
        // variable.
        Str e = c.estado;
        EXPECT_EQ(booMostrarRegistro(c.tipo, e), c.mostrar) << u8(c.estado) << "/" << u8(c.tipo);
        EXPECT_EQ(u8(e), c.nuevo);
    }
}

}  // namespace
}  // namespace recfmt::prueba
