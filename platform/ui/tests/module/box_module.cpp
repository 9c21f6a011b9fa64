// A library of its own with its own copy of the runtime, loaded at run
// time like a component server: it shows boxes and keeps its own title.
#include "rt/app.h"
#include "ui/msgbox.h"

extern "C" __attribute__((visibility("default"))) int32_t moduleBox(const char16_t* prompt, int32_t style) {
    return ui::MsgBox(prompt, style);
}

extern "C" __attribute__((visibility("default"))) void moduleSetTitle(const char16_t* title) {
    rt::App::setTitle(title);
}
