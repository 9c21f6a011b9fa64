// A caller's globals released while the process ends still reach a working
// library: its files close, its current error takes the late failure.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "general_test_util.h"

namespace {

class ExitOrder : public gentest::Registered {};

TEST_F(ExitOrder, GlobalReleasedAtExitClosesAndDeletesItsFile) {
    gentest::ScratchDir dir;
    gentest::ScopedEnv drives("M817_DRIVES", "C=/");
    const std::string command = std::string("\"") + EXIT_ORDER_PROBE + "\" \"" + dir.path().string() + "\" 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << "the probe died at exit, status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
