// The two control classes, made for the server's class table.
#pragma once

#include "com/com.h"

namespace zipctl {

// A new control with no reference taken yet.
com::IUnknown* newZipControl();
com::IUnknown* newUnzipControl();

}  // namespace zipctl
