// Texts by language.
#include "clsTextoIdioma.h"

#include <gtest/gtest.h>

TEST(clsTextoIdioma, TextsByLanguage) {
    clsTextoIdioma t;
    EXPECT_EQ(t.intCount(), 0);
    EXPECT_EQ(t.strTexto(u"C"), u"");

    enum Op { Add, Read };
    // The count is checked after reads as well, so a lookup that added an entry would show. A code
    // stored with an empty text counts as an entry, though it reads the same as a code that is not
    // held.
    const struct { Op op; std::u16string code, text; int16_t count; } steps[] = {
        {Add, u"C", u"  Proceso terminado  ", 1},
        {Read, u"c", u"Proceso terminado", 1},      // codes without case
        {Read, u"C", u"Proceso terminado", 1},
        {Read, u"E", u"", 1},                       // no fallback
        {Add, u"c", u"Otro texto", 1},              // the first text stays
        {Read, u"C", u"Proceso terminado", 1},
        {Add, u"E", u"\tProzesua amaitu da ", 2},   // only spaces are trimmed
        {Read, u"e", u"\tProzesua amaitu da", 2},
        {Add, u"EU", u"", 3},
        {Read, u"EU", u"", 3},
        {Read, u"", u"", 3},
    };
    // Numbers the steps from 1, so a failure message points to a row of the table.
    int n = 0;
    for (const auto& s : steps) {
        ++n;
        if (s.op == Add) t.Add(s.code, s.text);
        else EXPECT_EQ(t.strTexto(s.code), s.text) << "step " << n;
        EXPECT_EQ(t.intCount(), s.count) << "step " << n;
    }
}
