/*
 * Checks the path, executable name, title and command line that the library reports, in the
 * running test process and in a second copy of the same executable. The second copy is started
 * through a shell with a variable set, which a static initializer notices: it prints the defaults
 * and exits before main. In-process tests change settings shared by the whole process, so the
 * fixture clears them after each one.
 */
#include "rt/app.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "rt/text.h"

namespace {

using rt::Str;

// Started again by the test below with this variable set, the program prints
// what it knows of itself and ends before any test runs.
const bool echoed = [] {
    if (std::getenv("M817_RT_ECHO_APP")) {
        const std::string out = rt::toUtf8(rt::Command()) + "\n" + rt::toUtf8(rt::App::Path()) +
                                "\n" + rt::toUtf8(rt::App::EXEName()) + "\n";
        std::fputs(out.c_str(), stdout);
        std::fflush(stdout);
        // _Exit runs no destructors or exit handlers and need not flush stdio, so without the
        // fflush above the piped text could be lost.
        std::_Exit(0);
    }
    return false;
}();

std::string selfExe() {
    std::string buf(4096, '\0');
    // readlink writes no terminating zero and returns the length, so the buffer is cut to it; a
    // failure gives an empty string.
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    buf.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return buf;
}

std::string runEcho(const std::string& env, const std::string& args) {
    // The shell splits this line: env must be NAME=value words, and quotes in args are removed
    // before the child sees its argv.
    const std::string cmd = "M817_RT_ECHO_APP=1 " + env + " '" + selfExe() + "' " + args;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return {};
    std::string out;
    char buf[256];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    ::pclose(p);
    return out;
}

class AppTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // Empty text removes these overrides. The command needs nullopt, because an empty command
        // is a value that can be set.
        rt::App::setPath(u"");
        rt::App::setEXEName(u"");
        rt::App::setTitle(u"");
        rt::setCommand(std::nullopt);
        ::unsetenv("M817_APP_PATH");
    }
};

TEST_F(AppTest, TheProgramFolderIsTheExecutablesFolderUnlessSet) {
    ASSERT_FALSE(echoed);
    const std::filesystem::path exe = selfExe();
    EXPECT_EQ(rt::App::Path(), rt::fromUtf8(exe.parent_path().string()));
    EXPECT_EQ(rt::App::EXEName(), u"rt_tests");
    if (const char* build = std::getenv("M817_BUILD")) {
        const auto bin = std::filesystem::canonical(std::filesystem::path(build) / "bin");
        EXPECT_EQ(rt::App::Path(), rt::fromUtf8(bin.string()));
    }

    ::setenv("M817_APP_PATH", "/opt/m817/prog/", 1);
    // The variable is read at each call: the default was already answered above, yet the new value
    // shows. A path that was set wins over it.
    EXPECT_EQ(rt::App::Path(), u"/opt/m817/prog");
    rt::App::setPath(u"/srv/x//");
    EXPECT_EQ(rt::App::Path(), u"/srv/x");
    rt::App::setPath(u"");
    EXPECT_EQ(rt::App::Path(), u"/opt/m817/prog");
    ::setenv("M817_APP_PATH", "", 1);
    EXPECT_EQ(rt::App::Path(), rt::fromUtf8(exe.parent_path().string()));
    rt::App::setPath(u"/");
    // Trailing slashes go, but the root keeps its only one.
    EXPECT_EQ(rt::App::Path(), u"/");
}

TEST_F(AppTest, TitleIsTheExecutablesNameUnlessSet) {
    EXPECT_EQ(rt::App::Title(), rt::App::EXEName());
    rt::App::setEXEName(u"TORVALEN");
    EXPECT_EQ(rt::App::EXEName(), u"TORVALEN");
    EXPECT_EQ(rt::App::Title(), u"TORVALEN");
    rt::App::setTitle(u"Módulo de Impresión");
    EXPECT_EQ(rt::App::Title(), u"Módulo de Impresión");
    rt::App::setTitle(u"");
    EXPECT_EQ(rt::App::Title(), u"TORVALEN");
}

TEST_F(AppTest, CommandIsTheTextAfterTheProgramName) {
    struct Case {
        std::vector<const char*> argv;
        Str command;
    };
    const std::vector<Case> cases = {
        {{"TORVALEN"}, u""},
        {{"TORVALEN", "C:\\KX\\RUN.INI"}, u"C:\\KX\\RUN.INI"},
        {{"TORVALEN", "\"C:\\A B\\RUN.INI\""}, u"\"C:\\A B\\RUN.INI\""},  // quotes stay
        {{"TORVALEN", "a b", "c"}, u"a b c"},
        {{"TORVALEN", "A\xC3\xB1o"}, u"Año"},
    };
    for (const Case& c : cases) {
        // The first element is skipped and the rest joined with single spaces, so {"a b", "c"}
        // gives "a b c" and the argument boundaries are lost.
        rt::setCommandLine(static_cast<int>(c.argv.size()), c.argv.data());
        EXPECT_EQ(rt::Command(), c.command);
    }
    rt::setCommand(u"   ");  // a blank command line is one
    EXPECT_EQ(rt::Command(), u"   ");
}

TEST_F(AppTest, ByDefaultTheHostsArgumentsAndSettingsAreRead) {
    const std::string out = runEcho("M817_APP_PATH=/opt/m817/prog/", "'C:\\KX\\RUN.INI' 'b c'");
    EXPECT_EQ(out, "C:\\KX\\RUN.INI b c\n/opt/m817/prog\nrt_tests\n");
    const std::string bare = runEcho("", "");
    // No arguments leave an empty first line. The child inherits this environment, so
    // M817_APP_PATH must be unset here.
    EXPECT_EQ(bare,
              "\n" + std::filesystem::path(selfExe()).parent_path().string() + "\nrt_tests\n");
}

}  // namespace
