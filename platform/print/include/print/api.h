// The printer layer is one shared library per process; what it offers is
// marked PRINT_API, everything else in it stays inside.
#pragma once

#define PRINT_API __attribute__((visibility("default")))
// Inline helpers that must run with the calling library's own runtime (its
// drive map, its title) are hidden, so each library keeps its own copy.
#define PRINT_LOCAL __attribute__((visibility("hidden")))
