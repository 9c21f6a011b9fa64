// The number validators of both deliverables: one table of texts run
// against each version, the re-analysis sequences and the run-time error
// reports seen through the recording backend.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "general/src/clsValNumero.h"
#include "printmodule/catalogues/include/clsValNumero.h"
#include "rt/text.h"
#include "rt/variant.h"
#include "test_boxes.h"
#include "valfaults.h"

namespace {

// A narrow string makes a failed comparison print as ordinary text, which is why most of the text
// expectations pass through here.
std::string u8(const std::u16string& s) {
    return rt::toUtf8(s);
}

// The print module's version.
struct Torvalen {
    // The members from here down to miles() form the contract a version must meet to be listed in
    // Versiones: a name for traces, its run-time code, the box title of the thousands member, a
    // pointer type, a factory and a call adapter.
    static constexpr const char* nombre = "print module";
    // What intError() answers after any run-time error in this version. The general library
    // answers 100 instead, so shared tests compare with TypeParam::kEjecucion and never with a
    // literal.
    static constexpr int16_t kEjecucion = 10;
    // This title differs between the two versions; the other box titles tested here carry the
    // [VALNUM10] prefix in both.
    static constexpr std::u16string_view kTituloMiles = u"[VALNUM10]strEntero_con_miles";
    using Ptr = std::unique_ptr<torvalen::clsValNumero>;
    static Ptr crear() { return std::make_unique<torvalen::clsValNumero>(); }
    // This version takes the optional itself, so an absent separator is passed straight on and the
    // member applies its own default.
    static std::u16string miles(const Ptr& v, std::optional<std::u16string> sep) {
        return v->strEntero_con_miles(sep);
    }
};

// The general library's version, through its public interface.
struct Genlib {
    static constexpr const char* nombre = "general library";
    static constexpr int16_t kEjecucion = 100;
    static constexpr std::u16string_view kTituloMiles = u"[ValNumero]strEntero_con_miles";
    using Ptr = rt::Ref<SORVANTEK_GENLIB::_clsValNumero>;
    // The object is held through the interface type, so the tests reach only what the interface
    // offers, while the concrete class is named just for construction.
    static Ptr crear() { return Ptr(new genlib::clsValNumero()); }
    static std::u16string miles(const Ptr& v, std::optional<std::u16string> sep) {
        // An absent separator has to become the call without arguments. Passing an empty text
        // instead would ask for no separator at all: 1234567 would come back ungrouped rather than
        // as 1.234.567.
        return sep ? v->strEntero_con_miles(*sep) : v->strEntero_con_miles();
    }
};

// The fixture holds nothing. Each test makes its own validator through TypeParam::crear(), so no
// analysed state passes from one test to another.
template <class V>
class ValNumero : public testing::Test {};

using Versiones = testing::Types<Torvalen, Genlib>;
// Every TYPED_TEST below runs once for each listed version, so an expectation written there must
// hold for both. Behaviour that belongs to one version needs a test of its own, as CeroObligatorio
// has.
TYPED_TEST_SUITE(ValNumero, Versiones);

// Marks the run-time code of the version in a table's code column.
constexpr int16_t kRT = -1;

// Rows fill these fields by position, so adding or moving a field means changing every row of the
// table with it.
struct Fila {
    std::u16string texto;
    bool fmt;
    // 0 means no fault, 1 a first character that cannot start a number, 2 a wrong character after
    // the start and before a separator, 3 a wrong character after the separator. So "a1" gives 1,
    // "12a" gives 2 and "1,2,3" gives 3. kRT stands for the version's run-time code.
    int16_t error;
    std::u16string entero;
    // Leading zeros are counted apart from the digits that remain, and an integer part made only
    // of zeros keeps one of them. "+007" gives 1 digit and 2 zeros; "0000" gives 1 digit and 3
    // zeros.
    int16_t enteros, ceros;
    std::u16string decimal;
    int16_t decimales;
    // In a well-formed text without a separator this is one blank, and in a text that is not
    // well-formed it is empty. The sign can also be a blank, when the text begins with one, as "
    // 5" does.
    std::u16string separador, signo;
    bool negativo, cero;
    // The sign of a zero counts here: "-" and "-0,0" expect -0.0, not 0.
    double valor;
};

// With the defaults: separators "." and ",", a zero required before a
// leading separator.  A row that is not well-formed answers the empty value
// of every part.
const std::vector<Fila>& filas() {
    // Built on the first call and shared by both versions. The long rows sit on limits: 400 nines
    // are near 1e400, past the 1.8e308 a double can hold, while 32,766 zeros still have the value
    // 0 and are read. "0," with 32,765 zeros makes 32,767 characters, one too many.
    static const std::vector<Fila> f = {
        {u"", false, 0, u"", 0, 0, u"", 0, u"", u"", false, false, 0},
        {u"-", true, 0, u"", 0, 0, u"", 0, u" ", u"-", true, true, -0.0},
        {u"+", true, 0, u"", 0, 0, u"", 0, u" ", u"+", false, true, 0},
        {u"0", true, 0, u"0", 1, 0, u"", 0, u" ", u"", false, true, 0},
        {u"0000", true, 0, u"0", 1, 3, u"", 0, u" ", u"", false, true, 0},
        {u"+007", true, 0, u"7", 1, 2, u"", 0, u" ", u"+", false, false, 7},
        {u"1020", true, 0, u"1020", 4, 0, u"", 0, u" ", u"", false, false, 1020},
        {u"000,050", true, 0, u"0", 1, 2, u"050", 3, u",", u"", false, false, 0.05},
        {u"1.234", true, 0, u"1", 1, 0, u"234", 3, u".", u"", false, false, 1.234},
        {u"1.", true, 0, u"1", 1, 0, u"", 0, u".", u"", false, false, 1},
        {u"-,5", true, 0, u"", 0, 0, u"5", 1, u",", u"-", true, false, -0.5},
        {u" 5", true, 0, u"5", 1, 0, u"", 0, u" ", u" ", false, false, 5},
        {u"-0,0", true, 0, u"0", 1, 0, u"0", 1, u",", u"-", true, true, -0.0},
        {u"-12,25", true, 0, u"12", 2, 0, u"25", 2, u",", u"-", true, false, -12.25},
        {u",5", false, 1, u"", 0, 0, u"", 0, u"", u"", false, false, 0},
        {u".", false, 1, u"", 0, 0, u"", 0, u"", u"", false, false, 0},
        {u"a1", false, 1, u"", 0, 0, u"", 0, u"", u"", false, false, 0},
        {u"12a", false, 2, u"", 0, 0, u"", 0, u"", u"", false, false, 0},
        {u"5 ", false, 2, u"", 0, 0, u"", 0, u"", u"", false, false, 0},
        {u"--5", false, 2, u"", 0, 0, u"", 0, u"", u"", false, false, 0},
        {u"5-", false, 2, u"", 0, 0, u"", 0, u"", u"", false, false, 0},
        {u"1.234,56", false, 3, u"", 0, 0, u"", 0, u"", u"", false, false, 0},
        {u"1,2,3", false, 3, u"", 0, 0, u"", 0, u"", u"", false, false, 0},
        {u"1,5-", false, 3, u"", 0, 0, u"", 0, u"", u"", false, false, 0},
        // Digits beyond the range of a double, in either part; a decimal
        // part too long for its power of ten.
        {std::u16string(400, u'9'), false, kRT, u"", 0, 0, u"", 0, u"", u"", false, false, 0},
        {u"1," + std::u16string(400, u'9'), false, kRT, u"", 0, 0, u"", 0, u"", u"", false, false,
         0},
        {u"0," + std::u16string(320, u'0'), false, kRT, u"", 0, 0, u"", 0, u"", u"", false, false,
         0},
        // Positions are 16-bit: 32,766 characters are read, one more is an
        // overflow.
        {std::u16string(32766, u'0'), true, 0, u"0", 1, 32765, u"", 0, u" ", u"", false, true, 0},
        {std::u16string(32767, u'0'), false, kRT, u"", 0, 0, u"", 0, u"", u"", false, false, 0},
        {u"0," + std::u16string(32765, u'0'), false, kRT, u"", 0, 0, u"", 0, u"", u"", false, false,
         0},
    };
    return f;
}

TYPED_TEST(ValNumero, TablaDeTextos) {
    for (const Fila& f : filas()) {
        // A new recorder for each row, so that the box checks at the end of the loop count only
        // what this text raised.
        Grabadora cajas;
        auto v = TypeParam::crear();
        v->strValor(f.texto);
        // Only the first 20 characters go into the trace, with the full length beside them,
        // because some rows hold more than 32,000 characters.
        const std::string donde = TypeParam::nombre + std::string(": \"") +
                                  u8(f.texto.substr(0, 20)) + "\" (" +
                                  std::to_string(f.texto.size()) + " characters)";
        SCOPED_TRACE(donde);
        const int16_t error = f.error == kRT ? TypeParam::kEjecucion : f.error;
        EXPECT_EQ(v->booFmt_Correcto(), f.fmt);
        EXPECT_EQ(v->booVal_Correcto(), f.fmt);
        EXPECT_EQ(v->intError(), error);
        // The text is held exactly as given even when its analysis fails; only the parts read from
        // it come back empty.
        EXPECT_EQ(v->strValor(), f.texto);
        EXPECT_EQ(u8(v->strValor_Entero()), u8(f.entero));
        EXPECT_EQ(v->intNum_Enteros(), f.enteros);
        EXPECT_EQ(v->intNum_Ceros_Izquierda(), f.ceros);
        EXPECT_EQ(u8(v->strValor_Decimal()), u8(f.decimal));
        EXPECT_EQ(v->intNum_Decimales(), f.decimales);
        EXPECT_EQ(u8(v->strSeparador_Decimal()), u8(f.separador));
        EXPECT_EQ(u8(v->strSigno()), u8(f.signo));
        EXPECT_EQ(v->booTiene_Signo(), !f.signo.empty());
        // The expectation is derived from the separator and not from the decimal digits. "1."
        // counts as decimal with 0 decimals, while "1020" (a blank) and "12a" (empty) do not.
        EXPECT_EQ(v->booEs_Decimal(), f.separador != u" " && !f.separador.empty());
        EXPECT_EQ(v->booNegativo(), f.negativo);
        // Positive means well-formed and not negative, so "0" and a lone "+" are positive, and
        // "-0,0" is not.
        EXPECT_EQ(v->booPositivo(), f.fmt && !f.negativo);
        EXPECT_EQ(v->booEs_Cero(), f.cero);
        EXPECT_DOUBLE_EQ(v->dblValor_Numerico(), f.valor);
        // EXPECT_DOUBLE_EQ takes 0.0 and -0.0 as equal, so the sign bit needs its own comparison;
        // without it "-0,0" could lose its sign unnoticed.
        EXPECT_EQ(std::signbit(v->dblValor_Numerico()), std::signbit(f.valor));
        // A fault of the text shows nothing; a run-time error shows the
        // analysis's box.
        if (f.error == kRT) {
            // An assertion that stops the test, since the lines below read the first box and there
            // must be one.
            ASSERT_EQ(cajas.boxes().size(), 1u);
            EXPECT_EQ(u8(cajas.boxes()[0].title), "[VALNUM10]Analizar");
            EXPECT_EQ(u8(cajas.boxes()[0].prompt), "[6]:Overflow");
            EXPECT_EQ(cajas.boxes()[0].style, 10);
        } else {
            EXPECT_TRUE(cajas.boxes().empty());
        }
    }
}

TYPED_TEST(ValNumero, ValoresDeLasPartes) {
    Grabadora cajas;
    auto v = TypeParam::crear();
    v->strValor(u"-0012,0340");
    // The part is answered without the sign and without its leading zeros; only the whole value is
    // negative.
    EXPECT_EQ(v->dblValor_Entero(), 12);
    // The decimal digits are read as a whole number, so "0340" gives 340. The count of four digits
    // places it: 340 / 10,000 = 0.034, and with the integer part the value is -12.034.
    EXPECT_EQ(v->dblValor_Decimal(), 340);
    EXPECT_DOUBLE_EQ(v->dblValor_Numerico(), -12.034);
    // This is 2^53 + 1, which a double cannot hold exactly. The integer text must therefore come
    // from the characters and not from the numeric value, or its last digit would change.
    v->strValor(u"9007199254740993");
    EXPECT_EQ(u8(v->strValor_Entero()), "9007199254740993");
    EXPECT_EQ(v->intNum_Enteros(), 16);
    EXPECT_TRUE(cajas.boxes().empty());
}

TYPED_TEST(ValNumero, SinTextoTodoVacio) {
    Grabadora cajas;
    auto v = TypeParam::crear();
    // No text has been set yet, so these lines fix the state a new object starts in: no format, no
    // error, and the default separators already in place.
    EXPECT_EQ(v->strValor(), u"");
    EXPECT_FALSE(v->booFmt_Correcto());
    EXPECT_FALSE(v->booPositivo());
    EXPECT_FALSE(v->booEs_Cero());
    EXPECT_EQ(v->dblValor_Entero(), 0);
    EXPECT_EQ(v->strSeparador_Decimal(), u"");
    EXPECT_EQ(TypeParam::miles(v, std::nullopt), u"");
    EXPECT_EQ(v->intError(), 0);
    EXPECT_EQ(v->strSeparadores_Decimales_Validos(), u".,");

    // An empty text after a number clears everything again.
    v->strValor(u"5");
    v->strValor(u"");
    EXPECT_FALSE(v->booFmt_Correcto());
    EXPECT_EQ(v->strValor_Entero(), u"");
    // The empty text must also clear an error. Here "x" leaves 1, and the next empty text brings
    // the code back to 0.
    v->strValor(u"x");
    EXPECT_EQ(v->intError(), 1);
    v->strValor(u"");
    EXPECT_EQ(v->intError(), 0);
    EXPECT_TRUE(cajas.boxes().empty());
}

TYPED_TEST(ValNumero, PositivoSoloConFormato) {
    struct Caso {
        std::u16string texto;
        bool positivo;
    };
    // A leading blank takes the place of the sign and counts as positive. "x" and "5x" are not
    // negative either, yet they answer false because their format fails.
    const Caso casos[] = {{u"5", true},   {u"+5", true}, {u" 5", true},
                          {u"-5", false}, {u"x", false}, {u"5x", false}};
    for (const Caso& c : casos) {
        auto v = TypeParam::crear();
        v->strValor(c.texto);
        EXPECT_EQ(v->booPositivo(), c.positivo) << u8(c.texto);
    }
}

TYPED_TEST(ValNumero, EnteroConMiles) {
    struct Caso {
        std::u16string texto;
        std::optional<std::u16string> separador;
        std::u16string esperado;
    };
    // Groups of three are counted from the right of the integer part: 1234567 gives 1, 234, 567.
    // Sign, leading zeros and decimals are left out. Only the first character of a longer
    // separator is used, so "ab" joins with "a", and an empty one joins with nothing.
    const Caso casos[] = {
        {u"1234567", std::nullopt, u"1.234.567"},
        {u"-1234,5", std::nullopt, u"1.234"},
        {u"0", std::nullopt, u"0"},
        {u"-", std::nullopt, u""},
        {u"123", std::nullopt, u"123"},
        {u"1234", std::nullopt, u"1.234"},
        {u"+000123456", std::nullopt, u"123.456"},
        {u"-1234567,89", std::nullopt, u"1.234.567"},
        {u"-1234567,89", u" ", u"1 234 567"},
        {u"-1234567,89", u"ab", u"1a234a567"},
        {u"-1234567,89", u"", u"1234567"},
        {u"12x", std::nullopt, u""},
    };
    Grabadora cajas;
    for (const Caso& c : casos) {
        auto v = TypeParam::crear();
        v->strValor(c.texto);
        EXPECT_EQ(u8(TypeParam::miles(v, c.separador)), u8(c.esperado)) << u8(c.texto);
    }
    EXPECT_TRUE(cajas.boxes().empty());
}

TYPED_TEST(ValNumero, SeparadoresReanalizan) {
    Grabadora cajas;
    auto v = TypeParam::crear();
    v->strValor(u"1.5");
    ASSERT_TRUE(v->booFmt_Correcto());

    // Setting a different list analyses the held text at once. With only "," allowed, the "." of
    // "1.5" is a wrong character after the integer digits, hence code 2.
    v->strSeparadores_Decimales_Validos(u",");
    EXPECT_FALSE(v->booFmt_Correcto());
    EXPECT_EQ(v->intError(), 2);
    EXPECT_EQ(v->strSeparadores_Decimales_Validos(), u",");

    // The failed analysis kept the text, so restoring the list is enough to read 1.5 again without
    // setting it anew.
    v->strSeparadores_Decimales_Validos(u".,");
    EXPECT_TRUE(v->booFmt_Correcto());
    EXPECT_EQ(v->intError(), 0);
    EXPECT_DOUBLE_EQ(v->dblValor_Numerico(), 1.5);

    // No list: any non-digit after the integer digits separates; the first
    // character still needs a zero before it.
    v->strSeparadores_Decimales_Validos(u"");
    v->strValor(u"12x5");
    EXPECT_TRUE(v->booFmt_Correcto());
    EXPECT_EQ(v->strSeparador_Decimal(), u"x");
    EXPECT_DOUBLE_EQ(v->dblValor_Numerico(), 12.5);
    v->strValor(u"x5");
    EXPECT_EQ(v->intError(), 1);
    // With no list, "x" is taken as the separator, and "y" then fails as a non-digit in the
    // decimal part: code 3 and not 2.
    v->strValor(u"1xy");
    EXPECT_EQ(v->intError(), 3);

    // Separators changed while no text is held are simply kept.
    auto w = TypeParam::crear();
    w->strSeparadores_Decimales_Validos(u"'");
    w->strValor(u"3'25");
    EXPECT_DOUBLE_EQ(w->dblValor_Numerico(), 3.25);
    w->strValor(u"3,25");
    EXPECT_EQ(w->intError(), 2);
    EXPECT_TRUE(cajas.boxes().empty());
}

// The report of a getter leaves the run-time code in the state, which only a
// new analysis clears: that shows whether a step analysed again.
TYPED_TEST(ValNumero, MismoTextoOMismosSeparadoresNoReanalizan) {
    Grabadora cajas;
    auto v = TypeParam::crear();
    v->strValor(u"1,5");
    // The fault is armed by box title and strikes once, in the zero getter. The run-time code it
    // leaves in intError() is the marker the following steps look for.
    valcore::faults::arm(u"[VALNUM10]Get_booEs_Cero", 11);
    EXPECT_FALSE(v->booEs_Cero());
    ASSERT_EQ(v->intError(), TypeParam::kEjecucion);

    v->strValor(u"1,5");
    EXPECT_EQ(v->intError(), TypeParam::kEjecucion);
    v->strSeparadores_Decimales_Validos(u".,");
    EXPECT_EQ(v->intError(), TypeParam::kEjecucion);
    EXPECT_TRUE(v->booFmt_Correcto());

    // The same two characters in another order count as a different list, so the text is analysed
    // again and the marker disappears.
    v->strSeparadores_Decimales_Validos(u",.");
    EXPECT_EQ(v->intError(), 0);
    EXPECT_TRUE(v->booFmt_Correcto());
    // One box for the whole test: the one from the armed getter. None of the later steps raised
    // another.
    ASSERT_EQ(cajas.boxes().size(), 1u);
    EXPECT_EQ(u8(cajas.boxes()[0].title), "[VALNUM10]Get_booEs_Cero");
    EXPECT_EQ(u8(cajas.boxes()[0].prompt), "[11]:Division by zero");
}

// Every reported member: its box title, the run-time code, the empty answer.
TYPED_TEST(ValNumero, InformeDeCadaMiembro) {
    using P = typename TypeParam::Ptr;
    struct Caso {
        std::u16string titulo;
        // Calls the member under test and tells whether it answered its empty value: false, zero
        // or an empty text.
        std::function<bool(const P&)> vacio;
    };
    const Caso casos[] = {
        {u"[VALNUM10]Get_booEs_Cero", [](const P& v) { return !v->booEs_Cero(); }},
        {u"[VALNUM10]Get_booEs_Decimal", [](const P& v) { return !v->booEs_Decimal(); }},
        {u"[VALNUM10]Get_strSeparador_Decimal",
         [](const P& v) { return v->strSeparador_Decimal().empty(); }},
        {u"[VALNUM10]Get_dblValor_Entero", [](const P& v) { return v->dblValor_Entero() == 0; }},
        {u"[VALNUM10]Get_dblValor_Numerico",
         [](const P& v) { return v->dblValor_Numerico() == 0; }},
        {u"[VALNUM10]Get_dblValor_Decimal", [](const P& v) { return v->dblValor_Decimal() == 0; }},
        {u"[VALNUM10]Get_strValor_Entero", [](const P& v) { return v->strValor_Entero().empty(); }},
        {u"[VALNUM10]Get_strValor_Decimal",
         [](const P& v) { return v->strValor_Decimal().empty(); }},
        {u"[VALNUM10]Get_intNum_Enteros", [](const P& v) { return v->intNum_Enteros() == 0; }},
        {u"[VALNUM10]Get_intNum_Decimales", [](const P& v) { return v->intNum_Decimales() == 0; }},
        {u"[VALNUM10]Get_strSigno", [](const P& v) { return v->strSigno().empty(); }},
        {u"[VALNUM10]Get_booNegativo", [](const P& v) { return !v->booNegativo(); }},
        {u"[VALNUM10]Get_booPositivo", [](const P& v) { return !v->booPositivo(); }},
        {u"[VALNUM10]Get_intNum_Ceros_Izquierda",
         [](const P& v) { return v->intNum_Ceros_Izquierda() == 0; }},
        {u"[VALNUM10]Get_booTiene_Signo", [](const P& v) { return !v->booTiene_Signo(); }},
        {u"[VALNUM10]Get_strSeparadores_Decimales_Validos",
         [](const P& v) { return v->strSeparadores_Decimales_Validos().empty(); }},
        {std::u16string(TypeParam::kTituloMiles),
         [](const P& v) { return TypeParam::miles(v, std::nullopt).empty(); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(u8(c.titulo));
        Grabadora cajas;
        auto v = TypeParam::crear();
        // With a sign, three leading zeros, four integer digits and a decimal, members such as the
        // zero count or the decimal text would answer something other than empty if the fault did
        // not strike.
        v->strValor(u"-0001234,5");
        valcore::faults::arm(c.titulo, 9);
        EXPECT_TRUE(c.vacio(v));
        EXPECT_EQ(v->intError(), TypeParam::kEjecucion);
        ASSERT_EQ(cajas.boxes().size(), 1u);
        EXPECT_EQ(u8(cajas.boxes()[0].title), u8(c.titulo));
        EXPECT_EQ(u8(cajas.boxes()[0].prompt), "[9]:Subscript out of range");
        EXPECT_EQ(cajas.boxes()[0].style, 10);
        // The held number is still there once the fault has passed.
        EXPECT_TRUE(v->booFmt_Correcto());
        // The armed fault was used up by the call above, so this read succeeds even in the row
        // that tests intNum_Enteros itself.
        EXPECT_EQ(v->intNum_Enteros(), 4);
    }
}

TYPED_TEST(ValNumero, InformeDeLosPasos) {
    // The text setter's own report: nothing analysed, nothing held changed.
    {
        Grabadora cajas;
        auto v = TypeParam::crear();
        valcore::faults::arm(u"[VALNUM10]Let_strValor", 5);
        v->strValor(u"7");
        EXPECT_EQ(v->intError(), TypeParam::kEjecucion);
        EXPECT_EQ(v->strValor(), u"");
        ASSERT_EQ(cajas.boxes().size(), 1u);
        EXPECT_EQ(u8(cajas.boxes()[0].title), "[VALNUM10]Let_strValor");
        // The failed setter did not keep "7", so this is a new text and gets analysed. Had it been
        // kept, the same text would be skipped and the format would stay false.
        v->strValor(u"7");
        EXPECT_TRUE(v->booFmt_Correcto());
    }
    // The reset's report; the analysis still runs.
    {
        Grabadora cajas;
        auto v = TypeParam::crear();
        // Armed after the object exists, so it strikes the reset that strValor runs before
        // analysing. The code ends at 0 because the analysis that follows succeeds.
        valcore::faults::arm(u"[VALNUM10]Iniciar_Propiedades", 5);
        v->strValor(u"7");
        ASSERT_EQ(cajas.boxes().size(), 1u);
        EXPECT_EQ(u8(cajas.boxes()[0].title), "[VALNUM10]Iniciar_Propiedades");
        EXPECT_TRUE(v->booFmt_Correcto());
        EXPECT_EQ(v->intError(), 0);
    }
    // The separators' setter: the new list is not taken.
    {
        Grabadora cajas;
        auto v = TypeParam::crear();
        v->strValor(u"1.5");
        valcore::faults::arm(u"[VALNUM10]Let_strSeparadores_Decimales_Validos", 5);
        v->strSeparadores_Decimales_Validos(u",");
        ASSERT_EQ(cajas.boxes().size(), 1u);
        EXPECT_EQ(u8(cajas.boxes()[0].title), "[VALNUM10]Let_strSeparadores_Decimales_Validos");
        EXPECT_EQ(v->strSeparadores_Decimales_Validos(), u".,");
        EXPECT_EQ(v->intError(), TypeParam::kEjecucion);
    }
    // The analysis: the box is up before the code is recorded.
    {
        Grabadora cajas;
        auto v = TypeParam::crear();
        std::vector<int16_t> durante;
        // The probe runs while the box is being shown and notes intError() at that moment. It sees
        // 0 once, and the run-time code is there only after the box has been dealt with.
        cajas.probe([&] { durante.push_back(v->intError()); });
        valcore::faults::arm(u"[VALNUM10]Analizar", 5);
        v->strValor(u"7");
        ASSERT_EQ(cajas.boxes().size(), 1u);
        EXPECT_EQ(u8(cajas.boxes()[0].title), "[VALNUM10]Analizar");
        EXPECT_EQ(u8(cajas.boxes()[0].prompt), "[5]:Invalid procedure call or argument");
        EXPECT_EQ(durante, std::vector<int16_t>{0});
        EXPECT_EQ(v->intError(), TypeParam::kEjecucion);
        EXPECT_FALSE(v->booFmt_Correcto());
        // Unlike a fault in the setter itself, a fault in the analysis leaves the new text held.
        EXPECT_EQ(v->strValor(), u"7");
    }
}

// The members that trap silently answer their empty value and show nothing.
TYPED_TEST(ValNumero, LecturasSilenciosas) {
    Grabadora cajas;
    auto v = TypeParam::crear();
    v->strValor(u"x");
    valcore::faults::arm(u"[VALNUM10]Get_intError", 5);
    // The silent fault answers 0 without touching the state: the next read gives the 1 that "x"
    // left there.
    EXPECT_EQ(v->intError(), 0);
    EXPECT_EQ(v->intError(), 1);
    v->strValor(u"5");
    valcore::faults::arm(u"[VALNUM10]Get_booFmt_Correcto", 5);
    EXPECT_FALSE(v->booFmt_Correcto());
    valcore::faults::arm(u"[VALNUM10]Get_booVal_Correcto", 5);
    EXPECT_FALSE(v->booVal_Correcto());
    valcore::faults::arm(u"[VALNUM10]Get_strValor", 5);
    EXPECT_EQ(v->strValor(), u"");
    EXPECT_EQ(v->strValor(), u"5");
    EXPECT_TRUE(v->booVal_Correcto());
    EXPECT_TRUE(cajas.boxes().empty());
}

// Only the print module's version lets a text begin with the separator.
TEST(ValNumeroTorvalen, CeroObligatorio) {
    Grabadora cajas;
    torvalen::clsValNumero v;
    EXPECT_TRUE(v.booCeroObligatorio());
    v.strValor(u",5");
    EXPECT_EQ(v.intError(), 1);

    // Setting the flag does not analyse the held text again...
    v.booCeroObligatorio(false);
    EXPECT_FALSE(v.booCeroObligatorio());
    EXPECT_EQ(v.intError(), 1);
    // The text equals the one already held, so the setter skips the analysis and the old code
    // stays, although the flag would now allow it.
    v.strValor(u",5");
    EXPECT_EQ(v.intError(), 1);
    // ...a new text is read with it.
    v.strValor(u"0");
    v.strValor(u",5");
    EXPECT_TRUE(v.booFmt_Correcto());
    EXPECT_EQ(v.strValor_Entero(), u"");
    EXPECT_EQ(v.intNum_Enteros(), 0);
    EXPECT_EQ(v.strValor_Decimal(), u"5");
    EXPECT_EQ(v.strSeparador_Decimal(), u",");
    EXPECT_DOUBLE_EQ(v.dblValor_Numerico(), 0.5);
    // The flag only admits a listed separator in first place; any other non-digit there is still
    // code 1.
    v.strValor(u"x5");
    EXPECT_EQ(v.intError(), 1);
    // With no list of separators nothing may come first.
    v.strSeparadores_Decimales_Validos(u"");
    // An empty list accepts any non-digit as separator after integer digits, but gives nothing
    // that may stand first, even with the zero not required.
    v.strValor(u",5");
    EXPECT_EQ(v.intError(), 1);
    // A separator read first counts in the list given.
    v.strSeparadores_Decimales_Validos(u",");
    EXPECT_TRUE(v.booFmt_Correcto());
    // The held ",5" is analysed again with each new list: it was well-formed under ",", and under
    // "." its first character is no longer a separator.
    v.strSeparadores_Decimales_Validos(u".");
    EXPECT_EQ(v.intError(), 1);
    EXPECT_TRUE(cajas.boxes().empty());
}

}  // namespace
