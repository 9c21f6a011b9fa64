// The top-level window of a process, found by walking the platform's window
// list.
#pragma once

#include <cstdint>

namespace WinApiGetWinHandle {

// The first top-level window without parent whose process is
// p_hInstanceShell; 0 when there is none or a call fails.
int32_t lngGetWinHandle(int32_t p_hInstanceShell);
// The process of a window; 0 on a failure.
int32_t lngGetProcessId(int32_t hwnd);

}  // namespace WinApiGetWinHandle
