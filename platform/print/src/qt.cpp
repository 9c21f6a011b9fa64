#include <QCoreApplication>
#include <cstdlib>

#include "impl.h"
#include "ui/qtapp.h"

namespace print {

void ensureQt() {
    if (QCoreApplication::instance()) return;
    // An unattended run without a display still prints: Qt draws offscreen.
    if (!ui::qtUsable()) ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ui::qtApp();
}

}  // namespace print
