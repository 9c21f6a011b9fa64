// The global-function class: the range test and the window of a process.
// (Forwarding to the module functions is checked through the registry, in
// SORVANTEK_GENLIB_test.cpp.)
#include "General.h"

#include <gtest/gtest.h>

#include <memory>

#include "WinApiGetWinHandle.h"
#include "win/win.h"

TEST(General, Between) {
    rt::Ref<SORVANTEK_GENLIB::_General> g(new genlib::General());
    const struct { int16_t v, lo, hi; bool in; } cases[] = {
        {5, 1, 5, true}, {1, 1, 5, true}, {3, 1, 5, true}, {0, 1, 5, false}, {6, 1, 5, false},
        {3, 5, 1, false}, {5, 5, 1, false}, {1, 5, 1, false}, {7, 7, 7, true},
        {-32768, -32768, 32767, true}, {32767, -32768, 32767, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(g->booBetween(c.v, c.lo, c.hi), c.in) << c.v << " in " << c.lo << ".." << c.hi;
    }
}

class Windows : public ::testing::Test {
protected:
    void SetUp() override {
        list = std::make_shared<win::WindowList>();
        // In the platform's order: a dialog owned by 11 (process 100), the
        // top-level 11 and 12 of process 100, a child of process 200 only,
        // the top-level 31 of process 300.
        list->windows = {
            {21, 11, 100, 1, u"Dlg", u"Dialogo"},
            {11, 0, 100, 1, u"Main", u"Principal"},
            {12, 0, 100, 1, u"Main", u"Otra"},
            {22, 31, 200, 2, u"Child", u"Hija"},
            {31, 0, 300, 3, u"Main", u"Tercera"},
        };
        previous = win::setWindowSystem(list);
    }
    void TearDown() override { win::setWindowSystem(previous); }

    std::shared_ptr<win::WindowList> list;
    std::shared_ptr<win::WindowSystem> previous;
};

TEST_F(Windows, TopLevelWindowOfAProcess) {
    rt::Ref<SORVANTEK_GENLIB::_General> g(new genlib::General());
    const struct { int32_t process; int32_t hwnd; } cases[] = {
        {100, 11},  // the first one without parent, in the platform's order
        {300, 31},
        {200, 0},   // only a window that has a parent
        {400, 0},   // no windows
        {0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WinApiGetWinHandle::lngGetWinHandle(c.process), c.hwnd) << c.process;
        EXPECT_EQ(g->lngGetWinHandle(c.process), c.hwnd) << c.process;
        EXPECT_EQ(g->booIsAppRunning(c.process), c.hwnd != 0) << c.process;
    }
    EXPECT_EQ(WinApiGetWinHandle::lngGetProcessId(22), 200);
    EXPECT_EQ(WinApiGetWinHandle::lngGetProcessId(99), 0);
}

TEST_F(Windows, NoWindowsAtAll) {
    win::setWindowSystem(nullptr);
    rt::Ref<SORVANTEK_GENLIB::_General> g(new genlib::General());
    EXPECT_EQ(g->lngGetWinHandle(100), 0);
    EXPECT_FALSE(g->booIsAppRunning(100));
    EXPECT_EQ(WinApiGetWinHandle::lngGetProcessId(11), 0);
}
