// Test entry point: tests run without a display, and find the build folder
// even when started by hand.
#include <gtest/gtest.h>

#include <cstdlib>

// Under the leak checker: the font configuration Qt loads keeps its caches
// for the process's life, and so does the X platform's session bus
// connection (windows under xvfb-run).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
#ifdef M817_BUILD_DIR
    setenv("M817_BUILD", M817_BUILD_DIR, 0);
#endif
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
