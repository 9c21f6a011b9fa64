// Printing without a display draws offscreen; a box asked for afterwards,
// even of the Qt kind by name, still sees no display and never waits.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "peers.h"
#include "print/printer.h"
#include "testsupport/env.h"
#include "testsupport/files.h"
#include "ui/msgbox.h"
#include "ui/qtapp.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ScopedEnv;

TEST(PrintWithoutDisplay, PrintsAndABoxAfterwardsDoesNotWait) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The process that dies runs this test again from its start: it takes
    // the file this one reads back from the environment it inherits.
    std::optional<testsupport::TempDir> dir;
    fs::path out;
    if (const char* inherited = std::getenv("M817_HEADLESS_PDF")) {
        out = inherited;
    } else {
        dir.emplace("print-headless");
        out = dir->path() / "out.pdf";
    }
    ScopedEnv display("DISPLAY", ""), wayland("WAYLAND_DISPLAY", ""), ui("M817_UI", "qt"),
        pdf("M817_PDF", out.string()), inherited("M817_HEADLESS_PDF", out.string());
    // No platform named at all, or one named empty.
    for (const bool unset : {true, false}) {
        ScopedEnv platform("QT_QPA_PLATFORM", "");
        fs::remove(out);
        EXPECT_EXIT(
            {
                ::alarm(30);  // a box that waits ends here instead
                if (unset) ::unsetenv("QT_QPA_PLATFORM");
                print::PrinterRef printer;
                for (const print::PrinterRef& p : print::printers())
                    if (p->deviceName() == u"PDF") printer = p;
                if (!printer) std::exit(2);
                print::setCurrentPrinter(printer);
                printer->currentX(1440);
                printer->currentY(1440);
                printer->print(u"SIN PANTALLA");
                printer->endDoc();
                const int32_t answer = ui::MsgBox(u"sin pantalla", ui::vbYesNo + ui::vbDefaultButton2, u"Aviso");
                std::exit(answer == ui::vbNo && !ui::hasDisplay() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "sin pantalla")
            << (unset ? "unset" : "empty");
        std::string text;
        for (const peers::Word& w : peers::words(out)) text += w.text + " ";
        EXPECT_EQ(text, "SIN PANTALLA ") << (unset ? "unset" : "empty");
    }
}

}  // namespace
