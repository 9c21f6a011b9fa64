// The window layer is one shared library per process; what it offers is
// marked UI_API, everything else in it stays inside.
#pragma once

#define UI_API __attribute__((visibility("default")))
// Inline helpers that must use the calling library's own runtime (its title)
// are hidden, so each library keeps its own copy.
#define UI_LOCAL __attribute__((visibility("hidden")))
