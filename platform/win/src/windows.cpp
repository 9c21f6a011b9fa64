// Windows of processes.  The host offers no window list to walk, so the
// default backend finds none; tests install a WindowList.
#include <memory>
#include <utility>

#include "detail.h"
#include "rt/text.h"
#include "win/win.h"
#include "rt/lasting.h"

namespace win {

namespace {

// Answers zero to every question, so a caller's search or walk ends at once.
class NoWindows : public WindowSystem {
public:
    HWND findWindow(const Str*, const Str*) override { return 0; }
    HWND getWindow(HWND, uint32_t) override { return 0; }
    HWND getParent(HWND) override { return 0; }
    uint32_t getWindowThreadProcessId(HWND, uint32_t* processId) override {
        if (processId) *processId = 0;
        return 0;
    }
};

std::shared_ptr<WindowSystem>& current() {
    // Never destroyed: a global released at exit may still ask.
    static auto* const backend = rt::lasting<std::shared_ptr<WindowSystem>>(std::make_shared<NoWindows>());
    return *backend;
}

}  // namespace

// Zero stands for no window, so it never matches an entry. The pointer goes into windows and holds
// only until that list changes.
const WindowList::Window* WindowList::find(HWND hwnd) const {
    if (hwnd == 0) return nullptr;
    for (const auto& w : windows)
        if (w.hwnd == hwnd) return &w;
    return nullptr;
}

// A null className or windowName matches any window, so two nulls give the first entry; when
// several match, the earliest in the list wins.
HWND WindowList::findWindow(const Str* className, const Str* windowName) {
    for (const auto& w : windows) {
        if (className && !rt::equalsText(detail::cstr(*className), w.className)) continue;
        if (windowName && !rt::equalsText(detail::cstr(*windowName), w.title)) continue;
        return w.hwnd;
    }
    return 0;
}

// List order serves as the sibling order: with handles 5, 6, 7 the next after 6 is 7, and after 7
// comes 0, which ends a walk. Other commands answer 0.
HWND WindowList::getWindow(HWND hwnd, uint32_t cmd) {
    if (cmd != GW_HWNDNEXT || hwnd == 0) return 0;
    for (size_t i = 0; i < windows.size(); ++i)
        if (windows[i].hwnd == hwnd) return i + 1 < windows.size() ? windows[i + 1].hwnd : 0;
    return 0;
}

HWND WindowList::getParent(HWND hwnd) {
    const Window* w = find(hwnd);
    return w ? w->parent : 0;
}

// An unknown handle still writes 0 to processId, so no old value is left in it.
uint32_t WindowList::getWindowThreadProcessId(HWND hwnd, uint32_t* processId) {
    const Window* w = find(hwnd);
    if (processId) *processId = w ? w->processId : 0;
    return w ? w->threadId : 0;
}

// Returns the earlier backend so a caller can put it back. Null installs a new NoWindows, since
// the functions below rely on current() holding a backend.
std::shared_ptr<WindowSystem> setWindowSystem(std::shared_ptr<WindowSystem> backend) {
    std::shared_ptr<WindowSystem> previous = current();
    current() = backend ? std::move(backend) : std::make_shared<NoWindows>();
    return previous;
}

HWND FindWindowA(const Str* className, const Str* windowName) {
    return current()->findWindow(className, windowName);
}
HWND GetWindow(HWND hwnd, uint32_t cmd) { return current()->getWindow(hwnd, cmd); }
HWND GetParent(HWND hwnd) { return current()->getParent(hwnd); }
uint32_t GetWindowThreadProcessId(HWND hwnd, uint32_t* processId) {
    return current()->getWindowThreadProcessId(hwnd, processId);
}

}  // namespace win
