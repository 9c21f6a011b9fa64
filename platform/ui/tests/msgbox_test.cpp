/*
 * Checks message boxes at three levels: the answer a style gives by default, the MsgBox call with
 * its title and installed backend, and the text the console backend writes. MsgBox passes prompt,
 * style and title to the backend installed for the process and returns its answer. Because that
 * backend and the program's title are shared state, the fixture installs a recorder before each of
 * its tests and clears both afterwards. The console tests call a backend of their own on a string
 * stream, except the last, which goes through MsgBox with none installed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "rt/app.h"
#include "rt/text.h"
#include "ui/msgbox.h"

using namespace ui;

namespace {

// Tests using this fixture see each box in the recorder instead of on a screen or a terminal.
class Boxes : public ::testing::Test {
protected:
    void SetUp() override {
        recorder = std::make_shared<RecordingBackend>();
        setMsgBoxBackend(recorder);
    }
    // Removes the backend and the title, so later tests start from the defaults.
    void TearDown() override {
        setMsgBoxBackend(nullptr);
        rt::App::setTitle(u"");
    }
    std::shared_ptr<RecordingBackend> recorder;
};

// A style is a sum of a button set, a picture and a default button. vbYesNo + vbDefaultButton3
// asks for the third of two buttons, so the answer falls back to the first, Yes. The picture does
// not change the answer.
TEST(DefaultAnswer, IsTheDefaultButtonOfTheStyle) {
    struct Case {
        int32_t style, answer;
    };
    const Case cases[] = {
        {vbOKOnly, vbOK},
        {vbOKCancel, vbOK},
        {vbOKCancel + vbDefaultButton2, vbCancel},
        {vbAbortRetryIgnore, vbAbort},
        {vbAbortRetryIgnore + vbDefaultButton2, vbRetry},
        {vbAbortRetryIgnore + vbDefaultButton3, vbIgnore},
        {vbYesNoCancel, vbYes},
        {vbYesNoCancel + vbDefaultButton2, vbNo},
        {vbYesNoCancel + vbDefaultButton3, vbCancel},
        {vbYesNo + vbQuestion, vbYes},
        {vbYesNo + vbQuestion + vbDefaultButton2, vbNo},
        {vbRetryCancel + vbCritical, vbRetry},
        {vbRetryCancel + vbDefaultButton2, vbCancel},
        // A default past the last button is the first.
        {vbYesNo + vbDefaultButton3, vbYes},
        {vbYesNoCancel + 768, vbYes},
        {vbOKOnly + vbDefaultButton2, vbOK},
        // Styles with buttons we do not know show as an OK box.
        {6, vbOK},
        {15 + vbDefaultButton2, vbOK},
        {vbInformation + 4096, vbOK},
    };
    for (auto c : cases) EXPECT_EQ(defaultAnswer(c.style), c.answer) << c.style;
}

TEST_F(Boxes, RecordsEveryBoxAndAnswersTheScript) {
    // Used up from the front, one for each box.
    recorder->answers = {vbNo, vbCancel};
    EXPECT_EQ(MsgBox(u"\u00BFCancelar el proceso?", vbYesNo + vbQuestion, u"Modelo 817"), vbNo);
    EXPECT_EQ(MsgBox(u"[53]:File not found", vbRetryCancel, u"[CONTR10]"), vbCancel);
    // The script is used up: each box answers its default button.
    EXPECT_EQ(MsgBox(u"Fin", vbYesNoCancel + vbDefaultButton3, u"T"), vbCancel);
    EXPECT_EQ(MsgBox(u"Otro"), vbOK);

    ASSERT_EQ(recorder->boxes.size(), 4u);
    EXPECT_EQ(recorder->boxes[0].prompt, u"\u00BFCancelar el proceso?");
    EXPECT_EQ(recorder->boxes[0].style, vbYesNo + vbQuestion);
    EXPECT_EQ(recorder->boxes[0].title, u"Modelo 817");
    EXPECT_EQ(recorder->boxes[1].title, u"[CONTR10]");
    // A call with the prompt alone has the OK style.
    EXPECT_EQ(recorder->boxes[3].style, vbOKOnly);
    EXPECT_TRUE(recorder->answers.empty());
}

// The title is settled when the box is shown: the second box keeps TORVALEN after the program's
// title is cleared.
TEST_F(Boxes, AnEmptyTitleIsTheProgramsTitle) {
    MsgBox(u"a");
    rt::App::setTitle(u"TORVALEN");
    MsgBox(u"b", vbOKOnly, u"");
    rt::App::setTitle(u"");
    MsgBox(u"c");
    ASSERT_EQ(recorder->boxes.size(), 3u);
    EXPECT_EQ(recorder->boxes[0].title, rt::App::Title());
    EXPECT_FALSE(recorder->boxes[0].title.empty());
    EXPECT_EQ(recorder->boxes[1].title, u"TORVALEN");
    // Clearing the program's title brings back the same non-empty default as before it was set.
    EXPECT_EQ(recorder->boxes[2].title, recorder->boxes[0].title);
}

TEST_F(Boxes, InstallingAnswersThePreviousBackend) {
    auto other = std::make_shared<RecordingBackend>();
    // The caller gets the backend it replaced and can put it back later, as the last line does.
    EXPECT_EQ(setMsgBoxBackend(other), recorder);
    MsgBox(u"x");
    EXPECT_EQ(other->boxes.size(), 1u);
    EXPECT_TRUE(recorder->boxes.empty());
    EXPECT_EQ(setMsgBoxBackend(recorder), other);
}

TEST(ConsoleBox, WritesTheBoxAndAnswersTheDefaultButton) {
    std::ostringstream out;
    ConsoleBackend console(&out);
    EXPECT_EQ(console.show(u"Primera l\u00EDnea\r\nSegunda", vbYesNoCancel + vbExclamation + vbDefaultButton2,
                           u"[CONTR10]"),
              vbNo);
    // The picture is named after the title, the default button stands in brackets, the prompt is
    // written as UTF-8 and its CR LF becomes a single newline.
    EXPECT_EQ(out.str(),
              "--- [CONTR10] (Exclamation) ---\n"
              "Primera l\xc3\xadnea\nSegunda\n"
              "Yes [No] Cancel -> No\n");

    // Empties the stream, so the next comparison sees the second box alone.
    out.str("");
    EXPECT_EQ(console.show(u"?", 9, u"T"), vbOK);  // unknown buttons: an OK box
    EXPECT_EQ(out.str(), "--- T ---\n?\n[OK] -> OK\n");
}

// Text from a file reaches the terminal as text: its control characters
// (an escape sequence, a bell, a C1 control) never drive the terminal.
TEST(ConsoleBox, ControlCharactersReachTheTerminalAsText) {
    std::ostringstream out;
    ConsoleBackend console(&out);
    console.show(u"clave '\x1B]2;otro\x07' y \x1B[2J\u009B\x7F\tfin\rsigue", vbOKOnly, u"T\x1B[31m");
    // Each control character becomes one question mark, in the title too, and the printable rest
    // of an escape sequence stays. A tab is kept, and a lone carriage return becomes a newline so
    // that it cannot overwrite the line.
    EXPECT_EQ(out.str(), "--- T?[31m ---\nclave '?]2;otro?' y ?[2J??\tfin\nsigue\n[OK] -> OK\n");
}

TEST(ConsoleBox, IsTheDefaultAndNeverWaits) {
    // With no backend installed MsgBox uses the default one, which writes to the standard error
    // stream captured here.
    setMsgBoxBackend(nullptr);
    ::testing::internal::CaptureStderr();
    const int32_t answer = MsgBox(u"Sin pantalla", vbOKCancel + vbCritical, u"Prueba");
    const std::string err = ::testing::internal::GetCapturedStderr();
    // The default button's answer comes back without any input being read.
    EXPECT_EQ(answer, vbOK);
    EXPECT_EQ(err, "--- Prueba (Critical) ---\nSin pantalla\n[OK] Cancel -> OK\n");
}

}  // namespace
