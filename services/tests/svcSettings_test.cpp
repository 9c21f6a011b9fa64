#include "svcSettings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "svc_test_util.h"

using namespace svctest;

TEST(SvcSettings, DefaultKeyFromTheSettingsFile) {
    struct Case {
        const char* file;
        const char16_t* key;
    };
    const Case cases[] = {
        {"data/TORVALEN_SVC.ini", u"Clave de pruebas de los servicios"},
        // Quotes keep the blanks in front.
        {"data/quoted_key.ini", u"  con blancos delante"},
        // A missing key or file: the empty key.
        {"data/no_key.ini", u""},
        {"data/no_such_file.ini", u""},
        {"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = *c.file ? std::filesystem::absolute(c.file).string() : "";
        EXPECT_EQ(svc::readDefaultKey(path), c.key);
    }
    // The example shipped with the samples is well formed.
    const std::u16string sample =
        svc::readDefaultKey(std::string(SVC_SOURCE_DIR) + "/../samples/svc/TORVALEN_SVC.ini");
    EXPECT_FALSE(sample.empty());
    EXPECT_LE(sample.size(), 64u);
}

TEST(SvcSettings, SettingsPath) {
    {
        ScopedEnv setting("M817_SVC_SETTINGS", "/etc/m817/servicios.ini");
        EXPECT_EQ(svc::settingsPath(), "/etc/m817/servicios.ini");
    }
    {
        ScopedEnv setting("M817_SVC_SETTINGS", "");
        ScopedEnv home("HOME", "/home/usuario");
        EXPECT_EQ(svc::settingsPath(), "/home/usuario/.config/m817/TORVALEN_SVC.ini");
    }
}

TEST(SvcSettings, ObjectsStartWithTheDefaultKey) {
    // The test settings are in force for the whole executable.
    EXPECT_EQ(svc::defaultKey(), kTestKey);
}
