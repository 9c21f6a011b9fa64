/*
 * Answers where the program lives, what it is called and which arguments it got, from values set
 * by a caller or, failing those, from the environment and /proc. The setters write to one
 * process-wide Settings and the getters look there first, so an override counts from the next call
 * on. Nothing read from the system is cached: the fallbacks are worked out again on each call.
 */
#include "rt/app.h"
#include "rt/lasting.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace rt {

namespace {

// An empty string here means "not set"; command is an optional because an empty command line is a
// valid value of its own.
struct Settings {
    Str path;
    Str exeName;
    Str title;
    std::optional<Str> command;
};

// Never destroyed, like every process-wide object of the runtime: a caller's
// global released at exit may still reach it.
Settings& settings() {
    static Settings* const s = rt::lasting<Settings>();
    return *s;
}

std::string executable() {
    std::string buf(4096, '\0');
    // readlink writes no terminating NUL, so the count it returns sets the length.
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n <= 0) return {};
    buf.resize(static_cast<size_t>(n));
    return buf;
}

std::string folderOf(const std::string& file) {
    const size_t slash = file.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return file.substr(0, slash);
}

Str withoutTrailingSeparator(std::u16string_view path) {
    Str p(path);
    while (p.size() > 1 && (p.back() == u'/' || p.back() == u'\\')) p.pop_back();
    return p;
}

}  // namespace

namespace App {

Str Path() {
    if (!settings().path.empty()) return settings().path;
    const char* setting = std::getenv("M817_APP_PATH");
    if (setting && *setting) return withoutTrailingSeparator(fromUtf8(setting));
    return fromUtf8(folderOf(executable()));
}

Str EXEName() {
    if (!settings().exeName.empty()) return settings().exeName;
    const std::string exe = executable();
    // Without a slash find_last_of gives npos, and npos + 1 is 0, so the whole name is kept.
    return fromUtf8(exe.substr(exe.find_last_of('/') + 1));
}

Str Title() {
    if (!settings().title.empty()) return settings().title;
    return EXEName();
}

void setPath(std::u16string_view path) {
    settings().path = withoutTrailingSeparator(path);
}
void setEXEName(std::u16string_view name) {
    settings().exeName = Str(name);
}
void setTitle(std::u16string_view title) {
    settings().title = Str(title);
}

}  // namespace App

Str Command() {
    if (settings().command) return *settings().command;
    // The host's arguments, each ended by a NUL; the first is the program.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string line;
    size_t start = all.find('\0');
    // start sits on the NUL before the next argument, and the last NUL ends the loop:
    // "app\0a\0b\0" gives "a b".
    for (bool first = true; start != std::string::npos && start + 1 < all.size(); first = false) {
        size_t end = all.find('\0', start + 1);
        if (end == std::string::npos) end = all.size();
        if (!first) line += ' ';
        line.append(all, start + 1, end - start - 1);
        start = end;
    }
    return fromUtf8(line);
}

void setCommand(std::optional<Str> commandLine) {
    settings().command = std::move(commandLine);
}

void setCommandLine(int argc, const char* const* argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    settings().command = fromUtf8(line);
}

}  // namespace rt
