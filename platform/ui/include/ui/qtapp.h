// The process's one Qt application object, made lazily by whichever library
// needs Qt first (a box, a form, a printer), so that every deliverable in
// the process shares it.
#pragma once

#include "ui/api.h"

class QApplication;

namespace ui {

// Whether Qt can run here: the platform is an offscreen one
// (QT_QPA_PLATFORM=offscreen or minimal), or there is a display (DISPLAY or
// WAYLAND_DISPLAY).  A library that must draw without a display (printing)
// asks for qtAppForDrawing().
UI_API bool qtUsable();

// Whether a person can see and answer windows: a display, and a platform
// that draws on it (not offscreen).  Boxes wait for an answer only then.
// Once the application came up without reaching the display named, there
// is none.
UI_API bool hasDisplay();

// The application object, made on the first call (from the thread that will
// run the windows); nullptr when Qt is not usable and none exists.  A
// display that cannot be reached never ends the process: the application
// then draws offscreen, and boxes and forms behave as without a display.
// An application made by someone else is used as it is.  It lives until the
// process ends.
UI_API QApplication* qtApp();

// The same application for drawing only: where Qt has no display to use it
// is made offscreen, and boxes and forms then behave as without a display.
UI_API QApplication* qtAppForDrawing();

}  // namespace ui
