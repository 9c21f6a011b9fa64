#include "svcSettings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "rt/text.h"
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

namespace {

// In a process of its own (the warning is once per process): the keys read
// from the file twice and what went to standard error.
struct Reading {
    std::string keys;
    std::string errors;
};

Reading readTwiceInAnotherProcess(const std::string& path) {
    const std::filesystem::path err = path + ".err", out = path + ".out";
    const pid_t child = ::fork();
    if (child == 0) {
        std::FILE* e = std::freopen(err.c_str(), "w", stderr);
        std::FILE* o = std::fopen(out.c_str(), "w");
        if (!e || !o) ::_exit(2);
        for (int i = 0; i < 2; ++i) std::fprintf(o, "%s\n", rt::toUtf8(svc::readDefaultKey(path)).c_str());
        std::fclose(o);
        std::fflush(stderr);
        ::_exit(0);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return {readAll(out), readAll(err)};
}

TEST(SvcSettings, AKeyFileOthersCanReadIsUsedWithOneWarning) {
    ScratchDir dir;
    const std::string file = (dir.path() / "TORVALEN_SVC.ini").string();
    writeFile(file, "[Sello]\r\nClave=secreto de prueba\r\n");
    const struct {
        mode_t mode;
        bool warned;
    } cases[] = {{0600, false}, {0400, false}, {0640, true}, {0604, true}, {0644, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        const Reading r = readTwiceInAnotherProcess(file);
        EXPECT_EQ(r.keys, "secreto de prueba\nsecreto de prueba\n");
        if (c.warned) {
            EXPECT_NE(r.errors.find(file), std::string::npos) << r.errors;
            EXPECT_EQ(r.errors.find("warning"), r.errors.rfind("warning")) << "more than one warning: " << r.errors;
        } else {
            EXPECT_EQ(r.errors, "");
        }
        EXPECT_EQ(r.errors.find("secreto"), std::string::npos) << "the key itself is never shown";
    }
    // A file that others can read but holds no key says nothing.
    writeFile(file, "[Sello]\r\n");
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    EXPECT_EQ(readTwiceInAnotherProcess(file).errors, "");
}

}  // namespace
