/*
 * Exercises the registry file through its public calls: registering, finding, listing and
 * unregistering classes. The fixture points M817_REGISTRY at a file of the test's own, and the
 * tests then compare the file's exact text as well as the entries read back. That pins down both
 * the line format, three fields parted by tabs, and the promise that foreign lines survive a
 * rewrite. Failures are checked by error number, and a last group of child processes writes the
 * same file at once.
 */
#include <sys/wait.h>
#include <unistd.h>

#include "com/registry.h"
#include "rt/error.h"
#include "temp_registry.h"
#include "testsupport/errors.h"

namespace {

using com::RegistryEntry;
using testsupport::errorOf;
using testsupport::readAll;
using testsupport::writeFile;

const com::Guid kA = com::guid("{AAAAAAAA-0000-0000-0000-000000000001}");
const com::Guid kB = com::guid("{BBBBBBBB-0000-0000-0000-000000000002}");
const com::Guid kCounter = com::guid("{0D6E2B7C-91A4-4F3B-B5C8-7E2A9D4C1F01}");
// The class of an entry in data/registry-mixed; no test here registers or removes it, so it must
// outlast every rewrite.
const com::Guid kKeep = com::guid("{11111111-2222-3333-4444-555555555555}");

using Registry = TempRegistry;

TEST_F(Registry, PathComesFromTheSettingOrTheHomeFolder) {
    EXPECT_EQ(com::registryPath(), registry);

    const char* home = std::getenv("HOME");
    // Copied because later changes to the environment may invalidate the pointer getenv returned.
    const std::string savedHome = home ? home : "";
    unsetenv("M817_REGISTRY");
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(com::registryPath(), "/home/someone/.config/m817/registry");
    setenv("M817_REGISTRY", "", 1);  // empty counts as unset
    EXPECT_EQ(com::registryPath(), "/home/someone/.config/m817/registry");
    // HOME belongs to the whole process, so it is put back, or unset again if it was missing. The
    // checks above are EXPECT, not ASSERT, so a failure still reaches this line.
    if (home) setenv("HOME", savedHome.c_str(), 1); else unsetenv("HOME");
}

TEST_F(Registry, MissingRegistryIsEmpty) {
    EXPECT_FALSE(com::findClass(kA).has_value());
    EXPECT_TRUE(com::registeredClasses().empty());
    // Removing from a registry that does not exist succeeds and must not create the file.
    com::unregisterClasses({kA});
    EXPECT_FALSE(std::filesystem::exists(registry));
}

TEST_F(Registry, RegisterCreatesFolderAndWritesOneLinePerClass) {
    const std::string nested = (folder / "deeper" / "still" / "registry").string();
    setenv("M817_REGISTRY", nested.c_str(), 1);
    // None of the parent folders exists yet. The second path holds a blank, which is harmless
    // because only tabs part the fields.
    com::registerClasses({{kA, "LIB.clsA", "/opt/lib/liba.so"}, {kB, "LIB.clsB", "/opt/lib dir/libb.so"}});
    EXPECT_EQ(readAll(nested),
              "{AAAAAAAA-0000-0000-0000-000000000001}\tLIB.clsA\t/opt/lib/liba.so\n"
              "{BBBBBBBB-0000-0000-0000-000000000002}\tLIB.clsB\t/opt/lib dir/libb.so\n");
    const auto b = com::findClass(kB);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->name, "LIB.clsB");
    EXPECT_EQ(b->library, "/opt/lib dir/libb.so");

    // Nothing but the registry and its lock is left in the folder.
    std::vector<std::string> names;
    for (const auto& f : std::filesystem::directory_iterator(folder / "deeper" / "still"))
        names.push_back(f.path().filename().string());
    // A directory iterator gives names in no set order. A temporary file left behind by the write
    // would show up as a third name.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"registry", "registry.lock"}));
}

