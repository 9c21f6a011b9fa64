// The box backend is the process's: a box raised in a library loaded at run
// time reaches the backend the program installed, under the library's own
// title.  And the default backend follows the settings.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "rt/app.h"
#include "testsupport/boxes.h"
#include "testsupport/env.h"
#include "ui/forms.h"
#include "ui/msgbox.h"
#include "ui/qtapp.h"

namespace {

using testsupport::ScopedEnv;

class LoadedLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        handle = dlopen(UI_BOX_MODULE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_TRUE(handle) << dlerror();
        box = reinterpret_cast<int32_t (*)(const char16_t*, int32_t)>(dlsym(handle, "moduleBox"));
        setTitle = reinterpret_cast<void (*)(const char16_t*)>(dlsym(handle, "moduleSetTitle"));
        ASSERT_TRUE(box && setTitle);
    }
    void TearDown() override {
        if (setTitle) setTitle(u"");
        rt::App::setTitle(u"");
        // Left loaded, as servers are: its runtime's process-wide objects
        // live until the process ends.
    }
    void* handle = nullptr;
    int32_t (*box)(const char16_t*, int32_t) = nullptr;
    void (*setTitle)(const char16_t*) = nullptr;
};

TEST_F(LoadedLibrary, BoxesReachTheProcesssBackendUnderTheLibrarysTitle) {
    testsupport::RecordedBoxes boxes;
    boxes.answers() = {ui::vbNo};
    rt::App::setTitle(u"PROGRAMA");
    setTitle(u"SERVIDOR");

    EXPECT_EQ(box(u"desde la biblioteca", ui::vbYesNo + ui::vbQuestion), ui::vbNo);
    EXPECT_EQ(ui::MsgBox(u"desde el programa"), ui::vbOK);
    // The library's title is its own: setting it left the program's alone.
    setTitle(u"");
    box(u"sin t\u00EDtulo propio", ui::vbOKOnly);

    ASSERT_EQ(boxes.boxes().size(), 3u);
    EXPECT_EQ(boxes.boxes()[0].prompt, u"desde la biblioteca");
    EXPECT_EQ(boxes.boxes()[0].title, u"SERVIDOR");
    EXPECT_EQ(boxes.boxes()[0].style, ui::vbYesNo + ui::vbQuestion);
    EXPECT_EQ(boxes.boxes()[1].title, u"PROGRAMA");
    EXPECT_NE(boxes.boxes()[2].title, u"PROGRAMA");
    EXPECT_FALSE(boxes.boxes()[2].title.empty());
}

TEST(DefaultBackend, FollowsTheSettingAndTheDisplay) {
    struct Case {
        const char* ui;        // M817_UI
        const char* display;   // DISPLAY
        const char* platform;  // QT_QPA_PLATFORM
        bool qt;
    };
    const Case cases[] = {
        {"", "", "offscreen", false},        // tests: nobody could answer
        {"", ":0", "offscreen", false},      // offscreen draws nowhere
        {"", "", "", false},                 // no display at all
        {"", "", "xcb", false},
        {"console", ":0", "", false},
        {"console", ":0", "xcb", false},
        {"qt", "", "offscreen", true},       // asked for, and Qt can run
        {"qt", "", "", false},               // asked for, but Qt cannot run
        {"other", "", "offscreen", false},
    };
    for (const Case& c : cases) {
        ScopedEnv ui("M817_UI", c.ui), display("DISPLAY", c.display), wayland("WAYLAND_DISPLAY", ""),
            platform("QT_QPA_PLATFORM", c.platform);
        auto backend = ui::defaultMsgBoxBackend();
        const bool isQt = dynamic_cast<ui::QtBackend*>(backend.get()) != nullptr;
        const bool isConsole = dynamic_cast<ui::ConsoleBackend*>(backend.get()) != nullptr;
        EXPECT_EQ(isQt, c.qt) << c.ui << "|" << c.display << "|" << c.platform;
        EXPECT_EQ(isConsole, !c.qt) << c.ui << "|" << c.display << "|" << c.platform;
    }
}

TEST(DefaultBackend, ADisplayChoosesQtUnlessTheSettingSaysConsole) {
    ScopedEnv display("DISPLAY", ":0"), platform("QT_QPA_PLATFORM", "");
    {
        ScopedEnv ui("M817_UI", "");
        EXPECT_TRUE(ui::hasDisplay());
        EXPECT_TRUE(dynamic_cast<ui::QtBackend*>(ui::defaultMsgBoxBackend().get()));
    }
    ScopedEnv ui("M817_UI", "console");
    EXPECT_TRUE(dynamic_cast<ui::ConsoleBackend*>(ui::defaultMsgBoxBackend().get()));
}

// A display named but not there (left from a closed session): the first box
// and the first form find out and go on as without a display, in a process
// of their own where Qt is not up yet.
TEST(DefaultBackend, ADisplayThatCannotBeReachedEndsNothing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* display;
        const char* wayland;
    };
    for (const Case c : {Case{":4271", ""}, Case{"", "m817-no-such-wayland"}}) {
        ScopedEnv display("DISPLAY", c.display), wayland("WAYLAND_DISPLAY", c.wayland),
            platform("QT_QPA_PLATFORM", ""), ui("M817_UI", "");
        EXPECT_EXIT(
            {
                const int32_t answer = ui::MsgBox(u"sin pantalla", ui::vbYesNo + ui::vbDefaultButton2, u"Aviso");
                ui::Form form;
                form.caption = u"Formulario";
                bool closed = false;
                form.onClose = [&closed] { return closed = true; };
                form.showModal();
                const bool ok = answer == ui::vbNo && closed && !form.visible() && !ui::hasDisplay() &&
                                ui::qtApp() != nullptr;
                std::exit(ok ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "sin pantalla")
            << c.display << "|" << c.wayland;
    }
}

}  // namespace
