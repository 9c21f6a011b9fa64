// What the Qt backends of this library need to know of the application.
#pragma once

namespace ui::detail {

// The application came up offscreen although a display was asked for (the
// display named could not be reached), or was made for drawing only where
// there is none: Qt draws, but nobody can see or answer a window.
bool qtWithoutDisplay();

}  // namespace ui::detail
