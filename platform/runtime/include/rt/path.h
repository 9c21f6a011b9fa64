// The one resolver every file access goes through.  The system builds
// Windows-style paths ("C:\DIR\FILE"); the host sees POSIX ones.
//  - "\" and "/" both separate;
//  - a drive letter maps to a host folder through the drive map (setting
//    M817_DRIVES, e.g. "C=/;D=/mnt/d"; "C:" is "/" unless set);
//  - each component matches exactly, or else without regard to case
//    (Windows-1252 rules); a component that does not exist yet keeps its text;
//  - a host path (starting with "/") passes through the same matching;
//  - a path rooted with "\" and no drive is on C:; ".." stops at the drive's
//    root;
//  - a drive letter the map does not name raises 76 (path not found).
// The resolver sits in the runtime's file layer, below platform/win, because
// the runtime's own file functions need it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "rt/text.h"

namespace rt {

// Host path (UTF-8) for a system path; relative paths stay relative to the
// current folder.
std::string resolvePath(std::u16string_view systemPath);

// The drive letters the map names, in alphabetical order ("C" always), each
// with its host folder.
std::vector<std::pair<char16_t, std::string>> mappedDrives();

// Overrides the drive map for tests (same form as M817_DRIVES); "" restores
// the setting.
void setDriveMap(std::u16string_view map);

}  // namespace rt
