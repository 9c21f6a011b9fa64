// What the program knows of itself: its folder, title and executable name,
// and its command line.  main() and tests may set each of them.
#pragma once

#include <optional>

#include "rt/text.h"

namespace rt {

namespace App {

// The program's folder, without a trailing separator: the setting
// M817_APP_PATH when it is not empty, else the folder of the executable.
Str Path();
// The name of the executable file.
Str EXEName();
// The title on the program's boxes; the executable's name unless set.
Str Title();

// An empty text restores the default.
void setPath(std::u16string_view path);
void setEXEName(std::u16string_view name);
void setTitle(std::u16string_view title);

}  // namespace App

// The command line after the program's name, as one text: what main() set,
// else the host's arguments after the first, joined with one blank.
Str Command();
// nullopt restores the default; an empty or blank text is a command line too.
void setCommand(std::optional<Str> commandLine);
// Sets the command line from main()'s arguments (UTF-8).
void setCommandLine(int argc, const char* const* argv);

}  // namespace rt
