// The registration command, run as a process.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "com/registry.h"
#include "temp_registry.h"
#include "test_server.h"

// Handed to the child so that it sees the M817_REGISTRY this process has set.
extern char** environ;

namespace {

using testsupport::readAll;
using testsupport::writeFile;
using namespace TEST_SERVER;

// exitCode stays -1 when the command could not be started or was ended by a signal, a value no
// normal exit yields.
struct Outcome {
    int exitCode = -1;
    std::string errors;
};

// Starts the real command as a child process for each run. The two sides share only the
// environment and the registry file, so a test sets up the registry, runs the command and reads
// the result back with the com calls.
class Regsvr : public TempRegistry {
protected:
    // Runs m817-regsvr with the arguments (in the folder cwd when given).
    Outcome run(const std::vector<std::string>& args, const std::string& cwd = {}) {
        const std::string errorsFile = (folder / "stderr.txt").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Truncating leaves only this run's messages in the file. File actions run in the order
        // added, so the file is opened before the change of folder below.
        posix_spawn_file_actions_addopen(&actions, 2, errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
        std::vector<std::string> all{REGSVR_COMMAND};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // The pointers lead into the strings of all, which must therefore stay unchanged until the
        // process has been spawned.
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        Outcome out;
        // posix_spawn returns the error number itself and does not search PATH, so REGSVR_COMMAND
        // has to be a path.
        const int rc = posix_spawn(&pid, REGSVR_COMMAND, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) return out;
        int status = 0;
        // The wait comes before the file is read, so the messages are complete.
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) out.exitCode = WEXITSTATUS(status);
        out.errors = readAll(errorsFile);
        return out;
    }
};

TEST_F(Regsvr, RegistersAndUnregistersAServer) {
    // An entry of another server, there to show that -u takes out only the classes of the named
    // library: one entry remains at the end.
    com::registerClasses({{com::guid("{11111111-2222-3333-4444-555555555555}"), "OTHER.clsKeep", "/opt/o.so"}});

    Outcome out = run({TEST_SERVER_LIBRARY});
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_EQ(out.errors, "");
    auto counter = com::findClass(CLSID_clsCounter);
    ASSERT_TRUE(counter);
    EXPECT_EQ(counter->library, TEST_SERVER_LIBRARY);
    EXPECT_EQ(counter->name, "TEST_SERVER.clsCounter");
    ASSERT_TRUE(com::findClass(CLSID_clsLabel));

    // What the command wrote, this process creates from.
    auto object = com::createObject<_clsCounter>(CLSID_clsCounter);
    // A new counter starts at 0, so adding 7 returns 7.
    EXPECT_EQ(object->lngAdd(7), 7);

    out = run({"-u", TEST_SERVER_LIBRARY});
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_EQ(out.errors, "");
    EXPECT_FALSE(com::findClass(CLSID_clsCounter));
    EXPECT_FALSE(com::findClass(CLSID_clsLabel));
    EXPECT_EQ(com::registeredClasses().size(), 1u);
}

TEST_F(Regsvr, RecordsTheAbsolutePathOfARelativeArgument) {
    const std::filesystem::path library(TEST_SERVER_LIBRARY);
    // The argument resolves only from the library's own folder. The entry must hold the absolute
    // path, since later readers may run in any folder.
    const Outcome out = run({"./" + library.filename().string()}, library.parent_path().string());
    EXPECT_EQ(out.exitCode, 0) << out.errors;
    const auto entry = com::findClass(CLSID_clsCounter);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->library, TEST_SERVER_LIBRARY);
}

TEST_F(Regsvr, UsageErrorsExitWith2) {
    // The first two lists name no library; the third fails on the unknown option although a good
    // library follows it.
    for (const auto& args : std::vector<std::vector<std::string>>{{}, {"-u"}, {"-x", TEST_SERVER_LIBRARY}}) {
        const Outcome out = run(args);
        EXPECT_EQ(out.exitCode, 2);
        EXPECT_NE(out.errors.find("usage: m817-regsvr [-u] <library.so>..."), std::string::npos) << out.errors;
    }
    // The arguments are all read before any library is handled, so a usage error leaves no
    // registry behind.
    EXPECT_FALSE(std::filesystem::exists(registry));
}

TEST_F(Regsvr, FailuresExitWith1AndSayWhy) {
    const std::string missing = (folder / "libgone.so").string();
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Each message is matched as a part of the output, so the loader's own wording after the colon
    // does not matter. The plain library loads but lacks the entry point, and the one named
    // depends on -u.
    const Case cases[] = {
        {{missing}, "m817-regsvr: cannot load " + missing + ":"},
        {{TEST_PLAIN_LIBRARY}, "m817-regsvr: " + std::string(TEST_PLAIN_LIBRARY) +
                                   " is not a component server: it has no entry point DllRegisterServer"},
        {{"-u", TEST_PLAIN_LIBRARY}, "has no entry point DllUnregisterServer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const Outcome out = run(c.args);
        EXPECT_EQ(out.exitCode, 1);
        EXPECT_NE(out.errors.find(c.message), std::string::npos) << out.errors;
    }
    EXPECT_TRUE(com::registeredClasses().empty());

    // One bad library among good ones: the good ones are still registered.
    const Outcome mixed = run({missing, TEST_SERVER_LIBRARY});
    EXPECT_EQ(mixed.exitCode, 1);
    EXPECT_NE(mixed.errors.find(missing), std::string::npos);
    EXPECT_TRUE(com::findClass(CLSID_clsCounter));
}

TEST_F(Regsvr, RegistryThatCannotBeWrittenFails) {
    writeFile(folder / "plain", "x");
    const std::string unwritable = (folder / "plain" / "registry").string();
    // The parent of this path is a plain file, so the library loads but its registration fails,
    // and the message must name the path.
    setenv("M817_REGISTRY", unwritable.c_str(), 1);
    const Outcome out = run({TEST_SERVER_LIBRARY});
    EXPECT_EQ(out.exitCode, 1);
    EXPECT_NE(out.errors.find("the registry " + unwritable + " could not be written"), std::string::npos)
        << out.errors;
}

}  // namespace

namespace {

// The build registered the test server through the same command.
TEST(BuildRegistration, RecordedTheTestServer) {
    // This test has no fixture, so it sets the variable itself.
    setenv("M817_REGISTRY", TEST_BUILD_REGISTRY, 1);
    const auto counter = com::findClass(TEST_SERVER::CLSID_clsCounter);
    const auto label = com::findClass(TEST_SERVER::CLSID_clsLabel);
    // Cleared before the ASSERTs, which leave the test at once on failure and would leak the
    // setting into later tests.
    unsetenv("M817_REGISTRY");
    ASSERT_TRUE(counter);
    ASSERT_TRUE(label);
    EXPECT_EQ(counter->library, TEST_SERVER_LIBRARY);
    EXPECT_EQ(label->library, TEST_SERVER_LIBRARY);
}

}  // namespace
