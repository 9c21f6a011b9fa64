#include "clsFicTemporal.h"

#include "rt/error.h"
#include "rt/text.h"
#include "win/win.h"

namespace {
constexpr uint32_t kBufferSize = 1024;
}

std::u16string clsFicTemporal::strGetTempPath() {
    std::u16string result;
    rt::resume([&] {
        std::u16string buffer(kBufferSize, u'\0');
        const uint32_t n = win::GetTempPathA(kBufferSize, buffer);
        // A report at or above the size is the size needed, not a path.
        if (n > 0 && n < kBufferSize) result = rt::Left(buffer, n);
    });
    return result;
}

std::u16string clsFicTemporal::strCrear() {
    std::u16string result;
    rt::resume([&] {
        const std::u16string folder = strGetTempPath();
        // Without a folder the name would fall in the drive's root.
        if (folder.empty()) return;
        std::u16string buffer(kBufferSize, u'\0');
        if (win::GetTempFileNameA(folder, u"VDM", 0, buffer) == 0) return;
        result = buffer.substr(0, buffer.find(u'\0'));
    });
    return result;
}
