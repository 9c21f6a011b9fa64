// Message boxes.  Tests install the recording backend (boxes recorded,
// answers scripted); without a display the console backend writes the box to
// standard error and answers the default button.  A box never blocks a run
// without a display.
//
// The backend is one per process (this library is shared by every
// deliverable), so a box raised inside a loaded component server reaches the
// backend the program or the test installed.  The title of an untitled box is
// still the calling library's own program title.
#pragma once

#include <cstdint>
#include <deque>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "rt/app.h"
#include "ui/api.h"

namespace ui {

using Str = std::u16string;

// Style values as the system passes them: buttons + icon + default button.
enum : int32_t {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512,
};
// Answers.
enum : int32_t { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// Shows a box with the title given to the process's backend and answers the
// button chosen.
UI_API int32_t showBox(const Str& prompt, int32_t style, const Str& title);

// Shows a box and answers the button chosen.  The title defaults to the
// program's title (rt::App::Title of the calling library) when empty; the
// backend sees the title shown.
UI_LOCAL inline int32_t MsgBox(const Str& prompt, int32_t style = vbOKOnly, const Str& title = Str()) {
    return showBox(prompt, style, title.empty() ? rt::App::Title() : title);
}

struct BoxRecord {
    Str prompt;
    int32_t style = 0;
    Str title;
};

class UI_API MsgBoxBackend {
public:
    virtual ~MsgBoxBackend() = default;
    virtual int32_t show(const Str& prompt, int32_t style, const Str& title) = 0;
};

// The recording backend: records every box; answers the scripted answers in
// order, then the default button of each box.
class UI_API RecordingBackend : public MsgBoxBackend {
public:
    int32_t show(const Str& prompt, int32_t style, const Str& title) override;
    std::vector<BoxRecord> boxes;
    std::deque<int32_t> answers;
};

// The console backend: writes the box (title, prompt, buttons and the answer)
// to out, standard error when none is given, and answers the default button.
class UI_API ConsoleBackend : public MsgBoxBackend {
public:
    explicit ConsoleBackend(std::ostream* out = nullptr) : out_(out) {}
    int32_t show(const Str& prompt, int32_t style, const Str& title) override;

private:
    std::ostream* out_;
};

// The Qt backend: a QMessageBox with the style's buttons, icon and default
// button, shown modal; the button pressed is mapped back to the answer.
// Closing the box answers as its escape button would (Cancel where there is
// one); a box closed without an answer answers the default button.
class UI_API QtBackend : public MsgBoxBackend {
public:
    int32_t show(const Str& prompt, int32_t style, const Str& title) override;
};

// Installs a backend (nullptr restores the default one) and answers the
// previous one.  The default is chosen at the first box: M817_UI=console
// or M817_UI=qt when set, else the Qt backend when there is a display and
// the console backend when there is none (an offscreen platform is no
// display: nobody could answer).  The Qt backend without a usable Qt falls
// back to the console one.
UI_API std::shared_ptr<MsgBoxBackend> setMsgBoxBackend(std::shared_ptr<MsgBoxBackend> backend);

// The default backend that the settings select now (see setMsgBoxBackend).
UI_API std::shared_ptr<MsgBoxBackend> defaultMsgBoxBackend();

// The button a style selects by default (vbOK for an unknown style).  The
// buttons are the low four bits (0 to 5 known; anything else shows as an OK
// box); a default button past the last one is the first.
UI_API int32_t defaultAnswer(int32_t style);

}  // namespace ui
