#include "ZEV_FIC.h"

#include <gtest/gtest.h>

#include <memory>

#include "testsupport/boxes.h"

TEST(ZevFicComponerRuta, Table) {
    struct Case {
        const char16_t* folder;
        const char16_t* name;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"C:\\DATOS", u"A.TXT", u"C:\\DATOS\\A.TXT"},
        {u"C:\\DATOS\\", u"A.TXT", u"C:\\DATOS\\A.TXT"},
        {u"  C:\\DATOS  ", u"\\A.TXT", u"C:\\DATOS\\A.TXT"},
        {u"C:\\DATOS\\", u"\\A.TXT", u"C:\\DATOS\\A.TXT"},
        // An empty or blank folder: the trimmed name, leading backslash kept.
        {u"", u"  \\A.TXT ", u"\\A.TXT"},
        {u"    ", u"A.TXT", u"A.TXT"},
        {u"", u"", u""},
        // Only the first of two leading backslashes goes.
        {u"C:\\DATOS", u"\\\\A.TXT", u"C:\\DATOS\\\\A.TXT"},
        // The blanks after the dropped backslash go with it.
        {u"C:\\DATOS", u"\\  A.TXT", u"C:\\DATOS\\A.TXT"},
        // An empty or blank name gives the folder with its backslash.
        {u"C:\\DATOS", u"", u"C:\\DATOS\\"},
        {u"C:\\DATOS", u"   ", u"C:\\DATOS\\"},
        // A lone backslash as the name.
        {u"C:\\DATOS", u"\\", u"C:\\DATOS\\"},
        // A slash is no backslash: it stays, and one is still added.
        {u"/tmp/x/", u"A.TXT", u"/tmp/x/\\A.TXT"},
        // Only blanks are trimmed, not tabs.
        {u"C:\\D\t", u"A", u"C:\\D\t\\A"},
    };
    testsupport::RecordedBoxes rec;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        EXPECT_EQ(ZEV_FIC::strComponerRuta(c.folder, c.name), c.expected);
    }
    EXPECT_TRUE(rec.boxes().empty());
}
