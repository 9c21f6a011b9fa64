// For tests and screenshots: the Qt widgets that draw a shown form.
#pragma once

#include "ui/api.h"
#include "ui/forms.h"

class QWidget;

namespace ui {

// The window of a form drawn by the Qt backend (control nullptr), or the
// widget of one of its controls; nullptr when it is not drawn.
UI_API QWidget* qtWidgetOf(Form& form, const Control* control = nullptr);

}  // namespace ui
