// Where the outside libraries are looked for, and what a missing one or a
// missing export raises.
#include "svcOutside.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "outside_test_util.h"
#include "rt/error.h"

using namespace svctest;
namespace fs = std::filesystem;

namespace {

// Checks the order in which folders are searched for an outside library, and the error numbers
// raised when finding, loading or looking up an export fails. The environment settings are changed
// through scoped objects, and the library files are placed in scratch folders. The scripted
// compression library serves as the real file to load, under the name the services ask for.
TEST(OutsideLibraries, FoldersBesideThenBuildThenSetting) {
    ScopedEnv build("M817_BUILD", "/opt/build");
    ScopedEnv extra("M817_OUTSIDE_LIBS", "/opt/outside");
    const auto folders = svc::outsideLibraryFolders();
    ASSERT_EQ(folders.size(), 3u);
    // The services are built into this test program.
    EXPECT_EQ(folders[0], fs::read_symlink("/proc/self/exe").parent_path().string());
    EXPECT_EQ(folders[1], "/opt/build/lib");
    EXPECT_EQ(folders[2], "/opt/outside");
}

TEST(OutsideLibraries, RelativeFoldersAreNeverSearched) {
    ScopedEnv build("M817_BUILD", "build");
    ScopedEnv extra("M817_OUTSIDE_LIBS", "lib");
    // Both settings lack a leading slash and are dropped, which leaves one folder of the three.
    EXPECT_EQ(svc::outsideLibraryFolders().size(), 1u);
}

TEST(OutsideLibraries, TheFirstFolderThatHoldsTheLibraryWins) {
    ScratchDir dir;
    LibraryFolder libs(dir.path());
    fs::create_directories(dir.path() / "extra");
    // The link gives the scripted library the searched file name, and the path reported is that of
    // the link, not of its target.
    fs::create_symlink(scriptedPkware(), dir.path() / "extra" / "libPKDCLVB.so");
    {
        ScopedEnv extra("M817_OUTSIDE_LIBS", (dir.path() / "extra").string());
        svc::OutsideLibrary lib("libPKDCLVB.so");
        EXPECT_EQ(lib.path(), (dir.path() / "extra" / "libPKDCLVB.so").string());
        // Until now only the extra folder held the library; with a copy in both, the earlier
        // folder must win.
        libs.add(scriptedPkware());
        svc::OutsideLibrary first("libPKDCLVB.so");
        EXPECT_EQ(first.path(), (libs.path() / "libPKDCLVB.so").string());
    }
}

TEST(OutsideLibraries, MissingLibraryExportOrLoadRaise) {
    ScratchDir dir;
    LibraryFolder libs(dir.path());
    try {
        svc::OutsideLibrary lib("libPKDCLVB.so");
        FAIL() << "loaded " << lib.path();
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), 53);
        EXPECT_EQ(e.description(), u"File not found: libPKDCLVB.so");
    }

    // This file is found but can't be loaded, so the error is 48 rather than the 53 of a missing
    // file.
    writeFile(libs.path() / "libBROKEN.so", "not a library");
    try {
        svc::OutsideLibrary lib("libBROKEN.so");
        FAIL() << "loaded " << lib.path();
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), 48);
    }

    libs.add(scriptedPkware());
    svc::OutsideLibrary lib("libPKDCLVB.so");
    // The function type only serves to fetch the address; the export is not called through it.
    EXPECT_NE(lib.function<void (*)()>("PKOpenFile"), nullptr);
    try {
        lib.function<void (*)()>("PKNoSuchExport");
        FAIL();
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), 453);
        EXPECT_EQ(e.description(), u"Can't find DLL entry point PKNoSuchExport in libPKDCLVB.so");
    }
}

}  // namespace
