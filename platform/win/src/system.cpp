// Computer name, OEM/ANSI conversion and waiting.
#include <unistd.h>

#include <chrono>
#include <climits>
#include <thread>

#include "detail.h"
#include "rt/text.h"
#include "win/win.h"

namespace win {

bool GetComputerNameA(Str& buffer, uint32_t& size) {
    char host[HOST_NAME_MAX + 1] = {};
    // One byte is held back, so the zeroed array still ends the text when the host name is cut
    // short.
    if (::gethostname(host, sizeof host - 1) != 0) return false;
    Str name;
    // Only the first host label counts: pc01.lan gives PC01.
    for (const char* p = host; *p && *p != '.' && name.size() < 15; ++p) {
        char c = *p;
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        name.push_back(char16_t(uint8_t(c)));
    }
    // The size asked for counts the closing null, the size answered on success does not: PC01
    // needs 5 and answers 4. On failure buffer keeps what it had.
    if (name.size() + 1 > size) {
        size = uint32_t(name.size() + 1);
        return false;
    }
    buffer = name;
    buffer.push_back(u'\0');
    size = uint32_t(name.size());
    return true;
}

bool OemToCharA(std::string_view src, std::string& dst) {
    dst = rt::oemToAnsiBytes(src);
    return true;
}

bool CharToOemA(std::string_view src, std::string& dst) {
    dst = rt::ansiToOemBytes(src);
    return true;
}

void Sleep(uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

}  // namespace win
