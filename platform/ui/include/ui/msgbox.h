// Message boxes.  Tests install the recording backend (boxes recorded,
// answers scripted); without a display the console backend writes the box to
// standard error and answers the default button.  A box never blocks a run
// without a display.
#pragma once

#include <cstdint>
#include <deque>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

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

// Shows a box and answers the button chosen.  The title defaults to the
// program's title (rt::App::Title) when empty; the backend sees the title
// shown.
int32_t MsgBox(const Str& prompt, int32_t style = vbOKOnly, const Str& title = Str());

struct BoxRecord {
    Str prompt;
    int32_t style = 0;
    Str title;
};

class MsgBoxBackend {
public:
    virtual ~MsgBoxBackend() = default;
    virtual int32_t show(const Str& prompt, int32_t style, const Str& title) = 0;
};

// The recording backend: records every box; answers the scripted answers in
// order, then the default button of each box.
class RecordingBackend : public MsgBoxBackend {
public:
    int32_t show(const Str& prompt, int32_t style, const Str& title) override;
    std::vector<BoxRecord> boxes;
    std::deque<int32_t> answers;
};

// The console backend: writes the box (title, prompt, buttons and the answer)
// to out, standard error when none is given, and answers the default button.
class ConsoleBackend : public MsgBoxBackend {
public:
    explicit ConsoleBackend(std::ostream* out = nullptr) : out_(out) {}
    int32_t show(const Str& prompt, int32_t style, const Str& title) override;

private:
    std::ostream* out_;
};

// Installs a backend (nullptr restores the default one, the console backend
// until there are forms) and answers the previous one.
std::shared_ptr<MsgBoxBackend> setMsgBoxBackend(std::shared_ptr<MsgBoxBackend> backend);

// The button a style selects by default (vbOK for an unknown style).  The
// buttons are the low four bits (0 to 5 known; anything else shows as an OK
// box); a default button past the last one is the first.
int32_t defaultAnswer(int32_t style);

}  // namespace ui
