// The typed keyed list and the numeric text of the model.
#include "ayuda.h"
#include "recfmt/Comun.h"

namespace recfmt::prueba {
namespace {

// Runs f and gives the number of the rt::Error it throws, or 0 when it returns normally. An
// exception of another type passes through and fails the test.
int32_t numeroDeError(const std::function<void()>& f) {
    try {
        f();
    } catch (const rt::Error& e) {
        return e.number();
    }
    return 0;
}

TEST(Comun, ListaConClavesSinMayusculasYSusErrores) {
    ListaClaves<ClsCampo> l;
    auto a = rt::makeRef<ClsCampo>(), b = rt::makeRef<ClsCampo>(), c = rt::makeRef<ClsCampo>();
    l.Add(a, u"Año");
    l.Add(b, u"b");
    // The third argument is the key to insert before, matched without regard to case: c goes ahead
    // of b, so the order becomes a, c, b.
    l.Add(c, u"C", Str(u"B"));
    EXPECT_EQ(l.Count(), 3);
    EXPECT_EQ(l.Item(2), c);
    EXPECT_EQ(l.Item(u"AÑO"), a);
    EXPECT_EQ(u8(l.Clave(3)), "b");
    EXPECT_EQ(numeroDeError([&] { l.Add(a, u"AÑO"); }), 457);
    // A refused insertion must leave no trace: after this one and the duplicate above, the count
    // is still 3 and D is unknown.
    EXPECT_EQ(numeroDeError([&] { l.Add(a, u"D", Str(u"NADA")); }), 5);
    EXPECT_EQ(numeroDeError([&] { l.Item(u"NADA"); }), 5);
    EXPECT_EQ(numeroDeError([&] { l.Item(4); }), 9);
    EXPECT_EQ(numeroDeError([&] { l.Remove(u"NADA"); }), 5);
    EXPECT_EQ(l.Count(), 3);
    EXPECT_FALSE(l.Exists(u"D"));
    l.Remove(u"c");
    EXPECT_FALSE(l.Exists(u"C"));
    EXPECT_EQ(l.Item(2), b);
    auto vista = l.Vista();
    EXPECT_EQ(vista->Count(), 2);
    EXPECT_EQ(vista->Item(u"año").objectAs<ClsCampo>(), a);
}

TEST(Comun, TextoNumerico) {
    struct {
        const char16_t* texto;
        bool numerico;
        // valor is compared only where numerico is true, but inicial counts in every row: a text
        // that is not a number as a whole can still begin with one, as "3 campos" gives 3 and
        // "1,5" gives 1.
        double valor, inicial;
    } casos[] = {
        {u" 12", true, 12, 12},  {u"1.5", true, 1.5, 1.5}, {u"1,5", false, 0, 1},  {u"1e3", false, 0, 1},
        {u"-0.25 ", true, -0.25, -0.25}, {u"+3", true, 3, 3}, {u"", false, 0, 0}, {u" ", false, 0, 0},
        {u".5", true, 0.5, 0.5}, {u"- 1", false, 0, 0},  {u"3 campos", false, 0, 3}, {u"&H10", false, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(u8(c.texto));
        EXPECT_EQ(esTextoNumerico(c.texto), c.numerico);
        if (c.numerico) {
            EXPECT_DOUBLE_EQ(valorNumerico(c.texto), c.valor);
        }
        EXPECT_DOUBLE_EQ(numeroInicial(c.texto), c.inicial);
    }
    EXPECT_EQ(numeroDeError([] { valorNumerico(u"1,5"); }), 13);
}

// The digit test reads several characters a step: every character, at every
// place of a step and in the tail, answers as the one-by-one definition.
TEST(Comun, SoloDigitosEnCadaLugar) {
    const auto uno = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    for (size_t largo : {1u, 7u, 8u, 9u, 15u, 16u, 17u}) {
        std::u16string s(largo, u'7');
        for (size_t lugar = 0; lugar < largo; ++lugar) {
            // The counter has 32 bits because a char16_t would wrap after 0xFFFF and the loop
            // would never end.
            for (uint32_t c = 0; c <= 0xFFFF; ++c) {
                s[lugar] = static_cast<char16_t>(c);
                if (soloDigitos(s) != uno(static_cast<char16_t>(c)))
                    FAIL() << "char " << c << " at " << lugar << " of " << largo;
            }
            // Puts the digit back, so that a single place differs from '7' at a time and decides
            // the answer alone.
            s[lugar] = u'7';
        }
    }
    EXPECT_TRUE(soloDigitos(u""));
    EXPECT_TRUE(soloDigitos(u"0123456789012345"));
    EXPECT_FALSE(soloDigitos(u"01234567890123 5"));
}

}  // namespace
}  // namespace recfmt::prueba
