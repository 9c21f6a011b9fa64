// References of a return on a clock and a random source of the test's
// choosing.
#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "clsReferencia.h"
#include "rt/clock.h"
#include "rt/text.h"

namespace {

using Str = std::u16string;

// 31/12/2026 23:59:58, and the numbers the generator draws, in order.
class Referencias : public ::testing::Test {
protected:
    void SetUp() override {
        rt::setClock([] { return rt::Date{rt::DateSerial(2026, 12, 31).value + rt::TimeSerial(23, 59, 58).value}; });
    }
    void TearDown() override {
        rt::resetClock();
        rt::resetRandomSource();
    }
    void sorteos(std::deque<double> numeros, double despues) {
        auto cola = std::make_shared<std::deque<double>>(std::move(numeros));
        rt::setRandomSource([cola, despues] {
            if (cola->empty()) return despues;
            const double n = cola->front();
            cola->pop_front();
            return n;
        });
    }
};

TEST_F(Referencias, OddDrawsCodeLettersAndEvenDrawsDigits) {
    // 0.15 draws 1 (odd): letters from "A"; the random characters draw a =
    // 150 and b = 5, so the coded rule with one more draw.
    sorteos({}, 0.15);
    torvalen::clsReferencia letras;
    // Second 58, hour 23, day 31, month 12, minute 59, year 2026.
    EXPECT_EQ(letras.strValor(), u"VDM OBJMPCSSS");

    // 0.25 draws 2 (even): digits from "9" down.
    sorteos({}, 0.25);
    torvalen::clsReferencia digitos;
    EXPECT_EQ(digitos.strValor(), u"VDM 168703999");
}

TEST_F(Referencias, ThreeInTenRandomCharactersArePlainDigits) {
    sorteos({0.15, 0.15, 0.15, 0.15, 0.15, 0.15,
             0.123, 0.08,         // a 123, b 8: the digit 3
             0.5, 0.5, 0.35,      // a 500, b 0: coded with a draw of 3
             0.999, 0.999},       // a 999, b 9: the digit 9
            0.15);
    torvalen::clsReferencia referencia;
    EXPECT_EQ(referencia.strValor(), u"VDM OBJMPC3Q9");
}

TEST_F(Referencias, LengthAndPrefix) {
    sorteos({}, 0.15);
    torvalen::clsReferencia r;
    r.intLongitud(32);
    EXPECT_EQ(r.strValor(), u"VDM OBJMPC" + Str(22, u'S'));
    r.intLongitud(10);
    EXPECT_EQ(r.strValor().size(), 32u);
    r.intLongitud(5);
    EXPECT_EQ(r.strValor().size(), 32u);
    r.intLongitud(11);
    EXPECT_EQ(r.strValor(), u"VDM OBJMPCS");

    r.strPrefijo(u"AB");
    EXPECT_EQ(r.strValor(), u"AB  OBJMPCS");
    r.strPrefijo(u"ABCDEF");
    EXPECT_EQ(r.strValor(), u"ABCDOBJMPCS");
    r.strPrefijo(u"");
    EXPECT_EQ(r.strValor(), u"ABCDOBJMPCS");
}

TEST_F(Referencias, CodedPartsOfDecemberTwentyTwentySix) {
    // The host's generator: each part is its letter or its digit.
    rt::resetRandomSource();
    torvalen::clsReferencia r;
    r.intLongitud(32);
    std::set<Str> vistas;
    for (int i = 0; i < 200; ++i) {
        const Str v = r.strValor();
        ASSERT_EQ(v.size(), 32u);
        EXPECT_EQ(v.substr(0, 4), u"VDM ");
        EXPECT_TRUE(v[4] == u'O' || v[4] == u'1') << rt::toUtf8(v);   // second 58
        EXPECT_TRUE(v[5] == u'B' || v[5] == u'6') << rt::toUtf8(v);   // hour 23
        EXPECT_TRUE(v[6] == u'J' || v[6] == u'8') << rt::toUtf8(v);   // day 31
        EXPECT_TRUE(v[7] == u'M' || v[7] == u'7') << rt::toUtf8(v);   // December
        EXPECT_TRUE(v[8] == u'P' || v[8] == u'0') << rt::toUtf8(v);   // minute 59
        EXPECT_TRUE(v[9] == u'C' || v[9] == u'3') << rt::toUtf8(v);   // 2026
        for (size_t k = 4; k < v.size(); ++k)
            EXPECT_TRUE((v[k] >= u'A' && v[k] <= u'V') || (v[k] >= u'0' && v[k] <= u'9')) << rt::toUtf8(v);
        vistas.insert(v);
    }
    // Made in the same second, they differ in their random characters.
    EXPECT_EQ(vistas.size(), 200u);
}

}  // namespace
