/*
 * Finds a process's window by walking the top-level windows from the first one and comparing each
 * owner's process id with the one wanted.
 */
#include "WinApiGetWinHandle.h"

#include "rt/error.h"
#include "win/win.h"

namespace WinApiGetWinHandle {

int32_t lngGetWinHandle(int32_t p_hInstanceShell) {
    return rt::trapLeave(int32_t(0), [&] {
        for (win::HWND hwnd = win::FindWindowA(nullptr, nullptr); hwnd != 0;
             hwnd = win::GetWindow(hwnd, win::GW_HWNDNEXT)) {
            // The cheap parent test comes first, so owned windows cost no process query.
            if (win::GetParent(hwnd) == 0 && lngGetProcessId(hwnd) == p_hInstanceShell) return hwnd;
        }
        return win::HWND(0);
    });
}

int32_t lngGetProcessId(int32_t hwnd) {
    return rt::trapLeave(int32_t(0), [&] {
        // Stays 0 if the call does not fill it in.
        uint32_t processId = 0;
        win::GetWindowThreadProcessId(hwnd, &processId);
        return static_cast<int32_t>(processId);
    });
}

}  // namespace WinApiGetWinHandle