TEST_F(Registry, RegisteringAgainReplacesInPlace) {
    com::registerClasses({{kA, "LIB.clsA", "/old/liba.so"}, {kB, "LIB.clsB", "/old/libb.so"}});
    // Only kA is named, so kB keeps its old path, and kA keeps its place at index 0 instead of
    // moving to the end.
    com::registerClasses({{kA, "LIB.clsA", "/new/liba.so"}});
    const auto all = com::registeredClasses();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].clsid, kA);
    EXPECT_EQ(all[0].library, "/new/liba.so");
    EXPECT_EQ(all[1].library, "/old/libb.so");
}

TEST_F(Registry, KeepsLinesItDoesNotOwn) {
    std::filesystem::copy_file("data/registry-mixed", registry);
    // The hand-kept entries are read; the malformed ones are not.
    const auto all = com::registeredClasses();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].library, "/opt/old/libold.so");
    EXPECT_EQ(all[1].clsid, kKeep);

    // kCounter already has a line and is rewritten where it stands; kA has none and is appended.
    // The comment, the blank line and the malformed lines pass through unchanged.
    com::registerClasses({{kCounter, "NEW.clsCounter", "/opt/new/libnew.so"}, {kA, "LIB.clsA", "/a.so"}});
    EXPECT_EQ(readAll(registry),
              "# registry kept by hand\n"
              "\n"
              "{0D6E2B7C-91A4-4F3B-B5C8-7E2A9D4C1F01}\tNEW.clsCounter\t/opt/new/libnew.so\n"
              "not an entry at all\n"
              "{0D6E2B7C-91A4-4F3B-B5C8-7E2A9D4C1F0Z}\tBAD.guid\t/opt/bad.so\n"
              "{11111111-2222-3333-4444-555555555555}\tOTHER.clsKeep\t/opt/other/libother.so\n"
              "{AAAAAAAA-0000-0000-0000-000000000001}\tLIB.clsA\t/a.so\n");

    // kB was never in the file: unregistering an absent class is no error and touches no other
    // line.
    com::unregisterClasses({kCounter, kA, kB});
    EXPECT_EQ(readAll(registry),
              "# registry kept by hand\n"
              "\n"
              "not an entry at all\n"
              "{0D6E2B7C-91A4-4F3B-B5C8-7E2A9D4C1F0Z}\tBAD.guid\t/opt/bad.so\n"
              "{11111111-2222-3333-4444-555555555555}\tOTHER.clsKeep\t/opt/other/libother.so\n");
}

TEST_F(Registry, DuplicateEntriesCollapseOnRegistration) {
    writeFile(registry,
              "{AAAAAAAA-0000-0000-0000-000000000001}\tX\t/first.so\n"
              "{BBBBBBBB-0000-0000-0000-000000000002}\tY\t/b.so\n"
              "{AAAAAAAA-0000-0000-0000-000000000001}\tX\t/second.so\n");
    EXPECT_EQ(com::findClass(kA)->library, "/first.so");
    // Lookup takes the first of two lines for one class. Registering rewrites that first line and
    // drops the later one, so three lines become two and /second.so cannot resurface.
    com::registerClasses({{kA, "X", "/third.so"}});
    EXPECT_EQ(readAll(registry),
              "{AAAAAAAA-0000-0000-0000-000000000001}\tX\t/third.so\n"
              "{BBBBBBBB-0000-0000-0000-000000000002}\tY\t/b.so\n");
}

TEST_F(Registry, RefusesFieldsThatWouldBreakTheLine) {
    com::registerClasses({{kB, "LIB.clsB", "/b.so"}});
    const std::string before = readAll(registry);
    // A tab would shift the fields, and the line break in the fourth case would add an entry for
    // kB. The NUL case passes the length 5 because a plain C string would end at "LIB".
    const RegistryEntry bad[] = {
        {kA, "", "/a.so"},
        {kA, "LIB.clsA", ""},
        {kA, "LIB\tclsA", "/a.so"},
        {kA, "LIB.clsA", "/a\n{BBBBBBBB-0000-0000-0000-000000000002}\tEVIL\t/evil.so"},
        {kA, "LIB.clsA\r", "/a.so"},
        {kA, std::string("LIB\0A", 5), "/a.so"},
    };
    for (const RegistryEntry& e : bad) {
        SCOPED_TRACE(e.name + " " + e.library);
        // A good entry precedes the bad one in the same call. The unchanged file shows that a call
        // is refused as a whole, with nothing half written.
        EXPECT_EQ(errorOf([&] { com::registerClasses({{kCounter, "OK", "/ok.so"}, e}); }), 5);
        EXPECT_EQ(readAll(registry), before);
    }
}

