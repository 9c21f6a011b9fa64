#include "ui/qtapp.h"

#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace ui {

namespace {

bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

bool offscreenPlatform() {
    const char* p = std::getenv("QT_QPA_PLATFORM");
    if (!p) return false;
    return std::strncmp(p, "offscreen", 9) == 0 || std::strncmp(p, "minimal", 7) == 0;
}

}  // namespace

bool hasDisplay() {
    if (offscreenPlatform()) return false;
    return envSet("DISPLAY") || envSet("WAYLAND_DISPLAY");
}

bool qtUsable() {
    return offscreenPlatform() || envSet("DISPLAY") || envSet("WAYLAND_DISPLAY");
}

QApplication* qtApp() {
    static std::mutex m;
    std::lock_guard<std::mutex> lock(m);
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return existing;
    if (QCoreApplication::instance() || !qtUsable()) return nullptr;
    // Qt keeps argc and argv for the application's whole life.
    static int argc = 1;
    static char name[] = "m817";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
}

}  // namespace ui
