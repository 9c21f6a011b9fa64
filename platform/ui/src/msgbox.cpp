/*
 * Turns a style number into buttons, a default answer and an icon name, and passes a box to
 * whichever backend is installed. showBox() takes the backend from one shared slot, filling it
 * from the environment on first use, and setMsgBoxBackend() swaps it; both work on the slot under
 * the same mutex. The recording and console backends here answer at once without asking a user,
 * using the default button the style asks for unless an answer was queued.
 */
#include "ui/msgbox.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <utility>

#include "rt/text.h"
#include "ui/qtapp.h"

namespace ui {

namespace {

// names[i] belongs to answers[i], and both hold count entries. The pointers refer to the static
// tables below, so a copy owns nothing.
struct Buttons {
    const char16_t* const* names;
    const int32_t* answers;
    int count;
};

constexpr const char16_t* okNames[] = {u"OK"};
constexpr int32_t okAnswers[] = {vbOK};
constexpr const char16_t* okCancelNames[] = {u"OK", u"Cancel"};
constexpr int32_t okCancelAnswers[] = {vbOK, vbCancel};
constexpr const char16_t* ariNames[] = {u"Abort", u"Retry", u"Ignore"};
constexpr int32_t ariAnswers[] = {vbAbort, vbRetry, vbIgnore};
constexpr const char16_t* yncNames[] = {u"Yes", u"No", u"Cancel"};
constexpr int32_t yncAnswers[] = {vbYes, vbNo, vbCancel};
constexpr const char16_t* ynNames[] = {u"Yes", u"No"};
constexpr int32_t ynAnswers[] = {vbYes, vbNo};
constexpr const char16_t* rcNames[] = {u"Retry", u"Cancel"};
constexpr int32_t rcAnswers[] = {vbRetry, vbCancel};

Buttons buttonsOf(int32_t style) {
    switch (style & 0xF) {
        case vbOKCancel: return {okCancelNames, okCancelAnswers, 2};
        case vbAbortRetryIgnore: return {ariNames, ariAnswers, 3};
        case vbYesNoCancel: return {yncNames, yncAnswers, 3};
        case vbYesNo: return {ynNames, ynAnswers, 2};
        case vbRetryCancel: return {rcNames, rcAnswers, 2};
        default: return {okNames, okAnswers, 1};  // vbOKOnly and styles we do not know
    }
}

int defaultIndex(int32_t style, const Buttons& b) {
    // The mask keeps the index within 0 to 15 even for a negative style. 0x100 gives 1, the second
    // button; 0x300 with two buttons gives 3, which is out of range and becomes 0.
    int i = (style >> 8) & 0xF;
    return i < b.count ? i : 0;
}

const char16_t* iconName(int32_t style) {
    switch (style & 0xF0) {
        case vbCritical: return u"Critical";
        case vbQuestion: return u"Question";
        case vbExclamation: return u"Exclamation";
        case vbInformation: return u"Information";
        default: return nullptr;
    }
}

// The text as the terminal gets it: the system's CR LF (or a lone CR) as
// a line end, and every other control character as "?", so that text from
// a file cannot drive the terminal.
std::string forTerminal(const Str& s) {
    Str out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c == u'\r') {
            out.push_back(u'\n');
            // Skips the LF of a pair, so "a\r\nb" gives one line break and not two.
            if (i + 1 < s.size() && s[i + 1] == u'\n') ++i;
        } else if (c == u'\n' || c == u'\t') {
            out.push_back(c);
        } else if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            out.push_back(u'?');
        } else {
            out.push_back(c);
        }
    }
    // Converted last: the filter above compares UTF-16 units, and in UTF-8 the bytes 0x80 to 0x9F
    // also occur inside ordinary characters.
    return rt::toUtf8(out);
}

// Guards the slot behind currentBackend(), which does not lock by itself: hold this while using
// the reference it returns.
std::mutex stateMutex;

// Empty until the first box or installation: the default is chosen from the
// settings of that moment.
std::shared_ptr<MsgBoxBackend>& currentBackend() {
    // Never destroyed: a box may be shown from a global released at exit.
    static auto* const backend = new std::shared_ptr<MsgBoxBackend>();
    return *backend;
}

}  // namespace

int32_t defaultAnswer(int32_t style) {
    Buttons b = buttonsOf(style);
    return b.answers[defaultIndex(style, b)];
}

int32_t RecordingBackend::show(const Str& prompt, int32_t style, const Str& title) {
    boxes.push_back({prompt, style, title});
    // Queued answers go out in order and are not checked against the buttons of the style.
    if (!answers.empty()) {
        int32_t a = answers.front();
        answers.pop_front();
        return a;
    }
    return defaultAnswer(style);
}

int32_t ConsoleBackend::show(const Str& prompt, int32_t style, const Str& title) {
    std::ostream& out = out_ ? *out_ : std::cerr;
    Buttons b = buttonsOf(style);
    int def = defaultIndex(style, b);

    std::string text = "--- " + forTerminal(title);
    if (const char16_t* icon = iconName(style)) text += " (" + rt::toUtf8(icon) + ")";
    text += " ---\n";
    text += forTerminal(prompt) + "\n";
    for (int i = 0; i < b.count; ++i) {
        std::string name = rt::toUtf8(b.names[i]);
        text += i == def ? "[" + name + "] " : name + " ";
    }
    // For Yes and No with style bit 0x100 the last line reads "Yes [No] -> No".
    text += "-> " + rt::toUtf8(b.names[def]) + "\n";
    out << text << std::flush;
    return b.answers[def];
}

std::shared_ptr<MsgBoxBackend> defaultMsgBoxBackend() {
    const char* choice = std::getenv("M817_UI");
    const bool console = choice && std::strcmp(choice, "console") == 0;
    const bool qt = choice && std::strcmp(choice, "qt") == 0;
    // "qt" also accepts an offscreen platform, which hasDisplay() refuses; any other value but
    // "console" counts as unset.
    if (!console && (qt ? qtUsable() : hasDisplay())) return std::make_shared<QtBackend>();
    return std::make_shared<ConsoleBackend>();
}

std::shared_ptr<MsgBoxBackend> setMsgBoxBackend(std::shared_ptr<MsgBoxBackend> backend) {
    std::lock_guard<std::mutex> lock(stateMutex);
    std::shared_ptr<MsgBoxBackend> previous = currentBackend();
    // The caller gets a backend it can put back later, even when none had been chosen yet.
    if (!previous) previous = defaultMsgBoxBackend();
    currentBackend() = backend ? std::move(backend) : defaultMsgBoxBackend();
    return previous;
}

int32_t showBox(const Str& prompt, int32_t style, const Str& title) {
    std::shared_ptr<MsgBoxBackend> backend;
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        if (!currentBackend()) currentBackend() = defaultMsgBoxBackend();
        // The box is shown after the lock is released, since it may wait for the user while other
        // code needs the slot. The local pointer keeps the backend alive if it is replaced
        // meanwhile.
        backend = currentBackend();
    }
    return backend->show(prompt, style, title);
}

}  // namespace ui
