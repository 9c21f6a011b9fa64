/*
 * Checks how clsFicTemporal names the temporary folder and creates files in it, with TMPDIR
 * pointed at a folder of the test's own. The names come back in drive-and-backslash form, so they
 * pass through rt::resolvePath before the disk is looked at. The first test covers a usable
 * folder, the second two folders where no file can be made.
 */
#include "clsFicTemporal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "rt/path.h"
#include "svc_test_util.h"
#include "testsupport/boxes.h"

using namespace svctest;
namespace fs = std::filesystem;

TEST(FicTemporal, NewFilesAreDistinctEmptyAndNamedVdm) {
    ScratchDir dir;
    ScopedEnv tmpdir("TMPDIR", dir.path().string());
    auto tmp = rt::makeRef<clsFicTemporal>();

    const std::u16string folder = tmp->strGetTempPath();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), u'\\');
    // Compares the folders themselves, as the two spellings of the path differ.
    EXPECT_TRUE(fs::equivalent(rt::resolvePath(folder), dir.path()));

    const std::u16string a = tmp->strCrear();
    const std::u16string b = tmp->strCrear();
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_NE(a, b);
    for (const std::u16string& name : {a, b}) {
        SCOPED_TRACE(narrow(name));
        EXPECT_EQ(name.substr(0, folder.size()), folder);
        const fs::path host = rt::resolvePath(name);
        EXPECT_TRUE(fs::is_regular_file(host));
        // The file already exists at zero length, so its name is taken before the caller writes to
        // it.
        EXPECT_EQ(fs::file_size(host), 0u);
        EXPECT_TRUE(fs::equivalent(host.parent_path(), dir.path()));
        const std::string file = host.filename().string();
        EXPECT_EQ(file.substr(0, 3), "VDM");
        EXPECT_EQ(file.substr(file.size() - 4), ".TMP");
    }
    // Releasing the object deletes nothing.
    tmp.reset();
    EXPECT_TRUE(fs::exists(rt::resolvePath(a)));
}

TEST(FicTemporal, UnusableFolderGivesTheEmptyText) {
    testsupport::RecordedBoxes boxes;
    ScratchDir dir;
    // /proc takes no new files, not even from root.
    for (const std::string& folder : {std::string("/proc"), (dir.path() / "missing").string()}) {
        SCOPED_TRACE(folder);
        ScopedEnv tmpdir("TMPDIR", folder);
        auto tmp = rt::makeRef<clsFicTemporal>();
        // The folder is named even when it cannot be used; the failure shows in strCrear alone.
        EXPECT_FALSE(tmp->strGetTempPath().empty());
        EXPECT_EQ(tmp->strCrear(), u"");
    }
    EXPECT_TRUE(fs::is_empty(dir.path()));
    EXPECT_TRUE(boxes.boxes().empty());
}
