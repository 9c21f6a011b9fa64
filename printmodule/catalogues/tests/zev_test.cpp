/*
 * Checks three text and path helpers: the search for the last place of a character, the folder
 * part of a path, and whether a path is an existing folder. The first two run over tables of fixed
 * texts, while the third builds a real folder tree in the temporary directory and removes it
 * afterwards. Each test also requires that no message box was shown.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "rt/text.h"
#include "test_boxes.h"
#include "zev/ZEV_FIC.h"
#include "zev/ZEV_STR.h"

TEST(ZevStrUltimoCaracter, Table) {
    struct Case {
        const char16_t* text;
        const char16_t* character;
        // Positions count from 1, and 0 means not found or nothing to look for. In A\B\C the
        // backslashes stand at 2 and 4, so the last one gives 4.
        int32_t expected;
    };
    const Case cases[] = {
        {u"A\\B\\C", u"\\", 4},
        {u"A\\B\\C", u"\\X", 4},  // only the first character counts
        {u"abc", u"B", 0},        // with case
        {u"abc", u"b", 2},
        {u"A\\B\\C", u"", 0},
        {u"", u"\\", 0},
        {u"\\", u"\\", 1},
        {u"C:\\DATOS\\", u"\\", 9},
        {u"aaa", u"a", 3},
        {u"Ñoño", u"ñ", 3},
    };
    BoxRecorder boxes;
    for (const Case& c : cases) {
        const std::u16string text = c.text, character = c.character;
        EXPECT_EQ(ZEV_STR::strBurcarCaracterDesdeElFinal(text, character), c.expected)
            << rt::toUtf8(text) << " / " << rt::toUtf8(character);
        // The search must leave both of its arguments as they were given.
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(character, c.character);
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(ZevFicExtraerRuta, Table) {
    struct Case {
        const char16_t* path;
        const char16_t* expected;
    };
    // Blanks at both ends are dropped first, then everything up to and including the last
    // backslash is kept. Without a backslash the answer is empty.
    const Case cases[] = {
        {u"  C:\\DATOS\\FICHERO.TXT  ", u"C:\\DATOS\\"},
        {u"C:\\DATOS\\FICHERO.TXT", u"C:\\DATOS\\"},
        {u"FICHERO.TXT", u""},
        {u"C:\\DATOS\\", u"C:\\DATOS\\"},
        {u"C:/DATOS/FICHERO.TXT", u""},       // a solidus does not separate
        {u"C:/DATOS\\FICHERO.TXT", u"C:/DATOS\\"},
        {u"\\FICHERO.TXT", u"\\"},
        {u"C:\\MIS DATOS\\A B.TXT", u"C:\\MIS DATOS\\"},
        {u"  C:\\DATOS \\A.TXT", u"C:\\DATOS \\"},  // the blank before the backslash stays
        {u"", u""},
        {u"   ", u""},
    };
    BoxRecorder boxes;
    for (const Case& c : cases)
        EXPECT_EQ(ZEV_FIC::strExtraerRuta(c.path), c.expected) << rt::toUtf8(c.path);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(ZevFicEsDirectorio, FoldersFilesAndMissingPaths) {
    namespace fs = std::filesystem;
    // The process number keeps test runs going on at the same time out of each other's folders.
    const fs::path dir = fs::temp_directory_path() / ("zev_dir_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Sub Folder");
    std::ofstream(dir / "file.txt") << "x";

    const std::u16string base = rt::fromUtf8(dir.string());
    // The same folder written the system's way: drive C:, backslashes, any case.
    std::u16string windows = u"C:" + base + u"\\SUB FOLDER";
    for (char16_t& ch : windows)
        if (ch == u'/') ch = u'\\';

    struct Case {
        std::u16string path;
        bool expected;
    };
    const Case cases[] = {
        {base, true},
        {base + u"/Sub Folder", true},
        {windows, true},
        {base + u"/file.txt", false},
        {base + u"/missing", false},
        {base + u"/missing/deeper", false},
        {base + u"/file.txt/inside", false},
        {u"", false},
        {u"Q:\\NO\\SUCH\\DRIVE", false},
    };
    BoxRecorder boxes;
    for (const Case& c : cases) EXPECT_EQ(ZEV_FIC::booEsDirectorio(c.path), c.expected) << rt::toUtf8(c.path);
    EXPECT_TRUE(boxes.boxes().empty());
    fs::remove_all(dir);
}
