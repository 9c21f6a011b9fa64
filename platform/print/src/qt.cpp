#include <QCoreApplication>

#include "impl.h"
#include "ui/qtapp.h"

namespace print {

void ensureQt() {
    if (QCoreApplication::instance()) return;
    // An unattended run without a display still prints: Qt draws offscreen,
    // and boxes shown later still see no display to wait on.
    ui::qtAppForDrawing();
}

}  // namespace print
