/*
 * Checks the window lookups against the default window system, which reports no windows, and then
 * against a filled list installed with setWindowSystem. topWindowOf chains the lookups into a
 * search for a process's unowned window. The installed system outlives a test body, so the fixture
 * resets it after each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "win/win.h"

using win::HWND;
using win::Str;

namespace {

// The walk the system makes for the top window of a process.
HWND topWindowOf(uint32_t processId) {
    // Two null criteria match any window, so the walk starts at the first. For process 20 it
    // passes 101 (process 10), 102 (owned) and 103 (process 30), then returns 105.
    for (HWND h = win::FindWindowA(nullptr, nullptr); h != 0; h = win::GetWindow(h, win::GW_HWNDNEXT)) {
        uint32_t pid = 0;
        win::GetWindowThreadProcessId(h, &pid);
        if (win::GetParent(h) == 0 && pid == processId) return h;
    }
    return 0;
}

class Windows : public ::testing::Test {
protected:
    void TearDown() override { win::setWindowSystem(nullptr); }
};

TEST_F(Windows, TheHostOffersNoWindows) {
    EXPECT_EQ(win::FindWindowA(nullptr, nullptr), 0);
    // A value other than 0 shows that the call clears pid even when it finds no window.
    uint32_t pid = 99;
    EXPECT_EQ(win::GetWindowThreadProcessId(0, &pid), 0u);
    EXPECT_EQ(pid, 0u);
    EXPECT_EQ(win::GetParent(1), 0);
    EXPECT_EQ(win::GetWindow(1, win::GW_HWNDNEXT), 0);
    EXPECT_EQ(topWindowOf(uint32_t(::getpid())), 0);
}

TEST_F(Windows, AFilledListIsWalkedInOrder) {
    auto list = std::make_shared<win::WindowList>();
    // 102 stands before 105 in the same process, so a walk that ignored owners would wrongly
    // answer 102.
    list->windows = {
        {101, 0, 10, 1, u"Shell_TrayWnd", u""},
        {102, 105, 20, 2, u"#32770", u"Dialogo"},  // owned by 105
        {103, 0, 30, 3, u"ThunderRT6Main", u"Otro"},
        {105, 0, 20, 2, u"ThunderRT6FormDC", u"Modelo 817"},
    };
    auto previous = win::setWindowSystem(list);
    ASSERT_NE(previous, nullptr);

    struct Case {
        uint32_t process;
        HWND top;
    };
    for (auto c : {Case{20, 105}, Case{10, 101}, Case{30, 103}, Case{40, 0}}) EXPECT_EQ(topWindowOf(c.process), c.top);

    uint32_t pid = 0;
    EXPECT_EQ(win::GetWindowThreadProcessId(102, &pid), 2u);
    EXPECT_EQ(pid, 20u);
    EXPECT_EQ(win::GetWindowThreadProcessId(999, &pid), 0u);
    EXPECT_EQ(pid, 0u);
    EXPECT_EQ(win::GetWindowThreadProcessId(103, nullptr), 3u);
    EXPECT_EQ(win::GetParent(102), 105);
    EXPECT_EQ(win::GetWindow(105, win::GW_HWNDNEXT), 0);
    EXPECT_EQ(win::GetWindow(101, 0), 0);  // only "next" is offered

    const Str cls = u"thunderrt6formdc", title = u"MODELO 817", none = u"Nada";
    EXPECT_EQ(win::FindWindowA(&cls, nullptr), 105);
    EXPECT_EQ(win::FindWindowA(nullptr, &title), 105);
    // Both criteria must hold: the class fits 105, but no window has this title.
    EXPECT_EQ(win::FindWindowA(&cls, &none), 0);

    EXPECT_EQ(win::setWindowSystem(nullptr), list);
    EXPECT_EQ(topWindowOf(20), 0);
}

}  // namespace