TEST_F(Registry, FailuresToReadOrWriteRaise75) {
    // The registry's folder is a plain file: nothing can be written.
    writeFile(folder / "plain", "x");
    setenv("M817_REGISTRY", (folder / "plain" / "registry").c_str(), 1);
    EXPECT_EQ(errorOf([] { com::registerClasses({{kA, "LIB.clsA", "/a.so"}}); }), 75);

    // The registry is a folder: it cannot be read.
    std::filesystem::create_directory(registry);
    setenv("M817_REGISTRY", registry.c_str(), 1);
    EXPECT_EQ(errorOf([] { com::findClass(kA); }), 75);
    EXPECT_EQ(errorOf([] { com::registerClasses({{kA, "LIB.clsA", "/a.so"}}); }), 75);
    // The failed registration must not have put a file in the folder's place.
    EXPECT_TRUE(std::filesystem::is_directory(registry));
}

// Each registration rewrites a shared file, so without exclusion between processes one would
// overwrite another's new entry. The process number goes into data2 and the round into data3,
// giving 6 x 15 = 90 distinct classes; a lost update leaves fewer.
TEST_F(Registry, ConcurrentRegistrationsLoseNothing) {
    constexpr int kProcesses = 6;
    constexpr int kEach = 15;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int status = 0;
            try {
                for (int i = 0; i < kEach; ++i) {
                    com::Guid g = kA;
                    g.data2 = static_cast<uint16_t>(p);
                    g.data3 = static_cast<uint16_t>(i);
                    com::registerClasses({{g, "P" + std::to_string(p), "/lib" + std::to_string(i) + ".so"}});
                }
            } catch (...) {
                status = 1;
            }
            // _exit ends the child here, without running the fixture's teardown, which would
            // remove the folder its siblings still use. The catch above likewise keeps an
            // exception from unwinding into the test runner.
            _exit(status);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(com::registeredClasses().size(), static_cast<std::size_t>(kProcesses * kEach));
}

}  // namespace

namespace {

// A carriage return or NUL within a field disqualifies the line, but one carriage return just
// before the line feed is dropped, so only the kKeep line counts and its path reads /keep.so.
TEST_F(Registry, ALineWithABreakOrNulInsideAFieldIsNoEntryAndIsKept) {
    static const char kText[] =
        "{AAAAAAAA-0000-0000-0000-000000000001}\tLIB.clsA\t/a\r.so\n"
        "{BBBBBBBB-0000-0000-0000-000000000002}\tLIB\rB\t/b.so\n"
        "{0D6E2B7C-91A4-4F3B-B5C8-7E2A9D4C1F01}\tLIB.clsC\t/c\0.so\n"
        "{11111111-2222-3333-4444-555555555555}\tOTHER.clsKeep\t/keep.so\r\n";
    // The explicit length carries the text past its embedded NUL; minus 1 leaves out the
    // terminator.
    writeFile(registry, std::string(kText, sizeof kText - 1));
    const auto all = com::registeredClasses();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].clsid, kKeep);
    EXPECT_EQ(all[0].library, "/keep.so");
    EXPECT_FALSE(com::findClass(kA));
    EXPECT_FALSE(com::findClass(kB));
    EXPECT_FALSE(com::findClass(kCounter));
    // A registration keeps those lines as they were.
    com::registerClasses({{kA, "LIB.clsA", "/new-a.so"}});
    const std::string after = readAll(registry);
    EXPECT_NE(after.find("/a\r.so\n"), std::string::npos);
    EXPECT_NE(after.find("LIB\rB"), std::string::npos);
    // The rejected kA line stays in the file without hiding the new entry for the same class.
    EXPECT_EQ(com::findClass(kA)->library, "/new-a.so");
}

}  // namespace
