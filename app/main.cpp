// The desktop program: the application object on the Qt platform. The program itself never
// reads its command line; Qt takes its own options from it.

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "platform/qt/QtFramework.h"
#include "resources/Version.h"
#include "shell/KelmoraApp.h"

namespace {

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (!HasDisplay()) {
        std::fprintf(stderr,
                     "%s: no display to show the window on (DISPLAY is not set).\n"
                     "Start it on a desktop, or without one under a virtual display: xvfb-run %s\n",
                     argv[0], argv[0]);
        return 1;
    }
    QApplication qt(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelmora"));
    // So that a desktop finds the window's entry and icon (on Wayland, the app id).
    QGuiApplication::setDesktopFileName(QStringLiteral(KELMORA_APP_ID));
    theApp.SetProgramName(argv[0]);
    QtFramework framework(theApp);
    return framework.Run();
}
