// Validation state: sequences of setter calls and the state read back after
// each one.
#include "clsValidacion.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "testsupport/boxes.h"

namespace {

// What the getters answer.
struct State {
    std::u16string valor;
    bool iniciado, cambiado, formato, correcto;
    int16_t error;
    // Compares every field, so one check per step also catches a setter that changes something it
    // should leave alone.
    bool operator==(const State&) const = default;
};

// The values must follow the field order of State: four of them are bool, and two swapped ones
// would still compile.
State read(const clsValidacion& v) {
    return {v.strValor(), v.booValor_Iniciado(), v.booValor_Cambiado(),
            v.booFormato_Correcto(), v.booValor_Correcto(), v.intError()};
}

std::string show(const State& s) {
    // Each UTF-16 unit is cut to one char, which is enough for the ASCII texts used here.
    std::string t(s.valor.begin(), s.valor.end());
    return "\"" + t + "\" ini=" + std::to_string(s.iniciado) + " cam=" +
           std::to_string(s.cambiado) + " fmt=" + std::to_string(s.formato) + " val=" +
           std::to_string(s.correcto) + " err=" + std::to_string(s.error);
}

enum class Op { Valor, Cambiado, Formato, Correcto, Error, Reset };
struct Step {
    // Valor uses only text, the flags and Error use only value, and Reset uses neither. The unused
    // one is filled in as empty or 0.
    Op op;
    std::u16string text;
    int value;
    State after;
};

struct Sequence {
    const char* name;
    std::vector<Step> steps;
};

// Each setter shares its name with a getter, and the argument selects the setter. Flags take any
// value other than 0 as true.
void apply(clsValidacion& v, const Step& s) {
    switch (s.op) {
        case Op::Valor: v.strValor(s.text); break;
        case Op::Cambiado: v.booValor_Cambiado(s.value != 0); break;
        case Op::Formato: v.booFormato_Correcto(s.value != 0); break;
        case Op::Correcto: v.booValor_Correcto(s.value != 0); break;
        case Op::Error: v.intError(int16_t(s.value)); break;
        case Op::Reset: v.Inicializar(); break;
    }
}

// The state of a new object. Inicializar does not always lead back to it, because it keeps the
// error code.
const State kEmpty{u"", false, false, false, false, 0};

// The flags build on each other: format reads true only with a text held, and value only with
// format. A value flag set too early is remembered while the text stays: with "5", Correcto 1
// reads false, and Formato 1 then makes both true. Formato 0 forgets it, so a later Formato 1
// brings back format alone. A new text, or the same one while still marked as changed, clears both
// flags and the error code.
const Sequence kSequences[] = {
    {"analysed text given again is left alone",
     {{Op::Valor, u"12", 0, {u"12", true, true, false, false, 0}},
      {Op::Formato, u"", 1, {u"12", true, true, true, false, 0}},
      {Op::Error, u"", 4, {u"12", true, true, true, false, 4}},
      {Op::Cambiado, u"", 0, {u"12", true, false, true, false, 4}},
      {Op::Valor, u"12", 0, {u"12", true, false, true, false, 4}}}},
    {"analysed correct text given again keeps its flags",
     {{Op::Valor, u"12", 0, {u"12", true, true, false, false, 0}},
      {Op::Formato, u"", 1, {u"12", true, true, true, false, 0}},
      {Op::Correcto, u"", 1, {u"12", true, true, true, true, 0}},
      {Op::Cambiado, u"", 0, {u"12", true, false, true, true, 0}},
      {Op::Valor, u"12", 0, {u"12", true, false, true, true, 0}}}},
    {"same text while still changed is reset again",
     {{Op::Valor, u"12", 0, {u"12", true, true, false, false, 0}},
      {Op::Formato, u"", 1, {u"12", true, true, true, false, 0}},
      {Op::Correcto, u"", 1, {u"12", true, true, true, true, 0}},
      {Op::Error, u"", 7, {u"12", true, true, true, true, 7}},
      {Op::Valor, u"12", 0, {u"12", true, true, false, false, 0}}}},
    {"a different text marks a change",
     {{Op::Valor, u"12", 0, {u"12", true, true, false, false, 0}},
      {Op::Cambiado, u"", 0, {u"12", true, false, false, false, 0}},
      {Op::Valor, u"13", 0, {u"13", true, true, false, false, 0}}}},
    {"comparison keeps case",
     {{Op::Valor, u"ab", 0, {u"ab", true, true, false, false, 0}},
      {Op::Cambiado, u"", 0, {u"ab", true, false, false, false, 0}},
      {Op::Valor, u"AB", 0, {u"AB", true, true, false, false, 0}}}},
    {"empty text after a text keeps the change flag (true)",
     {{Op::Valor, u"12", 0, {u"12", true, true, false, false, 0}},
      {Op::Formato, u"", 1, {u"12", true, true, true, false, 0}},
      {Op::Correcto, u"", 1, {u"12", true, true, true, true, 0}},
      {Op::Error, u"", 2, {u"12", true, true, true, true, 2}},
      {Op::Valor, u"", 0, {u"", false, true, false, false, 0}}}},
    {"empty text after a text keeps the change flag (false)",
     {{Op::Valor, u"12", 0, {u"12", true, true, false, false, 0}},
      {Op::Cambiado, u"", 0, {u"12", true, false, false, false, 0}},
      {Op::Valor, u"", 0, {u"", false, false, false, false, 0}}}},
    {"empty text with none held still clears the code",
     {{Op::Error, u"", 3, {u"", false, false, false, false, 3}},
      {Op::Valor, u"", 0, kEmpty},
      {Op::Error, u"", 3, {u"", false, false, false, false, 3}},
      {Op::Valor, u"", 0, kEmpty}}},
    {"format flag without a text reads false",
     {{Op::Formato, u"", 1, kEmpty},
      {Op::Correcto, u"", 1, kEmpty},
      {Op::Valor, u"5", 0, {u"5", true, true, false, false, 0}}}},
    {"value flag without the format flag reads false but clears the code",
     {{Op::Valor, u"5", 0, {u"5", true, true, false, false, 0}},
      {Op::Error, u"", 9, {u"5", true, true, false, false, 9}},
      {Op::Correcto, u"", 1, {u"5", true, true, false, false, 0}},
      {Op::Formato, u"", 1, {u"5", true, true, true, true, 0}}}},
    {"clearing the format flag clears the value flag",
     {{Op::Valor, u"5", 0, {u"5", true, true, false, false, 0}},
      {Op::Formato, u"", 1, {u"5", true, true, true, false, 0}},
      {Op::Correcto, u"", 1, {u"5", true, true, true, true, 0}},
      {Op::Formato, u"", 0, {u"5", true, true, false, false, 0}},
      {Op::Formato, u"", 1, {u"5", true, true, true, false, 0}}}},
    {"clearing the value flag keeps the code",
     {{Op::Valor, u"5", 0, {u"5", true, true, false, false, 0}},
      {Op::Error, u"", 8, {u"5", true, true, false, false, 8}},
      {Op::Correcto, u"", 0, {u"5", true, true, false, false, 8}}}},
    {"reset keeps the code",
     {{Op::Valor, u"5", 0, {u"5", true, true, false, false, 0}},
      {Op::Formato, u"", 1, {u"5", true, true, true, false, 0}},
      {Op::Error, u"", 3, {u"5", true, true, true, false, 3}},
      {Op::Reset, u"", 0, {u"", false, false, false, false, 3}}}},
};

}  // namespace

