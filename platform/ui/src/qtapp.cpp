#include "ui/qtapp.h"

#include <QApplication>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "qtapp_impl.h"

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

std::atomic<bool> withoutDisplay{false};

}  // namespace

bool detail::qtWithoutDisplay() { return withoutDisplay.load(); }

bool hasDisplay() {
    if (offscreenPlatform() || withoutDisplay.load()) return false;
    return envSet("DISPLAY") || envSet("WAYLAND_DISPLAY");
}

bool qtUsable() {
    return offscreenPlatform() || envSet("DISPLAY") || envSet("WAYLAND_DISPLAY");
}

namespace {

QApplication* makeApp(bool drawOnly) {
    static std::mutex m;
    std::lock_guard<std::mutex> lock(m);
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return existing;
    if (QCoreApplication::instance()) return nullptr;
    const bool usable = qtUsable();
    if (!usable && !drawOnly) return nullptr;
    // Qt keeps argc and argv for the application's whole life.
    static int argc = 1;
    static char name[] = "m817";
    static std::string platforms;
    static char option[] = "-platform";
    static char* argv[] = {name, nullptr, nullptr, nullptr};
    const bool forDisplay = usable && !offscreenPlatform();
    if (!usable) {
        // Drawing only, with no display: offscreen, and no window is shown.
        platforms = "offscreen";
        argc = 3;
        argv[1] = option;
        argv[2] = platforms.data();
        withoutDisplay = true;
    } else if (forDisplay) {
        // A display that cannot be reached (a DISPLAY left from a closed
        // session) would end the process inside Qt: the platforms asked
        // for, else X and then Wayland,
        // then offscreen as the last resort.
        const char* asked = std::getenv("QT_QPA_PLATFORM");
        const bool x = envSet("DISPLAY"), wayland = envSet("WAYLAND_DISPLAY");
        platforms = asked && *asked ? asked : x ? (wayland ? "xcb;wayland" : "xcb") : "wayland";
        platforms += ";offscreen";
        argc = 3;
        argv[1] = option;
        argv[2] = platforms.data();
    }
    auto* app = new QApplication(argc, argv);
    if (forDisplay) {
        const QString p = QGuiApplication::platformName();
        if (p == QLatin1String("offscreen") || p == QLatin1String("minimal")) withoutDisplay = true;
    }
    return app;
}

}  // namespace

QApplication* qtApp() { return makeApp(false); }

QApplication* qtAppForDrawing() { return makeApp(true); }

}  // namespace ui