TEST(clsValidacion, NewObjectIsEmpty) {
    clsValidacion v;
    EXPECT_EQ(read(v), kEmpty) << show(read(v));
    EXPECT_EQ(v.intTag(), 0);
    EXPECT_EQ(v.strTag(), u"");
}

TEST(clsValidacion, Sequences) {
    // Set up before the first sequence, so that a message box from any step is recorded and found
    // by the check at the end.
    testsupport::RecordedBoxes boxes;
    for (const auto& seq : kSequences) {
        // Each sequence needs a new object: the error code survives Inicializar, so a reset one
        // could carry a code over from the sequence before.
        clsValidacion v;
        int n = 0;
        for (const auto& step : seq.steps) {
            ++n;
            apply(v, step);
            const State got = read(v);
            EXPECT_EQ(got, step.after) << seq.name << ", step " << n << ": " << show(got);
        }
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(clsValidacion, TagsAreStoredAsGivenAndClearedByReset) {
    clsValidacion v;
    v.intTag(4);
    v.strTag(u"parte");
    v.strValor(u"x");
    EXPECT_EQ(v.intTag(), 4);
    EXPECT_EQ(v.strTag(), u"parte");
    // An empty text ends the held value, yet only Inicializar clears the tags.
    v.strValor(u"");
    // The text does not touch the tags.
    EXPECT_EQ(v.intTag(), 4);
    EXPECT_EQ(v.strTag(), u"parte");
    v.Inicializar();
    EXPECT_EQ(v.intTag(), 0);
    EXPECT_EQ(v.strTag(), u"");
}

// A validator as the owners use the state: analyse only a held text that
// changed, then clear the change; an option forces a new analysis.
TEST(clsValidacion, OwnerProtocolAnalysesOnlyChangedText) {
    clsValidacion v;
    int analyses = 0;
    bool acceptDot = false;
    // Captures by reference, so a later change of acceptDot applies to the next call without a new
    // lambda.
    auto give = [&](const std::u16string& text) {
        v.strValor(text);
        // Both flags are needed: a changed text may be an empty one, which has nothing to analyse,
        // and a held text may have been analysed already.
        if (v.booValor_Iniciado() && v.booValor_Cambiado()) {
            ++analyses;
            const bool ok = text.find(acceptDot ? u'.' : u',') != std::u16string::npos;
            v.booFormato_Correcto(ok);
            // Setting the value flag also clears the error code, so a code is stored only in the
            // failing branch.
            if (ok) v.booValor_Correcto(true);
            else v.intError(2);
            // Must follow each analysis. With the flag still set, the same text given again would
            // lose its results and be analysed once more.
            v.booValor_Cambiado(false);
        }
    };
    give(u"1.5");
    EXPECT_EQ(analyses, 1);
    // A comma is required at first, so "1.5" fails the format check and gets code 2.
    EXPECT_FALSE(v.booFormato_Correcto());
    EXPECT_EQ(v.intError(), 2);
    // The same text with its change flag cleared is left alone, so the earlier code 2 is still
    // there without a new analysis.
    give(u"1.5");
    EXPECT_EQ(analyses, 1);
    EXPECT_EQ(v.intError(), 2);
    // The option changes how the text reads: analyse the held text again.
    acceptDot = true;
    // Without this the setter would treat the held text as already analysed, and the new option
    // would have no effect. With it, giving "1.5" again first clears code 2 and the flags, then
    // the dot is accepted.
    v.booValor_Cambiado(true);
    give(v.strValor());
    EXPECT_EQ(analyses, 2);
    EXPECT_TRUE(v.booValor_Correcto());
    EXPECT_EQ(v.intError(), 0);
    // An empty text drops the held value, so the analysis is skipped and the count stays at 2,
    // while the setter itself clears both result flags.
    give(u"");
    EXPECT_EQ(analyses, 2);
    EXPECT_FALSE(v.booValor_Correcto());
    EXPECT_FALSE(v.booFormato_Correcto());
}
